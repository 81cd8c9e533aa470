// The fleet side panel of the main screen: the selected fleet's name, logo, ship count, logistics
// against the owner's limit, a status text, the six strength figures (assistance summed over the
// members) and the member list whose checkboxes take ships out; buttons open the fleet manager or
// a member's details, disband, assign to a rally point and rename.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CFleet;
class CFleetContextEntryWnd;
class XRObject;

class CFleetContextWnd : public classEditFieldWin {
public:
    explicit CFleetContextWnd(MWin* parent);
    ~CFleetContextWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Stores the fleet (null allowed) and asks for the member list to be rebuilt; does not refresh.
    void SetFleet(CFleet* fleet);
    CFleet* GetFleet() const { return m_fleet; }
    // 1 when the object was the shown fleet (now forgotten), else 0.
    int32_t ForgetFleet(const XRObject* object);
    // Ship count, logistics and the status text only.
    void RefreshStatus();
    void ShowAttackBreakdown();
    void ShowDefenseBreakdown();
    CCustomListBox* GetShipList() const { return m_list; }
    bool NeedsRebuild() const { return m_rebuild; }

private:
    void RebuildShipList();
    // Whether the rows still stand for the fleet's members, one for one in order (a member that
    // left, a colony ship to settle or a ship lost, leaves a row for a ship that is gone).
    bool RowsMatchMembers() const;
    CFleetContextEntryWnd* NextPooledEntry();

    CFleet* m_fleet = nullptr;
    int32_t m_fleetId = -1;
    CCustomListBox* m_list = nullptr;
    std::vector<CFleetContextEntryWnd*> m_pool;
    size_t m_poolIndex = 0;
    std::vector<EditFieldDef> m_entryLayout;
    bool m_rebuild = true;
};
