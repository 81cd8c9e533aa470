// A terror star's strike on a star system: what it destroys and the wars it starts, the fields
// left where the planets were, the confirmation text, the council's refusals, and a strike that a
// presentation carries out later.
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Planets/Colony.h"
#include "Ships/Fleet.h"
#include "Rules/CivilizationRules.h"
#include "ShipTestSupport.h"
#include "Ships/Starbase.h"
#include "TestSupport/ShipRulesTestSupport.h"

namespace {

// Reports the map as shown and accepts a strike's presentation without carrying it out. Nothing is
// destroyed by the hook, so a test can look at the state between the order and the strike and then
// end the presentation itself.
class PresentingHooks : public RecordingModelHooks {
public:
    using RecordingModelHooks::RecordingModelHooks;
    bool IsMapViewShown() override { return true; }
    bool StartTerrorStarAttack(classStarShip*, classStar*) override {
        ++presented;
        return true;
    }
    int32_t presented = 0;
};

// A running scenario whose star objectives name planets.
class StarTargetScenario : public FakeScenario {
public:
    std::vector<std::string> GetStarTargetPlanets() override { return targets; }
    std::vector<std::string> targets;
};

// Hands out the test's scenario whatever pointer it is asked about, and passes the civilization
// calls on to the default link so that civilizations behave as usual. It holds a reference only,
// so the scenario has to outlive the link.
class StarTargetLink : public IRulesModelLink {
public:
    explicit StarTargetLink(StarTargetScenario& scenario) : m_scenario(scenario) {}
    ICivilizationRules* CivilizationRules(classCivilization* civ) override {
        return DefaultRulesModelLink().CivilizationRules(civ);
    }
    classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t slot) override {
        return DefaultRulesModelLink().NewCivilization(personality, raceId, slot);
    }
    IScenarioRules* ScenarioRules(CScenario*) override { return &m_scenario; }

private:
    StarTargetScenario& m_scenario;
};

// Four major civilizations, a star at (20, 20) and a terror star of slot 1 on the tile to its
// left. Slot 2 owns the inner planet but has no colony there; a test that needs colonies calls
// Colonise. The two Strike helpers hold the setup and the checks their callers share, and each
// caller then checks its own outcome.
class TerrorStarTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        g_currentPlayer = 0;
        for (int32_t slot : {0, 1, 2, 3}) {
            classCivilization* civ = AddCiv(slot);
            civ->slotIndex = slot;
            civ->civType = kCivTypeMajor;
            for (int32_t other : {0, 1, 2, 3}) {
                // Both directions of each pair start at 6. A strike's war shows as 1, so a pair
                // still at 6 afterwards was left alone.
                civ->relations[static_cast<size_t>(other)] = other == slot ? 5 : 6;
            }
        }
        star = AddStar(0, 20, 20);
        star->SetActive(1);
        inner = AddPlanet(1, 20, 21, star);
        inner->SetOwner(2);
        inner->SetActive(1);
        outer = AddPlanet(2, 22, 20, star);
        outer->SetActive(1);
        terror = AddMovingShip(1, 19, 20, 2);
        // Both parts are needed: the ability flag marks the ship as a starbase, and the attached
        // classStarbase carries the type and the ability value that make it a terror star.
        terror->nAbilities |= kShipAbilityStarbase;
        terror->pStarbase = std::make_unique<classStarbase>(0);
        terror->pStarbase->nType = kStarbaseTerrorStar;
        terror->pStarbase->anAbilityValues[kStarbaseAbilityTerrorStar] = 100;
        // Two moves tell the outcomes apart: a presented strike leaves 1 while it waits, a
        // finished one leaves 0.
        terror->nTotalMoves = 2;
        terror->nMovesLeft = 2;
    }
    void TearDown() override {
        // Colonies made by Colonise belong to the galaxy's array and are freed here. The loop
        // takes each element by reference so that the slot itself becomes null before the base
        // class tears down the rest. A colony freed by a strike has left a null slot, which delete
        // ignores.
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        ShipTest::TearDown();
    }
    classCivilization* Civ(int32_t slot) { return galaxy->civs[static_cast<size_t>(slot)]; }
    // Links planet and colony in both directions and files the colony under the planet's id. Use
    // it once per planet in a test: a second call would overwrite the slot and lose the first
    // colony. It does not update the owner's colonyCount; CountColonies does that.
    void Colonise(classPlanet* planet, int32_t owner) {
        planet->SetOwner(owner);
        auto* colony = new classColony;
        colony->Reset();
        colony->owner = owner;
        colony->planet = planet;
        galaxy->colonies[static_cast<size_t>(planet->GetId())] = colony;
        planet->SetColonised(1);
    }
    void StrikeOwnLastWorld(bool scenarioObjective);
    void StrikeRivals(const std::vector<int32_t>& ownersOnTheStar, bool rivalLivesElsewhere);

    classStar* star = nullptr;
    classPlanet* inner = nullptr;
    classPlanet* outer = nullptr;
    classStarShip* terror = nullptr;
};

