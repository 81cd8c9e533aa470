// The galaxy's services and queries: directions, options and accessors, design lookups and their
// folders, the current player's sounds and messages, the ascension crystals of a new map, home
// colonies and ship orders kept consistent, and the stamp of a new game.
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Resource.h"
#include "TestSupport/MapTestSupport.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {
// A ship that notes that its orders were cleared.
class OrderedShip : public classStarShip {
public:
    // Counts the call and then passes it on, so the targets are really dropped; the order tests
    // rely on both the count and the emptied target.
    void ClearOrders(int32_t flag) override {
        ++cleared;
        classStarShip::ClearOrders(flag);
    }
    int32_t cleared = 0;
};

class ServicesTest : public MapTest {
protected:
    // The ship has to be on the galaxy's list as well as in the fixture, because the order
    // functions reach the ships through that list.
    OrderedShip* ListedShip(int32_t owner) {
        auto* ship = AddShip<OrderedShip>(owner, 1, 1);
        ship->AddToList(galaxy->shipList);
        return ship;
    }
    // The ships belong to the fixture, so the list is taken apart before the base tear-down;
    // otherwise the galaxy's kill could still reach them through it.
    void TearDown() override {
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
        }
        MapTest::TearDown();
    }
};
} // namespace

TEST(GalaxyDirections, CodesVectorsAndTheNearestDirection) {
    struct Case {
        int32_t x1, y1, x2, y2, code;
    };
    // The code describes the step from the first tile to the second: 0 is towards smaller y, 2
    // smaller x, 4 larger y, 6 larger x, the odd codes are the diagonals between them, and 8 means
    // no step. From (4, 2) to (3, 3) the step is (-1, +1), which is 3.
    for (const Case& c :
         {Case{3, 3, 3, 3, 8}, Case{3, 4, 3, 3, 0}, Case{4, 4, 3, 3, 1}, Case{4, 3, 3, 3, 2}, Case{4, 2, 3, 3, 3},
          Case{3, 2, 3, 3, 4}, Case{2, 2, 3, 3, 5}, Case{2, 3, 3, 3, 6}, Case{2, 4, 3, 3, 7}}) {
        EXPECT_EQ(GetDirectionIndex(c.x1, c.y1, c.x2, c.y2), c.code) << c.code;
    }
    Vec3 v;
    EXPECT_EQ(GetDirectionVector(v, 8).x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    // The reverse of the table above: code 3 gives back the step (-1, +1).
    GetDirectionVector(v, 3);
    EXPECT_EQ(v.x, -1.0f);
    EXPECT_EQ(v.y, 1.0f);
    const Vec3 origin{};
    // Here the angle counts and not the distance: (10, 0) is simply direction 6, and (-7, 7.5),
    // close to the diagonal, becomes 3. Two equal points have no angle and give 8.
    EXPECT_EQ(GetNearestDirectionIndex(origin, Vec3{10, 0, 0}), 6);
    EXPECT_EQ(GetNearestDirectionIndex(origin, Vec3{0, -10, 0}), 0);
    EXPECT_EQ(GetNearestDirectionIndex(origin, origin), 8);
    EXPECT_EQ(GetNearestDirectionIndex(origin, Vec3{-7, 7.5f, 0}), 3);
}

TEST_F(ServicesTest, OptionsTabsAndTheAutosaveInterval) {
    EXPECT_EQ(galaxy->GetGameOption(7), 0);
    // The setter hands back the option's number, but option 7 is not kept: it still reads 0 after
    // being set to 1.
    EXPECT_EQ(galaxy->SetGameOption(7, 1), 7);
    EXPECT_EQ(galaxy->GetGameOption(7), 0);
    galaxy->SetGameOption(2, 0);
    EXPECT_EQ(galaxy->GetGameOption(2), 0);

    galaxy->SetBuildListTab(2);
    // Tab 3 is refused without an error, and the earlier 2 stays.
    galaxy->SetBuildListTab(3);
    EXPECT_EQ(galaxy->buildListTab, 2);
    // The return value does not tell whether the tab was taken: 5 comes back while the field stays
    // at 0.
    EXPECT_EQ(galaxy->SetQuickBuildTab(5), 5);
    EXPECT_EQ(galaxy->quickBuildTab, 0);

    // A countdown above the new interval is cut down to it, 9 to 5; one already below it, like the
    // 3 further down, runs on unchanged.
    galaxy->autosaveCountdown = 9;
    galaxy->SetAutosaveInterval(5);
    EXPECT_EQ(galaxy->autosaveInterval, 5);
    EXPECT_EQ(galaxy->autosaveCountdown, 5);
    galaxy->autosaveCountdown = 3;
    galaxy->SetAutosaveInterval(5);
    EXPECT_EQ(galaxy->autosaveCountdown, 3);

    // The count is random, so just its range is checked, over twenty rolls: 5 to 14, both ends
    // allowed.
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t count = galaxy->RollAsteroidCount();
        EXPECT_GE(count, 5);
        EXPECT_LE(count, 14);
    }
}

