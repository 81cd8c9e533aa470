// The civilization manager's government page: the human player's form of government with its
// bonuses and description, the ruling party's ability bonuses with the chosen party, its penalty and
// the next election, and the ethical alignment with its bonuses, gauge and the civilizations that
// share it. It only shows; its Change button opens the government screen.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class classCivilization;

class CCivManagerGovernmentWnd : public classEditFieldWin {
public:
    explicit CCivManagerGovernmentWnd(MWin* parent);
    ~CCivManagerGovernmentWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The texts of the three panels for a civilization (the page shows the human player's).
    static std::string DescribeGovernment(const classCivilization& civ);
    static std::string DescribeParty(const classCivilization& civ);
    static std::string DescribeAlignment(const classCivilization& civ);
    // The government's description key by the alignment score (at most 40, 41-60, at least 61).
    static const char* GovernmentDescriptionKey(int32_t government, int32_t alignmentScore);
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPageLayout();
    void OpenGovernmentScreen();

    std::vector<EditFieldDef> m_layoutCache;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
