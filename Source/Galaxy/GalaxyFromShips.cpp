// classGalaxy::IsCivsTurnPhase and FormFleetAtTile, which the ships and the rally points call.
#include "Galaxy/Galaxy.h"

#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/Fleet.h"
#include "Turn/StoryGenerator.h"

#include <new>

namespace {
constexpr int32_t kPhasePlayer = 0;
constexpr int32_t kPhaseComputers = 2;
constexpr int32_t kStoryFleetFormed = 114;
// The counter of fleetCounters that numbers ships and fleets alike.
constexpr size_t kNextFleetIdCounter = 0;
} // namespace

bool classGalaxy::IsCivsTurnPhase(int32_t slot) const {
    if (turnPhase == kPhasePlayer) {
        return slot == g_currentPlayer;
    }
    return turnPhase == kPhaseComputers && slot != g_currentPlayer;
}

CFleet* classGalaxy::FormFleetAtTile(int32_t column, int32_t row, int32_t owner, int32_t number) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return nullptr;
    }
    const Vec3 position{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
    CFleet* fleet = nullptr;
    std::vector<classStarShip*> fleets;
    mapper->CollectFleetsInTile(column, row, fleets, owner);
    for (classStarShip* candidate : fleets) {
        if (candidate->nFleetID == number) {
            fleet = static_cast<CFleet*>(candidate);
            break;
        }
    }
    std::vector<classStarShip*> ships;
    if (mapper->GetShipsInTile(column, row, ships, owner, 1) == 0) {
        return nullptr;
    }
    if (fleet == nullptr) {
        fleet = new (std::nothrow) CFleet;
        if (fleet == nullptr) {
            return nullptr;
        }
        // A fleet takes the next number, not the one asked for.
        const int32_t id = fleetCounters[kNextFleetIdCounter]++;
        fleet->nAbilities = kShipAbilityFleet;
        fleet->SetOwner(owner);
        fleet->SetId(id);
        fleet->nFleetID = id;
        fleet->SetUniqueKey(FormatText("Fleet%lu", static_cast<unsigned long>(id)));
        fleet->SetSectorMapper(mapper);
        fleet->SetPosition(position);
        fleet->SetActive(1);
        fleet->UpdateSector();
        fleet->AddToList(shipList);
    }
    fleet->GatherShipsAt(fleet->GetPosition(), 1, 0);
    if (fleet->GetMemberCount() == 0) {
        fleet->Destroy(0);
        return nullptr;
    }
    if (fleet->CanMove() && IsCivsTurnPhase(owner)) {
        QueueShipMove(fleet);
    }
    if (storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStoryFleetFormed, turn, column, row);
        event->AddPlayer(owner, -1);
        event->AddNumber(static_cast<int32_t>(fleet->GetMemberCount()), -1);
        event->AddText(fleet->GetName(), -1);
        storyGenerator->AddEvent(event);
    }
    return fleet;
}
