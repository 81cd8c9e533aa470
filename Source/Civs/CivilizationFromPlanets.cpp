// classCivilization operations the planets and colonies call: super ability, improvement state and
// lookups, technology knowledge, colonisation level, espionage agent bookkeeping, leader texts,
// summary planets, design building rights, research payment and the improvement effects.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/PoliticalParty.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"

#include <algorithm>
#include <strings.h>

namespace {
// The game option that turns super abilities on.
constexpr size_t kOptionSuperAbilities = 3;
// The colonisation abilities of planet classes 2-6 are 31-35.
constexpr int32_t kColonizationAbilityBase = 29;

// Calls apply for each colony with this owner. Empty entries in the colony table are skipped, and
// without a galaxy nothing is called.
template <class Apply> void ForEachOwnColony(int32_t slot, Apply apply) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (classColony* colony : galaxy->colonies) {
        if (colony != nullptr && colony->owner == slot) {
            apply(colony);
        }
    }
}

// Erases the first agent that matches in all four values and does nothing if none does. The list
// owns its agents, so erasing destroys the agent, and pointers handed out earlier must not be used
// afterwards.
void RemoveAgent(std::vector<std::unique_ptr<classAgent>>& list, int32_t owner, int32_t x, int32_t y,
                 int32_t planetId) {
    auto found = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<classAgent>& agent) {
        return agent->GetOwnerIndex() == owner && agent->GetTileX() == x && agent->GetTileY() == y &&
               agent->GetPlanetId() == planetId;
    });
    if (found != list.end()) {
        list.erase(found);
    }
}

classAgent* AgentAt(const std::vector<std::unique_ptr<classAgent>>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

// Finds a record's index by comparing addresses, so the record must come from this same database.
// The index is the key into obsoleteImprovements; -1 means not found.
int32_t RecordPosition(const CPlanetImpDatabase* database, const CPlanetImpDBRecord* record) {
    for (int32_t i = 0; i < database->GetCount(); ++i) {
        if (database->GetRecordAt(i) == record) {
            return i;
        }
    }
    return -1;
}
} // namespace

// The option hides the ability only while a game is in progress. Before that the stored choice is
// returned whatever the option says.
int32_t classCivilization::GetSuperAbility() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && GameFolders().IsGameInProgress() && galaxy->gameOptions[kOptionSuperAbilities] == 0) {
        return -1;
    }
    return superAbility;
}

// Answers true for an unknown name or a missing database as well as for an obsolete improvement. A
// position past the end of obsoleteImprovements also counts as blocked, so the table has to cover
// the database before this is asked.
bool classCivilization::IsImprovementBlocked(const char* internalName) const {
    const classGalaxy* galaxy = GetGalaxy();
    const CPlanetImpDatabase* database = galaxy ? galaxy->improvementDb : nullptr;
    const CPlanetImpDBRecord* record = database ? database->FindRecord(internalName) : nullptr;
    if (record == nullptr) {
        return true;
    }
    const int32_t position = RecordPosition(database, record);
    if (position < 0 || static_cast<size_t>(position) >= obsoleteImprovements.size()) {
        return true;
    }
    return obsoleteImprovements[static_cast<size_t>(position)] != 0;
}

// ---------------------------------------------------------------------------------------------
// Technology knowledge

bool classCivilization::HasTech(int32_t id) const {
    if (id < 0 || id >= techCount || techTree == nullptr) {
        return false;
    }
    // Technology 0 counts as known without an entry or any progress, once the tree exists and
    // techCount is above 0.
    if (id == 0) {
        return true;
    }
    if (techTree->FindEntryByID(id, false) == nullptr) {
        return false;
    }
    // techProgress holds the points paid so far, and -1 marks a finished technology. An id the
    // table does not reach yet is simply unknown.
    return static_cast<size_t>(id) < techProgress.size() && techProgress[static_cast<size_t>(id)] == -1;
}

bool classCivilization::HasTechNamed(const char* name) {
    const CTechTreeEntry* entry = techTree && name ? techTree->FindEntryByName(name, true) : nullptr;
    return entry != nullptr && HasTech(entry->id);
}

