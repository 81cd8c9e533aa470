// The tech tree file: the writer's exact bytes and override rules, the reader's rules, and the
// document's save and merge.
#include "BrevikDoc.h"
#include "TechTreeFile.h"

#include "KilledWrites.h"

#include "Platform/Os/FileIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Test double for the user: what it is told or asked is kept for the test to read, and the answers
// are fixed beforehand. Warn and Choose write to the same list as "caption: text", so a test
// compares caption and message as one string, and a question counts as a warning too.
class RecordingPrompt : public IEditorPrompt {
public:
    void Warn(const std::string& text, const std::string& caption) override {
        warnings.push_back(caption + ": " + text);
    }
    PromptAnswer Ask(const std::string&, const std::string&, bool) override { return PromptAnswer::No; }
    int Choose(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons) override {
        warnings.push_back(caption + ": " + text);
        offered = buttons;
        return choice;
    }
    std::vector<std::string> warnings;
    std::vector<std::string> offered;
    // What Choose returns, set by the test before the call. The default of -1 stands for no button
    // picked: the deletion test expects it to leave the technology in place, as button 2 does.
    int choice = -1;
};

TechRecord Tech(const std::string& branch, const std::string& id) {
    TechRecord record;
    record.Branch = branch;
    record.ID = id;
    return record;
}

// The body of the one technology element the writer gives for the record over the base.
std::string WrittenTechnology(const TechRecord& record, const TechRecord* base) {
    TechRecordList tree;
    tree.InternalName = "T";
    tree.DisplayName = "T";
    tree.Append(record);
    TechRecordList baseList;
    if (base) {
        baseList.Append(*base);
    }
    std::string text = BuildTechTreeText(tree, baseList);
    // The search takes the first "<" plus branch behind two tabs, so the branch has to be one that
    // no earlier element begins with. With an empty branch it would stop at the DataChecksum
    // element.
    size_t start = text.find("\t\t<" + record.Branch);
    // The element runs up to the closing tag of the tree, which works because the tree holds a
    // single record: nothing else stands between the two.
    size_t end = text.find("\t</TechTree>");
    // An element that is not found gives an empty string, so the comparison fails with a readable
    // difference instead of substr throwing on npos.
    return start == std::string::npos ? std::string() : text.substr(start, end - start);
}

// The process id keeps test programs that run side by side out of each other's files. Within one
// process the path is the same at each call, which is how the remover finds what TempPath made.
std::filesystem::path TechTreeTempFolder() {
    return std::filesystem::temp_directory_path() / ("brevik_" + std::to_string(::getpid()));
}

// Makes the temp folder itself but no folder named inside the given name. The failing save relies
// on that: "missing/folder/T.xml" points into a folder that does not exist.
std::string TempPath(const std::string& name) {
    const std::filesystem::path folder = TechTreeTempFolder();
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The files the tests write go with the program's end, whichever tests ran.
class TechTreeTempFolderRemover : public ::testing::Environment {
public:
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn a passed run into a failed one. If no test called TempPath, there is no folder
        // and nothing happens.
        std::error_code error;
        std::filesystem::remove_all(TechTreeTempFolder(), error);
    }
};
// The variable exists for its initialiser, which registers the remover before main runs.
// GoogleTest takes ownership of the environment and deletes it, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kTechTreeTempFolderRemover =
    ::testing::AddGlobalTestEnvironment(new TechTreeTempFolderRemover);
} // namespace

