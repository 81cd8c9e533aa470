// Lookups over the civilizations', ships' and campaign's own values: the galaxy's trade income,
// the statistics pass, the range of a fleet's members and the campaign's name.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Ships/StarShip.h"

// Gathers figures by walking the civilization slots and the ship list. Trade income is summed over
// every filled slot, dead civilizations included, while the statistics pass covers only living
// ones in the major slots. The fleet range query reads the ships without changing them.
int32_t classGalaxy::SumTradeIncome() const {
    int32_t total = 0;
    for (classCivilization* civ : civs) {
        if (civ != nullptr) {
            total += civ->CalcTradeIncome();
        }
    }
    return total;
}

void classGalaxy::UpdateAllStatistics() {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = civs[static_cast<size_t>(slot)]; civ != nullptr && !civ->IsDead()) {
            civ->UpdateStatistics();
        }
    }
    // Ranking waits for a second loop so that no civilization is ranked while another's statistics
    // are still to be updated.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (classCivilization* civ = civs[static_cast<size_t>(slot)]; civ != nullptr && !civ->IsDead()) {
            civ->RankStatistics();
        }
    }
}

// Both results stay -1 when the fleet is null or no undestroyed ship of that owner shares its
// nFleetID. Measures of 7, 4 and 9 give least 4 and most 9.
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
        least = least == -1 ? measure : std::min(least, measure);
        most = most == -1 ? measure : std::max(most, measure);
    }
}
