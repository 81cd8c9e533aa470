// The domestic screen's leases and maintenance page: the human player's leases, with the pay-off
// of one, and what costs upkeep every turn, the player's ships or their planets' improvements.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CDomesticMaintenanceEntry;
class classLease;

class CDomesticLeaseAndMaintWnd : public classEditFieldWin {
public:
    enum Mode : int32_t { kShips = 0, kImprovements = 1 };

    explicit CDomesticLeaseAndMaintWnd(MWin* parent);
    ~CDomesticLeaseAndMaintWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void RefreshLeases();
    void RefreshMaintenance();
    void UpdateButtonState(CCustomListBox* list);
    // Pays off the selected lease when it is still the player's and the treasury holds its rest.
    void PaySelectedLease();
    // Asks the shell's confirmation for the marked rows (ships, or improvements); nothing changes
    // before the answer. False when no marked row is still the player's.
    bool DecommissionMarked();
    std::vector<CDomesticMaintenanceEntry*> MarkedRows() const;

    int32_t GetMode() const { return m_mode; }
    int32_t GetLeaseTotal() const { return m_leaseTotal; }
    int32_t GetMaintenanceTotal() const { return m_maintenanceTotal; }
    CCustomListBox* GetLeaseList() const { return m_leaseList; }
    CCustomListBox* GetMaintenanceList() const { return m_maintenanceList; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPageLayout();
    void SetMode(int32_t mode);

    CCustomListBox* m_leaseList = nullptr;
    CCustomListBox* m_maintenanceList = nullptr;
    int32_t m_mode = kShips;
    int32_t m_leaseTotal = 0;
    int32_t m_maintenanceTotal = 0;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_leaseLayout;
    std::vector<EditFieldDef> m_maintenanceLayout;
    ClickTable m_clicks;
};
