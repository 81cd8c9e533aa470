// The conditions of the scenario events, their sentences and their images.
#include "Saves/ScenarioEvents.h"

#include "Civs/Civilization.h"
#include "Foundation/FormatString.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Saves/Scenario.h"
#include "Ships/StarShip.h"

#include <array>

namespace {
// Holds the condition tests, objective sentences and saved field layouts of the scenario events.
// CreateScenarioEvent makes the object for a kind, LoadFields fills it from an image, and Check
// then tests it against the galaxy it is given. In the conditions that name a planet or a race, a
// lookup that finds nothing leaves the condition unmet. The team event alone keeps state between
// checks, a member list built from the scenario's relations, so it needs SetScenario before its
// first Check can build that list.
constexpr std::array<const char*, 10> kRelationNames = {"Unknown", "At War", "Hostile",  "Unfriendly", "Cool",
                                                        "Neutral", "Warm",   "Friendly", "Close",      "Ally"};
// Allied civilizations and team members count as owners of each other's planets.
constexpr int32_t kAlliedRelation = 9;

// Any value other than kEventVictory reads as a defeat, the same split GetEndMode makes.
const char* OutcomeName(int32_t outcome) {
    return outcome == kEventVictory ? "Victory" : "Defeat";
}

// The race's name by scenario slot; race id 23 is the KeshVarins' slot. Ids no slot names read
// as "Unknown Race" rather than reaching past the table.
const char* RaceName(int32_t race) {
    // Must come before the range test: 23 lies past the 14 slots and would otherwise read as
    // "Unknown Race". It maps to the last slot, 13.
    if (race == kKeshVarinRaceId) {
        return ScenarioSlotKey(kScenarioSlots - 1, 2);
    }
    if (race < 0 || race >= kScenarioSlots) {
        return "Unknown Race";
    }
    return ScenarioSlotKey(race, 2);
}

// The level is the index into kRelationNames, so 5 reads "Neutral" and 9 "Ally". Level 10 is one
// past the table's end and is therefore answered first.
const char* RelationName(int32_t level) {
    if (level == kTeamRelation) {
        return "Team";
    }
    return level >= 0 && level < static_cast<int32_t>(kRelationNames.size())
               ? kRelationNames[static_cast<size_t>(level)]
               : "Unknown";
}

// Turns a scenario slot into a race id before asking the galaxy. Slot 4 is race 4, but the
// KeshVarin slot, 13 by default, becomes race 23.
const classCivilization* CivilizationOfScenarioSlot(const classGalaxy& galaxy, const CScenario& scenario,
                                                    int32_t slot) {
    // GetKeshVarinSlot is not a const method, though CScenario's version only returns a field, so
    // the cast changes nothing in the scenario.
    CScenario& lookup = const_cast<CScenario&>(scenario);
    const int32_t race = slot == lookup.GetKeshVarinSlot() ? kKeshVarinRaceId : slot;
    return galaxy.GetCivilizationByRace(race);
}
} // namespace

const classCivilization* CXREvent::RaceCivilization(const classGalaxy& galaxy) const {
    return galaxy.GetCivilizationByRace(race);
}

// The constructor chosen here fixes the kind, which GetEndMode and the casts made by kind rely on.
// Kinds 4 and 7 share all their code and differ in that number alone. The caller must test for
// null, the answer to an unknown kind.
std::unique_ptr<CXREvent> CreateScenarioEvent(int32_t kind) {
    switch (kind) {
    case kEventPlanetOwner:
        return std::make_unique<CPlanetOwnerEvent>();
    case kEventRaceEliminated:
        return std::make_unique<CRaceElimEvent>();
    case kEventRelation:
        return std::make_unique<CDiploRelationEvent>();
    case kEventAgents:
        return std::make_unique<CAgentNumEvent>();
    case kEventShipInSector:
        return std::make_unique<CShipSectorLocEvent>();
    case kEventTeamEliminated:
        return std::make_unique<CTeamElimEvent>();
    case kEventStarDestroyed:
        return std::make_unique<CStarElimEvent>();
    case kEventShipOnTile:
        return std::make_unique<CShipTileLocEvent>();
    default:
        return nullptr;
    }
}

// --- planet owner
std::string CPlanetOwnerEvent::Describe() const {
    return FormatText("If %s owns %s then %s", RaceName(race), planetName.c_str(), OutcomeName(outcome));
}