TEST(TechTreeFile, NewTreeWithOneTechnologyIsWrittenExactly) {
    TechRecordList tree;
    tree.InternalName = "Test_TechTree";
    tree.DisplayName = "Test Research";
    TechRecord lasers = Tech("Weapons", "Lasers");
    lasers.DisplayName = "Lasers";
    // The line break of two characters comes out as one "|", and "&" as "&amp;". The reader test
    // checks the way back, from "|" to "\r\n".
    lasers.Details = "First line\r\nSecond & last";
    lasers.Cost = "200";
    lasers.Requires = "Optics";
    // Research at 5 becomes a ResearchAbility element. Trade at 0 gives no element, since with no
    // base technology an ability of 0 says nothing new.
    lasers.Abilities = {{"Research", "5", {}, {}}, {"Trade", "0", {}, {}}};
    lasers.CanBeTraded = "0";
    lasers.WillingnessToTrade = "40";
    tree.Append(lasers);
    // With an empty base list there is nothing to leave out as equal, so what is missing from the
    // text is missing by the writer's own rules: empty fields and the ability at 0.
    EXPECT_EQ(BuildTechTreeText(tree, TechRecordList()),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\" ?>\n\n"
              "<TechTrees>\n"
              "\t<TechTree InternalName=\"Test_TechTree\">\n"
              "\t\t<DataChecksum NoParse=\"1\">\n"
              "\t\t\t<Ignore>DisplayName,Description,Details,Model,xmlns</Ignore>\n"
              "\t\t\t<Translate>DisplayName,Description,Details</Translate>\n"
              "\t\t</DataChecksum>\n"
              "\t\t<DisplayName>Test Research</DisplayName>\n"
              "\t\t<Weapons ID=\"Lasers\">\n"
              "\t\t\t<DisplayName>Lasers</DisplayName>\n"
              "\t\t\t<Details>First line|Second &amp; last</Details>\n"
              "\t\t\t<Cost>200</Cost>\n"
              "\t\t\t<Requires>Optics</Requires>\n"
              "\t\t\t<ResearchAbility>5</ResearchAbility>\n"
              "\t\t\t<CanBeTraded>0</CanBeTraded>\n"
              "\t\t\t<WillingnessToTrade>40</WillingnessToTrade>\n"
              "\t\t</Weapons>\n"
              "\t</TechTree>\n"
              "</TechTrees>\n");
}

