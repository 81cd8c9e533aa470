/*
 * Builds the three lists from which one race slot's technologies are chosen, and turns the choice
 * back into identifiers. Open fills Available from the race's tree and records the tree's IDs;
 * Place then moves the slot's saved entries out of Available into Starting or Restricted.
 * MoveItems carries items between lists as the choice changes, and Accept reads the result. An
 * item's Index into m_raceIDs ties these steps together, so items are valid only for the Open call
 * that made them.
 */
#include "ScenarioTechChoice.h"

#include <algorithm>
#include <filesystem>

namespace {
// Folds only the ASCII letters A to Z. Other bytes, such as those of UTF-8 letters, pass
// unchanged, so the result does not depend on the locale.
std::string FoldTechText(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// The sorted lists' order: without regard to case, then by the bytes.
bool TechItemBefore(const TechListItem& a, const TechListItem& b) {
    const std::string foldedA = FoldTechText(a.Text);
    const std::string foldedB = FoldTechText(b.Text);
    return foldedA != foldedB ? foldedA < foldedB : a.Text < b.Text;
}

// upper_bound gives the place after items that compare equal, so a repeated text goes behind those
// already there. The list must already be in TechItemBefore order.
void InsertSorted(std::vector<TechListItem>& list, TechListItem item) {
    auto at = std::upper_bound(list.begin(), list.end(), item, TechItemBefore);
    list.insert(at, std::move(item));
}
} // namespace

std::string ScenarioRaceTechTreePath(const std::string& installFolder, int32_t slot) {
    if (slot < 0 || slot >= kScenarioRaceSlots) {
        return {};
    }
    const std::string race = slot == kScenarioCustomSlot ? "MinorRace" : ScenarioRaceKey(slot);
    return (std::filesystem::path(installFolder) / "Content" / "Data" / "English" / "TechTrees" /
            (race + "_TechTree.xml"))
        .string();
}

void ScenarioTechChoice::Open(int32_t slot, const ScenarioTechLists& lists, const TechRecordList& base,
                              const TechRecordList& race) {
    // The clearing comes before the slot check, so a slot out of range leaves no items or IDs of
    // an earlier race behind.
    m_slot = slot;
    Available.clear();
    Starting.clear();
    Restricted.clear();
    m_raceIDs.clear();
    if (slot < 0 || slot >= kScenarioRaceSlots) {
        m_title = "ERROR: \"" + std::to_string(slot) + "\" is not a valid RaceNum";
        return;
    }
    for (size_t i = 0; i < race.Records.size(); ++i) {
        const TechRecord& record = race.Records[i];
        // The ID is recorded before the record can be skipped below, so m_raceIDs keeps one entry
        // per record and i fits both. If record 1 is skipped, record 2 still has Index 2.
        m_raceIDs.push_back(record.ID);
        std::string name = record.DisplayName;
        // An unnamed record borrows the name of the base record with the same ID; without such a
        // record it is not offered.
        if (name.empty()) {
            const TechRecord* inBase = base.FindByID(record.ID);
            if (inBase == nullptr) {
                continue;
            }
            name = inBase->DisplayName;
        }
        InsertSorted(Available, TechListItem{name, i});
    }
    // Available must be complete by now, because Place only moves items out of it. Starting goes
    // first, so an ID named in both lists lands in Starting.
    Place(lists.Starting, base, race, Starting);
    Place(lists.Restricted, base, race, Restricted);
    m_title = ScenarioRaceTitle(slot);
}

void ScenarioTechChoice::Place(const std::vector<ScenarioTech>& entries, const TechRecordList& base,
                               const TechRecordList& race, std::vector<TechListItem>& target) {
    for (const ScenarioTech& entry : entries) {
        // The race tree's own technology of that ID first: names may repeat or begin one another.
        auto found = std::find_if(Available.begin(), Available.end(), [&](const TechListItem& item) {
            return item.Index < m_raceIDs.size() && m_raceIDs[item.Index] == entry.ID;
        });
        if (found == Available.end()) {
            // No available item has this ID, so a name is needed: the entry's own, then the race
            // tree's, then the base tree's.
            std::string name = entry.DisplayName;
            if (name.empty()) {
                const TechRecord* inRace = race.FindByID(entry.ID);
                const TechRecord* inBase = base.FindByID(entry.ID);
                if (inRace != nullptr && !inRace->DisplayName.empty()) {
                    name = inRace->DisplayName;
                } else if (inBase != nullptr) {
                    name = inBase->DisplayName;
                } else {
                    continue;
                }
            }
            // The exact name, else the first whose text begins with it (without regard to case).
            const std::string folded = FoldTechText(name);
            found = std::find_if(Available.begin(), Available.end(),
                                 [&](const TechListItem& item) { return FoldTechText(item.Text) == folded; });
            // An empty name counts as the beginning of any text and would take the first item,
            // whatever it is.
            if (found == Available.end() && !name.empty()) {
                found = std::find_if(Available.begin(), Available.end(), [&](const TechListItem& item) {
                    return FoldTechText(item.Text).compare(0, folded.size(), folded) == 0;
                });
            }
        }
        if (found == Available.end()) {
            continue;
        }
        // Copied before the erase, which destroys the element and invalidates the iterator.
        TechListItem item = *found;
        Available.erase(found);
        InsertSorted(target, std::move(item));
    }
}

// Positions beyond the list are dropped and repeated ones count once: {4, 1, 4, 9} on five items
// becomes {1, 4}, erased as 4, then 1. The two lists must be different objects, because an
// insertion into the source would shift the positions still to come.
bool ScenarioTechChoice::MoveItems(std::vector<TechListItem>& from, std::vector<TechListItem>& to,
                                   const std::vector<size_t>& selected) {
    std::vector<size_t> positions;
    for (size_t position : selected) {
        if (position < from.size()) {
            positions.push_back(position);
        }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // From the last selected to the first, so the positions before stay valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        TechListItem item = from[*it];
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(*it));
        InsertSorted(to, std::move(item));
    }
    return !positions.empty();
}

ScenarioTechLists ScenarioTechChoice::Accept() const {
    ScenarioTechLists lists;
    auto rebuild = [&](const std::vector<TechListItem>& items, std::vector<ScenarioTech>& list) {
        for (const TechListItem& item : items) {
            // The lists are public, so an index may not stem from Open; one beyond the recorded
            // IDs is left out.
            if (item.Index < m_raceIDs.size()) {
                list.push_back(ScenarioTech{m_raceIDs[item.Index], item.Text});
            }
        }
    };
    rebuild(Restricted, lists.Restricted);
    rebuild(Starting, lists.Starting);
    return lists;
}
