// Culture defection: a warned planet deep in a foreign culture defects, with its story event, and
// the planets and bases the pass warns or releases carry the marks the start-of-turn flush sends.
#include "Core/GameTexts.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Ships/StarShip.h"
#include "TestSupport/TurnTestFixture.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnPasses.h"

namespace {
constexpr int32_t kPlanetColumn = 10;
constexpr int32_t kPlanetRow = 10;

class CultureDefectionTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        mapper = GetGlobalSectorMapper();
        ASSERT_NE(mapper, nullptr);
        galaxy->year = 2230;
        galaxy->storyGenerator = new CStoryGenerator;
        AddCiv(0, 1); // the human player
        owner = AddCiv(1, 1);
        presser = AddCiv(2, 1);
        owner->civType = kCivTypeMajor;
        presser->civType = kCivTypeMajor;
        planet = galaxy->planets[1];
        planet->SetName("Outpost");
        planet->SetSectorMapper(mapper);
        planet->MoveToTile(kPlanetColumn, kPlanetRow);
        planet->UpdateSector();
        // The presser's culture holds the tile many times over the owner's.
        CZocMap& zones = mapper->GetZocMap();
        zones.AddInfluence(kPlanetColumn, kPlanetRow, 1, 1.0f, 4.0f, true);
        zones.AddInfluence(kPlanetColumn, kPlanetRow, 2, 100.0f, 4.0f, true);
        ASSERT_EQ(galaxy->GetZocOwner(kPlanetColumn, kPlanetRow), 2);
    }
    void TearDown() override {
        delete galaxy->storyGenerator;
        galaxy->storyGenerator = nullptr;
        TurnTest::TearDown();
    }

    // The first seed whose first draw is the value modulo n.
    static uint32_t SeedWhoseFirstDraw(int32_t n, int32_t value, bool equal) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            RuntimeRandom draws(seed);
            if ((draws.Next() % n == value) == equal) {
                return seed;
            }
        }
        return 0;
    }

    CSectorMapper* mapper = nullptr;
    classCivilization* owner = nullptr;
    classCivilization* presser = nullptr;
    classPlanet* planet = nullptr;
};

TEST_F(CultureDefectionTest, AWarnedPlanetUnderPressureDefectsWithItsStoryEvent) {
    EXPECT_GT(planet->GetLocalInfluence(), 4.0f) << "the planet feels the foreign culture";
    planet->SetDefectionWarning(1);
    const int32_t eventsBefore = galaxy->storyGenerator->GetEventCount();
    const uint32_t seed = SeedWhoseFirstDraw(17, 1, true);
    ASSERT_NE(seed, 0u);
    SeedRuntimeRandom(seed);
    galaxy->RunCultureDefections();
    EXPECT_EQ(planet->GetOwner(), 2);
    const CStoryEvent* revolt = galaxy->storyGenerator->FindEventForward(91, eventsBefore, -1, -1);
    ASSERT_NE(revolt, nullptr);
    EXPECT_EQ(revolt->GetText(0), "Outpost");
    EXPECT_EQ(revolt->GetPlayer(0), 2) << "the new owner";
    EXPECT_EQ(revolt->GetPlayer(1), 1) << "the old owner";
    EXPECT_EQ(revolt->GetX(), kPlanetColumn);
    EXPECT_EQ(revolt->GetY(), kPlanetRow);
}

