// The ship design screen: a hull is chosen from the component lists, components are placed on its
// hardpoints in the 3D view, the design's statistics and capacity follow every change, and the
// design is saved as a user design. This holds the screen's lists by tab, the placing with its fit
// test, the capacity bars and the saving; the component entries and the entry cache are shared with
// the shipyard.
#pragma once

#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignFiles.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CMessageData;
class CModelViewWindow;
class CComponentEntryWnd;
class CShipDesignWindow;
class SliderWin;
class classShipTypes;

class CShipDesignScreen : public classEditFieldWin {
public:
    // The tabs in the order Hull, Weapons, Defenses, Propulsion, Modules, Extras.
    enum Tab : int32_t { kHullTab = 0, kWeaponsTab, kDefensesTab, kPropulsionTab, kModulesTab, kExtrasTab };
    // What saving answered.
    enum class SaveResult { Saved, NoDesign, InvalidName, AsksToOverwrite, CannotOverwrite, NameOfComponent };
    // A placed part: the thumbnail, the hardpoint (empty for the hull) and the entry.
    struct PlacedPart {
        std::string thumbnail;
        std::string hardpoint;
        CComponentEntryWnd* entry = nullptr;
    };

    explicit CShipDesignScreen(MWin* parent);
    ~CShipDesignScreen() override;

    int32_t Create() override;
    void Show() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SwitchTab(int32_t tab);
    void SelectComponentEntry(CComponentEntryWnd* entry);
    void NewDesignFromHull(CComponentEntryWnd* hull);
    // Places the current component with the button: a weapon on the first free "W" hardpoint, any
    // other on the first free "P" one; false when it does not fit ("ComponentWontFit") or no
    // hardpoint is free.
    bool PlaceSelected();
    // A click or a drop of the current component at a screen point over the view: placed on the
    // hardpoint whose marker lies under it; false (and nothing placed) elsewhere or when it does
    // not fit.
    bool PlaceAtPoint(float x, float y);
    // Takes the part at the hardpoint off; refused ("CannotDeleteComponent") while other parts sit
    // on its own hardpoints.
    bool RemoveAtHardpoint(const std::string& hardpoint);
    // Takes the selected hardpoint's part off (or, with a slot of the grid selected that stands for
    // a component without hardpoint, that component); refused while parts sit on it.
    bool RemoveSelected();
    // Picks the selected hardpoint's part up again as the component to place, keeping its scale and
    // orientation; the next placing selects the new hardpoint. Refused ("CannotMoveComponent")
    // while parts sit on it.
    bool MoveSelected();
    // The view selected a hardpoint (empty: none): the dials, size and spin controls show it.
    void SelectHardpoint(const std::string& hardpoint);
    // The view picked the part at the hardpoint up with a drag: it becomes the component to place.
    void PickUpPart(const std::string& hardpoint);
    void ClearSelection();
    // One cell per placed part, then one per component of the design without a hardpoint.
    void RebuildSlots();
    void SelectSlot(int32_t index);
    // Opens an existing design for editing; saving it replaces it.
    void OpenDesign(classShipTypes* design);
    // Saves the edited design under the typed name (see SaveResult); overwrite confirms replacing
    // the player's own design of that name; alsoTemplate saves the hull and structures as the
    // template of the name with "_t".
    SaveResult SaveDesign(bool overwrite, bool alsoTemplate = false);
    // Saves the hull and structures of the edited design as a template, replacing the template with
    // that id (-1: the one of the name, if any); the template, or null.
    classShipTypes* SaveTemplate(const std::string& name, const std::string& displayName, int32_t replacedTemplateId);
    void ResetToNewDesign();
    // Save pressed: the description is asked for, then the design saved (CShipDescriptionPrompt).
    void BeginSave();
    void SetDescription(const std::string& text);
    // A game ends (another begins or is loaded): the design is dropped and the lists emptied, since
    // their entries name the component definitions of the game that ends.
    void ClearLists();
    // Done and Clear: with unsaved changes (or an opened design, for Clear) the lose-changes
    // question is asked first; CloseScreen is what accepting it does.
    void CloseScreen(bool keepOpen);
    int32_t Hide(int32_t alsoParent) override;
    // The entry of the component for the style (the player's without a style name), from the cache
    // or new; null for an unknown component or a missing model.
    CComponentEntryWnd* GetOrCreateEntry(const std::string& componentName, const std::string& styleName,
                                         int32_t styleIndex);

    // A user design made obsolete or deleted: its thumbnail file goes (its picture too once no ship
    // of it is left) and its entries leave the cache.
    void ForgetDesign(const classShipTypes* design);
    // The component definition named like the design leaves the entry cache and the definitions;
    // the design no longer points to it.
    void RemoveDesignComponent(classShipTypes* design);
    // The details area: the component's picture, name and description with its figures; cleared
    // without an entry.
    void ShowComponentDetails(CComponentEntryWnd* entry);

