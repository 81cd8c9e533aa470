// The component entry cache, the filling of component lists and their order.
#include "Screens/Research/ShipComponentLists.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Foundation/StringTable.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipDesignFiles.h"

#include "Rendra/ResourceManager.h"
#include "Window/CustomListBox.h"

#include <algorithm>
#include <iterator>

namespace {

// Component keys whose values AddModuleAbilities adds into one atlas total. The total is just
// tested for being above zero, so a key added here makes a component that carries it count as an
// atlas.
const char* const kListAtlasKeys[] = {
    "AtlasAttackStrength",      "AtlasAttackInZOCStrength",  "AtlasFleetAttackFirstRoundStrength",
    "AtlasDefenseStrength",     "AtlasDefenseInZOCStrength", "AtlasFleetAttackStrength",
    "AtlasFleetDefenseStrength"};

// Three-way comparison without subtraction, so values far apart cannot overflow. CompareInts(3, 7)
// gives -1; callers swap the arguments to put the larger value first.
int32_t CompareInts(int32_t a, int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The design's ability totals over its components (driver and atlas strengths, module abilities).
struct DesignListAbilities {
    int32_t driver = 0;
    int32_t atlas = 0;
    bool colonise = false;
    bool trade = false;
    bool troops = false;
    bool starbase = false;
    bool truck = false;
};

// Adds one component to running totals: strengths are summed and flags, once set, stay set.
// AbilitiesOf calls it for a whole design and ListedForDesign for a single candidate, so both
// sides are judged by the same keys.
void AddModuleAbilities(const CComponentDef& component, DesignListAbilities& out) {
    out.driver += component.GetInt("DriverStrength", 0);
    for (const char* key : kListAtlasKeys) {
        // A negative strength counts as 0, so it cannot cancel another key's share: values of 4
        // and -4 still leave a total of 4.
        out.atlas += std::max(0, component.GetInt(key, 0));
    }
    // Either key is enough to make the component a colonising one; troops have two such keys as
    // well.
    out.colonise = out.colonise || component.GetInt("Colonize", 0) > 0 || component.GetInt("ColonizeAbility", 0) > 0;
    out.trade = out.trade || component.GetInt("Trade", 0) > 0;
    out.troops = out.troops || component.GetInt("Troops", 0) > 0 || component.GetInt("TroopCapacity", 0) > 0;
    out.starbase = out.starbase || component.GetInt("ConstructStarbase", 0) > 0;
    out.truck = out.truck || component.GetInt("SpaceTruck", 0) > 0;
}

// Starts from zero on every call and skips empty component slots, so the result follows the design
// as it stands now.
DesignListAbilities AbilitiesOf(const classShipTypes& design) {
    DesignListAbilities out;
    for (const CComponentDef* component : design.GetComponents()) {
        if (component != nullptr) {
            AddModuleAbilities(*component, out);
        }
    }
    return out;
}

// Whether a driver, atlas or module may join the design being edited.
bool ListedForDesign(const CComponentDef& component, int32_t componentClass, const classShipTypes* design) {
    // Without a design there is nothing to conflict with, so the component is offered.
    if (design == nullptr) {
        return true;
    }
    const DesignListAbilities has = AbilitiesOf(*design);
    if (componentClass == kComponentDriver) {
        // One driver at a time: once the design's driver total is above 0, further drivers are
        // left out. The atlas test below works the same way.
        return has.driver <= 0;
    }
    if (componentClass == kComponentAtlas) {
        return has.atlas <= 0;
    }
    // Other than modules, every class is offered.
    if (componentClass != kComponentOther) {
        return true;
    }
    // The candidate is measured alone, then compared with what the design already has.
    DesignListAbilities grants;
    AddModuleAbilities(component, grants);
    const bool special = grants.colonise || grants.trade || grants.troops || grants.starbase || grants.truck;
    // Trade, starbase and truck designs take no further special module, not even a second one of
    // their own kind. With a trade module fitted, a colony module is refused, while a module with
    // none of the five flags is still offered.
    if (has.trade || has.starbase || has.truck) {
        return !special;
    }
    // Colony and troop modules may be combined with each other, but not with trade, starbase or
    // truck modules or with a module that has driver strength. A design with troops still gets a
    // colony module offered.
    if (has.colonise || has.troops) {
        return !(grants.trade || grants.starbase || grants.truck || grants.driver > 0);
    }
    return true;
}

// A negative owner means the player's civilization. Callers test the result for null before using
// it.
const classCivilization* ListOwner(int32_t owner) {
    return GameView::Civ(owner < 0 ? GameView::PlayerSlot() : owner);
}

// The category label of a listed component and its filter group (a new label takes the next group;
// groups 1-6 get a button).
int32_t CategoryGroup(const CComponentDef& component, int32_t componentClass, int32_t styleIndex,
                      ComponentListCategories& categories) {
    std::string label;
    if (componentClass == kComponentStructure) {
        // Structure labels are judged against the player's own ship style, whoever owns the list.
        // A player without a style counts as style 0.
        const classCivilization* civ = ListOwner(-1);
        const int32_t playerStyle = civ != nullptr && civ->shipStyle != nullptr ? civ->shipStyle->GetIndex() : 0;
        // The player's style is tested first, then the generic indexes 99 and 100. For a player of
        // style 2, index 2 gives the "You" label, 99 the generic one and 4 the "Other" one.
        label = styleIndex == playerStyle                 ? "StructureStyleYou"
                : (styleIndex == 99 || styleIndex == 100) ? "StructureStyleGeneric"
                                                          : "StructureStyleOther";
    } else {
        const std::string category = component.GetString("Category", "");
        if (!category.empty()) {
            const char* text = GameStrings().GetString("SDesignWnd", category.c_str(), true, false);
            // A category without a text entry shows its raw name. Components without any category
            // keep the blank label and so share one group.
            label = text != nullptr ? text : category;
        }
    }
    // Groups are keyed by the displayed label, so two categories with the same text fall into one
    // group.
    auto found = categories.groups.find(label);
    if (found != categories.groups.end()) {
        return found->second;
    }
    // The counter lives in the caller's categories, so numbering carries on through appended
    // fills. Labels that get group 7 or higher are still grouped but have no button slot.
    const int32_t group = categories.nextGroup++;
    categories.groups[label] = group;
    if (group >= 1 && group <= 6) {
        categories.buttons[static_cast<size_t>(group - 1)] = label;
    }
    return group;
}
} // namespace

CComponentEntryCache::~CComponentEntryCache() {
    Clear();
}

// Looks for an exact style index first and falls back to the first entry with the same style name.
// The fallback lets one entry serve several indexes that share a name, such as "S0". The returned
// pointer carries no added reference, so a caller that keeps it must call AddRef.
CComponentEntryWnd* CComponentEntryCache::Find(const CComponentDef* component, const std::string& styleName,
                                               int32_t styleIndex) const {
    auto [first, last] = m_entries.equal_range(component);
    CComponentEntryWnd* sameName = nullptr;
    for (auto it = first; it != last; ++it) {
        if (it->second->GetStyleIndex() == styleIndex) {
            return it->second;
        }
        if (sameName == nullptr && styleName == it->second->GetStyleName()) {
            sameName = it->second;
        }
    }
    return sameName;
}

// The cache takes a reference of its own, given back in Remove or Clear. One component may have
// several entries, one for each style, and duplicates are not checked here: callers use Find
// first.
void CComponentEntryCache::Add(CComponentEntryWnd* entry) {
    if (entry == nullptr) {
        return;
    }
    entry->AddRef();
    m_entries.emplace(entry->GetComponent(), entry);
}

void CComponentEntryCache::Remove(const CComponentDef* component) {
    auto [first, last] = m_entries.equal_range(component);
    // The pointers are copied out because erasing invalidates the iterators. The references are
    // dropped after the map has let go of the entries, so the map never holds a released one.
    std::vector<CComponentEntryWnd*> dropped;
    for (auto it = first; it != last; ++it) {
        dropped.push_back(it->second);
    }
    m_entries.erase(first, last);
    for (CComponentEntryWnd* entry : dropped) {
        entry->Release();
    }
}

bool CComponentEntryCache::IsLoaded(int32_t componentClass, int32_t styleIndex) const {
    if (componentClass < 0 || componentClass > 12 || styleIndex < 0 || styleIndex > 100) {
        return false;
    }
    // One flat table of 101 styles for each class: class 2 with style 5 is slot 207, and the
    // highest slot is 12 * 101 + 100 = 1312. The limits tested above keep a pair from landing in
    // another class's row.
    return m_loaded[static_cast<size_t>(componentClass * 101 + styleIndex)];
}

void CComponentEntryCache::MarkLoaded(int32_t componentClass, int32_t styleIndex) {
    // A pair outside the table is checked, never written past it.
    if (componentClass < 0 || componentClass > 12 || styleIndex < 0 || styleIndex > 100) {
        return;
    }
    m_loaded[static_cast<size_t>(componentClass * 101 + styleIndex)] = true;
}

// Forgets the loaded marks too, so the next preload builds the entries anew. An entry that a
// list's entry set still references outlives this, since just the cache's reference is dropped.
void CComponentEntryCache::Clear() {
    std::fill(m_loaded.begin(), m_loaded.end(), false);
    // The map is emptied before the first Release, so code run by an entry's destruction would
    // find an empty cache and not a half-released one.
    auto entries = std::move(m_entries);
    m_entries.clear();
    for (auto& [component, entry] : entries) {
        entry->Release();
    }
}

// Walks entries, not components, so a component marked in two styles is named twice.
std::vector<std::string> CComponentEntryCache::FavoriteNames() const {
    std::vector<std::string> names;
    for (const auto& [component, entry] : m_entries) {
        if (entry->IsFavorite() != 0 && component != nullptr && component->GetName() != nullptr) {
            names.emplace_back(component->GetName());
        }
    }
    return names;
}

CComponentEntryCache& ShipDesignEntryCache() {
    // Kept for the whole run and emptied at the end of a game: entries are windows, which must not
    // be destroyed after the window system at exit.
    static auto* cache = new CComponentEntryCache();
    return *cache;
}

void ClearShipDesignEntryCache() {
    ShipDesignEntryCache().Clear();
}

// Gives back the references FillComponentList took for the set. The caller's vector is already
// empty when the first entry is released. The pointers must not be used afterwards unless another
// reference, such as the cache's, keeps them alive.
void ReleaseEntrySet(std::vector<CComponentEntryWnd*>& entrySet) {
    auto released = std::move(entrySet);
    entrySet.clear();
    for (CComponentEntryWnd* entry : released) {
        entry->Release();
    }
}

// Negative means a comes before b, 0 a tie. Entries of the same class may have a rule of their
// own; mixed classes and the remaining classes go through the general chain of range, capacity,
// sensor range, size and cost.
int32_t CompareComponentEntries(const CComponentEntryWnd& a, const CComponentEntryWnd& b) {
    const CComponentDef* x = a.GetComponent();
    const CComponentDef* y = b.GetComponent();
    if (x == nullptr || y == nullptr) {
        return 0;
    }
    const int32_t cx = x->GetInt("ComponentClass", -1);
    const int32_t cy = y->GetInt("ComponentClass", -1);
    if (cx == cy) {
        switch (cx) {
        case 1:
        case 2: {
            const char* key = cx == 1 ? "Damage" : "Absorption";
            if (const int32_t c = CompareInts(x->GetInt(key, 0), y->GetInt(key, 0)); c != 0) {
                return c;
            }
            // The arguments are swapped, so at equal strength the larger component comes first:
            // sizes 8 and 5 compare as (5, 8), giving -1.
            return CompareInts(y->GetInt("Size", 0), x->GetInt("Size", 0));
        }
        case 3:
            if (const int32_t c = CompareInts(x->GetInt("Speed", 0), y->GetInt("Speed", 0)); c != 0) {
                return c;
            }
            return CompareInts(y->GetInt("Size", 0), x->GetInt("Size", 0));
        case 6:
        case 7:
        case 9:
            // These classes tie on purpose of this switch, so the general chain below is not
            // applied to them.
            return 0;
        default:
            break;
        }
    }
    if (const int32_t c = CompareInts(x->GetRange(), y->GetRange()); c != 0) {
        return c;
    }
    if (const int32_t c = CompareInts(x->GetInt("MaxCapacity", 0), y->GetInt("MaxCapacity", 0)); c != 0) {
        return c;
    }
    if (const int32_t c = CompareInts(x->GetSensorRange(), y->GetSensorRange()); c != 0) {
        return c;
    }
    if (const int32_t c = CompareInts(y->GetInt("Size", 0), x->GetInt("Size", 0)); c != 0) {
        return c;
    }
    return CompareInts(x->GetInt("Cost", 0), y->GetInt("Cost", 0));
}

// Fills a list with the components its owner may use, reusing cached entries and making the
// missing ones. Returns how many were added by this call, not the list's total. A null list
// returns 0 and leaves the entry set and categories untouched.
int32_t FillComponentList(const ComponentListFill& fill, std::vector<CComponentEntryWnd*>& entrySet,
                          ComponentListCategories& categories) {
    CCustomListBox* list = fill.list;
    if (list == nullptr) {
        return 0;
    }
    if (fill.styleIndex < 0) {
        DebugMessage("Ship Design Screen: Uninitialized ship style Data.");
    }
    if (!fill.append) {
        // The list is emptied before the set's references go, so it does not show entries that the
        // release destroys. Resetting the categories restarts the group numbers; an append keeps
        // all three.
        list->RemoveAllEntries();
        categories = ComponentListCategories();
        ReleaseEntrySet(entrySet);
    }
    // The cache and the entry set hold the entries; the list only shows them.
    list->SetOwnsEntries(0);
    list->SetGroupFilter(0);
    std::vector<CComponentDef*> definitions;
    GetComponentsOfClass(fill.componentClass, definitions);
    // Name order decides the order of appending, and with it the order in which new category
    // labels receive their group numbers.
    std::sort(definitions.begin(), definitions.end(), CompareComponentNames);
    const classCivilization* owner = ListOwner(fill.owner);
    CComponentEntryCache& cache = ShipDesignEntryCache();
    int32_t added = 0;
    for (CComponentDef* definition : definitions) {
        if (definition == nullptr || definition->GetInt("Hidden", 0) == 1) {
            continue;
        }
        int32_t group = 1;
        classShipTypes* design = nullptr;
        if (fill.componentClass == kComponentShip || fill.componentClass == kComponentShipTemplate) {
            design = definition->linkedDesign;
            // For another civilization's list, a component without a linked design is looked up by
            // name among that owner's role designs.
            if (design == nullptr && fill.owner >= 0 && fill.owner != g_currentPlayer && owner != nullptr) {
                design = owner->FindRoleDesignByName(definition->GetName());
            }
            if (design == nullptr || design->hidden != 0 || design->deleted != 0) {
                continue;
            }
            if (owner != nullptr && (!owner->CanBuildType(design) || !owner->CanBuildShipType(design))) {
                continue;
            }
            // Ship lists use fixed groups, 2 for user-defined designs and 1 for the rest, and do
            // not touch the categories.
            group = design->userDefined != 0 ? 2 : 1;
        } else {
            // Only what the owner has researched (and may research) is offered.
            if (owner != nullptr && !owner->MeetsTechRequirements(definition)) {
                continue;
            }
            const std::string model = GetComponentModelFileName(*definition, fill.styleName);
            // A component without a model file for this style is left out, so the style name
            // decides the content of the list as well as its look.
            if (model.empty() || ResourceManagerFileExists(("./gfx/models/" + model).c_str()) == 0) {
                continue;
            }
            if (!ListedForDesign(*definition, fill.componentClass, fill.design)) {
                continue;
            }
            group = CategoryGroup(*definition, fill.componentClass, fill.styleIndex, categories);
        }
        CComponentEntryWnd* entry = cache.Find(definition, fill.styleName, fill.styleIndex);
        if (entry == nullptr) {
            entry = new CComponentEntryWnd(list, definition, fill.styleName.c_str(), fill.styleIndex);
            // Favourites are applied just when an entry is made; a cached entry keeps the mark it
            // has.
            if (fill.favorites != nullptr && definition->GetName() != nullptr &&
                fill.favorites->Take(definition->GetName())) {
                entry->SetFavorite(1);
            }
            if (design != nullptr) {
                entry->SetDesign(design);
            }
            cache.Add(entry);
        }
        // Set on every fill, because a cached entry may date from before the design's cost
        // changed.
        if (design != nullptr) {
            entry->SetCost(design->currentStats.cost);
        }
        entry->RefreshThumbnail(0);
        list->AppendEntry(entry, group, 0);
        // This reference belongs to entrySet and is separate from the cache's. ReleaseEntrySet
        // gives it back.
        entry->AddRef();
        entrySet.push_back(entry);
        entry->SetEntryData(entry->GetId());
        // For ships the entry data is the design's ID and replaces the entry's own ID set just
        // above, so the order of these calls matters.
        if (fill.componentClass == kComponentShip && design != nullptr) {
            entry->SetNameMode(1);
            entry->SetEntryData(design->designId);
        }
        ++added;
    }
    // Ships, templates and structures keep the name order in which they were appended; the other
    // classes are sorted by their values.
    if (fill.componentClass != kComponentShip && fill.componentClass != kComponentShipTemplate &&
        fill.componentClass != kComponentStructure) {
        list->SortEntries(
            [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
                const auto* x = dynamic_cast<const CComponentEntryWnd*>(&a);
                const auto* y = dynamic_cast<const CComponentEntryWnd*>(&b);
                return x != nullptr && y != nullptr ? CompareComponentEntries(*x, *y) : 0;
            },
            1);
    }
    list->Layout();
    return added;
}

// Builds entries ahead of time so that FillComponentList finds them in the cache. It returns the
// number made, which is 0 when every class and style pair was already marked as loaded.
int32_t PreloadComponentEntries(const classCivilization& civ, CComponentFavorites* favorites) {
    const classGalaxy* galaxy = GameView::Galaxy();
    CComponentEntryCache& cache = ShipDesignEntryCache();
    const int32_t n = civ.GetShipStyle() != nullptr ? civ.GetShipStyle()->GetIndex() : 0;
    const std::string prefix = civ.GetShipStylePrefix() != nullptr ? civ.GetShipStylePrefix() : "S0";
    int32_t made = 0;
    auto preload = [&](int32_t componentClass, const std::string& styleName, int32_t styleIndex) {
        if (cache.IsLoaded(componentClass, styleIndex)) {
            return;
        }
        // Marked before any entry is made, so a pair is walked once until Clear. Components that
        // become available later are made by FillComponentList on demand.
        cache.MarkLoaded(componentClass, styleIndex);
        std::vector<CComponentDef*> definitions;
        GetComponentsOfClass(componentClass, definitions);
        for (CComponentDef* definition : definitions) {
            if (definition == nullptr || definition->GetInt("Hidden", 0) == 1) {
                continue;
            }
            classShipTypes* design = nullptr;
            if (componentClass == kComponentShip) {
                design = definition->linkedDesign;
            } else if (componentClass == kComponentShipTemplate && galaxy != nullptr) {
                // Templates take their design from the galaxy by name, while ships use the linked
                // one. Without a galaxy the design stays null and the template is skipped.
                design = galaxy->FindShipTemplate(definition->GetName(), 0, 0);
            }
            if (componentClass == kComponentShip || componentClass == kComponentShipTemplate) {
                if (design == nullptr || !civ.CanBuildType(design) || !civ.CanBuildShipType(design)) {
                    continue;
                }
            } else {
                const std::string model = GetComponentModelFileName(*definition, styleName);
                if (!civ.MeetsTechRequirements(definition) || model.empty() ||
                    ResourceManagerFileExists(("./gfx/models/" + model).c_str()) == 0) {
                    continue;
                }
            }
            if (cache.Find(definition, styleName, styleIndex) != nullptr) {
                continue;
            }
            // Made without a parent window, as no list exists for it yet.
            auto* entry = new CComponentEntryWnd(nullptr, definition, styleName.c_str(), styleIndex);
            if (favorites != nullptr && definition->GetName() != nullptr && favorites->Take(definition->GetName())) {
                entry->SetFavorite(1);
            }
            // Thumbnails are prepared here for designs and structures; the other entries get
            // theirs when FillComponentList shows them.
            if (design != nullptr) {
                entry->SetDesign(design);
                entry->RefreshThumbnail(0);
            }
            if (componentClass == kComponentStructure) {
                entry->RefreshThumbnail(0);
            }
            cache.Add(entry);
            ++made;
        }
    };
    for (int32_t componentClass = 0; componentClass <= 12; ++componentClass) {
        // Structures are skipped here because the loop below loads them once for each style, not
        // just for the civilization's own.
        if (componentClass == kComponentStructure) {
            continue;
        }
        if (componentClass == 6) {
            // Hulls are modelled by the style's prefix ("ZZ_Hull_Small.x"), as the hull tab lists them.
            preload(componentClass, prefix, n);
        } else if (componentClass == kComponentShip || componentClass == kComponentShipTemplate) {
            preload(componentClass, prefix, n);
        } else {
            // The remaining classes are cached once, under "S0" and index 0. A later search with
            // another index still finds them if it passes the same style name.
            preload(componentClass, "S0", 0);
        }
    }
    for (int32_t styleIndex : {0, 1, 2, 3, 4, 5, 99, 100}) {
        // The style name is built from the index, so 3 gives "S3" and 99 gives "S99".
        preload(kComponentStructure, FormatText("S%lu", static_cast<uint32_t>(styleIndex)), styleIndex);
    }
    return made;
}
