// The small game the saved-game readers' fuzz target loads into and its seed maker saves: a map of
// three sectors with a star, two planets, a colony, two civilizations, a treaty and a rally point.
#pragma once

#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Galaxy/Galaxy.h"
#include "Model/ModelReset.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"

namespace fuzz {

inline classGalaxy& SavesGalaxy() {
    static classGalaxy* galaxy = [] {
        ResetModelState();
        auto* made = new classGalaxy;
        SetGalaxy(made);
        made->SetGalaxySize(3, 1);
        return made;
    }();
    return *galaxy;
}

// Fills the galaxy with the small game (after whatever it held is destroyed).
inline void MakeSmallGame(classGalaxy& galaxy) {
    galaxy.KillGame();
    galaxy.SetGalaxySize(3, 1);
    galaxy.improvementDb = galaxy.improvementDb ? galaxy.improvementDb : new CPlanetImpDatabase();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    auto* star = galaxy.CreateStarObject(0);
    star->MoveToTile(7, 7);
    galaxy.stars[0] = star;
    galaxy.starCount = 1;
    for (int32_t id = 0; id < 2; ++id) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetSectorMapper(mapper);
        planet->MoveToTile(8 + id, 7);
        planet->SetStarId(0);
        galaxy.planets[static_cast<size_t>(id)] = planet;
    }
    galaxy.planetCount = 2;
    galaxy.planets[0]->SetOwner(0);
    galaxy.planets[0]->SetColonised(1);
    auto* colony = new classColony;
    colony->colonyId = 0;
    colony->SetPlanet(0);
    colony->owner = 0;
    galaxy.colonies[0] = colony;
    for (int32_t slot : {0, 1}) {
        auto* civ = new classCivilization(slot);
        civ->slotIndex = slot;
        civ->raceID = slot;
        civ->displayName = slot == 0 ? "Settlers" : "Traders";
        civ->dialogueTag = "Generic";
        galaxy.civs[static_cast<size_t>(slot)] = civ;
        galaxy.raceSlot[static_cast<size_t>(slot)] = slot;
    }
    ITreaty* treaty = CDeclareWarTreaty::Create(galaxy.civs[1], galaxy.civs[0]);
    treaty->SetActive(true);
    galaxy.civs[0]->AddTreaty(treaty);
    galaxy.civs[1]->AddTreaty(treaty);
    treaty->Release();
    galaxy.CreateRallyPoint(0)->MoveToTile(2, 3);
    g_currentPlayer = 0;
    galaxy.turn = 12;
}

} // namespace fuzz
