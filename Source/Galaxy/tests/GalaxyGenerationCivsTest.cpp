// Galaxy generation with civilizations: every major race of the setup gets a home planet and its
// three starting ships at every standard size, one seed gives one galaxy, relations follow the
// setup, and KillGame leaves no civilization, ship or map object behind.
#include "Civs/Civilization.h"
#include "Foundation/MemPools.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Resource.h"
#include "Galaxy/HeightField.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "TestSupport/MapTestSupport.h"
#include "Rules/CustomStarSystems.h"
#include "Rules/RaceConfig.h"
#include "Rules/StarType.h"
#include "Rules/Tech.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

const char* const kStartingDesigns[] = {"ColonyShip", "SurveyShip", "SpaceMiner", "Scout"};
constexpr int32_t kMinorRaceConfigs = 8;
constexpr int32_t kKeshVarins = 23;

class GalaxyGenerationCivsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        for (const char* name : {"Yellow", "Orange", "Rich", "Blue", "White", "Poor", "Dwarf"}) {
            galaxy->AddStarType(name);
        }
        for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
            CPropertyBucket race;
            race.AddProperty("Name", RaceName(i));
            race.AddProperty("DisplayName", RaceName(i));
            race.AddProperty("Homeworld", "Home" + std::to_string(i));
            race.AddProperty("Homestar", "Sun" + std::to_string(i));
            race.AddInt("RaceID", i);
            race.AddInt("CivType", 4);
            StoreRaceConfig(race, false, -1);
        }
        for (int32_t i = 0; i < kMinorRaceConfigs; ++i) {
            CPropertyBucket minor;
            minor.AddProperty("Name", "Minor" + std::to_string(i));
            minor.AddProperty("DisplayName", "Minor" + std::to_string(i));
            minor.AddInt("RaceID", 13 + i);
            minor.AddInt("CivType", 3);
            StoreRaceConfig(minor, false, -1);
        }
        for (const char* name : kStartingDesigns) {
            auto* design = new classShipTypes();
            design->name = name;
            galaxy->AddShipType(design);
        }
    }

    static std::string RaceName(int32_t slot) { return "Race" + std::to_string(slot); }

    static NewGameSetup Setup(int32_t size) {
        NewGameSetup setup;
        setup.galaxySize = size;
        for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
            setup.slotRaceName[static_cast<size_t>(i)] = RaceName(i);
            setup.slotRelation[static_cast<size_t>(i)] = i % 11;
        }
        return setup;
    }

    int32_t Generate(const NewGameSetup& setup, uint32_t seed) {
        // As a new game is made: the game id is drawn first, then the galaxy (the generation is
        // looked at before play is readied).
        SeedRuntimeRandom(seed);
        const int32_t result = galaxy->CreateNewGame(setup) ? 1 : 0;
        mapper = GetGlobalSectorMapper();
        return result;
    }

    std::vector<classStarShip*> Ships() const {
        std::vector<classStarShip*> list;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            list.push_back(static_cast<classStarShip*>(node));
        }
        return list;
    }

    // The saved images of the stars and planets, then each ship's owner, design, place and name.
    std::vector<uint8_t> Fingerprint() {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        for (int32_t id = 0; id < galaxy->starCount; ++id) {
            galaxy->stars[id]->Save(buffer);
        }
        for (int32_t id = 0; id < galaxy->planetCount; ++id) {
            galaxy->planets[id]->Save(buffer);
        }
        for (const classStarShip* ship : Ships()) {
            buffer.WriteValue<int32_t>(ship->GetOwner());
            buffer.WriteValue<int32_t>(ship->GetTileX() << 16 | ship->GetTileY());
            buffer.WriteValue<int32_t>(ship->nAIAssignment);
            buffer.WriteValue<int32_t>(ship->nCargo);
        }
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            const classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
            buffer.WriteValue<int32_t>(civ != nullptr && civ->capitalPlanet != nullptr ? civ->capitalPlanet->GetId()
                                                                                       : -1);
        }
        return ImageBytes(buffer);
    }
};

} // namespace

