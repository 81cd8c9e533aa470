// Technologies: reading the technology files, prerequisites, the research cost and the saved
// image.
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/XmlParse.h"
#include "Rules/RuleFiles.h"
#include "Rules/TechParser.h"
#include "TestSupport/RulesTestSupport.h"

using namespace rulestest;

namespace {
// Tests write small technology files with Read and check the records in the galaxy. Prerequisites
// are kept as names while reading, so tests that look at their ids follow up with Resolve or
// LinkTechnologies.
class TechFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // The warning about a technology that requires itself is built from this text, and the
        // prerequisite test compares the finished sentence.
        GameStrings().SetString("Dialog", "TechRequiresItselfWarning", "%s requires itself.");
    }

    // Reads a technology file written from the body (the children of "Technologies").
    void Read(const std::string& name, const std::string& records, bool translation = false) {
        // The file name matters beyond storage: log messages quote the full path, and tests
        // compare it with folder.File(name).
        std::string path = WriteFile(folder.Path(), name, Xml("<Technologies>" + records + "</Technologies>"));
        pugi::xml_document parser;
        ParseXmlFile(path, parser, XmlParseOption::RuleFiles, [&](pugi::xml_node root) {
            return translation ? ReadTechnologyTranslation(galaxy.get(), root)
                               : ReadTechnologyDocument(galaxy.get(), root);
        });
    }

    // Belongs after the last Read, because a prerequisite may be defined later than the technology
    // that needs it. The names are released after the whole loop, as each technology still needs
    // its own while it is resolved.
    void Resolve() {
        for (classTech* tech : galaxy->techs) {
            tech->ResolveRequirements(galaxy.get());
        }
        FreePrerequisiteNames();
    }
};

} // namespace

TEST_F(TechFixture, ReadsFieldsAbilitiesAndModelsByCategory) {
    Read("TechTree.xml", R"(
        <Weapons ID="Lasers" Group="Beams">
            <DisplayName>Laser Weapons</DisplayName>
            <Description>Light   that  cuts.</Description>
            <Details>Line one|Line two</Details>
            <Category>beam</Category>
            <Cost>240</Cost><AIValue>7</AIValue><Alignment>evil</Alignment>
            <WeaponsAbility>10</WeaponsAbility><colonizebarrenability>2</colonizebarrenability>
            <CanBeTraded>0</CanBeTraded><WillingnessToTrade>20</WillingnessToTrade>
        </Weapons>
        <Culture ID="Songs"><Category>Poetry</Category><Group>None</Group><Model>lute</Model></Culture>
        <Culture ID="Drums"><Category>Poetry</Category></Culture>
        <Culture NoParse="1" ID="Hidden"/>)");
    // Four records are read but NoParse keeps Hidden out altogether. It is not merely marked as
    // excluded, since the lookup below that includes excluded ones finds nothing either.
    ASSERT_EQ(galaxy->techCount, 3);
    const classTech* lasers = galaxy->FindTech("Lasers", false);
    ASSERT_NE(lasers, nullptr);
    EXPECT_EQ(lasers->recordKind, "Weapons");
    EXPECT_EQ(lasers->displayName, "Laser Weapons");
    // Runs of blanks carry meaning: three turn into a tab and two shrink to one blank.
    EXPECT_EQ(lasers->description, "Light\tthat cuts.");
    // A vertical bar in the file stands for a line break.
    EXPECT_EQ(lasers->details, "Line one\nLine two");
    EXPECT_EQ(lasers->group, "Beams");
    EXPECT_EQ(lasers->model, "phase10"); // category "beam", any letter case
    EXPECT_EQ(lasers->cost, 240);
    EXPECT_EQ(lasers->aiValue, 7);
    EXPECT_EQ(lasers->alignment, 1);
    EXPECT_EQ(lasers->abilities[1], 10);
    EXPECT_EQ(lasers->abilities[34], 2); // tags are matched in any letter case
    EXPECT_EQ(lasers->canBeTraded, 0);
    EXPECT_EQ(lasers->willingnessToTrade, 20);

    const classTech* songs = galaxy->FindTech("Songs", false);
    EXPECT_EQ(songs->model, "lute"); // a given model is kept
    // The word None counts as no group. Here Group is a child element, while Lasers gives it as an
    // attribute; both forms are read.
    EXPECT_EQ(songs->group, "");
    EXPECT_EQ(galaxy->FindTech("Drums", false)->model, "event10");
    EXPECT_EQ(galaxy->FindTech("Hidden", true), nullptr);
}

