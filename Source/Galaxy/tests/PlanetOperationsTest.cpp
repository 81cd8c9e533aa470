// The planet's operations on its colony, surface and orbit: default files, revenue and upkeep,
// agents by improvement name, the logistics limit and the orbit's defender, quality with its
// usable tiles, invasion damage, influence, the defection warning, changes of owner, and the
// galaxy's indexes of wonders and trade goods run on real improvements.
#include "TestSupport/PlanetTestSupport.h"
#include "Rules/ShipTypes.h"
#include "Galaxy/WorkerHookQueue.h"
#include "Galaxy/ZocMap.h"
#include "Ships/Fleet.h"
#include "Core/GameTexts.h"
#include "Turn/StoryGenerator.h"

#include <gtest/gtest.h>

namespace {
// Every test starts from one civilization in slot 1 that owns one settled planet. The planet and
// colony pointers describe the same world.
class PlanetOperations : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // The improvements are loaded before the colony is settled; the tests later create and
        // look them up by their record names.
        LoadContentImprovements();
        civ = AddCiv(1);
        civ->planetCount = 1;
        colony = SettledColony(0, 9, 1, 3000);
        planet = colony->planet;
    }
    // The test's ships put on the galaxy's list are the test's own: the list lets them go first.
    void TearDown() override {
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            // Cutting the links along with the list head means no ship refers to another when the
            // base class tears down.
            ship->SetNext(nullptr);
        }
        PlanetTest::TearDown();
    }

    classCivilization* civ = nullptr;
    classPlanet* planet = nullptr;
    classColony* colony = nullptr;
};
} // namespace

// The planet type is tried as well as the quality: a toxic world of quality 3 gets the toxic file,
// while normal worlds of quality 4 and 16 get the poor and great ones. Where no scanned file fits,
// as for 0 and 7, the name ends up empty.
TEST_F(PlanetOperations, DefaultFilesByTypeAndQuality) {
    TempFolder maps;
    for (const char* name : {"PlanetToxic_01.raw", "PlanetQualPoor_01.raw", "PlanetQualGreat_01.raw"}) {
        std::ofstream(maps.Path() + "/" + name, std::ios::binary) << std::string(384 * 192, '\x10');
    }
    ScanHeightMaps(maps.Path(), true);
    struct Case {
        int32_t type;
        int32_t quality;
        const char* terrain;
    };
    const Case cases[] = {{kPlanetToxic, 3, "PlanetToxic_01.raw"},
                          {kPlanetNormal, 4, "PlanetQualPoor_01.raw"},
                          {kPlanetNormal, 16, "PlanetQualGreat_01.raw"},
                          {kPlanetNormal, 0, ""},
                          {kPlanetNormal, 7, ""}};
    int32_t id = 10;
    for (const Case& c : cases) {
        classPlanet* other = AddPlanet(id++, 8, 8);
        other->SetType(c.type);
        other->SetQuality(c.quality);
        // An old name is set first, so an empty result shows that it was really cleared and not
        // just never filled.
        other->SetTerrainFile("old.raw");
        other->ChooseDefaultFiles();
        EXPECT_STREQ(other->GetTerrainFile(), c.terrain) << c.type << "/" << c.quality;
    }
    // Ids are handed out from 10, so this is the toxic planet of the first case. Its texture has
    // the same base name as its terrain, with another folder and extension.
    EXPECT_STREQ(galaxy->planets[10]->GetTextureFile(), "gfx\\planets\\PlanetToxic_01.png");
}

TEST_F(PlanetOperations, RevenueUpkeepAndPopulationLimitReadTheColony) {
    colony->taxRevenue = 17;
    colony->expenses = 4;
    EXPECT_EQ(planet->GetRevenue(), 17);
    EXPECT_EQ(planet->GetUpkeep(), 4);
    EXPECT_EQ(planet->GetMaxPopulation(), colony->GetPopulationLimit());
    EXPECT_EQ(planet->HasCapitalCity(), 1);
    // A planet without a colony answers zero for these figures, so callers need no check of their
    // own.
    classPlanet* bare = AddPlanet(2, 9, 9);
    EXPECT_EQ(bare->GetRevenue(), 0);
    EXPECT_EQ(bare->GetMaxPopulation(), 0u);
}