TEST_F(GalaxyGenerationCivsTest, EveryRaceGetsAHomeAndEveryMajorRaceThreeStartingShipsAtEverySize) {
    for (int32_t size = 0; size <= 6; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        NewGameSetup setup = Setup(size);
        setup.minorRaces = 3;
        ASSERT_NE(Generate(setup, 17u + static_cast<uint32_t>(size)), 0);
        int32_t reserved = 0;
        for (const classStar* star : galaxy->reservedStartStars) {
            reserved += star != nullptr ? 1 : 0;
        }
        if (galaxy->starCount >= kMaxMajorCivs) {
            EXPECT_EQ(reserved, kMaxMajorCivs) << "13 start systems";
        }
        std::set<const classPlanet*> homes;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
            ASSERT_NE(civ, nullptr);
            classPlanet* home = civ->capitalPlanet;
            ASSERT_NE(home, nullptr);
            EXPECT_TRUE(homes.insert(home).second) << "two races share a home planet";
            EXPECT_EQ(home->GetOwner(), slot);
            EXPECT_TRUE(home->IsColonised());
            EXPECT_TRUE(home->IsHomeworld());
            EXPECT_GE(home->GetQuality(), 10);
            ASSERT_NE(home->GetStar(), nullptr);
            EXPECT_EQ(home->GetStar()->GetPlanet(0), home) << "the home planet is its star's first";
            if (galaxy->reservedStartStars[static_cast<size_t>(slot)] != nullptr) {
                EXPECT_EQ(home->GetStar()->GetName(), "Sun" + std::to_string(slot));
            }
        }
        std::map<int32_t, std::multiset<int32_t>> roles;
        for (const classStarShip* ship : Ships()) {
            roles[ship->GetOwner()].insert(ship->nRole);
            EXPECT_EQ(ship->nAIAssignment, -1) << "the first planning pass assigns a mission from the role";
            ASSERT_LT(ship->GetOwner(), kMaxMajorCivs) << "only major races start with ships";
            const classPlanet* home = galaxy->civs[static_cast<size_t>(ship->GetOwner())]->capitalPlanet;
            EXPECT_LE(std::abs(ship->GetTileX() - home->GetTileX()), 1);
            EXPECT_LE(std::abs(ship->GetTileY() - home->GetTileY()), 1);
            EXPECT_FALSE(ship->GetTileX() == home->GetTileX() && ship->GetTileY() == home->GetTileY())
                << "a starting ship waits beside its capital, not on it";
        }
        EXPECT_EQ(roles.size(), static_cast<size_t>(kMaxMajorCivs));
        for (const auto& [owner, codes] : roles) {
            EXPECT_EQ(codes, (std::multiset<int32_t>{6, 7, 18})) << "owner " << owner;
        }

        // Minor races: slot 13 + their configuration, on planets outside the start systems.
        const std::set<const classStar*> startStars(galaxy->reservedStartStars.begin(),
                                                    galaxy->reservedStartStars.end());
        int32_t minors = 0;
        for (int32_t slot = 13; slot < 13 + kMinorRaceConfigs; ++slot) {
            classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
            if (civ == nullptr) {
                continue;
            }
            ++minors;
            SCOPED_TRACE(civ->displayName);
            EXPECT_EQ(civ->displayName, "Minor" + std::to_string(slot - 13)) << "slot 13 + its configuration";
            EXPECT_EQ(galaxy->raceSlot[static_cast<size_t>(civ->raceID)], slot);
            EXPECT_EQ(civ->GetTreasury(), 1000);
            if (slot == 13) {
                // Intelligence levels are kept on slots up to 13 only.
                EXPECT_EQ(galaxy->civs[0]->GetEspionageLevel(slot), 4) << "the human sees the minor race";
            }
            classPlanet* home = civ->capitalPlanet;
            if (home == nullptr) {
                continue;
            }
            EXPECT_EQ(home->GetOwner(), slot);
            EXPECT_TRUE(home->IsColonised());
            EXPECT_GE(home->GetQuality(), 15);
            EXPECT_EQ(home->GetBaseInfluence(), 30);
            ASSERT_NE(home->GetStar(), nullptr);
            EXPECT_EQ(startStars.count(home->GetStar()), 0u) << "never in a start system";
            EXPECT_EQ(home->GetStar()->GetName(), civ->displayName);
        }
        // The smallest maps may have no planet left outside the start systems.
        EXPECT_LE(minors, 3);
        if (size >= 3) {
            EXPECT_EQ(minors, 3);
        }
    }
}

TEST_F(GalaxyGenerationCivsTest, OneSeedGivesOneGalaxyWithItsCivilizations) {
    for (int32_t size : {0, 3, 6}) {
        SCOPED_TRACE("size " + std::to_string(size));
        ASSERT_NE(Generate(Setup(size), 4242u), 0);
        EXPECT_EQ(galaxy->gameId, RuntimeRandom(4242u).Next()) << "the generation keeps the id drawn first";
        const std::vector<uint8_t> first = Fingerprint();
        ASSERT_NE(Generate(Setup(size), 4242u), 0);
        EXPECT_EQ(Fingerprint(), first);
        ASSERT_NE(Generate(Setup(size), 4243u), 0);
        EXPECT_NE(Fingerprint(), first) << "another seed gives another galaxy";
    }
}