// The human player's culture takes a warned planet: the pass runs on the culture worker, and the
// main thread, taking the pass's notices in, asks the interface for the gain's message (the alert
// and the planet's window) naming the planet and its former owner.
TEST_F(CultureDefectionTest, APlanetTheHumanGainsOnTheWorkerIsAnnouncedOnTheMainThread) {
    ASSERT_EQ(g_currentPlayer, 0);
    galaxy->civs[0]->civType = kCivTypeMajor;
    CZocMap& zones = mapper->GetZocMap();
    zones.AddInfluence(kPlanetColumn, kPlanetRow, 0, 1000.0f, 4.0f, true);
    ASSERT_EQ(galaxy->GetZocOwner(kPlanetColumn, kPlanetRow), 0);
    galaxy->workerPasses = &GameTurnWorkerPasses();
    galaxy->synchronousWorkers = 0;
    galaxy->StartWorkerThreads();
    // A computer player's planet under pressure stays warned: a pass defects it 1 time in 17.
    for (int32_t pass = 0; pass < 400 && planet->GetOwner() == 1; ++pass) {
        planet->SetDefectionWarning(1);
        galaxy->StartCulturePass();
        galaxy->cultureDone.wait(0);
        EXPECT_TRUE(hooks->CallsNamed("QueueDefectionGainMessage").empty()) << "told from the worker thread";
        galaxy->ServiceWorkerRequests();
    }
    galaxy->StopWorkerThreads();
    galaxy->workerPasses = nullptr;
    ASSERT_EQ(planet->GetOwner(), 0) << "the planet never defected";
    const std::vector<RecordingModelHooks::Call> gains = hooks->CallsNamed("QueueDefectionGainMessage");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].object, planet);
    EXPECT_EQ(gains[0].code, 0) << "the new owner";
    EXPECT_EQ(gains[0].text, "1") << "the former owner";
    EXPECT_TRUE(hooks->CallsNamed("QueueMessageBoxAt").empty()) << "no other message for the gain";
}

TEST_F(CultureDefectionTest, APlanetWarnedOrReleasedCarriesItsMapMark) {
    // A computer player's planet under pressure is warned at once and marked.
    const uint32_t seed = SeedWhoseFirstDraw(17, 1, false);
    SeedRuntimeRandom(seed);
    ASSERT_FALSE(planet->TakePending(kObjectInfoPending));
    galaxy->RunCultureDefections();
    EXPECT_EQ(planet->GetOwner(), 1) << "not warned before: no defection yet";
    EXPECT_EQ(planet->GetDefectionWarning(), 1);
    EXPECT_TRUE(planet->TakePending(kObjectInfoPending));
    // The pressure gone, the warned planet is released and marked again.
    mapper->GetZocMap().AddInfluence(kPlanetColumn, kPlanetRow, 1, 1000.0f, 4.0f, true);
    ASSERT_LE(planet->GetLocalInfluence(), 4.0f);
    galaxy->RunCultureDefections();
    EXPECT_EQ(planet->GetDefectionWarning(), 0);
    EXPECT_TRUE(planet->TakePending(kObjectInfoPending));
}
} // namespace

namespace {
// A warned mining base deep in a foreign culture defects with its field; the field's other
// owners' workers are released and the base and field carry their map marks.
TEST_F(CultureDefectionTest, AMiningBaseDefectsWithItsFieldAndReleasesForeignWorkers) {
    constexpr int32_t kColumn = 20;
    constexpr int32_t kRow = 20;
    auto* field = new CAsteroidField;
    field->SetId(0);
    field->SetSectorMapper(mapper);
    field->MoveToTile(kColumn, kRow);
    field->SetActive(1);
    field->SetOwner(1);
    galaxy->asteroidFields[0] = field;
    auto* base = new CAsteroidFieldMiningBase;
    base->SetSectorMapper(mapper);
    base->MoveToTile(kColumn, kRow);
    base->SetActive(1);
    base->SetOwner(1);
    base->SetAsteroidField(field);
    base->SetName("Quarry");
    base->SetDefectionWarning(true);
    galaxy->miningBases[0] = base;
    galaxy->asteroidFieldCount = 1;
    CZocMap& zones = mapper->GetZocMap();
    zones.AddInfluence(kColumn, kRow, 1, 1.0f, 4.0f, true);
    zones.AddInfluence(kColumn, kRow, 2, 100.0f, 4.0f, true);
    ASSERT_EQ(galaxy->GetZocOwner(kColumn, kRow), 2);

    // The planet pass makes no draw (a computer player's planet not yet warned).
    const uint32_t seed = SeedWhoseFirstDraw(17, 1, true);
    SeedRuntimeRandom(seed);
    galaxy->RunCultureDefections();
    EXPECT_EQ(base->GetOwner(), 2);
    EXPECT_FALSE(base->HasDefectionWarning());
    EXPECT_EQ(field->GetOwner(), 2);
    EXPECT_TRUE(base->TakePending(kObjectBonusLinesPending));
    EXPECT_TRUE(base->TakePending(kObjectGraphicsPending));
    EXPECT_TRUE(field->TakePending(kObjectInfoPending));
}

TEST_F(CultureDefectionTest, AFieldReleasesTheWorkersOfOtherOwnersOnly) {
    auto* field = new CAsteroidField;
    field->SetId(0);
    field->SetSectorMapper(mapper);
    field->MoveToTile(20, 20);
    field->SetActive(1);
    field->SetOwner(2);
    galaxy->asteroidFields[0] = field;
    galaxy->asteroidFieldCount = 1;
    const auto worker = [&](int32_t owner) {
        classStarShip* ship = galaxy->CreateShip(nullptr, owner, nullptr);
        ship->SetActive(1);
        ship->MoveToTile(20, 20);
        ship->UpdateSector();
        ship->pTruckJobTarget = field;
        ship->nTruckJobTurns = 3;
        return ship;
    };
    classStarShip* foreign = worker(1);
    classStarShip* own = worker(2);
    field->ReleaseForeignWorkers();
    EXPECT_EQ(foreign->nTruckJobTurns, 0);
    EXPECT_EQ(foreign->pTruckJobTarget, nullptr);
    EXPECT_EQ(own->nTruckJobTurns, 3);
    EXPECT_EQ(own->pTruckJobTarget, field);
}
} // namespace

