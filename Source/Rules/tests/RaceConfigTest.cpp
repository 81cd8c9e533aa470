/*
 * Checks how race configurations move between XML, the shared race lists and files on disk.
 * ReadRaces parses text and passes it to ReadRaceConfigFile, while Race builds a property bucket
 * directly, so the storing and merging rules can be tested without XML. Entries with CivType 3 go
 * to a separate minor list, and the saved defaults form another list that RestoreRaceConfigs
 * copies back from. Since free functions share these lists, the order of calls matters: defaults
 * are saved after the races are read, and the list is cleared before a written file is read back.
 */
#include "Rules/RaceConfig.h"

#include "Foundation/XmlParse.h"
#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ShipStyle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The tests address races by index from 0, so each one relies on starting with empty race lists.
class RaceConfigFixture : public ShipRulesFixture {
protected:
    static void ReadRaces(const std::string& xml) {
        pugi::xml_document document;
        // A failed ASSERT returns from this helper only; the calling test carries on with whatever
        // the lists hold.
        ASSERT_TRUE(document.load_string(xml.c_str()));
        ReadRaceConfigFile(document, false);
    }

    // Values are given as text even for numbers, as in RaceID "3", just as they would arrive from
    // XML.
    static CPropertyBucket Race(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        CPropertyBucket bucket;
        for (const auto& [key, value] : pairs) {
            bucket.AddProperty(key, value);
        }
        return bucket;
    }

    // Two base races and a custom one, saved as the defaults.
    static void LoadBaseRaces() {
        // Four Race entries give three offered races, because Quellith has CivType 3 and goes to
        // the minor list. The upgrade test depends on these values: Ability0 is 10 for Zoduru
        // Zazazidu, and Ability5 is 10 for the race with RaceID 12.
        ReadRaces(R"(<Races>
            <DataChecksum NoParse="1"><Ignore>FileID</Ignore></DataChecksum>
            <Race Name="Zoduru Zazazidu"><ConfigVersion>27</ConfigVersion><RaceID>0</RaceID><CivType>4</CivType>
                <DisplayName>Zoduru Zazazidu</DisplayName><RaceLeader>Aldis</RaceLeader><Homeworld>Tessaly</Homeworld>
                <Homestar>Corvanis</Homestar><ShipStyle>Zoduru Zazazidu Style</ShipStyle><PoliticalParty>2</PoliticalParty>
                <Ability0>10</Ability0><ECONOMICS>0</ECONOMICS><LOGISTICS>4</LOGISTICS><Ability28>2</Ability28></Race>
            <Race Name="Dividez Empire"><ConfigVersion>27</ConfigVersion><RaceID>1</RaceID><CivType>4</CivType></Race>
            <Race Name="Custom Race"><ConfigVersion>27</ConfigVersion><RaceID>12</RaceID><CivType>4</CivType>
                <DisplayName>Custom Race</DisplayName><Ability5>10</Ability5></Race>
            <Race Name="Quellith"><RaceID>13</RaceID><CivType>3</CivType></Race>
        </Races>)");
        // Has to follow the reading, since saving an empty list fails; 0 means success.
        ASSERT_EQ(SaveDefaultRaceConfigs(), 0);
    }

    std::string RaceFolder() const { return folder.Path(); }
};

} // namespace