TEST_F(TerrorStarTest, AStrikeNobodyWatchesDestroysTheSystemAndStartsTheWars) {
    // The three ships mark out the reach around (20, 20): one and two tiles off on the two axes is
    // hit, two columns to the left is hit, five columns to the right is not.
    classStarShip* nearby = AddMovingShip(3, 21, 22, 2);
    classStarShip* own = AddMovingShip(1, 18, 20, 2);
    classStarShip* far = AddMovingShip(3, 25, 20, 2);
    auto* anomaly = new classAnomaly;
    anomaly->SetSectorMapper(mapper);
    anomaly->MoveToTile(21, 19);
    anomaly->SetActive(1);
    anomaly->UpdateSector();
    // The anomaly is entered in the table by hand, so the slot and the count have to be set
    // together.
    galaxy->anomalies[0] = anomaly;
    galaxy->anomalyCount = 1;
    // New fields are added behind the existing ones, so this count is also the index of the first
    // new field.
    const int32_t fieldsBefore = galaxy->asteroidFieldCount;

    terror->UseTerrorStarOnStar(star);

    EXPECT_TRUE(star->IsDestroyed());
    EXPECT_TRUE(inner->IsDestroyed());
    EXPECT_TRUE(outer->IsDestroyed());
    EXPECT_TRUE(nearby->IsDestroyed());
    EXPECT_TRUE(own->IsDestroyed()) << "own ships are not spared";
    EXPECT_FALSE(far->IsDestroyed());
    EXPECT_TRUE(anomaly->IsDestroyed());
    EXPECT_FALSE(terror->IsDestroyed());
    EXPECT_EQ(Civ(1)->GetRelation(2), 1) << "the planet's owner";
    EXPECT_EQ(Civ(2)->GetRelation(1), 1);
    EXPECT_EQ(Civ(1)->GetRelation(3), 1) << "the ship's owner";
    EXPECT_EQ(Civ(1)->GetRelation(0), 6) << "nothing of the player's was hit";

    ASSERT_EQ(galaxy->asteroidFieldCount, fieldsBefore + 2) << "one field per planet";
    for (int32_t i = 0; i < 2; ++i) {
        const CAsteroidField* field = galaxy->GetAsteroidField(fieldsBefore + i);
        // The fields come in the order in which the planets were added to the star: inner first,
        // then outer.
        const classPlanet* planet = i == 0 ? inner : outer;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetTileX(), planet->GetTileX());
        EXPECT_EQ(field->GetTileY(), planet->GetTileY());
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the field's name begins with the planet's name and a space.
        EXPECT_EQ(field->GetName().rfind(planet->GetName() + " ", 0), 0u);
        // The seed is the sum of the tile's coordinates: 20 + 21 = 41 for the inner planet, 22 +
        // 20 = 42 for the outer one.
        const int32_t seed = planet->GetTileX() + planet->GetTileY();
        EXPECT_EQ(field->GetSeed(), seed);
        // A generator started from the same seed repeats the field's first draw, so the expected
        // count is worked out here and not written down as a constant.
        RuntimeRandom rocks(static_cast<uint32_t>(seed));
        EXPECT_EQ(field->GetAsteroidCount(), 5 + rocks.Next() % 10);
        EXPECT_EQ(field->GetStarId(), star->GetId());
    }
    // The terror star has moved from (19, 20) onto the star's own tile, and both its moves are
    // gone.
    EXPECT_EQ(terror->GetTileX(), 20);
    EXPECT_EQ(terror->GetTileY(), 20);
    EXPECT_EQ(terror->nMovesLeft, 0);
    EXPECT_FALSE(terror->HasOrders());
}

