// The text that tells what a technology grants and unlocks: abilities, starbase modules, ship
// designs, planet improvements, ship components, follow-up technologies, invasion tactics and
// mining base modules.
#include "Galaxy/Galaxy.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ComponentDef.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"

#include <cmath>
#include <strings.h>
#include <vector>

namespace {
// Writes a technology's description as a row of headed sections. BuildTechUnlockText fills one
// item list per kind of unlock, hands it to AppendSection and clears it for the next; a kind
// without items leaves no trace in the text. Abilities and starbase modules depend on the
// technology alone, while everything after them needs a current player with a technology tree. The
// ways of matching differ: some rules name the technology by id, some by internal name and tactics
// by display name.
constexpr const char* kTechUnlockSection = "ResearchScrStrings";
// The colonization abilities show their value as a percentage.
constexpr int32_t kFirstColonizeAbility = 31;
constexpr int32_t kLastColonizeAbility = 35;
// Component class of the hulls, which a technology never lists.
constexpr int32_t kHullComponentClass = 7;

// A heading and its items; nothing at all without items.
void AppendSection(std::string& text, const char* key, const std::vector<std::string>& items) {
    if (items.empty()) {
        return;
    }
    // Each section ends with a line break, so this second one puts a blank line between two
    // sections and none before the first.
    if (!text.empty()) {
        text += "\n";
    }
    text += GameString(kTechUnlockSection, key);
    for (const std::string& item : items) {
        text += "\n";
        text += item;
    }
    text += "\n";
}
} // namespace

// The text is cleared first, so a null technology gives an empty text rather than the previous
// one.
void classGalaxy::BuildTechUnlockText(std::string& text, const classTech* tech) const {
    text.clear();
    if (tech == nullptr) {
        return;
    }
    std::vector<std::string> items;
    for (int32_t i = 0; i < kAbilityCount; ++i) {
        const int32_t value = tech->abilities[static_cast<size_t>(i)];
        if (value == 0) {
            continue;
        }
        const std::string name = GameString("Abilities", FormatText("Ability%lu", i).c_str());
        if (i >= kFirstColonizeAbility && i <= kLastColonizeAbility) {
            // Two points make 100 percent: a value of 1 shows as +50% and 3 as +150%. The plus in
            // the format puts a sign on gains as well as losses.
            items.push_back(FormatText("%s: %+ld%%", name, static_cast<int32_t>(std::lround(value * 100 / 2.0))));
        } else {
            items.push_back(FormatText("%s: %+ld", name, value));
        }
    }
    AppendSection(text, "Ability", items);

    items.clear();
    for (QVLinkedList* node = starbaseModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const classStarbaseModule*>(node);
        // Only the module's first technology requirement is compared.
        if (module->GetTechRequirement(0) == tech->id) {
            items.push_back(module->szName);
        }
    }
    AppendSection(text, "Modules", items);

    ICivilizationRules* player = CurrentPlayerCivilization();
    // Without a player or a tree the text ends here and keeps the sections already written.
    if (player == nullptr || !player->HasTechTree()) {
        return;
    }
    const int32_t slot = player->GetSlot();

    items.clear();
    for (QVLinkedList* node = shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        // A design is listed only when it belongs to the player, is not hidden, can be built, is
        // possible at all and needs this technology.
        if (design->GetOwnerIndex() != slot || design->hidden || !player->CanBuildShipType(design) ||
            design->IsImpossible() || !design->RequiresTech(tech->id)) {
            continue;
        }
        std::string item = design->displayName;
        // A design with three required technologies shows 2 others, then their names. The number
        // counts every other requirement, while the names leave out technologies that are not in
        // the player's tree.
        if (design->requiredTechs.size() >= 2) {
            item += FormatText(" (%lu %s)", static_cast<int32_t>(design->requiredTechs.size() - 1),
                               GameString(kTechUnlockSection, "OtherTechsReq"));
            for (int32_t other : design->requiredTechs) {
                if (other == tech->id || !player->TreeHasTech(other)) {
                    continue;
                }
                if (const classTech* otherTech = GetTech(other, true)) {
                    item += "\n -" + otherTech->displayName;
                }
            }
        }
        // A design too large for the player's present capacity is still listed, with a note that
        // it needs miniaturization.
        if (design->currentStats.usedSpace > design->GetCapacity(slot)) {
            item += std::string("\n") + GameString(kTechUnlockSection, "NeedsMiniturization");
        }
        items.push_back(item);
    }
    AppendSection(text, "NewShips", items);

    items.clear();
    if (improvementDb != nullptr) {
        for (int32_t i = 0; i < improvementDb->GetCount(); ++i) {
            CPlanetImpDBRecord* record = improvementDb->GetRecordAt(i);
            if (record == nullptr) {
                continue;
            }
            int32_t techId = -1;
            std::string techName;
            // Either match is enough: the id set by ResolveImprovementTech, or the technology's
            // internal name. The -1 start value stands for no id found.
            const bool byId = record->TryGetInt("TechRequirementID", techId) && techId == tech->id;
            const bool byName = record->TryGetString("S_TechRequirement", techName) && techName == tech->internalName;
            if (byId || byName) {
                items.push_back(record->GetString("S_Name"));
            }
        }
    }
    AppendSection(text, "NewImprovements", items);

    items.clear();
    // The lookup answers a begin and end pair, so an unknown technology simply gives an empty
    // loop.
    for (auto [it, end] = GetComponentsForTech(tech->internalName.c_str()); it != end; ++it) {
        if (it->second->GetClass() != kHullComponentClass) {
            items.push_back(it->second->GetString("DisplayName", ""));
        }
    }
    AppendSection(text, "NewShipComponents", items);

    items.clear();
    for (int32_t id = 0; id < techCount; ++id) {
        const classTech* next = GetTech(id, true);
        // Follow-up technologies must be in the player's tree, require this one and be allowed to
        // this player.
        if (next == nullptr || !player->TreeHasTech(id) || !next->RequiresTech(tech->id, false) ||
            !player->IsTechAllowed(id)) {
            continue;
        }
        items.push_back(next->displayName);
    }
    AppendSection(text, "NewTechs", items);

    items.clear();
    // Both limits are needed, as the count alone does not prove that the index stays inside the
    // fixed array.
    for (int32_t i = 0; i < invasionTacticCount && i < kMaxInvasionTactics; ++i) {
        const classInvasionTactic* tactic = invasionTactics[static_cast<size_t>(i)];
        // Tactics name their technology by its display name, and letter case is ignored.
        if (tactic != nullptr && strcasecmp(tactic->techRequirement.c_str(), tech->displayName.c_str()) == 0) {
            items.push_back(tactic->displayName);
        }
    }
    AppendSection(text, "NewTactics", items);

    items.clear();
    for (QVLinkedList* node = miningModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const CAsteroidFieldMiningBaseModule*>(node);
        // The empty test keeps modules without a requirement from matching a technology whose
        // internal name is empty.
        if (!module->GetTechRequirement().empty() && module->GetTechRequirement() == tech->internalName) {
            items.push_back(module->GetDisplayName());
        }
    }
    AppendSection(text, "NewAsteroidFieldMiningBaseModules", items);
}
