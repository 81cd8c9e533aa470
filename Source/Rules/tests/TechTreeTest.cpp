// Tech trees: reading tree files, the entries' links to technologies, the read-only guard, the
// game trees and the saved image.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/XmlParse.h"
#include "Platform/Os/DebugOutput.h"
#include "Rules/RuleFiles.h"
#include "Rules/TechParser.h"
#include "Rules/TechTree.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {
// Checks tech trees against a small set of technologies, from reading their XML to the saved
// image. SetUp reads the technologies first, because a tree entry that names one starts as its
// copy; a test then reads its own trees, calls LinkTechnologies where ids or the default tree
// matter, and inspects the entries and the log. One test builds its trees by hand instead, with
// made-up ids. Definitions turn read-only once loaded, while game trees are copies that can be
// changed and deleted.
class TechTreeFixture : public RulesFixture {
protected:
    // The base runs first, since the lines below already use the galaxy. The two strings give
    // fixed wording to what the first test compares: the warning becomes "Ego requires itself in
    // Race_TechTree.", and the second string is the default tree's display name.
    void SetUp() override {
        RulesFixture::SetUp();
        GameStrings().SetString("Dialog", "TechEntryRequiresItselfWarning", "%s requires itself in %s.");
        GameStrings().SetString("Common", "Default", "Standard Technologies");
        // Root is added before the file is read; the first test looks it up under id 0.
        galaxy->FindOrAddTech("Root");
        // Lasers requires Optics so that a tree entry with no fields of its own can be checked for
        // a copied prerequisite.
        Read("TechTree.xml", "Technologies", R"(
            <Computing ID="Optics"><DisplayName>Optics</DisplayName><Cost>100</Cost></Computing>
            <Weapons ID="Lasers"><Cost>200</Cost><Requires>Optics</Requires></Weapons>)");
    }

    // Wraps the body in the root element, writes it as a file and parses that, so the tests take
    // the same path as rule files. The root's name picks the reader: "Technologies" goes to the
    // technology reader whatever the translation flag says, and other roots go to one of the two
    // tree readers.
    void Read(const std::string& name, const std::string& root, const std::string& body, bool translation = false) {
        std::string path = WriteFile(folder.Path(), name, Xml("<" + root + ">" + body + "</" + root + ">"));
        pugi::xml_document parser;
        ParseXmlFile(path, parser, XmlParseOption::RuleFiles, [&](pugi::xml_node node) {
            if (root == "Technologies") {
                return ReadTechnologyDocument(galaxy.get(), node);
            }
            return translation ? ReadTechTreeTranslation(galaxy.get(), node) : ReadTechTreeDocument(galaxy.get(), node);
        });
    }

    int32_t Id(const char* name) const { return galaxy->GetTechId(name, true); }
};

// Collects what is written to the debugger output while it lives.
class DebuggerOutput {
public:
    DebuggerOutput() {
        os::SetDebugOutputSink([this](std::string_view text) { lines.emplace_back(text); });
    }
    // The sink holds a pointer to this object, so it must be removed before lines is gone. An
    // empty sink is set rather than an earlier one put back, so two of these must not overlap.
    ~DebuggerOutput() { os::SetDebugOutputSink({}); }
    std::vector<std::string> lines;
};
} // namespace

