// The ability edits of the tech tree editor's view, held apart from the technology until the view
// applies it: additions, changes and removals of the shown technology's abilities. Each entry of
// the view's ability list stands for one ability (of the record, or added since it was shown) by
// its own id, never by re-reading the list's "name (value)" text.
#pragma once

#include "TechRecord.h"

#include <optional>
#include <string>
#include <vector>

class CAbilityEdits {
public:
    struct Entry {
        int Id = 0;
        std::string Name;  // as shown now (a pending rename included)
        std::string Value; // as shown now
    };

    // Starts over on a record's abilities; every pending edit is dropped. Null: no entries.
    void Reset(const TechRecord* record);

    // The entries the list shows, in the record's order then the additions' order.
    std::vector<Entry> Entries() const;
    std::optional<Entry> Find(int id) const;
    // The text of an entry in the list: "name (value)".
    static std::string EntryText(const std::string& name, const std::string& value);

    // Queues a new ability. Refused (false) when an entry of that exact name (any case) is listed.
    bool Add(const std::string& name, const std::string& value, int* newId = nullptr);
    // Renames or revalues an entry. Refused (false) when the name changes to one another entry has
    // (any case); a missing entry is refused too.
    bool Change(int id, const std::string& name, const std::string& value);
    // Takes an entry out: a pending addition is cancelled, a record ability is queued for removal
    // (its pending change dropped). Whether the entry existed.
    bool Remove(int id);

    bool HasPending() const;
    // Makes the pending edits on the record, as the view's apply does, and empties them: the
    // additions are appended last added first, then the changes made, then the removals.
    void ApplyTo(TechRecord& record);

private:
    struct Slot {
        int Id = 0;
        int RecordIndex = -1; // the record's ability, or -1 for an addition
        std::string OldName;  // the record's values when shown (additions: empty)
        std::string OldValue;
        std::string Name;
        std::string Value;
        bool Removed = false;
    };
    bool NameListed(const std::string& name, int exceptId) const;

    std::vector<Slot> m_slots;
    int m_nextId = 1;
};