// A computer player's fleet carrying the terror star: the strike takes the terror star out and the
// rest of the fleet leaves the strike's reach with the moves it then has. The confirmation counts
// the fleet's ships by those moves (not by the slow terror star's, which hold the whole fleet to
// one): a fleet that can get away is not listed, and with nothing else hit nothing needs confirming.
TEST_F(TerrorStarTest, AFleetThatCanGetAwayFromItsTerrorStarIsNotAmongTheShipsHit) {
    // Without an owner the inner planet can start no war, which leaves the ships as the only thing
    // the confirmation could list.
    inner->SetOwner(-1);
    classStarShip* escort = AddMovingShip(1, 19, 20, 6);
    escort->nMovesLeft = escort->CalcTotalMoves();
    auto* fleet = AddShip<CFleet>(1, 19, 20);
    // Assigned, not added: the fleet has this ability alone. That it still counts as a mobile
    // starbase, asserted below, comes from the terror star inside it.
    fleet->nAbilities = kShipAbilityFleet;
    fleet->nFleetID = 1;
    fleet->SetActive(1);
    fleet->AddToList(galaxy->shipList);
    ASSERT_EQ(fleet->AddShip(terror, 1, 1), 1);
    ASSERT_EQ(fleet->AddShip(escort, 1, 1), 1);
    ASSERT_TRUE(fleet->IsMobileStarbase(false));
    ASSERT_LT(fleet->nMovesLeft, 3) << "the terror star holds the fleet back";
    // The fleet's moves left less its total is zero or negative: the moves already used. If the
    // escort had 6 moves and the fleet had used 1 of 2, the result would be 6 + 1 - 2 = 5.
    EXPECT_EQ(fleet->MovesLeftWithout(terror), escort->CalcTotalMoves() + fleet->nMovesLeft - fleet->nTotalMoves)
        << "without it the escort has its own moves, less what the fleet used";

    std::string text;
    int32_t war = 0;
    int32_t refused = 0;
    // The list of wars is optional: null is passed when only the text and the two flags are
    // wanted.
    fleet->ConfirmTerrorStarWar(star, text, war, refused, nullptr);
    EXPECT_TRUE(text.empty()) << "nothing of ours stays in reach: " << text;
    EXPECT_EQ(war, 0);
}

TEST_F(TerrorStarTest, APresentedStrikeWaitsForItsPresentation) {
    PresentingHooks presenting{folder.Path()};
    ModelServices services = Services();
    // One object serves as both map view and popups here, while the preferences are still set
    // through the fixture's own hooks.
    services.mapView = &presenting;
    services.popups = &presenting;
    ScopedModelServices scope{services};
    g_currentPlayer = 1;
    hooks.Preferences().SetInt("GameOptions", "ShowShipBattles", 1);
    // These checks cover the setup a presentation is expected to depend on: the preference, a
    // visible map, a mobile starbase and the current player as its owner. If one fails, the setup
    // is at fault and not the strike.
    ASSERT_EQ(GameFolders().Preferences().GetInt("GameOptions", "ShowShipBattles", 0), 1);
    ASSERT_TRUE(MapViewHooks().IsMapViewShown());
    ASSERT_TRUE(terror->IsMobileStarbase(false));
    ASSERT_EQ(terror->GetOwner(), g_currentPlayer);
    terror->UseTerrorStarOnStar(star);
    EXPECT_EQ(presenting.presented, 1);
    EXPECT_FALSE(star->IsDestroyed()) << "the presentation strikes when it ends";
    EXPECT_EQ(terror->nMovesLeft, 1) << "one move spent";
    // Plays the end of the presentation. UseTerrorStarOnStar chooses between presenting and
    // striking; UseTerrorStar carries out the strike.
    terror->UseTerrorStar(star);
    EXPECT_TRUE(star->IsDestroyed());
}

