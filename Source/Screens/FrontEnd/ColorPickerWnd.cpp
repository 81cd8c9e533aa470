// The colour palette and the colour picker.
#include "Screens/FrontEnd/ColorPickerWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"

#include <new>

namespace {
const char* const kPickerTexts = "ColorPickerWnd";
// Rows stand in the order red, green, blue, the same order as m_sliders and the channel arrays in
// SetMix and UpdateNewColour. Column 0 names the slider, column 1 the text that shows its number.
// Reordering the rows alone would swap colours.
const char* const kChannelControls[3][2] = {{"ColorPicker_Red_ColorScale", "ColorPicker_Red_Value"},
                                            {"ColorPicker_Green_ColorScale", "ColorPicker_Green_Value"},
                                            {"ColorPicker_Blue_ColorScale", "ColorPicker_Blue_Value"}};
} // namespace

// One shared constant array, handed out by reference. The order matters: Create feeds it to
// AddColour from the front, so entry 0 lands on the swatch named with number 1.
const std::array<uint32_t, kPaletteColours>& DefaultPaletteColours() {
    static const std::array<uint32_t, kPaletteColours> colours = {
        0xFF505050, 0xFF8C8C8C, 0xFFCDCDCD, 0xFFFFFFFF, 0xFF7D0000, 0xFFAF0000, 0xFFFF0000, 0xFFFFA5A5,
        0xFF003232, 0xFF006632, 0xFF00FF00, 0xFF96FF96, 0xFF000F73, 0xFF0041A5, 0xFF00C8FF, 0xFF9BFFFF,
        0xFF4B004B, 0xFF9B00C8, 0xFFFA00FA, 0xFFFF96FF, 0xFFAF3200, 0xFFCC9632, 0xFFFFFF00, 0xFFFAFA96,
        0xFF734B21, 0xFF618B00, 0xFFD75566, 0xFF881258, 0xFFFFCE00, 0xFFFF7900, 0xFFFF9E00, 0xFFFFA058,
        0xFFFF1258, 0xFFFF7F58, 0xFF4E5888, 0xFF619470, 0xFF61B687, 0xFFB0124B, 0xFF6A241F, 0xFF666633,
        0xFF825513, 0xFF008EB3, 0xFF9BB3FF, 0xFFFF00A0, 0xFF885B70, 0xFFB000A6, 0xFFFF5000, 0xFFBC5050};
    return colours;
}

// The screen the palette reports to: the nearest layout window above it.
classEditFieldWin* PaletteOwner(MWin* palette) {
    // The search starts at the parent because the palette is itself a classEditFieldWin and would
    // otherwise find itself and send its events back to its own OnEvent.
    for (MWin* w = palette != nullptr ? palette->GetParent() : nullptr; w != nullptr; w = w->GetParent()) {
        if (auto* owner = dynamic_cast<classEditFieldWin*>(w)) {
            return owner;
        }
    }
    return nullptr;
}

// Finds the picker under the name its constructor registers. The result is null when no picker is
// registered, so callers have to check it.
CColorPickerWnd* GetColorPicker() {
    return dynamic_cast<CColorPickerWnd*>(FindCreatedScreen("CColorPickerWnd"));
}

// ----------------------------------------------------------------------------------------------
CColorPaletteWnd::CColorPaletteWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("ColorPaletteWnd");
}

CColorPaletteWnd::~CColorPaletteWnd() = default;

MWin* CColorPaletteWnd::CreateFromLayout(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*,
                                         gfx::Device*) {
    // The layout loader calls this for each control of the palette type. It only constructs the
    // window and gives it its id; the swatches appear when the picker later calls Create on it. A
    // failed allocation gives null.
    auto* palette = new (std::nothrow) CColorPaletteWnd(parent);
    if (palette != nullptr) {
        palette->SetId(id);
    }
    return palette;
}

int32_t CColorPaletteWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\ColorPaletteWnd.dxpack", nullptr);
    // Every swatch button, in layout order; the frame gives the size.
    for (int32_t n = 1;; ++n) {
        // Names count from 1 while the vectors count from 0, so "ColorPalette_Swatch_1" becomes
        // index 0. The first missing number ends the search, so a gap in the layout's numbering
        // would cut off the swatches behind it.
        auto* swatch = dynamic_cast<PushButtonWin*>(FindByName(FormatText("ColorPalette_Swatch_%d", n).c_str()));
        if (swatch == nullptr) {
            break;
        }
        swatch->SetPushMode(0);
        // m_swatches and m_colours grow together and share their indices; a swatch is white until
        // AddColour reaches it.
        m_swatches.push_back(swatch);
        m_colours.push_back(0xFFFFFFFFu);
    }
    SizeToBack(*this, "ColorPalette_Back");
    return classEditFieldWin::Create();
}

