// Galaxy generation with civilizations: every major race of the setup gets a home planet and its
// three starting ships at every standard size, one seed gives one galaxy, relations follow the
// setup, and KillGame leaves no civilization, ship or map object behind.
#include "Civs/Civilization.h"
#include "Foundation/MemPools.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "MapTestSupport.h"
#include "Rules/RaceConfig.h"
#include "Rules/StarType.h"

#include <map>
#include <set>
#include <string>

namespace {

const char* const kStartingDesigns[] = {"ColonyShip", "SurveyShip", "SpaceMiner"};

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
        SeedRuntimeRandom(seed);
        const int32_t result = galaxy->CreateGalaxy(&setup);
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

TEST_F(GalaxyGenerationCivsTest, EveryMajorRaceGetsAHomeAndThreeStartingShipsAtEverySize) {
    for (int32_t size = 0; size <= 6; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        ASSERT_NE(Generate(Setup(size), 17u + static_cast<uint32_t>(size)), 0);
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
            roles[ship->GetOwner()].insert(ship->nAIAssignment);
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
    }
}

TEST_F(GalaxyGenerationCivsTest, OneSeedGivesOneGalaxyWithItsCivilizations) {
    for (int32_t size : {0, 3, 6}) {
        SCOPED_TRACE("size " + std::to_string(size));
        ASSERT_NE(Generate(Setup(size), 4242u), 0);
        const std::vector<uint8_t> first = Fingerprint();
        ASSERT_NE(Generate(Setup(size), 4242u), 0);
        EXPECT_EQ(Fingerprint(), first);
        ASSERT_NE(Generate(Setup(size), 4243u), 0);
        EXPECT_NE(Fingerprint(), first) << "another seed gives another galaxy";
    }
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
