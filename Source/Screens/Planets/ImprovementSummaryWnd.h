// The improvement summary: one row for every improvement built on a colony's surface and for every
// mining base supplying the planet, each with what it gives, in title order, beside a totals list
// that adds the values up. The colony management screen opens it for the planet it shows.
#pragma once

#include "Screens/Research/ImprovementSummaryEntry.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Shell/LayoutPopup.h"

#include <cstdint>
#include <vector>

class classPlanet;

class CImprovementSummaryWnd : public CLayoutPopup {
public:
    explicit CImprovementSummaryWnd(MWin* parent);
    ~CImprovementSummaryWnd() override;

    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Not owned; shown at the next refresh.
    void SetPlanet(classPlanet* planet) { m_planet = planet; }
    classPlanet* GetPlanet() const { return m_planet; }
    const ImprovementSummaryTotals& GetTotals() const { return m_totals; }
    CCustomListBox* GetEntryList() const { return m_entries; }
    CCustomListBox* GetTotalsList() const { return m_totalsList; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void BuildLayout() override;
    void FillEntries();
    void AddMiningBaseEntries();
    void FillTotals();

    classPlanet* m_planet = nullptr;
    CCustomListBox* m_entries = nullptr;
    CCustomListBox* m_totalsList = nullptr;
    uint32_t m_doneId = 0;
    std::vector<EditFieldDef> m_entryLayout;
    std::vector<EditFieldDef> m_totalsLayout;
    ImprovementSummaryTotals m_totals;
};

// The one improvement summary, null before it is made.
CImprovementSummaryWnd* GetImprovementSummaryScreen();