namespace {
// The saved images of everything a new game made, folded into one 64-bit FNV-1a value.
uint64_t GalaxyImageHash(classGalaxy& galaxy, std::vector<uint8_t> bytes) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    for (const classAnomaly* anomaly : galaxy.anomalies) {
        if (anomaly != nullptr) {
            anomaly->Save(buffer);
        }
    }
    for (const classResource* resource : galaxy.resources) {
        if (resource != nullptr) {
            resource->Save(buffer);
        }
    }
    for (const CAsteroidField* field : galaxy.asteroidFields) {
        if (field != nullptr) {
            field->Save(buffer);
        }
    }
    for (const CAscensionCrystal* crystal : galaxy.crystals) {
        if (crystal != nullptr) {
            crystal->Save(buffer);
        }
    }
    for (const classColony* colony : galaxy.colonies) {
        if (colony != nullptr) {
            colony->Save(buffer);
        }
    }
    for (const classCivilization* civ : galaxy.civs) {
        if (civ != nullptr) {
            civ->Save(buffer);
        }
    }
    const std::vector<uint8_t> more = ImageBytes(buffer);
    bytes.insert(bytes.end(), more.begin(), more.end());
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}
} // namespace

TEST_F(GalaxyGenerationCivsTest, GenerationKeepsMakingTheSameBytes) {
    // Fixed images of games made from fixed seeds: a change that is only meant to make generation
    // faster must leave every generated byte as it was. (Size 2's minor races keep the personality
    // their class was made for, not the race definition's default, so that a loaded game makes the
    // same class again: that changed its bytes once. The human's spending starting all military, the
    // "Generic" dialogue tag of every civilization, the home colony's free tiles counted from its
    // surface, the game id drawn before generation, the computer players' starting designs in their
    // own style, fleets numbered apart from ships and the planets' image carrying the explorers' claims
    // (a count word per planet) changed them again, as did its guard rating, a word per planet, and
    // the computer players' planning record of version 6 carrying the territory share, the influence
    // total, the share treaties' bonuses and the destabilization spending; a renamed home or minor race
    // system renaming its asteroid fields changed size 2's; the civilization image keeping the race's own
    // name and the planning record the counted industry total changed both, and so did the colonies'
    // images carrying their planet's id, and a new game's planets answering whether the player sees
    // them from the player's sensors.)
    struct Case {
        int32_t size;
        uint32_t seed;
        uint64_t hash;
    };
    for (const Case& c : {Case{1, 20261214u, 0xbbf8fd6848cfb4c8ull}, Case{2, 7u, 0x337ea26ef7f8c1b5ull}}) {
        NewGameSetup setup = Setup(c.size);
        setup.minorRaces = 9;
        ASSERT_NE(Generate(setup, c.seed), 0);
        EXPECT_EQ(GalaxyImageHash(*galaxy, Fingerprint()), c.hash)
            << "size " << c.size << std::hex << " 0x" << GalaxyImageHash(*galaxy, Fingerprint());
    }
}

// A home system renamed for its race renames the asteroid fields of the system with it.
TEST_F(GalaxyGenerationCivsTest, EveryAsteroidFieldBearsTheNameItsStarEndsWith) {
    NewGameSetup setup = Setup(2);
    setup.minorRaces = 9;
    ASSERT_NE(Generate(setup, 7u), 0);
    int32_t renamedHomes = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
        const classStar* home = civ != nullptr && civ->capitalPlanet ? civ->capitalPlanet->GetStar() : nullptr;
        renamedHomes +=
            home != nullptr && home->GetName() != galaxy->starNames[static_cast<size_t>(home->GetId())].data();
    }
    ASSERT_GT(renamedHomes, 0) << "some home systems took their race's names";
    int32_t checked = 0;
    for (int32_t id = 0; id < galaxy->asteroidFieldCount; ++id) {
        const CAsteroidField* field = galaxy->GetAsteroidField(id);
        const classStar* star = field != nullptr ? galaxy->GetStar(field->GetStarId()) : nullptr;
        if (star == nullptr) {
            continue;
        }
        EXPECT_EQ(field->GetName().rfind(star->GetName() + " ", 0), 0u) << field->GetName() << " / " << star->GetName();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(GalaxyGenerationCivsTest, HomeSurfacesKeepTheirHeights) {
    // The capitals' height fields after generation smoothed their tiles, from a fixed seed.
    ASSERT_NE(Generate(Setup(0), 424242u), 0);
    uint64_t hash = 14695981039346656037ull;
    int32_t fields = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
        CPlanetSurface* surface =
            civ != nullptr && civ->capitalPlanet != nullptr ? civ->capitalPlanet->GetSurface() : nullptr;
        IHeightField* field = surface != nullptr ? surface->GetHeightField() : nullptr;
        if (field == nullptr) {
            continue;
        }
        ++fields;
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                const float value = field->GetValue(x, y);
                uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
    }
    EXPECT_EQ(fields, kMaxMajorCivs);
    EXPECT_EQ(hash, 0xfa8516dbc8a908c9ull) << std::hex << "0x" << hash;
}