TEST_F(ServicesTest, PlayerOptionsReachTheGalaxysCopies) {
    struct Case {
        int32_t option;
        // A pointer to member, so that one loop can check that each option number lands in its own
        // field.
        int32_t classGalaxy::*field;
    };
    for (const Case& c : {Case{classGalaxy::kOptionAutoTurn, &classGalaxy::autoTurn},
                          Case{classGalaxy::kOptionAutoFocus, &classGalaxy::autoFocus},
                          Case{classGalaxy::kOptionAutoLaunch, &classGalaxy::autoLaunch},
                          Case{classGalaxy::kOptionRallyPointsUseAutoLaunch, &classGalaxy::rallyPointsUseAutoLaunch},
                          Case{classGalaxy::kOptionMinDefendersInOrbit, &classGalaxy::minDefendersInOrbit},
                          Case{classGalaxy::kOptionAutoLaunchTransports, &classGalaxy::autoLaunchTransports},
                          Case{classGalaxy::kOptionAiMaxCpu, &classGalaxy::aiMaxCpu},
                          Case{classGalaxy::kOptionDesignShipsForPlayer, &classGalaxy::designShipsForPlayer}}) {
        // The 7 has to arrive unchanged; no field in the table cuts it down to 0 or 1.
        EXPECT_TRUE(galaxy->SetPlayerOption(c.option, 7)) << c.option;
        EXPECT_EQ((*galaxy).*c.field, 7) << c.option;
    }
    // The autosave interval shortens a countdown that would run longer.
    galaxy->autosaveCountdown = 9;
    EXPECT_TRUE(galaxy->SetPlayerOption(classGalaxy::kOptionAutosaveInterval, 4));
    EXPECT_EQ(galaxy->autosaveInterval, 4);
    EXPECT_EQ(galaxy->autosaveCountdown, 4);
    // An option the galaxy keeps no copy of changes nothing.
    const int32_t turn = galaxy->turn;
    // The return value tells the caller whether the galaxy has a field for the option; an unknown
    // number and a negative one both give false.
    EXPECT_FALSE(galaxy->SetPlayerOption(30, 1));
    EXPECT_FALSE(galaxy->SetPlayerOption(-1, 1));
    EXPECT_EQ(galaxy->turn, turn);
}

TEST_F(ServicesTest, TilesBlockedOutsideTheMapAndUnderObjects) {
    // The columns of this map end at 44, so 45 is the first one outside. Tiles off the map count
    // as blocked, which lets callers ask without checking the bounds themselves.
    EXPECT_EQ(IsTileBlocked(45, 0), 1);
    EXPECT_EQ(IsTileBlocked(-1, 3), 1);
    // The same tile is asked before and after the star is placed, so the star alone makes the
    // difference.
    EXPECT_EQ(IsTileBlocked(3, 3), 0);
    AddStar(0, 3, 3);
    EXPECT_EQ(IsTileBlocked(3, 3), 1);
}

