// Custom star systems: the file form (systems, planets, fields, properties), replacement and the
// index list, display-name overrides, planet categories, lookups and the game's own file.
#include "Rules/CustomStarSystems.h"
#include "Rules/RulesLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// Wraps the body in the root element and passes that element, not the document, to the reader,
// which must answer 0. Each call adds to the systems already registered, so a test can call it
// twice to replace one. The ASSERT leaves only this helper when the XML is malformed, and the
// calling test carries on.
void Add(const std::string& body) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(("<CUSTOMPLANETS>" + body + "</CUSTOMPLANETS>").c_str()));
    EXPECT_EQ(AddCustomStarSystems(document.document_element()), 0);
}

// Goes through the translation reader, which takes the whole document and works on systems that
// Add has registered before.
void Override(const std::string& body) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(("<CUSTOMPLANETS>" + body + "</CUSTOMPLANETS>").c_str()));
    RuleFamilyReaders().customPlanetsTranslation(document);
}

// The display name is always the name plus " Shown", so "Vell" gives "Vell Shown" and a mix-up of
// the two fields shows in a test. The tag is a parameter because the reader accepts more than one
// planet tag.
std::string Planet(const char* tag, const char* name, const std::string& more = "") {
    return std::string("<") + tag + "><Name>" + name + "</Name><DisplayName>" + name + " Shown</DisplayName>" + more +
           "</" + tag + ">";
}

// The systems live in state reached through free functions, not in an object of the test. It is
// reset on both sides, so that no test sees the systems of another and none are left for other
// suites.
class CustomStarSystemsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRulesLoader(); }
    void TearDown() override { ResetRulesLoader(); }
};
} // namespace

TEST_F(CustomStarSystemsTest, SystemsPlanetsFieldsAndProperties) {
    // Besides the two planets, the system holds an element with neither text nor children, which
    // must not become a planet, and a field described by attributes alone.
    Add("<StarSystem Name=\"Corvanis\" Extra=\"1\"><DisplayName Lang=\"en\">Corvanis Shown</DisplayName>" +
        Planet("Planet", "Tessaly",
               "<Class>22</Class><Texture>t.png</Texture><RAWTerrain>h.raw</RAWTerrain><Moon>Lumeth</Moon>"
               "<Rings>ring</Rings><FlipTerrainHorz>1</FlipTerrainHorz><TerrainTileOffset>7</TerrainTileOffset>"
               "<PercentOfStarSize>0.4</PercentOfStarSize><Orbit>2.5</Orbit><InnerRadius>0.1</InnerRadius>"
               "<OuterRadius>0.3</OuterRadius><TerrainPalette>Warm</TerrainPalette>") +
        Planet("InnerPlanetX", "Vell") + "<Empty/><BigAsteroidFields Name=\"Belt\" Size=\"3\"/></StarSystem>" +
        "<StarSystem Name=\"Hidden\" NoParse=\"1\"/>");
    ASSERT_EQ(GetCustomStarSystemCount(), 1);
    EXPECT_EQ(FindCustomStarSystem("hidden"), nullptr) << "NoParse systems are not registered";
    // The file writes "Corvanis", so this and the lookup of "hidden" ask in another case: names
    // match whatever their case.
    const CCustomStarSystem* system = FindCustomStarSystem("CORVANIS");
    ASSERT_NE(system, nullptr);
    // Lookup by name and by index must give the same object, not two copies.
    EXPECT_EQ(system, GetCustomStarSystem(0));
    EXPECT_STREQ(system->GetDisplayName(), "Corvanis Shown");
    EXPECT_STREQ(system->GetString("Extra", ""), "1");
    // Lang stands on the DisplayName child, yet it is asked of the system itself.
    EXPECT_STREQ(system->GetString("Lang", ""), "en") << "a texted child's attributes are system properties";
    ASSERT_EQ(system->GetPlanetCount(), 2) << "a name merely containing Planet is a planet";
    const CCustomPlanet* planet = system->GetPlanet(0);
    EXPECT_EQ(planet->displayName, "Tessaly Shown");
    EXPECT_EQ(planet->planetClass, 22);
    // The planet has Class 22 and no PlanetType, and a class without a type counts as habitable by
    // all.
    EXPECT_EQ(planet->category, CCustomPlanet::kHabitableByAll);
    EXPECT_EQ(planet->texture, "t.png");
    EXPECT_EQ(planet->rawTerrain, "h.raw");
    EXPECT_EQ(planet->moon, "Lumeth");
    EXPECT_EQ(planet->rings, "ring");
    EXPECT_EQ(planet->terrainPalette, "Warm");
    EXPECT_TRUE(planet->flipHorizontal);
    // The XML has no element for the vertical flip, so this is the value a planet has without one.
    EXPECT_FALSE(planet->flipVertical);
    EXPECT_EQ(planet->terrainTileOffset, 7);
    EXPECT_FLOAT_EQ(planet->percentOfStarSize, 0.4f);
    EXPECT_FLOAT_EQ(planet->orbit, 2.5f);
    EXPECT_FLOAT_EQ(planet->outerRadius, 0.3f);
    EXPECT_EQ(system->GetPlanet(1)->category, CCustomPlanet::kUninhabitable) << "no class, no type";
    // Valid indexes run from 0 to the count less one; index 2 of two planets gives null.
    EXPECT_EQ(system->GetPlanet(2), nullptr);
    ASSERT_EQ(system->GetAsteroidFieldCount(), 1);
    EXPECT_EQ(system->GetAsteroidField(0)->name, "Belt");
    EXPECT_EQ(system->GetAsteroidField(0)->size, 3);

    // The search goes by the planet's Name, not by "Vell Shown", and answers the system that owns
    // the planet.
    EXPECT_EQ(FindCustomStarSystemOfPlanet("vell"), system);
    EXPECT_EQ(FindCustomStarSystemOfPlanet(""), nullptr);
    EXPECT_EQ(FindCustomStarSystemOfPlanet("Nowhere"), nullptr);
}

