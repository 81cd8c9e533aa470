// Galaxy generation: the random map's invariants at every standard size, one galaxy per seed,
// the queues of start planets, the bonuses, anomaly and resource draws, asteroid field groups and
// the refusals of a setup that cannot be built.
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Resource.h"
#include "TestSupport/MapTestSupport.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Rules/StarType.h"

#include <set>
#include <string>

namespace {
// Dividing a tile coordinate by this gives the sector, and the remainder gives the place inside
// it: tile 22 is place 7 of sector 1. The tests' literal tiles 7, 22 and 37 are therefore place 7
// of sectors 0, 1 and 2.
constexpr int32_t kSectorTiles = 15;

// Fixture for tests that either run a whole generation through Generate or place a few stars and
// planets by hand and call one generation step directly. SetUp supplies the type lists that both
// ways draw from.
class GalaxyGenerationTest : public MapTest {
protected:
    // The base set-up has to run first, because the lines after it already use the galaxy. The
    // counts matter to the tests: five resource types are what the checks for five distinct types
    // rely on.
    void SetUp() override {
        MapTest::SetUp();
        for (const char* name : {"Yellow", "Orange", "Rich", "Blue", "White", "Poor", "Dwarf"}) {
            galaxy->AddStarType(name);
        }
        for (int32_t i = 0; i < 8; ++i) {
            AnomalyType* type = galaxy->FindOrCreateAnomalyType(("Anomaly" + std::to_string(i)).c_str());
            // Commonness runs 0, 1, 2, 3 and starts over, so Anomaly0 and Anomaly4 get 0 and the
            // draws work with unequal values.
            type->commonness = i % 4;
        }
        for (int32_t id = 1; id <= 5; ++id) {
            galaxy->FindOrAddResourceType(("Resource" + std::to_string(id)).c_str(), id);
        }
    }

    // Seeds the random stream and then builds a galaxy, so a result depends on the seed and the
    // setup. The setup is taken by value: writing the size into it leaves the caller's copy alone.
    // Returns what CreateGalaxy returned, where 0 means refused.
    int32_t Generate(int32_t size, uint32_t seed, NewGameSetup setup = {}) {
        SeedRuntimeRandom(seed);
        setup.galaxySize = size;
        const int32_t result = galaxy->CreateGalaxy(&setup);
        // Fetched again after each creation, so that later calls through mapper reach the sector
        // mapper that is current then and not one kept from before.
        mapper = GetGlobalSectorMapper();
        return result;
    }

    // The saved images of every star and planet and the places and kinds of the other objects.
    std::vector<uint8_t> Fingerprint() {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        for (int32_t id = 0; id < galaxy->starCount; ++id) {
            galaxy->stars[id]->Save(buffer);
        }
        for (int32_t id = 0; id < galaxy->planetCount; ++id) {
            galaxy->planets[id]->Save(buffer);
            // The terrain mixes are written next to the planet's own image, so a difference in
            // bonuses changes the bytes whatever Save covers.
            for (int32_t kind = 0; kind < kTerrainMixCount; ++kind) {
                buffer.WriteValue<uint32_t>(static_cast<uint32_t>(galaxy->planets[id]->GetTerrainMix(kind)));
            }
        }
        // Packs a tile into one word, column in the upper 16 bits and row in the lower: tile 22,7
        // becomes 22 * 65536 + 7 = 1441799. An empty slot also writes a word, so the entries
        // behind it keep their position in the image.
        auto place = [&buffer](const XRObject* object) {
            buffer.WriteValue<uint32_t>(object ? static_cast<uint32_t>(object->GetTileX() << 16 | object->GetTileY())
                                               : 0xFFFFFFFFu);
        };
        for (const classAnomaly* anomaly : galaxy->anomalies) {
            place(anomaly);
            // An empty slot and a definition with index 0 both write 0 here; the place word before
            // it tells them apart.
            buffer.WriteValue<uint32_t>(anomaly ? static_cast<uint32_t>(anomaly->GetDefinition()->index) : 0u);
        }
        for (const classResource* resource : galaxy->resources) {
            place(resource);
        }
        for (const CAsteroidField* field : galaxy->asteroidFields) {
            place(field);
        }
        for (const CAscensionCrystal* crystal : galaxy->crystals) {
            place(crystal);
        }
        return ImageBytes(buffer);
    }
};

// True for places 3 to 11 of the 0 to 14 in a sector, on both axes. The margin of three tiles is
// what lets a planet stand up to three steps from its star without leaving the sector: 11 + 3 = 14
// and 3 - 3 = 0.
bool OnInnerTiles(const XRObject* object) {
    const int32_t column = object->GetTileX() % kSectorTiles;
    const int32_t row = object->GetTileY() % kSectorTiles;
    return column >= 3 && column <= 11 && row >= 3 && row <= 11;
}

// One key per sector, with the sector column in the upper half. Division binds tighter than the
// shift and the shift tighter than the bitwise or, so tile 22,7 gives 1 << 16 | 0 = 65536.
int32_t SectorOf(const XRObject* object) {
    return object->GetTileX() / kSectorTiles << 16 | object->GetTileY() / kSectorTiles;
}
} // namespace