bool classCivilization::IsTechAllowed(const classTech* tech) const {
    if (tech == nullptr || tech->excluded) {
        return false;
    }
    // Alignment 3 is open to everyone, and a technology already known stays allowed whatever its
    // alignment.
    if (tech->alignment == 3 || HasTech(tech->id)) {
        return true;
    }
    // The two alignment numberings differ, so they must not be compared directly: kind 0 goes with
    // technology alignment 2, kind 1 with 0 and kind 2 with 1.
    switch (alignmentKind) {
    case 0:
        return tech->alignment == 2;
    case 1:
        return tech->alignment == 0;
    case 2:
        return tech->alignment == 1;
    default:
        return false;
    }
}

bool classCivilization::IsResearchAdvantage(int32_t id) const {
    const CTechTreeEntry* entry = techTree ? techTree->FindEntryByID(id, false) : nullptr;
    return entry != nullptr && entry->category == researchAdvantage;
}

int32_t classCivilization::GetColonizationLevel(int32_t planetClass) const {
    if (planetClass == 1) {
        return 2;
    }
    if (planetClass < 2 || planetClass > 6) {
        return 0;
    }
    // The ability index is 29 plus the class, so class 4 reads ability 33. A total of 1 gives
    // level 1, and anything above gives level 2, the level class 1 has from the start.
    const int32_t total = GetAbilityBonus(kColonizationAbilityBase + planetClass);
    return total <= 0 ? 0 : total == 1 ? 1 : 2;
}

float classCivilization::GetHabitabilityBonus(int32_t planetClass) const {
    switch (GetColonizationLevel(planetClass)) {
    case 0:
        return 0.0f;
    case 1:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Espionage agents

void classCivilization::AddEspionageAgents(int32_t n, bool countTrained) {
    if (agentsAvailable == 0 && n < 0) {
        return;
    }
    agentsAvailable += n;
    if (countTrained && n > 0) {
        agentsTrained += n;
    }
}

void classCivilization::AddAgentsOn(int32_t slot, int32_t n) {
    if (slot < 0 || slot >= kMaxCivs) {
        return;
    }
    int32_t& count = agentsOn[static_cast<size_t>(slot)];
    if (n > 0 || (n < 0 && count >= -n)) {
        count += n;
    } else {
        count = 0;
    }
}

// The list becomes the owner of the raw pointer, so the caller must not delete the agent. It must
// not be null either, because RemoveAgent dereferences the entries it searches.
void classCivilization::AddPlacedAgent(classAgent* agent) {
    placedAgents.emplace_back(agent);
}

void classCivilization::AddHostileAgent(classAgent* agent) {
    hostileAgents.emplace_back(agent);
}

void classCivilization::RemovePlacedAgent(int32_t owner, int32_t x, int32_t y, int32_t planetId) {
    RemoveAgent(placedAgents, owner, x, y, planetId);
}

void classCivilization::RemoveHostileAgent(int32_t owner, int32_t x, int32_t y, int32_t planetId) {
    RemoveAgent(hostileAgents, owner, x, y, planetId);
}

classAgent* classCivilization::GetPlacedAgent(int32_t i) const {
    return AgentAt(hostileAgents, i);
}

classAgent* classCivilization::GetOwnPlacedAgent(int32_t i) const {
    return AgentAt(placedAgents, i);
}

// ---------------------------------------------------------------------------------------------
// Improvements

IPlanetImprovement* classCivilization::FindOwnImprovementNamed(const char* name) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || name == nullptr) {
        return nullptr;
    }
    // namedImprovements only says where to look. Each place is checked against the surface as it
    // is now, so an entry whose improvement was replaced, is unfinished or has changed owner is
    // passed over.
    const auto [first, last] = namedImprovements.equal_range(name);
    for (auto it = first; it != last; ++it) {
        const NamedImprovement& where = it->second;
        if (where.planetId < 0 || where.planetId >= kMaxPlanets) {
            continue;
        }
        classPlanet* planet = galaxy->planets[static_cast<size_t>(where.planetId)];
        CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
        IPlanetImprovement* improvement = surface ? surface->GetImprovement(where.x, where.y) : nullptr;
        std::string internalName;
        if (improvement != nullptr && improvement->GetInternalName(internalName) && internalName == name &&
            improvement->GetState() == kImprovementBuilt && improvement->GetOwner() == slot) {
            return improvement;
        }
    }
    return nullptr;
}