TEST_F(TechFixture, PrerequisitesResolveByNameWithTheirFaults) {
    std::string eleven;
    // One more than the ten slots a technology has for prerequisites.
    for (int i = 0; i < 11; ++i) {
        eleven += "<Requires>Base</Requires>";
    }
    // Messages number the records from 1 and count the one without an ID as well: Lost is record 4
    // and the unnamed one record 6.
    Read("TechTree.xml", R"(
        <Computing ID="Base"/>
        <Computing ID="Vain"><Requires>vain</Requires><Requires>Base</Requires></Computing>
        <Computing ID="Dream"><Requires>ImpossibleTech</Requires></Computing>
        <Computing ID="Lost"><Requires>Nowhere</Requires><Requires>None</Requires></Computing>
        <Computing ID="Greedy">)" +
                             eleven + R"(</Computing>
        <Computing><Cost>5</Cost></Computing>
        <Computing ID="After"><Requires>Base</Requires></Computing>)");
    Resolve();

    // The unnamed record is skipped with its file named; the one after it still loads.
    EXPECT_EQ(galaxy->techCount, 6);
    ASSERT_NE(galaxy->FindTech("After", false), nullptr);
    EXPECT_TRUE(log.Contains("has no ID and is skipped (" + folder.File("TechTree.xml") + ", record 6)"));

    const classTech* vain = galaxy->FindTech("Vain", false);
    // The reference to itself is recognised despite the different letter case and dropped. Base
    // then moves into slot 0, so no gap is left in the list.
    EXPECT_EQ(vain->PrerequisiteCount(), 1);
    EXPECT_EQ(vain->prerequisites[0], galaxy->GetTechId("Base", false));
    EXPECT_TRUE(log.Contains("Vain requires itself."));
    // The mistake is both logged and shown to the user, and exactly one box is queued for it.
    ASSERT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), 1u);
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt")[0].text, "|Vain requires itself.|");

    const classTech* dream = galaxy->FindTech("Dream", false);
    // ImpossibleTech keeps the -1 of an empty slot, so the list alone would look like no
    // requirement. The cleared researchable flag is what blocks the technology.
    EXPECT_EQ(dream->prerequisites[0], -1);
    EXPECT_EQ(dream->researchable, 0);

    const classTech* lost = galaxy->FindTech("Lost", false);
    // Neither entry takes up a slot: Nowhere is unknown and gets logged, and None means no
    // requirement.
    EXPECT_EQ(lost->PrerequisiteCount(), 0);
    EXPECT_TRUE(log.Contains("Cannot find tech requirement Nowhere for tech Lost (" + folder.File("TechTree.xml") +
                             ", record 4)"));

    // Repeated names are not merged. Ten entries of Base fill the slots, and the eleventh is
    // dropped with a message.
    EXPECT_EQ(galaxy->FindTech("Greedy", false)->PrerequisiteCount(), 10);
    EXPECT_TRUE(log.Contains("Too many tech requirements for tech Greedy.  Unable add ID"));
}

TEST_F(TechFixture, ASecondDefinitionResetsTheFirstAndKeepsItsId) {
    Read("TechTree.xml", R"(<Computing ID="A"><Cost>50</Cost><WeaponsAbility>3</WeaponsAbility></Computing>
                            <Computing ID="B"/>)");
    Read("Mod.xml", R"(<Culture ID="A"><DisplayName>Again</DisplayName></Culture>)");
    const classTech* a = galaxy->FindTech("A", false);
    // Other technologies store prerequisites as ids, so a redefinition has to keep the id or their
    // links would point elsewhere.
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(galaxy->techCount, 2);
    EXPECT_EQ(a->recordKind, "Culture");
    // Nothing is merged from the first definition: a cost of 50 and an ability of 3 fall back to 0
    // because the second one does not mention them.
    EXPECT_EQ(a->cost, 0);
    EXPECT_EQ(a->abilities[1], 0);
    EXPECT_EQ(a->willingnessToTrade, 0);
    EXPECT_EQ(a->displayName, "Again");
}

TEST_F(TechFixture, TranslationTakesOnlyTextsOfKnownTechnologies) {
    Read("TechTree.xml", R"(<Computing ID="A"><DisplayName>Alpha</DisplayName><Cost>50</Cost></Computing>)");
    // Everything but the display name is bait: the cost of 99 must not replace 50, and the record
    // for Unknown must not create a technology.
    Read("Language.xml", R"(<Computing ID="A"><DisplayName>Alfa</DisplayName><Cost>99</Cost>
                               <Requires>B</Requires></Computing>
                            <Computing ID="Unknown"><DisplayName>X</DisplayName></Computing>)",
         true);
    const classTech* a = galaxy->FindTech("A", false);
    EXPECT_EQ(a->displayName, "Alfa");
    EXPECT_EQ(a->cost, 50);
    EXPECT_EQ(a->PrerequisiteCount(), 0);
    EXPECT_EQ(galaxy->techCount, 1);
}