// Builds the seven sizes one after another in the same galaxy object, each with its own seed, so
// every size after the first is also built over the remains of the one before.
TEST_F(GalaxyGenerationTest, EveryStandardSizeKeepsTheMapInvariants) {
    for (int32_t size = 0; size < 7; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        ASSERT_NE(Generate(size, 1234 + size), 0);
        EXPECT_EQ(galaxy->sectorsAcross, kStandardGalaxySizes[size]);
        // Thirteen is the lower limit because the start systems checked below need that many
        // different stars.
        EXPECT_GE(galaxy->starCount, 13);
        EXPECT_LE(galaxy->starCount, 320);

        for (int32_t id = 0; id < galaxy->starCount; ++id) {
            const classStar* star = galaxy->stars[id];
            ASSERT_NE(star, nullptr);
            EXPECT_LE(star->GetPlanetCount(), 5);
            // Only active stars are held to the inner tiles; the same goes for planets and their
            // sector and distance checks below.
            if (star->IsActive()) {
                EXPECT_TRUE(OnInnerTiles(star)) << star->GetTileX() << "," << star->GetTileY();
            }
            for (int32_t slot = 0; slot < star->GetPlanetCount(); ++slot) {
                const classPlanet* planet = star->GetPlanet(slot);
                ASSERT_NE(planet, nullptr);
                EXPECT_EQ(planet->GetStarId(), star->GetId());
                if (planet->IsActive()) {
                    EXPECT_EQ(SectorOf(planet), SectorOf(star));
                    // Distance is counted in steps along the axes, so a planet two columns and one
                    // row away is exactly at the limit of 3.
                    EXPECT_LE(std::abs(planet->GetTileX() - star->GetTileX()) +
                                  std::abs(planet->GetTileY() - star->GetTileY()),
                              3);
                }
            }
        }

        // Thirteen start systems of five planets each, all on different stars.
        std::set<const classStar*> startStars;
        for (const classStar* star : galaxy->reservedStartStars) {
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->GetPlanetCount(), 5);
            // The set drops repeats, so a star reserved for two start slots would leave fewer than
            // 13 entries.
            startStars.insert(star);
        }
        EXPECT_EQ(startStars.size(), 13u);

        // The count is recomputed from the finished galaxy and must agree with what was made. The
        // loop then shows that the slots below the count are filled without gaps.
        EXPECT_EQ(galaxy->anomalyCount, galaxy->CalcAnomalyCount());
        for (int32_t i = 0; i < galaxy->anomalyCount; ++i) {
            ASSERT_NE(galaxy->anomalies[i], nullptr);
            EXPECT_NE(galaxy->anomalies[i]->GetDefinition(), nullptr);
        }

        // The first resources take the five types once each.
        EXPECT_EQ(galaxy->resourceCount, std::min(2 * galaxy->sectorsAcross, 30));
        std::set<int32_t> firstTypes;
        for (int32_t i = 0; i < std::min(galaxy->resourceCount, 5); ++i) {
            firstTypes.insert(galaxy->resources[i]->GetResourceType()->id);
        }
        EXPECT_EQ(firstTypes.size(), static_cast<size_t>(std::min(galaxy->resourceCount, 5)));

        std::set<int32_t> crystalSectors;
        for (const CAscensionCrystal* crystal : galaxy->crystals) {
            ASSERT_NE(crystal, nullptr);
            // Crystals sharing a sector would collapse to one key, so the size check below demands
            // a separate sector for each crystal.
            crystalSectors.insert(SectorOf(crystal));
        }
        EXPECT_EQ(crystalSectors.size(), static_cast<size_t>(kMaxCrystals));

        // Asteroid fields stand in their star's sector, never two on one tile.
        std::set<std::pair<int32_t, int32_t>> fieldTiles;
        // The calculated number is an upper limit here, since a group that finds no tile to start
        // on makes no fields.
        EXPECT_LE(galaxy->asteroidFieldCount, galaxy->CalcAsteroidFieldCount());
        for (const CAsteroidField* field : galaxy->asteroidFields) {
            if (field != nullptr) {
                EXPECT_EQ(SectorOf(field), SectorOf(field->GetStar()));
                // The insert reports false when the tile is already in the set, which is how a
                // second field on one tile shows up.
                EXPECT_TRUE(fieldTiles.insert({field->GetTileX(), field->GetTileY()}).second);
            }
        }
    }
}

