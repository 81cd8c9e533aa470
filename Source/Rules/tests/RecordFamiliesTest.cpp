// The record families of the rule files: reading each family's records, registration by
// internal name, the table bounds, and the lookups and random picks over the tables.
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/XmlParse.h"
#include "Rules/AnomalyType.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ResourceType.h"
#include "Rules/DVIssue.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/RuleFiles.h"
#include "Rules/RulesLoader.h"
#include "Rules/StarType.h"
#include "TestSupport/RulesTestSupport.h"
#include "Rules/StarbaseModule.h"

#include <cstring>

using namespace rulestest;

namespace {
// Gives the tests one way to read any family: records are written to a real file and go through
// LoadRuleFile, so parsing, record numbers and registration are exercised together.
class FamiliesFixture : public RulesFixture {
protected:
    // Reads records (the children of root) with a galaxy registration callback.
    void Read(const std::string& root, const std::string& records,
              void (classGalaxy::*registration)(const CPropertyBucket&)) {
        // The file is named after its root element, and warnings about a record quote this path.
        std::string path = WriteFile(folder.Path(), root + ".xml", Xml("<" + root + ">" + records + "</" + root + ">"));
        pugi::xml_document parser;
        classGalaxy* target = galaxy.get();
        // The callback ignores the galaxy that the loader passes and registers on the fixture's
        // own, with the member function chosen by the test.
        LoadRuleFile(
            path, parser, XmlParseOption::RuleFiles, root.c_str(),
            [target, registration](classGalaxy*, CPropertyBucket& record) { (target->*registration)(record); }, false,
            nullptr);
    }
};

// Builds one record with InternalName as its first child. Name and fields are inserted without
// escaping, so they must already be valid XML.
std::string Record(const std::string& element, const std::string& name, const std::string& fields = "") {
    return "<" + element + "><InternalName>" + name + "</InternalName>" + fields + "</" + element + ">";
}
} // namespace

TEST_F(FamiliesFixture, PoliticalPartiesAndTheirAbilityLists) {
    // Four records lead to two parties: the third repeats the name Unity and updates that party,
    // and the fourth has no InternalName and is skipped. The skipped one still counts, which is
    // why the log calls it record 4.
    Read("PoliticalParties",
         Record("Party", "Unity",
                "<ID>0</ID><DisplayName>Unity Party</DisplayName><OpposingParty>Liberty League</OpposingParty>"
                "<Bonus>2:7,3:8  40:5</Bonus><Penalty>no colon</Penalty><ColorRed>300</ColorRed>"
                "<ColorGreen>1</ColorGreen><ColorBlue>2</ColorBlue>") +
             Record("Party", "Liberty",
                    "<ID>1</ID><DisplayName>Liberty League</DisplayName>"
                    "<OpposingParty>Unity</OpposingParty><Description>Free   and  open</Description>") +
             Record("Party", "Unity", "<Bonus>5:1</Bonus>") + "<Party><DisplayName>Nameless</DisplayName></Party>",
         &classGalaxy::RegisterPoliticalParty);
    // Linking needs all parties registered, since Unity names Liberty League before that record
    // has been read.
    galaxy->LinkOpposingParties();

    EXPECT_EQ(galaxy->politicalPartyCount, 2);
    EXPECT_TRUE(log.Contains("Political party record without an InternalName is skipped (" +
                             folder.File("PoliticalParties.xml") + ", record 4)"));
    classPoliticalPartyType* unity = galaxy->FindPoliticalParty(0);
    ASSERT_NE(unity, nullptr);
    EXPECT_STREQ(unity->internalName, "Unity");
    // The second record of the name updates the first; the ability lists only add pairs.
    EXPECT_EQ(unity->GetBonus(2), 7);
    // The first record's list is "2:7,3:8  40:5", so commas and blanks both separate pairs. Index
    // 40 is not kept and reads as 0, and the 5:1 of the later record is added beside the older
    // pairs.
    EXPECT_EQ(unity->GetBonus(3), 8);
    EXPECT_EQ(unity->GetBonus(5), 1);
    EXPECT_EQ(unity->GetBonus(40), 0);
    EXPECT_STREQ(unity->displayName, "");      // texts not given are emptied
    EXPECT_EQ(unity->GetColor(), 0xFF000000u); // the second record has no colours
    // The name lookup accepts the display name as well as the internal one. Unity's display name
    // is empty by now, so Liberty could reach it only through the internal name.
    classPoliticalPartyType* liberty = galaxy->FindPoliticalPartyByName("Liberty League");
    ASSERT_NE(liberty, nullptr);
    EXPECT_EQ(liberty->opposingId, 0);
    EXPECT_EQ(unity->opposingId, -1); // its opposing text is now empty
    // Runs of blanks are rewritten: three become a tab and two become a single blank.
    EXPECT_STREQ(liberty->description, "Free\tand open");
    // An empty name must not match, although Unity now has an empty display name that would be
    // equal to it.
    EXPECT_EQ(galaxy->FindPoliticalPartyByName(""), nullptr);

    classPoliticalPartyType colours;
    colours.colorRed = 300;
    colours.colorGreen = 1;
    colours.colorBlue = 2;
    // Only the low byte of each part is used: 300 - 256 = 44, which is 2C. With full alpha in
    // front, followed by 01 and 02, this gives FF2C0102.
    EXPECT_EQ(colours.GetColor(), 0xFF2C0102u);
}

