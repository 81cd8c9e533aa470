// Ability bonus options, their table, and the ability text of a political party.
#include "Rules/AbilityOptions.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/XmlParse.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Platform/Os/Paths.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RuleFiles.h"
#include "Rules/RulesDigest.h"

#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Option sets

const AbilityOption* AbilityOptionSet::GetOption(int32_t index) const {
    // The index has to pass both the declared count and the number of options actually read,
    // because the two can differ: a set declaring 5 options with 3 read answers null for index 3,
    // and one declaring 2 with 3 read answers null for index 2.
    if (index < 0 || index >= availableOptions || static_cast<size_t>(index) >= options.size()) {
        return nullptr;
    }
    return &options[static_cast<size_t>(index)];
}

int32_t AbilityOptionSet::GetOptionCost(int32_t index) const {
    const AbilityOption* option = GetOption(index);
    return option ? option->cost : 0;
}

int32_t AbilityOptionSet::GetOptionBonus(int32_t index) const {
    const AbilityOption* option = GetOption(index);
    return option ? option->bonus : 0;
}

// The declared count is stored as given, even when it is zero, negative or larger than the options
// that follow. Options gathered before this call are lost, so in a record the count has to come
// ahead of the options it announces.
void AbilityOptionSet::SetAvailableOptions(int32_t n) {
    availableOptions = n;
    options.clear();
    // The range limits only the memory set aside up front. A count of 1000 is still kept in
    // availableOptions, and the vector then grows as options arrive.
    if (n > 0 && n <= 256) {
        options.reserve(static_cast<size_t>(n));
    }
}

