// CScenario::GetStarTargetPlanets: what a terror star's strike reads of the scenario's objectives.
#include "Saves/Scenario.h"
#include "Saves/ScenarioEvents.h"

std::vector<std::string> CScenario::GetStarTargetPlanets() {
    std::vector<std::string> names;
    for (const std::unique_ptr<CXREvent>& event : m_events) {
        if (event != nullptr && event->GetKind() == kEventStarDestroyed) {
            names.push_back(static_cast<const CStarElimEvent&>(*event).planetName);
        }
    }
    return names;
}
