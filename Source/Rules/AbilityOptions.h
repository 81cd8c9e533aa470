// Ability bonus options: for each of the 38 civilization abilities, the bonus levels a custom
// race can buy and their costs in customization points, read from "AbilityBonuses.xml". The
// program keeps one table of them (by ability index) for the custom race screens and the race
// validation.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kAbilityOptionSlots = 38;

struct AbilityOption {
    void SetText(const char* value) { text = value ? value : ""; }
    std::string text;
    int32_t cost = 0;
    int32_t bonus = 0;
};

class AbilityOptionSet {
public:
    const std::string& GetBonusUnits() const { return bonusUnits; }
    // Null (or 0) for an index at or beyond the declared count or the options read.
    const AbilityOption* GetOption(int32_t index) const;
    int32_t GetOptionCost(int32_t index) const;
    int32_t GetOptionBonus(int32_t index) const;
    // Empties the options and makes room for n.
    void SetAvailableOptions(int32_t n);
    // The other set's option texts replace this set's, index by index.
    void CopyOptionTexts(const AbilityOptionSet& other);
    // A null text gives "%%".
    void SetBonusUnits(const char* text) { bonusUnits = text ? text : "%%"; }

    std::string name;
    int32_t abilityIndex = -1;
    int32_t availableOptions = 0;
    std::string bonusUnits = "%%";
    std::vector<AbilityOption> options;
};

using AbilityOptionSets = std::vector<std::unique_ptr<AbilityOptionSet>>;

// Reads every set of an ability bonus file into the list, appending the file's digest to the
// checksum text when collect is set.
void ReadAbilityBonuses(AbilityOptionSets& sets, const std::string& path, std::string* checksum, bool collect);

// The walker of one "AbilityBonuses" record.
class CAbilitiesOptionParser : public pugi::xml_tree_walker {
public:
    explicit CAbilitiesOptionParser(AbilityOptionSets* sets) : m_sets(sets) {}
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;

private:
    AbilityOptionSets* m_sets;
    AbilityOptionSet* m_current = nullptr;
    AbilityOption m_option;
};

// The program's table, by ability index.
using AbilityOptionTable = std::array<std::unique_ptr<AbilityOptionSet>, kAbilityOptionSlots>;
AbilityOptionTable& AbilityOptions();
// Empties the table (the model reset).
void ResetAbilityOptions();

// Replaces the table: the file's sets (digest appended to the checksum text when one is given),
// the option texts of a translation file (when its path is not empty) and, with the mod flag,
// the sets of the galaxy's mod folder's "/Data/AbilityBonuses.xml", which replace theirs.
void LoadAbilityOptionTable(const std::string& path, const std::string& translationPath, bool modFlag,
                            std::string* checksum);
// 1 when the level is 0 or an option of the ability gives it; 0 otherwise or outside the table.
int32_t IsAbilityLevelOffered(int32_t abilityIndex, int32_t level);
// 0 for level 0, the cost of the first option with that bonus, -1 when none or outside the table.
int32_t GetAbilityLevelCost(int32_t abilityIndex, int32_t level);
