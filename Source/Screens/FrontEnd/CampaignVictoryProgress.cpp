// A campaign mission's progress towards its win.
#include "Screens/FrontEnd/CampaignVictoryProgress.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Saves/Scenario.h"
#include "Saves/ScenarioEvents.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Reduces a scenario's victory objectives to one percentage. CampaignVictoryProgress walks the
// scenario's events, EventValue picks a formula by event kind, and the largest result is returned.
// The three formula functions take plain numbers, while the helpers in the unnamed namespace
// gather those numbers from the galaxy and the event. An empty optional marks an objective that
// has nothing to measure.
uint32_t RaceEliminationProgress(int32_t habitablePlanets, int32_t held) {
    if (habitablePlanets <= 0) {
        return 0;
    }
    // With 8 habitable planets and 2 held this is 100 - 12.5 x 2 = 75; with 3 and 1 it is 66.67,
    // cut to 66.
    const float value = 100.0f - (100.0f / static_cast<float>(habitablePlanets)) * static_cast<float>(held);
    // The clamp must come before the cast, because converting a negative float to an unsigned type
    // is undefined.
    return value <= 0.0f ? 0u : static_cast<uint32_t>(value);
}

std::optional<uint32_t> RelationProgress(int32_t relation, int32_t target, int32_t mode) {
    if (relation == 0) {
        return std::nullopt;
    }
    if ((mode == 0 && relation < target) || (mode == 1 && relation > target)) {
        return 100u;
    }
    // Relation 5 against target 3 in mode 0 is 2 steps away and gives (1 - 2/8) x 100 = 75; 8 or
    // more steps give 0.
    const float value = (1.0f - static_cast<float>(std::abs(target - relation)) / 8.0f) * 100.0f;
    return value <= 0.0f ? 0u : static_cast<uint32_t>(value);
}

std::optional<uint32_t> CountProgress(int32_t count, int32_t target) {
    if (count == 0) {
        return std::nullopt;
    }
    if (target <= 0) {
        return 0u;
    }
    // The whole-number division comes first, so progress moves in steps of 100: 3 of 4 gives 0, 4
    // of 4 gives 100.
    return static_cast<uint32_t>(std::max(0, count / target) * 100);
}

namespace {
uint32_t EliminationValue(const classGalaxy& galaxy, CXREvent& event) {
    if (event.Check(galaxy)) {
        return 100;
    }
    // A race without a civilization in this galaxy counts as eliminated.
    const classCivilization* target = galaxy.GetCivilizationByRace(event.race);
    if (target == nullptr || galaxy.GetCivilization(g_currentPlayer) == nullptr) {
        return 100;
    }
    int32_t habitable = 0;
    int32_t held = 0;
    for (const classPlanet* planet : galaxy.planets) {
        if (planet == nullptr) {
            continue;
        }
        habitable += planet->GetMaxPopulation() > 0 ? 1 : 0;
        // Planets that cannot hold population count here too, so held can exceed habitable; 5
        // against 4 gives -25, which the formula turns into 0.
        held += planet->GetOwner() == target->GetSlot() ? 1 : 0;
    }
    // Colony ships count only once the race has no planets. With 10 habitable planets and one such
    // ship left, progress is 90.
    if (held == 0) {
        for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            held += ship->GetOwner() == target->GetSlot() && !ship->IsDestroyed() && ship->CanColonize() ? 1 : 0;
        }
    }
    return RaceEliminationProgress(habitable, held);
}

std::optional<uint32_t> EventValue(const classGalaxy& galaxy, CXREvent& event) {
    switch (event.GetKind()) {
    case kEventRaceEliminated:
        return EliminationValue(galaxy, event);
    case kEventRelation: {
        // The casts in this switch rely on GetKind naming the event's concrete class.
        auto& goal = static_cast<CDiploRelationEvent&>(event);
        const classCivilization* human = galaxy.GetCivilization(g_currentPlayer);
        const classCivilization* other = galaxy.GetCivilizationByRace(event.race);
        if (human == nullptr || other == nullptr) {
            return std::nullopt;
        }
        return RelationProgress(human->GetRelation(other->GetSlot()), goal.relationLevel, goal.comparison);
    }
    case kEventAgents: {
        auto& goal = static_cast<CAgentNumEvent&>(event);
        const classPlanet* planet = galaxy.FindPlanetByName(goal.planetName.c_str());
        const classCivilization* agents = galaxy.GetCivilizationByRace(event.race);
        if (galaxy.GetCivilization(g_currentPlayer) == nullptr || planet == nullptr || agents == nullptr) {
            return std::nullopt;
        }
        return CountProgress(planet->GetAgentCount(agents->GetSlot()), goal.agentCount);
    }
    case kEventTeamEliminated: {
        auto& goal = static_cast<CTeamElimEvent&>(event);
        return CountProgress(goal.CountEliminated(galaxy), static_cast<int32_t>(goal.members.size()));
    }
    case kEventPlanetOwner:
    case kEventShipInSector:
    case kEventStarDestroyed:
    case kEventShipOnTile:
        return event.Check(galaxy) ? 100u : 0u;
    default:
        return std::nullopt;
    }
}
} // namespace

uint32_t CampaignVictoryProgress(const classGalaxy& galaxy, const CScenario* scenario) {
    if (scenario == nullptr) {
        return 0;
    }
    uint32_t best = 0;
    for (int32_t i = 0; i < scenario->GetEventCount(); ++i) {
        CXREvent* event = scenario->GetEvent(i);
        if (event == nullptr || event->GetOutcome() != kEventVictory) {
            continue;
        }
        // Skipped objectives leave best alone.
        if (std::optional<uint32_t> value = EventValue(galaxy, *event)) {
            best = std::max(best, *value);
        }
    }
    // Of the victory rules' status reports the galaxy has the alliance's.
    if (const_cast<CScenario*>(scenario)->GetVictoryRule(2) != 0) {
        std::string text;
        // Only the returned number joins the maximum; the text is dropped.
        best = std::max(best, galaxy.CheckStatusOfAllianceVictory(text, -1));
    }
    return best;
}