TEST_F(GalaxyGenerationCivsTest, TheSetupDecidesWhoPlaysAndHowTheyStandWithTheHuman) {
    NewGameSetup setup = Setup(2);
    setup.humanSlot = 4;
    setup.slotActive[7] = 0;
    setup.slotRaceName[9] = "NoSuchRace";
    ASSERT_NE(Generate(setup, 99u), 0);
    EXPECT_EQ(g_currentPlayer, 4);
    // Each race takes the first free slot: the skipped two leave the last two slots empty.
    EXPECT_NE(galaxy->civs[10], nullptr);
    EXPECT_EQ(galaxy->civs[11], nullptr);
    EXPECT_EQ(galaxy->civs[12], nullptr);
    EXPECT_EQ(galaxy->raceSlot[6], 6);
    EXPECT_EQ(galaxy->raceSlot[8], 7);
    EXPECT_EQ(galaxy->raceSlot[12], 10);
    EXPECT_EQ(galaxy->raceSlot[9], -1) << "a slot without a race configuration";
    EXPECT_EQ(galaxy->raceSlot[7], -1) << "an inactive slot";
    classCivilization* human = galaxy->civs[4];
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->GetTreasury(), 3000);
    // The human's spending starts all on the military side, until the player moves it.
    EXPECT_EQ(human->militaryShare, 100);
    EXPECT_EQ(human->socialShare, 0);
    EXPECT_EQ(human->researchShare, 0);
    for (int32_t slot : {0, 3, 7, 10}) {
        classCivilization* other = galaxy->civs[static_cast<size_t>(slot)];
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(human->GetRelation(slot), slot % 11) << slot;
        EXPECT_EQ(other->GetRelation(4), slot % 11) << slot;
    }
    std::set<int32_t> owners;
    for (const classStarShip* ship : Ships()) {
        owners.insert(ship->GetOwner());
    }
    EXPECT_EQ(owners.count(11), 0u);
    EXPECT_EQ(owners.count(12), 0u);
    EXPECT_EQ(owners.size(), static_cast<size_t>(kMaxMajorCivs - 2));
}

// The race page and the quick start name the player's race by its display name, the opponents
// page by its internal name: a race whose two names differ is made from either, under its internal
// name, and the player plays the race chosen.
TEST_F(GalaxyGenerationCivsTest, ARaceWhoseNamesDifferIsFoundByEither) {
    for (int32_t slot : {2, 11}) {
        CPropertyBucket race;
        race.AddProperty("Name", RaceName(slot));
        race.AddProperty("DisplayName", "Shown " + RaceName(slot));
        race.AddInt("RaceID", slot);
        race.AddInt("CivType", 4);
        StoreRaceConfig(race, false, slot);
    }
    NewGameSetup setup = Setup(2);
    setup.humanSlot = 11;
    setup.slotRaceName[11] = "Shown " + RaceName(11);
    ASSERT_NE(Generate(setup, 7u), 0);
    ASSERT_GE(g_currentPlayer, 0);
    const classCivilization* human = galaxy->civs[static_cast<size_t>(g_currentPlayer)];
    ASSERT_NE(human, nullptr) << "no empire for the player";
    EXPECT_EQ(human->raceID, 11);
    EXPECT_EQ(human->name, RaceName(11));
    EXPECT_EQ(human->displayName, "Shown " + RaceName(11));
    EXPECT_EQ(galaxy->raceSlot[11], g_currentPlayer);
    // Named by its internal name, the other is made as before.
    ASSERT_GE(galaxy->raceSlot[2], 0);
    EXPECT_EQ(galaxy->civs[static_cast<size_t>(galaxy->raceSlot[2])]->raceID, 2);
}

// A relation the setup gives is an acquaintance made: once the new game is readied, both sides
// have met exactly where a loaded game would read them met, so a civilization set at war or at
// peace before play is never greeted again as a first contact, and one not yet met still is.
TEST_F(GalaxyGenerationCivsTest, ARelationTheSetupGivesIsMetOnceTheGameIsReadied) {
    NewGameSetup setup = Setup(2);
    setup.humanSlot = 0;
    galaxy->synchronousWorkers = 1;
    ASSERT_NE(Generate(setup, 99u), 0);
    galaxy->ReadyForPlay(GameStart::NewGame);
    classCivilization* human = galaxy->civs[0];
    ASSERT_NE(human, nullptr);
    for (int32_t slot = 1; slot < kMaxMajorCivs; ++slot) {
        classCivilization* other = galaxy->civs[static_cast<size_t>(slot)];
        ASSERT_NE(other, nullptr) << slot;
        const int32_t met = slot % 11 != 0 ? 1 : 0;
        EXPECT_EQ(human->hasMet[static_cast<size_t>(slot)], met) << slot;
        EXPECT_EQ(other->hasMet[0], met) << slot;
    }
}

