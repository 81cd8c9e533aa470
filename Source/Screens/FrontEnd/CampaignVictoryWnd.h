// The victory page of a campaign game: the running mission's title, text and picture, its
// objectives and the player's progress towards winning it. The empire manager's victory tab shows
// it in place of its ordinary page while a campaign runs.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCampaignVictoryWnd : public classEditFieldWin {
public:
    explicit CCampaignVictoryWnd(MWin* parent);
    ~CCampaignVictoryWnd() override;

    int32_t Create() override;
    void Show() override;
    // Reads the galaxy's running campaign and scenario again (nothing is shown without a scenario).
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The page is tinted with the human player's colour at its next refresh.
    void RequestTint() { m_tintPending = true; }

    // The mission's progress, a whole percentage (0 without a scenario; above 100 is not capped).
    uint32_t GetVictoryProgress() const;
    std::vector<std::string> ObjectiveTexts() const;
    std::string GetProgressText() const;

private:
    void ApplyTint();

    bool m_created = false;
    bool m_tintPending = true;
    CCustomListBox* m_objectives = nullptr;
    std::vector<EditFieldDef> m_objectiveLayout;
};