TEST_F(TechFixture, RecursiveRequirementsEndOnALoop) {
    Read("TechTree.xml", R"(<Computing ID="A"><Requires>C</Requires></Computing>
                            <Computing ID="B"><Requires>A</Requires></Computing>
                            <Computing ID="C"><Requires>B</Requires></Computing>
                            <Computing ID="D"/>)");
    GameStrings().SetString("Common", "Default", "Standard");
    // This resolves the names as well as looking for loops, so Resolve is not called here.
    galaxy->LinkTechnologies();
    // The loop is a fault of the data, logged with where each of its technologies was read.
    EXPECT_TRUE(log.Contains("Technology A requires itself through its prerequisites (" + folder.File("TechTree.xml") +
                             ", record 1)"));
    EXPECT_TRUE(log.Contains("Technology C requires itself through its prerequisites"));
    EXPECT_FALSE(log.Contains("Technology D requires itself"));
    const classTech* a = galaxy->FindTech("A", false);
    // A needs C and C needs B, so B is reached at the second step. With the last argument false
    // just the direct prerequisite C is looked at.
    EXPECT_TRUE(a->RequiresTech(galaxy->GetTechId("B", false), true));
    EXPECT_FALSE(a->RequiresTech(galaxy->GetTechId("B", false), false));
    // D lies outside the loop and is never met, so this search would go round A, C and B for ever
    // if it did not stop by itself.
    EXPECT_FALSE(a->RequiresTech(galaxy->GetTechId("D", false), true));
    std::string requiredBy;
    galaxy->FindTech("B", false)->BuildRequiredByText(requiredBy);
    EXPECT_EQ(requiredBy, "- "); // C has no display name
}

TEST_F(TechFixture, LookupsSkipExcludedTechnologiesUnlessAsked) {
    Read("TechTree.xml", R"(<Computing ID="A"/><Computing ID="B"/>)");
    galaxy->techs[0]->excluded = 1;
    EXPECT_EQ(galaxy->FindTech("A", false), nullptr);
    EXPECT_EQ(galaxy->FindTech("A", true), galaxy->techs[0]);
    EXPECT_EQ(galaxy->GetTech(0, false), nullptr);
    EXPECT_EQ(galaxy->GetTech(1, false), galaxy->techs[1]);
    // Two technologies have the ids 0 and 1, so 2 is the first id out of range and gives null
    // instead of reading past the list.
    EXPECT_EQ(galaxy->GetTech(2, true), nullptr);
    EXPECT_EQ(galaxy->GetTechId("", true), -1);
    // An excluded technology is not found again for a redefinition: a new one is made.
    galaxy->FindOrAddTech("A");
    EXPECT_EQ(galaxy->techCount, 3);
}

TEST(ResearchCost, FollowsTheFormula) {
    struct Case {
        int32_t cost;
        const char* kind;
        int32_t researched;
        int32_t sectors;
        int32_t civs;
        int32_t rate;
        int32_t expected;
    };
    // Neighbouring rows mostly differ in one input. Going from 15 to 20 researched leaves 76
    // unchanged, which shows the lower limit, while 30 to 60 moves 253 to 479. Weapons give 961
    // rather than 2 x 479 = 958, so the doubling is not applied to the finished figure. The base
    // cost in the notes is not the cost column either: 76 is not half of 100.
    const Case cases[] = {
        {100, "Computing", 15, 8, 5, 2, 76},      // multiplier 0.25: held at half the base cost
        {100, "Computing", 20, 8, 5, 2, 76},      // multiplier 0.5: still held at half
        {300, "Computing", 30, 12, 8, 2, 253},    // multiplier 1
        {300, "Computing", 60, 12, 8, 2, 479},    // grows with research
        {300, "Weapons", 60, 12, 8, 2, 961},      // weapons double once the multiplier passes 1
        {1000, "Weapons", 200, 22, 13, 0, 27147}, // capped at five times the base cost
        {120, "Culture", 0, 3, 2, 1, 115},
    };
    // All inputs are passed as arguments, so no galaxy or player has to be set up. GetResearchCost
    // is the variant that depends on the current player.
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeResearchCost(c.cost, c.kind, c.researched, c.sectors, c.civs, c.rate), c.expected)
            << c.cost << " " << c.kind << " " << c.researched;
    }
}

