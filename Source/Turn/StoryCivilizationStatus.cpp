// The story's civilization status events: one civilization's figures, or every civilization's at
// the regular status turns.
#include "Turn/StoryGenerator.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"

#include <string>

namespace {
// Records the figures of civilizations and of the galaxy as story events. Each logger reads the
// current galaxy, fills a new event with players, texts and numbers, and hands it to AddEvent;
// without a galaxy nothing is recorded. LogRaceStatus is a loop over LogCivilizationStatus, while
// the galaxy status, the mini status and the rankings build events of their own. Values carry no
// names, so the order of the Add calls is the event's layout, and the epic reads race and galaxy
// statuses by those positions.
constexpr int32_t kRaceStatusStoryId = 0;
constexpr int32_t kGalaxyStatusStoryId = 1;
constexpr int32_t kMiniRaceStatusStoryId = 120;
constexpr int32_t kRankingsStoryId = 129;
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
    // Without a capital the event lies at 0, 0 rather than -1, -1, so FormatEvents still writes a
    // position for it.
    auto* event = new CStoryEvent(storyId, galaxy->turn, home ? home->GetTileX() : 0, home ? home->GetTileY() : 0);
    event->AddPlayer(civ->slotIndex, -1);
    // The epic reads texts 0 to 3 by position: leader, empire name, short name, homeworld.
    event->AddText(civ->raceLeader, -1);
    event->AddText(civ->displayName, -1);
    event->AddText(civ->shortEmpireName, -1);
    event->AddText(home ? home->GetName() : std::string(), -1);
    event->AddText("", -1);
    // The leader's gender (2 female) gives the epic its pronouns.
    for (int32_t value : {civ->militaryMight, civ->numAttackers, civ->GetAverageApproval(), civ->alignmentScore,
                          civ->treasury, civ->grossIncome - civ->totalExpenses, civ->planetCount, civ->territoryShare,
                          civ->dead, civ->leaderGender, civ->GetPopulation()}) {
        // The epic reads numbers 1 to 10 of this list by position, for example alignment at 3, the
        // dead flag at 8 and population at 10. A new figure must go at the end.
        event->AddNumber(value, -1);
    }
    AddEvent(event);
}

void CStoryGenerator::LogGalaxyStatus() {
    const classGalaxy* galaxy = GetGalaxy();
    // One galaxy status is kept per story. The event has no players, so the search must pass -1 to
    // match it.
    if (galaxy == nullptr || FindEventForward(kGalaxyStatusStoryId, 0, -1, -1) != nullptr) {
        return;
    }
    auto* event = new CStoryEvent(kGalaxyStatusStoryId, galaxy->turn, -1, -1);
    // Number 3, the current player, tells BuildEpic whose story it is.
    for (int32_t value : {galaxy->sectorsAcross, galaxy->techRate, galaxy->difficultyLevel, g_currentPlayer}) {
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

void CStoryGenerator::LogMiniRaceStatus() {
    const classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxCivs; ++slot) {
        const classCivilization* civ = galaxy->GetCivilization(slot);
        if (civ == nullptr || slot == kExtraCivilizationSlot) {
            continue;
        }
        // The four figures are packed more tightly than in the full status: approval is number 1
        // here, but number 2 there.
        auto* event = new CStoryEvent(kMiniRaceStatusStoryId, galaxy->turn, -1, -1);
        event->AddPlayer(slot, -1);
        for (int32_t value : {civ->militaryMight, civ->GetAverageApproval(), civ->treasury, civ->territoryShare}) {
            event->AddNumber(value, -1);
        }
        AddEvent(event);
    }
}

void CStoryGenerator::LogRankings() {
    const classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxMajorCivs; ++slot) {
        if (galaxy->GetCivilization(slot) == nullptr) {
            continue;
        }
        // The colonies ranked by population, the first found keeping a tie.
        const classColony* most = nullptr;
        const classColony* least = nullptr;
        // Strict comparisons keep the first of equals: populations 5, 9, 9, 5 give the second
        // colony as most and the first as least.
        ForEachOwnColony(slot, [&](classColony& colony) {
            if (colony.planet == nullptr) {
                return;
            }
            if (most == nullptr || colony.population > most->population) {
                most = &colony;
            }
            if (least == nullptr || colony.population < least->population) {
                least = &colony;
            }
        });
        auto* event = new CStoryEvent(kRankingsStoryId, galaxy->turn, -1, -1);
        event->AddPlayer(slot, -1);
        // Both pointers are set by the first colony counted, so testing one covers both. A
        // civilization without colonies still gets its event, with no texts or numbers.
        if (most != nullptr) {
            event->AddText(most->planet->GetName(), -1);
            event->AddText(least->planet->GetName(), -1);
            event->AddNumber(static_cast<int32_t>(most->population), -1);
            event->AddNumber(static_cast<int32_t>(least->population), -1);
        }
        AddEvent(event);
    }
}