TEST_F(RaceConfigFixture, EntriesBecomeBucketsWithColoursDecoded) {
    ReadRaces(R"(<Races><Race Name="Red" Extra="x">
        <RaceColor>255,0,0,128</RaceColor><TrimColor>10,20</TrimColor><BaseColor>1,2,3,4,5,6,7,8,9,10,11,12,13,14</BaseColor>
        <Leader Gender="f">Anna</Leader><ConfigVersion>27</ConfigVersion><Empty></Empty></Race></Races>)");
    ASSERT_EQ(GetRaceConfigCount(), 1);
    CPropertyBucket* race = GetRaceConfig(0);
    EXPECT_EQ(race->GetColor("RaceColor", 0), 0xffff0000u);
    EXPECT_EQ(static_cast<uint32_t>(race->GetInt("RaceColor", 0)), 0xffff0000u) << "alpha is always 255";
    // 10 is 0x0a and 20 is 0x14; the absent blue becomes 00 and alpha ff.
    EXPECT_EQ(static_cast<uint32_t>(race->GetInt("TrimColor", 0)), 0xff0a1400u) << "missing parts are 0";
    // Only the first three of the fourteen numbers count: 1, 2, 3 give 010203.
    EXPECT_EQ(static_cast<uint32_t>(race->GetInt("BaseColor", 0)), 0xff010203u);
    EXPECT_STREQ(race->GetString("Extra", ""), "x");
    EXPECT_STREQ(race->GetString("Leader", ""), "Anna");
    // An attribute on a child element becomes a property of the race itself, beside the child's
    // own text, so the two kinds of name share one bucket.
    EXPECT_STREQ(race->GetString("Gender", ""), "f");
    EXPECT_STREQ(race->GetString("ConfigVersion", ""), "27") << "without a limit the version is a property";
    EXPECT_FALSE(race->HasProperty("Empty"));
}

TEST_F(RaceConfigFixture, VersionCheckRefusesOldEntries) {
    struct Case {
        const char* xml;
        int32_t expected;
    };
    // The check sets a lower bound only: 26 and a missing version fail, while 27 and 30 pass. The
    // tag is found in lower case too, and a file without Race entries has nothing to refuse.
    const Case cases[] = {
        {"<Races><Race Name='A'><ConfigVersion>26</ConfigVersion></Race></Races>", kRaceConfigFailed},
        {"<Races><Race Name='A'><configversion>27</configversion></Race></Races>", 0},
        {"<Races><Race Name='A'><DisplayName>A</DisplayName></Race></Races>", kRaceConfigFailed},
        {"<Races><Race Name='A'><ConfigVersion>30</ConfigVersion></Race></Races>", 0},
        {"<Races><Other Name='A'/></Races>", 0},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        document.load_string(c.xml);
        EXPECT_EQ(CheckRaceConfigVersion(document, kRaceConfigVersion), c.expected) << c.xml;
    }
}

TEST_F(RaceConfigFixture, StoreReplacesByIndexThenByNameElseAppends) {
    EXPECT_FALSE(StoreRaceConfig(Race({{"Name", "A"}}), true, -1));
    EXPECT_FALSE(StoreRaceConfig(Race({{"Name", "B"}}), true, -1));
    EXPECT_FALSE(StoreRaceConfig(Race({{"Name", "C"}}), true, -1));
    // The index decides first: slot 2 held C, and it is replaced although the names differ. True
    // means that an entry was replaced, false that one was added.
    EXPECT_TRUE(StoreRaceConfig(Race({{"Name", "New"}, {"Tag", "by index"}}), true, 2));
    EXPECT_STREQ(GetRaceConfig(2)->GetString("Name", ""), "New");
    // With index -1 the name decides, so the A in slot 0 is replaced and the count stays at 3.
    EXPECT_TRUE(StoreRaceConfig(Race({{"Name", "A"}, {"Tag", "by name"}}), true, -1));
    EXPECT_STREQ(GetRaceConfig(0)->GetString("Tag", ""), "by name");
    EXPECT_FALSE(StoreRaceConfig(Race({{"Name", "A"}}), false, -1)) << "not matching by name appends";
    // Index 9 is past the end and no entry has this name, so the race is appended as the fifth.
    EXPECT_FALSE(StoreRaceConfig(Race({{"Name", "Nobody"}}), true, 9));
    EXPECT_EQ(GetRaceConfigCount(), 5);
    // CivType 3 sends the entry to the minor list even though a valid index is given.
    EXPECT_FALSE(StoreRaceConfig(Race({{"Name", "Minor"}, {"CivType", "3"}}), true, 0));
    EXPECT_EQ(GetRaceConfigCount(), 5) << "a minor race never enters the offered list";
    EXPECT_EQ(GetMinorRaceConfigCount(), 1);
    EXPECT_NE(FindMinorRaceConfigByName("Minor"), nullptr);
    EXPECT_EQ(GetRaceConfig(5), nullptr);
    EXPECT_EQ(GetRaceConfig(-1), nullptr);
}