// The second run with seed 99 starts from a used galaxy, so equality also shows that nothing of
// the previous galaxy leaks into the next. The run with seed 100 guards against a fingerprint that
// is the same for every galaxy.
TEST_F(GalaxyGenerationTest, OneSeedGivesOneGalaxy) {
    ASSERT_NE(Generate(3, 99), 0);
    const std::vector<uint8_t> first = Fingerprint();
    ASSERT_NE(Generate(3, 99), 0);
    EXPECT_EQ(Fingerprint(), first);
    ASSERT_NE(Generate(3, 100), 0);
    EXPECT_NE(Fingerprint(), first);
}

TEST_F(GalaxyGenerationTest, TheSmallestGalaxyAtSettingZeroHasSixAnomalies) {
    struct Case {
        int32_t sectors;
        int32_t setting;
        int32_t anomalies;
    };
    for (const Case& c :
         {Case{3, 0, 6}, Case{3, 1, 17}, Case{22, 0, 300}, Case{22, 4, 300}, Case{8, 2, 300}, Case{4, 1, 35}}) {
        // The two inputs are set directly, so the count can be checked without generating
        // anything. The cases with 300 show it levelling off: 22 sectors give 300 at setting 0 as
        // well as at setting 4.
        galaxy->sectorsAcross = c.sectors;
        galaxy->anomalySetting = c.setting;
        EXPECT_EQ(galaxy->CalcAnomalyCount(), c.anomalies) << c.sectors << " " << c.setting;
    }
    NewGameSetup setup;
    setup.anomalySetting = 0;
    ASSERT_NE(Generate(0, 5, setup), 0);
    EXPECT_EQ(galaxy->anomalyCount, 6);
    std::set<int32_t> sectors;
    for (int32_t i = 0; i < 6; ++i) {
        ASSERT_NE(galaxy->anomalies[i], nullptr);
        sectors.insert(SectorOf(galaxy->anomalies[i]));
    }
    EXPECT_LE(sectors.size(), 9u);
}

// The object tables keep their slots and have each pointer cleared, whereas the two start queues
// must really be empty. That is why the two kinds of container are checked differently.
TEST_F(GalaxyGenerationTest, KillGameEmptiesEveryTable) {
    ASSERT_NE(Generate(2, 7), 0);
    galaxy->KillGame();
    // Generic in both the table and the entry, because each table holds pointers to a different
    // class.
    auto empty = [](const auto& table) {
        return std::all_of(table.begin(), table.end(), [](const auto* entry) { return entry == nullptr; });
    };
    EXPECT_TRUE(empty(galaxy->stars));
    EXPECT_TRUE(empty(galaxy->planets));
    EXPECT_TRUE(empty(galaxy->anomalies));
    EXPECT_TRUE(empty(galaxy->resources));
    EXPECT_TRUE(empty(galaxy->asteroidFields));
    EXPECT_TRUE(empty(galaxy->crystals));
    EXPECT_TRUE(empty(galaxy->reservedStartStars));
    EXPECT_TRUE(galaxy->startPlanetQueue.empty());
    EXPECT_TRUE(galaxy->startStarQueue.empty());
    EXPECT_EQ(galaxy->asteroidFieldCount, 0);
}