TEST(TechTreeFile, OnlyTheOverridesOnTheBaseAreWritten) {
    TechRecord base = Tech("Weapons", "Lasers");
    base.DisplayName = "Lasers";
    base.Cost = "200";
    base.CanBeTraded = "1";
    base.WillingnessToTrade = "50";
    base.Abilities = {{"Research", "5", {}, {}}};

    struct Case {
        const char* what;
        TechRecord record;
        bool withBase;
        std::string expected;
    };
    // A plain copy has nothing to override, yet its element is not left empty: the display name is
    // written. The cases with a real override show that the name is left out once something else
    // is there.
    TechRecord same = base;
    TechRecord untitled = Tech("Weapons", "Lasers");
    TechRecord notTraded = base;
    notTraded.CanBeTraded = "0";
    TechRecord tradedNoBase = Tech("Weapons", "Lasers");
    tradedNoBase.DisplayName = "L";
    // Tradable is what the writer takes for granted, so "1" without a base is left out, while "0"
    // is written in the test above.
    tradedNoBase.CanBeTraded = "1";
    TechRecord abilities = base;
    // Three outcomes in one record: Research equals the base's 5 and is left out, Speed is not in
    // the base but is 0 and is left out, and Trade at 2 is new and written.
    abilities.Abilities = {{"Research", "5", {}, {}}, {"Speed", "0", {}, {}}, {"Trade", "2", {}, {}}};
    TechRecord cheaper = base;
    cheaper.Cost = "150";
    const std::vector<Case> cases = {
        {"fields equal to the base", same, true,
         "\t\t<Weapons ID=\"Lasers\">\n\t\t\t<DisplayName>Lasers</DisplayName>\n\t\t</Weapons>\n"},
        {"nothing given and no base", untitled, false,
         "\t\t<Weapons ID=\"Lasers\">\n\t\t\t<DisplayName>TODO: display name</DisplayName>\n\t\t</Weapons>\n"},
        {"CanBeTraded 0 over 1", notTraded, true,
         "\t\t<Weapons ID=\"Lasers\">\n\t\t\t<CanBeTraded>0</CanBeTraded>\n\t\t</Weapons>\n"},
        {"CanBeTraded 1 without base", tradedNoBase, false,
         "\t\t<Weapons ID=\"Lasers\">\n\t\t\t<DisplayName>L</DisplayName>\n\t\t</Weapons>\n"},
        {"abilities: same, 0 new, changed new", abilities, true,
         "\t\t<Weapons ID=\"Lasers\">\n\t\t\t<TradeAbility>2</TradeAbility>\n\t\t</Weapons>\n"},
        {"one field differs", cheaper, true, "\t\t<Weapons ID=\"Lasers\">\n\t\t\t<Cost>150</Cost>\n\t\t</Weapons>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrittenTechnology(c.record, c.withBase ? &base : nullptr), c.expected) << c.what;
    }
}

TEST(TechTreeFile, ReaderRules) {
    // One small tree packs the reader's special cases: an element marked NoParse, "|" in a text, a
    // field given twice, a flag whose name ends in "Ability", an element named Hull and an ability
    // name of 150 letters.
    const std::string text = "<?xml version=\"1.0\"?>\n<TechTrees><TechTree InternalName=\"R\">"
                             "<DataChecksum NoParse=\"1\"><Ignore>x</Ignore></DataChecksum>"
                             "<DisplayName>Tree</DisplayName>"
                             "<Weapons ID=\"A\"><Details>one|two</Details><ResearchAbility>3</ResearchAbility>"
                             "<CanUseCreativeAbility>0</CanUseCreativeAbility><Cost>1</Cost><Cost>2</Cost></Weapons>"
                             "<Weapons ID=\"Hidden\" NoParse=\"1\"><Cost>5</Cost></Weapons>"
                             "<Hull ID=\"H\"><Cost>7</Cost></Hull>"
                             "<Culture ID=\"Long\"><" +
                             std::string(150, 'x') + "Ability>4</" + std::string(150, 'x') +
                             "Ability></Culture>"
                             "</TechTree></TechTrees>";
    TechRecordList list;
    ASSERT_TRUE(ReadTechText(list, text.data(), text.size(), TechFileKind::TechTree));
    EXPECT_EQ(list.InternalName, "R");
    EXPECT_EQ(list.DisplayName, "Tree");
    // Four technology elements give three records, because the one marked NoParse is skipped. This
    // is an ASSERT since the checks below index up to record 2.
    ASSERT_EQ(list.Records.size(), 3u);
    const TechRecord& a = list.Records[0];
    EXPECT_EQ(a.Details, "one\r\ntwo");
    // CanUseCreativeAbility ends in "Ability" as well, but it has a field of its own and must not
    // be counted among the abilities.
    ASSERT_EQ(a.Abilities.size(), 1u);
    EXPECT_EQ(a.Abilities[0].Name, "Research");
    EXPECT_EQ(a.Abilities[0].Value, "3");
    EXPECT_EQ(a.CanUseCreativeAbility, "0");
    // Cost stands twice, first 1 and then 2; the later one wins.
    EXPECT_EQ(a.Cost, "2");
    EXPECT_EQ(list.FindByID("Hidden"), nullptr);
    EXPECT_EQ(list.Records[1].ID, "H");
    // The Hull element still gives a record with its ID; just the branch is left empty.
    EXPECT_EQ(list.Records[1].Branch, "");
    ASSERT_EQ(list.Records[2].Abilities.size(), 1u);
    EXPECT_EQ(list.Records[2].Abilities[0].Name, std::string(kMaxAbilityNameLength, 'x'));

    TechRecordList broken;
    // Neither element is closed, so the read fails and the list stays without records.
    const std::string bad = "<TechTrees><TechTree>";
    EXPECT_FALSE(ReadTechText(broken, bad.data(), bad.size(), TechFileKind::TechTree));
    EXPECT_TRUE(broken.Records.empty());
}

TEST(TechTreeFile, LookupsAndAbilityEditsAreExact) {
    TechRecordList list;
    // TradeRoutes goes in ahead of Trade on purpose: a lookup by prefix would stop at it and
    // return the wrong record.
    list.Append(Tech("Culture", "TradeRoutes"));
    list.Append(Tech("Culture", "Trade"));
    EXPECT_EQ(list.FindByID("Trade"), &list.Records[1]);
    EXPECT_EQ(list.FindByID("trade"), nullptr);
    // The branch is left empty although the stored record has "Culture", which shows that removal
    // goes by the ID. The second call finds nothing and says so.
    EXPECT_TRUE(list.RemoveByID(Tech("", "Trade")));
    EXPECT_FALSE(list.RemoveByID(Tech("", "Trade")));

    TechRecord record = Tech("Culture", "X");
    record.AddAbility({"Research", "0.5", {}, {}});
    record.AddAbility({"Research", "2", {}, {}});
    // The first pair names the ability to change and the second pair what it becomes. Two
    // abilities are called Research, so the value 2 is what picks the second one.
    record.ChangeAbility({"Research", "2", "Speed", "3"});
    ASSERT_EQ(record.Abilities.size(), 2u);
    EXPECT_EQ(record.Abilities[1].Name, "Speed");
    record.RemoveAbility({"Research", "0.5", {}, {}});
    ASSERT_EQ(record.Abilities.size(), 1u);
    EXPECT_EQ(record.Abilities[0].Value, "3");
}

TEST(BrevikDoc, RefusedOrFailedSavesKeepTheFlagAndTheOldFile) {
    RecordingPrompt prompt;
    CBrevikDoc doc;
    doc.NewDocument();
    // Dashes alone count as no name, as does " - " for the display name further down. The internal
    // name is checked first, so the first refusal gives one warning.
    doc.Tree().InternalName = "---";
    doc.Tree().DisplayName = "Shown";
    doc.Tree().Append(Tech("Weapons", "Lasers"));
    doc.SetModifiedFlag();
    const std::string path = TempPath("Old_TechTree.xml");
    ASSERT_TRUE(os::WriteFileAtomically(path, "old"));

    EXPECT_FALSE(doc.Save(path, prompt));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(prompt.warnings.size(), 1u);
    EXPECT_EQ(prompt.warnings[0], "Missing Tech Tree Info: Please specify an Internal Name for the tech tree.");

    doc.Tree().InternalName = "Tree";
    doc.Tree().DisplayName = " - ";
    EXPECT_FALSE(doc.Save(path, prompt));
    EXPECT_EQ(prompt.warnings.back(), "Missing Tech Tree Info: Please specify a Display Name for the tech tree.");

    doc.Tree().DisplayName = "Tree";
    // Both names are acceptable now, so this save fails at the write, for want of the folder. The
    // modified flag must survive that as it survives a refusal.
    EXPECT_FALSE(doc.Save(TempPath("missing/folder/T.xml"), prompt));
    EXPECT_TRUE(doc.IsModified());
    std::string bytes;
    ASSERT_TRUE(os::ReadWholeFile(path, bytes));
    // The failed write went to another path, so these bytes show that the two refused saves did
    // not touch the existing file.
    EXPECT_EQ(bytes, "old");

    EXPECT_TRUE(doc.Save(path, prompt));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(os::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
}

// A save killed at several moments of the write leaves the tree before it or the one saved, each
// whole, and the file opens.
TEST(BrevikDoc, ASaveKilledPartWayLeavesTheOldFileOrTheNewOneWhole) {
    RecordingPrompt prompt;
    CBrevikDoc doc;
    doc.NewDocument();
    doc.Tree().InternalName = "Tree";
    doc.Tree().DisplayName = "Tree";
    doc.Tree().Append(Tech("Weapons", "Lasers"));
    const std::string path = TempPath("Killed_TechTree.xml");
    ASSERT_TRUE(doc.Save(path, prompt));
    std::string previous;
    ASSERT_TRUE(os::ReadWholeFile(path, previous));
    doc.Tree().Append(Tech("Defenses", "Armor"));
    // The text of the second save is worked out beforehand, so that a file found after a kill can
    // be compared with both allowed states. If the two were equal, the check would prove nothing,
    // hence the ASSERT_NE.
    const std::string next = BuildTechTreeText(doc.Tree(), doc.BaseTechs());
    ASSERT_NE(next, previous);
    KillRepeatedWrites([&] { doc.Save(path, prompt); },
                       [&](int32_t delay) {
                           std::string left;
                           ASSERT_TRUE(os::ReadWholeFile(path, left));
                           EXPECT_TRUE(left == previous || left == next) << "killed after " << delay << " microseconds";
                       });
    CBrevikDoc reread;
    EXPECT_TRUE(reread.LoadFromPath(path, prompt));
}

TEST(BrevikDoc, MergeFillsEmptyFieldsAndAbilitiesOnlyWhenNoneOwn) {
    CBrevikDoc doc;
    TechRecord base = Tech("Weapons", "Lasers");
    base.DisplayName = "Lasers";
    base.Cost = "200";
    base.Abilities = {{"Research", "5", {}, {}}, {"Speed", "1", {}, {}}};
    doc.BaseTechs().Append(base);
    // No branch and no display name, but a cost of its own: the merge fills the first two from the
    // base and leaves 90 where the base has 200.
    TechRecord own = Tech("", "Lasers");
    own.Cost = "90";
    doc.Tree().Append(own);
    TechRecord withAbility = Tech("Weapons", "Lasers");
    withAbility.Abilities = {{"Trade", "1", {}, {}}};
    // This record has the same ID as the one before, so the checks below go by position; FindByID
    // could not tell the two apart.
    doc.Tree().Append(withAbility);
    doc.Tree().Append(Tech("Culture", "Unknown"));
    doc.MergeBaseTechs();
    const TechRecord& first = doc.Tree().Records[0];
    EXPECT_EQ(first.Branch, "Weapons");
    EXPECT_EQ(first.Cost, "90");
    EXPECT_EQ(first.DisplayName, "Lasers");
    EXPECT_EQ(first.Abilities.size(), 2u);
    // Abilities are merged as a whole or not at all. Its own Trade ability keeps both of the
    // base's out, while the first record, having none, got both.
    ASSERT_EQ(doc.Tree().Records[1].Abilities.size(), 1u);
    EXPECT_EQ(doc.Tree().Records[2].DisplayName, "");
}

TEST(BrevikDoc, UnreadableFilesAreReported) {
    RecordingPrompt prompt;
    CBrevikDoc doc;
    EXPECT_FALSE(doc.LoadBaseTechs(TempPath("none.xml"), prompt));
    EXPECT_TRUE(doc.BaseTechs().Records.empty());
    const std::string bad = TempPath("Bad_TechTree.xml");
    // The text breaks off inside a tag, so it is no whole XML document.
    ASSERT_TRUE(os::WriteFileAtomically(bad, "<TechTrees><TechTree"));
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.LoadFromPath(bad, prompt));
    // The open tree is left as it was, its unsaved changes too.
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(prompt.warnings.size(), 2u);
    // Tests that the warning begins with this text; what follows it is not compared.
    EXPECT_EQ(prompt.warnings[1].rfind("Brevik: Cannot open " + bad + ": it is not whole XML", 0), 0u)
        << prompt.warnings[1];
}

TEST(BrevikDoc, NewTechnologiesRefuseReservedAndDuplicateIDs) {
    RecordingPrompt prompt;
    CBrevikDoc doc;
    doc.NewDocument();
    ASSERT_EQ(doc.AddTechnology("Lasers", "Weapons", "Beam", prompt), 0);
    struct Case {
        const char* id;
        const char* warning;
    };
    // Reserved and existing IDs are refused whatever their case: "NONE" and "impossibletech" hit
    // the reserved words, and "lasers" clashes with Lasers although FindByID tells case apart.
    for (const Case& c : {Case{"", "Error!: Please fill in a value for Tech ID."},
                          Case{"NONE", "Error!: The tech ID \"None\" is reserved.  Please fill in a different value "
                                       "for Tech ID."},
                          Case{"impossibletech", "Error!: The tech ID \"ImpossibleTech\" is reserved.  Please fill in "
                                                 "a different value for Tech ID."},
                          Case{"lasers", "Non-Unique TechID.: The TechID you specified already exists in the Tech "
                                         "listbox.  TechIDs should be unique."}}) {
        EXPECT_EQ(doc.AddTechnology(c.id, "Weapons", "Beam", prompt), -1) << c.id;
        EXPECT_EQ(prompt.warnings.back(), c.warning);
    }
    // The refused IDs added nothing, so this one gets index 1. The blanks around it are no reason
    // to refuse it, and they survive in the display name.
    EXPECT_EQ(doc.AddTechnology(" Masers ", "Weapons", "Beam", prompt), 1);
    const TechRecord& added = doc.Tree().Records[1];
    EXPECT_EQ(added.DisplayName, " Masers ");
    EXPECT_EQ(added.Requires, "None");
    EXPECT_EQ(added.Alignment, "None");
    EXPECT_TRUE(doc.IsModified());
}

TEST(BrevikDoc, DeletingARequiredTechnologyFixesItsDependents) {
    struct Case {
        int choice;
        bool deleted;
        const char* required;
    };
    // Choice 0 hands the deleted technology's own requirement, Optics, on to its dependents, and 1
    // sets them to "None". Choices 2 and -1 delete nothing and change nothing.
    for (const Case& c :
         {Case{0, true, "Optics"}, Case{1, true, "None"}, Case{2, false, "Lasers"}, Case{-1, false, "Lasers"}}) {
        RecordingPrompt prompt;
        prompt.choice = c.choice;
        CBrevikDoc doc;
        TechRecord lasers = Tech("Weapons", "Lasers");
        lasers.Requires = "Optics";
        doc.Tree().Append(lasers);
        TechRecord masers = Tech("Weapons", "Masers");
        // The requirement is spelled in lower case to show that dependents are found in any case.
        // It counts towards the "2 other techs", and if the deletion is called off its spelling
        // stays as it was.
        masers.Requires = "lasers";
        doc.Tree().Append(masers);
        TechRecord plasma = Tech("Weapons", "Plasma");
        plasma.Requires = "Lasers";
        doc.Tree().Append(plasma);
        EXPECT_EQ(doc.DeleteTechnology("Lasers", prompt), c.deleted) << c.choice;
        EXPECT_EQ(doc.Tree().FindByID("Lasers") == nullptr, c.deleted);
        EXPECT_EQ(doc.Tree().FindByID("Plasma")->Requires, c.deleted ? c.required : "Lasers");
        EXPECT_EQ(doc.Tree().FindByID("Masers")->Requires, c.deleted ? c.required : "lasers");
        ASSERT_EQ(prompt.offered.size(), 3u);
        EXPECT_EQ(prompt.warnings[0].find("Tech. Requirement Error: The tech you are attempting to delete is a "
                                          "requirement of 2 other techs.\n\n"),
                  0u);
    }
    RecordingPrompt quiet;
    CBrevikDoc doc;
    doc.Tree().Append(Tech("Weapons", "Alone"));
    EXPECT_TRUE(doc.DeleteTechnology("Alone", quiet));
    // With no dependents there is nothing to ask, so the technology goes without a prompt.
    // Deleting it again fails because the ID is gone.
    EXPECT_TRUE(quiet.warnings.empty());
    EXPECT_FALSE(doc.DeleteTechnology("Alone", quiet));
}