TEST_F(RaceConfigFixture, LookupsByNameAndDisplayName) {
    StoreRaceConfig(Race({{"Name", "Zerar"}, {"DisplayName", "Zerar Consulate"}}), true, -1);
    StoreRaceConfig(Race({{"DisplayName", "Nameless"}}), true, -1);
    EXPECT_EQ(FindRaceConfigByDisplayName("Zerar Consulate"), GetRaceConfig(0));
    EXPECT_EQ(FindRaceConfigByDisplayName("Zerar"), GetRaceConfig(0)) << "a Name is found too";
    EXPECT_EQ(FindRaceConfigByName("UnknownRace"), GetRaceConfig(1)) << "an entry without Name answers its default";
    // An empty name finds nothing, even though the list holds an entry without a Name.
    EXPECT_EQ(FindRaceConfigByName(""), nullptr);
    EXPECT_EQ(FindRaceConfigByDisplayName(nullptr), nullptr);
    EXPECT_EQ(FindMinorRaceConfigByName(nullptr), nullptr);
}

TEST_F(RaceConfigFixture, TranslationsRenameTheFixedRacesOnly) {
    StoreRaceConfig(Race({{"Name", "Zeriru Empire"}, {"RaceID", "3"}}), true, -1);
    StoreRaceConfig(Race({{"Name", "Custom Race"}, {"RaceID", "12"}}), true, -1);
    // RaceID 3 is a fixed race, so the translated DisplayName replaces its Name as well, and the
    // old name no longer finds it. The empty Description adds no property.
    EXPECT_TRUE(MergeRaceTexts(Race(
        {{"Name", "Zeriru Empire"}, {"RaceID", "3"}, {"DisplayName", "X"}, {"Homeworld", "Hw"}, {"Description", ""}})));
    EXPECT_STREQ(GetRaceConfig(0)->GetString("Name", ""), "X");
    EXPECT_STREQ(GetRaceConfig(0)->GetString("DisplayName", ""), "X");
    EXPECT_STREQ(GetRaceConfig(0)->GetString("Homeworld", ""), "Hw");
    EXPECT_FALSE(GetRaceConfig(0)->HasProperty("Description"));
    // RaceID 12 keeps its Name; only the shown text changes.
    EXPECT_TRUE(MergeRaceTexts(Race({{"Name", "Custom Race"}, {"RaceID", "12"}, {"DisplayName", "Y"}})));
    EXPECT_STREQ(GetRaceConfig(1)->GetString("Name", ""), "Custom Race");
    EXPECT_STREQ(GetRaceConfig(1)->GetString("DisplayName", ""), "Y");
    EXPECT_FALSE(MergeRaceTexts(Race({{"Name", "Nobody"}, {"DisplayName", "Z"}})));
    // The offered list does hold a Custom Race, but CivType 3 in the texts keeps them from
    // matching it.
    EXPECT_FALSE(MergeRaceTexts(Race({{"Name", "Custom Race"}, {"CivType", "3"}, {"DisplayName", "Z"}})));
}

TEST_F(RaceConfigFixture, DefaultsAreKeptApartAndRestored) {
    LoadBaseRaces();
    EXPECT_EQ(GetRaceConfigCount(), 3);
    EXPECT_EQ(GetDefaultRaceConfigCount(), 3);
    StoreRaceConfig(Race({{"Name", "Mine"}}), true, 0);
    StoreRaceConfig(Race({{"Name", "Mine2"}}), true, 1);
    // Passing 1 brings back slot 0 and leaves Mine2 in slot 1; passing -1 below restores slot 1
    // too.
    RestoreRaceConfigs(1);
    EXPECT_STREQ(GetRaceConfig(0)->GetString("Name", ""), "Zoduru Zazazidu");
    EXPECT_STREQ(GetRaceConfig(1)->GetString("Name", ""), "Mine2");
    RestoreRaceConfigs(-1);
    EXPECT_STREQ(GetRaceConfig(1)->GetString("Name", ""), "Dividez Empire");
    ClearRaceConfigs();
    // The offered list has just been emptied, so there is nothing to save.
    EXPECT_EQ(SaveDefaultRaceConfigs(), kRaceConfigFailed);
    // Clearing empties the minor list as well, which held Quellith until then.
    EXPECT_EQ(GetMinorRaceConfigCount(), 0);
}