TEST_F(TechFixture, ResearchCostNeedsTheCurrentPlayer) {
    classTech tech;
    tech.cost = 100;
    g_currentPlayer = 0;
    EXPECT_EQ(tech.GetResearchCost(10), -1);
    // -1 is a possible value of the player index and must not be used to look up a civilization;
    // the answer is -1 as well, not a cost.
    g_currentPlayer = -1;
    EXPECT_EQ(tech.GetResearchCost(10), -1);
}

TEST(TechImage, SaveLoadSaveGivesTheSameBytes) {
    classTech tech;
    tech.internalName = "Lasers";
    tech.displayName = "Laser Weapons";
    tech.model = "phase10";
    tech.description = "Light";
    tech.category = "Beam";
    tech.recordKind = "Weapons";
    tech.details = "More";
    tech.group = "Beams";
    tech.id = 7;
    tech.prerequisites[0] = 3;
    tech.cost = 240;
    tech.aiValue = 6;
    // The last ability slot is used, so an array cut short when saving or loading would show up.
    tech.abilities[37] = 9;
    tech.alignment = 2;
    tech.canBeStolen = 0;
    std::vector<uint8_t> image = ImageOf(tech);
    // 4 length + 8 texts + id + prerequisites + cost, AI + abilities + 6 flags.
    size_t texts = 4 * 8 + 6 + 13 + 7 + 5 + 4 + 7 + 4 + 5;
    // Each text has a 4-byte length in front of its characters, 32 + 51 = 83 in all. Prerequisites
    // take a 4-byte count and ten ids, 4 + 40 = 44; abilities take a count and 38 values, 4 + 152
    // = 156. The whole image is 323 bytes.
    EXPECT_EQ(image.size(), 4 + texts + 4 + 44 + 8 + 156 + 24);

    classTech loaded;
    uint32_t consumed = 0;
    // Load expects the data behind the leading length field, so pointer and size both skip 4
    // bytes, and consumed has to match the shortened size.
    EXPECT_TRUE(loaded.Load(image.data() + 4, static_cast<uint32_t>(image.size() - 4), &consumed, 72));
    EXPECT_EQ(consumed, image.size() - 4);
    // Saving the loaded object again compares every saved field at once, including those left at
    // their defaults.
    EXPECT_EQ(ImageOf(loaded), image);
}

TEST(TechImage, OlderImagesAreReadByTheirVersion) {
    // Version 44: no group; version 60: no byte counts and 36 ability values; version 10:
    // alignment becomes "none"; the four last flags missing default to 1.
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    // The texts are stored without names, so their order is the format: it is the order of the
    // assignments in the test above, ending with the details.
    for (const char* text : {"A", "Alpha", "m", "d", "c", "Computing", "x"}) {
        buffer.WriteCString(text);
    }
    buffer.WriteValue<int32_t>(4);
    for (int i = 0; i < 10; ++i) {
        // One real id, then -1 for each unused slot. All ten slots are always stored.
        buffer.WriteValue<int32_t>(i == 0 ? 2 : -1);
    }
    buffer.WriteValue<int32_t>(120);
    buffer.WriteValue<int32_t>(5);
    for (int i = 0; i < 36; ++i) {
        // Each value equals its index, so a shift by a single position would be noticed. Slot 36
        // is not in this image and has to stay 0.
        buffer.WriteValue<int32_t>(i);
    }
    buffer.WriteValue<int32_t>(2); // alignment
    buffer.WriteValue<int32_t>(0); // excluded
    classTech tech;
    // Both flags are cleared first, so the 1 found afterwards must have been set by Load and
    // cannot be left over from construction.
    tech.researchable = 0;
    tech.canBeStolen = 0;
    uint32_t consumed = 0;
    tech.Load(buffer.GetDataPointer(), buffer.GetPosition(), &consumed, 10);
    // Equality shows that the version picked the right layout: a group text or byte count expected
    // by mistake would move the end position.
    EXPECT_EQ(consumed, buffer.GetPosition());
    EXPECT_EQ(tech.details, "x");
    EXPECT_EQ(tech.group, "");
    EXPECT_EQ(tech.id, 4);
    EXPECT_EQ(tech.prerequisites[0], 2);
    EXPECT_EQ(tech.cost, 120);
    EXPECT_EQ(tech.abilities[35], 35);
    EXPECT_EQ(tech.abilities[36], 0);
    EXPECT_EQ(tech.alignment, 3);
    EXPECT_EQ(tech.researchable, 1);
    EXPECT_EQ(tech.canBeStolen, 1);
    EXPECT_EQ(tech.canUseCreativeAbility, 1);
}