// A base a space truck builds is named as the galaxy names a new mining base, so the news of its
// crew drawn to a foreign culture, and of its leaving, names it.
TEST_F(CultureDefectionTest, TheNewsNamesAMiningBaseThatASpaceTruckBuilt) {
    GameStrings().SetString("Common", "AsteroidFieldMiningBase", "Mining Base");
    GameStrings().SetString("SocialNews", "Defection_MiningBase_Warning",
                            "The crew of %s are drawn to the culture of the %s. The %s may lose the base.");
    GameStrings().SetString("SocialNews", "Defection_MiningBase", "The mining base %s has left us for the %s.");
    constexpr int32_t kColumn = 20;
    constexpr int32_t kRow = 20;
    auto* field = new CAsteroidField;
    field->SetId(0);
    field->SetSectorMapper(mapper);
    field->MoveToTile(kColumn, kRow);
    field->SetActive(1);
    field->SetMiningKind(kMiningPopulation);
    galaxy->asteroidFields[0] = field;
    galaxy->asteroidFieldCount = 1;
    CAsteroidFieldMiningBase* base = field->BuildMiningBase(0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetName(), "Mining Base 1");
    CZocMap& zones = mapper->GetZocMap();
    zones.AddInfluence(kColumn, kRow, 0, 1.0f, 4.0f, true);
    zones.AddInfluence(kColumn, kRow, 2, 100.0f, 4.0f, true);
    ASSERT_EQ(galaxy->GetZocOwner(kColumn, kRow), 2);
    ASSERT_EQ(g_currentPlayer, 0);
    galaxy->GetCivilization(0)->civType = kCivTypeMajor;

    // The first passes warn the player's crew; a later one takes the base.
    std::vector<std::string> news;
    for (uint32_t seed = 1; seed < 400 && base->GetOwner() == 0; ++seed) {
        hooks->calls.clear();
        SeedRuntimeRandom(seed);
        galaxy->RunCultureDefections();
        for (const RecordingModelHooks::Call& call : hooks->CallsNamed("QueueMessageBoxAt")) {
            news.push_back(call.text);
        }
    }
    ASSERT_EQ(base->GetOwner(), 2) << "the base never left";
    bool warned = false;
    bool left = false;
    for (const std::string& text : news) {
        warned = warned || text.find("The crew of Mining Base 1 are drawn") != std::string::npos;
        left = left || text.find("The mining base Mining Base 1 has left") != std::string::npos;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(left);
}