// The galaxy keeps the wonder, whoever owns it; this returns it only if the owner is this
// civilization.
IPlanetImprovement* classCivilization::FindOwnedObjectByName(const char* name) const {
    classGalaxy* galaxy = GetGalaxy();
    IPlanetImprovement* wonder = galaxy && name ? galaxy->FindGalacticWonder(name) : nullptr;
    return wonder != nullptr && wonder->GetOwner() == slot ? wonder : nullptr;
}

// Tests the best technology first, so the highest level known wins even if the lower ones are
// missing.
int32_t classCivilization::GetTerraformingLevel() {
    if (HasTechNamed("Terraforming")) {
        return 3;
    }
    if (HasTechNamed("Habitat Improvement")) {
        return 2;
    }
    return HasTechNamed("Soil Enhancement") ? 1 : 0;
}

void classCivilization::ApplyTerraformingToColonies() {
    const int32_t level = GetTerraformingLevel();
    ForEachOwnColony(slot, [level](classColony* colony) { colony->ApplyTerraformingLevel(level); });
}

// Adds the bonus without checking whether it was added before, so it must run once for each
// improvement gained. Types other than super projects and galactic achievements have no effect
// here.
void classCivilization::ApplyImprovementEffects(IPlanetImprovement* improvement) {
    if (improvement == nullptr) {
        return;
    }
    const int32_t ability = improvement->GetAbilityType();
    const int32_t amount = improvement->GetAbilityAmount(0);
    std::string name;
    improvement->GetInternalName(name);
    switch (improvement->GetType()) {
    case kImprovementSuperProject: {
        if (ability >= 0 && ability < kAbilityCount) {
            assignedAbilities[static_cast<size_t>(ability)] += amount;
        }
        const SurfacePos pos = improvement->GetPosition();
        classPlanet* planet = improvement->GetSurface() ? improvement->GetSurface()->GetPlanet() : nullptr;
        // A project without a planet is filed under kMaxPlanets, an id that
        // FindOwnImprovementNamed skips, so the table is not read out of range.
        namedImprovements.insert({name, {pos.x, pos.y, planet ? planet->GetId() : kMaxPlanets}});
        break;
    }
    case kImprovementGalacticAchievement:
        if (ability >= 0 && ability < kAbilityCount) {
            assignedAbilities[static_cast<size_t>(ability)] += amount;
        }
        if (name == "OrbitalTerraformer") {
            ApplyTerraformingToColonies();
        }
        break;
    default:
        break;
    }
}

