// A generated galaxy with civilizations, colonies, rally points and treaties made by the test,
// the saved-game image of it, and readers of that image's outline.
#pragma once

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/HeightField.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/RallyPoint.h"
#include "TestSupport/MapTestSupport.h"
#include "Galaxy/GameModeInfo.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/AnomalyType.h"
#include "Rules/ResourceType.h"
#include "Rules/StarType.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameFormat.h"
#include "Saves/Scenario.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

inline std::vector<uint8_t> SaveImageOf(classGalaxy& galaxy) {
    // Sized as the writer sizes its buffer: growing a few bytes at a time copies the image over and over.
    constexpr uint32_t kImageCapacity = 4u << 20;
    MemBuffer buffer(kImageCapacity, kImageCapacity, &GetMemPool(MemPool::UIGame));
    EXPECT_TRUE(galaxy.BuildSaveImage(buffer));
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// The 20-byte name field of a section.
inline std::vector<uint8_t> NameField(const char* name) {
    std::vector<uint8_t> field(savegame::kNameBytes, 0);
    std::memcpy(field.data(), name, std::strlen(name));
    return field;
}

// Where the name field stands at or after from; npos when it does not.
inline size_t FindName(const std::vector<uint8_t>& image, const char* name, size_t from = 0) {
    const std::vector<uint8_t> field = NameField(name);
    auto at = std::search(image.begin() + static_cast<std::ptrdiff_t>(from), image.end(), field.begin(), field.end());
    return at == image.end() ? std::string::npos : static_cast<size_t>(at - image.begin());
}

template <class T> T ValueAt(const std::vector<uint8_t>& image, size_t offset) {
    T value{};
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// Every sample of a height field, row by row; empty without a field.
inline std::vector<float> HeightsOf(IHeightField* field) {
    std::vector<float> values;
    if (field != nullptr) {
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                values.push_back(field->GetValue(x, y));
            }
        }
    }
    return values;
}

class SaveGameTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        SetGameModeInfo(&mode);
        for (const char* name : {"Yellow", "Orange", "Rich", "Blue", "White", "Poor", "Dwarf"}) {
            galaxy->AddStarType(name);
        }
        for (int32_t i = 0; i < 4; ++i) {
            galaxy->FindOrCreateAnomalyType(("Anomaly" + std::to_string(i)).c_str());
        }
        for (int32_t id = 1; id <= 3; ++id) {
            galaxy->FindOrAddResourceType(("Resource" + std::to_string(id)).c_str(), id);
        }
        galaxy->improvementDb = new CPlanetImpDatabase();
    }
    void TearDown() override {
        ReleaseHeld();
        SetGameModeInfo(nullptr);
        MapTest::TearDown();
    }
    void ReleaseHeld() {
        if (galaxy->campaign != nullptr) {
            galaxy->campaign->Release();
            galaxy->campaign = nullptr;
        }
        if (galaxy->scenario != nullptr) {
            galaxy->scenario->Release();
            galaxy->scenario = nullptr;
        }
    }

    // A generated galaxy of the size index with three civilizations, colonies on some planets,
    // rally points and a treaty.
    void MakeGame(int32_t size = 1, uint32_t seed = 77) {
        SeedRuntimeRandom(seed);
        NewGameSetup setup;
        setup.galaxySize = size;
        ASSERT_NE(galaxy->CreateGalaxy(&setup), 0);
        mapper = GetGlobalSectorMapper();
        g_currentPlayer = 0;
        galaxy->turn = 50;
        galaxy->dataChecksumA = "rules-digest";
        galaxy->gameOptions = {0, 1, 1, 0, 1, 1, 0};
        galaxy->builtWonders = {3, 9};
        for (int32_t slot : {0, 1, 4}) {
            auto* civ = new classCivilization(slot);
            civ->slotIndex = slot;
            civ->raceID = slot;
            civ->displayName = "Civ" + std::to_string(slot);
            civ->taxRate = 40 + slot;
            civ->civType = kCivTypeMajor;
            civ->dialogueTag = "Generic";
            galaxy->civs[static_cast<size_t>(slot)] = civ;
            galaxy->raceSlot[static_cast<size_t>(slot)] = slot;
        }
        int32_t colonies = 0;
        for (int32_t id = 0; id < galaxy->planetCount && colonies < 6; ++id) {
            classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            if (planet == nullptr || !planet->IsActive()) {
                continue;
            }
            const int32_t owner = colonies % 2 == 0 ? 0 : 1;
            planet->SetOwner(owner);
            planet->SetColonised(1);
            auto* colony = new classColony();
            colony->colonyId = id;
            colony->SetPlanet(id);
            colony->owner = owner;
            colony->population = static_cast<uint32_t>(100 + id);
            galaxy->colonies[static_cast<size_t>(id)] = colony;
            ++colonies;
        }
        galaxy->CreateRallyPoint(0)->MoveToTile(3, 4);
        galaxy->CreateRallyPoint(1)->MoveToTile(6, 2);
        ITreaty* treaty = CShareEconomyTreaty::Create(galaxy->civs[0], galaxy->civs[1], 10);
        treaty->SetActive(true);
        galaxy->civs[0]->AddTreaty(treaty);
        galaxy->civs[1]->AddTreaty(treaty);
        treaty->Release();
        // What a turn leaves settled: the zones of control and each civilization's sums.
        mapper->UpdateZoc(galaxy.get());
        for (classCivilization* civ : galaxy->civs) {
            if (civ != nullptr) {
                if (civ->dialogueTag.empty()) {
                    civ->dialogueTag = "Generic";
                }
                civ->RecalcAllAbilities();
                civ->CalcGrossIncome(0);
                civ->CalcTotalExpenses();
            }
        }
    }

    // Loads the image into the galaxy as a file would be.
    int32_t Load(const std::vector<uint8_t>& image, bool lateVersion66 = false) {
        return galaxy->LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), lateVersion66);
    }

    CGameModeInfo mode;
};
