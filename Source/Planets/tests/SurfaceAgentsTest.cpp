// Espionage agents on surface tiles and the tile pictures: placing, recalling and expelling with
// the bookkeeping of both civilizations, the planet and the colony; refusals; overlays; the
// agent tile searches.
#include "Planets/Agent.h"
#include "TestSupport/PlanetTestSupport.h"

#include <gtest/gtest.h>

namespace {
// These tests work on one small board: civilization 3 spies on planet 8 of civilization 5, where a
// built mine stands on a bonus tile at (2, 2). Agents are placed, recalled, expelled and searched
// for through the surface, and the effects are read back from both civilizations, the planet and
// the colony, which must all agree. Tile pictures are checked on the same board. The last test
// uses the plain planet fixture with its own graphics hooks to check invasion textures and light
// colour.
class SurfaceAgents : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // Mine carries the CanHaveAgents tag and Vault does not, while Vault has the higher
        // industry. The search test relies on that contrast.
        LoadImprovements(
            ImprovementXml("Mine", "<Cost>40</Cost><Industry>4</Industry><CanHaveAgents>1</CanHaveAgents>") +
            ImprovementXml("Vault", "<Cost>40</Cost><Industry>9</Industry>"));
        spy = AddCiv(3);
        // Two agents for the spy and one for the victim leave room to see each count move both
        // when an agent is placed and when it is expelled.
        spy->agentsAvailable = 2;
        victim = AddCiv(5);
        victim->agentsAvailable = 1;
        planet = AddPlanet(8, 4, 4);
        planet->SetOwner(5);
        planet->SetColonised(1);
        colony = new classColony();
        colony->colonyId = 8;
        colony->owner = 5;
        // Planet and colony share index 8: the colony is stored under it in the galaxy and is then
        // tied to the planet by the same number.
        galaxy->colonies[8] = colony;
        surface = FlatSurface(planet);
        colony->SetPlanet(8);
        mine = Make("Mine");
        surface->SetDistrictBonus(2, 2, 3); // mineral deposits: x2 industry
        surface->SetImprovementAt({2, 2}, mine.Get(), kImprovementBuilt);
    }

    // The planet's surface is the test's own, not one the planet would build.
    classCivilization* spy = nullptr;
    classCivilization* victim = nullptr;
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
    CoreRef<CPlanetSurface> surface;
    CoreRef<IPlanetImprovement> mine;
};
} // namespace

TEST_F(SurfaceAgents, PlaceRecallAndExpel) {
    colony->abilityBonuses = {};
    // The bonuses were cleared just before, so the mine is the sole contributor and the totals can
    // be checked as absolute numbers. The 2.0 and the 3 repeat the multiplier and bonus code of
    // the mine's tile.
    colony->AddImprovementBonuses(mine.Get(), 2.0f, 3);
    const auto before = colony->abilityBonuses;
    EXPECT_EQ(before[kBonusIndustry], 8); // 4 plus the deposit's share of 4

    ASSERT_TRUE(surface->PlaceAgent(2, 2, 3));
    EXPECT_TRUE(surface->HasAgent(2, 2));
    EXPECT_EQ(surface->GetAgentOwner(2, 2), 3);
    EXPECT_EQ(spy->agentsAvailable, 1);
    // The count is indexed by the civilization spied on, here 5, the planet's owner.
    EXPECT_EQ(spy->agentsOn[5], 1);
    ASSERT_EQ(victim->hostileAgents.size(), 1u);
    EXPECT_EQ(victim->hostileAgents[0]->GetImprovementName(), "Mine Name");
    EXPECT_EQ(spy->placedAgents.size(), 1u);
    EXPECT_EQ(planet->GetAgentsOnPlanet(), 1);
    EXPECT_EQ(planet->GetAgentCount(3), 1);
    EXPECT_EQ(planet->GetRefreshFlag(), 1);
    // The whole 8 is taken away, the deposit's share included, and not just the mine's basic 4.
    EXPECT_EQ(colony->abilityBonuses[kBonusIndustry], 0) << "the mine works for nobody while watched";
    EXPECT_EQ(surface->GetTileOverlay(2, 2), "Gfx/Improvements/Planet_Spy_Overlay_Large.png");

    // Civilization 5 owns the planet but not the agent, so its recall is refused and the agent
    // stays.
    EXPECT_FALSE(surface->RecallAgent(2, 2, 5, -1)) << "only the owner recalls its agent";
    EXPECT_TRUE(surface->HasAgent(2, 2));
    ASSERT_TRUE(surface->RecallAgent(2, 2, 3, -1));
    EXPECT_EQ(spy->agentsAvailable, 2);
    EXPECT_EQ(spy->agentsOn[5], 0);
    EXPECT_TRUE(victim->hostileAgents.empty());
    EXPECT_TRUE(spy->placedAgents.empty());
    EXPECT_EQ(planet->GetAgentsOnPlanet(), 0);
    // The complete set of bonuses is compared, so a change to some other bonus would show up as
    // well as one to industry.
    EXPECT_EQ(colony->abilityBonuses, before) << "placing and recalling leaves the colony as it was";

    ASSERT_TRUE(surface->PlaceAgent(2, 2, 3));
    ASSERT_TRUE(surface->ExpelAgent(2, 2));
    EXPECT_FALSE(surface->HasAgent(2, 2));
    // The recall had brought the spy back to 2. The new placement makes it 1, and the expulsion
    // leaves it there, while the victim's count goes from 1 to 0.
    EXPECT_EQ(spy->agentsAvailable, 1) << "an expelled agent is not given back";
    EXPECT_EQ(victim->agentsAvailable, 0) << "expelling costs the planet's owner an agent";
    EXPECT_TRUE(spy->placedAgents.empty());
    EXPECT_TRUE(victim->hostileAgents.empty());
    // The tile is empty by now, so a repeated expulsion reports failure.
    EXPECT_FALSE(surface->ExpelAgent(2, 2));
}

