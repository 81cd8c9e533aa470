// A civilization's espionage: the spending cap, agents and their lists, intelligence levels on
// other civilizations and the theft of technologies.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Planets/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/SuperAbilities.h"
#include "Rules/TechTree.h"

#include <cmath>

namespace {

// SetEspionageSpending clamps the percentage to one of these two caps. A request of 40 is stored
// as 35 with the spy super ability and as 25 without it.
constexpr uint32_t kSpendingCap = 25;
constexpr uint32_t kSpySpendingCap = 35;
constexpr int32_t kHighestLevel = 4;
// The slot whose level is read besides the major civilizations' (the KeshVarins' reserved slot).
constexpr int32_t kWatchedMinorSlot = 23;
constexpr int32_t kStealOption = 6;
constexpr int32_t kTheftPoints = 1190;
constexpr int32_t kStatTechStolen = 11;

// Points of intelligence each level needs.
constexpr int32_t kLevelPoints[kHighestLevel] = {50, 150, 450, 1500};

bool IsWatchable(int32_t slot) {
    return (slot >= 0 && slot <= kMaxMajorCivs) || slot == kWatchedMinorSlot;
}

bool TheftAllowed() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && galaxy->gameOptions[kStealOption] != 0;
}

// Hands over the first agent whose owner, tile and planet all match, or null if there is none.
// Entries are dereferenced unchecked, so the list must hold no null pointers; the Add methods keep
// nulls out.
std::unique_ptr<classAgent> TakeMatching(std::vector<std::unique_ptr<classAgent>>& agents, int32_t owner, int32_t tileX,
                                         int32_t tileY, int32_t planetId) {
    for (auto it = agents.begin(); it != agents.end(); ++it) {
        classAgent& agent = **it;
        if (agent.GetOwnerIndex() == owner && agent.GetTileX() == tileX && agent.GetTileY() == tileY &&
            agent.GetPlanetId() == planetId) {
            // The pointer is moved out first, so erase drops an empty slot and the agent lives on
            // in the returned value. Callers that ignore the result destroy the agent, which
            // leaves pointers from the getters dangling.
            std::unique_ptr<classAgent> taken = std::move(*it);
            agents.erase(it);
            return taken;
        }
    }
    return nullptr;
}

} // namespace

void classCivilization::SetEspionageSpending(uint32_t percent) {
    const uint32_t cap = superAbility == kSuperAbilitySpy ? kSpySpendingCap : kSpendingCap;
    espionageSpending = static_cast<int32_t>(std::min(percent, cap));
}

int32_t classCivilization::GetEspionageLevel(int32_t slot) const {
    // Slots that are not watchable read as level 0. The bound against kMaxCivs protects the array
    // access, and a stored value above 4 is read as 4.
    return IsWatchable(slot) && slot < kMaxCivs ? std::min(espionageLevel[static_cast<size_t>(slot)], kHighestLevel)
                                                : 0;
}

void classCivilization::SetEspionageLevel(int32_t slot, int32_t level) {
    if (slot < 0 || slot >= kMaxCivs) {
        return;
    }
    int32_t& stored = espionageLevel[static_cast<size_t>(slot)];
    stored = stored > kHighestLevel ? kHighestLevel : level;
}

void classCivilization::AddEspionageAgents(int32_t count, bool countTrained) {
    // With an empty pool a removal is ignored, so the count does not go from 0 to below 0.
    if (agentsAvailable == 0 && count < 0) {
        return;
    }
    agentsAvailable += count;
    // agentsTrained raises the price base in GetAgentProgressPercent, so it grows with newly
    // trained agents and is not lowered when agents leave the pool.
    if (countTrained && count > 0) {
        agentsTrained += count;
    }
}

int32_t classCivilization::GetAgentsOn(int32_t slot) const {
    if (slot >= 0 && slot < kMaxCivs) {
        return agentsOn[static_cast<size_t>(slot)];
    }
    // The index just past the last slot is a special request for the number of all placed agents,
    // so callers may pass kMaxCivs on purpose.
    return slot == kMaxCivs ? static_cast<int32_t>(placedAgents.size()) : 0;
}

