// What the map objects do when a ship reaches them, and their other rules that rest on the ships'
// and the civilizations' own rules: claiming resources and crystals, gathering at rally points,
// the space trucks' work on asteroid fields and mining bases, and the agent's improvement name.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Planets/Agent.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/Tech.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <vector>

namespace {
// The civilization ability that lets rally points gather ships into fleets.

void RefreshContextOfSelected(const classStarShip* ship) {
    if (ship->IsSelected()) {
        InterfaceHooks().RefreshMainScreenContext();
    }
}
} // namespace

// Only the current player's ships go through the cost check, the prompt and the refusal message
// here; ships of other owners go straight to ExecuteConstructOrder, so no popup is raised from
// this method for them.
void classResource::OnShipArrived(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (ship->GetOwner() == g_currentPlayer) {
        if (ship->CanAffordStarbase(this, nullptr)) {
            // Asks before building unless the preference is set to 0; the fallback of 1 keeps the
            // prompt on when nothing is stored.
            if (GameFolders().Preferences().GetInt("Prompts", "PromptToHarvestResource", 1) != 0) {
                PopupHooks().AskBuildStarbaseOnResource(ship, this);
            } else {
                ship->BuildStarbase(kStarbaseMining, this, nullptr);
            }
        } else {
            PopupHooks().ReportCannotAffordStarbase(ship);
        }
    } else {
        ship->ExecuteConstructOrder(this, nullptr);
    }
    RefreshContextOfSelected(ship);
}

// Follows the same split as the resource's method, but the current player's ship builds at once,
// without a prompt.
void CAscensionCrystal::OnShipArrived(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (ship->GetOwner() == g_currentPlayer) {
        if (ship->CanAffordStarbase(nullptr, this)) {
            ship->BuildStarbase(kStarbaseAscension, nullptr, this);
        } else {
            PopupHooks().ReportCannotAffordStarbase(ship);
        }
    } else {
        ship->ExecuteConstructOrder(nullptr, this);
    }
    RefreshContextOfSelected(ship);
}

// A ship turned away here, because of its owner, a trade route or being a starbase that cannot
// move, returns before ClearOrders and so keeps its orders.
void classRallyPoint::OnShipArrived(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr || ship->GetOwner() != m_owner || ship->IsOnTradeRoute() ||
        (ship->IsStarbase() && !ship->IsMobileStarbase(false))) {
        return;
    }
    if (m_mode == kRallyGatherFleets) {
        classCivilization* civ = galaxy->GetCivilization(m_owner);
        // Gathering needs a logistics bonus of at least 1. Without it the method returns early,
        // and the ship's orders are left as they were.
        if (civ == nullptr || civ->GetAbilityBonus(kAbilityLogistics) < 1) {
            return;
        }
        // An arriving fleet takes in ships at the point. A single ship instead looks for a fleet
        // to join, and one that already belongs to a fleet is left there.
        if (ship->IsFleet()) {
            static_cast<CFleet*>(ship)->GatherShipsAt(m_position, 1, 0);
        } else if (!ship->IsInFleet()) {
            std::vector<classStarShip*> fleets;
            if (m_sectorMapper) {
                m_sectorMapper->CollectFleetsAt(m_position, fleets, m_owner);
            }
            for (classStarShip* fleet : fleets) {
                // The first living fleet that accepts the ship gets it; a refusal from AddShip
                // moves on to the next. The cast relies on CollectFleetsAt listing nothing but
                // CFleet objects.
                if (!fleet->IsDestroyed() && static_cast<CFleet*>(fleet)->AddShip(ship)) {
                    break;
                }
            }
            // Still true when there was no fleet on the tile or every one refused, so a new fleet
            // is formed from what stands there.
            if (!ship->IsInFleet()) {
                galaxy->FormFleetAtTile(GetTileX(), GetTileY(), m_owner, -1);
            }
        }
    } else if (m_mode == kRallyAutoAttack) {
        ship->SetAutoAttack();
    }
    // Reached in every mode once the ship has been accepted, so the order that brought it here is
    // finished and does not run again.
    ship->ClearOrders(1);
    RefreshContextOfSelected(ship);
}