TEST_F(ServicesTest, AlignmentClicksAndMessagesOfTheCurrentPlayer) {
    auto* civ = new classCivilization;
    galaxy->civs[0] = civ;
    struct Case {
        int32_t alignment;
        const char* sound;
    };
    // The cases sit on both sides of the limits: 40 to 60 inclusive is neutral, 39 is evil, 61 is
    // good. The argument 2 becomes the number at the end of the sound's name.
    for (const Case& c :
         {Case{40, "Neutral_Click2"}, Case{60, "Neutral_Click2"}, Case{39, "Evil_Click2"}, Case{61, "Good_Click2"}}) {
        civ->alignmentScore = c.alignment;
        galaxy->PlayAlignmentClick(2);
        EXPECT_EQ(hooks.CallsNamed("PlaySound").back().text, c.sound) << c.alignment;
    }
    // Without a text nothing is queued, and the 0 tells the caller so; a queued message gives 1.
    EXPECT_EQ(galaxy->QueueRaceMessage("p.png", nullptr, "voice", 3, 0, 0), 0);
    EXPECT_TRUE(hooks.CallsNamed("QueueRaceMessagePopup").empty());
    EXPECT_EQ(galaxy->QueueRaceMessage("p.png", "Greetings", "voice", 3, 0, 0), 1);
    galaxy->ShowMapMessage("gfx\\Conquered.png", "Taken", "", Vec3{1, 2, 0});
    // The recorded call joins its texts with a bar, so the empty third text leaves a bar at the
    // end.
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").back().text, "gfx\\Conquered.png|Taken|");
}

TEST_F(ServicesTest, DesignLookupsAndTheFoldersOfTheirConfigurations) {
    // Adds a design to the galaxy's list. Both designs below share one name, so revision, id and
    // the hidden mark must tell them apart.
    auto design = [this](const char* name, int32_t id, int32_t revision, int32_t hidden) {
        auto* d = new classShipTypes();
        d->name = name;
        d->designId = id;
        d->revision = revision;
        d->hidden = hidden;
        d->AddToList(galaxy->shipTypes);
        return d;
    };
    classShipTypes* first = design("Lancer", 1, 1, 0);
    classShipTypes* second = design("Lancer", 2, 2, 1);
    // Three rules for one name: an exact revision wins, a missing one such as 3 falls back to the
    // last match, and 0 gives the first design even though neither has revision 0. The hidden mark
    // does not matter in the search by name.
    EXPECT_EQ(galaxy->FindShipType("Lancer", 0, 3), second) << "no revision 3: the last match";
    EXPECT_EQ(galaxy->FindShipType("Lancer", 0, 2), second);
    EXPECT_EQ(galaxy->FindShipType("Lancer", 0, 0), first);
    EXPECT_EQ(galaxy->FindShipType("", 1, 0), nullptr);
    // The search by id does respect the hidden mark unless the second argument lifts it.
    EXPECT_EQ(galaxy->FindShipTypeById(2, false), nullptr) << "hidden";
    EXPECT_EQ(galaxy->FindShipTypeById(2, true), second);

    hooks.modFolder = "Mods\\Blue";
    // The galaxy's copy of the mod folder is set to the same path as the hook's, so both sources
    // agree when the mod's design is looked up.
    std::strcpy(galaxy->modFolder, "Mods\\Blue");
    EXPECT_EQ(galaxy->GetShipConfigFolder(nullptr), "./Data/ShipCfg/");
    EXPECT_EQ(galaxy->GetShipConfigFolder(first), "./Data/ShipCfg/");
    first->isTemplate = 1;
    EXPECT_EQ(galaxy->GetShipConfigFolder(first), "./Data/ShipTemplates/");
    // The template mark is still set, so this also shows the order of the checks: a design from
    // the mod uses the mod's folder even if it is a template.
    first->fromMod = 1;
    EXPECT_EQ(galaxy->GetShipConfigFolder(first), "Mods\\Blue\\Data\\ShipCfg\\");
    second->userDefined = 1;
    EXPECT_EQ(galaxy->GetShipConfigFolder(second), GameFolders().GetShipDesignFolder() + "\\");
}

