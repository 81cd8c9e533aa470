// The intelligence report page of the foreign affairs screen.
#include "Screens/Diplomacy/ForeignReportWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Diplomacy/ForeignPageEvents.h"
#include "Screens/Diplomacy/MetCivilizations.h"
#include "Shell/ForeignReport.h"
#include "Shell/LayoutTexts.h"

#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <vector>

namespace {
// Fills a page with one met major civilization's logo, portrait, names and intelligence report.
// Create loads the layout once and ties the talk, previous, next and race buttons to m_chosen.
// Refresh redraws from that slot: it lists the civilizations that get a race button, picks one if
// none is chosen, then either blanks the page or fills it. The texts set in Create are fixed,
// apart from the report title, which Refresh rewrites with the current intelligence level.
constexpr const char* kReportTexts = "ForeignReportWnd";

} // namespace

CForeignReportWnd::CForeignReportWnd(MWin* parent) : CForeignButtonPage(parent) {
    SetName("ForeignReportWnd");
    Hide(0);
}

int32_t CForeignReportWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    // The flag is set before loading, so the package, click handlers and fixed texts are set up at
    // most once, even if Create runs again for a window that is no longer created.
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\ForeignReportWnd.dxpack", "Foreign_Report_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        // The handlers capture the page, not a slot, so the talk button uses whichever
        // civilization is chosen at the time of the click.
        m_clicks.Resolve(*this, {{"Foreign_Report_Speek_Button", [this] { RequestTalksWithMet(m_chosen); }},
                                 {"Foreign_Report_Race_Prev", [this] { StepChosenCivilization(-1); }},
                                 {"Foreign_Report_Race_Next", [this] { StepChosenCivilization(1); }}});
        m_raceButtons.Build(*this, m_clicks, [this](int32_t slot) { ChooseCivilization(slot); });
        SetLayoutTexts(*this, kReportTexts,
                       {{"Foreign_Report_Page_Title", "ScreenTitle"},
                        {"Foreign_Report_FText_Title", "DescriptionTitle"},
                        {"Foreign_Report_Current_Title", "EventTitle"},
                        {"Foreign_Report_Speek_Button", "SpeakTo"}});
    }
    return classEditFieldWin::Create();
}

int32_t CForeignReportWnd::GetButtonCivilization(int32_t index) const {
    return m_raceButtons.CivilizationOf(index);
}

void CForeignReportWnd::Refresh() {
    classEditFieldWin::Refresh();
    std::vector<int32_t> reportable = MetMajorCivilizations();
    // A met major civilization whose civType is not 4 gets no race button and is not picked as the
    // default either.
    std::erase_if(reportable, [](int32_t slot) { return GameView::Civ(slot)->civType != 4; });
    // Only a slot outside 0 to kMaxMajorCivs - 1, such as a starting -1, is replaced by the first
    // button's civilization.
    if ((m_chosen < 0 || m_chosen >= kMaxMajorCivs) && !reportable.empty()) {
        m_chosen = reportable.front();
    }
    m_raceButtons.Fill(*this, reportable, m_chosen);
    const classCivilization* human = GameView::Player();
    const classCivilization* civ = IsMetMajorCivilization(m_chosen) ? GameView::Civ(m_chosen) : nullptr;
    const uint32_t speak = GetObjId("Foreign_Report_Speek_Button");
    SetFormattedTextByName("Foreign_Description_Current", "");
    if (civ == nullptr || human == nullptr) {
        SetPictureFrame(GetObjId("Foreign_Report_Logo"), nullptr);
        SetPictureFrame(GetObjId("Foreign_Report_Picture"), nullptr);
        SetFieldText(GetObjId("Foreign_Report_Name_Title"), "");
        SetFieldText(GetObjId("Foreign_Report_Leader_Title"), "");
        SetFieldFormattedText(GetObjId("Foreign_Report_FText_Back"), "");
        // With nobody to show there is nobody to talk to, so the talk button is disabled; the full
        // path below enables it again.
        SetFieldDisabled(speak, 1, 1);
        return;
    }
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("Foreign_Report_Logo"), logo.empty() ? nullptr : logo.c_str());
    const bool portrait = !civ->portrait.empty() && IsSafeDataPath(civ->portrait);
    SetPictureFrame(GetObjId("Foreign_Report_Picture"), portrait ? civ->portrait.c_str() : nullptr);
    SetFieldText(GetObjId("Foreign_Report_Name_Title"), civ->displayName.c_str());
    SetFieldText(GetObjId("Foreign_Report_Leader_Title"), civ->raceLeader.c_str());
    // The level becomes part of a text key, so it is held to 0 to 4: a level of 6 would read
    // Esp_Level4.
    const int32_t level = std::clamp(human->GetEspionageLevel(m_chosen), 0, 4);
    std::string levelKey;
    FormatString(levelKey, "Esp_Level%lu", static_cast<unsigned long>(level));
    std::string title;
    FormatString(title, GameString("ForeignPolicy", "Esp_ReportTitle"), GameString("ForeignPolicy", levelKey.c_str()));
    SetFieldTextByName("Foreign_Report_FText_Title", title.c_str());
    std::string report;
    BuildForeignReport(GameActions::Civ(civ->slotIndex), GameActions::Civ(human->slotIndex), report);
    SetFieldFormattedText(GetObjId("Foreign_Report_FText_Back"), report.c_str());
    SetFieldDisabled(speak, 0, 1);
}
