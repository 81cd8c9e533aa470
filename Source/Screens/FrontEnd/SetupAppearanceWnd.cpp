// The race designer's appearance page.
#include "Screens/FrontEnd/SetupAppearanceWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/FrontEnd/ColorPickerWnd.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/CustomShipStyleWnd.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/RaceShipPreview.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const kAppearanceTexts = "SetupAppearanceWnd";
// Indexed by colour slot, so the order has to match the slot constants. Each name serves both as a
// text key and as a part of the control names that Create builds.
const char* const kColourNames[kRaceColourCount] = {"Hull", "Trim", "Engine", "Race", "Interface"};
constexpr uint32_t kAppearanceModelViewType = 0x303C;
constexpr int32_t kAppearanceStars = 2000;
constexpr int32_t kAppearanceNebulae = 50;

// Whether the galaxy's design list holds a design the player made into a template.
bool HasUserDefinedTemplate() {
    const classGalaxy* galaxy = GameView::Galaxy();
    for (QVLinkedList* node = galaxy != nullptr ? galaxy->shipTypes : nullptr; node != nullptr;
         node = node->GetNext()) {
        // The cast is unchecked and relies on this list holding nothing but ship designs.
        const auto* design = static_cast<classShipTypes*>(node);
        if (design->isTemplate != 0 && design->userDefined != 0) {
            return true;
        }
    }
    return false;
}

// Turns a 0 to 1 channel into a byte, either rounding or dropping the fraction: 0.5 gives 128
// rounded and 127 not. The clamp keeps a channel beyond the range from spilling into its
// neighbours when the bytes are joined, so 1.2 gives 255.
uint32_t ToByte(float x, bool rounded) {
    const float scaled = rounded ? x * 255.0f + 0.5f : x * 255.0f;
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(scaled), 0, 255));
}
} // namespace

// The packed form is alpha, red, green, blue from the top byte down, while the array is red,
// green, blue, alpha. 0xFF804020 becomes about 0.50, 0.25, 0.13 and 1.0.
std::array<float, 4> UnpackRaceColour(uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

// Rounds, so a colour that came from UnpackRaceColour gives its own bytes back. Used for what the
// page displays and for the picker's starting colour.
uint32_t PackSwatchColour(const std::array<float, 4>& rgba) {
    return ToByte(rgba[3], true) << 24 | ToByte(rgba[0], true) << 16 | ToByte(rgba[1], true) << 8 |
           ToByte(rgba[2], true);
}

// Drops the fraction where PackSwatchColour rounds, so the two can differ by one in a channel.
// This is the form stored in the race.
uint32_t PackRaceColour(const std::array<float, 4>& rgba) {
    return ToByte(rgba[3], false) << 24 | ToByte(rgba[0], false) << 16 | ToByte(rgba[1], false) << 8 |
           ToByte(rgba[2], false);
}

CSetupAppearanceWnd::CSetupAppearanceWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SetupAppearanceWnd");
    if (MWinEditFields* controls = GetControlSet()) {
        // Registered in the constructor because the type has to be known before Create loads the
        // layout that holds the preview control.
        controls->RegisterCustomType(kAppearanceModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                     "ModelViewWindow");
    }
    // Opaque white stands in until ReadColours finds a race to read from.
    for (auto& colour : m_colours) {
        colour = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

CSetupAppearanceWnd::~CSetupAppearanceWnd() = default;

int32_t CSetupAppearanceWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CustomApperanceWnd.dxpack", "CustomApperance_Tab_Back", {.tooltips = 1});
    // The colours are read before the loop below, whose ShowSwatch calls paint from m_colours.
    ReadColours();
    SetFieldTexts(*this, kAppearanceTexts,
                  {{"CustomApperance_Tab_Title", "Title"},
                   {"CustomApperance_Style_Title", "ShipStyleTitle"},
                   {"CustomApperance_ShipColor_Title", "ShipColors"},
                   {"CustomApperance_GameColor_Title", "RaceColors"},
                   {"CustomApperance_Style_New_Button", "CustomStyle"}});
    for (int32_t slot = 0; slot < kRaceColourCount; ++slot) {
        // The control names are derived from the colour name: slot 0 gives
        // "CustomApperance_Hull_Button" and "CustomApperance_Hull_Button_Swatch". The spelling has
        // to stay as the layout has it.
        const std::string button = std::string("CustomApperance_") + kColourNames[slot] + "_Button";
        m_buttons[static_cast<size_t>(slot)] = GetObjId(button.c_str());
        m_swatches[static_cast<size_t>(slot)] = GetObjId((button + "_Swatch").c_str());
        SetFieldText(m_buttons[static_cast<size_t>(slot)], GameString(kAppearanceTexts, kColourNames[slot]));
        ShowSwatch(slot);
    }
    // Either pointer is null when the layout lacks the control or has another kind under that
    // name, which is why later uses test them.
    m_styles = dynamic_cast<ListBoxWin*>(GetField(GetObjId("CustomApperance_Style_Listbox")));
    m_preview = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("CustomApperance_Model_Window")));
    SetUpRacePreview(m_preview, kAppearanceStars, kAppearanceNebulae);
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