TEST_F(PlanetOperations, AgentsAreFoundByTheirImprovement) {
    // The agent belongs to slot 4, not to the planet's owner, and that civilization needs agents
    // available before one can be placed.
    AddCiv(4)->agentsAvailable = 3;
    CPlanetSurface* surface = planet->GetSurface();
    const SurfacePos starport = surface->FindImprovement("BasicStarport", kImprovementBuilt)->GetPosition();
    ASSERT_TRUE(surface->PlaceAgent(starport.x, starport.y, 4));
    SurfacePos found;
    // The starport is found on the surface by its record name "BasicStarport", but the agent
    // search goes by the name "Starport". The two lookups do not take the same key.
    EXPECT_TRUE(planet->FindAgentTile(found, "Starport"));
    EXPECT_EQ(found, starport);
    // "None" works as a wildcard: it matches the agent whatever improvement it stands on.
    EXPECT_TRUE(planet->FindAgentTile(found, "None"));
    EXPECT_EQ(found, starport);
    // A known improvement name is not enough; an agent has to stand on a tile with it.
    EXPECT_FALSE(planet->FindAgentTile(found, "Farmstead"));
    planet->RemoveAgentAt(starport);
    EXPECT_FALSE(surface->HasAgent(starport.x, starport.y));
    EXPECT_EQ(planet->GetAgentsOnPlanet(), 0);
}

