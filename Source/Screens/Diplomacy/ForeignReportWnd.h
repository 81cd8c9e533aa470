// The foreign affairs screen's intelligence report: race buttons for every met major civilization,
// the chosen one's logo, portrait and names, and the report on it at the depth of the player's
// intelligence level.
#pragma once

#include "Screens/Diplomacy/ForeignButtonPage.h"
#include "Screens/Diplomacy/RaceButtonRow.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <vector>

class CForeignReportWnd : public CForeignButtonPage {
public:
    static constexpr int32_t kRaceButtons = 13;

    explicit CForeignReportWnd(MWin* parent);
    ~CForeignReportWnd() override = default;

    int32_t Create() override;
    void Refresh() override;

    // The civilization of race button 1-13's place (0-12), -1 for an unused one.
    int32_t GetButtonCivilization(int32_t index) const;

private:
    RaceButtonRow m_raceButtons{"Foreign_Report", kRaceButtons};
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
};
