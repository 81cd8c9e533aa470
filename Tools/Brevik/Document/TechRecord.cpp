/*
 * Implements the lookups and edits on technology records that the document, the reader and the
 * writer share. Searches run from the front and compare exactly, so the first match wins and case
 * matters. The pointers they return lead into the vectors and go stale once an element is added or
 * erased.
 */
#include "TechRecord.h"

#include <algorithm>

namespace {
// One switch serves the const and the mutable TextField. Its cases must run from 0 to
// kTextFieldCount - 1 without a gap, because the merge dereferences each result; a new text field
// needs a case here and a higher count.
template <class Record, class Text> Text* TechTextFieldOf(Record& record, size_t index) {
    switch (index) {
    case 0:
        return &record.ID;
    case 1:
        return &record.DisplayName;
    case 2:
        return &record.Description;
    case 3:
        return &record.Details;
    case 4:
        return &record.Branch;
    case 5:
        return &record.Category;
    case 6:
        return &record.Cost;
    case 7:
        return &record.AIValue;
    case 8:
        return &record.Group;
    case 9:
        return &record.Model;
    case 10:
        return &record.Requires;
    case 11:
        return &record.WillingnessToTrade;
    case 12:
        return &record.Alignment;
    case 13:
        return &record.CanBeTraded;
    case 14:
        return &record.CanBeStolen;
    case 15:
        return &record.CanUseCreativeAbility;
    default:
        return nullptr;
    }
}

bool SameAbilityEntry(const AbilityRecord& a, const AbilityRecord& b) {
    return a.Name == b.Name && a.Value == b.Value;
}
} // namespace

std::string* TechRecord::TextField(size_t index) {
    return TechTextFieldOf<TechRecord, std::string>(*this, index);
}

const std::string* TechRecord::TextField(size_t index) const {
    return TechTextFieldOf<const TechRecord, const std::string>(*this, index);
}

AbilityRecord* TechRecord::FindAbility(const std::string& name) {
    auto it = std::find_if(Abilities.begin(), Abilities.end(), [&](const AbilityRecord& a) { return a.Name == name; });
    return it == Abilities.end() ? nullptr : &*it;
}

const AbilityRecord* TechRecord::FindAbility(const std::string& name) const {
    // The cast picks the mutable overload, which only searches, so the const object is not
    // changed.
    return const_cast<TechRecord*>(this)->FindAbility(name);
}

void TechRecord::AddAbility(const AbilityRecord& entry) {
    // The pending NewName and NewValue are left behind; the stored ability starts with both empty.
    Abilities.push_back(AbilityRecord{entry.Name, entry.Value, {}, {}});
}

void TechRecord::ChangeAbility(const AbilityRecord& entry) {
    for (AbilityRecord& ability : Abilities) {
        // Name and Value must both match: an entry for "Morale" with "3" passes over a "Morale"
        // with "4". Without a match nothing changes.
        if (SameAbilityEntry(ability, entry)) {
            ability.Name = entry.NewName;
            ability.Value = entry.NewValue;
            return;
        }
    }
}

void TechRecord::RemoveAbility(const AbilityRecord& entry) {
    auto it = std::find_if(Abilities.begin(), Abilities.end(),
                           [&](const AbilityRecord& a) { return SameAbilityEntry(a, entry); });
    if (it != Abilities.end()) {
        Abilities.erase(it);
    }
}

const std::vector<std::string>& TechBranchNames() {
    // Built on the first call and kept for the whole run, so callers may hold on to the reference.
    static const std::vector<std::string> names = {"Propulsion", "Culture", "Weapons",  "Defenses",
                                                   "Logistics",  "Biology", "Industry", "Computing"};
    return names;
}

bool IsTechBranchName(const std::string& name) {
    const auto& names = TechBranchNames();
    // Case matters: "Weapons" is a branch, "weapons" is not.
    return std::find(names.begin(), names.end(), name) != names.end();
}

TechRecord* TechRecordList::FindByID(const std::string& id) {
    auto it = std::find_if(Records.begin(), Records.end(), [&](const TechRecord& r) { return r.ID == id; });
    return it == Records.end() ? nullptr : &*it;
}

const TechRecord* TechRecordList::FindByID(const std::string& id) const {
    return const_cast<TechRecordList*>(this)->FindByID(id);
}

bool TechRecordList::RemoveByID(const TechRecord& record) {
    auto it = std::find_if(Records.begin(), Records.end(), [&](const TechRecord& r) { return r.ID == record.ID; });
    if (it == Records.end()) {
        return false;
    }
    Records.erase(it);
    return true;
}

void TechRecordList::Clear() {
    Records.clear();
    // The names go too, because the reader sets them only when the file has them; otherwise those
    // of the previous tree would remain.
    InternalName.clear();
    DisplayName.clear();
}
