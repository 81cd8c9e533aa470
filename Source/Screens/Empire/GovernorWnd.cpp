// The governor window: its layout and the colony's two automation switches.
#include "Screens/Empire/GovernorWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Shows one colony's two automation switches and flips them on a click. The window keeps just the
// planet's ID: reads go through Colony, changes through ActedColony, and both look the colony up
// anew. Create loads the layout and binds the buttons; a click then runs its bound handler, which
// toggles the colony and calls Refresh to set the boxes from the colony's state. SetPlanet does
// not refresh, so a caller that changes the planet has to call Refresh as well.
constexpr const char* kGovernorWindowTexts = "GovernorWnd";
}

CGovernorWnd::CGovernorWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("GovernorWnd");
    Hide(0);
}

int32_t CGovernorWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    return classEditFieldWin::Create();
}

void CGovernorWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the load, so the package is tried once at most, whatever its outcome.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\GovernorWnd.dxpack", "Governor_BG", {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    // The names must match the layout's own, odd spellings included, and can be resolved only
    // after the package has supplied its fields.
    m_clicks.Resolve(*this, {{"Governor_Diologue_Done_Button", [this] { Hide(0); }},
                             {"Governor_Auto_Upgrade_Checkbox",
                              [this] {
                                  // The colony is looked up at the click, not at binding. If there
                                  // is none, nothing is toggled and Refresh clears the box again.
                                  if (classColony* colony = ActedColony()) {
                                      colony->ToggleAutoUpgrade();
                                  }
                                  Refresh();
                              }},
                             {"Governor_Auto_Taraform_Checkbox", [this] {
                                  if (classColony* colony = ActedColony()) {
                                      colony->ToggleAutoEnhance();
                                  }
                                  Refresh();
                              }}});
    SetFieldText(GetObjId("Governor_Diologue_Done_Button"), GameString(kGovernorWindowTexts, "DoneBtn"));
    SetFieldText(GetObjId("Governor_Diologue_Title"), GameString(kGovernorWindowTexts, "DialogTitle"));
    SetFieldText(GetObjId("Governor_Auto_Upgrade_Title"), GameString(kGovernorWindowTexts, "AutoUpgradeImprovements"));
    SetFieldText(GetObjId("Governor_Auto_Taraform_Title"), GameString(kGovernorWindowTexts, "AutoTerraform"));
}

void CGovernorWnd::SetPlanet(const classPlanet* planet) {
    m_planetId = planet != nullptr ? planet->GetId() : -1;
}

const classPlanet* CGovernorWnd::GetPlanet() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    // The galaxy is tested first, so no planet is looked up while no game is loaded or while the
    // ID is -1.
    return galaxy != nullptr && m_planetId >= 0 ? GameView::Planet(m_planetId) : nullptr;
}

const classColony* CGovernorWnd::Colony() const {
    const classPlanet* planet = GetPlanet();
    return planet != nullptr ? planet->GetColony() : nullptr;
}

classColony* CGovernorWnd::ActedColony() const {
    // The read-only lookup decides whether a colony exists before the changeable one is asked for.
    return Colony() != nullptr ? GameActions::Colony(m_planetId) : nullptr;
}

void CGovernorWnd::Refresh() {
    const classColony* colony = Colony();
    // Without a colony both boxes show as unchecked.
    SetFieldChecked(GetObjId("Governor_Auto_Upgrade_Checkbox"), colony != nullptr && colony->autoUpgrade != 0 ? 1 : 0);
    SetFieldChecked(GetObjId("Governor_Auto_Taraform_Checkbox"), colony != nullptr && colony->autoEnhance != 0 ? 1 : 0);
}

int32_t CGovernorWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    (void)sender;
    (void)p1;
    (void)p2;
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // The whole code is passed on, not just its kind, since it also tells which control was
    // clicked. The click counts as handled even if no handler is bound to it.
    m_clicks.Dispatch(code);
    return 1;
}