TEST_F(FamiliesFixture, EventsIssuesTacticsAndAnomaliesRegisterByName) {
    // Longer than a question can be: 6000 characters are cut to 4999.
    std::string longQuestion(6000, 'q');
    Read("Events",
         Record("Event", "Flood", "<Title>Flood</Title><GoodValue>5</GoodValue><EventType>2</EventType>") +
             Record("Event", "Flood", "<Title>Deluge</Title>"),
         &classGalaxy::RegisterRandomEvent);
    Read("DVIssues", Record("DVIssue", "Anthem", "<Question>" + longQuestion + "</Question><Option03>Maybe</Option03>"),
         &classGalaxy::RegisterDVIssue);
    Read("InvTactics", Record("InvTactic", "Bombard", "<Cost>120</Cost><LuckFactor>5</LuckFactor>"),
         &classGalaxy::RegisterInvasionTactic);
    Read("Anomalies", Record("Anomaly", "Derelict", "<Model>2</Model><Power>20.5</Power>") + Record("Anomaly", "Void"),
         &classGalaxy::RegisterAnomalyType);

    ASSERT_EQ(galaxy->randomEventDefCount, 1);
    const classRandomEvent* flood = galaxy->FindRandomEvent("Flood");
    // A repeated record replaces the whole event. The second one gives only a title, so the good
    // value of 5 and the event type of 2 both go back to 0.
    EXPECT_EQ(flood->title, "Deluge");
    EXPECT_EQ(flood->goodValue, 0);
    EXPECT_EQ(flood->eventType, 0);

    const classDVIssue* anthem = galaxy->FindDVIssueByName("Anthem");
    ASSERT_NE(anthem, nullptr);
    EXPECT_EQ(std::strlen(anthem->question), 4999u);
    // Option keys count from 1 and the array from 0, so Option03 is found at index 2.
    EXPECT_STREQ(anthem->options[2], "Maybe");
    EXPECT_EQ(galaxy->GetDVIssue(0), anthem);
    EXPECT_EQ(galaxy->GetDVIssue(1), nullptr);

    EXPECT_EQ(galaxy->FindInvasionTactic("Bombard")->cost, 120);

    ASSERT_EQ(galaxy->anomalyTypeCount, 2);
    const AnomalyType* derelict = galaxy->FindAnomalyTypeByName("Derelict");
    // Anomaly types are numbered in the order of their registration, and the same number is used
    // to fetch them.
    EXPECT_EQ(derelict->index, 0);
    EXPECT_FLOAT_EQ(derelict->power, 20.5f);
    const AnomalyType* empty = galaxy->GetAnomalyType(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->quantity, 0); // keys that are missing read as 0
    EXPECT_EQ(empty->commonness, 0);
    EXPECT_FLOAT_EQ(empty->power, 0.0f);
}

