// The starbase details screen: one starbase with its statistics rows, combat figures, fitted
// modules and build priorities, stepping through the owner's starbases. Popup kind 32 shows it for
// a starbase.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <vector>

class CCustomListBox;
class CModelViewWindow;
class CShipDetailsEntryWnd;
class CStarbaseDetailsEntryWnd;
class classStarShip;

class CStarbaseDetailsWnd : public classEditFieldWin {
public:
    explicit CStarbaseDetailsWnd(MWin* parent);
    ~CStarbaseDetailsWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetStarbase(classStarShip* ship);
    // -1 the owner's previous starbase, 1 the next, wrapping at either end.
    void StepStarbase(int32_t direction);

    classStarShip* GetStarbase() const { return m_starbase; }
    int32_t IsForeign() const { return m_foreign; }
    CShipDetailsEntryWnd* GetRow(int32_t index) const;
    CCustomListBox* GetModulesList() const { return m_modulesList; }
    CCustomListBox* GetPriorityList() const { return m_priorityList; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void CreateLayout();
    void EnsureModuleRows();
    void RebuildPriorityList();

    classStarShip* m_starbase = nullptr;
    int32_t m_foreign = 0;
    CCustomListBox* m_statsList = nullptr;
    CCustomListBox* m_modulesList = nullptr;
    CCustomListBox* m_priorityList = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    std::array<CShipDetailsEntryWnd*, 7> m_rows{};
    std::vector<CStarbaseDetailsEntryWnd*> m_moduleRows;
    std::vector<EditFieldDef> m_statsLayout;
    std::vector<EditFieldDef> m_moduleLayout;
    std::vector<EditFieldDef> m_priorityLayout;
    bool m_layoutLoaded = false;
};