bool CPlanetOwnerEvent::Check(const classGalaxy& galaxy) {
    const classPlanet* planet = galaxy.FindPlanetByName(planetName.c_str());
    const classCivilization* raceCiv = RaceCivilization(galaxy);
    if (planet == nullptr || raceCiv == nullptr) {
        return false;
    }
    const classCivilization* owner = galaxy.GetCivilization(planet->GetOwner());
    if (owner == nullptr) {
        return false;
    }
    // The owner's relation towards the race decides, not the reverse. Levels 9 and 10 pass, so an
    // ally's or team mate's planet counts; level 8 ("Close") does not.
    return owner == raceCiv || owner->GetRelation(raceCiv->slotIndex) >= kAlliedRelation;
}

void CPlanetOwnerEvent::SaveFields(ImageWriter& out) const {
    out.Int(race);
    out.Text(planetName);
    out.Int(outcome);
}

// Reads run left to right and stop at the first failure, so the order must mirror SaveFields, and
// fields after a failed one keep their old values.
bool CPlanetOwnerEvent::LoadFields(ImageReader& in) {
    return in.Int(race) && in.Text(planetName) && in.Int(outcome);
}

// --- race eliminated
std::string CRaceElimEvent::Describe() const {
    return FormatText("If %s is eliminated then %s", RaceName(race), OutcomeName(outcome));
}

// A race that has no civilization in this galaxy does not count as eliminated; it must be present
// and dead.
bool CRaceElimEvent::Check(const classGalaxy& galaxy) {
    const classCivilization* civ = RaceCivilization(galaxy);
    return civ != nullptr && civ->IsDead();
}

void CRaceElimEvent::SaveFields(ImageWriter& out) const {
    out.Int(race);
    out.Int(outcome);
}

bool CRaceElimEvent::LoadFields(ImageReader& in) {
    return in.Int(race) && in.Int(outcome);
}

// --- relation
std::string CDiploRelationEvent::Describe() const {
    return FormatText("If relations with %s are %s than %s then %s.", RaceName(race),
                      comparison == 1 ? "Higher" : "Lower", RelationName(relationLevel), OutcomeName(outcome));
}

// Measures the relation from the current player's side towards the event's race.
bool CDiploRelationEvent::Check(const classGalaxy& galaxy) {
    const classCivilization* human = galaxy.GetCivilization(g_currentPlayer);
    const classCivilization* civ = RaceCivilization(galaxy);
    if (human == nullptr || civ == nullptr) {
        return false;
    }
    const int32_t level = human->GetRelation(civ->slotIndex);
    // Level 0 is "Unknown". Without this test it would satisfy every "lower than" condition with a
    // positive level.
    if (level == 0) {
        return false;
    }
    // Both comparisons are strict: with relationLevel 5, "lower" is met at 1 to 4 and "higher"
    // from 6 up, while exactly 5 meets neither.
    if (comparison == 0) {
        return level < relationLevel;
    }
    return comparison == 1 && level > relationLevel;
}

void CDiploRelationEvent::SaveFields(ImageWriter& out) const {
    out.Int(race);
    out.Int(relationLevel);
    out.Int(comparison);
    out.Int(outcome);
}

bool CDiploRelationEvent::LoadFields(ImageReader& in) {
    return in.Int(race) && in.Int(relationLevel) && in.Int(comparison) && in.Int(outcome);
}

// --- agents
std::string CAgentNumEvent::Describe() const {
    return FormatText("If %s have %d agents on %s then %s", RaceName(race), agentCount, planetName.c_str(),
                      OutcomeName(outcome));
}

bool CAgentNumEvent::Check(const classGalaxy& galaxy) {
    const classPlanet* planet = galaxy.FindPlanetByName(planetName.c_str());
    const classCivilization* civ = RaceCivilization(galaxy);
    // The count is a minimum: with agentCount 3, three or more agents on the planet meet the
    // condition and two do not.
    return planet != nullptr && civ != nullptr && planet->GetAgentCount(civ->slotIndex) >= agentCount;
}

// Here the outcome goes before the count and the name, unlike the planet owner event; LoadFields
// depends on this order.
void CAgentNumEvent::SaveFields(ImageWriter& out) const {
    out.Int(race);
    out.Int(outcome);
    out.Int(agentCount);
    out.Text(planetName);
}

bool CAgentNumEvent::LoadFields(ImageReader& in) {
    return in.Int(race) && in.Int(outcome) && in.Int(agentCount) && in.Text(planetName);
}

// --- ship in a sector or on a tile
std::string CShipLocationEvent::Describe() const {
    if (kind == kEventShipOnTile) {
        return FormatText("If %s have ship at tile[x:%d][y:%d] then %s", RaceName(race), column, row,
                          OutcomeName(outcome));
    }
    return FormatText("If %s have ship at [%d][%d] then %s", RaceName(race), column, row, OutcomeName(outcome));
}

