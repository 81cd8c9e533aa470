// A small galaxy for the civilization tests: real civilizations in chosen slots, technologies
// with a game tech tree, planets with colonies, ships, recording hooks and a captured log.
#pragma once

#include "Civs/Civilization.h"
#include "Civs/Lease.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "TestSupport/SmallGalaxy.h"
#include "Turn/StoryGenerator.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class CivTest : public ::testing::Test {
protected:
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    }
    void TearDown() override {
        FreeShipsTheGalaxyMade();
        for (classStarShip* ship : ships) {
            if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
                mapper->RemoveShip(ship);
            }
            delete ship;
        }
        ships.clear();
        galaxy->shipList = nullptr;
        galaxy->ShipListChanged();
        delete galaxy->storyGenerator;
        galaxy->storyGenerator = nullptr;
        DestroySmallGalaxy(galaxy);
        EndModelTest();
    }

    // A payment agreement of the civilization: positive amounts received, negative paid.
    static classPayment* AddPayment(classCivilization& civ, int32_t amount, int32_t turnsLeft, int32_t partner = -1) {
        auto* payment = new classPayment;
        payment->amount = amount;
        payment->turnsLeft = turnsLeft;
        payment->partner = partner;
        civ.AddPayment(payment);
        return payment;
    }

    // Ships the galaxy made during a test (fleets, squadrons) are not among the fixture's ships:
    // they leave the list and the map and are freed.
    void FreeShipsTheGalaxyMade() {
        std::vector<classStarShip*> made;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (std::find(ships.begin(), ships.end(), ship) == ships.end()) {
                made.push_back(ship);
            }
        }
        for (classStarShip* ship : made) {
            ship->RemoveFromList(galaxy->shipList);
            galaxy->ShipUnlinked(ship);
            if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
                mapper->RemoveShip(ship);
            }
            delete ship;
        }
    }

    // A living civilization of the slot, reset, with a display name.
    classCivilization& Civ(int32_t slot, const std::string& displayName = "") {
        return PlaceCivilization(*galaxy, slot, displayName);
    }

    // A technology of the galaxy (id = its place) and its entry in the shared game tree.
    classTech& Tech(const std::string& techName, int32_t cost = 100, int32_t alignment = 3,
                    std::vector<int32_t> prerequisites = {}) {
        classTech* tech = galaxy->FindOrAddTech(techName.c_str());
        tech->displayName = techName;
        tech->cost = cost;
        tech->alignment = alignment;
        for (int32_t id : prerequisites) {
            tech->AddPrerequisite(id);
        }
        CTechTreeEntry* entry = galaxy->CreateTechTreeEntry(techName.c_str(), tech->id, true);
        Tree().AddEntry(entry);
        return *tech;
    }
    // The game tree every test civilization shares (made once: finding it again by name empties it).
    CTechTree& Tree() {
        if (tree == nullptr) {
            tree = galaxy->FindOrAddGameTechTree("TestTree");
        }
        return *tree;
    }
    CTechTreeEntry& Entry(int32_t id) { return *Tree().FindEntryByID(id, true); }
    // Gives the civilization the tree and a progress table for every technology.
    void UseTree(classCivilization& civ) {
        civ.techTree = &Tree();
        civ.ResizeTechProgress(galaxy->techCount);
    }

    // A planet with a colony of the owner.
    classPlanet& Colony(int32_t id, int32_t owner, int32_t population = 1000, const std::string& planetName = "") {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetName(planetName.empty() ? "Planet" + std::to_string(id) : planetName);
        planet->SetOwner(owner);
        planet->SetActive(1);
        planet->SetColonised(1);
        galaxy->planets[static_cast<size_t>(id)] = planet;
        galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        auto* colony = new classColony;
        colony->planetId = id;
        colony->colonyId = id;
        colony->planet = planet;
        colony->owner = owner;
        colony->population = population;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        return *planet;
    }

    // A commissioned ship of the owner in the galaxy's ship list.
    classStarShip& Ship(int32_t owner, int32_t attack, int32_t defense = 0, uint32_t abilities = kShipAbilityAttack) {
        auto* ship = new classStarShip;
        ship->SetOwner(owner);
        ship->SetId(static_cast<int32_t>(ships.size()));
        ship->SetName("Ship" + std::to_string(ships.size()));
        // The design carries the numbers: a ship's attack and defence come from its design.
        designs.push_back(std::make_unique<classShipTypes>());
        classShipTypes* design = designs.back().get();
        design->currentStats.attack.x = static_cast<float>(attack);
        design->currentStats.defense.x = static_cast<float>(defense);
        design->currentStats.abilityFlags = abilities;
        ship->pShipType = design;
        ship->nAbilities = abilities;
        ship->bCommissioned = 1;
        ship->AddToList(galaxy->shipList);
        galaxy->ShipLinked(ship);
        ships.push_back(ship);
        return *ship;
    }

    // The galaxy keeps a story; the events it records.
    CStoryGenerator& Story() {
        if (galaxy->storyGenerator == nullptr) {
            galaxy->storyGenerator = new CStoryGenerator;
        }
        return *galaxy->storyGenerator;
    }
    std::vector<int32_t> StoryKinds() {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; galaxy->storyGenerator && i < galaxy->storyGenerator->GetEventCount(); ++i) {
            kinds.push_back(galaxy->storyGenerator->GetEvent(i)->GetStoryId());
        }
        return kinds;
    }

    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks{folder.Path()};
    std::unique_ptr<classGalaxy> galaxy;
    std::vector<classStarShip*> ships;
    std::vector<std::unique_ptr<classShipTypes>> designs;
    CTechTree* tree = nullptr;
};