TEST_F(TerrorStarTest, TheConfirmationListsNewWarsOnceAndRefusesToHitAnAlly) {
    std::string text;
    int32_t war = 0;
    int32_t refused = 0;
    std::vector<classCivilization*> wars;
    AddMovingShip(2, 21, 21, 2);
    terror->ConfirmTerrorStarWar(star, text, war, refused, &wars);
    EXPECT_EQ(war, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(wars, std::vector<classCivilization*>{Civ(2)}) << "the planet and the ship: one entry";

    // Only the striker's own entry changes; slot 2 still holds 6 toward slot 1. The war and
    // refusal flags are not reset between the calls, so the confirmation has to write them anew
    // each time.
    Civ(1)->relations[2] = 1;
    wars.clear();
    terror->ConfirmTerrorStarWar(star, text, war, refused, &wars);
    EXPECT_EQ(war, 0);
    EXPECT_TRUE(text.empty()) << "only enemies already at war are hit";
    EXPECT_TRUE(wars.empty());

    Civ(1)->relations[2] = 9;
    terror->ConfirmTerrorStarWar(star, text, war, refused, &wars);
    EXPECT_EQ(refused, 1);
    // The two checks ask different things. The confirmation refuses because something of an ally
    // would be hit, while this one looks for a colony, and the inner planet has only an owner.
    EXPECT_EQ(terror->IsTerrorStarAllowed(star, 0), 1) << "no colony on the ally's planet";
}

TEST_F(TerrorStarTest, TheCouncilForbidsTerrorStarsAndKeepsThemOutOfForeignZones) {
    SetLaw(kLawNoTerrorStars, 1);
    EXPECT_EQ(terror->IsTerrorStarAllowed(star, 1), 0);
    SetLaw(kLawNoTerrorStars, 0);
    EXPECT_EQ(terror->IsTerrorStarAllowed(star, 1), 1);

    SetLaw(kLawNeutralGround, 1);
    // Gives slot 3 the zone of control on the star's tile, which makes it foreign ground for the
    // terror star. The strike still succeeds from (19, 20), but the move onto the star's tile seen
    // in the first test does not follow.
    mapper->GetZocMap().AddSource(20, 20, 3, 16.0f, 8.0f);
    ASSERT_EQ(galaxy->GetZocOwner(20, 20), 3);
    terror->UseTerrorStarOnStar(star);
    EXPECT_TRUE(star->IsDestroyed());
    EXPECT_EQ(terror->GetTileX(), 19) << "it stays on its own tile";
    EXPECT_EQ(terror->nMovesLeft, 0);
}

TEST_F(TerrorStarTest, AScenarioStarObjectiveOverridesAlliesAndTeamMates) {
    // The order of these locals matters: they are destroyed in reverse, so the link is out of use
    // before the scenario it refers to goes away.
    StarTargetScenario scenario;
    StarTargetLink link(scenario);
    ModelServices services = Services();
    services.rulesLink = &link;
    ScopedModelServices scoped(services);
    // Only the link reads the pointer: any non-null value stands for the running scenario.
    galaxy->scenario = reinterpret_cast<CScenario*>(&scenario);
    AddMovingShip(3, 21, 21, 2);
    // Slot 3 is a team mate through all the cases, with a ship in reach. Only the relation to slot
    // 2, the inner planet's owner, varies.
    Civ(1)->relations[3] = 10;
    inner->SetName("Corvanis");
    AddPlanet(7, 40, 40)->SetName("Far Away");

    // The relation is slot 1's toward slot 2: 9 for an ally, 10 for a team mate. The last field is
    // the refusal flag expected.
    struct Case {
        std::vector<std::string> targets;
        int32_t allyRelation;
        int32_t refused;
    };
    const Case cases[] = {
        {{}, 9, 1},                      // an ally's planet shields the star
        {{"Far Away"}, 9, 1},            // an objective elsewhere changes nothing
        {{"Nowhere", "Corvanis"}, 9, 0}, // any objective naming one of its planets
        {{"Corvanis"}, 10, 0},           // team mates' planets and ships alike
    };
    for (const Case& c : cases) {
        scenario.targets = c.targets;
        Civ(1)->relations[2] = c.allyRelation;
        std::string text;
        int32_t war = 0;
        int32_t refused = 0;
        std::vector<classCivilization*> wars;
        terror->ConfirmTerrorStarWar(star, text, war, refused, &wars);
        EXPECT_EQ(refused, c.refused) << c.targets.size() << " objectives, relation " << c.allyRelation;
        if (c.refused == 0) {
            EXPECT_EQ(war, 1);
            EXPECT_EQ(wars, (std::vector<classCivilization*>{Civ(2), Civ(3)})) << "treated as owners not at war";
        }
    }
    // The galaxy must not keep the address of a local that is about to go, nor a pointer to
    // something that is not really a CScenario.
    galaxy->scenario = nullptr;
}

// The player (slot 1) strikes a star holding its own last world.
void TerrorStarTest::StrikeOwnLastWorld(bool scenarioObjective) {
    StarTargetScenario scenario;
    StarTargetLink link(scenario);
    ModelServices services = Services();
    services.rulesLink = &link;
    ScopedModelServices scoped(services);
    g_currentPlayer = 1;
    Colonise(inner, 1);
    // The count has to be taken after Colonise and before the strike, since the case is about a
    // civilization with exactly one colony.
    Civ(1)->CountColonies();
    ASSERT_EQ(Civ(1)->colonyCount, 1);
    if (scenarioObjective) {
        scenario.targets = {inner->GetName()};
        galaxy->scenario = reinterpret_cast<CScenario*>(&scenario);
    }
    terror->UseTerrorStar(star);
    // Cleared before the scenario goes out of scope, and before a caller runs CheckVictory on the
    // galaxy.
    galaxy->scenario = nullptr;
    // The civilization dies with or without an objective; the callers check the loss flag, which
    // is where the two cases differ.
    EXPECT_TRUE(Civ(1)->IsDead());
    EXPECT_EQ(Civ(1)->civsEliminated, 0) << "no one to credit";
}

TEST_F(TerrorStarTest, StrikingOnesOwnLastWorldIsADefeat) {
    StrikeOwnLastWorld(false);
    EXPECT_EQ(galaxy->terrorStarLossFlag, 1);
    EXPECT_EQ(galaxy->CheckVictory(), 1);
    EXPECT_EQ(galaxy->endMode, 27);
}

TEST_F(TerrorStarTest, StrikingOnesOwnLastWorldForAScenarioObjectiveIsNoDefeat) {
    StrikeOwnLastWorld(true);
    EXPECT_EQ(galaxy->terrorStarLossFlag, 0);
}

// The player (slot 1) strikes a star holding the colonies of the rivals given; slot 3 may keep a
// colony elsewhere. Slot 0 is gone already.
void TerrorStarTest::StrikeRivals(const std::vector<int32_t>& ownersOnTheStar, bool rivalLivesElsewhere) {
    g_currentPlayer = 1;
    // Were slot 0 alive, it would be a third rival still standing, and striking slots 2 and 3
    // could not end the game.
    Civ(0)->dead = 1;
    // The owners are matched to the planets by position, the first to inner and the second to
    // outer, so the list may hold at most two.
    const classPlanet* planets[] = {inner, outer};
    for (size_t i = 0; i < ownersOnTheStar.size(); ++i) {
        Colonise(const_cast<classPlanet*>(planets[i]), ownersOnTheStar[i]);
    }
    if (rivalLivesElsewhere) {
        Colonise(AddPlanet(9, 40, 40), 3);
    }
    for (int32_t slot : {2, 3}) {
        Civ(slot)->CountColonies();
    }
    terror->UseTerrorStar(star);
    EXPECT_EQ(galaxy->terrorStarLossFlag, 0);
    // One refresh for the whole strike, whether it eliminates one rival or two.
    EXPECT_EQ(hooks.CallsNamed("RefreshAgentButton").size(), 1u);
}

TEST_F(TerrorStarTest, WipingOutTheLastTwoRivalsWinsTheGame) {
    StrikeRivals({2, 3}, false);
    EXPECT_EQ(galaxy->terrorStarWinFlag, 1);
    EXPECT_EQ(Civ(1)->civsEliminated, 2);
    EXPECT_EQ(hooks.CallsNamed("QueueMiniEventMessage").size(), 2u) << "each eliminated rival is announced";
    EXPECT_EQ(galaxy->CheckVictory(), 1);
    EXPECT_EQ(galaxy->endMode, 30);
}

TEST_F(TerrorStarTest, ARivalLeftAliveIsNoWipeOut) {
    // Slot 3 has a colony on the outer planet and another at (40, 40). It loses the first and
    // lives on, so only slot 2 counts as eliminated.
    StrikeRivals({2, 3}, true);
    EXPECT_EQ(galaxy->terrorStarWinFlag, 0);
    EXPECT_EQ(Civ(1)->civsEliminated, 1);
    EXPECT_TRUE(Civ(2)->IsDead());
    EXPECT_FALSE(Civ(3)->IsDead());
}

TEST_F(TerrorStarTest, TheLastOfOneRivalIsNoWipeOut) {
    // No rival is alive after this strike either, as in the winning test. What differs is that
    // slot 3 was dead before it.
    Civ(3)->dead = 1;
    StrikeRivals({2}, false);
    EXPECT_TRUE(Civ(2)->IsDead());
    EXPECT_EQ(galaxy->terrorStarWinFlag, 0) << "only one rival lived before the strike";
}

} // namespace

