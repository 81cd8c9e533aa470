// CScenario::FindMetCondition, which the turn engine's victory check asks.
#include "Saves/Scenario.h"
#include "Saves/ScenarioEvents.h"

// Asks the events in list order and stops at the first one met; kind and outcome are written only
// then, otherwise left untouched.
bool CScenario::FindMetCondition(classGalaxy& galaxy, int32_t& kind, int32_t& outcome) {
    for (const std::unique_ptr<CXREvent>& event : m_events) {
        if (event != nullptr && event->Check(galaxy)) {
            kind = event->GetKind();
            outcome = event->GetOutcome();
            return true;
        }
    }
    return false;
}