void classCivilization::AddAgentsOn(int32_t slot, int32_t count) {
    if (slot < 0 || slot >= kMaxCivs) {
        return;
    }
    int32_t& on = agentsOn[static_cast<size_t>(slot)];
    // A removal is subtracted when enough agents are there: 5 with -3 gives 2. Taking 5 from 3
    // ends in the other branch and leaves 0 instead of -2.
    if (count > 0 || (count < 0 && on >= -count)) {
        on += count;
    } else {
        on = 0;
    }
}

// Reads hostileAgents; this civilization's own placed agents come from GetOwnPlacedAgent. The list
// keeps ownership, so the pointer is valid until that agent is removed.
classAgent* classCivilization::GetPlacedAgent(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(hostileAgents.size())
               ? hostileAgents[static_cast<size_t>(index)].get()
               : nullptr;
}

classAgent* classCivilization::GetOwnPlacedAgent(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(placedAgents.size())
               ? placedAgents[static_cast<size_t>(index)].get()
               : nullptr;
}

void classCivilization::AddPlacedAgent(std::unique_ptr<classAgent> agent) {
    if (agent != nullptr) {
        placedAgents.push_back(std::move(agent));
    }
}

void classCivilization::AddHostileAgent(std::unique_ptr<classAgent> agent) {
    if (agent != nullptr) {
        hostileAgents.push_back(std::move(agent));
    }
}

void classCivilization::RemovePlacedAgent(int32_t owner, int32_t tileX, int32_t tileY, int32_t planetId) {
    TakeMatching(placedAgents, owner, tileX, tileY, planetId);
}

void classCivilization::RemoveHostileAgent(int32_t owner, int32_t tileX, int32_t tileY, int32_t planetId) {
    TakeMatching(hostileAgents, owner, tileX, tileY, planetId);
}

int32_t classCivilization::CountAgentsOnOwnPlanets() const {
    classGalaxy* galaxy = GetGalaxy();
    int32_t sum = 0;
    for (int32_t id = 0, used = UsedPlanetIds(); galaxy != nullptr && id < used; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        // The planet array can have null entries, and only planets this civilization owns count,
        // whoever placed the agents there.
        if (planet != nullptr && planet->GetOwner() == slotIndex && planet->HasAgents()) {
            sum += planet->GetAgentsOnPlanet();
        }
    }
    return sum;
}

int32_t classCivilization::GetTurnsToNextAgent() {
    const int32_t cost = CalcEspionageCost();
    // Without spending no agent will ever be paid for, which -1 reports; the early return also
    // keeps the division below from dividing by zero.
    if (cost == 0) {
        return -1;
    }
    const int32_t next = GetNextAgentCost();
    if (agentBudget > next) {
        return 0;
    }
    // Rounds up, since a part of a turn still takes a whole one. With 60 points missing and a cost
    // of 25 a turn, 2.4 becomes 3.
    return static_cast<int32_t>(std::ceil(static_cast<float>(next - agentBudget) / static_cast<float>(cost)));
}

int32_t classCivilization::GetAgentProgressPercent() {
    const int32_t cost = CalcEspionageCost();
    // The price base steps up with the spending. A cost of 150 gives base 300; with 5 trained
    // agents the price is 350, so a budget of 175 shows as 50 percent.
    const int32_t base = cost <= 100 ? 100 : cost <= 300 ? 300 : 1200;
    return static_cast<int32_t>(static_cast<float>(agentBudget) / static_cast<float>(base + 10 * agentsTrained) *
                                100.0f);
}

void classCivilization::UpdateIntelligence(int32_t slot) {
    if (!(slot < kMaxMajorCivs || slot == kWatchedMinorSlot) || slot < 0) {
        return;
    }
    int32_t& points = intelligencePoints[static_cast<size_t>(slot)];
    // Each agent on the other civilization adds 10 points a call. The points accumulate, so a call
    // with no agents adds nothing but still checks the level.
    points += 10 * agentsOn[static_cast<size_t>(slot)];
    const int32_t old = GetEspionageLevel(slot);
    // Goes from the highest level down, so the first threshold reached is the best one. With 3
    // agents, 130 points become 160, which misses 1500 and 450 but passes 150: level 2. Below 50
    // points the level is left as it was.
    for (int32_t level = kHighestLevel; level >= 1; --level) {
        if (points >= kLevelPoints[level - 1]) {
            SetEspionageLevel(slot, level);
            break;
        }
    }
    const int32_t now = GetEspionageLevel(slot);
    // Only a rise is announced, and only to the current player. The new level then lies between 1
    // and 4, so level 2 picks the key at index 1.
    if (now > old && slotIndex == g_currentPlayer) {
        static constexpr const char* kKeys[kHighestLevel] = {"LowLevelReached", "MediumLevelReached",
                                                             "HighLevelReached", "SuperLevelReached"};
        const classCivilization* other = CivilizationOfSlot(slot);
        const std::string otherName = other ? other->displayName : std::string();
        std::string text;
        FormatString(text, GameString("EspionageText", kKeys[now - 1]), otherName, otherName);
        PopupHooks().QueueEventMessage("", "Gfx\\Event_spy.png", text);
    }
}