// Without a race the answer is opaque white. The interface colour is the default case, so any slot
// not named above it also gets that colour.
uint32_t CSetupAppearanceWnd::RaceColourValue(int32_t slot) const {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return 0xFFFFFFFFu;
    }
    switch (slot) {
    case kHullColour:
        return race->baseColor;
    case kTrimColour:
        return race->trimColor;
    case kEngineColour:
        return race->engineColor;
    case kRaceColour:
        return race->raceColor;
    default:
        return race->interfaceColor;
    }
}

// Copies the race's colours over the page's own, so a change not yet passed to ApplyToRace is
// lost. Without a race the page keeps what it has.
void CSetupAppearanceWnd::ReadColours() {
    if (GetCustomRace() == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kRaceColourCount; ++slot) {
        m_colours[static_cast<size_t>(slot)] = UnpackRaceColour(RaceColourValue(slot));
    }
}

void CSetupAppearanceWnd::ShowModelColours() {
    if (m_preview == nullptr) {
        return;
    }
    // Only these three colour the ship; the race and interface colours do not appear on the model.
    // The slot number doubles as the model's colour index.
    for (int32_t slot : {kHullColour, kTrimColour, kEngineColour}) {
        const auto& c = m_colours[static_cast<size_t>(slot)];
        m_preview->SetModelColor(slot, gfx::Color(c[0], c[1], c[2], c[3]));
    }
}

uint32_t CSetupAppearanceWnd::SwatchColour(int32_t slot) const {
    return PackSwatchColour(m_colours[static_cast<size_t>(slot)]);
}

void CSetupAppearanceWnd::ShowSwatch(int32_t slot) {
    if (MWin* swatch = GetField(m_swatches[static_cast<size_t>(slot)])) {
        swatch->SetTint(SwatchColour(slot));
    }
}

void CSetupAppearanceWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (!m_created || race == nullptr) {
        return;
    }
    SetTint(GetInterfaceColor());
    // This must come before a style is selected below, since that selection ends in ApplyToRace,
    // which writes m_colours to the race. Colours left from a race shown earlier would otherwise
    // be written to this one.
    ReadColours();
    for (int32_t slot = 0; slot < kRaceColourCount; ++slot) {
        ShowSwatch(slot);
    }
    if (MWin* back = GetField(GetObjId("CustomApperance_Model_Back"))) {
        back->SetTint(GetInterfaceColor());
    }
    if (m_styles != nullptr) {
        m_styles->Clear();
        for (int32_t i = 0; galaxy != nullptr && i < galaxy->GetShipStyleCount(); ++i) {
            CShipStyle* style = galaxy->GetShipStyle(i);
            if (style != nullptr && !style->IsHidden()) {
                // A style without a display name is listed under its internal name.
                const std::string& shown = style->GetDisplayName().empty() ? style->GetName() : style->GetDisplayName();
                // The item's value is the style's index in the galaxy. Sorting and the skipped
                // hidden styles make list positions differ from it, so lookups go by value.
                m_styles->AddItem(shown.c_str(), i, listplace::Sorted, 0, 0);
            }
        }
        // Selecting the race's style is handled as the player's choice.
        for (int32_t i = 0; galaxy != nullptr && i < galaxy->GetShipStyleCount(); ++i) {
            // The race's style may be hidden and so have no item; then nothing is selected and the
            // race keeps its style.
            if (galaxy->GetShipStyle(i) == race->shipStyle && m_styles->FindItemByValue(i) != nullptr) {
                m_styles->SelectItemByValue(i, 0);
                // Going through the event handler makes SelectStyle load the preview ship and set
                // m_moduleStyle, and ApplyToRace then writes both style and colours to the race.
                OnEvent(this, EventCode(wevent::ItemPicked, GetObjId("CustomApperance_Style_Listbox")), 0, 0);
                break;
            }
        }
    }
    // The button is disabled only when the player's own race is being edited in a galaxy that does
    // not design ships for the player. Having no galaxy counts as allowed.
    const bool designForPlayer = galaxy == nullptr || galaxy->designShipsForPlayer != 0;
    SetFieldDisabled(GetObjId("CustomApperance_Style_New_Button"), IsEditingPlayerRace() && !designForPlayer ? 1 : 0,
                     1);
    // SelectStyle colours the model itself, but it does not run when no style could be selected,
    // so the colours are set here in any case.
    ShowModelColours();
}

// Takes a galaxy style index, not a list position, and ignores one that is out of range. The race
// gets the style at once, while m_moduleStyle follows only when the preview shows the ship or
// there is no preview.
void CSetupAppearanceWnd::SelectStyle(int32_t index) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classCivilization* race = GetCustomRace();
    CShipStyle* style =
        galaxy != nullptr && index >= 0 && index < galaxy->GetShipStyleCount() ? galaxy->GetShipStyle(index) : nullptr;
    if (style == nullptr || race == nullptr) {
        return;
    }
    race->SetShipStyle(style);
    const int32_t moduleStyle = style->GetModuleStyle();
    if (m_preview == nullptr) {
        m_moduleStyle = moduleStyle;
        return;
    }
    if (ShowRaceShip(m_preview, RaceColonyShipConfig(*style, IsEditingPlayerRace()), *race, false)) {
        m_moduleStyle = moduleStyle;
        ShowModelColours();
    }
}

void CSetupAppearanceWnd::ApplyToRace() {
    classCivilization* race = GetCustomRace();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (!m_changed || race == nullptr) {
        return;
    }
    // Cleared here, so a further call does nothing until the player changes something again.
    m_changed = false;
    race->SetColours(PackRaceColour(m_colours[kHullColour]), PackRaceColour(m_colours[kTrimColour]),
                     PackRaceColour(m_colours[kEngineColour]), PackRaceColour(m_colours[kRaceColour]),
                     PackRaceColour(m_colours[kInterfaceColour]));
    // The selected style becomes the race's; with none selected (the race's own style is one the list
    // does not show, a hidden one) the race keeps its style: a race without one would build ships
    // with no style's models or pictures.
    const bool chosen = m_styles != nullptr && m_styles->GetFirstSelectedItem() != nullptr;
    if (chosen && galaxy != nullptr) {
        race->SetShipStyle(galaxy->GetShipStyle(m_styles->GetFirstSelectedValue()));
    }
    // The value comes from SelectStyle, so that has to run before this method when a style is
    // picked.
    race->SetModuleStyle(m_moduleStyle);
}

