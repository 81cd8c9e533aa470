// Stopping the presentation processes that still hold an object the purge is about to free.
#include "Battles/ObjectProcesses.h"

#include "Battles/BattleProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/AsteroidFieldMiningBase.h"

#include <array>
#include <span>
#include <vector>

namespace {
// The kinds by number: the battle scenes define them above the model.
constexpr std::array<int32_t, 6> kShipProcessKinds = {18, 16, 20, 10, 21, 22};
constexpr std::array<int32_t, 4> kMiningBaseProcessKinds = {20, 10, 51, 50};
} // namespace

void KillProcessesReferringTo(const XRObject* object) {
    if (object == nullptr) {
        return;
    }
    const std::span<const int32_t> kinds = dynamic_cast<const CAsteroidFieldMiningBase*>(object) != nullptr
                                               ? std::span<const int32_t>(kMiningBaseProcessKinds)
                                               : std::span<const int32_t>(kShipProcessKinds);
    std::vector<ProcessPtr> found;
    for (int32_t kind : kinds) {
        GameProcessManager().GetProcessesOfType(kind, found, true, kCompositeProcessType);
    }
    for (const ProcessPtr& process : found) {
        const auto* holder = dynamic_cast<const IObjectProcess*>(process.Get());
        if (holder != nullptr && !process->IsDead() && holder->RefersTo(object)) {
            process->Kill();
        }
    }
}