TEST_F(ServicesTest, TheCrystalsOfANewMapEachTakeASectorOfTheirOwn) {
    // The map needs its size first, since the crystals are spread over its sectors and entered in
    // its mapper.
    ASSERT_EQ(galaxy->SetGalaxySize(3, 1), 0);
    galaxy->PlaceAscensionCrystals();
    EXPECT_EQ(galaxy->crystalCount, kMaxCrystals);
    std::set<int32_t> sectors;
    for (int32_t i = 0; i < kMaxCrystals; ++i) {
        CAscensionCrystal* crystal = galaxy->GetAscensionCrystal(i);
        ASSERT_NE(crystal, nullptr);
        EXPECT_EQ(crystal->GetId(), i);
        // A sector is 15 tiles wide, so the remainder is the place within it. Tile 31 gives 1, the
        // first column allowed; tile 30 gives 0, which lies on the border.
        const int32_t localX = crystal->GetTileX() % 15;
        const int32_t localY = crystal->GetTileY() % 15;
        EXPECT_TRUE(localX > 0 && localX < 14 && localY > 0 && localY < 14) << "off the sector's border ring";
        // A set drops repeated keys, so its size equals the number of crystals only if no two of
        // them share a sector.
        sectors.insert(crystal->GetSectorKey());
        EXPECT_EQ(mapper->GetCrystalInTile(crystal->GetTileX(), crystal->GetTileY()), crystal);
    }
    EXPECT_EQ(sectors.size(), static_cast<size_t>(kMaxCrystals));
}