void CColorPaletteWnd::AddColour(uint32_t argb) {
    // m_next is the index of the next swatch to fill. Once it equals the swatch count, further
    // colours are dropped without a sign.
    if (m_next >= SwatchCount()) {
        return;
    }
    m_colours[static_cast<size_t>(m_next)] = argb;
    m_swatches[static_cast<size_t>(m_next)]->SetTint(argb);
    ++m_next;
}

uint32_t CColorPaletteWnd::SwatchColour(int32_t index) const {
    return index >= 0 && index < SwatchCount() ? m_colours[static_cast<size_t>(index)] : 0xFFFFFFFFu;
}

void CColorPaletteWnd::SelectSwatch(int32_t index) {
    if (index < 0 || index >= SwatchCount()) {
        return;
    }
    // Every swatch is set, not just the new one, so that exactly one stays checked. The owner
    // hears of the choice afterwards, in a direct call that returns once the colour has been
    // handled.
    for (int32_t n = 0; n < SwatchCount(); ++n) {
        m_swatches[static_cast<size_t>(n)]->SetChecked(n == index ? 1 : 0);
    }
    if (classEditFieldWin* owner = PaletteOwner(this)) {
        owner->OnEvent(this, EventCode(kColourChosenEvent, GetId() & 0xFFFF),
                       static_cast<EventParam>(SwatchColour(index)), 0);
    }
}

int32_t CColorPaletteWnd::OnEvent(MWin* sender, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        for (int32_t n = 0; n < SwatchCount(); ++n) {
            // A click is matched by the sending window or by the control id in the low 16 bits of
            // the code, whichever fits first.
            if (m_swatches[static_cast<size_t>(n)] == sender ||
                m_swatches[static_cast<size_t>(n)]->GetId() == (code & 0xFFFF)) {
                SelectSwatch(n);
                return 1;
            }
        }
        if (classEditFieldWin* owner = PaletteOwner(this)) {
            owner->OnEvent(this, EventCode(kColourChosenEvent, GetId() & 0xFFFF), 0xFFFFFFFFu, 0);
        }
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}

// ----------------------------------------------------------------------------------------------
CColorPickerWnd::CColorPickerWnd(MWin* parent) : classEditFieldWin(parent) {
    SetCreatedScreen("CColorPickerWnd", this);
    Hide(1);
    SetName("ColorPickerWnd");
    // The palette type has to be known to this window's control set before Create loads the
    // layout, since the loader makes the palette through CreateFromLayout.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kColorPaletteTypeId, &CColorPaletteWnd::CreateFromLayout, nullptr, nullptr,
                                     "ColorPalette");
    }
}

CColorPickerWnd::~CColorPickerWnd() {
    ForgetCreatedScreen(this);
}

void CColorPickerWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
}

int32_t CColorPickerWnd::Create() {
    if (m_created) {
        return 0;
    }
    // Set before any work, so a second call, or one made while the layout loads, returns at once
    // instead of building the controls twice.
    m_created = true;
    SetTint(GetInterfaceColor());
    LoadPackage(*this, "screens\\ColorPickerWnd.dxpack", "ColorPicker_Back", {.tooltips = 1, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"ColorPicker_Apply_Button", [this] { Apply(); }},
                             {"ColorPicker_Cancel_Button", [this] { Cancel(); }}});
    SetFieldTexts(*this, kPickerTexts,
                  {{"ColorPicker_Title", "ScreenTitle"},
                   {"ColorPicker_Mixer_Title", "MixerTitle"},
                   {"ColorPicker_Apply_Button", "AcceptBtn"},
                   {"ColorPicker_Cancel_Button", "CancelBtn"}});
    // The sliders have to be in place before the palette is set up below, because selecting a
    // swatch there moves them. A slider missing from the layout stays null and counts as 0 in the
    // mix.
    for (size_t c = 0; c < 3; ++c) {
        m_sliders[c] = dynamic_cast<SliderWin*>(GetField(GetObjId(kChannelControls[c][0])));
        if (m_sliders[c] != nullptr) {
            m_sliders[c]->SetRange(255, 0);
        }
        SetFieldReadOnly(GetObjId(kChannelControls[c][1]), 1);
    }
    m_newColour = 0xFF000000u;
    m_palette = dynamic_cast<CColorPaletteWnd*>(FindByName("ColorPicker_Swatch_Back"));
    if (m_palette != nullptr) {
        m_palette->Create();
        m_palette->Show();
        if (GameFolders().Preferences().GetInt("ColorPaletteWnd", "Color0", 0) == 0) {
            // A layout with fewer swatches than the table has colours is no problem: AddColour
            // ignores the surplus.
            for (uint32_t colour : DefaultPaletteColours()) {
                m_palette->AddColour(colour);
            }
        }
        // This comes straight back through OnEvent, which compares the sender with m_palette, so
        // the member must be assigned first. With the default palette the mix starts at
        // 0xFF505050, which puts each slider at 80.
        m_palette->SelectSwatch(0);
    }
    UpdateNewColour();
    return classEditFieldWin::Create();
}

