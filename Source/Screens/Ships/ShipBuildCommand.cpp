// The Build command shared by the ship details screen and the fleet manager.
#include "Screens/Ships/ShipBuildCommand.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Shell/MessageCatalogue.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Shell/ScreenRequests.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

namespace {
// The kind of a mining starbase on a resource.
constexpr int32_t kResourceStarbaseKind = 3;
// A sector holds at most this many ordinary starbases of one owner.
constexpr int32_t kStarbasesPerSector = 4;
} // namespace

ShipTileMining FindTileMining(const classStarShip& ship) {
    const CSectorMapper* mapper = ship.GetSectorMapper();
    if (mapper == nullptr) {
        return {};
    }
    return {static_cast<CAsteroidField*>(mapper->GetAsteroidFieldInTile(ship.GetTileX(), ship.GetTileY())),
            static_cast<CAsteroidFieldMiningBase*>(mapper->GetMiningBaseInTile(ship.GetTileX(), ship.GetTileY()))};
}

int32_t CountOrdinaryStarbasesInSector(int32_t owner, int32_t sectorKey) {
    int32_t count = 0;
    const classGalaxy* galaxy = GameView::Galaxy();
    for (classStarShip* s = galaxy != nullptr ? galaxy->GetFirstShip() : nullptr; s != nullptr;
         s = static_cast<classStarShip*>(s->GetNext())) {
        const classStarbase* base = s->GetStarbase();
        if (base != nullptr && s->IsDestroyed() == 0 && s->GetOwner() == owner && s->GetSectorKey() == sectorKey &&
            base->nType != kStarbaseMining && base->nType != kStarbaseAscension) {
            ++count;
        }
    }
    return count;
}

ShipBuildOutcome RunShipBuildCommand(classStarShip& ship, bool canCancel) {
    CSectorMapper* mapper = ship.GetSectorMapper();
    if (mapper == nullptr) {
        return ShipBuildOutcome::Done;
    }
    // The lookups answer the n-th object on the tile, counting from 1.
    int32_t n = 1;
    auto* field = static_cast<CAsteroidField*>(mapper->FindAsteroidFieldAt(ship.GetPosition(), n, 0));
    n = 1;
    auto* base = static_cast<CAsteroidFieldMiningBase*>(mapper->FindMiningBaseAt(ship.GetPosition(), n, 0));
    // The Build command sets the truck to work: the field comes from the changeable galaxy.
    classGalaxy* galaxy = GameActions::Galaxy();
    if (ship.IsSpaceTruck()) {
        if (canCancel && ship.IsConstructing()) {
            ship.CancelConstruction();
            return ShipBuildOutcome::ConstructionCancelled;
        }
        if (field != nullptr && field->CanBeMinedBy(ship.GetOwner()) != 0) {
            // The player chooses the kind of base in the mining base dialog; its Accept sets the
            // truck to work. Others build the default kind at once.
            if (ship.GetOwner() == g_currentPlayer) {
                QueueMiningBaseDialog(&ship, field);
            } else {
                ship.UseSpaceTruck(field, ship.GetDefaultTruckImprovement());
            }
            return ShipBuildOutcome::Done;
        }
        if (base != nullptr && base->CanUpgrade(0) != 0 && galaxy != nullptr &&
            galaxy->GetAsteroidField(base->GetAsteroidFieldId()) != nullptr) {
            ship.UseSpaceTruck(galaxy->GetAsteroidField(base->GetAsteroidFieldId()), ship.GetDefaultTruckImprovement());
            return ShipBuildOutcome::Done;
        }
        ship.SetAutoImprove(ship.bAutoImprove == 0);
        InterfaceHooks().RefreshMainScreenContext();
        return ShipBuildOutcome::AutoImproveFlipped;
    }
    if (field != nullptr || base != nullptr) {
        if (ship.GetOwner() == g_currentPlayer) {
            QueueTitledMessageBox(" ", GameString("Dialog", "StarbaseError_1.12"), nullptr, nullptr);
        }
        ship.ClearOrders(0);
        return ShipBuildOutcome::Done;
    }
    n = 1;
    classStarShip* starbase = mapper->FindStarbaseAt(ship.GetPosition(), n, 0);
    n = 1;
    auto* resource = static_cast<classResource*>(mapper->FindResourceAt(ship.GetPosition(), n, 0));
    // The player chooses in the options whether to be asked first (asked unless switched off).
    const auto promptOn = [](const char* key) { return GameFolders().Preferences().GetInt("Prompts", key, 1) != 0; };
    if (starbase != nullptr) {
        if (ship.CanUpgradeStarbase(starbase)) {
            if (promptOn("PromptToUpgradeStarbase")) {
                AskUpgradeStarbase(&ship, starbase);
            } else {
                ship.UpgradeStarbase(starbase);
            }
        }
        return ShipBuildOutcome::Done;
    }
    if (ship.CanAffordStarbase(resource, nullptr) == 0) {
        PopupHooks().ReportCannotAffordStarbase(&ship);
        return ShipBuildOutcome::Done;
    }
    if (resource != nullptr) {
        if (promptOn("PromptToHarvestResource")) {
            PopupHooks().AskBuildStarbaseOnResource(&ship, resource);
        } else {
            ship.BuildStarbase(kResourceStarbaseKind, resource, nullptr);
            InterfaceHooks().RefreshMainScreenContext();
        }
        return ShipBuildOutcome::Done;
    }
    if (CountOrdinaryStarbasesInSector(ship.GetOwner(), ship.GetSectorKey()) >= kStarbasesPerSector) {
        QueueTitledMessageBox(" ", GameString("Dialog", "StarbaseError_1.11"), nullptr, nullptr);
        return ShipBuildOutcome::Done;
    }
    ShowStarbaseWindow(&ship);
    return ShipBuildOutcome::Done;
}
