// classGalaxy::IsCivsTurnPhase, which the ships and the rally points call.
#include "Galaxy/Galaxy.h"

namespace {
constexpr int32_t kPhasePlayer = 0;
constexpr int32_t kPhaseComputers = 2;
} // namespace

bool classGalaxy::IsCivsTurnPhase(int32_t slot) const {
    if (turnPhase == kPhasePlayer) {
        return slot == g_currentPlayer;
    }
    return turnPhase == kPhaseComputers && slot != g_currentPlayer;
}