TEST_F(TechTreeFixture, EntriesCopyTheirTechnologyOrMakeANewOne) {
    // One case for each entry: Optics overrides a field, Lasers overrides nothing, Plasma names no
    // technology, Ego requires itself and Industry has no ID. The second tree has no name and must
    // be dropped as a whole.
    Read("Race_TechTree.xml", "TechTrees", R"(
        <TechTree InternalName="Race_TechTree">
            <DisplayName>Race Research</DisplayName>
            <Computing ID="Optics"><Cost>90</Cost></Computing>
            <Weapons ID="Lasers"/>
            <Weapons ID="Plasma"><Cost>400</Cost><Requires>Optics</Requires><Requires>Lasers</Requires></Weapons>
            <Weapons ID="Ego"><Requires>Ego</Requires></Weapons>
            <Industry><Cost>1</Cost></Industry>
        </TechTree>
        <TechTree><Computing ID="Optics"/></TechTree>)");
    galaxy->LinkTechnologies();

    CTechTree* tree = galaxy->FindTechTreeDef("Race_TechTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetDisplayName(), "Race Research");
    EXPECT_TRUE(log.Contains("Tech tree <TechTree> has no InternalName and is skipped"));
    EXPECT_TRUE(log.Contains("Tech tree Race_TechTree: entry <Industry> has no ID and is skipped"));

    // An entry of a known technology starts as its copy; its own fields override.
    CTechTreeEntry* optics = tree->FindEntryByName("Optics", false);
    ASSERT_NE(optics, nullptr);
    EXPECT_EQ(optics->cost, 90);
    EXPECT_EQ(optics->displayName, "Optics");
    EXPECT_EQ(optics->id, Id("Optics"));
    EXPECT_EQ(optics->linked, 1);
    // The entry's 90 must not reach the technology, which keeps its 100; this is what shows the
    // entry to be a copy and not a reference.
    EXPECT_EQ(galaxy->FindTech("Optics", false)->cost, 100);
    // The entry gives no "Requires", so this link comes from the technology.
    EXPECT_EQ(tree->FindEntryByName("Lasers", false)->prerequisites[0], Id("Optics"));

    // An entry naming no technology makes one from its own fields; only its last "Requires" counts.
    ASSERT_NE(galaxy->FindTech("Plasma", false), nullptr);
    CTechTreeEntry* plasma = tree->FindEntryByName("Plasma", false);
    EXPECT_EQ(plasma->id, Id("Plasma"));
    EXPECT_EQ(plasma->PrerequisiteCount(), 1);
    EXPECT_EQ(plasma->prerequisites[0], Id("Lasers"));
    EXPECT_EQ(galaxy->FindTech("Plasma", false)->cost, 400);
    EXPECT_EQ(galaxy->FindTech("Plasma", false)->prerequisites[0], Id("Lasers"));

    EXPECT_TRUE(log.Contains("Ego requires itself in Race_TechTree."));
    // The self-requirement is taken out as well as reported, so the entry does not wait on itself.
    EXPECT_EQ(tree->FindEntryByName("Ego", false)->PrerequisiteCount(), 0);

    // Every tree gets the root; the default tree holds every technology.
    EXPECT_NE(tree->FindEntryByID(0, false), nullptr);
    CTechTree* standard = galaxy->FindTechTreeDef("DefaultTechTree");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetDisplayName(), "Standard Technologies");
    // Compared with the galaxy's own count, so that technologies made from tree entries, such as
    // Plasma, are included.
    EXPECT_EQ(standard->GetEntryCount(), galaxy->techCount);
}

TEST_F(TechTreeFixture, DefinitionsRefuseChangesOnceLoaded) {
    Read("Race_TechTree.xml", "TechTrees", R"(<TechTree InternalName="T"><Computing ID="Optics"/></TechTree>)");
    galaxy->LinkTechnologies();
    CTechTree* tree = galaxy->FindTechTreeDef("T");
    // Taken before the refused calls and compared after them, to show that none of them changed
    // the list.
    int32_t entries = tree->GetEntryCount();

    // The debugger and the log get separate texts, and for RemoveEntryByID, SetInternalName and
    // SetDisplayName the two differ. Each is therefore listed in full; changing one message means
    // changing its own column here.
    struct Change {
        const char* debugger;
        const char* logLine;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"WARNING: CTechTree::Clear called for READ-ONLY tech tree - aborting",
         "WARNING: CTechTree::Clear called for READ-ONLY tech tree - aborting", [&] { tree->Clear(); }},
        {"WARNING: RemoveEntryByID::Clear called for READ-ONLY tech tree - aborting",
         "WARNING: CTechTree::RemoveEntryByID called for READ-ONLY tech tree - aborting",
         [&] { tree->RemoveEntryByID(Id("Optics")); }},
        {"WARNING: SetInternalName::Clear called for READ-ONLY tech tree - aborting",
         "WARNING: CTechTree::SetInternalName called for READ-ONLY tech tree - aborting",
         [&] { tree->SetInternalName("X"); }},
        {"WARNING: SetDisplayName::Clear called for READ-ONLY tech tree - aborting",
         "WARNING: CTechTree::SetDisplayName called for READ-ONLY tech tree - aborting",
         [&] { tree->SetDisplayName("X"); }},
        {"WARNING: CTechTree::AddEntry called for READ-ONLY tech tree - aborting",
         "WARNING: CTechTree::AddEntry called for READ-ONLY tech tree - aborting",
         [&] { tree->AddEntry(galaxy->CreateTechTreeEntry("Lasers", -1, true)); }},
        {"WARNING: AddToTechTreeIfMissing called for READ-ONLY tech tree - aborting",
         "WARNING: AddToTechTreeIfMissing called for READ-ONLY tech tree - aborting",
         [&] { AddTechTreeIfMissing(tree, Id("Lasers")); }},
    };
    for (const Change& change : changes) {
        // A new collector for each change, so that the comparison with a one-element list demands
        // exactly one debugger line per call. The log keeps growing over the loop, which does no
        // harm because each message names its own call.
        DebuggerOutput output;
        change.apply();
        EXPECT_EQ(output.lines, std::vector<std::string>{change.debugger});
        EXPECT_TRUE(log.Contains("Debug Message:  " + std::string(change.logLine))) << change.logLine;
    }
    EXPECT_EQ(tree->GetInternalName(), "T");
    EXPECT_EQ(tree->GetEntryCount(), entries);
}