// A mission's scenario is named as the game names its files (backslashes, the folders' and the
// file's letter case its own): its set-up still reaches the new game, here its starting funds.
TEST_F(GalaxyGenerationCivsTest, AScenarioNamedAsTheGameNamesItsFilesSetsUpTheGame) {
    TempFolder scenarios;
    std::filesystem::create_directories(scenarios.File("Data/English/Campaigns"));
    std::ofstream(scenarios.File("Data/English/Campaigns/Gate.xr2scenario"))
        << "[INFO]\nVersion=2\nTitle=Gate\n[RULES]\nStartingFunds=4321\n";
    const struct {
        const char* name;
        std::string path;
    } cases[] = {{"backslashes", scenarios.Path() + "\\Data\\English\\Campaigns\\Gate.xr2scenario"},
                 {"another case", scenarios.Path() + "/data/english/campaigns/GATE.XR2Scenario"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGameSetup setup = Setup(0);
        setup.scenarioPath = c.path;
        ASSERT_NE(Generate(setup, 11u), 0);
        int32_t civilizations = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            if (const classCivilization* civ = galaxy->GetCivilization(slot)) {
                EXPECT_EQ(civ->GetTreasury(), 4321) << slot;
                ++civilizations;
            }
        }
        EXPECT_GT(civilizations, 0);
    }
}

TEST_F(GalaxyGenerationCivsTest, EachNewGameGetsItsOwnListOfTradedTechnologies) {
    const size_t before = CountTechIdLists();
    ASSERT_NE(Generate(Setup(0), 5u), 0);
    classTechIDList* first = galaxy->techIdList;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Count(), 1u) << "nothing traded yet";
    auto* traded = new classTechIDList;
    traded->techId = 7;
    QVLinkedList* head = first;
    traded->AddToList(head);
    ASSERT_NE(Generate(Setup(0), 6u), 0);
    ASSERT_NE(galaxy->techIdList, nullptr);
    EXPECT_NE(galaxy->techIdList, first);
    EXPECT_EQ(galaxy->techIdList->Count(), 1u) << "the next game starts with an empty list";
    // The earlier game's list stays whole until the module shuts down.
    EXPECT_EQ(first->Count(), 2u);
    EXPECT_EQ(CountTechIdLists(), before + 2);
}

TEST_F(GalaxyGenerationCivsTest, ABonusOverspendMarksTheGameAndItGoesOn) {
    NewGameSetup setup = Setup(0);
    setup.bonusPointsLeft = -1;
    ASSERT_NE(Generate(setup, 5u), 0);
    EXPECT_EQ(galaxy->invalidDataFlag, 1);
    EXPECT_NE(galaxy->civs[0], nullptr);
}

TEST_F(GalaxyGenerationCivsTest, KillGameLeavesNoCivilizationShipOrObject) {
    ASSERT_NE(Generate(Setup(4), 8u), 0);
    ASSERT_NE(galaxy->shipList, nullptr);
    galaxy->KillGame();
    for (const classCivilization* civ : galaxy->civs) {
        EXPECT_EQ(civ, nullptr);
    }
    EXPECT_EQ(galaxy->shipList, nullptr);
    EXPECT_EQ(galaxy->starCount, 0);
    EXPECT_EQ(galaxy->planetCount, 0);
    for (const classStar* star : galaxy->reservedStartStars) {
        EXPECT_EQ(star, nullptr);
    }
    EXPECT_TRUE(galaxy->startPlanetQueue.empty());
}

TEST_F(GalaxyGenerationCivsTest, TheMinorRaceSettingAboveEightFollowsTheGalaxySize) {
    const auto minorsAt = [&](int32_t size) {
        NewGameSetup setup = Setup(size);
        setup.minorRaces = 9;
        EXPECT_NE(Generate(setup, 12u), 0);
        int32_t minors = 0;
        for (int32_t slot = 13; slot < 13 + kMinorRaceConfigs; ++slot) {
            minors += galaxy->civs[static_cast<size_t>(slot)] != nullptr ? 1 : 0;
        }
        return minors;
    };
    EXPECT_EQ(minorsAt(1), 0) << "4 sectors across";
    EXPECT_EQ(minorsAt(2), 1) << "5 sectors across";
    NewGameSetup none = Setup(0);
    ASSERT_NE(Generate(none, 12u), 0);
    EXPECT_EQ(galaxy->civs[13], nullptr) << "no minor races asked for";
}