    // The favourites of the last run, read from the file the first time they are asked for (the
    // entries of a game are made before the screen first shows); written at shutdown with those the
    // cached entries mark.
    CComponentFavorites& Favorites();
    // Gathers the favourites (the cached entries' marks, and the names read that no entry took) and
    // writes the favourites file; false when it could not be written.
    bool WriteFavorites();
    classShipTypes* GetDesign() const { return m_design.get(); }
    classShipTypes* GetReplacedDesign() const { return m_replaced; }
    bool IsOpened() const { return m_opened; }
    const std::string& GetSelectedHardpoint() const { return m_selectedHardpoint; }
    CCustomListBox* GetSlotsGrid() const { return m_slots; }
    CComponentEntryWnd* GetCurrentEntry() const { return m_current; }
    CCustomListBox* GetComponentList() const { return m_list; }
    CShipDesignWindow* GetView() const { return m_view; }
    CModelViewWindow* GetPartPicture() const { return m_partPicture; }
    const std::vector<PlacedPart>& GetPlacedParts() const { return m_placed; }
    const std::string& GetLastPrompt() const { return m_lastPrompt; }
    bool IsModified() const { return m_modified; }
    SliderWin* CapacityBar() const { return m_capacityBar; }
    SliderWin* NeededBar() const { return m_neededBar; }
    uint32_t CapacityTint() const { return m_barTint; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    // The size the component takes on the edited design (its Size and SizeMod share).
    int32_t SizeOnDesign(const CComponentDef& component) const;

private:
    void LoadDesignLayout();
    // The drag kinds: a drag from the component list chooses its component, a drop places the
    // chosen or picked-up part at the point (or lets it go off the view).
    int32_t OnDrag(uint32_t kind, uint32_t id, EventParam p1, EventParam p2);
    // The edited design becomes a copy of the entry's design (ship or template) and the view shows
    // it, from its ship configuration or, without one, from its hull and components.
    void LoadDesignForEditing(CComponentEntryWnd* entry);
    void RebuildPlacedFromView();
    void ShowDesignStats();
    // The size slider's scale and the dials' orientation (radians).
    float SliderScale() const;
    void DialOrientation(float& yaw, float& pitch, float& roll) const;
    void ShowOrientation(float scale, float yaw, float pitch, float roll);
    void ToggleSpinAxis(int32_t axis);
    // A part chosen from the list floats at the selected hardpoint's scale and orientation (the
    // dials' values), else unturned with the dials at 0; the view lets go of its hardpoint.
    void FloatChosenPart();
    void ResetOrientation();
    void ShowSpinOptions(bool shown);
    void ShowFilterButtons();
    // In the Extras tab: the structures' groups by favourite (4, else 5) for the favourites
    // button, else by style (1 the player's, 2 the common styles, 3 the others).
    void RegroupStructures(bool favorites);
    // The component about to be placed floats in the view, with the size slider's scale and the
    // dials' orientation, onto the hardpoint under the pointer.
    void ShowFloatingSelection(CComponentEntryWnd* entry);
    // The special abilities of the edited design (cleared without one).
    void ShowSpecialAbilities();
    // The slots grid one cell left or right (not past its end).
    void ScrollSlots(int32_t step);
    // A category filter button pressed: the list shows that category, or all when it was on (with
    // force: that category, whether on or not).
    void ApplyFilter(int32_t button, bool force = false);
    // The latched filter button (0-5), or -1 when the list shows every category.
    int32_t LatchedFilter() const;
    // The list shows the group of the latched filter button again (the groups may have changed).
    void ReapplyFilter();
    // Favorite pressed: the current entry's mark flips and the list's filter follows it.
    void ToggleFavorite();
    void UpdateButtons();
    bool AnimatedComponents() const;
    void ShowCapacity();
    void ShowNeeded(CComponentEntryWnd* entry);
    void Prompt(const char* key);
    // The question whether the player's own design, template or both of that name are replaced.
    void AskToOverwrite(classShipTypes* design, const classShipTypes* shipTemplate, const std::string& typed,
                        bool alsoTemplate);
    // Queues a question with the text of the key (yes/no unless it has an entry field).
    void Ask(CMessageData* prompt, const char* key);
    // The lose-changes question; accepting it closes (unless kept open) and starts on the hull.
    void AskToLoseChanges(bool keepOpen, CComponentEntryWnd* hull);
    bool CanPlace(const CComponentDef& component);
    std::string StyleName() const;
    int32_t StyleIndex() const;

    bool m_layoutLoaded = false;
    CCustomListBox* m_list = nullptr;
    CCustomListBox* m_slots = nullptr;
    CShipDesignWindow* m_view = nullptr;
    classShipTypes* m_replaced = nullptr;
    // The design the last save added to the galaxy.
    classShipTypes* m_lastSaved = nullptr;
    bool m_opened = false;
    bool m_autoSelect = false;
    // A drag the screen took (from its list, or a part picked up in the view) until its drop.
    bool m_dragging = false;
    std::string m_selectedHardpoint;
    // After a Move: the scale and orientation the part had, given to it where it lands.
    bool m_carried = false;
    float m_carriedScale = 1.0f;
    float m_carriedYaw = 0.0f;
    float m_carriedPitch = 0.0f;
    float m_carriedRoll = 0.0f;
    int32_t m_slotGroup = 0;
    SliderWin* m_capacityBar = nullptr;
    SliderWin* m_neededBar = nullptr;
    CModelViewWindow* m_partPicture = nullptr;
    std::unique_ptr<classShipTypes> m_design;
    CComponentEntryWnd* m_current = nullptr;
    std::vector<PlacedPart> m_placed;
    std::vector<CComponentEntryWnd*> m_entrySet;
    ComponentListCategories m_categories;
    CComponentFavorites m_favorites;
    bool m_favoritesRead = false;
    int32_t m_activeTab = -1;
    // Per tab, the filter button the player left latched there (-1: none).
    std::array<int32_t, 6> m_tabFilters{-1, -1, -1, -1, -1, -1};
    bool m_modified = false;
    uint32_t m_barTint = 0;
    std::string m_lastPrompt;
};