void classCivilization::TryStealTech() {
    if (!TheftAllowed()) {
        return;
    }
    bool anyOther = false;
    // Makes sure another living major civilization exists, because the drawing loop below ends
    // only when it finds one.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        anyOther = anyOther || (IsLiving(civ) && civ != this);
    }
    if (!anyOther) {
        return;
    }
    classCivilization* victim = nullptr;
    while (victim == nullptr) {
        // The victim is drawn before the agents are looked at, so agents on one civilization help
        // only in calls that happen to draw it.
        classCivilization* drawn = CivilizationOfSlot(RuntimeRand() % kMaxMajorCivs);
        victim = IsLiving(drawn) && drawn != this ? drawn : nullptr;
    }
    const int32_t slot = victim->slotIndex;
    if (agentsOn[static_cast<size_t>(slot)] == 0) {
        return;
    }
    // The added 1 keeps the divisor from being zero when there are no points yet.
    const int32_t c = espionagePoints[static_cast<size_t>(slot)] + 1;
    // Up to 1189 points every remainder is below 1190 and the attempt ends here. At 2379 points
    // the divisor is 2380, so about half of the draws get through.
    if (RuntimeRand() % c < kTheftPoints) {
        return;
    }
    if (RuntimeRand() % 10 == 5 && !victim->IsDead()) {
        StealTech(victim);
    }
}

bool classCivilization::StealTech(classCivilization* victim) {
    classGalaxy* galaxy = GetGalaxy();
    if (!TheftAllowed() || victim == nullptr || victim->techTree == nullptr || galaxy == nullptr) {
        return false;
    }
    // One remainder in five fails the theft even after TryStealTech has let it through.
    if (RuntimeRand() % 5 == 2) {
        return false;
    }
    std::vector<int32_t> candidates;
    // Starts at 1 because HasTech treats technology 0 as known to any civilization with a tech
    // tree. A candidate must be known to the victim, unknown here, marked as stealable and have an
    // aiValue below 20.
    for (int32_t id = 1; id < galaxy->techCount; ++id) {
        const CTechTreeEntry* entry = victim->techTree->FindEntryByID(id, false);
        if (entry != nullptr && entry->canBeStolen != 0 && victim->HasTech(id) && entry->aiValue < 20 && !HasTech(id)) {
            candidates.push_back(id);
        }
    }
    if (candidates.empty()) {
        return false;
    }
    const int32_t id = candidates[static_cast<size_t>(RuntimeRand()) % candidates.size()];
    const CTechTreeEntry* entry = victim->techTree->FindEntryByID(id, false);
    // IsTechAllowed is tested only after the draw. Drawing a technology that this civilization's
    // alignment forbids therefore wastes the attempt instead of choosing another candidate.
    if (entry == nullptr || !victim->HasTech(id) || HasTech(id) || entry->canBeStolen == 0 || !IsTechAllowed(entry)) {
        return false;
    }
    if (slotIndex == g_currentPlayer) {
        std::string text;
        FormatString(text, GameString("EspionageText", "StolenTech"), entry->displayName, victim->displayName);
        ShowUnplacedMessage("gfx\\Breakthrough01.png", text, "");
    }
    // The entry belongs to the victim's tree, while HasTech looks in this civilization's own tree,
    // so the copy comes before the completion.
    CopyTechIntoTree(entry);
    CompleteResearchOnTech(id, true, false, false);
    galaxy->AddCivilizationStat(slotIndex, kStatTechStolen, 1);
    return true;
}