// Calls CreateGalaxy directly, since Generate can only pass an existing setup. Size 7 is the first
// value past the standard sizes 0 to 6.
TEST_F(GalaxyGenerationTest, ASetupThatCannotBeBuiltIsRefused) {
    EXPECT_EQ(galaxy->CreateGalaxy(nullptr), 0);
    EXPECT_TRUE(log.Contains("Fatal Error!!!  Unable to create galaxy!"));
    NewGameSetup setup;
    setup.galaxySize = 7;
    EXPECT_EQ(galaxy->CreateGalaxy(&setup), 0);
}

// Missing star types are no reason for refusal: creation still returns non-zero, logs the message
// and leaves the star table and the reserved start stars empty.
TEST_F(GalaxyGenerationTest, WithoutStarTypesNoStarIsMade) {
    for (classStarType* type : galaxy->starTypes) {
        delete type;
    }
    // The list has to be emptied once its types are deleted, or generation would read pointers to
    // freed objects.
    galaxy->starTypes.clear();
    ASSERT_NE(Generate(0, 3), 0);
    EXPECT_TRUE(log.Contains("No stars could be created because the number of star types is 0"));
    EXPECT_EQ(galaxy->stars[0], nullptr);
    EXPECT_EQ(galaxy->reservedStartStars[0], nullptr);
}

// A last argument of 1 makes the call scan the queue for a planet of quality 0. Each step below
// changes the queue that the next one sees, so their order matters.
TEST_F(GalaxyGenerationTest, TakingAnAvailablePlanetPrefersUninhabitableOnesWhenScanning) {
    classStar* star = AddStar(0, 7, 7);
    classPlanet* good = AddPlanet(0, 7, 8, star);
    classPlanet* better = AddPlanet(1, 8, 7, star);
    good->SetQuality(6);
    better->SetQuality(12);
    galaxy->startPlanetQueue = {good, better};
    // Neither 6 nor 12 is 0, so the scan runs to the end, returns the last planet and leaves the
    // queue untouched.
    EXPECT_EQ(galaxy->TakeAvailablePlanet(0, 0, 1), better);
    EXPECT_EQ(galaxy->startPlanetQueue.size(), 2u) << "the last planet stays when none has quality 0";
    better->SetQuality(0);
    // Now the scan finds a planet of quality 0, and this time the planet is taken out as well as
    // returned.
    EXPECT_EQ(galaxy->TakeAvailablePlanet(0, 0, 1), better);
    EXPECT_EQ(galaxy->startPlanetQueue.size(), 1u);
    // Without scanning, the remaining planet is taken and removed even though its quality is 6.
    EXPECT_EQ(galaxy->TakeAvailablePlanet(0, 0, 0), good);
    EXPECT_TRUE(galaxy->startPlanetQueue.empty());
    EXPECT_EQ(galaxy->TakeAvailablePlanet(0, 0, 1), nullptr);
}

// The sibling goes because its star already belongs to the accepted first planet. The other
// planet's star is in sector 2,2, two sectors away on both axes, which is far enough for a spacing
// of 1.
TEST_F(GalaxyGenerationTest, APlanetOfAnAcceptedStartPlanetsStarLeavesTheQueue) {
    classStar* star = AddStar(0, 7, 7);
    classStar* far = AddStar(1, 37, 37);
    classPlanet* first = AddPlanet(0, 7, 8, star);
    classPlanet* sibling = AddPlanet(1, 8, 7, star);
    classPlanet* other = AddPlanet(2, 37, 38, far);
    galaxy->startPlanetQueue = {first, sibling, other};
    galaxy->SpreadStartPlanets();
    ASSERT_EQ(galaxy->startPlanetQueue.size(), 2u);
    EXPECT_EQ(galaxy->startPlanetQueue[0], first);
    EXPECT_EQ(galaxy->startPlanetQueue[1], other);
    // The root is about 1.73, and the conversion to a whole number drops the fraction.
    EXPECT_EQ(galaxy->startSpacing, 1) << "the square root of 3 sectors, truncated";
}