TEST_F(ServicesTest, HomeColoniesAndOrdersFollowTheirTargets) {
    auto colony = [this](int32_t id, int32_t owner) {
        auto* c = new classColony;
        c->owner = owner;
        galaxy->colonies[static_cast<size_t>(id)] = c;
        return c;
    };
    colony(3, 1);
    // Owner 1 has colonies in slots 3 and 40, and the one in the higher slot is expected as the
    // new home.
    classColony* highest = colony(40, 1);
    classColony* foreign = colony(50, 2);
    OrderedShip* ship = ListedShip(1);
    // A home that belongs to somebody else is what makes the ship look for a new one.
    ship->pHomeColony = foreign;
    galaxy->AssignHomeColony(ship);
    EXPECT_EQ(ship->pHomeColony, highest);
    galaxy->AssignHomeColony(ship);
    EXPECT_EQ(ship->pHomeColony, highest) << "a home of the owner stays";
    OrderedShip* homeless = ListedShip(7);
    // The foreign home must not be kept for lack of a better one: with no colony of its own the
    // ship ends up with null.
    homeless->pHomeColony = foreign;
    galaxy->AssignHomeColony(homeless);
    EXPECT_EQ(homeless->pHomeColony, nullptr) << "an owner without colonies";

    // Invasion orders stay against a planet whose owner is at war with the ship's owner.
    galaxy->civs[1] = new classCivilization;
    // A relation of 1 counts as war here. It is set on the side of the ship's owner, and just
    // towards owner 2, so the later change to owner 3 means peace.
    galaxy->civs[1]->relations[2] = 1;
    classPlanet* planet = AddPlanet(0, 9, 9);
    planet->SetOwner(2);
    ship->pTargetPlanet = planet;
    galaxy->CancelInvasionOrders(planet);
    EXPECT_EQ(ship->cleared, 0);
    planet->SetOwner(3);
    galaxy->CancelInvasionOrders(planet);
    EXPECT_EQ(ship->cleared, 1) << "a planet that changed to an owner at peace";
    EXPECT_EQ(ship->pTargetPlanet, nullptr) << "clearing the orders drops the target";
    // Each case below gives the order again.
    ship->pTargetPlanet = planet;
    // The planet is still at peace with the ship's owner, so the trade route alone saves the order
    // this time.
    ship->bOnTradeRoute = 1;
    galaxy->CancelInvasionOrders(planet);
    EXPECT_EQ(ship->cleared, 1) << "freighters keep theirs";
    ship->pTargetPlanet = planet;
    // The trade route mark is still on, so a destroyed planet overrides even the exception made
    // for freighters.
    planet->SetDestroyed(1);
    galaxy->CancelInvasionOrders(planet);
    EXPECT_EQ(ship->cleared, 2) << "a destroyed planet ends every invasion";

    // The other order targets.
    homeless->pTargetPlanet = planet;
    galaxy->CancelOrdersToPlanet(planet);
    EXPECT_EQ(homeless->cleared, 1);
    classAnomaly anomaly;
    homeless->pTargetAnomaly = &anomaly;
    // Three calls but one more clearing: the first drops the target, and the two after it find
    // nothing left to match.
    galaxy->CancelOrdersToAnomaly(&anomaly);
    galaxy->CancelOrdersToTarget(&anomaly);
    galaxy->CancelOrdersToStarbaseSite(&anomaly);
    EXPECT_EQ(homeless->cleared, 2);

    // A target object is matched in the target of its own kind; a starbase site (a resource or a
    // crystal) only in the site targets, so the founding leaves a ship's other targets standing.
    homeless->pTargetAnomaly = &anomaly;
    // The first half of a pair: this call must pass the anomaly by, and the next must catch it.
    // The counter runs on through the whole test, so each step is checked against the previous
    // total.
    galaxy->CancelOrdersToStarbaseSite(&anomaly);
    EXPECT_EQ(homeless->cleared, 2) << "an anomaly is no starbase site";
    galaxy->CancelOrdersToTarget(&anomaly);
    EXPECT_EQ(homeless->cleared, 3);
    homeless->pTargetShip = ship;
    galaxy->CancelOrdersToStarbaseSite(ship);
    EXPECT_EQ(homeless->cleared, 3) << "a ship is no starbase site";
    galaxy->CancelOrdersToTarget(ship);
    EXPECT_EQ(homeless->cleared, 4);
    CAscensionCrystal crystal;
    // Crystals and resources are kept in separate targets, so both are tried; the site call has to
    // look into each.
    homeless->pTargetCrystal = &crystal;
    galaxy->CancelOrdersToStarbaseSite(&crystal);
    EXPECT_EQ(homeless->cleared, 5);
    classResource site;
    homeless->pTargetResource = &site;
    galaxy->CancelOrdersToStarbaseSite(&site);
    EXPECT_EQ(homeless->cleared, 6);

    // A claimed resource: its owner's ships turn to the starbase, the others drop their orders.
    classResource resource;
    resource.SetOwner(1);
    // The id is what links the resource to its starbase. This ship plays both parts, the claiming
    // starbase and a ship on its way there, so in the end its target is itself.
    ship->SetId(5);
    resource.SetClaimingStarbaseId(ship->GetId());
    ship->pTargetResource = &resource;
    homeless->pTargetResource = &resource;
    galaxy->RetargetResourceOrders(&resource);
    EXPECT_EQ(ship->pTargetResource, nullptr);
    EXPECT_EQ(ship->pTargetShip, galaxy->FindShip(ship->GetId()));
    // The ship of owner 7 gains one clearing, from 6 to 7, while the ship of owner 1 swaps its
    // resource target for a ship target.
    EXPECT_EQ(homeless->cleared, 7);
}