// Walks the galaxy's linked ship list and stops at the first ship of the race in the right place,
// so one ship is enough.
bool CShipLocationEvent::Check(const classGalaxy& galaxy) {
    const classCivilization* civ = RaceCivilization(galaxy);
    if (civ == nullptr) {
        return false;
    }
    for (const classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != civ->slotIndex) {
            continue;
        }
        // The kind chooses the unit of column and row: tiles for kind 7, sectors for kind 4.
        // Column is compared with X and row with Y.
        const bool here = kind == kEventShipOnTile ? ship->GetTileX() == column && ship->GetTileY() == row
                                                   : ship->GetSectorX() == column && ship->GetSectorY() == row;
        if (here) {
            return true;
        }
    }
    return false;
}

void CShipLocationEvent::SaveFields(ImageWriter& out) const {
    out.Int(race);
    out.Int(outcome);
    out.Int(column);
    out.Int(row);
}

bool CShipLocationEvent::LoadFields(ImageReader& in) {
    return in.Int(race) && in.Int(outcome) && in.Int(column) && in.Int(row);
}

// --- team eliminated
std::string CTeamElimEvent::Describe() const {
    return FormatText("If Team %d is eliminated then %s.", teamNumber, OutcomeName(outcome));
}

// Collects civilization slots from each ordered pair of active races whose relation is 10, where
// the first belongs to this team. A pair is seen from both sides and adds both members each time:
// two partners give 4 entries, three give 12. A team with only one active member forms no pair and
// leaves the list empty.
void CTeamElimEvent::BuildTeamList(const classGalaxy& galaxy, const CScenario& owner) {
    members.clear();
    CScenario& lookup = const_cast<CScenario&>(owner);
    for (int32_t i = 0; i < kScenarioSlots; ++i) {
        for (int32_t j = 0; j < kScenarioSlots; ++j) {
            if (i == j || !lookup.IsRaceActive(i) || !lookup.IsRaceActive(j) ||
                lookup.GetRelation(i, j) != kTeamRelation || owner.GetTeam(i) != teamNumber) {
                continue;
            }
            const classCivilization* first = CivilizationOfScenarioSlot(galaxy, owner, i);
            const classCivilization* second = CivilizationOfScenarioSlot(galaxy, owner, j);
            // A member without a civilization is still entered, as -1, so the list's size keeps
            // counting it.
            members.push_back(first != nullptr ? first->slotIndex : -1);
            members.push_back(second != nullptr ? second->slotIndex : -1);
        }
    }
    listBuilt = true;
}

// Counts list entries, not distinct civilizations. Repeats are harmless because Check compares the
// result with the size of the same list.
int32_t CTeamElimEvent::CountEliminated(const classGalaxy& galaxy) const {
    int32_t eliminated = 0;
    for (int32_t slot : members) {
        const classCivilization* civ = galaxy.GetCivilization(slot);
        if (civ != nullptr && civ->IsDead()) {
            ++eliminated;
        }
    }
    return eliminated;
}

// The list is built once, on the first check that has a scenario, and reused until LoadFields
// resets it.
bool CTeamElimEvent::Check(const classGalaxy& galaxy) {
    if (!listBuilt && scenario != nullptr) {
        BuildTeamList(galaxy, *scenario);
    }
    // The empty test matters: 0 eliminated of 0 members would otherwise count as a met condition.
    return !members.empty() && CountEliminated(galaxy) == static_cast<int32_t>(members.size());
}

void CTeamElimEvent::SaveFields(ImageWriter& out) const {
    out.Int(teamNumber);
    out.Int(outcome);
}

// The member list is not in the image, so it is dropped here and the next Check rebuilds it for
// the galaxy it is given.
bool CTeamElimEvent::LoadFields(ImageReader& in) {
    listBuilt = false;
    members.clear();
    return in.Int(teamNumber) && in.Int(outcome);
}

// --- star destroyed
std::string CStarElimEvent::Describe() const {
    return FormatText("If %s's star is destroyed then %s.", planetName.c_str(), OutcomeName(outcome));
}

bool CStarElimEvent::Check(const classGalaxy& galaxy) {
    const classPlanet* planet = galaxy.FindPlanetByName(planetName.c_str());
    if (planet == nullptr) {
        return false;
    }
    const classStar* star = galaxy.GetStar(planet->GetStarId());
    // Both the planet and its star must be destroyed; the loss of the planet alone is not enough.
    // The planet must still be found by name, since it leads to the star.
    return star != nullptr && planet->IsDestroyed() && star->IsDestroyed();
}

void CStarElimEvent::SaveFields(ImageWriter& out) const {
    out.Int(outcome);
    out.Text(planetName);
}

bool CStarElimEvent::LoadFields(ImageReader& in) {
    return in.Int(outcome) && in.Text(planetName);
}