TEST_F(GalaxyGenerationTest, BonusesReachEveryKindEvenOnAFewPlanets) {
    // Only the start systems' first planets qualify: each of kinds 1-8 still gets one count, and
    // the two special kinds need twelve recipients on a galaxy of five sectors or more.
    SeedRuntimeRandom(11);
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classStar* star = AddStar(slot, 3 + slot, 3);
        classPlanet* planet = AddPlanet(slot, 3 + slot, 4, star);
        planet->SetActive(1);
        // Reserving the star is what makes its planet the first planet of a start system, and so a
        // candidate for a bonus.
        galaxy->reservedStartStars[slot] = star;
    }
    galaxy->DistributePlanetBonuses(5);
    std::array<int32_t, kTerrainMixCount> totals{};
    for (int32_t id = 0; id < kMaxMajorCivs; ++id) {
        for (int32_t kind = 0; kind < kTerrainMixCount; ++kind) {
            // Summed per kind over the planets, because the test asks whether a kind was given out
            // at all and not which planet received it.
            totals[kind] += galaxy->planets[id]->GetTerrainMix(kind);
        }
    }
    EXPECT_EQ(totals[0], 0);
    for (int32_t kind = 1; kind <= 8; ++kind) {
        EXPECT_GE(totals[kind], 1) << "kind " << kind;
    }
    EXPECT_EQ(totals[9], 0) << "three sectors across";
    EXPECT_EQ(totals[10], 0);
}

// Five types and six resources, so the draw must use up the types once and then start again.
// Creating resources directly needs only the sector count and the type list.
TEST_F(GalaxyGenerationTest, ResourceTypesAreDrawnWithoutRepeatsAndASingleTypeEnds) {
    galaxy->sectorsAcross = 3;
    SeedRuntimeRandom(21);
    galaxy->CreateResources();
    ASSERT_EQ(galaxy->resourceCount, 6);
    std::set<int32_t> first;
    for (int32_t i = 0; i < 5; ++i) {
        first.insert(galaxy->resources[i]->GetResourceType()->id);
    }
    EXPECT_EQ(first.size(), 5u);
    // The sixth resource opens a new round in which the five types are available again; even so it
    // must not repeat the type of the one just before it.
    EXPECT_NE(galaxy->resources[5]->GetResourceType(), galaxy->resources[4]->GetResourceType());

    // With one type every resource takes it rather than drawing for ever.
    while (galaxy->resourceTypes != nullptr && galaxy->resourceTypes->GetNext() != nullptr) {
        QVLinkedList* next = galaxy->resourceTypes->GetNext();
        // The node behind the head is unlinked before it is deleted, so the list never points to
        // freed memory. The loop stops when the head is the only node left.
        next->RemoveFromList(galaxy->resourceTypes);
        delete next;
    }
    galaxy->CreateResources();
    for (int32_t i = 0; i < galaxy->resourceCount; ++i) {
        ASSERT_NE(galaxy->resources[i], nullptr);
    }
}

// The second argument is the table slot of the first field and the fourth is the number wanted.
// The return value is the number made, which can be smaller.
TEST_F(GalaxyGenerationTest, AsteroidFieldGroupsStopAtTheTableAndNeedAFirstTile) {
    SeedRuntimeRandom(31);
    classStar* star = AddStar(0, 7, 7);
    star->SetActive(1);
    star->SetName("Raistimor");
    // Raising the count stands in for a nearly full table: of the four fields wanted, two fit
    // before the count reaches 500. The slots still start at 0, so the new fields are found there.
    galaxy->asteroidFieldCount = 498;
    EXPECT_EQ(galaxy->CreateAsteroidFieldGroup(star, 0, "Raistimor Field", 4, 0), 2);
    EXPECT_EQ(galaxy->asteroidFieldCount, 500);
    EXPECT_EQ(galaxy->asteroidFields[0]->GetName(), "Raistimor Field 1");
    EXPECT_EQ(galaxy->asteroidFields[1]->GetName(), "Raistimor Field 2");
    const int32_t distance =
        std::abs(galaxy->asteroidFields[0]->GetTileX() - 7) + std::abs(galaxy->asteroidFields[0]->GetTileY() - 7);
    EXPECT_TRUE(distance == 4 || distance == 5) << distance;

    // Every tile 4 or 5 steps away taken: no group starts, and no field is made.
    galaxy->asteroidFieldCount = 0;
    for (int32_t c = 4; c <= 10; ++c) {
        for (int32_t r = 4; r <= 10; ++r) {
            mapper->MarkTilesOccupied(c, r, 0);
        }
    }
    EXPECT_EQ(galaxy->CreateAsteroidFieldGroup(star, 5, "Raistimor Field", 3, 0), 0);
    // Slot 5 was not used by the first group, so a null here shows that nothing was created before
    // the group gave up.
    EXPECT_EQ(galaxy->asteroidFields[5], nullptr);
    // A missing star and a wanted number of 0 give the same result as no free tile: 0 fields, with
    // no error.
    EXPECT_EQ(galaxy->CreateAsteroidFieldGroup(nullptr, 5, "Raistimor Field", 3, 0), 0);
    EXPECT_EQ(galaxy->CreateAsteroidFieldGroup(star, 5, "Raistimor Field", 0, 0), 0);
}