void CColorPickerWnd::SetCurrentColour(uint32_t argb) {
    m_currentColour = argb;
    if (MWin* swatch = GetField(GetObjId("ColorPicker_Color_Current"))) {
        swatch->SetTint(argb);
    }
}

void CColorPickerWnd::SetTarget(MWin* window, uint32_t swatch) {
    // The picker keeps a plain pointer and does not own the window, which therefore has to exist
    // until Apply has run. A null window means no target, and Apply then reports to the picker's
    // parent with swatch 0.
    m_target = window;
    m_targetSwatch = swatch;
    m_hasTarget = window != nullptr;
}

void CColorPickerWnd::SetMix(uint32_t argb) {
    // The alpha byte is dropped here and UpdateNewColour puts full opacity back. For example,
    // 0xFF0041A5 splits into 0, 65 and 165.
    const int32_t channels[3] = {static_cast<int32_t>((argb >> 16) & 0xFF), static_cast<int32_t>((argb >> 8) & 0xFF),
                                 static_cast<int32_t>(argb & 0xFF)};
    for (size_t c = 0; c < 3; ++c) {
        if (m_sliders[c] != nullptr) {
            m_sliders[c]->SetValue(channels[c]);
        }
    }
    UpdateNewColour();
}

void CColorPickerWnd::UpdateNewColour() {
    int32_t channels[3] = {0, 0, 0};
    for (size_t c = 0; c < 3; ++c) {
        channels[c] = m_sliders[c] != nullptr ? m_sliders[c]->GetValue() : 0;
        SetFieldText(GetObjId(kChannelControls[c][1]), FormatText("%d", channels[c]).c_str());
    }
    // Adding works like packing bits as long as each channel stays within 0 to 255; a larger value
    // would carry into its neighbour. Sliders at 0, 65 and 165 give 0xFF0041A5.
    m_newColour = 0xFF000000u + static_cast<uint32_t>(channels[0]) * 65536u +
                  static_cast<uint32_t>(channels[1]) * 256u + static_cast<uint32_t>(channels[2]);
    if (MWin* swatch = GetField(GetObjId("ColorPicker_Color_New"))) {
        swatch->SetTint(m_newColour);
    }
}

void CColorPickerWnd::Apply() {
    MWin* target = m_hasTarget ? m_target : GetParent();
    const uint32_t swatch = m_hasTarget ? m_targetSwatch : 0;
    // The target is copied to locals and cleared before the event goes out, so each SetTarget
    // serves one Apply and a target set by the receiver during the event is not wiped. If the
    // target is not a classEditFieldWin the colour goes nowhere, but the picker still hides.
    m_target = nullptr;
    m_hasTarget = false;
    if (auto* window = dynamic_cast<classEditFieldWin*>(target)) {
        window->OnEvent(this, EventCode(kColourChosenEvent, swatch), static_cast<EventParam>(m_newColour),
                        static_cast<EventParam>(swatch));
    }
    Hide(1);
}

void CColorPickerWnd::Cancel() {
    Hide(1);
}

int32_t CColorPickerWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case kColourChosenEvent:
        // Only the picker's own palette may move the sliders; the same event from another sender
        // is taken and ignored.
        if (sender != nullptr && sender == m_palette) {
            SetMix(static_cast<uint32_t>(p1));
        }
        return 1;
    case wevent::ValueChanged:
    case wevent::FieldChanged:
        UpdateNewColour();
        return 1;
    case wevent::ButtonClicked:
        InterfaceHooks().PlaySound(kMenuClickSound);
        m_clicks.Dispatch(control);
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