TEST_F(GalaxyGenerationCivsTest, AMinorRaceWithoutASuitablePlanetLivesOnWithoutOne) {
    NewGameSetup setup = Setup(0);
    setup.minorRaces = 0;
    ASSERT_NE(Generate(setup, 3u), 0);
    // Nothing of quality 15 outside the start systems is left.
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && !planet->IsColonised()) {
            planet->SetQuality(std::min(planet->GetQuality(), 14));
        }
    }
    galaxy->minorRacesEnabled = 1;
    galaxy->CreateMinorRaces(2);
    int32_t homeless = 0;
    for (int32_t slot = 13; slot < 13 + kMinorRaceConfigs; ++slot) {
        if (classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)]) {
            EXPECT_EQ(civ->capitalPlanet, nullptr);
            ++homeless;
        }
    }
    EXPECT_EQ(homeless, 2);
    EXPECT_NE(log.Text().find("failed to receive a home planet"), std::string::npos);
}

TEST_F(GalaxyGenerationCivsTest, TheKeshVarinsArriveWithEveryStrengthAndAScoutMidGame) {
    ASSERT_NE(Generate(Setup(2), 21u), 0);
    galaxy->turn = 40;
    ASSERT_EQ(galaxy->CreateKeshVarins(1, 0), 1);
    classCivilization* kesh = galaxy->civs[kKeshVarins];
    ASSERT_NE(kesh, nullptr);
    EXPECT_EQ(kesh->raceID, kKeshVarins);
    EXPECT_EQ(galaxy->raceSlot[kKeshVarins], kKeshVarins);
    EXPECT_EQ(kesh->civType, 3);
    EXPECT_EQ(kesh->GetTreasury(), 20000);
    EXPECT_EQ(kesh->shortEmpireName, kesh->displayName);
    EXPECT_EQ(kesh->assignedAbilities[16], 800);
    EXPECT_EQ(kesh->assignedAbilities[0], 100);
    EXPECT_EQ(kesh->assignedAbilities[22], 100);
    EXPECT_EQ(kesh->assignedAbilities[28], 0);
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        EXPECT_EQ(kesh->GetRelation(slot), 1) << slot;
        EXPECT_EQ(galaxy->civs[static_cast<size_t>(slot)]->GetRelation(kKeshVarins), 1) << slot;
    }
    classPlanet* home = kesh->capitalPlanet;
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetOwner(), kKeshVarins);
    EXPECT_TRUE(home->IsColonised());
    EXPECT_GE(home->GetQuality(), 10);
    EXPECT_EQ(home->GetBaseInfluence(), 20);
    EXPECT_EQ(home->GetStar()->GetPlanet(0), home);
    for (const classStar* star : galaxy->reservedStartStars) {
        EXPECT_NE(home->GetStar(), star) << "never in a start system";
    }
    int32_t scouts = 0;
    for (const classStarShip* ship : Ships()) {
        if (ship->GetOwner() == kKeshVarins) {
            ++scouts;
            EXPECT_EQ(ship->pOrbitPlanet, home);
        }
    }
    EXPECT_EQ(scouts, 1);
}

TEST_F(GalaxyGenerationCivsTest, TheKeshVarinsTakeAnUninhabitablePlanetWhenNothingElseIsLeft) {
    ASSERT_NE(Generate(Setup(2), 22u), 0);
    const std::set<const classStar*> reserved(galaxy->reservedStartStars.begin(), galaxy->reservedStartStars.end());
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && !planet->IsColonised() && reserved.count(planet->GetStar()) == 0) {
            planet->SetQuality(0);
        }
    }
    ASSERT_EQ(galaxy->CreateKeshVarins(0, 0), 1);
    EXPECT_NE(log.Text().find("Ran out of available planets."), std::string::npos);
    classPlanet* home = galaxy->civs[kKeshVarins]->capitalPlanet;
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetQuality(), 10) << "raised from uninhabitable";
    int32_t ships = 0;
    for (const classStarShip* ship : Ships()) {
        ships += ship->GetOwner() == kKeshVarins ? 1 : 0;
    }
    EXPECT_EQ(ships, 0) << "no scout at the start of a game";
}

TEST_F(GalaxyGenerationCivsTest, KeshVarinsWithoutAnyFreePlanetStayWithoutAHome) {
    ASSERT_NE(Generate(Setup(0), 23u), 0);
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        if (classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            planet != nullptr && !planet->IsColonised()) {
            planet->SetActive(0);
        }
    }
    EXPECT_EQ(galaxy->CreateKeshVarins(1, 0), 0);
    ASSERT_NE(galaxy->civs[kKeshVarins], nullptr);
    EXPECT_EQ(galaxy->civs[kKeshVarins]->capitalPlanet, nullptr);
    EXPECT_EQ(galaxy->civs[kKeshVarins]->GetTreasury(), 20000);
}