// The return value of GetOrbitalDefender says who owns the result. True means a combined ship was
// made for the caller, who must delete it; false means the pointer is null, an existing ship or a
// fleet kept by the galaxy.
TEST_F(PlanetOperations, TheDefenderOfTheOrbit) {
    classStarShip* defender = nullptr;
    EXPECT_FALSE(planet->GetOrbitalDefender(defender, 1));
    EXPECT_EQ(defender, nullptr) << "nobody in orbit";

    std::vector<classStarShip*> guards;
    for (int32_t power : {3, 9, 5}) {
        // A design whose attack is the power, of logistics 3.
        classStarShip* ship = AddShip(1, planet->GetTileX(), planet->GetTileY(), power);
        ship->pShipType->logistics = 3;
        ship->nBaseHitPoints = 10;
        planet->AddOrbitingShip(ship, -1);
        guards.push_back(ship);
    }
    // This total is the base of the logistics limit, but it has no effect until the planet has a
    // fleet manager: the limit stays 1 and no ships are combined.
    civ->abilityTotals[28] = 4;
    EXPECT_EQ(planet->GetLogisticsLimit(), 1) << "without a fleet manager";
    EXPECT_FALSE(planet->GetOrbitalDefender(defender, 1));
    EXPECT_EQ(defender, guards[1]) << "the strongest";

    CPlanetSurface* surface = planet->GetSurface();
    CoreRef<IPlanetImprovement> manager = Make("OrbitalFleetManager");
    surface->SetImprovementAt(surface->FindBestTile(Record("OrbitalFleetManager")), manager.Get(), kImprovementBuilt);
    EXPECT_EQ(planet->GetLogisticsLimit(), 6) << "4 x the manager's 1.5";
    ASSERT_TRUE(planet->GetOrbitalDefender(defender, 1));
    // The limit of 6 leaves 6 - 3 = 3 after the ship of power 9, which the ship of power 5 uses
    // up. The ship of power 3 no longer fits, so the hit points add up to 10 + 10 = 20.
    std::unique_ptr<classStarShip> combined(defender);
    // The strongest (logistics 3) and the next that fits the remaining 3.
    EXPECT_EQ(combined->nTotalAttackRating, guards[1]->CalcTotalAttackRating() + guards[2]->CalcTotalAttackRating());
    EXPECT_EQ(combined->nHitPoints, 20);
    EXPECT_EQ(combined->GetOwner(), 1);
    for (int32_t c : {-1, 0, 1, 2}) {
        EXPECT_EQ(combined->GetAttack(c), guards[1]->GetAttack(c) + guards[2]->GetAttack(c)) << c;
        EXPECT_EQ(combined->GetDefense(c), guards[1]->GetDefense(c) + guards[2]->GetDefense(c)) << c;
    }
    EXPECT_GT(combined->GetAttack(-1), 0) << "a combined defender can fire";
    // The combined ship is taken off the mapper here, while it still exists; the unique_ptr
    // deletes it only at the end of the test.
    mapper->RemoveShip(combined.get());

    // Without combining, the same ships form the planet's orbit fleet, which the galaxy keeps.
    EXPECT_FALSE(planet->GetOrbitalDefender(defender, 0));
    ASSERT_NE(defender, nullptr);
    ASSERT_TRUE(defender->IsFleet());
    auto* fleet = static_cast<CFleet*>(defender);
    EXPECT_EQ(fleet->GetMembers(), (std::vector<classStarShip*>{guards[1], guards[2]}));
    EXPECT_EQ(planet->GetOrbitFleet(), fleet);
    EXPECT_EQ(galaxy->orbitFleetPlanets.count(planet), 1u);
    EXPECT_EQ(fleet->GetOwner(), 1);
    EXPECT_EQ(fleet->GetName(), guards[1]->GetName());
    EXPECT_EQ(guards[1]->pOrbitPlanet, planet) << "the members stay in orbit";
    // Asked again, the planet gives up its old orbit fleet and forms a new one.
    classStarShip* again = nullptr;
    planet->GetOrbitalDefender(again, 0);
    EXPECT_NE(again, defender);
    // The old fleet object can still be read after it was given up: it has stopped being a fleet
    // but stays on the galaxy's ship list.
    EXPECT_FALSE(fleet->IsFleet());
    galaxy->DisbandOrbitFleets();
    EXPECT_EQ(planet->GetOrbitFleet(), nullptr);
    // Disbanding frees the members from the fleet, id -1, without moving them out of orbit.
    EXPECT_EQ(guards[1]->GetFleetID(), -1);
    EXPECT_EQ(guards[1]->pOrbitPlanet, planet);
    // The two given-up fleets are the only objects of the galaxy's ship list here.
    galaxy->shipList->DeleteAll();
    // The head is cleared as well, since the objects it pointed to have just been deleted.
    galaxy->shipList = nullptr;
}