TEST_F(CustomStarSystemsTest, PlanetCategories) {
    // A null type means that the planet gets no PlanetType property at all, which is not the same
    // as an unknown type.
    struct Case {
        const char* type;
        int32_t planetClass;
        int32_t category;
    };
    // Class 0 gives category 0 even with a known type. With another class, a known type decides,
    // and no type gives 1. An unknown type falls back on the class: "Rocky" gives 4 with class 2
    // but 1 with class 7. Types match by exact case, so "aquatic" counts as unknown and gives 1.
    const Case cases[] = {{nullptr, 5, 1},          {nullptr, 0, 0}, {"Aquatic", 0, 0}, {"Aquatic", 3, 3},
                          {"HeavyGravity", 9, 2},   {"Toxic", 1, 4}, {"Barren", 2, 5},  {"Radioactive", 8, 6},
                          {"HabitableByAll", 4, 1}, {"Rocky", 2, 4}, {"Rocky", 7, 1},   {"aquatic", 7, 1}};
    for (const Case& c : cases) {
        // A new planet for each case, so that no property of an earlier case carries over.
        CCustomPlanet planet;
        planet.AddInt("Class", c.planetClass);
        if (c.type != nullptr) {
            planet.AddProperty("PlanetType", c.type);
        }
        // Apply comes after both properties are in place, since the category depends on the two
        // together.
        planet.Apply();
        EXPECT_EQ(planet.category, c.category) << (c.type ? c.type : "(none)") << " " << c.planetClass;
    }
}