TEST_F(RaceConfigFixture, EntriesOfAnUnknownNewerVersionAreSkipped) {
    // Only Now is stored: Future is too new, and Hidden carries NoParse, here with the value "yes"
    // instead of "1".
    ReadRaces(R"(<Races><Race Name="Future"><ConfigVersion>99</ConfigVersion></Race>
        <Race Name="Now"><ConfigVersion>27</ConfigVersion></Race><Race Name="Hidden" NoParse="yes"/></Races>)");
    EXPECT_EQ(GetRaceConfigCount(), 1);
    EXPECT_EQ(FindRaceConfigByName("Future"), nullptr);
    EXPECT_TRUE(log.Contains("Race Future has configuration version 99, newer than 27; it is skipped."));
}

TEST_F(RaceConfigFixture, RaceKeyListIsJoinedOnce) {
    BuildRaceKeyList();
    // The second call must not append the keys again, or the count of 26 would double.
    BuildRaceKeyList();
    EXPECT_EQ(GetRaceKeyList().size(), 26u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(GetRaceKeyText().rfind("FileID,DisplayName,Description,", 0), 0u);
    // 22 is the length of the expected ending, which pins the last two keys and their order.
    EXPECT_EQ(GetRaceKeyText().substr(GetRaceKeyText().size() - 22), ",ShipStyle,ModuleStyle");
    EXPECT_STREQ(GetAbilityKey(29), "MINIATURIZATION");
    // The abilities end at index 37, so 38 answers an empty text rather than reading past the
    // table.
    EXPECT_STREQ(GetAbilityKey(38), "");
}

TEST_F(RaceConfigFixture, AWrittenRaceFileHoldsTheRaceInOrder) {
    lookups.AddTech("Optics");
    lookups.AddTech("Masers");
    lookups.AddTech("Lasers");
    FakeCivilization civ;
    CivilizationRace& race = civ.race;
    race.name = "";
    race.displayName = "My Race";
    race.raceID = 12;
    race.civType = 4;
    race.alignmentScore = 60;
    race.raceColor = 0xff102030;
    race.techTreeName = "MinorRace_TechTree";
    // Each ability slot is written as two elements: the inherent value under its key, here
    // ECONOMICS, and the assigned value under Ability plus the index.
    race.inherentAbilities[0] = 5;
    race.assignedAbilities[0] = 10;
    // Both logistics values are 0, which triggers the special case checked below.
    race.inherentAbilities[28] = 0;
    race.assignedAbilities[28] = 0;
    // Deliberately out of order and without Masers: ids 2 and 0 must come out as Optics, then
    // Lasers.
    civ.known = {2, 0};
    std::string path = folder.File("My Race.raceconfigxml");
    ASSERT_TRUE(WriteRaceConfigFile(path.c_str(), civ));

    pugi::xml_document document;
    ASSERT_TRUE(LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles));
    pugi::xml_node races = document.child("Races");
    pugi::xml_node checksum = races.child("DataChecksum");
    EXPECT_STREQ(checksum.attribute("NoParse").value(), "1");
    EXPECT_EQ(std::string(checksum.child_value("Ignore")), GetRaceKeyText());
    pugi::xml_node entry = races.child("Race");
    EXPECT_STREQ(entry.attribute("Name").value(), "My Race") << "an empty name gives the display name";
    std::vector<std::string> order;
    for (pugi::xml_node child : entry.children()) {
        order.emplace_back(child.name());
    }
    // A missing name answers order.size(), so it fails when expected before a present one. The
    // list is captured by reference, so the lambda also serves the second file after the refill.
    auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_EQ(order[0], "ConfigVersion");
    EXPECT_STREQ(entry.child_value("ConfigVersion"), "27");
    EXPECT_STREQ(entry.child_value("ShortEmpireName"), "My Race");
    // Red comes first and alpha last: 0xff102030 splits into 0x10, 0x20, 0x30 and 0xff.
    EXPECT_STREQ(entry.child_value("RaceColor"), "16,32,48,255");
    EXPECT_FALSE(entry.child("Description")) << "empty texts are left out";
    EXPECT_LT(at("PoliticalParty"), at("RaceColor"));
    EXPECT_LT(at("InterfaceColor"), at("ShipStyle") + 1);
    EXPECT_LT(at("TechTree"), at("Tech"));
    std::vector<std::string> techs;
    for (pugi::xml_node tech : entry.children("Tech")) {
        techs.emplace_back(tech.text().get());
    }
    EXPECT_EQ(techs, (std::vector<std::string>{"Optics", "Lasers"})) << "in the galaxy's technology order";
    EXPECT_LT(at("SuperAbility"), at("ECONOMICS"));
    EXPECT_EQ(at("Ability0"), at("ECONOMICS") + 1);
    EXPECT_STREQ(entry.child_value("ECONOMICS"), "5");
    EXPECT_STREQ(entry.child_value("Ability0"), "10");
    // The usual pair order is reversed here.
    EXPECT_EQ(at("LOGISTICS"), at("Ability28") + 1) << "a race without logistics gets 4 after the assigned 0";
    EXPECT_STREQ(entry.child_value("LOGISTICS"), "4");
    EXPECT_STREQ(entry.child_value("Ability28"), "0");
    EXPECT_EQ(order.back(), "Ability37");

    // With a non-zero assigned value the special case no longer applies, and LOGISTICS comes
    // before Ability28 again.
    race.assignedAbilities[28] = 2;
    ASSERT_TRUE(WriteRaceConfigFile(path.c_str(), civ));
    ASSERT_TRUE(LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles));
    order.clear();
    // The race is looked up afresh, since entry belonged to the tree that the second load
    // replaced.
    for (pugi::xml_node child : document.child("Races").child("Race").children()) {
        order.emplace_back(child.name());
    }
    EXPECT_EQ(at("Ability28"), at("LOGISTICS") + 1);

    // The file reads back as a custom race.
    ClearRaceConfigs();
    LoadRaceConfigFile(path.c_str(), -1, 0);
    ASSERT_EQ(GetRaceConfigCount(), 1);
    // The alignmentScore of 60 set above returns under the key Alignment.
    EXPECT_EQ(GetRaceConfig(0)->GetInt("Alignment", 0), 60);
}

