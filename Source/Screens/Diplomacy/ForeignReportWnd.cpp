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
#include "Shell/ForeignReport.h"

#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
constexpr const char* kReportTexts = "ForeignReportWnd";

std::string ReportControlName(const char* pattern, int32_t number) {
    std::string name;
    FormatString(name, pattern, static_cast<unsigned long>(number));
    return name;
}

// A living major civilization of slots 0-12 that the player has met, not the player's own.
bool IsReportable(int32_t slot) {
    const classCivilization* human = GameView::Player();
    const classCivilization* civ = slot >= 0 && slot < kMaxMajorCivs ? GameView::Civ(slot) : nullptr;
    return human != nullptr && slot != g_currentPlayer && IsLiving(civ) && human->GetRelation(slot) != 0;
}
} // namespace

CForeignReportWnd::CForeignReportWnd(MWin* parent) : CForeignButtonPage(parent) {
    m_buttonCivilizations.fill(-1);
    SetName("ForeignReportWnd");
    Hide(0);
}

int32_t CForeignReportWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\ForeignReportWnd.dxpack", "Foreign_Report_Page_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
        const auto step = [this](int32_t by) {
            const int32_t slot = StepCivilization(by);
            if (slot != m_chosen) {
                SetChosenCivilization(slot);
                Refresh();
            }
        };
        m_clicks.Resolve(*this, {{"Foreign_Report_Speek_Button",
                                  [this] {
                                      classCivilization* human = GameActions::Player();
                                      if (human != nullptr && IsReportable(m_chosen)) {
                                          human->RequestTalks(m_chosen);
                                      }
                                  }},
                                 {"Foreign_Report_Race_Prev", [step] { step(-1); }},
                                 {"Foreign_Report_Race_Next", [step] { step(1); }}});
        for (int32_t i = 0; i < kRaceButtons; ++i) {
            m_clicks.Add(*this, ReportControlName("Foreign_Report_Race_Button_%lu", i + 1).c_str(), [this, i] {
                if (m_buttonCivilizations[static_cast<size_t>(i)] >= 0) {
                    SetChosenCivilization(m_buttonCivilizations[static_cast<size_t>(i)]);
                    Refresh();
                }
            });
        }
        const char* const texts[][2] = {{"Foreign_Report_Page_Title", "ScreenTitle"},
                                        {"Foreign_Report_FText_Title", "DescriptionTitle"},
                                        {"Foreign_Report_Current_Title", "EventTitle"},
                                        {"Foreign_Report_Speek_Button", "SpeakTo"}};
        for (const auto& row : texts) {
            SetFieldText(GetObjId(row[0]), GameString(kReportTexts, row[1]));
        }
        for (int32_t i = 1; i <= kRaceButtons; ++i) {
            if (auto* button = dynamic_cast<PushButtonWin*>(
                    GetField(GetObjId(ReportControlName("Foreign_Report_Race_Button_%lu", i).c_str())))) {
                button->SetPushMode(0);
            }
        }
    }
    return classEditFieldWin::Create();
}

int32_t CForeignReportWnd::GetButtonCivilization(int32_t index) const {
    return index >= 0 && index < kRaceButtons ? m_buttonCivilizations[static_cast<size_t>(index)] : -1;
}

void CForeignReportWnd::SetChosenCivilization(int32_t slot) {
    m_chosen = slot;
    NotifyOwner(EventCode(kEventChosenCivilization), static_cast<EventParam>(slot), 0);
}

void CForeignReportWnd::Refresh() {
    classEditFieldWin::Refresh();
    int32_t used = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (!IsReportable(slot) || civ->civType != 4) {
            continue;
        }
        if (m_chosen < 0 || m_chosen >= kMaxMajorCivs) {
            m_chosen = slot;
        }
        const int32_t number = used + 1;
        m_buttonCivilizations[static_cast<size_t>(used++)] = slot;
        const std::string logo = CivilizationLogoPicture(civ);
        SetPictureFrame(GetObjId(ReportControlName("Foreign_Report_Race_Image_%lu", number).c_str()),
                        logo.empty() ? nullptr : logo.c_str());
        const uint32_t button = GetObjId(ReportControlName("Foreign_Report_Race_Button_%lu", number).c_str());
        SetFieldHidden(button, 0, 0);
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(button))) {
            push->SetChecked(slot == m_chosen ? 1 : 0);
        }
    }
    for (int32_t index = used; index < kRaceButtons; ++index) {
        m_buttonCivilizations[static_cast<size_t>(index)] = -1;
        const uint32_t button = GetObjId(ReportControlName("Foreign_Report_Race_Button_%lu", index + 1).c_str());
        SetFieldHidden(button, 1, 0);
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(button))) {
            push->SetChecked(0);
        }
    }
    const classCivilization* human = GameView::Player();
    const classCivilization* civ = IsReportable(m_chosen) ? GameView::Civ(m_chosen) : nullptr;
    const uint32_t speak = GetObjId("Foreign_Report_Speek_Button");
    SetFormattedTextByName("Foreign_Description_Current", "");
    if (civ == nullptr || human == nullptr) {
        SetPictureFrame(GetObjId("Foreign_Report_Logo"), nullptr);
        SetPictureFrame(GetObjId("Foreign_Report_Picture"), nullptr);
        SetFieldText(GetObjId("Foreign_Report_Name_Title"), "");
        SetFieldText(GetObjId("Foreign_Report_Leader_Title"), "");
        SetFieldFormattedText(GetObjId("Foreign_Report_FText_Back"), "");
        SetFieldDisabled(speak, 1, 1);
        return;
    }
    const std::string logo = CivilizationLogoPicture(civ);
    SetPictureFrame(GetObjId("Foreign_Report_Logo"), logo.empty() ? nullptr : logo.c_str());
    const bool portrait = !civ->portrait.empty() && IsSafeDataPath(civ->portrait);
    SetPictureFrame(GetObjId("Foreign_Report_Picture"), portrait ? civ->portrait.c_str() : nullptr);
    SetFieldText(GetObjId("Foreign_Report_Name_Title"), civ->displayName.c_str());
    SetFieldText(GetObjId("Foreign_Report_Leader_Title"), civ->raceLeader.c_str());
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

int32_t CForeignReportWnd::StepCivilization(int32_t step) const {
    if (m_chosen < 0 || m_chosen >= kMaxMajorCivs) {
        return m_chosen;
    }
    for (int32_t slot = (m_chosen + step + kMaxMajorCivs) % kMaxMajorCivs; slot != m_chosen;
         slot = (slot + step + kMaxMajorCivs) % kMaxMajorCivs) {
        if (IsReportable(slot)) {
            return slot;
        }
    }
    return m_chosen;
}
