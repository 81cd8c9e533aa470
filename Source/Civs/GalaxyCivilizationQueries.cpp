// Lookups over the civilizations', ships' and campaign's own values: the galaxy's trade income,
// the statistics pass, the range of a fleet's members and the campaign's name.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Ships/StarShip.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/RuleFiles.h"
#include "Rules/ShipTypes.h"
#include <pugixml.hpp>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include "Galaxy/GalaxyLookupHelpers.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include <algorithm>
#include <cctype>
#include <limits>
#include <strings.h>

namespace {

// The race whose civilization never has range limits.
constexpr int32_t kRangelessRace = 23;

} // namespace

// The loop covers the whole civs array, so minor civilizations count as well, and so do dead ones
// still standing in their slot.
int32_t classGalaxy::SumTradeIncome() const {
    int32_t total = 0;
    for (classCivilization* civ : civs) {
        if (civ != nullptr) {
            total += civ->CalcTradeIncome();
        }
    }
    return total;
}

// Two full passes over the major slots: each living civilization has finished UpdateStatistics
// before the first RankStatistics runs. Merged into one loop, the early slots would be ranked
// while the later ones still held their old figures.
void classGalaxy::UpdateAllStatistics() {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = civs[static_cast<size_t>(slot)]; civ != nullptr && !civ->IsDead()) {
            civ->UpdateStatistics();
        }
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = civs[static_cast<size_t>(slot)]; civ != nullptr && !civ->IsDead()) {
            civ->RankStatistics();
        }
    }
}

// Answers the smallest and largest range measure to the target among the owner's undestroyed ships
// that share the fleet's ID. Both results stay -1 when the fleet is null or no ship qualifies.
// Measures of 5, 3 and 9 give 3 and 9.
void classGalaxy::GetFleetMemberRange(int32_t owner, const classStarShip* fleet, const classStarShip* target,
                                      int32_t& least, int32_t& most) const {
    least = -1;
    most = -1;
    if (fleet == nullptr) {
        return;
    }
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetOwner() != owner || ship->nFleetID != fleet->nFleetID || ship->IsDestroyed()) {
            continue;
        }
        const int32_t measure = ship->GetRangeMeasureTo(target);
        // -1 stands for nothing measured yet, so the first member sets both ends instead of being
        // compared with the marker.
        least = least == -1 ? measure : std::min(least, measure);
        most = most == -1 ? measure : std::max(most, measure);
    }
}

// A result of 0 means no range limit applies. Monsters, the rangeless race and a galaxy with range
// rules switched off get it before any measuring.
int32_t classGalaxy::GetDistanceFromCivilization(int32_t slot, int32_t column, int32_t row) const {
    if (disableRangeRules) {
        return 0;
    }
    if (const classCivilization* civ = GetCivilization(slot)) {
        if (civ->civType == kCivTypeMonsters || civ->raceID == kRangelessRace) {
            return 0;
        }
        // Civilizations that are not major are measured straight from their capital rather than
        // from the distance grid. Without a capital the answer is -1, which a caller must tell
        // apart from a short distance. An empty slot skips this block and asks the grid.
        if (civ->civType != kCivTypeMajor) {
            const classPlanet* capital = civ->capitalPlanet;
            if (capital == nullptr) {
                return -1;
            }
            return static_cast<int32_t>(GetTileDistance(capital->GetTileX(), capital->GetTileY(), column, row));
        }
    }
    // Slots without a layer (14 and above) lie out of reach of every tile.
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    const float distance = mapper ? mapper->GetDistanceGrid().GetDistance(column, row, slot) : kNoDistance;
    // The cast drops the fraction, so 7.9 tiles count as 7.
    return static_cast<int32_t>(distance);
}

// Scores from 40 through 60 keep the neutral sound, as does a missing player civilization.
bool classGalaxy::PlayAlignmentClick(int32_t click) const {
    const char* format = "Neutral_Click%lu";
    if (const classCivilization* civ = GetCivilization(g_currentPlayer)) {
        if (civ->alignmentScore < 40) {
            format = "Evil_Click%lu";
        } else if (civ->alignmentScore > 60) {
            format = "Good_Click%lu";
        }
    }
    return InterfaceHooks().PlaySound(FormatText(format, click));
}