TEST_F(RaceConfigFixture, RaceFilesNamedByThePlayerStayPlainFiles) {
    FakeCivilization civ;
    civ.race.displayName = "Evil";
    // Refused are a step to the parent folder with either kind of slash, a second dot in the name,
    // and a name with nothing before the extension.
    for (const std::string name :
         {"../Evil.raceconfigxml", "a.b.raceconfigxml", ".raceconfigxml", "..\\Evil.raceconfigxml"}) {
        EXPECT_FALSE(WriteRaceConfigFile(folder.File(name).c_str(), civ)) << name;
    }
    // These are typed without an extension, so a dot is refused even inside a harmless name such
    // as "Dr. Who". An empty path is the refusal.
    for (const char* typed : {"../Evil", "..", "a\\b", "Dr. Who", ""}) {
        EXPECT_EQ(CustomRaceFilePathFor(typed), "") << typed;
    }
    EXPECT_EQ(CustomRaceFilePathFor("Star Folk"), hooks.GetUserGameFolder() + "\\Star Folk.raceconfigxml");
    // "../Evil" would have landed in the parent of the test folder, so that is where to look.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path() / "Evil.raceconfigxml"));
    // The file name is acceptable; the write fails because the folder does not exist and is not
    // created.
    EXPECT_FALSE(WriteRaceConfigFile(folder.File("nofolder/Fine.raceconfigxml").c_str(), civ));
}

