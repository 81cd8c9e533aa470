// The campaign victory page.
#include "Screens/FrontEnd/CampaignVictoryWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/GraphicsUtilities.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignVictoryProgress.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/MissionWnd.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

// Shows the running mission on a page whose controls come from a layout package. Create loads the
// layout once, blanks the mission fields and looks up the objectives list; Refresh then writes the
// scenario's title, text, picture, objectives and progress into them. The page keeps no pointer to
// the galaxy, scenario or campaign, so each Refresh fetches them again.
CCampaignVictoryWnd::CCampaignVictoryWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CampaignVictoryWnd");
}

CCampaignVictoryWnd::~CCampaignVictoryWnd() {
    // Torn down with its parent, the page may have lost its list already.
    if (HoldsWindow(*this, m_objectives)) {
        m_objectives->RemoveAllEntries();
    }
}

int32_t CCampaignVictoryWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CampaignVictoryWnd.dxpack", "Campaign_Victory_Back", {.tooltips = 1});
    SetPictureFrame(GetObjId("Campaign_Picture"), "");
    SetFieldFormattedText(GetObjId("Campaign_Discription_Text"), "");
    SetFieldText(GetObjId("Campaign_Name_Title"), "");
    SetFieldText(GetObjId("Campaign_Victory_Title"), GameString("CivManagerWnd", "VictoryStatus"));
    SetFieldText(GetObjId("Campaign_Status_Title"), GameString("CampaignWnd", "Status"));
    // The cast gives null when the layout lacks the list or has another control under that name,
    // so Refresh tests the pointer before it fills the rows.
    m_objectives = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Campaign_Objectives_List")));
    if (m_objectives != nullptr) {
        m_objectives->SetOwnsEntries(1);
    }
    return classEditFieldWin::Create();
}

void CCampaignVictoryWnd::Show() {
    ShowRefreshed(*this);
}

// Works once per request: RequestTint sets the flag and the next Refresh clears it. The flag
// starts out true, so the first Refresh tints the page.
void CCampaignVictoryWnd::ApplyTint() {
    if (!m_tintPending) {
        return;
    }
    m_tintPending = false;
    SetTint(CivilizationColour(g_currentPlayer).ToArgb());
}

uint32_t CCampaignVictoryWnd::GetVictoryProgress() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    return galaxy != nullptr ? CampaignVictoryProgress(*galaxy, galaxy->scenario) : 0;
}

void CCampaignVictoryWnd::Refresh() {
    // Comes before the scenario test, so a pending tint is applied even when there is no mission
    // to show.
    ApplyTint();
    const classGalaxy* galaxy = GameView::Galaxy();
    CScenario* scenario = galaxy != nullptr ? galaxy->scenario : nullptr;
    if (scenario == nullptr) {
        // The fields keep whatever they held before.
        return;
    }
    const CCampaign* campaign = galaxy->campaign;
    SetFieldText(GetObjId("Campaign_Name_Title"), scenario->GetTitle().c_str());
    SetFieldFormattedText(GetObjId("Campaign_Discription_Text"), scenario->GetDescription().c_str());
    SetPictureFrame(GetObjId("Campaign_Picture"), MissionPicture(*scenario, campaign).c_str());
    // Layout and tint follow the fill, because they have to reach the rows it has just put in the
    // list.
    if (m_objectives != nullptr && FillObjectiveRows(*m_objectives, *scenario, m_objectiveLayout) > 0) {
        m_objectives->Layout();
        m_objectives->SetTint(GetTintColor());
    }
    // A scenario can run without a campaign; the campaign title field is then left as it was.
    if (campaign != nullptr) {
        SetFieldText(GetObjId("Victory_Desplay_Title"), campaign->GetTitle().c_str());
    }
    SetFieldText(GetObjId("Campaign_Victory_Value"), FormatText("%lu%%", GetVictoryProgress()).c_str());
}

std::vector<std::string> CCampaignVictoryWnd::ObjectiveTexts() const {
    return ObjectiveRowTexts(m_objectives);
}

std::string CCampaignVictoryWnd::GetProgressText() const {
    return GetFieldText(GetObjId("Campaign_Victory_Value"));
}

int32_t CCampaignVictoryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return StopsAtScreen(EventKind(code)) ? 1 : 0;
}
