// The time-to-complete text and the composition of the effect list.
#include "Screens/Research/ResearchTexts.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ComponentDef.h"
#include "Rules/InvasionTactic.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Rules/TechTree.h"
#include "Screens/Research/TechTreeNode.h"

#include <algorithm>
#include <strings.h>

namespace {
// Turns a technology into texts for the research screen: the time until it is finished, and the
// list of what it grants and opens up. ComposeTechEffectLines searches the model one kind of
// effect at a time and hands each match to that kind's EffectSection, and the sections all append
// to the caller's vector. What links an effect to the technology differs by kind: its id, its
// internal name or its displayed name. Nothing is kept between calls.
const char* const kResearchScreenTexts = "ResearchWnd";
const char* const kEffectListTexts = "ResearchScrStrings";
// Abilities 31 to 35, both ends included, are printed as percentages; the others are printed as
// plain numbers.
constexpr int32_t kAbilityFirstEnvironment = 31;
constexpr int32_t kAbilityLastEnvironment = 35;

// One section of the effect list: the separator and the title come before its first item only.
class EffectSection {
public:
    // Holds a reference to the vector and the bare key pointer, so both must outlive the section.
    // The title is looked up only when an item arrives, so a section without matches leaves no
    // trace in the list.
    EffectSection(std::vector<std::string>& lines, const char* titleKey) : m_lines(lines), m_titleKey(titleKey) {}
    void AddItem(const std::string& text) {
        if (!m_opened) {
            m_opened = true;
            // The first section to open gets no separator, so the list never starts with a blank
            // line.
            if (!m_lines.empty()) {
                m_lines.emplace_back("\n");
            }
            m_lines.emplace_back(GameString(kEffectListTexts, m_titleKey));
        }
        m_lines.push_back(text);
    }
    // A line that belongs to the item before it; it never opens the section.
    void AddFollowingLine(const std::string& text) { m_lines.push_back(text); }

private:
    std::vector<std::string>& m_lines;
    const char* m_titleKey;
    bool m_opened = false;
};

std::string AbilityName(int32_t index) {
    std::string key;
    FormatString(key, "Ability%lu", static_cast<uint32_t>(index));
    return GameString("Abilities", key.c_str());
}

// The returned pointer belongs to a string inside a technology entry and is good only while that
// entry lives unchanged.
const char* SourceTechName(const CTechTreeEntry* tech) {
    return tech->source != nullptr ? tech->source->internalName.c_str() : tech->internalName.c_str();
}
} // namespace

void FormatResearchTime(const classCivilization* civ, int32_t techId, std::string& out) {
    // Cleared before the null check, so without a civilization the caller gets an empty text and
    // not its old content.
    out.clear();
    if (civ == nullptr) {
        return;
    }
    const int32_t turns = civ->GetTurnsToResearch(techId);
    // -1 must be caught here: the unsigned cast below would turn it into 4294967295.
    if (turns == -1) {
        out = GameString(kResearchScreenTexts, "Never");
        return;
    }
    const char* unit = GameString(kResearchScreenTexts, turns == 0 || turns == 1 ? "WeekSingular" : "WeekPlural");
    FormatString(out, "%lu %s", static_cast<uint32_t>(turns), unit);
}

bool IsShipDesignSuperseded(const classShipTypes* design) {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || design == nullptr) {
        return false;
    }
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* other = static_cast<const classShipTypes*>(node);
        // Only a strictly higher revision counts: of revisions 1, 2 and 3 just the last is
        // current, and equal revisions do not replace each other.
        if (other != design && other->name == design->name && other->GetOwnerIndex() == design->GetOwnerIndex() &&
            other->revision > design->revision) {
            return true;
        }
    }
    return false;
}

