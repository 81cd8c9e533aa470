// The component lists of the ship design family: the cache of component entries (at most one per
// component, style name and style index), the filling of a custom list with the entries of one
// component class, and the order the lists show. The design screen, the shipyard and the starport
// fill their lists through it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCustomListBox;
class CComponentDef;
class CComponentEntryWnd;
class CComponentFavorites;
class classShipTypes;
class classCivilization;

// The entries made so far, each held with a reference; emptied at the end of a game.
class CComponentEntryCache {
public:
    ~CComponentEntryCache();
    // The entry of the component with that style index, else the first with that style name.
    CComponentEntryWnd* Find(const CComponentDef* component, const std::string& styleName, int32_t styleIndex) const;
    void Add(CComponentEntryWnd* entry);
    // Drops the entries of the component (a design saved again gets new ones).
    void Remove(const CComponentDef* component);
    void Clear();
    size_t Size() const { return m_entries.size(); }
    // The names of the cached entries marked as favourites, in cache order.
    std::vector<std::string> FavoriteNames() const;
    const std::multimap<const CComponentDef*, CComponentEntryWnd*>& Entries() const { return m_entries; }
    // The loaded table: which (component class, style index) pairs the preloading has made entries
    // for. Classes 0-12 by style indices 0-100; a pair outside it is never marked (and counts as
    // not loaded).
    bool IsLoaded(int32_t componentClass, int32_t styleIndex) const;
    void MarkLoaded(int32_t componentClass, int32_t styleIndex);

private:
    std::multimap<const CComponentDef*, CComponentEntryWnd*> m_entries;
    std::vector<bool> m_loaded = std::vector<bool>(13 * 101, false);
};

// The process-wide cache of the design screens.
CComponentEntryCache& ShipDesignEntryCache();
// Empties it (the end of a game, the rules reader).
void ClearShipDesignEntryCache();

// What a fill found: the category labels with their filter group and the next group number.
struct ComponentListCategories {
    std::map<std::string, int32_t> groups;
    int32_t nextGroup = 1;
    // The labels of the filter buttons 1-6, in group order ("" when unused).
    std::vector<std::string> buttons = std::vector<std::string>(6);
};

struct ComponentListFill {
    CCustomListBox* list = nullptr;
    int32_t componentClass = 0;
    std::string styleName;
    int32_t styleIndex = 0;
    bool append = false;
    // The owner's civilization slot; -1 for the current player.
    int32_t owner = -1;
    // The design being edited, which decides drivers, atlases and modules (none: all listed).
    const classShipTypes* design = nullptr;
    CComponentFavorites* favorites = nullptr;
};

// Fills the list with the entries of one component class (see the design screen): entries from the
// cache or new ones, each appended with its group, referenced by the entry set; sorted with
// CompareComponentEntries unless ships, templates or structures. The previous entry set is released
// unless appending. Answers how many entries were added.
int32_t FillComponentList(const ComponentListFill& fill, std::vector<CComponentEntryWnd*>& entrySet,
                          ComponentListCategories& categories);
// Makes the cached entries for everything the civilization may use (at the start of a game): every
// component class but structures in the style the class is shown in, then the structures of the
// styles 0-5, 99 and 100, each (class, style index) once. Answers the entries made.
int32_t PreloadComponentEntries(const classCivilization& civ, CComponentFavorites* favorites);
// Gives back the references of an entry set and empties it.
void ReleaseEntrySet(std::vector<CComponentEntryWnd*>& entrySet);
// -1, 0 or 1: the lists' order of two entries.
int32_t CompareComponentEntries(const CComponentEntryWnd& a, const CComponentEntryWnd& b);
