// The ship design focus panel: its layout, the balancing of a group when a slider moves, the locks,
// Done and Cancel.
#include "Screens/Research/ShipDesignFocusWnd.h"

#include "Civs/Civilization.h"
#include "Civs/ShipDesignFocus.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Screens/Research/TechTreeNode.h"
#include "Shell/InterfaceHelpers.h"

#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"

namespace {
// Lets the player divide two groups of three values, weapons at indices 0 to 2 and defences at 3
// to 5, each through sliders with locks. The sliders, locks, value texts and m_values share one
// index order, and the name tables below must keep it. ApplyTint or Reload brings the
// civilization's values into m_values, a moved slider goes through BalanceGroupOf, and Refresh
// shows the result. Nothing the player moves reaches the civilization until Done calls Store;
// Cancel reads the stored values back.
const char* const kFocusTexts = "ShipDesignFocusWnd";
// Controls in the order of the working values.
const char* const kFocusSliders[] = {"Focus_Beam_Slider",  "Focus_Missile_Slider",  "Focus_MassDriver_Slider",
                                     "Focus_Beam_Slider2", "Focus_Missile_Slider2", "Focus_MassDriver_Slider2"};
const char* const kFocusLocks[] = {"Focus_Beam_Lock",  "Focus_Missile_Lock",  "Focus_MassDriver_Lock",
                                   "Focus_Beam_Lock2", "Focus_Missile_Lock2", "Focus_MassDriver_Lock2"};
const char* const kFocusValueTexts[] = {"Focus_Beam_Value",  "Focus_Missile_Value",  "Focus_MassDriver_Value",
                                        "Focus_Beam_Value2", "Focus_Missile_Value2", "Focus_MassDriver_Value2"};
// Fixed texts: control and key.
const char* const kFocusFixedTexts[][2] = {
    {"Ship_Details_Diologue_Title", "ScreenTitle"}, {"Weapons_Focus_Title", "WeaponFocusTitle"},
    {"Defense_Focus_Title", "DefenseFocusTitle"},   {"Focus_MassDriver_Title", "MassDriverTitle"},
    {"Focus_Missile_Title", "MissileTitle"},        {"Focus_Beam_Title", "BeamTitle"},
    {"Focus_MassDriver_Title2", "ArmorTitle"},      {"Focus_Missile_Title2", "PointDefenseTitle"},
    {"Focus_Beam_Title2", "ShieldsTitle"},          {"Ship_Focus_Done_Button", "DoneBtn"},
    {"Ship_Focus_Cancel_Button", "CancelBtn"},
};

// Indices 0 to 2 become the weapons and 3 to 5 the defences, the reverse of the split in ApplyTint
// and Reload.
ShipDesignFocus FocusOfValues(const std::array<int32_t, CShipDesignFocusWnd::kFocusValues>& values) {
    ShipDesignFocus focus;
    focus.weapons = {values[0], values[1], values[2]};
    focus.defences = {values[3], values[4], values[5]};
    return focus;
}
} // namespace

CShipDesignFocusWnd::CShipDesignFocusWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("ShipDesignFocusWnd");
}

void CShipDesignFocusWnd::LoadFocusLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // The flag is set before the work, so the package is loaded and the click actions are
    // registered once, even if Create runs again.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\ShipDesignFocusWnd.dxpack", "Ship_Focus_Screen_Back", {.fit = BackFit::AtBack});
    // Done stores before it hides. Cancel reloads and refreshes first, so the panel shows the
    // stored values when it opens again.
    m_clicks.Resolve(*this, {{"Ship_Focus_Done_Button",
                              [this] {
                                  Store();
                                  Hide(0);
                              }},
                             {"Ship_Focus_Cancel_Button", [this] {
                                  Reload();
                                  Refresh();
                                  Hide(0);
                              }}});
    for (size_t i = 0; i < kFocusValues; ++i) {
        m_clicks.Add(*this, kFocusLocks[i], [this, i] { ToggleLock(i); });
    }
    for (const auto& [control, key] : kFocusFixedTexts) {
        SetFieldText(GetObjId(control), GameString(kFocusTexts, key));
    }
    for (size_t i = 0; i < kFocusValues; ++i) {
        // The layout ids are looked up once and kept: SliderIndex finds the moved slider by them,
        // and Refresh writes the value texts through them.
        m_sliderIds[i] = GetObjId(kFocusSliders[i]);
        m_lockIds[i] = GetObjId(kFocusLocks[i]);
        m_valueIds[i] = GetObjId(kFocusValueTexts[i]);
        m_sliders[i] = dynamic_cast<SliderWin*>(GetField(m_sliderIds[i]));
        m_locks[i] = dynamic_cast<PushButtonWin*>(GetField(m_lockIds[i]));
        if (m_sliders[i] != nullptr) {
            m_sliders[i]->SetRange(100, 0);
            // The first slider of each group starts at 100 and the others at 0, giving 100, 0, 0,
            // 100, 0, 0 like the initial m_values, so each group adds up to 100 before any
            // civilization is read.
            m_sliders[i]->SetValue(i % 3 == 0 ? 100 : 0);
        }
        if (m_locks[i] != nullptr) {
            m_locks[i]->SetPushMode(1);
            m_locks[i]->SetChecked(0);
        }
    }
}

int32_t CShipDesignFocusWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadFocusLayout();
    return classEditFieldWin::Create();
}

// The panel is created and has its values from ApplyTint before the base class shows it; Refresh
// then writes the texts.
void CShipDesignFocusWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    ApplyTint();
    classEditFieldWin::Show();
    Refresh();
}