void CSetupAppearanceWnd::OpenColourPicker(int32_t slot) {
    CColorPickerWnd* picker = GetColorPicker();
    if (picker == nullptr || slot < 0 || slot >= kRaceColourCount) {
        return;
    }
    picker->SetPopup(1);
    picker->Show();
    picker->SetCurrentColour(SwatchColour(slot));
    // The swatch's id tells the picker's answers apart: TakeColour compares the id that arrives
    // with the colour against m_swatches to find the slot.
    picker->SetTarget(this, m_swatches[static_cast<size_t>(slot)]);
}

// Finds the slot that owns the swatch, then updates page and race. An id that belongs to no slot
// changes nothing.
void CSetupAppearanceWnd::TakeColour(uint32_t argb, uint32_t swatch) {
    for (int32_t slot = 0; slot < kRaceColourCount; ++slot) {
        if (m_swatches[static_cast<size_t>(slot)] != swatch) {
            continue;
        }
        m_changed = true;
        m_colours[static_cast<size_t>(slot)] = UnpackRaceColour(argb);
        ShowSwatch(slot);
        // Relies on hull, trim and engine being the lowest slots, so that this one comparison
        // covers the colours seen on the model.
        if (slot <= kEngineColour) {
            ShowModelColours();
        }
        if (slot == kInterfaceColour) {
            classCivilization* race = GetCustomRace();
            if (race != nullptr) {
                race->SetInterfaceColour(PackRaceColour(m_colours[kInterfaceColour]));
            }
            if (MWin* back = GetField(GetObjId("CustomApperance_Model_Back"))) {
                back->SetTint(argb);
            }
            // The new colour is set, and the race updated, before the designer is refreshed:
            // Refresh tints from GetInterfaceColor and reads the colours back from the race, so
            // the old ones would return otherwise.
            SetInterfaceColor(argb);
            ApplyToRace();
            RefreshRaceDesigner();
            return;
        }
        ApplyToRace();
        return;
    }
}

int32_t CSetupAppearanceWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        for (int32_t slot = 0; slot < kRaceColourCount; ++slot) {
            if (control == m_buttons[static_cast<size_t>(slot)]) {
                OpenColourPicker(slot);
                return 1;
            }
        }
        if (control == GetObjId("CustomApperance_Style_New_Button")) {
            // The ship style designer takes over while it exists.
            if (CCustomShipStyleWnd* styles = GetShipStyleDesigner()) {
                HideRaceDesigner();
                // Once a run the player hears that the style can take only shipped designs so far.
                if (!m_templatesNoteShown && !HasUserDefinedTemplate()) {
                    QueueTitledMessageBox("/gfx/Message_AlienNeutral.png",
                                          GameString("CustomShipStyleWnd", "NoUserDefinedTemplates"), nullptr, nullptr);
                    m_templatesNoteShown = true;
                }
                const classGalaxy* galaxy = GameView::Galaxy();
                const bool chosen = m_styles != nullptr && m_styles->GetFirstSelectedItem() != nullptr;
                // With no style selected the designer is handed null instead of a style.
                styles->EditStyle(chosen && galaxy != nullptr ? galaxy->GetShipStyle(m_styles->GetFirstSelectedValue())
                                                              : nullptr);
                styles->Show();
            }
        }
        return 1;
    case wevent::ItemPicked:
        if (m_styles != nullptr && m_styles->GetFirstSelectedItem() != nullptr) {
            // The flag comes first because ApplyToRace returns without it, and SelectStyle comes
            // before ApplyToRace because it supplies the module style to be written.
            m_changed = true;
            SelectStyle(m_styles->GetFirstSelectedValue());
            ApplyToRace();
        }
        return 1;
    case kColourChosenEvent:
        // The first parameter carries the packed colour, the second the id of the swatch it is
        // meant for.
        TakeColour(static_cast<uint32_t>(p1), static_cast<uint32_t>(p2));
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