TEST_F(SurfaceAgents, PlacementsThatAreRefused) {
    surface->SetTerrain(0, 0, kTerrainLowAltUnusable);
    surface->SetTerrain(1, 0, kTerrainPolarImprovable1);
    // The level is set after the terrain because SetTerrain resets the level to -1 when the tile
    // does not become usable.
    surface->SetTileLevel({1, 0}, 1);
    struct Case {
        const char* what;
        int32_t x;
        int32_t y;
        int32_t civ;
        bool placed;
    };
    // The rows run in order on one surface and depend on each other: the enhanceable tile at (1,
    // 0) receives an agent, which is what makes the later taken tile row fail. Columns run from 0
    // to 11, so 12 is the first one off the grid.
    const Case cases[] = {
        {"unusable terrain", 0, 0, 3, false},     {"enhanceable tile", 1, 0, 3, true},
        {"no position", -1, -1, 3, false},        {"off the grid", 12, 0, 3, false},
        {"negative column", -2, 3, 3, false},     {"taken tile", 1, 0, 3, false},
        {"no such civilization", 4, 4, 9, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(surface->PlaceAgent(c.x, c.y, c.civ), c.placed) << c.what;
    }
    // Queries off the grid answer quietly as well: no agent, and -1 for the owner.
    EXPECT_FALSE(surface->HasAgent(-2, 3));
    EXPECT_EQ(surface->GetAgentOwner(13, 0), -1);

    // The spy placed one of its two agents; with none left it cannot place another.
    spy->agentsAvailable = 0;
    EXPECT_FALSE(surface->PlaceAgent(5, 5, 3));
    // Each obstacle is lifted before the next is set up, and the tile stays the same, so every
    // refusal at (5, 5) has one cause.
    spy->agentsAvailable = 1;
    planet->SetCounterEspionage(1);
    EXPECT_FALSE(surface->PlaceAgent(5, 5, 3)) << "a counter-espionage centre keeps agents out";
    planet->SetCounterEspionage(0);
    planet->SetOwner(-1);
    EXPECT_FALSE(surface->PlaceAgent(5, 5, 3)) << "nobody to spy on";
}

TEST_F(SurfaceAgents, AgentTileSearchesRankByTheBonusYield) {
    CoreRef<IPlanetImprovement> vault = Make("Vault");
    // At 9 industry the vault beats the mine's 8, so a search that ranked by yield alone would
    // choose (7, 1).
    surface->SetImprovementAt({7, 1}, vault.Get(), kImprovementBuilt);
    // An empty bonus name yields the default position, not a tile.
    EXPECT_EQ(surface->FindBestAgentTile("", 0), (SurfacePos{}));
    // The mine yields 2 x 4 = 8 on its deposit; the vault cannot have agents.
    EXPECT_EQ(surface->FindBestAgentTile("Industry", 0), (SurfacePos{2, 2}));
    EXPECT_EQ(surface->FindAgentTarget("Industry", 7), (SurfacePos{2, 2}));
    // Placement succeeds on the vault although the search passes it over: the tag guides the
    // choice of a target but does not block PlaceAgent. As this is the sole agent on the surface,
    // the three searches below must all find it.
    ASSERT_TRUE(surface->PlaceAgent(7, 1, 3));
    EXPECT_EQ(surface->FindBestOccupiedAgentTile("Industry", 0), (SurfacePos{7, 1}));
    EXPECT_EQ(surface->FindAgentImprovement(), (SurfacePos{7, 1}));
    EXPECT_EQ(surface->FindAgentTile(), (SurfacePos{7, 1}));
    surface->RemoveAgentAt({7, 1});
    EXPECT_FALSE(surface->HasAgent(7, 1));
    // Removing the agent by position also takes it off the spy's count.
    EXPECT_EQ(spy->agentsOn[5], 0);
}

TEST_F(SurfaceAgents, TilePictures) {
    EXPECT_EQ(GetTileQueryImagePath(surface.Get(), 0, 0), ".\\gfx\\Terrain\\Prairie_Query.png");
    surface->SetTerrain(1, 1, kTerrainHighAltUnusable);
    EXPECT_EQ(GetTileQueryImagePath(surface.Get(), 1, 1), ".\\gfx\\Terrain\\Mountain_Query.png");
    // Until InitDistrictBonusImages has run, a bonus tile gives just the folder with no file name,
    // so this check has to come first.
    EXPECT_EQ(surface->GetDistrictBonusImage(2, 2), "Gfx\\PlanetBonuses\\");
    InitDistrictBonusImages();
    EXPECT_EQ(surface->GetDistrictBonusImage(2, 2), "Gfx\\PlanetBonuses\\DistrictBonus_MineralDeposits.png");
    // A tile without a bonus gives an empty string, not the bare folder.
    EXPECT_EQ(surface->GetDistrictBonusImage(3, 3), "");

    EXPECT_EQ(surface->GetTileOverlay(2, 2), "");
    surface->SetHighlightAgentTargets(true);
    EXPECT_EQ(surface->GetTileOverlay(2, 2), "Gfx/Terrain/GreenHighlight.png");
    // Highlighting is still switched on here, so the next check shows that the agent's picture
    // takes precedence over the green one.
    ASSERT_TRUE(surface->PlaceAgent(2, 2, 3));
    EXPECT_EQ(surface->GetTileOverlay(2, 2), "Gfx/Improvements/Planet_Spy_Overlay_Large.png");
    EXPECT_EQ(surface->GetTileOverlay(12, 2), "");
}

namespace {
// Graphics that know one colour scheme.
class SchemeHooks : public RecordingModelHooks {
public:
    using RecordingModelHooks::RecordingModelHooks;
    bool GetInvasionTextures(const std::string& scheme,
                             std::vector<std::pair<std::string, std::string>>& pairs) override {
        if (scheme != "Stony") {
            return false;
        }
        // Both names of a pair carry the same number, which lets the test tell whether ground and
        // horizon were taken from one pair.
        for (int32_t i = 0; i < 5; ++i) {
            pairs.emplace_back("ground" + std::to_string(i), "horizon" + std::to_string(i));
        }
        return true;
    }
    bool GetSurfaceLightColor(const std::string& scheme, uint8_t& r, uint8_t& g, uint8_t& b) override {
        // The colour is written for any scheme; the return value alone says whether the scheme is
        // known.
        r = 1;
        g = 2;
        b = 3;
        return scheme == "Stony";
    }
};
} // namespace

// The description assigns the planet a colour scheme, the hooks supply five texture pairs for that
// scheme, and the surface picks one of them.
TEST_F(PlanetTest, InvasionTexturesFollowTheSurfaceSeed) {
    pugi::xml_document document;
    document.load_string("<PlanetDescriptions><PlanetDescription><Name>Rock</Name><ClassRange>0,36</ClassRange>"
                         "<ColorScheme>Stony</ColorScheme></PlanetDescription></PlanetDescriptions>");
    ReadPlanetDescriptions(document);
    SchemeHooks schemes{folder.Path()};
    // Declared after schemes, so it is destroyed first and the services do not outlive the hooks
    // they point to.
    ScopedModelServices services{schemes.AsServices()};
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetQuality(4);
    CoreRef<CPlanetSurface> surface(new CPlanetSurface());
    surface->SetRandomSeed(31);
    surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, 8);
    // The hooks refuse other scheme names, so a failure to match the description is caught here
    // and not in the texture checks.
    ASSERT_EQ(surface->GetColorSchemeName(), "Stony");
    std::string ground;
    std::string horizon;
    ASSERT_TRUE(surface->PickInvasionTextures(ground, horizon));
    // Asking again must not move the choice on, so each repeat has to return the first pair.
    for (int32_t i = 0; i < 3; ++i) {
        std::string again;
        std::string againHorizon;
        surface->PickInvasionTextures(again, againHorizon);
        EXPECT_EQ(again, ground);
        EXPECT_EQ(againHorizon, horizon);
    }
    // The prefixes are 6 and 7 characters long, so ground3 and horizon3 would both leave 3.
    EXPECT_EQ(ground.substr(6), horizon.substr(7));
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    EXPECT_TRUE(surface->GetSurfaceLightColor(r, g, b));
    EXPECT_EQ(r + g + b, 6);
    CoreRef<CPlanetSurface> plain(new CPlanetSurface());
    // This surface was not initialised with a planet, so it has no textures to offer.
    EXPECT_FALSE(plain->PickInvasionTextures(ground, horizon));
}
