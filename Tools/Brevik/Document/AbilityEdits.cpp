/*
 * Keeps a working copy of a technology's abilities as slots, each with the values it was loaded
 * with and the values shown now. Reset fills the slots, edits touch only them, and ApplyTo writes
 * the differences to the record and then loads it again. Slots find their ability by position, so
 * ApplyTo needs the record that Reset was given, with its abilities still in the same order.
 */
#include "AbilityEdits.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameNameAnyCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // cast matters since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

void CAbilityEdits::Reset(const TechRecord* record) {
    m_slots.clear();
    if (!record) {
        return;
    }
    for (size_t i = 0; i < record->Abilities.size(); ++i) {
        const AbilityRecord& ability = record->Abilities[i];
        // Ids carry on from earlier loads instead of restarting, so an id kept from before a Reset
        // finds nothing afterwards rather than a different ability.
        m_slots.push_back(
            Slot{m_nextId++, static_cast<int>(i), ability.Name, ability.Value, ability.Name, ability.Value, false});
    }
}

std::vector<CAbilityEdits::Entry> CAbilityEdits::Entries() const {
    std::vector<Entry> entries;
    for (const Slot& slot : m_slots) {
        if (!slot.Removed) {
            entries.push_back(Entry{slot.Id, slot.Name, slot.Value});
        }
    }
    return entries;
}

std::optional<CAbilityEdits::Entry> CAbilityEdits::Find(int id) const {
    for (const Slot& slot : m_slots) {
        if (slot.Id == id && !slot.Removed) {
            return Entry{slot.Id, slot.Name, slot.Value};
        }
    }
    return std::nullopt;
}

std::string CAbilityEdits::EntryText(const std::string& name, const std::string& value) {
    return name + " (" + value + ")";
}

// A name is listed when an entry has that whole name (any case). A test by the beginning of the
// entries' texts would refuse Trade beside TradeRoutes, and an ability could then never be added.
bool CAbilityEdits::NameListed(const std::string& name, int exceptId) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& slot) {
        // Names of removed entries are free again, so an ability can be removed and then added
        // anew before applying.
        return !slot.Removed && slot.Id != exceptId && SameNameAnyCase(slot.Name, name);
    });
}

bool CAbilityEdits::Add(const std::string& name, const std::string& value, int* newId) {
    // Ids start at 1, so passing 0 excludes no entry from the search.
    if (name.empty() || NameListed(name, 0)) {
        return false;
    }
    m_slots.push_back(Slot{m_nextId, -1, {}, {}, name, value, false});
    if (newId) {
        *newId = m_nextId;
    }
    ++m_nextId;
    return true;
}

bool CAbilityEdits::Change(int id, const std::string& name, const std::string& value) {
    auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.Id == id && !s.Removed; });
    if (it == m_slots.end() || name.empty()) {
        return false;
    }
    // The name is checked only if it changes by more than letter case, so an entry whose record
    // already holds a duplicate name can still get a new value.
    if (!SameNameAnyCase(it->Name, name) && NameListed(name, id)) {
        return false;
    }
    it->Name = name;
    it->Value = value;
    return true;
}

bool CAbilityEdits::Remove(int id) {
    auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.Id == id && !s.Removed; });
    if (it == m_slots.end()) {
        return false;
    }
    if (it->RecordIndex < 0) {
        m_slots.erase(it); // a pending addition: cancelled, nothing reaches the record
    } else {
        // The slot stays, hidden from the list, because ApplyTo still needs its index to erase the
        // ability.
        it->Removed = true;
    }
    return true;
}

bool CAbilityEdits::HasPending() const {
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot& s) {
        // Compared with the loaded values exactly, case included, so changing an entry back to
        // them leaves nothing pending.
        return s.RecordIndex < 0 || s.Removed || s.Name != s.OldName || s.Value != s.OldValue;
    });
}

void CAbilityEdits::ApplyTo(TechRecord& record) {
    // Additions, last added first.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        if (it->RecordIndex < 0) {
            // Adding A and then B appends B before A. The loaded abilities keep their positions,
            // so the indexes used below still hold.
            record.AddAbility(AbilityRecord{it->Name, it->Value, {}, {}});
        }
    }
    // Changes and removals act on the ability each entry stood for. Removals go from the back so
    // the indexes of the ones before stay valid.
    for (const Slot& slot : m_slots) {
        if (slot.RecordIndex >= 0 && !slot.Removed && static_cast<size_t>(slot.RecordIndex) < record.Abilities.size()) {
            AbilityRecord& ability = record.Abilities[static_cast<size_t>(slot.RecordIndex)];
            ability.Name = slot.Name;
            ability.Value = slot.Value;
        }
    }
    // Slots are in index order, so the reverse walk erases the highest first: with 1 and 3
    // removed, 3 goes before 1. Erasing 1 first would move the ability at 3 down to 2.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
        if (it->RecordIndex >= 0 && it->Removed && static_cast<size_t>(it->RecordIndex) < record.Abilities.size()) {
            record.Abilities.erase(record.Abilities.begin() + it->RecordIndex);
        }
    }
    // Every entry gets a new id here, so a caller has to fetch the entries again after applying.
    Reset(&record);
}
