// The domestic screen's espionage page: the human player's pool of agents, what espionage costs
// and when the next agent is ready, the player's agents abroad and the foreign agents found at
// home; it sets the espionage spending, starts the placement of an agent on the map, recovers
// own agents and eliminates foreign ones.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CEspionageAgentListEntry;
class SliderWin;
class classAgent;

class CDomesticEspionageWnd : public classEditFieldWin {
public:
    explicit CDomesticEspionageWnd(MWin* parent);
    ~CDomesticEspionageWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void RefreshSpending();
    void RecoverSelectedAgent();
    void EliminateSelectedAgent();

    CCustomListBox* GetForeignList() const { return m_foreignList; }
    CCustomListBox* GetOwnList() const { return m_ownList; }
    SliderWin* GetSlider() const { return m_slider; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPageLayout();
    void FillList(CCustomListBox* list, bool own);
    // The selected row's agent while the civilization still lists it at the row's index.
    const classAgent* SelectedAgent(CCustomListBox* list, bool own) const;

    CCustomListBox* m_foreignList = nullptr;
    CCustomListBox* m_ownList = nullptr;
    SliderWin* m_slider = nullptr;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_entryLayout;
    ClickTable m_clicks;
};