TEST_F(FamiliesFixture, FixedTablesRefuseAndLogWhatDoesNotFit) {
    std::string tactics;
    // One record more than the table holds. Names run from Tactic0 to Tactic100, so Tactic100 is
    // the 101st and the one refused.
    for (int i = 0; i < 101; ++i) {
        tactics += Record("InvTactic", "Tactic" + std::to_string(i));
    }
    Read("InvTactics", tactics, &classGalaxy::RegisterInvasionTactic);
    EXPECT_EQ(galaxy->invasionTacticCount, 100);
    EXPECT_EQ(galaxy->FindInvasionTactic("Tactic100"), nullptr);
    EXPECT_TRUE(log.Contains("The table of invasion tactics holds 100 entries; Tactic100 is not added"));

    // Lets three families share one check. The results are returned as void pointers because the
    // types differ, and the count is a pointer because it is read after the table has been filled.
    struct Table {
        std::function<void*(int)> add;
        int32_t limit;
        const int32_t* count;
    };
    const Table tables[] = {
        {[&](int i) { return (void*)galaxy->FindOrCreateAnomalyType(("A" + std::to_string(i)).c_str()); },
         kMaxAnomalyTypes, &galaxy->anomalyTypeCount},
        {[&](int i) { return (void*)galaxy->FindOrCreateDVIssue(("I" + std::to_string(i)).c_str()); }, kMaxDVIssues,
         &galaxy->upIssueCount},
        {[&](int i) { return (void*)galaxy->FindOrAddRandomEvent(("E" + std::to_string(i)).c_str()); },
         kMaxRandomEventDefs, &galaxy->randomEventDefCount},
    };
    for (const Table& table : tables) {
        for (int i = 0; i < table.limit; ++i) {
            ASSERT_NE(table.add(i), nullptr);
        }
        // The first name past the limit answers null and leaves the count as it was. Callers of
        // these functions therefore have to expect null.
        EXPECT_EQ(table.add(table.limit), nullptr);
        EXPECT_EQ(*table.count, table.limit);
        // The search for an existing name has to come before the check for a full table; otherwise
        // updates to known entries would be refused as well.
        EXPECT_NE(table.add(0), nullptr); // an existing name is still found
    }
}

TEST_F(FamiliesFixture, RandomPicksOverEmptyTablesAnswerNone) {
    EXPECT_EQ(galaxy->PickDVIssue(), nullptr);
    EXPECT_EQ(galaxy->PickRandomEvent(1), nullptr);
    EXPECT_EQ(galaxy->PickRandomAnomalyType(), nullptr);

    galaxy->FindOrAddRandomEvent("A")->eventType = 1;
    galaxy->FindOrAddRandomEvent("B")->eventType = 2;
    // The table is no longer empty, but kind 3 has no entry, so the pick must answer null and not
    // fall back to another kind.
    EXPECT_EQ(galaxy->PickRandomEvent(3), nullptr); // no definition of that kind
    // B is the only event of kind 2. Repeated draws would show a pick that ignores the kind and
    // sometimes answers A.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(galaxy->PickRandomEvent(2), galaxy->FindRandomEvent("B"));
    }
    galaxy->FindOrCreateAnomalyType("Only");
    EXPECT_EQ(galaxy->PickRandomAnomalyType(), galaxy->FindAnomalyTypeByName("Only"));
}

TEST_F(FamiliesFixture, NeutralZonesComesUpMoreOftenWhileItsLawIsNotInForce) {
    for (const char* name : {"A", "B", "C", "NeutralZones"}) {
        galaxy->FindOrCreateDVIssue(name);
    }
    const classDVIssue* neutral = galaxy->FindDVIssueByName("NeutralZones");
    // Counts how often NeutralZones comes up in 4000 picks. Seeding the stream with the same
    // number before each run makes both counts repeatable and lets them start from the same point.
    auto share = [&]() {
        SeedRandomStream(RandomStream::Main, 77);
        int picked = 0;
        for (int i = 0; i < 4000; ++i) {
            picked += galaxy->PickDVIssue() == neutral ? 1 : 0;
        }
        return picked;
    };
    int withoutLaw = share();
    // Puts the law in force. The count without it has to be taken before this line, since the
    // state stays set.
    galaxy->upLaws[kLawNeutralGround][kLawStateWord] = 1;
    int withLaw = share();
    // With four issues, 4000 / 4 = 1000 picks are expected, and the margin of 120 is over four
    // standard deviations. Without the law, about 3000 / 20 = 150 more are expected, so the gap of
    // 80 below leaves room for chance.
    EXPECT_NEAR(withLaw, 1000, 120);     // only the first draw: one in four
    EXPECT_GT(withoutLaw, withLaw + 80); // plus about one in twenty of the rest
}

