// The troop loading dialog.
#include "Screens/Planets/TroopLoadingWnd.h"

#include "Foundation/FormatString.h"
#include "Galaxy/Planet.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellInput.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <string>

namespace {
const char* const kTroopLoadTexts = "TroopLoadingWnd";
// The application message the screens get when a ship has been loaded (the starport updates).
constexpr uint32_t kTroopsLoadedMessage = 1066;

// The cast to long matches %ld, whichever type int32_t stands for on the platform.
std::string TroopNumberText(int32_t value) {
    std::string out;
    FormatString(out, "%ld", static_cast<long>(value));
    return out;
}
} // namespace

CTroopLoadingWnd* GetTroopLoadingDialog() {
    return dynamic_cast<CTroopLoadingWnd*>(FindCreatedScreen("CTroopLoadingWnd"));
}

CTroopLoadingWnd::CTroopLoadingWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("TroopLoadingWnd");
    Hide(1);
}

CTroopLoadingWnd::~CTroopLoadingWnd() {
    // Takes the dialog out of the register GetTroopLoadingDialog searches, so no caller is handed
    // a deleted window.
    ForgetCreatedScreen(this);
}

void CTroopLoadingWnd::BuildLayout() {
    m_step = 100;
    LoadPackage(*this, "screens\\TroopLoadWnd.dxpack", "TroopLoad_Window_Back",
                {.tooltips = 1, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"TroopLoad_More_Button",
                              [this] {
                                  // The slider's own maximum is the limit when there is a slider;
                                  // m_most, set by SetTroopLoad, stands in without one.
                                  const int32_t most = m_slider != nullptr ? m_slider->GetMaximum() : m_most;
                                  m_chosen = std::min(m_chosen + m_step, most);
                                  // The slider gets the number first, then UpdateValue reads back
                                  // what the slider made of it, so m_chosen and the text agree
                                  // with the slider's position.
                                  SetSliderValue(m_chosen);
                                  UpdateValue();
                              }},
                             {"TroopLoad_Less_Button",
                              [this] {
                                  m_chosen = std::max(m_chosen - m_step, 0);
                                  SetSliderValue(m_chosen);
                                  UpdateValue();
                              }},
                             {"TroopLoad_Done_Button",
                              [this] {
                                  // The ship is loaded before the message goes out, so a screen
                                  // that refreshes on it finds the new state.
                                  LoadTroops();
                                  Hide(1);
                                  DispatchAppMessage(EventCode(kTroopsLoadedMessage, 0), 0, 0);
                              }},
                             {"TroopLoad_Cancel_Button", [this] { Hide(1); }}});
    m_slider = dynamic_cast<SliderWin*>(GetField(GetObjId("TroopLoad_Slider")));
    const char* const captions[][2] = {{"TroopLoad_Title", "Title"},
                                       {"TroopLoad_Troops_Tile", "MaxTroops"},
                                       {"TroopLoad_Done_Button", "Done"},
                                       {"TroopLoad_Cancel_Button", "Cancel"}};
    for (const auto& c : captions) {
        SetFieldText(GetObjId(c[0]), GameString(kTroopLoadTexts, c[1]));
    }
    std::string more;
    FormatString(more, "+%ld", static_cast<long>(m_step));
    SetFieldText(GetObjId("TroopLoad_More_Button"), more.c_str());
    SetFieldText(GetObjId("TroopLoad_Less_Button"), TroopNumberText(-m_step).c_str());
}

void CTroopLoadingWnd::SetTroopLoad(classPlanet* planet, classStarShip* ship) {
    // The slider pointer and the text fields used below are looked up by BuildLayout, so the
    // window has to be created first.
    if (!m_created) {
        Create();
    }
    m_planet = planet;
    m_ship = ship;
    // Negative counts become 0 before the cast; as unsigned numbers they would turn huge and win
    // or lose the comparison wrongly.
    const auto population = static_cast<uint32_t>(planet != nullptr ? std::max(planet->GetPopulation(), 0) : 0);
    const auto capacity = static_cast<uint32_t>(ship != nullptr ? std::max(ship->GetCargoCapacity(), 0) : 0);
    m_most = static_cast<int32_t>(capacity < population ? capacity : population);
    SetFieldText(GetObjId("TroopLoad_Troops_Value"), TroopNumberText(m_most).c_str());
    // A full ship when the planet has more people than it holds; otherwise a fifth stays behind.
    m_chosen = static_cast<uint32_t>(m_most) < population ? m_most : 4 * m_most / 5;
    if (m_slider != nullptr) {
        // The new range goes in before the value, so the choice is not measured against the
        // previous ship's limits.
        m_slider->SetRange(m_most, 0);
    }
    SetSliderValue(m_chosen);
    UpdateValue();
}

void CTroopLoadingWnd::ForgetGame() {
    m_planet = nullptr;
    m_ship = nullptr;
    if (IsHiddenInTree() == 0) {
        Hide(1);
    }
}

void CTroopLoadingWnd::SetSliderValue(int32_t value) {
    if (m_slider != nullptr) {
        m_slider->SetValue(value);
    }
}

void CTroopLoadingWnd::UpdateValue() {
    // Without a slider m_chosen keeps the number the caller set, and only the text is renewed.
    if (m_slider != nullptr) {
        m_chosen = m_slider->GetValue();
    }
    SetFieldText(GetObjId("TroopLoad_Value"), TroopNumberText(m_chosen).c_str());
}

void CTroopLoadingWnd::LoadTroops() {
    // Done with no ship or a choice of 0 loads nothing, yet its handler still closes the dialog
    // and sends the message.
    if (m_ship == nullptr || m_chosen <= 0) {
        return;
    }
    m_ship->LoadTroops(m_planet, m_chosen);
}

int32_t CTroopLoadingWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (StopsAtScreen(kind)) {
        return 1;
    }
    // Moving the slider arrives here; the buttons call UpdateValue from their own handlers.
    if (kind == wevent::FieldChanged || kind == wevent::ValueChanged) {
        UpdateValue();
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // The table filled in BuildLayout finds the handler by the button's code. The result is 0
    // whether or not a button matched.
    m_clicks.Dispatch(code);
    return 0;
}