// The first match in slot order wins, and dead civilizations can be found too.
classCivilization* classGalaxy::FindCivilizationByNameHash(uint32_t hash) const {
    for (classCivilization* civ : civs) {
        if (civ && civ->GetNameHash() == hash) {
            return civ;
        }
    }
    return nullptr;
}

// The number answered is the player's espionage level on the slot, not the value GetRelation
// holds. 0 also comes back for the player's own slot and when there is no player.
int32_t classGalaxy::GetRelationWithPlayer(int32_t slot) const {
    const classCivilization* player = GetCivilization(g_currentPlayer);
    if (player == nullptr || slot == g_currentPlayer) {
        return 0;
    }
    return player->GetEspionageLevel(slot);
}

int32_t classGalaxy::HasPlayerMetMajorRace() const {
    const classCivilization* player = GetCivilization(g_currentPlayer);
    if (player == nullptr) {
        return 0;
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = civs[slot];
        // A relation of 0 is read as not having met. Dead races are passed over, so the answer can
        // fall back to 0 once the races met have died.
        if (civ && !civ->IsDead() && civ != player && player->GetRelation(slot) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t classGalaxy::CountLivingMajorCivilizations() const {
    return static_cast<int32_t>(std::count_if(civs.begin(), civs.end(), [](const classCivilization* civ) {
        // The scan is not limited to the major slots, so the type test is what keeps minor races
        // and others out of the count.
        return civ && !civ->IsDead() && civ->civType == kCivTypeMajor;
    }));
}

// Averages the major slots other than the player's, dead civilizations included. The division
// drops the remainder: 50 and 65 give 57. With no opponent at all, race 23's intelligence stands
// in, or 0.
int32_t classGalaxy::CalcAverageIntelligence() const {
    int32_t sum = 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (civs[slot] && slot != g_currentPlayer) {
            sum += civs[slot]->intelligence;
            ++count;
        }
    }
    if (count > 0) {
        return sum / count;
    }
    const classCivilization* race23 = GetCivilizationByRace(23);
    return race23 ? race23->intelligence : 0;
}

// Walks the planet ids upward as a ring and stops on returning to the start. The start planet
// itself is not tested, so an owner whose only fitting planet is the start gets null.
classPlanet* classGalaxy::GetNextPlanetOfCivilization(int32_t startId, int32_t owner, int32_t starportOnly) const {
    const classCivilization* civ = GetCivilization(owner);
    // A start outside the planets would never come round again.
    if (civ == nullptr || civ->IsDead() || startId < 0 || startId >= planetCount) {
        return nullptr;
    }
    // An owner of kMaxCivs stands for the observed player. The swap comes after the check above,
    // which looks at the owner as passed in.
    const int32_t slot = owner == kMaxCivs ? g_observedPlayer : owner;
    int32_t i = startId + 1;
    while (i != startId) {
        // The index can reach planetCount before it wraps, so this bound keeps the array access in
        // range when every planet place is used.
        if (i < kMaxPlanets) {
            classPlanet* planet = planets[i];
            if (planet && planet->GetOwner() == slot && planet->IsActive() &&
                (!starportOnly || planet->HasStarport())) {
                return planet;
            }
        }
        if (++i > planetCount) {
            i = 0;
        }
    }
    return nullptr;
}

// The same ring walked downward, with the same rules for the start and the owner. With five
// planets and a start of 1, the ids tried are 0, 4, 3 and 2.
classPlanet* classGalaxy::GetPreviousPlanetOfCivilization(int32_t startId, int32_t owner, int32_t starportOnly) const {
    const classCivilization* civ = GetCivilization(owner);
    if (civ == nullptr || civ->IsDead() || startId < 0 || startId >= planetCount) {
        return nullptr;
    }
    const int32_t slot = owner == kMaxCivs ? g_observedPlayer : owner;
    int32_t i = startId == 0 ? planetCount - 1 : startId - 1;
    while (i != startId) {
        if (i < kMaxPlanets) {
            classPlanet* planet = planets[i];
            if (planet && planet->GetOwner() == slot && planet->IsActive() &&
                (!starportOnly || planet->HasStarport())) {
                return planet;
            }
        }
        i = i == 0 ? planetCount - 1 : i - 1;
    }
    return nullptr;
}