TEST_F(RaceConfigFixture, OldCustomRaceFilesAreBackedUpAndRewritten) {
    // The upgrade rebuilds old entries from these base races, so they must be loaded first.
    LoadBaseRaces();
    CShipStyle* style = new CShipStyle();
    CPropertyBucket styleProperties;
    styleProperties.AddProperty("Name", "Zoduru Zazazidu Style");
    style->ReadProperties(styleProperties);
    AddShipStyleToGalaxy(*galaxy, style);
    std::filesystem::create_directories(folder.File("Backup"));
    // Takes the plain backup name, which forces the upgrade to choose "Old (2)".
    folder.Write("Backup/Old.raceconfigxml", "an earlier backup");
    // One old file with two races: the first shares its name with a base race, the second only the
    // RaceID 12 of Custom Race.
    folder.Write("Old.raceconfigxml", R"(<Races><Race Name="Zoduru Zazazidu"><ConfigVersion>26</ConfigVersion>
        <RaceLeader>Old Leader</RaceLeader><Portrait>old.png</Portrait><PoliticalParty>5</PoliticalParty>
        <Ability0>99</Ability0></Race>
        <Race Name="Star Folk"><ConfigVersion>26</ConfigVersion><RaceID>12</RaceID><DisplayName>Star Folk</DisplayName>
        <RaceLeader>Nova</RaceLeader></Race></Races>)");
    folder.Write("Unversioned.raceconfigxml", R"(<Races><Race Name="Dividez Empire"></Race></Races>)");
    folder.Write("Current.raceconfigxml",
                 R"(<Races><Race Name="Current"><ConfigVersion>27</ConfigVersion></Race></Races>)");

    std::string pattern = hooks.GetCustomRaceFilePath("*");
    // Counts files, not races: Old and Unversioned are upgraded, giving three race files, while
    // Current is left alone.
    EXPECT_EQ(UpgradeCustomRaceFiles(pattern.c_str()), 2);

    EXPECT_EQ(folder.Read("Backup/Old.raceconfigxml"), "an earlier backup") << "an earlier backup is kept";
    EXPECT_TRUE(std::filesystem::exists(folder.File("Backup/Old (2).raceconfigxml")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("Backup/Unversioned.raceconfigxml")));
    // The original goes away after the backup, because each race now has a file named after
    // itself.
    EXPECT_FALSE(std::filesystem::exists(folder.File("Old.raceconfigxml")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("Current.raceconfigxml")));

    // Named after a base race: rebuilt on it, with the old file's own looks and party.
    std::vector<CPropertyBucket> rewritten;
    ReadRaceListFile(folder.File("Zoduru Zazazidu.raceconfigxml").c_str(), rewritten);
    ASSERT_EQ(rewritten.size(), 1u);
    const CPropertyBucket& base = rewritten[0];
    EXPECT_EQ(base.GetInt("ConfigVersion", 0), 27);
    // The base race has Aldis here, so this text can only come from the old file.
    EXPECT_STREQ(base.GetString("RaceLeader", ""), "Old Leader");
    EXPECT_STREQ(base.GetString("Portrait", ""), "old.png");
    EXPECT_EQ(base.GetInt("PoliticalParty", 0), 5);
    // The old file said 99, which is dropped.
    EXPECT_EQ(base.GetInt("Ability0", 0), 10) << "abilities come from the base race";
    EXPECT_STREQ(base.GetString("ShipStyle", ""), "Zoduru Zazazidu Style");

    // Named after no base race: kept, rebuilt on the base race it derives from.
    std::vector<CPropertyBucket> kept;
    ReadRaceListFile(folder.File("Star Folk.raceconfigxml").c_str(), kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_STREQ(kept[0].GetString("Name", ""), "Star Folk");
    EXPECT_STREQ(kept[0].GetString("RaceLeader", ""), "Nova");
    // The old entry had no Ability5; the 10 comes from Custom Race.
    EXPECT_EQ(kept[0].GetInt("Ability5", 0), 10);
    EXPECT_EQ(kept[0].GetInt("ConfigVersion", 0), 27);

    std::vector<CPropertyBucket> dividez;
    ReadRaceListFile(folder.File("Dividez Empire.raceconfigxml").c_str(), dividez);
    EXPECT_EQ(dividez.size(), 1u) << "a file without a version counts as old";

    // A second run over the same pattern must change nothing, or each start would pile up more
    // backups.
    EXPECT_EQ(UpgradeCustomRaceFiles(pattern.c_str()), 0) << "the rewritten files are current";
}