TEST_F(GalaxyGenerationTest, AsteroidFieldGroupsUseEachPlainStarOnceAndNoPredefinedSystem) {
    // Four stars in four sectors, two of them predefined systems; fields are wanted for many more
    // groups than the two plain stars can take.
    struct StarCase {
        int32_t column;
        int32_t row;
        const char* system;
    };
    // Tiles 7 and 22 lie in neighbouring sectors, so each star has a sector to itself. Stars 0 and
    // 2 are the plain ones, which is what the star check further down relies on.
    const StarCase cases[] = {{7, 7, ""}, {22, 7, "Corvanis"}, {7, 22, ""}, {22, 22, "CustomDefault"}};
    for (int32_t id = 0; id < 4; ++id) {
        classStar* star = AddStar(id, cases[id].column, cases[id].row);
        star->SetActive(1);
        star->SetName("Star" + std::to_string(id));
        star->SetCustomSystemName(cases[id].system);
    }
    galaxy->asteroidFieldSetting = 3;
    SeedRuntimeRandom(404);
    galaxy->CreateAsteroidFieldGroups(0);
    std::set<int32_t> groupStars;
    // Fields of one group follow each other in the table, so a change of star marks a new group.
    // Starting at -1, which is no star's id, makes the first field open a group too.
    int32_t previousStar = -1;
    for (const CAsteroidField* field : galaxy->asteroidFields) {
        if (field == nullptr) {
            continue;
        }
        const int32_t star = field->GetStarId();
        EXPECT_TRUE(star == 0 || star == 2) << "field on star " << star;
        if (star != previousStar) {
            // The insert fails when a star comes back after another star's fields, which would be
            // a second group on it.
            EXPECT_TRUE(groupStars.insert(star).second) << "a second group on star " << star;
            previousStar = star;
        }
    }
    EXPECT_EQ(groupStars.size(), 2u);
}

// Quality 0 counts as uninhabitable. Of 2000 rolls at setting 4, more than a quarter and fewer
// than half must come out above 0; the fixed seed keeps the number the same from run to run.
TEST_F(GalaxyGenerationTest, PlanetQualityFollowsTheHabitableSetting) {
    SeedRuntimeRandom(41);
    galaxy->habitablePlanetSetting = 4;
    int32_t habitable = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        const int32_t quality = galaxy->RollPlanetQuality();
        EXPECT_GE(quality, 0);
        EXPECT_LE(quality, 26);
        habitable += quality > 0 ? 1 : 0;
    }
    EXPECT_GT(habitable, 500);
    EXPECT_LT(habitable, 1000);
    // A setting beyond the table's range makes every planet a candidate instead of a bad draw.
    galaxy->habitablePlanetSetting = 9;
    for (int32_t i = 0; i < 50; ++i) {
        const int32_t quality = galaxy->RollPlanetQuality();
        EXPECT_GE(quality, 0);
        EXPECT_LE(quality, 26);
    }
}