// The warships' searches, on the computer players' thread, weigh a planet's orbit with a combined
// defender made and deleted at once: nothing of it is queued for the map view (it is no ship on the
// planet's tile, and each queued notice of an object gone is looked for among all the ships).
TEST_F(PlanetOperations, ACombinedDefenderQueuesNoNoticeForTheMapView) {
    for (int32_t power : {3, 9}) {
        classStarShip* ship = AddShip(1, planet->GetTileX(), planet->GetTileY(), power);
        // Two ships of logistics 1 need 2 of the limit of 6, so both fit and a combined defender
        // is certain to be made.
        ship->pShipType->logistics = 1;
        planet->AddOrbitingShip(ship, -1);
    }
    civ->abilityTotals[28] = 4;
    CPlanetSurface* surface = planet->GetSurface();
    CoreRef<IPlanetImprovement> manager = Make("OrbitalFleetManager");
    surface->SetImprovementAt(surface->FindBestTile(Record("OrbitalFleetManager")), manager.Get(), kImprovementBuilt);
    CWorkerHookQueue queue;
    SetThreadHooks(ThreadHooks{&queue, &queue, &queue});
    classStarShip* defender = nullptr;
    const bool combined = planet->GetOrbitalDefender(defender, 1);
    // Without combining, the defender would be a real ship or fleet, so null is passed in that
    // case and nothing of the galaxy's is released.
    classPlanet::ReleaseCombinedDefender(combined ? defender : nullptr);
    // The hooks point to a local queue. They are reset before the assertion, because a failed
    // ASSERT leaves the function at once and the thread would keep pointers to a queue that is
    // gone.
    SetThreadHooks(ThreadHooks{});
    ASSERT_TRUE(combined);
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

// Quality and usable tiles go together, but a starport holds on to its tile: asking for quality 0
// gives quality 1 with the type of a planet without tiles. Raising it to 4 afterwards restores the
// normal type.
TEST_F(PlanetOperations, QualityZeroKeepsTheStarportTile) {
    classPlanet* outpost = AddSurfacePlanet(3, 1, 1);
    CPlanetSurface* surface = outpost->GetSurface();
    ASSERT_EQ(surface->CountUsableTiles(), 1);
    int32_t x = 0;
    int32_t y = 0;
    // Walks the 12 x 6 tiles with one counter, so i = 13 is column 2, row 1. Only one tile is
    // usable, so the position found is unique.
    for (int32_t i = 0; i < 72; ++i) {
        if (surface->GetTerrain(i / 6, i % 6) == kTerrainUsable) {
            x = i / 6;
            y = i % 6;
        }
    }
    CoreRef<IPlanetImprovement> port = Make("BasicStarport");
    surface->SetImprovementAt({x, y}, port.Get(), kImprovementBuilt);
    outpost->SetQuality(0);
    EXPECT_EQ(outpost->GetQuality(), 1);
    EXPECT_EQ(outpost->GetType(), kPlanetNoTiles);
    EXPECT_EQ(surface->GetImprovement(x, y), port.Get());
    EXPECT_EQ(surface->CountUsableTiles(), 1);

    outpost->SetQuality(4);
    EXPECT_EQ(surface->CountUsableTiles(), 4);
    EXPECT_EQ(outpost->GetType(), kPlanetNormal);
}

// With a single improvement the share is a fraction: 40 percent is 0.4 and destroys nothing, 60
// percent is 0.6 and destroys one. The list receives the displayed name "Farmstead", not the
// record name "Farm".
TEST_F(PlanetOperations, InvasionsDestroyAShareOfTheImprovements) {
    classPlanet* small = AddSurfacePlanet(4, 5, 1);
    CPlanetSurface* surface = small->GetSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->SetImprovementAt(surface->FindBestTile(Record("Farm")), farm.Get(), kImprovementBuilt);
    std::vector<std::string> names;
    EXPECT_EQ(small->DestroyImprovementsPercent(40, names), 0);
    EXPECT_EQ(small->DestroyImprovementsPercent(60, names), 1);
    EXPECT_EQ(names, std::vector<std::string>{"Farmstead"});
    EXPECT_EQ(surface->CountImprovements(), 0);
}

// The limits apply to owned planets only. Without an owner 0 and 700 come back as they are; with
// one, -50 is raised to 1 and 600 is cut to 500 with a warning in the log.
TEST_F(PlanetOperations, InfluenceEdges) {
    classPlanet* wild = AddPlanet(5, 10, 10);
    for (int32_t base : {0, 700}) {
        wild->SetBaseInfluence(base);
        EXPECT_FLOAT_EQ(wild->CalcInfluence(), static_cast<float>(base)) << "no owner: unchanged";
    }
    classPlanet* owned = AddPlanet(6, 11, 10);
    owned->SetOwner(1);
    owned->SetBaseInfluence(-50);
    EXPECT_FLOAT_EQ(owned->CalcInfluence(), 1.0f);
    owned->SetBaseInfluence(600);
    EXPECT_FLOAT_EQ(owned->CalcInfluence(), 500.0f);
    EXPECT_TRUE(log.Contains("Warning: Excessive Influence on planet."));
    // Influence points given away below nothing add nothing (and make no figure that is no number).
    owned->SetBaseInfluence(40);
    civ->accumulatedInfluence = 0;
    // The result with no accumulated points is the reference: a negative total has to give exactly
    // the same influence.
    const float without = owned->CalcInfluence();
    civ->accumulatedInfluence = -250;
    EXPECT_FLOAT_EQ(owned->CalcInfluence(), without);
    civ->accumulatedInfluence = 0;
}

TEST_F(PlanetOperations, TheDefectionWarningIsToldOnce) {
    // The generator belongs to the test, which deletes it and clears the galaxy's pointer at the
    // end.
    galaxy->storyGenerator = new CStoryGenerator();
    // The owner's own culture is strongest on the tile; of the foreign ones slot 3's, then 2's.
    CZocMap& zoc = mapper->GetZocMap();
    const int32_t x = planet->GetTileX();
    const int32_t y = planet->GetTileY();
    zoc.AddInfluence(x, y, planet->GetOwner(), 50.0f, 3.0f, true);
    // Slot 2 is added before the stronger slot 3, so taking the first foreign culture found would
    // give the wrong answer. The owner's 50 is the highest of all and has to be left out.
    zoc.AddInfluence(x, y, 2, 5.0f, 3.0f, true);
    zoc.AddInfluence(x, y, 3, 8.0f, 3.0f, true);
    EXPECT_EQ(planet->GetStrongestForeignInfluence(), 3);
    planet->SetDefectionWarning(1);
    // The second call repeats the first with the warning already set, and must not add another
    // story event.
    planet->SetDefectionWarning(1);
    EXPECT_EQ(galaxy->storyGenerator->GetEventCount(), 1);
    EXPECT_EQ(galaxy->storyGenerator->GetEvent(0)->GetStoryId(), 90);
    EXPECT_EQ(galaxy->storyGenerator->GetEvent(0)->GetPlayers(), (std::vector<int32_t>{planet->GetOwner(), 3}));
    zoc.Clear();
    EXPECT_EQ(planet->GetStrongestForeignInfluence(), -1) << "no foreign culture on the tile";
    // Slot 1 already owns the planet, so the warning is cleared by the call itself even when the
    // owner stays the same.
    planet->ChangeOwner(1, 1, 0, -1);
    EXPECT_EQ(planet->GetDefectionWarning(), 0) << "a change of owner clears it";
    delete galaxy->storyGenerator;
    galaxy->storyGenerator = nullptr;
}

// Two ways of losing a planet are compared. ChangeOwner sends the old owner's ships out of orbit
// and notes the given reason, 7, in the colony; Conquer records an attack and hands the orbiting
// ships to the winner.
TEST_F(PlanetOperations, ChangeOfOwnerAndConquest) {
    classCivilization* rival = AddCiv(2);
    rival->techTree = galaxy->FindOrAddGameTechTree("Tree_2");
    classStarShip* ship = AddShip(1, planet->GetTileX(), planet->GetTileY(), 4);
    planet->AddOrbitingShip(ship, -1);
    planet->ChangeOwner(2, 0, 1, 7);
    EXPECT_EQ(planet->GetOwner(), 2);
    EXPECT_EQ(colony->owner, 2);
    EXPECT_EQ(colony->acquiredHow, 7);
    EXPECT_EQ(colony->previousOwner, 1);
    EXPECT_EQ(civ->planetsLostTo[2], 1);
    EXPECT_EQ(rival->transferMark, 1);
    EXPECT_EQ(planet->CountFreeOrbitSlots(), kOrbitSlots) << "the old owner's ships leave the orbit";

    classStarShip* guard = AddShip(2, planet->GetTileX(), planet->GetTileY(), 4);
    planet->AddOrbitingShip(guard, -1);
    planet->Conquer(1, 1);
    EXPECT_EQ(colony->population, 0u) << "spores leave nobody alive";
    EXPECT_EQ(colony->acquiredHow, kAcquiredAttack);
    EXPECT_EQ(guard->GetOwner(), 1) << "ships in orbit change hands with the planet";
}

// A relation of 1 is war, and 5 is not. What counts is the relation to the new owner: slot 4 is at
// war with the old owner, slot 1, but loses its target because it has no war with slot 2.
TEST_F(PlanetOperations, AChangeOfOwnerCallsOffShipsOfCivilizationsNoLongerAtWarWithIt) {
    AddCiv(2);
    classCivilization* enemy = AddCiv(3);
    classCivilization* bystander = AddCiv(4);
    enemy->relations[2] = 1;
    bystander->relations[2] = 5;
    bystander->relations[1] = 1;
    // Builds a ship one tile away from the planet with the planet as its target, and puts it on
    // the galaxy's list.
    auto bound = [&](int32_t owner) {
        classStarShip* ship = AddShip(owner, planet->GetTileX() + 1, planet->GetTileY());
        ship->AddToList(galaxy->shipList);
        ship->pTargetPlanet = planet;
        return ship;
    };
    classStarShip* own = bound(2);
    classStarShip* atWar = bound(3);
    classStarShip* atPeace = bound(4);
    planet->ChangeOwner(2, 1, 0, -1);
    EXPECT_EQ(own->pTargetPlanet, planet) << "the new owner's ships keep their orders";
    EXPECT_EQ(atWar->pTargetPlanet, planet) << "a civilization at war with the new owner goes on";
    EXPECT_EQ(atPeace->pTargetPlanet, nullptr) << "a civilization at peace with the new owner gives up";
}

TEST_F(PlanetOperations, AChangeOfOwnerRecountsColoniesOnlyWhenAsked) {
    classCivilization* rival = AddCiv(2);
    for (const int32_t recount : {0, 1}) {
        // The count of 7 is wrong on purpose, so a recount cannot go unnoticed. The first pass
        // moves the planet from slot 1 to 2 and leaves both at 7; the second moves it back and
        // finds 0 for the old owner and 1 for the new.
        civ->colonyCount = 7;
        rival->colonyCount = 7;
        const int32_t to = planet->GetOwner() == 1 ? 2 : 1;
        planet->ChangeOwner(to, 1, recount, -1);
        const int32_t expectedOld = recount != 0 ? 0 : 7;
        const int32_t expectedNew = recount != 0 ? 1 : 7;
        EXPECT_EQ(galaxy->GetCivilization(to == 1 ? 2 : 1)->colonyCount, expectedOld) << recount;
        EXPECT_EQ(galaxy->GetCivilization(to)->colonyCount, expectedNew) << recount;
    }
}

// News needs both a defection, event 7, and the loss of the last world. The text depends on
// whether the current player is the one who gains the planet, here slot 2.
TEST_F(PlanetOperations, ADefectionThatTakesTheLastWorldIsNews) {
    GameStrings().SetString("SocialNews", "Defection_Victory_Header", "Header");
    GameStrings().SetString("SocialNews", "Defection_Victory", "human:%s/%s");
    GameStrings().SetString("SocialNews", "Defection_Victory_AI", "ai:%s/%s/%s");
    AddCiv(2)->displayName = "New";
    struct Case {
        int32_t player;
        int32_t eventType;
        bool otherWorld;
        std::string expected;
    };
    const Case cases[] = {
        {2, 7, false, "human:Old/World"},
        {0, 7, false, "ai:Old/New/New"},
        {2, 4, false, ""}, // a transfer is no defection
        {2, 7, true, ""},  // the old civilization lives on elsewhere
    };
    const int32_t savedPlayer = g_currentPlayer;
    int32_t slot = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        g_currentPlayer = c.player;
        AddCiv(slot)->displayName = "Old";
        // Every case takes a new slot and new planet ids, 25 and up, with second worlds from 45,
        // so what an earlier case did to its civilization has no influence on the next.
        classPlanet* world = AddSurfacePlanet(20 + slot, 5, slot);
        world->SetNameAndBase("World");
        if (c.otherWorld) {
            AddSurfacePlanet(40 + slot, 5, slot);
        }
        // Calls recorded while the case was set up are dropped, so the messages counted below come
        // from the change of owner.
        hooks.calls.clear();
        world->ChangeOwner(2, 0, 1, c.eventType);
        ++slot;
        const auto news = hooks.CallsNamed("QueueTitledMessageBox");
        if (c.expected.empty()) {
            EXPECT_TRUE(news.empty());
            continue;
        }
        ASSERT_EQ(news.size(), 1u);
        const std::string picture = c.player == 2 ? GetPlayerMessagePortrait() : std::string();
        EXPECT_EQ(news[0].text, picture + "|" + c.expected + "|Header")
            << "the player's portrait only for the player's own victory";
    }
    g_currentPlayer = savedPlayer;
}