TEST_F(TechTreeFixture, EntryListRulesAndExclusion) {
    CTechTree tree;
    // The id is set before AddEntry, because the tree compares ids there to find an entry to
    // replace.
    auto entry = [&](const char* name, int32_t id, const char* group) {
        CTechTreeEntry* made = galaxy->CreateTechTreeEntry(name, -1, false);
        made->id = id;
        made->group = group;
        tree.AddEntry(made);
        return made;
    };
    CTechTreeEntry* a = entry("A", 1, "Beams");
    CTechTreeEntry* b = entry("B", 2, "Beams");
    CTechTreeEntry* c = entry("C", 3, "Shields");
    CTechTreeEntry* d = entry("D", 4, "Beams");
    // Builds the chain A <- B <- C <- D through ids: B needs 1, C needs 2 and D needs 3.
    b->prerequisites[0] = 1;
    c->prerequisites[0] = 2;
    d->prerequisites[0] = 3;

    // Adding an entry of an id already held replaces it, and it moves to the end.
    CTechTreeEntry* a2 = entry("A2", 1, "Beams");
    ASSERT_EQ(tree.GetEntryCount(), 4);
    EXPECT_EQ(tree.GetEntry(3, false), a2);
    // Passing true includes excluded entries, so null means that A has left the tree and is not
    // merely hidden.
    EXPECT_EQ(tree.FindEntryByName("A", true), nullptr);
    (void)a;

    // One pass in entry order, no entry looked at twice: with the chain D -> C -> B -> A2 listed
    // from its far end, only B (met after A2 was excluded) follows.
    a2->excluded = 1;
    CTechTree ordered;
    ordered.AddEntry(d);
    ordered.AddEntry(c);
    ordered.AddEntry(b);
    ordered.AddEntry(a2);
    ordered.PropagateExclusion();
    EXPECT_EQ(d->excluded, 0);
    EXPECT_EQ(c->excluded, 0);
    EXPECT_EQ(b->excluded, 1);

    // The count and the positions cover excluded entries too: position 3 is still A2, handed out
    // only when excluded entries are asked for.
    EXPECT_EQ(ordered.GetEntryCount(), 4);
    EXPECT_EQ(ordered.GetEntry(3, false), nullptr);
    EXPECT_EQ(ordered.GetEntry(3, true), a2);
    EXPECT_EQ(ordered.FindEntryByID(2, false), nullptr);
    EXPECT_EQ(ordered.FindEntryByID(-1, true), nullptr);
    std::vector<CTechTreeEntry*> beams;
    ordered.GetEntriesByGroup("Beams", beams, false);
    EXPECT_EQ(beams, std::vector<CTechTreeEntry*>{d});
    // The same vector is passed again and ends as D, B, A2 with D only once, so the call replaces
    // the old contents and does not append to them. C is left out both times because its group is
    // Shields.
    ordered.GetEntriesByGroup("Beams", beams, true);
    EXPECT_EQ(beams, (std::vector<CTechTreeEntry*>{d, b, a2}));
    // Both trees list the same entries, so the lists are emptied by hand before the trees go out
    // of scope; otherwise two trees would hold the same pointers at their end.
    ordered.entries.clear();
    tree.entries.clear();
}