// Collecting strips the bonuses from the planets of the reserved start stars into a pool, and
// handing out spends that pool on the same planets. In between, the pool is the only record of the
// bonuses.
TEST_F(GalaxyGenerationTest, StartSystemBonusesAreGatheredAndHandedOutAgain) {
    SeedRuntimeRandom(51);
    classStar* first = AddStar(0, 7, 7);
    classStar* second = AddStar(1, 22, 7);
    classPlanet* rich = AddPlanet(0, 7, 8, first);
    classPlanet* poor = AddPlanet(1, 8, 7, first);
    classPlanet* other = AddPlanet(2, 22, 8, second);
    for (classPlanet* planet : {rich, poor, other}) {
        planet->SetActive(1);
    }
    rich->SetQuality(6);
    poor->SetQuality(3);
    other->SetQuality(12);
    galaxy->reservedStartStars[0] = first;
    galaxy->reservedStartStars[1] = second;
    rich->SetTerrainMix(1, 2);
    poor->SetTerrainMix(3, 1);
    other->SetTerrainMix(5, 4);

    // The pool holds one entry per bonus and not per kind: 2 of kind 1, 1 of kind 3 and 4 of kind
    // 5 make 7 entries.
    std::vector<int32_t> pool = galaxy->CollectStartSystemBonuses();
    EXPECT_EQ(pool.size(), 7u);
    for (classPlanet* planet : {rich, poor, other}) {
        for (int32_t kind = 0; kind < kTerrainMixCount; ++kind) {
            EXPECT_EQ(planet->GetTerrainMix(kind), 0);
        }
    }
    galaxy->HandOutStartSystemBonuses(pool);
    EXPECT_TRUE(pool.empty());
    auto total = [](const classPlanet* planet) {
        int32_t sum = 0;
        for (int32_t kind = 0; kind < kTerrainMixCount; ++kind) {
            sum += planet->GetTerrainMix(kind);
        }
        return sum;
    };
    EXPECT_EQ(total(poor), 0) << "quality below 5 takes no bonus";
    // Nothing is lost or added on the way. With at most 6 of the 7 on the first planet, the other
    // one must have received at least one.
    EXPECT_EQ(total(rich) + total(other), 7);
    EXPECT_LE(total(rich), 6);
    // A bonus may change planet but not kind: both entries of kind 1 come back as kind 1, and the
    // poor planet cannot hold them.
    EXPECT_EQ(rich->GetTerrainMix(1) + other->GetTerrainMix(1), 2);

    // A planet with the library refuses the mine; alone, it ends the hand-out with the mine kept.
    galaxy->reservedStartStars[1] = nullptr;
    rich->SetTerrainMix(9, 1);
    std::vector<int32_t> mine{10};
    galaxy->HandOutStartSystemBonuses(mine);
    // The entry nobody takes stays in the pool for the caller. The hand-out has to notice that no
    // candidate is left, or it would keep trying the same planet.
    EXPECT_EQ(mine, std::vector<int32_t>{10});
    EXPECT_EQ(rich->GetTerrainMix(10), 0);
}

// The system begins with one field, so completing it has to count what is already there and add
// two, not three.
TEST_F(GalaxyGenerationTest, AStartSystemIsCompletedToThreeAsteroidFields) {
    SeedRuntimeRandom(61);
    classStar* star = AddStar(0, 7, 7);
    star->SetActive(1);
    star->SetName("Trysul");
    ASSERT_EQ(galaxy->CreateAsteroidFieldGroup(star, 0, "Trysul Belt", 1, 0), 1);
    galaxy->CompleteStartSystemFields(star);
    int32_t around = 0;
    for (const CAsteroidField* field : galaxy->asteroidFields) {
        around += field != nullptr && field->GetStarId() == 0 ? 1 : 0;
    }
    EXPECT_EQ(around, 3);
    ASSERT_NE(galaxy->asteroidFields[1], nullptr);
    EXPECT_EQ(galaxy->asteroidFields[1]->GetName().substr(0, 7), "Trysul ");
    // Slot 1 holds the first added field. Its number continues from the existing field instead of
    // starting at 1 again.
    EXPECT_EQ(galaxy->asteroidFields[1]->GetName().back(), '2');
    galaxy->CompleteStartSystemFields(star);
    EXPECT_EQ(galaxy->asteroidFields[3], nullptr) << "a complete system gets no more";
}

// DrawUpTo includes its upper end: for 5 the result is the stream value modulo 6, so 0 to 5. Code
// that must replay a seeded sequence depends on how many values each draw takes, so that is
// checked along with the result.
TEST(GenerationRandom, ADrawUpToARangeTakesOneValueFromTheStreamAlsoForZeroAndANegativeRangeNone) {
    struct Case {
        int32_t k;
        bool draws;
    };
    const Case cases[] = {{0, true}, {1, true}, {5, true}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        SeedRuntimeRandom(17);
        // The first two values of the stream are noted, and seeding again rewinds it for the real
        // call.
        const int32_t first = RuntimeRand();
        const int32_t second = RuntimeRand();
        SeedRuntimeRandom(17);
        const int32_t value = DrawUpTo(c.k);
        EXPECT_EQ(value, c.k >= 0 ? first % (c.k + 1) : 0);
        // The next value shows how far the stream has moved: the second one if the draw used a
        // value, still the first if it did not. A range of 0 can only give 0 and yet uses one.
        EXPECT_EQ(RuntimeRand(), c.draws ? second : first);
    }
}