TEST_F(FamiliesFixture, StarTypesAddOnEveryRecord) {
    Read("StarTypes",
         Record("StarType", "Red", "<Type>2</Type><F_StarColor>1.0,0.5,0.25,1.0</F_StarColor>") +
             Record("StarType", "Red", "<Type>3</Type><F_LightColor>0.5, 0.5</F_LightColor>"),
         &classGalaxy::RegisterStarType);
    // Unlike the other families, star types are not merged by name: two records called Red make
    // two entries, found by their position.
    ASSERT_EQ(galaxy->starTypeCount, 2);
    const classStarType* first = galaxy->FindStarType(0);
    const classStarType* second = galaxy->FindStarType(1);
    EXPECT_EQ(first->starColor, (std::array<float, 4>{1.0f, 0.5f, 0.25f, 1.0f}));
    // The first record gives no light colour, so all four components stay at 1, which is white.
    EXPECT_EQ(first->lightColor, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    // A colour with fewer numbers keeps the white of the components it does not give.
    EXPECT_EQ(second->lightColor, (std::array<float, 4>{0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(galaxy->FindStarType(2), nullptr);
}

TEST_F(FamiliesFixture, ResourceTypesAndMiningModules) {
    Read("ResourceTypes",
         Record("ResourceType", "Ion", "<ID>4</ID><Title>Ion Storm</Title><Value>30</Value>") +
             Record("ResourceType", "Ion", "<ID>9</ID><Value>35</Value>"),
         &classGalaxy::RegisterResourceType);
    ASSERT_NE(galaxy->FindResourceType(4), nullptr);
    // The second record updates the value from 30 to 35 but not the ID, so the resource is still
    // found under 4 and never under 9.
    EXPECT_EQ(galaxy->FindResourceType(4)->value, 35);
    EXPECT_EQ(galaxy->FindResourceType(9), nullptr);

    Read("AsteroidFieldMiningBaseModules",
         Record("MiningBaseModule", "Research0",
                "<DisplayName>Outpost</DisplayName><NextModule>Research1</NextModule><Cost>100</Cost>"
                "<Thumbnail>MB_R0</Thumbnail>") +
             Record("MiningBaseModule", "Research1") + Record("MiningBaseModule", "Research0", "<Cost>90</Cost>"),
         &classGalaxy::RegisterMiningModule);
    // Three records, two names: the last one redefines Research0 and keeps its place in the table.
    EXPECT_EQ(galaxy->miningModuleCount, 2);
    const CAsteroidFieldMiningBaseModule* first = galaxy->FindMiningModuleByName("Research0");
    EXPECT_EQ(first->GetCost(), 90);
    // No record names a model, so this is what the module answers by default.
    EXPECT_EQ(first->GetModel(), "AsteroidFieldMiningBase0");
    EXPECT_EQ(first->GetThumbnail(), "./gfx/thumbnails/.png"); // the redefinition gave none
    EXPECT_EQ(galaxy->FindMiningModuleByName("Research1")->GetThumbnail(), "./gfx/thumbnails/.png");
}

TEST_F(FamiliesFixture, StarbaseModulesResolveTheirReferencesAfterReading) {
    // Root takes id 0, the value that also stands for no requirement, so that Orbital Fortresses
    // gets id 1 and can be told apart from an unresolved name.
    galaxy->FindOrAddTech("Root");
    galaxy->FindOrAddTech("Orbital Fortresses");
    Read("StarbaseModules",
         Record("StarbaseModule", "Relay2",
                "<Name>Nexus</Name><Tech_Requirement>Later Tech</Tech_Requirement>"
                "<Module_Requirement>Relay</Module_Requirement><Type>economy</Type><AttBeam>2</AttBeam>"
                "<SensorRange>3</SensorRange><StarbaseAbility>attackassist</StarbaseAbility>") +
             Record("StarbaseModule", "Relay",
                    "<Name>Relay</Name><Tech_Requirement>Orbital Fortresses</Tech_Requirement>"
                    "<Tech_Requirement_ID>1</Tech_Requirement_ID><Type>Military</Type>") +
             Record("StarbaseModule", "Odd", "<Tech_Requirement>None</Tech_Requirement><Type>Rare</Type>"),
         &classGalaxy::RegisterStarbaseModule);
    // Added only after the file has been read. Relay2 also names the module Relay, which follows
    // it in the file, so neither reference can be settled while its record is being read.
    galaxy->FindOrAddTech("Later Tech");
    // Settles the references noted during reading. It has to run once technologies and modules are
    // complete, or a name that appears later would be reported as not found.
    ResolvePendingStarbaseReferences(*galaxy);

    const classStarbaseModule* relay2 = galaxy->FindStarbaseModuleByName("Relay2");
    ASSERT_NE(relay2, nullptr);
    EXPECT_EQ(relay2->nID, 0);
    EXPECT_EQ(relay2->GetModuleRequirement(), 1);
    EXPECT_EQ(relay2->GetTechRequirement(0), galaxy->GetTechId("Later Tech", false));
    // Types become numbers without regard to the first letter's case: "economy" gives 1 and
    // "Military" gives 0. An unknown word such as "Rare" gives 7.
    EXPECT_EQ(relay2->nModuleType, 1);
    EXPECT_EQ(relay2->nAbility, 1);
    EXPECT_FLOAT_EQ(relay2->vecAttack[1], 2.0f);
    // The ability value is the sum of the module's figures: 2 for the beam attack plus 3 for the
    // sensor range.
    EXPECT_EQ(relay2->nAbilityValue, 5);
    const classStarbaseModule* relay = galaxy->FindStarbaseModuleByName("Relay");
    EXPECT_EQ(relay->GetTechRequirement(0), 1);
    EXPECT_EQ(relay->GetTechRequirement(1), 1);
    EXPECT_EQ(relay->nModuleType, 0);
    EXPECT_EQ(galaxy->FindStarbaseModuleByName("Odd")->nModuleType, 7);
    // "None" is a way to state that there is no requirement, so it must not be searched for or
    // logged as missing.
    EXPECT_FALSE(log.Contains("could not find tech requirement: None"));
    // Resolving also empties the waiting lists, so a later file does not meet the entries of an
    // earlier one.
    EXPECT_TRUE(PendingStarbaseTechs().empty());
    EXPECT_TRUE(PendingStarbaseModules().empty());

    // A requirement that never resolves keeps no requirement, with a warning.
    Read("StarbaseModules",
         Record("StarbaseModule", "Ghost", "<Name>Ghost</Name><Tech_Requirement>Nope</Tech_Requirement>"),
         &classGalaxy::RegisterStarbaseModule);
    ResolvePendingStarbaseReferences(*galaxy);
    EXPECT_TRUE(log.Contains("WARNING: Starbase module: Ghost could not find tech requirement: Nope in galaxy tech "
                             "list - Using no tech requirement."));
    EXPECT_EQ(galaxy->FindStarbaseModuleByName("Ghost")->GetTechRequirement(0), 0);

    // Figures at the end of their range: the ability value they sum to stops there.
    Read("StarbaseModules",
         Record("StarbaseModule", "Huge", "<Name>Huge</Name><AttBeam>2147483647</AttBeam><AttMissile>2</AttMissile>"),
         &classGalaxy::RegisterStarbaseModule);
    ASSERT_NE(galaxy->FindStarbaseModuleByName("Huge"), nullptr);
    // 2147483647 + 2 does not fit into 32 signed bits; the sum has to stop at the largest value
    // and not wrap to a negative one.
    EXPECT_EQ(galaxy->FindStarbaseModuleByName("Huge")->nAbilityValue, 2147483647);
}
