// The tech tree editor's records: one technology as the editor holds it (sixteen texts and its
// abilities), and an ordered list of them with the tree's names. Texts are the file's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct AbilityRecord {
    std::string Name;
    std::string Value;
    // The pending rename of the view's edits; never read from or written to a file.
    std::string NewName;
    std::string NewValue;
};

struct TechRecord {
    std::string ID;
    std::string DisplayName;
    std::string Description;
    std::string Details; // line breaks are CR LF in memory, "|" in the file
    std::string Branch;
    std::string Category;
    std::string Cost;
    std::string AIValue;
    std::string Group;
    std::string Model;
    std::string Requires;
    std::string WillingnessToTrade;
    std::string Alignment;
    std::string CanBeTraded;
    std::string CanBeStolen;
    std::string CanUseCreativeAbility;
    std::vector<AbilityRecord> Abilities;

    // The sixteen text fields in their order, for the merge with a base technology.
    static constexpr size_t kTextFieldCount = 16;
    std::string* TextField(size_t index);
    const std::string* TextField(size_t index) const;

    // The first ability of that exact name, or null.
    AbilityRecord* FindAbility(const std::string& name);
    const AbilityRecord* FindAbility(const std::string& name) const;
    // Appends the entry's Name and Value (no duplicate check).
    void AddAbility(const AbilityRecord& entry);
    // The first ability equal to the entry in Name and Value takes its NewName and NewValue.
    void ChangeAbility(const AbilityRecord& entry);
    // Erases the first ability equal to the entry in Name and Value.
    void RemoveAbility(const AbilityRecord& entry);
};

// The eight branch names, the technology element names the editor and the game recognise.
const std::vector<std::string>& TechBranchNames();
bool IsTechBranchName(const std::string& name);

class TechRecordList {
public:
    std::string InternalName;
    std::string DisplayName;
    std::vector<TechRecord> Records;

    // Exact, case-sensitive lookups: the first record of that ID, or null.
    TechRecord* FindByID(const std::string& id);
    const TechRecord* FindByID(const std::string& id) const;
    void Append(const TechRecord& record) { Records.push_back(record); }
    // Erases the first record of the record's ID; whether one was erased.
    bool RemoveByID(const TechRecord& record);
    void Clear();
};