// Checks the order of draws by repeating them by hand from the same seed. If the type were drawn
// before the tile, both would come from other stream values and the comparison would fail.
TEST_F(GalaxyGenerationTest, ARespawnedAnomalyFindsItsTileBeforeItsTypeIsDrawn) {
    ASSERT_NE(Generate(2, 73), 0);
    // With a single type the definition would match in any order, so the test needs at least two.
    ASSERT_GT(galaxy->anomalyTypeCount, 1);
    const int32_t count = galaxy->anomalyCount;
    auto clearSlots = [&] {
        for (int32_t i = 0; i < count; ++i) {
            if (galaxy->anomalies[i] != nullptr) {
                // The mapper lets go of the anomaly before it is deleted, while the pointer is
                // still valid.
                mapper->RemoveAnomaly(galaxy->anomalies[i]);
                delete galaxy->anomalies[i];
                galaxy->anomalies[i] = nullptr;
            }
        }
    };
    int32_t compared = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Slot 0 must be empty for each seed, because that is where the first respawned anomaly is
        // expected.
        clearSlots();
        // The same stream walked by hand: how many, the first free tile, then that one's type.
        SeedRuntimeRandom(seed);
        // For 5 sectors across, 7 / 2 - 1 = 2, so zero to two anomalies are wanted. A draw of 0
        // leaves nothing to compare and the seed is skipped.
        const int32_t wanted = DrawUpTo((galaxy->sectorsAcross + 2) / 2 - 1);
        if (wanted == 0) {
            continue;
        }
        // The occupied tiles are worked out afresh before the pick, since a different set of free
        // tiles would turn the same random value into another tile.
        mapper->RebuildOccupiedTiles(-1, 0, -1);
        mapper->MarkRallyPointTiles(-1, 0);
        int32_t column = -1;
        int32_t row = -1;
        ASSERT_TRUE(mapper->GetRandomFreeTile(-1, column, row));
        const AnomalyType* type = galaxy->PickRandomAnomalyType();

        // Rewinds the stream, so that the real call starts from the same value as the walk by
        // hand.
        SeedRuntimeRandom(seed);
        galaxy->RespawnAnomalies(0);
        ASSERT_NE(galaxy->anomalies[0], nullptr);
        EXPECT_EQ(galaxy->anomalies[0]->GetTileX(), column);
        EXPECT_EQ(galaxy->anomalies[0]->GetTileY(), row);
        EXPECT_EQ(galaxy->anomalies[0]->GetDefinition(), type);
        ++compared;
    }
    // Guards against passing with nothing tested: at least four of the twelve seeds must have got
    // as far as the comparison.
    EXPECT_GT(compared, 3);
}

// Empties the six slots of a small galaxy and calls the respawn repeatedly, watching how many
// anomalies are present after each call.
TEST_F(GalaxyGenerationTest, AnomaliesRespawnInEmptySlotsAFewAtATime) {
    ASSERT_NE(Generate(0, 71), 0);
    ASSERT_EQ(galaxy->anomalyCount, 6);
    for (int32_t i = 0; i < 6; ++i) {
        mapper->RemoveAnomaly(galaxy->anomalies[i]);
        delete galaxy->anomalies[i];
        galaxy->anomalies[i] = nullptr;
    }
    // On three sectors across at most one anomaly comes back per call; a divisor of 0 always runs.
    int32_t previous = 0;
    for (int32_t call = 0; call < 40; ++call) {
        galaxy->RespawnAnomalies(0);
        const auto present = static_cast<int32_t>(std::count_if(galaxy->anomalies.begin(), galaxy->anomalies.end(),
                                                                [](const classAnomaly* a) { return a != nullptr; }));
        // Compared with the count after the previous call, so the limit holds for each single call
        // and not just on average.
        EXPECT_LE(present - previous, 1);
        previous = present;
    }
    EXPECT_GT(previous, 0);
    EXPECT_LE(previous, 6);
    // The anomalies present must fill slots 0 upwards without a gap, each with an id equal to its
    // slot.
    for (int32_t i = 0; i < previous; ++i) {
        ASSERT_NE(galaxy->anomalies[i], nullptr) << "slots fill from the first";
        EXPECT_EQ(galaxy->anomalies[i]->GetId(), i);
    }
}