void ComposeTechEffectLines(const CTechTreeEntry* tech, std::vector<std::string>& lines) {
    lines.clear();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (tech == nullptr || galaxy == nullptr) {
        return;
    }
    // The order of the blocks is the order on the screen. A section must be complete before the
    // next one adds an item, or their lines would mix.
    EffectSection abilities(lines, "Ability");
    for (int32_t i = 0; i < kTechAbilityCount; ++i) {
        const int32_t v = tech->abilities[static_cast<size_t>(i)];
        if (v == 0) {
            continue;
        }
        std::string line;
        if (i >= kAbilityFirstEnvironment && i <= kAbilityLastEnvironment) {
            // The stored value counts in halves: 1 is shown as +50%, 3 as +150% and -1 as -50%.
            const auto percent = static_cast<int32_t>(static_cast<double>(v) * 100.0 / 2.0);
            FormatString(line, "%s: %+ld%%", AbilityName(i), percent);
        } else {
            FormatString(line, "%s: %+ld", AbilityName(i), v);
        }
        abilities.AddItem(line);
    }
    EffectSection modules(lines, "Modules");
    for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const classStarbaseModule*>(node);
        if (module->GetTechRequirement(0) == tech->id) {
            modules.AddItem(module->szName);
        }
    }
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    CTechTree* tree = civ != nullptr ? civ->GetTechTree() : nullptr;
    // Without a civilization or its tree the list ends here and keeps the abilities and modules
    // found so far.
    if (tree == nullptr) {
        return;
    }
    EffectSection ships(lines, "NewShips");
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        // The owner is tested first, which spares other players' designs the walk through the
        // whole design list in IsShipDesignSuperseded.
        if (design->GetOwnerIndex() != g_currentPlayer || IsShipDesignSuperseded(design) ||
            !civ->CanBuildShipType(design) || design->IsImpossible() != 0) {
            continue;
        }
        const std::vector<int32_t>& required = design->requiredTechs;
        if (std::find(required.begin(), required.end(), tech->id) == required.end()) {
            continue;
        }
        // A design with three required technologies gets "(2 ...)" behind its name and a line for
        // each of the other two. An id the tree does not find still counts but gets no line.
        if (required.size() >= 2) {
            std::string item;
            FormatString(item, "%s (%lu %s)", design->GetDisplayName(), static_cast<uint32_t>(required.size() - 1),
                         GameString(kEffectListTexts, "OtherTechsReq"));
            ships.AddItem(item);
            for (int32_t id : required) {
                const CTechTreeEntry* other = tree->FindEntryByID(id, true);
                if (other != nullptr && id != tech->id) {
                    ships.AddFollowingLine(" -" + other->displayName);
                }
            }
        } else {
            ships.AddItem(design->GetDisplayName());
        }
        if (design->currentStats.usedSpace > design->GetCapacity(g_currentPlayer)) {
            ships.AddFollowingLine(GameString(kEffectListTexts, "NeedsMiniturization"));
        }
    }
    EffectSection improvements(lines, "NewImprovements");
    CPlanetImpDBIterator* iterator = nullptr;
    if (CPlanetImpDatabase* database = galaxy->GetImprovementDatabase();
        database != nullptr && database->CreateIterator(&iterator) && iterator != nullptr) {
        for (CPlanetImpDBRecord* record = iterator->First(); record != nullptr; record = iterator->Next()) {
            std::string byName;
            // A record can name its technology by id or by internal name; either one is enough.
            const bool matches = record->GetInt("TechRequirementID") == tech->id ||
                                 (record->TryGetString("S_TechRequirement", byName) && byName == tech->internalName);
            if (matches) {
                improvements.AddItem(record->GetString("S_Name"));
            }
        }
        iterator->Release();
    }
    EffectSection components(lines, "NewShipComponents");
    const auto [first, last] = GetComponentsForTech(SourceTechName(tech));
    for (auto it = first; it != last; ++it) {
        if (it->second != nullptr && it->second->GetClass() != kComponentShip) {
            components.AddItem(it->second->GetString("DisplayName", ""));
        }
    }
    EffectSection followers(lines, "NewTechs");
    for (int32_t id = 0; id < galaxy->techCount; ++id) {
        const CTechTreeEntry* next = tree->FindEntryByID(id, false);
        if (next == nullptr) {
            continue;
        }
        const auto& slots = next->prerequisites;
        // Only direct followers are listed, those with this technology in one of their own
        // prerequisite slots, and only if the civilization is allowed to have them.
        if (std::find(slots.begin(), slots.end(), tech->id) != slots.end() && civ->IsTechIDAllowed(id)) {
            followers.AddItem(next->displayName);
        }
    }
    EffectSection tactics(lines, "NewTactics");
    // The galaxy's count is capped so that the index stays below kMaxInvasionTactics.
    const int32_t tacticCount = std::min<int32_t>(galaxy->invasionTacticCount, kMaxInvasionTactics);
    for (int32_t i = 0; i < tacticCount; ++i) {
        const classInvasionTactic* tactic = galaxy->invasionTactics[static_cast<size_t>(i)];
        // Tactics refer to a technology by its displayed name, and upper or lower case makes no
        // difference.
        if (tactic != nullptr && strcasecmp(tactic->techRequirement.c_str(), tech->displayName.c_str()) == 0) {
            tactics.AddItem(tactic->displayName);
        }
    }
    EffectSection mining(lines, "NewAsteroidFieldMiningBaseModules");
    for (QVLinkedList* node = galaxy->miningModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const CAsteroidFieldMiningBaseModule*>(node);
        // The test for an empty requirement keeps a module without one from matching a technology
        // whose internal name is empty.
        if (!module->GetTechRequirement().empty() && module->GetTechRequirement() == tech->internalName) {
            mining.AddItem(module->GetDisplayName());
        }
    }
}
