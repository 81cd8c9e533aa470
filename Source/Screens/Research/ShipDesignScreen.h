// The ship design screen: a hull is chosen from the component lists, components are placed on its
// hardpoints in the 3D view, the design's statistics and capacity follow every change, and the
// design is saved as a user design. This holds the screen's lists by tab, the placing with its fit
// test, the capacity bars and the saving; the component entries and the entry cache are shared with
// the shipyard.
#pragma once

#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignFiles.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CComponentEntryWnd;
class CShipDesignWindow;
class SliderWin;
class classShipTypes;

class CShipDesignScreen : public classEditFieldWin {
public:
    // The tabs in the order Hull, Weapons, Defenses, Propulsion, Modules, Extras.
    enum Tab : int32_t { kHullTab = 0, kWeaponsTab, kDefensesTab, kPropulsionTab, kModulesTab, kExtrasTab };
    // What saving answered.
    // A drop from the list over the 3D view, with the point packed in the first parameter.
    static constexpr uint32_t kDropOnView = 0x8102;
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
    // A drag of the current component ending at the point of the view (view coordinates): placed on
    // the hardpoint whose marker lies under it; false (and nothing placed) elsewhere or when it
    // does not fit.
    bool PlaceAtPoint(float x, float y);
    // Takes the part at the hardpoint off; refused ("CannotDeleteComponent") while other parts sit
    // on its own hardpoints.
    bool RemoveAtHardpoint(const std::string& hardpoint);
    // Saves the edited design under the typed name (see SaveResult); overwrite confirms replacing
    // the player's own design of that name.
    SaveResult SaveDesign(bool overwrite);
    void ResetToNewDesign();

    classShipTypes* GetDesign() const { return m_design.get(); }
    CCustomListBox* GetComponentList() const { return m_list; }
    CShipDesignWindow* GetView() const { return m_view; }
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
    void ShowCapacity();
    void ShowNeeded(CComponentEntryWnd* entry);
    void Prompt(const char* key);
    bool CanPlace(const CComponentDef& component);
    std::string StyleName() const;
    int32_t StyleIndex() const;

    bool m_layoutLoaded = false;
    CCustomListBox* m_list = nullptr;
    CShipDesignWindow* m_view = nullptr;
    SliderWin* m_capacityBar = nullptr;
    SliderWin* m_neededBar = nullptr;
    std::unique_ptr<classShipTypes> m_design;
    CComponentEntryWnd* m_current = nullptr;
    std::vector<PlacedPart> m_placed;
    std::vector<CComponentEntryWnd*> m_entrySet;
    ComponentListCategories m_categories;
    CComponentFavorites m_favorites;
    int32_t m_activeTab = -1;
    bool m_modified = false;
    uint32_t m_barTint = 0;
    std::string m_lastPrompt;
};
