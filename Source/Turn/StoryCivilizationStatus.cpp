// The story's civilization status events: one civilization's figures, or every civilization's at
// the regular status turns.
#include "Turn/StoryGenerator.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

#include <string>

namespace {
constexpr int32_t kRaceStatusStoryId = 0;
// The slot of the civilization an event adds, told of only on the first turn.
constexpr int32_t kExtraCivilizationSlot = 26;
} // namespace

void CStoryGenerator::LogCivilizationStatus(int32_t slot, int32_t storyId) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(slot) : nullptr;
    if (civ == nullptr) {
        return;
    }
    const classPlanet* home = civ->capitalPlanet;
    auto* event = new CStoryEvent(storyId, galaxy->turn, home ? home->GetTileX() : 0, home ? home->GetTileY() : 0);
    event->AddPlayer(civ->slotIndex, -1);
    event->AddText(civ->raceLeader, -1);
    event->AddText(civ->displayName, -1);
    event->AddText(civ->displayName, -1);
    event->AddText(home ? home->GetName() : std::string(), -1);
    event->AddText("", -1);
    for (int32_t value : {civ->militaryMight, civ->numAttackers, civ->GetAverageApproval(), civ->alignmentScore,
                          civ->treasury, civ->grossIncome - civ->totalExpenses, civ->planetCount, civ->territoryShare,
                          civ->dead, 0, civ->GetPopulation()}) {
        event->AddNumber(value, -1);
    }
    AddEvent(event);
}

void CStoryGenerator::LogRaceStatus() {
    const classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxCivs; ++slot) {
        if (slot == kExtraCivilizationSlot && galaxy->turn > 0) {
            continue;
        }
        LogCivilizationStatus(slot, kRaceStatusStoryId);
    }
}