// Brings the bonuses into line after a planet changes hands, and the direction depends on the
// planet's owner at the time of the call. The owner must therefore be updated first: the new
// owner's call adds, the former owner's call subtracts. A repeated call would add or subtract
// again.
void classCivilization::UpdateImprovementsOfPlanet(classPlanet* planet, int32_t) {
    CPlanetSurface* surface = planet ? planet->GetSurface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    const bool owns = planet->GetOwner() == slot;
    int32_t width = 0;
    int32_t height = 0;
    surface->GetSize(width, height);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            IPlanetImprovement* improvement = surface->GetImprovement(x, y);
            // An empty tile gets kind 0. The range test below then also keeps the null pointer
            // from being used, which relies on kImprovementSuperProject being above 0.
            const int32_t kind = improvement ? improvement->GetType() : 0;
            if (kind < kImprovementSuperProject || kind > kImprovementTradeGood) {
                continue;
            }
            const bool working = improvement->GetState() == kImprovementBuilt;
            if (owns) {
                if (working) {
                    ApplyImprovementEffects(improvement);
                }
                continue;
            }
            std::string name;
            improvement->GetInternalName(name);
            if (kind == kImprovementSuperProject) {
                const auto [first, last] = namedImprovements.equal_range(name);
                for (auto it = first; it != last; ++it) {
                    if (it->second.planetId == planet->GetId() && it->second.x == x && it->second.y == y) {
                        // The erased iterator can no longer be advanced, so the loop has to stop
                        // here.
                        namedImprovements.erase(it);
                        break;
                    }
                }
            }
            const int32_t ability = improvement->GetAbilityType();
            // Takes back what ApplyImprovementEffects added. Trade goods are left out because that
            // method gives no bonus for them, and unfinished improvements because they were not
            // applied.
            if (working && kind != kImprovementTradeGood && ability >= 0 && ability < kAbilityCount) {
                assignedAbilities[static_cast<size_t>(ability)] -= improvement->GetAbilityAmount(0);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Texts, summary planets and designs

const char* classCivilization::GetLeaderPossessive() const {
    return GameString("Units", leaderGender == 1 ? "His" : leaderGender == 2 ? "Her" : "Its");
}

const char* classCivilization::GetLeaderPronoun() const {
    return GameString("Units", leaderGender == 1 ? "He" : leaderGender == 2 ? "She" : "It");
}

const char* classCivilization::GetPoliticalPartyName() const {
    const classGalaxy* galaxy = GetGalaxy();
    const classPoliticalPartyType* party = galaxy ? galaxy->FindPoliticalParty(GetPoliticalPartyID()) : nullptr;
    return party ? party->displayName : "Political Party String Not Found";
}

// Keeps the ids of the three leading colonies. With planetId -1 all own colonies compete; with an
// id only that colony does, and its owner is not checked, so the caller must pass an own one. A
// nonzero skip leaves everything unchanged.
void classCivilization::UpdateSummaryPlanets(int32_t planetId, int32_t skip) {
    classGalaxy* galaxy = GetGalaxy();
    if (skip != 0 || galaxy == nullptr) {
        return;
    }
    auto colonyAt = [galaxy](int32_t id) {
        return id >= 0 && id < kMaxPlanets ? galaxy->colonies[static_cast<size_t>(id)] : nullptr;
    };
    auto consider = [&](classColony* colony) {
        const classColony* happiest = colonyAt(happiestPlanet);
        if (happiestPlanet == -1 || (happiest && happiest->approval <= colony->turnApproval)) {
            happiestPlanet = colony->colonyId;
        }
        const classColony* populous = colonyAt(mostPopulousPlanet);
        // Only ids are stored, so the comparison uses the leader's present population. A tie goes
        // to the colony looked at last. If the stored id has no colony any more, nothing replaces
        // it until the field is set back to -1.
        if (mostPopulousPlanet == -1 || (populous && populous->population <= colony->population)) {
            mostPopulousPlanet = colony->colonyId;
        }
        const classColony* productive = colonyAt(mostProductivePlanet);
        // Here a tie keeps the present leader, unlike the population test above.
        if (mostProductivePlanet == -1 || (productive && colony->researchTotal > productive->researchTotal)) {
            mostProductivePlanet = colony->colonyId;
        }
    };
    if (planetId == -1) {
        ForEachOwnColony(slot, consider);
    } else if (classColony* colony = colonyAt(planetId)) {
        consider(colony);
    }
}

bool classCivilization::CanBuildType(const classShipTypes* design) {
    if (techTree == nullptr || design == nullptr) {
        return false;
    }
    // Every required technology must be both known and allowed. An id missing from the tree fails
    // as well, since IsTechAllowed refuses null.
    for (int32_t id : design->requiredTechs) {
        if (!HasTech(id) || !IsTechAllowed(techTree->FindEntryByID(id, false))) {
            return false;
        }
    }
    // Automatically designed types may exceed the capacity; the others must fit into what this
    // civilization's slot gives them.
    return design->currentStats.usedSpace <= design->GetCapacity(slot) || design->IsAutoDesigned();
}

// ---------------------------------------------------------------------------------------------
// Research

bool classCivilization::ApplyResearchPoints(int32_t points) {
    // Without a chosen project the points of this call are not kept, since researchCarry is not
    // touched here.
    if (techTree == nullptr || currentResearch == -1) {
        return false;
    }
    if (currentResearch >= techCount || HasTech(currentResearch)) {
        currentResearch = -1;
        return false;
    }
    const CTechTreeEntry* entry = techTree->FindEntryByID(currentResearch, false);
    if (entry == nullptr) {
        // The project is set but its entry cannot be found, so the points are saved and count in a
        // later call.
        researchCarry += points;
        return false;
    }
    if (techProgress.size() < static_cast<size_t>(techCount)) {
        techProgress.resize(static_cast<size_t>(techCount), 0);
    }
    int32_t& paid = techProgress[static_cast<size_t>(currentResearch)];
    // Points left over from the last finished project are spent here together with the new ones,
    // and the carry is cleared below so that they are not paid twice.
    paid += points + researchCarry;
    ++researchApplications;
    researchCarry = 0;
    const int32_t cost = entry->GetResearchCost(0);
    if (static_cast<uint32_t>(paid) < static_cast<uint32_t>(cost)) {
        return false;
    }
    // Must come before the completion, which overwrites the progress with -1 and may resize the
    // table that paid refers to. With 90 paid, 25 new points and a cost of 100, the carry is 15.
    researchCarry = paid - cost;
    CompleteResearchOnTech(currentResearch, 1, 0, 0);
    return true;
}

// Makes a technology known and applies what follows from it. The ability bonuses are added without
// asking whether it was known already, so callers should test HasTech first, as the prerequisite
// loop and ApplyResearchPoints do.
int32_t classCivilization::CompleteResearchOnTech(int32_t id, int32_t tellPlayer, int32_t withPrerequisites,
                                                  int32_t deferEffects) {
    classGalaxy* galaxy = GetGalaxy();
    if (techTree == nullptr || galaxy == nullptr) {
        return 0;
    }
    AddTechTreeIfMissing(techTree, id);
    const CTechTreeEntry* entry = techTree->FindEntryByID(id, true);
    if (entry == nullptr) {
        DebugMessage("WARNING: CompleteResearchOnTech could not complete tech %d because it was not found in the "
                     "tech tree of the %s",
                     id, name.c_str());
        return 0;
    }
    if (withPrerequisites) {
        // Works through the prerequisites from last to first, each with its own prerequisites.
        // HasTech is asked anew at every step, so one shared by two branches is completed once.
        for (auto it = entry->prerequisites.rbegin(); it != entry->prerequisites.rend(); ++it) {
            if (*it != -1 && !HasTech(*it)) {
                CompleteResearchOnTech(*it, tellPlayer, 1, 0);
            }
        }
    }
    for (int32_t i = 0; i < kAbilityCount; ++i) {
        assignedAbilities[static_cast<size_t>(i)] += entry->abilities[static_cast<size_t>(i)];
    }
    if (techProgress.size() <= static_cast<size_t>(id)) {
        techProgress.resize(static_cast<size_t>(id) + 1, 0);
    }
    // From here on HasTech answers true for this id, which the improvement steps below and later
    // callers rely on.
    techProgress[static_cast<size_t>(id)] = -1;
    // Clears the project even if the technology arrived in another way, such as theft, so that no
    // more points are paid into it.
    if (id == currentResearch) {
        researchApplications = 0;
        currentResearch = -1;
    }
    // The bonuses and the known mark are already set; only the improvement updates are left out,
    // and techsChanged records that.
    if (deferEffects) {
        techsChanged = 1;
        return 1;
    }
    CPlanetImpDatabase* database = galaxy->improvementDb;
    for (int32_t i = 0; database != nullptr && i < database->GetCount(); ++i) {
        CPlanetImpDBRecord* record = database->GetRecordAt(i);
        // A record belongs to this technology if either its number or its name matches; the name
        // is compared without regard to case.
        if (record->GetInt("TechRequirementID") != id &&
            strcasecmp(record->GetString("S_TechRequirement").c_str(), entry->internalName.c_str()) != 0) {
            continue;
        }
        if (record->GetInt("EnhanceLevel") > 0) {
            // Alignment kind 1 raises the terraforming of its colonies directly, while the other
            // kinds queue the enhancements of this record.
            if (alignmentKind == 1) {
                ApplyTerraformingToColonies();
            } else {
                ForEachOwnColony(slot, [record](classColony* colony) { colony->QueueEnhancementsOf(record); });
            }
        }
        const std::string target = record->GetString("S_UpgradeTarget");
        if (!target.empty()) {
            // Finds the index of the record named as upgrade target. A name the database does not
            // know gives -1, and no flag is set.
            const int32_t position = RecordPosition(database, database->FindRecord(target.c_str()));
            if (position >= 0) {
                if (obsoleteImprovements.size() <= static_cast<size_t>(position)) {
                    obsoleteImprovements.resize(static_cast<size_t>(database->GetCount()), 0);
                }
                // This is the flag IsImprovementBlocked reads. If the target is at position 7,
                // entry 7 becomes 1 and that improvement is blocked from now on.
                obsoleteImprovements[static_cast<size_t>(position)] = 1;
            }
            // Runs for each matching record with a target, even if the target was not found in the
            // database.
            ForEachOwnColony(slot, [record](classColony* colony) { colony->ApplyUpgradeRecord(record); });
        }
    }
    return 1;
}