// The indexes store where an improvement stands, and a search looks at the planet again. An entry
// can therefore outlive its improvement, and the search then answers null.
TEST_F(PlanetOperations, WonderAndTradeGoodIndexesOnRealImprovements) {
    CPlanetSurface* surface = planet->GetSurface();
    CoreRef<IPlanetImprovement> wonder = Make("GalacticPrivateer");
    CoreRef<IPlanetImprovement> good = Make("AuroranSilk");
    surface->SetImprovementAt(surface->FindBestTile(Record("GalacticPrivateer")), wonder.Get(), kImprovementBuilt);
    surface->SetImprovementAt(surface->FindBestTile(Record("AuroranSilk")), good.Get(), kImprovementBuilt);
    galaxy->IndexGalacticAchievement(dynamic_cast<IImprovementRules*>(wonder.Get()));
    galaxy->IndexTradeGood(dynamic_cast<IImprovementRules*>(good.Get()));
    galaxy->IndexTradeGood(dynamic_cast<IImprovementRules*>(wonder.Get())); // not a trade good: ignored

    EXPECT_TRUE(galaxy->IsWonderBuilt(wonder->GetSpecialID()));
    EXPECT_TRUE(galaxy->IsTradeGoodTaken(1));
    EXPECT_EQ(galaxy->FindGalacticWonder("GalacticPrivateer"), wonder.Get());
    EXPECT_EQ(galaxy->FindTradeGood("AuroranSilk"), good.Get());
    EXPECT_EQ(galaxy->FindTradeGood("GalacticPrivateer"), nullptr);
    // The civilization finds the wonder as well, since the planet it stands on belongs to slot 1.
    EXPECT_EQ(civ->FindOwnedObjectByName("GalacticPrivateer"), wonder.Get());
    EXPECT_EQ(galaxy->FindGalacticWonder("galacticprivateer"), nullptr) << "names match with their case";
    // A location off the planet table (recorded for a planet not in it) answers null.
    galaxy->RecordImprovementLocation("Faraway", nullptr, 1, 1, galaxy->wondersByName);
    EXPECT_EQ(galaxy->FindGalacticWonder("Faraway"), nullptr);

    // A wonder recorded for a planet that no longer has it built answers null.
    surface->RemoveImprovement(wonder->GetPosition(), true);
    EXPECT_EQ(galaxy->FindGalacticWonder("GalacticPrivateer"), nullptr);
}

// PlaceLaunchedShipInOrbit returns 1 when no slot is free, and the ship goes on waiting at the
// colony. Removing any orbiting ship then brings it in without a further call, into the slot that
// was freed, here slot 4.
TEST_F(PlanetOperations, AFreedOrbitSlotTakesTheShipWaitingAtTheColony) {
    for (int32_t i = 0; i < kOrbitSlots; ++i) {
        planet->AddOrbitingShip(AddShip(1, planet->GetTileX(), planet->GetTileY()), -1);
    }
    classStarShip* waiting = AddShip(1, planet->GetTileX(), planet->GetTileY());
    colony->launchedShip = waiting;
    EXPECT_EQ(colony->PlaceLaunchedShipInOrbit(), 1) << "the orbit is full";
    planet->RemoveOrbitingShip(planet->GetOrbitingShip(4));
    EXPECT_EQ(planet->GetOrbitingShip(4), waiting);
    EXPECT_EQ(waiting->pOrbitPlanet, planet);
}
