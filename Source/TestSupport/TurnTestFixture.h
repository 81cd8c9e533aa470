// A small galaxy with recording hooks for the tests of the turn engine and its processes: civilizations placed by slot,
// each with the colonies asked for, and the game's process manager emptied after each test.
#pragma once

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "LogCapture.h"
#include "Planets/Colony.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "TestSupport/ComputerTestGame.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/SmallGalaxy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

class TurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks = std::make_unique<TurnTestModelHooks>(folder.Path(), turnHooks);
        ModelServices services = hooks->AsServices();
        services.turn = &turnHooks;
        BeginModelTest(services);
        techTree = nullptr;
        nextPlanetId = 0;
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    }
    void TearDown() override {
        ResetGameProcessManager();
        DestroySmallGalaxy(galaxy);
        EndModelTest();
    }

    // A living civilization in the slot holding the given number of colonies (planet ids from
    // the next free one).
    classCivilization* AddCiv(int32_t slot, int32_t colonies = 1) {
        classCivilization* civ = &PlaceCivilization(*galaxy, slot);
        civ->ResizeTechProgress(kTestTechs);
        civ->techTree = TestTechTree();
        civ->relations.fill(5);
        for (int32_t i = 0; i < colonies; ++i) {
            const int32_t id = nextPlanetId++;
            auto* planet = new classPlanet;
            planet->SetId(id);
            planet->SetOwner(slot);
            planet->SetActive(1);
            galaxy->planets[static_cast<size_t>(id)] = planet;
            auto* colony = new classColony;
            colony->planetId = id;
            colony->planet = planet;
            colony->owner = slot;
            galaxy->colonies[static_cast<size_t>(id)] = colony;
            galaxy->planetCount = nextPlanetId;
        }
        civ->colonyCount = colonies;
        return civ;
    }

    // A tree of four technologies (ids 0-3), each costing 100.
    CTechTree* TestTechTree() {
        if (techTree == nullptr) {
            techTree = galaxy->FindOrAddGameTechTree("TurnTestTree");
            for (int32_t i = 0; i < kTestTechs; ++i) {
                classTech* tech = galaxy->FindOrAddTech(("TurnTech" + std::to_string(i)).c_str());
                tech->cost = 100;
                techTree->AddEntry(galaxy->CreateTechTreeEntry(tech->internalName.c_str(), tech->id, true));
            }
        }
        return techTree;
    }

    int32_t CountProcesses(int32_t type) const {
        std::vector<ProcessPtr> found;
        GameProcessManager().GetProcessesOfType(type, found, false, 0);
        // A process that ended leaves the manager on the next update.
        return static_cast<int32_t>(
            std::count_if(found.begin(), found.end(), [](const ProcessPtr& process) { return !process->IsDead(); }));
    }

    // Frames of the process manager and the driver.
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            GameProcessManager().UpdateProcesses(16);
            galaxy->UpdateTurn(0.016f);
        }
    }

    LogCapture log;
    TempFolder folder;
    RecordingTurnHooks turnHooks;
    std::unique_ptr<TurnTestModelHooks> hooks;
    std::unique_ptr<classGalaxy> galaxy;
    int32_t nextPlanetId = 0;
    CTechTree* techTree = nullptr;
    static constexpr int32_t kTestTechs = 4;
};
