// The civilization manager's governors page: in one step for the whole empire, what the colonies
// build and where new ships and colonies send their ships. The player picks the item to replace
// on the left and its replacement on the right and presses Update; five modes decide what the
// two lists hold and which swap the player's civilization makes.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class XRObject;
class classShipTypes;
class CGovernorMiniMap;

// One row of the governors' lists: a rally point, a design, or neither (the "Nothing" or "None"
// row that stands for no item).
class CCivManagerGovernorEntryWnd : public CCustomListBoxEntry {
public:
    CCivManagerGovernorEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CCivManagerGovernorEntryWnd() override = default;

    void ShowRallyPoint(XRObject* point);
    void ShowDesign(classShipTypes* design);
    void ShowEmpty(const char* key);
    XRObject* GetRallyPoint() const { return m_point; }
    classShipTypes* GetDesign() const { return m_design; }
    bool IsEmpty() const { return m_point == nullptr && m_design == nullptr; }
    // The row's details: the ship details popup of a design, the rally point window of a rally
    // point, each only while the galaxy still holds it; nothing for the empty row.
    void ShowDetails() const;
    // A click on the details button or a double click shows the details.
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The name the lists sort by; empty for the empty row.
    std::string SortName() const;
    std::string GetTitle() const { return GetFieldText(GetObjId("CivManager_Govenor_Entry_Title")); }

private:
    XRObject* m_point = nullptr;
    classShipTypes* m_design = nullptr;
    ClickTable m_clicks;
};

class CCivManagerGovernorWnd : public classEditFieldWin {
public:
    static constexpr int32_t kModes = 5;

    explicit CCivManagerGovernorWnd(MWin* parent);
    ~CCivManagerGovernorWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void EnterMode(int32_t mode);
    // The swap of the current mode between the two lists' selected rows.
    void UpdateSelection();

    int32_t GetMode() const { return m_mode; }
    CCustomListBox* GetLeftList() const { return m_left; }
    CCustomListBox* GetRightList() const { return m_right; }
    CCivManagerGovernorEntryWnd* GetRow(CCustomListBox* list, int32_t index) const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

    // The page's mini map ("CivManager_Govenor_MiniMap_Window"), or null without one in the layout.
    CGovernorMiniMap* GetMiniMap() const;
    // The selected left row's rally point or design picked out on the mini map, as the mode says.
    void HighlightSelectedRow();
    // The selected right row's rally point marked on the mini map (the rally point modes).
    void SelectRightRowOnMap();
    // The mini map drawn again from its layers.
    void RepaintMiniMap();

private:
    void LoadPageLayout();
    CCivManagerGovernorEntryWnd* AddRow(CCustomListBox* list, bool atFront);
    void FillDesignsUnderConstruction();
    void FillBuildableDesigns();
    void FillShipRallyPoints();
    void FillColonyRallyTargets();
    void FillOwnRallyPoints();

    CCustomListBox* m_left = nullptr;
    CCustomListBox* m_right = nullptr;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_rowLayoutCache;
    int32_t m_mode = 0;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
    // What a pick in either list does.
    ClickTable m_listPicks;
};