// Costs and bonuses stay as they are, so a translation can change wording but not rules. Indexes
// this set lacks are passed over.
void AbilityOptionSet::CopyOptionTexts(const AbilityOptionSet& other) {
    for (int32_t i = 0; i < other.availableOptions; ++i) {
        if (i >= availableOptions || static_cast<size_t>(i) >= options.size()) {
            continue;
        }
        // An index the other set declares but did not read yields an empty text, which overwrites
        // the present one. If the other set declares 4 options and holds 3, the text at index 3
        // here becomes empty.
        const AbilityOption* from = (static_cast<size_t>(i) < other.options.size()) ? &other.options[i] : nullptr;
        options[static_cast<size_t>(i)].text = from ? from->text : std::string();
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

bool CAbilitiesOptionParser::begin(pugi::xml_node& node) {
    // Clearing the pointer first means a refused record leaves for_each with no set to write to.
    m_current = nullptr;
    // Returning false ends the pugixml traversal of this record before for_each sees a node, and
    // no set is added to the list.
    if (node.attribute("NoParse") || !node.attribute("Name")) {
        return false;
    }
    m_sets->push_back(std::make_unique<AbilityOptionSet>());
    // The set is owned by the list; this plain pointer stays valid when the list grows, because
    // growth moves the unique_ptr and not the object behind it.
    m_current = m_sets->back().get();
    m_option = AbilityOption();
    m_current->name = node.attribute("Name").value();
    return true;
}

// Values gather in m_option until a cost element completes the option. The answer is true even for
// skipped nodes, since false would stop the walk and lose the rest of the record.
bool CAbilitiesOptionParser::for_each(pugi::xml_node& node) {
    pugi::xml_node first = node.first_child();
    if (m_current == nullptr || node.type() != pugi::node_element ||
        (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)) {
        return true;
    }
    const char* name = node.name();
    const char* text = first.value();
    if (std::strcmp(name, "AbilityIndex") == 0) {
        m_current->abilityIndex = std::atoi(text);
    } else if (std::strcmp(name, "AvailableOptions") == 0) {
        // The text goes through atoi, so one that is not a number declares 0 options.
        m_current->SetAvailableOptions(std::atoi(text));
    } else if (std::strcmp(name, "BonusUnits") == 0) {
        // This exact match must stay ahead of the search for "Bonus" below, which would otherwise
        // take the units text as an option's bonus number.
        m_current->SetBonusUnits(text);
    } else if (std::strstr(name, "Text") != nullptr) {
        // From here on the names are matched by a part of them, so numbered or prefixed element
        // names work too. The order matters: a name containing both "Text" and "Bonus" is taken as
        // text.
        m_option.SetText(text);
    } else if (std::strstr(name, "Bonus") != nullptr) {
        m_option.bonus = std::atoi(text);
    } else if (std::strstr(name, "Cost") != nullptr) {
        // An option ends with its cost.
        m_option.cost = std::atoi(text);
        m_current->options.push_back(m_option);
        // A fresh option keeps the text and bonus just stored from leaking into the next option
        // when that one leaves an element out.
        m_option = AbilityOption();
    }
    return true;
}

void ReadAbilityBonuses(AbilityOptionSets& sets, const std::string& path, std::string* checksum, bool collect) {
    pugi::xml_document parser;
    ParseDataFile(
        path, parser, XmlParseOption::RuleFiles,
        [&sets](pugi::xml_document& document, int32_t) {
            pugi::xml_node root = FindFirstElement(document, "AbilityBonuses");
            for (pugi::xml_node record = root.first_child(); record; record = record.next_sibling()) {
                if (record.type() == pugi::node_element) {
                    // A new walker per record starts with no current set and a blank option, so an
                    // unfinished option in one record cannot spill into the next.
                    CAbilitiesOptionParser walker(&sets);
                    record.traverse(walker);
                }
            }
            return 0;
        },
        collect, checksum, 0);
}

// ---------------------------------------------------------------------------------------------
// The table

AbilityOptionTable& AbilityOptions() {
    static AbilityOptionTable table;
    return table;
}

// The array keeps its 38 slots; each becomes null, which the level lookups treat as an ability
// without options.
void ResetAbilityOptions() {
    for (std::unique_ptr<AbilityOptionSet>& set : AbilityOptions()) {
        set.reset();
    }
}

namespace {
bool InTable(int32_t index) {
    return index >= 0 && index < kAbilityOptionSlots;
}

// A set read from a file indexes the table only inside it; one outside is refused with a log line.
bool IsSetInTable(const AbilityOptionSet& set, const std::string& path) {
    if (InTable(set.abilityIndex)) {
        return true;
    }
    DebugMessage("AbilityBonuses: set '%s' of %s has AbilityIndex %d outside 0-%d; it is ignored.", set.name.c_str(),
                 path.c_str(), set.abilityIndex, kAbilityOptionSlots - 1);
    return false;
}
} // namespace

// The order of the three sources decides the result: base sets first, then translated texts laid
// over them, then mod sets, which replace whole slots and so keep their own texts. The digest is
// asked for with the base file alone.
void LoadAbilityOptionTable(const std::string& path, const std::string& translationPath, bool modFlag,
                            std::string* checksum) {
    AbilityOptionTable& table = AbilityOptions();
    for (auto& set : table) {
        set.reset();
    }
    AbilityOptionSets sets;
    ReadAbilityBonuses(sets, path, checksum, checksum != nullptr);
    for (auto& set : sets) {
        if (IsSetInTable(*set, path)) {
            // When two sets name the same ability, the later one in the file wins. The index is
            // still readable here because std::move is only a cast; the pointer is given up in the
            // assignment itself.
            table[static_cast<size_t>(set->abilityIndex)] = std::move(set);
        }
    }
    if (!translationPath.empty()) {
        AbilityOptionSets texts;
        ReadAbilityBonuses(texts, translationPath, nullptr, false);
        for (auto& set : texts) {
            // The range check has to come first, since the slot is indexed right after it. A
            // translated set for an ability with an empty slot is dropped, as there are no costs
            // or bonuses for its texts to join.
            if (IsSetInTable(*set, translationPath) && table[static_cast<size_t>(set->abilityIndex)]) {
                table[static_cast<size_t>(set->abilityIndex)]->CopyOptionTexts(*set);
            }
        }
    }
    classGalaxy* galaxy = GetGalaxy();
    if (modFlag && galaxy != nullptr) {
        std::string modPath = std::string(galaxy->modFolder) + "/Data/AbilityBonuses.xml";
        if (os::FileExists(modPath)) {
            AbilityOptionSets modSets;
            ReadAbilityBonuses(modSets, modPath, nullptr, false);
            for (auto& set : modSets) {
                if (IsSetInTable(*set, modPath)) {
                    table[static_cast<size_t>(set->abilityIndex)] = std::move(set);
                }
            }
        }
    }
}

int32_t IsAbilityLevelOffered(int32_t abilityIndex, int32_t level) {
    if (!InTable(abilityIndex)) {
        return 0;
    }
    // Level 0 means no bonus bought, so it is accepted even when the ability has no set.
    if (level == 0) {
        return 1;
    }
    const AbilityOptionSet* set = AbilityOptions()[static_cast<size_t>(abilityIndex)].get();
    if (set == nullptr) {
        return 0;
    }
    // The search covers the options read, without regard to the declared count that limits
    // GetOption.
    for (const AbilityOption& option : set->options) {
        if (option.bonus == level) {
            return 1;
        }
    }
    return 0;
}

int32_t GetAbilityLevelCost(int32_t abilityIndex, int32_t level) {
    if (!InTable(abilityIndex)) {
        // -1 stands apart from 0, which is a real price; callers must test for it before adding
        // the result to a total.
        return -1;
    }
    if (level == 0) {
        return 0;
    }
    const AbilityOptionSet* set = AbilityOptions()[static_cast<size_t>(abilityIndex)].get();
    if (set == nullptr) {
        return -1;
    }
    for (const AbilityOption& option : set->options) {
        if (option.bonus == level) {
            return option.cost;
        }
    }
    return -1;
}