TEST_F(GalaxyGenerationCivsTest, AReservedHomeIsRaisedToTenButNotCappedByItsAbility) {
    ASSERT_NE(Generate(Setup(4), 77u), 0);
    int32_t aboveTen = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
        ASSERT_NE(civ->capitalPlanet, nullptr);
        ASSERT_EQ(civ->capitalPlanet->GetStar(), galaxy->reservedStartStars[static_cast<size_t>(slot)]);
        EXPECT_GE(civ->capitalPlanet->GetQuality(), 10);
        aboveTen += civ->capitalPlanet->GetQuality() > 10 ? 1 : 0;
    }
    // Every race here has a home-planet ability of 0, which capped the old homes at exactly 10.
    EXPECT_GT(aboveTen, 0);
}

TEST_F(GalaxyGenerationCivsTest, TheGameStartsWithItsTerritoryDrawnAndCrystalsOffTheMapWithoutAscension) {
    NewGameSetup setup = Setup(2);
    setup.victorySwitches[4] = 0;
    ASSERT_NE(Generate(setup, 6u), 0);
    EXPECT_FALSE(mapper->IsZocDirty()) << "the zones of control were rebuilt at the end";
    EXPECT_FALSE(mapper->IsDistanceDirty()) << "the distance layers were built from the zones";
    // Every capital lies inside some civilization's zone (a stronger neighbour may hold the tile).
    int32_t ownHomes = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classPlanet* home = galaxy->civs[static_cast<size_t>(slot)]->capitalPlanet;
        const int32_t owner = mapper->GetZocMap().GetOwner(home->GetTileX(), home->GetTileY());
        EXPECT_GE(owner, 0) << slot;
        ownHomes += owner == slot ? 1 : 0;
    }
    EXPECT_GT(ownHomes, 0);
    int32_t crystals = 0;
    for (const CAscensionCrystal* crystal : galaxy->crystals) {
        if (crystal != nullptr) {
            ++crystals;
            EXPECT_FALSE(crystal->IsActive());
            EXPECT_EQ(crystal->GetSectorKey(), -1) << "out of the sector map's buckets";
        }
    }
    EXPECT_GT(crystals, 0);
}

TEST_F(GalaxyGenerationCivsTest, SurfacesBuiltTogetherMatchSurfacesBuiltOneByOne) {
    ASSERT_NE(Generate(Setup(0), 64u), 0);
    int32_t built = 0;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || !planet->IsSurfaceGenerated()) {
            continue;
        }
        ++built;
        MemBuffer together(&GetMemPool(MemPool::UIGame));
        planet->Save(together);
        planet->ReleaseSurface();
        planet->BuildSurface();
        MemBuffer alone(&GetMemPool(MemPool::UIGame));
        planet->Save(alone);
        EXPECT_EQ(ImageBytes(together), ImageBytes(alone)) << planet->GetName();
    }
    EXPECT_GE(built, kMaxMajorCivs);
}