TEST_F(TechTreeFixture, GameTreesCopyTheirDefinitionAndGoWithTheirEntries) {
    Read("T.xml", "TechTrees",
         R"(<TechTree InternalName="T"><Computing ID="Optics"/><Weapons ID="Lasers"/></TechTree>)");
    galaxy->LinkTechnologies();
    // Set on the entry directly, since the read-only guard sits in the tree's methods. Of the
    // definition's three entries, Optics, Lasers and the root, the game tree then copies two.
    galaxy->FindTechTreeDef("T")->FindEntryByName("Lasers", true)->excluded = 1;
    // The baseline for the registration count: it must rise by the two copied entries and fall
    // back to this value once the game trees are deleted.
    int32_t registered = galaxy->GetGameTreeTechCount();

    CTechTree* game = galaxy->CreateGameTechTree("T");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(galaxy->CreateGameTechTree("Missing"), nullptr);
    EXPECT_EQ(game->GetEntryCount(), 2); // Optics and the root
    EXPECT_EQ(game->FindEntryByName("Optics", false)->PrerequisiteCount(), 0);
    EXPECT_EQ(game->IsReadOnly(), 0);
    EXPECT_EQ(galaxy->GetGameTreeTechCount(), registered + 2);

    galaxy->DeleteGameTechTrees();
    EXPECT_EQ(galaxy->GetGameTechTreeCount(), 0);
    EXPECT_EQ(galaxy->GetGameTreeTechCount(), registered);
}

TEST_F(TechTreeFixture, TranslationChangesTextsOnly) {
    Read("T.xml", "TechTrees", R"(<TechTree InternalName="T"><DisplayName>Tree</DisplayName>
                                      <Computing ID="Optics"><DisplayName>Optics</DisplayName></Computing></TechTree>)");
    // The Cost in the translation must be ignored, and a tree known only to the translation must
    // not come into being.
    Read("T_lang.xml", "TechTrees", R"(<TechTree InternalName="T"><DisplayName>Baum</DisplayName>
                                           <Computing ID="Optics"><DisplayName>Optik</DisplayName><Cost>1</Cost>
                                           </Computing></TechTree>
                                       <TechTree InternalName="Unknown"/>)",
         true);
    CTechTree* tree = galaxy->FindTechTreeDef("T");
    EXPECT_EQ(tree->GetDisplayName(), "Baum");
    EXPECT_EQ(tree->FindEntryByName("Optics", false)->displayName, "Optik");
    // The 100 is the technology's cost, as T gives none. This test never calls LinkTechnologies,
    // so the copy is already made while the tree is read.
    EXPECT_EQ(tree->FindEntryByName("Optics", false)->cost, 100);
    EXPECT_EQ(galaxy->FindTechTreeDef("Unknown"), nullptr);
}

TEST_F(TechTreeFixture, SaveLoadSaveGivesTheSameBytes) {
    Read("T.xml", "TechTrees", R"(<TechTree InternalName="T"><DisplayName>Tree</DisplayName>
                                      <Computing ID="Optics"/><Weapons ID="Lasers"><Cost>5</Cost></Weapons></TechTree>)");
    galaxy->LinkTechnologies();
    CTechTree* tree = galaxy->FindTechTreeDef("T");
    // A value set by hand, which the files do not give, so that losing it on the way through the
    // image would show.
    tree->FindEntryByName("Lasers", true)->uniqueOwnerSlot = 4;
    std::vector<uint8_t> image = ImageOf(*tree);

    CTechTree loaded;
    uint32_t consumed = 0;
    // Load starts after the first four bytes of the image and must consume exactly the rest.
    EXPECT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    EXPECT_EQ(consumed, image.size() - 4);
    EXPECT_EQ(ImageOf(loaded), image);
    CTechTreeEntry* lasers = loaded.FindEntryByName("Lasers", true);
    ASSERT_NE(lasers, nullptr);
    EXPECT_EQ(lasers->uniqueOwnerSlot, 4);
    // A pointer cannot be kept in an image, so loading has to find the technology again.
    EXPECT_EQ(lasers->source, galaxy->FindTech("Lasers", true));
    loaded.entries.clear();

    // A read-only tree keeps loaded entries out with a warning.
    CTechTree locked;
    locked.SetReadOnly(1);
    // The return value is left unchecked; what counts is that the guard in AddEntry also holds
    // while loading.
    locked.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72);
    EXPECT_EQ(locked.GetEntryCount(), 0);
    EXPECT_TRUE(log.Contains("WARNING: CTechTree::AddEntry called for READ-ONLY tech tree - aborting"));
}