// Any ship that arrives loses its remaining moves, but only a space truck sent to this very field
// starts work; one passing over it on the way to another target does not.
void CAsteroidField::OnShipArrived(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (ship->IsSpaceTruck() && ship->pTargetAsteroidField == this) {
        ship->UseSpaceTruck(this, ship->GetDefaultTruckImprovement());
    }
    ship->SetMovesLeft(0);
}

void CAsteroidFieldMiningBase::OnShipArrived(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    ship->SetMovesLeft(0);
    // The report argument is 0, so a truck that arrives while the technology is missing raises no
    // message.
    if (ship->IsSpaceTruck() && ship->pTargetMiningBase == this && CanUpgrade(0)) {
        ship->UseSpaceTruckOnMiningBase(this);
    }
}

// Gives 0 when there is no galaxy or the base's owner has no civilization.
float CAsteroidFieldMiningBase::GetLocalInfluence() const {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy ? galaxy->GetCivilization(m_owner) : nullptr;
    return civ ? civ->GetInfluencePressure(GetTileY(), GetTileX(), 0) : 0.0f;
}

// Adds one condition to CanUpgradeUnworked: no upgrade may start while the field is already
// targeted. Call the other method to ask about module and technology alone.
int32_t CAsteroidFieldMiningBase::CanUpgrade(int32_t report) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->IsAsteroidFieldTargeted(m_asteroidFieldId)) {
        return 0;
    }
    return CanUpgradeUnworked(report);
}

// Returns 1 when there is a next module and its owner has the technology it needs. The owner must
// have a technology tree even if the module requires nothing, as that check comes first.
int32_t CAsteroidFieldMiningBase::CanUpgradeUnworked(int32_t report) const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || m_nextModule == nullptr) {
        return 0;
    }
    classCivilization* civ = galaxy->GetCivilization(m_owner);
    if (civ == nullptr || civ->GetTechTree() == nullptr) {
        return 0;
    }
    const std::string& required = m_nextModule->GetTechRequirement();
    if (required.empty()) {
        return 1;
    }
    const classTech* tech = galaxy->FindTech(required.c_str(), true);
    // The technology must be both allowed to the civilization and already known; a name that
    // FindTech does not find counts as missing.
    if (tech != nullptr && civ->IsTechAllowed(tech) && civ->HasTech(tech->id)) {
        return 1;
    }
    // Only a missing technology is reported; the earlier failures, such as having no next module,
    // return 0 silently.
    if (report) {
        InterfaceHooks().ReportMissingTech(m_nextModule->GetDisplayName(), required);
    }
    return 0;
}

// Every living ship on the base's tile that belongs to another owner is stopped and moved off; the
// base owner's own ships stay.
void CAsteroidFieldMiningBase::PushForeignShipsAside() {
    std::vector<classStarShip*> ships;
    if (m_sectorMapper == nullptr) {
        return;
    }
    // The ships are gathered into a separate vector first, so moving them off the tile does not
    // disturb the loop.
    m_sectorMapper->GetShipsAt(m_position, ships, -1, 0);
    for (classStarShip* ship : ships) {
        if (!ship->IsDestroyed() && ship->GetOwner() != m_owner) {
            ship->CancelConstruction();
            ship->StepAside();
        }
    }
}

void classAgent::SetTile(classPlanet* planet, int32_t x, int32_t y) {
    m_planet = planet;
    m_planetId = planet ? planet->GetId() : -1;
    m_tileX = x;
    m_tileY = y;
    // Set before the lookup, so that a null planet, a missing surface, an empty tile or an
    // improvement without a name gives this text and not the name from the previous tile.
    m_improvementName = "No Improvement";
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    if (IPlanetImprovement* improvement = surface ? surface->GetImprovement(x, y) : nullptr) {
        std::string name;
        if (improvement->GetInternalName(name)) {
            m_improvementName = name;
        }
    }
}