TEST_F(GalaxyGenerationCivsTest, PredefinedHomeSystemsGoToTheRacesStartStars) {
    // Race 0 finds its system by its home star, race 1 (no system or planet of its names) by its
    // race id's place in the registry, the others fall back to "CustomDefault".
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<CUSTOMPLANETS>
        <System Name="Sun0" DisplayName="Ember">
            <Planet Name="Home0" Class="18" PlanetType="Aquatic" Texture="home0.png" Moon="moon0.png"
                    FlipTerrainHorz="1" TerrainTileOffset="7" PercentOfStarSize="1.5"/>
            <Planet Name="Rock0" Rings="ring0.png" Orbit="2" InnerRadius="3" OuterRadius="9" PercentOfStarSize="2"/>
            <Planet Name="Garden0" Class="7" PlanetType="Toxic" RAWTerrain="garden.raw" TerrainPalette="Lush"/>
        </System>
        <System Name="Elsewhere"><Planet Name="Far1" Class="5"/><Planet Name="Far2" Class="12"/></System>
        <System Name="CustomDefault"><Planet Name="Default" Class="11"/></System>
    </CUSTOMPLANETS>)"));
    AddCustomStarSystems(document.document_element());
    ASSERT_NE(Generate(Setup(1), 31u), 0);
    const auto star = [&](int32_t slot) { return galaxy->reservedStartStars[static_cast<size_t>(slot)]; };
    for (int32_t slot : {0, 1, 5}) {
        ASSERT_NE(star(slot), nullptr) << slot;
    }

    classPlanet* home = galaxy->civs[0]->capitalPlanet;
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetStar(), star(0));
    EXPECT_EQ(star(0)->GetCustomSystemName(), "Sun0");
    EXPECT_EQ(star(0)->GetName(), "Sun0") << "the race's home star name wins over the system's";
    EXPECT_EQ(home->GetName(), "Home0");
    EXPECT_EQ(home->GetQuality(), 18);
    EXPECT_EQ(home->GetType(), 1) << "a home planet is habitable by all";
    EXPECT_TRUE(home->IsCustomPlanet());
    EXPECT_STREQ(home->GetTextureFile(), "home0.png");
    EXPECT_TRUE(home->HasMoon());
    EXPECT_EQ(home->GetMoonTextureName(), "moon0.png");
    EXPECT_EQ(home->GetFlipHorizontal(), 1);
    EXPECT_EQ(home->GetFlipVertical(), 0);
    EXPECT_FLOAT_EQ(home->GetOrbitRadius(), 1.5f * star(0)->GetSize());

    const classPlanet* rock = star(0)->GetPlanet(1);
    EXPECT_EQ(rock->GetName(), "Rock0");
    EXPECT_EQ(rock->GetQuality(), 0);
    EXPECT_TRUE(rock->HasRing());
    EXPECT_EQ(rock->GetRingTextureName(), "ring0.png");
    const float scaled = 2.0f * (2.0f * star(0)->GetSize());
    EXPECT_FLOAT_EQ(rock->GetRingValue(2), scaled) << "the ring follows the planet's defined size";
    EXPECT_FLOAT_EQ(rock->GetRingValue(0), scaled + 3.0f);
    EXPECT_FLOAT_EQ(rock->GetRingValue(1), scaled + 9.0f);
    const classPlanet* garden = star(0)->GetPlanet(2);
    EXPECT_EQ(garden->GetName(), "Garden0") << "a defined planet keeps its name under the race's star name";
    EXPECT_EQ(garden->GetType(), 4) << "toxic";
    EXPECT_STREQ(garden->GetTerrainFile(), "garden.raw");
    EXPECT_STREQ(garden->GetSecondTerrainFile(), "Lush");
    EXPECT_GE(garden->GetOrbitRadius(), 0.1f) << "a random size of its own";
    for (int32_t place : {3, 4}) {
        EXPECT_FALSE(star(0)->GetPlanet(place)->IsActive()) << "the system has three planets";
    }

    // Race 1's system is the second one registered; its best planet becomes the home.
    EXPECT_EQ(star(1)->GetCustomSystemName(), "Elsewhere");
    ASSERT_NE(galaxy->civs[1]->capitalPlanet, nullptr);
    EXPECT_EQ(galaxy->civs[1]->capitalPlanet, star(1)->GetPlanet(0));
    EXPECT_EQ(galaxy->civs[1]->capitalPlanet->GetQuality(), 12);
    EXPECT_TRUE(star(1)->GetPlanet(1)->IsActive());
    EXPECT_EQ(star(1)->GetPlanet(1)->GetName(), "Far1");

    EXPECT_EQ(star(5)->GetCustomSystemName(), "CustomDefault");
    EXPECT_EQ(galaxy->civs[5]->capitalPlanet, star(5)->GetPlanet(0));
    EXPECT_EQ(galaxy->civs[5]->capitalPlanet->GetQuality(), 11);
    for (int32_t place = 1; place < kStarOrbitSlots; ++place) {
        EXPECT_FALSE(star(5)->GetPlanet(place)->IsActive());
    }
}

TEST_F(GalaxyGenerationCivsTest, AHomeSystemIsLookedUpByStarPlanetRaceIdThenDefault) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<CUSTOMPLANETS>
        <A Name="Alpha"><Planet Name="AlphaPrime" Class="9"/></A>
        <B Name="Beta"><Planet Name="BetaPrime" Class="9"/></B>
    </CUSTOMPLANETS>)"));
    AddCustomStarSystems(document.document_element());
    const auto name = [](const CCustomStarSystem* system) { return system != nullptr ? system->name : "none"; };
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("beta", "AlphaPrime", 0)), "Beta");
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("Nowhere", "alphaprime", 1)), "Alpha");
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("", "", 1)), "Beta");
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("", "", -1)), "none") << "race id -1 picks no entry";
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("", "", 5)), "none");
    pugi::xml_document fallback;
    ASSERT_TRUE(fallback.load_string(R"(<CUSTOMPLANETS><C Name="CustomDefault"/></CUSTOMPLANETS>)"));
    AddCustomStarSystems(fallback.document_element());
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("", "", 5)), "CustomDefault");
    EXPECT_EQ(name(classGalaxy::FindHomeStarSystem("", "", -1)), "CustomDefault");
}