// Works only while a tint is pending and a player civilization exists. Without a civilization the
// flag stays set, so a later call still loads the values.
void CShipDesignFocusWnd::ApplyTint() {
    classCivilization* civ = ResearchPlayerCivilization();
    if (IsTintPending() == 0 || civ == nullptr) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    SetTint(GetInterfaceColor());
    // The civilization's values, read safely: a group adding up to 0 gets its first class at 100,
    // and that is written back.
    const ShipDesignFocus focus = GetShipDesignFocus(*civ);
    SetShipDesignFocus(*civ, focus);
    for (size_t i = 0; i < kFocusValues; ++i) {
        // Index 4, for example, is the second defence value: 4 - 3 = 1.
        m_values[i] = i < 3 ? focus.weapons[i] : focus.defences[i - 3];
        if (m_sliders[i] != nullptr) {
            m_sliders[i]->SetValue(m_values[i]);
            // Loading frees every slider and unchecks every lock, so locks from an earlier state
            // do not carry over.
            m_sliders[i]->SetDisabled(0, 0);
        }
        if (m_locks[i] != nullptr) {
            m_locks[i]->SetPushMode(1);
            m_locks[i]->SetChecked(0);
        }
    }
    // The sliders were just set from the values, so Refresh need not set them again.
    m_reloaded = false;
    classEditFieldWin::SetTintPending(0);
}

// Writes the six value texts on each call but moves the sliders only while m_reloaded holds, which
// Reload sets and ApplyTint clears.
void CShipDesignFocusWnd::Refresh() {
    std::string text;
    for (size_t i = 0; i < kFocusValues; ++i) {
        FormatString(text, "%lu %s", static_cast<uint32_t>(m_values[i]), GameString(kFocusTexts, "FocusUnit"));
        SetFieldText(m_valueIds[i], text.c_str());
        if (m_reloaded && m_sliders[i] != nullptr) {
            m_sliders[i]->SetValue(m_values[i]);
        }
    }
    classEditFieldWin::Refresh();
}

void CShipDesignFocusWnd::Store() {
    if (classCivilization* civ = ResearchPlayerCivilization()) {
        SetShipDesignFocus(*civ, FocusOfValues(m_values));
    }
}

void CShipDesignFocusWnd::Reload() {
    if (classCivilization* civ = ResearchPlayerCivilization()) {
        const ShipDesignFocus focus = GetShipDesignFocus(*civ);
        for (size_t i = 0; i < kFocusValues; ++i) {
            m_values[i] = i < 3 ? focus.weapons[i] : focus.defences[i - 3];
        }
    }
    m_reloaded = true;
}

size_t CShipDesignFocusWnd::SliderIndex(uint32_t layoutId) const {
    for (size_t i = 0; i < kFocusValues; ++i) {
        if (m_sliderIds[i] == layoutId) {
            return i;
        }
    }
    return kFocusValues;
}

// Balances only the group of the moved slider. Index 4 gives first = 3, so values 3 to 5 are
// worked on and the moved one is number 1 within its group.
void CShipDesignFocusWnd::BalanceGroupOf(size_t index) {
    const size_t first = index < 3 ? 0 : 3;
    std::array<int32_t, 3> stored{};
    std::array<int32_t, 3> positions{};
    std::array<bool, 3> locked{};
    for (size_t k = 0; k < 3; ++k) {
        stored[k] = m_values[first + k];
        // A slider missing from the layout counts as unmoved, because its stored value stands in
        // for its position; a missing lock counts as open.
        positions[k] = m_sliders[first + k] != nullptr ? m_sliders[first + k]->GetValue() : stored[k];
        locked[k] = m_locks[first + k] != nullptr && m_locks[first + k]->IsChecked() != 0;
    }
    // The balancing gets the values before the move, the positions after it, the locks and which
    // one moved. Its answer replaces the whole group, not just the moved value.
    const std::array<int32_t, 3> balanced =
        BalanceFocusGroup(stored, positions, locked, static_cast<int32_t>(index - first));
    for (size_t k = 0; k < 3; ++k) {
        m_values[first + k] = balanced[k];
    }
    Refresh();
}

void CShipDesignFocusWnd::ToggleLock(size_t index) {
    // A lock missing from the layout is ignored, and the slider is then left as it is.
    PushButtonWin* lock = m_locks[index];
    if (lock == nullptr) {
        return;
    }
    // The button stays in plain push mode; its checked state is the lock.
    const bool nowLocked = (lock->GetFlags() & buttonflag::Checked) == 0;
    lock->SetPushMode(1);
    lock->SetChecked(nowLocked ? 1 : 0);
    // A locked value cannot be moved: its slider is disabled while the lock holds.
    if (SliderWin* slider = m_sliders[index]) {
        slider->SetDisabled(nowLocked ? 1 : 0, 0);
    }
}

int32_t CShipDesignFocusWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::ValueChanged:
    case wevent::FieldChanged:
        if (const size_t index = SliderIndex(id); index < kFocusValues) {
            // An id that is not one of the six sliders gives kFocusValues and is skipped, so other
            // fields changing do not balance anything.
            BalanceGroupOf(index);
        }
        return 0;
    case wevent::ButtonClicked:
        m_clicks.Dispatch(code);
        return 1;
    default:
        break;
    }
    // Comes after the switch, which has already answered moves and clicks with 1; the other kinds
    // in this range are answered 0 without reaching the base class.
    if (kind <= wevent::RightClick && kind >= wevent::MouseEnter) {
        return 0;
    }
    return classEditFieldWin::OnEvent(sender, code, p1, p2);
}