TEST_F(CustomStarSystemsTest, ReplacedSystemsAreListedAgainAndOverridesOnlyRename) {
    // These take indexes 0, 1 and 2. The element is called S here, so a system is not recognised
    // by its tag.
    Add("<S Name=\"One\">" + Planet("Planet", "A") + Planet("Planet", "B") +
        "</S><S Name=\"Two\"/><S Name=\"Three\"/>");
    // "one" matches "One", so it replaces that system and is also appended at index 3. The list
    // then has four entries for three systems.
    Add("<S Name=\"one\"><DisplayName>Again</DisplayName>" + Planet("Planet", "C") + "</S>");
    ASSERT_EQ(GetCustomStarSystemCount(), 4);
    EXPECT_EQ(GetCustomStarSystem(3), GetCustomStarSystem(0)) << "the replaced system is listed twice";
    const CCustomStarSystem* one = FindCustomStarSystem("One");
    // Replacing is not merging: planets A and B are gone and only C is left.
    ASSERT_EQ(one->GetPlanetCount(), 1);
    EXPECT_EQ(one->GetPlanet(0)->name, "C");
    EXPECT_STREQ(one->GetDisplayName(), "Again");
    EXPECT_EQ(GetCustomStarSystem(4), nullptr);
    EXPECT_EQ(GetCustomStarSystem(-1), nullptr);

    // Pair gets no DisplayName of its own, so its display name is null until something sets one.
    Add("<S Name=\"Pair\">" + Planet("Planet", "P0") + Planet("Planet", "P1") + "</S>");
    // Planets are paired by position, not by name: the first one renames P0 although it calls
    // itself "x". The third has no counterpart and adds no planet, and an unknown system is not
    // created.
    Override(
        "<S Name=\"Pair\"><DisplayName></DisplayName><Planet><Name>x</Name><DisplayName>First</DisplayName>"
        "<Class>9</Class></Planet><Planet><DisplayName>Second</DisplayName></Planet>"
        "<Planet><DisplayName>Third</DisplayName></Planet></S><S Name=\"Unknown\"><DisplayName>U</DisplayName></S>");
    const CCustomStarSystem* pair = FindCustomStarSystem("Pair");
    EXPECT_EQ(pair->GetDisplayName(), nullptr) << "an empty display name changes nothing";
    ASSERT_EQ(pair->GetPlanetCount(), 2);
    EXPECT_EQ(pair->GetPlanet(0)->displayName, "First");
    EXPECT_EQ(pair->GetPlanet(0)->name, "P0") << "only display names are taken over";
    EXPECT_EQ(pair->GetPlanet(0)->planetClass, 0);
    EXPECT_EQ(pair->GetPlanet(1)->displayName, "Second");
    EXPECT_EQ(FindCustomStarSystem("Unknown"), nullptr);

    // Clearing must empty both the index list and the lookup by name.
    RuleFamilyReaders().clearCustomStarSystems();
    EXPECT_EQ(GetCustomStarSystemCount(), 0);
    EXPECT_EQ(FindCustomStarSystem("Pair"), nullptr);
}

TEST_F(CustomStarSystemsTest, TheGamesOwnFileListsHomeSystemsInRaceOrder) {
    std::ifstream in(std::string(HALVANE_CONTENT_DIR) + "/Data/English/CustomPlanets.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    pugi::xml_document document;
    // A missing file leaves the text empty, which does not parse, so the test stops here.
    ASSERT_TRUE(document.load_string(text.str().c_str()));
    RuleFamilyReaders().customPlanets(document, 0);
    // Lower bounds let the file grow, but the first system and its planets at indexes 1 and 2 are
    // fixed by the checks below.
    ASSERT_GE(GetCustomStarSystemCount(), 1);
    // In rule files DataChecksum holds the settings of the digest, so it must not be registered as
    // a system.
    EXPECT_EQ(FindCustomStarSystem("DataChecksum"), nullptr);
    const CCustomStarSystem* first = GetCustomStarSystem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Corvanis");
    EXPECT_EQ(FindCustomStarSystemOfPlanet("tessaly"), first);
    ASSERT_GE(first->GetPlanetCount(), 3);
    EXPECT_EQ(first->GetPlanet(2)->category, CCustomPlanet::kToxic);
    EXPECT_EQ(first->GetPlanet(1)->terrainTileOffset, 7);
}