TEST_F(ServicesTest, CountsListsAndTextBuffers) {
    classPlanet* a = AddPlanet(0, 1, 1);
    AddPlanet(1, 2, 2);
    auto* colony = new classColony;
    colony->population = 1500;
    galaxy->colonies[0] = colony;
    // Planet 0 and colony 0 belong together by number. The second planet has no colony and adds
    // nothing to the 1500.
    a->SetColonised(1);
    EXPECT_EQ(galaxy->UpdateTotalPopulation(), 1500);
    EXPECT_EQ(galaxy->totalPopulation, 1500);

    galaxy->NoteOrbitFleetPlanet(a);
    // Noting the same planet twice must leave one entry.
    galaxy->NoteOrbitFleetPlanet(a);
    EXPECT_EQ(galaxy->orbitFleetPlanets.size(), 1u);

    galaxy->AddCreatedPlanet(a);
    galaxy->AddCreatedPlanet(galaxy->planets[1]);
    EXPECT_EQ(galaxy->PopCreatedPlanet(), galaxy->planets[1]) << "the last created first";
    // One planet is still waiting at this point, so the null afterwards comes from the clearing;
    // it is also the answer for an empty list.
    galaxy->ClearCreatedPlanets();
    EXPECT_EQ(galaxy->PopCreatedPlanet(), nullptr);

    galaxy->civs[2] = new classCivilization;
    EXPECT_EQ(galaxy->GetDefaultRaceId(nullptr, 4), 12);
    // Read before the call, because an unknown name uses up the next custom id and moves the
    // counter on by one.
    const int32_t custom = galaxy->nextCustomRaceId;
    EXPECT_EQ(galaxy->GetDefaultRaceId("Nobody", 3), custom);
    EXPECT_EQ(galaxy->nextCustomRaceId, custom + 1);

    char* buffer = nullptr;
    int32_t notOwned = 1;
    // A null text is refused, and the buffer stays null for the next call.
    EXPECT_FALSE(SetTextBuffer(nullptr, &buffer, &notOwned));
    ASSERT_TRUE(SetTextBuffer("short", &buffer, &notOwned));
    EXPECT_STREQ(buffer, "short");
    EXPECT_EQ(notOwned, 0);
    // "short" takes 6 bytes with its end mark and "tiny" takes 5, so the second text fits and the
    // pointer must not change. "a longer text" needs 14, more than "short" did, so pointers held
    // from before must not be used after that call.
    char* held = buffer;
    ASSERT_TRUE(SetTextBuffer("tiny", &buffer, &notOwned));
    EXPECT_EQ(buffer, held) << "a text that fits is copied in place";
    ASSERT_TRUE(SetTextBuffer("a longer text", &buffer, &notOwned));
    EXPECT_STREQ(buffer, "a longer text");
    // The buffer belongs to the caller, as notOwned being 0 says, and has to be released as an
    // array.
    delete[] buffer;
}

TEST_F(ServicesTest, ANewGameIsStampedWithItsIdTimeAndVersion) {
    // The last field is not padded to three digits: 89 gives 16 characters in all, 890 gives 17.
    // Stamps can therefore differ in length.
    EXPECT_EQ(FormatGameTimestamp(2006, 3, 4, 5, 6, 7, 89), "2006030405060789");
    EXPECT_EQ(FormatGameTimestamp(2006, 3, 4, 5, 6, 7, 890), "20060304050607890");
    // A fixed seed makes the drawn id predictable; it has to be set right before the stamp, since
    // any draw in between would shift the stream.
    SeedRuntimeRandom(20261214u);
    galaxy->StampNewGame(3);
    EXPECT_EQ(galaxy->galaxyFormat, 3);
    // The id is the stream's next draw, and the only one the stamp takes.
    RuntimeRandom expected(20261214u);
    EXPECT_EQ(galaxy->gameId, expected.Next());
    // Equal states after one draw each prove that the stamp took no second number from the main
    // stream.
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), expected.GetState());
    const std::string stamp = galaxy->gameTimestamp;
    // The stamp comes from the clock, so its value cannot be foretold; the test settles for the
    // shortest length and for digits alone.
    EXPECT_GE(stamp.size(), 16u);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(galaxy->createdVersion, GameFolders().ProgramVersionText());
    EXPECT_FALSE(hooks.CallsNamed("ResetGameInterface").empty());
}