// A struck planet's colony is freed: the ships its owner had homed there, far from the strike, are
// homed on the owner's other colony, and the ships bound for the planet give up.
TEST_F(TerrorStarTest, ShipsHomedOnAStruckColonyAreHomedElsewhereAndShipsBoundForItGiveUp) {
    Colonise(inner, 2);
    classPlanet* refuge = AddPlanet(3, 40, 40);
    refuge->SetActive(1);
    Colonise(refuge, 2);
    // Kept only as an address to assign below. The strike frees the colony, so nothing may read
    // through this pointer afterwards.
    classColony* doomed = inner->GetColony();
    classStarShip* away = AddMovingShip(2, 35, 35, 2);
    away->pHomeColony = doomed;
    // Slot 3 owns this ship, not the colony's owner: targets are cleared on other civilizations'
    // ships too.
    classStarShip* bound = AddMovingShip(3, 30, 30, 2);
    bound->pTargetPlanet = inner;

    terror->UseTerrorStarOnStar(star);

    ASSERT_TRUE(inner->IsDestroyed());
    EXPECT_EQ(galaxy->colonies[static_cast<size_t>(inner->GetId())], nullptr);
    EXPECT_FALSE(away->IsDestroyed());
    EXPECT_EQ(away->pHomeColony, refuge->GetColony()) << "never the freed colony";
    EXPECT_EQ(bound->pTargetPlanet, nullptr);
}
