// The options screen's entries.
#include "Screens/FrontEnd/OptionsEntryWnd.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Rules/ModDescription.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

// Turns each option row into a list entry whose control shows a setting and, when changed, stores
// it. An entry's constructor loads its layout and then looks up its control, after which the
// screen gives it a title, a value and, through SetSettingKey, the preferences section and key.
// From then on the control holds the current value: OnEvent reads it back and passes it to
// WriteAndApply, the shared way out to the preferences and the options screen. Headers and
// dividers only answer events, and the mods window shows the current mod folder and opens the
// browser for another.
COptionsEntryWnd::COptionsEntryWnd() : CCustomListBoxEntry(nullptr) {}
COptionsEntryWnd::~COptionsEntryWnd() = default;

// Only stores the names; no value is read here. They must be set before the first change event,
// because WriteAndApply writes under whatever they hold.
void COptionsEntryWnd::SetSettingKey(const std::string& section, const std::string& key) {
    m_section = section;
    m_key = key;
}

// The package name becomes a path, so "OptionsModsWnd" loads screens\OptionsModsWnd.dxpack.
// Constructors call this before FindByName, since the controls come from the package. The cache
// belongs to the caller and may be null, as for the mods window.
void COptionsEntryWnd::LoadEntry(const char* package, const char* windowName, const char* frame,
                                 std::vector<EditFieldDef>* layoutCache) {
    const std::string path = std::string("screens\\") + package + ".dxpack";
    SetName(windowName);
    LoadPackage(*this, path.c_str(), frame, {.cache = layoutCache});
}

// The preference is written first because the screen is told only the option id and who made the
// change, not the value. The flag matters for options whose restart rule is User.
void COptionsEntryWnd::WriteAndApply(int32_t value, bool userChange) {
    GameFolders().Preferences().SetInt(m_section, m_key, value);
    ApplyOptionOnOptionsScreen(m_optionId, userChange);
}

// ----------------------------------------------------------------------------------------------
CCheckboxOptionsEntryWnd::CCheckboxOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache) {
    LoadEntry("OptionsEntryWnd", "CheckboxOptionsEntryWnd", "Options_ListEntry_Back", layoutCache);
    m_control = FindByName("Options_Checkbox");
    // The cast gives null for a missing control or one of another type, and the entry then carries
    // on without the setting.
    if (auto* box = dynamic_cast<PushButtonWin*>(m_control)) {
        box->SetPushMode(0);
    }
}

// Shows the value without storing it, so filling the screen does not write preferences. Any
// nonzero value counts as checked.
void CCheckboxOptionsEntryWnd::SetTitleAndValue(const char* title, int32_t value) {
    SetFieldText(GetObjId("Options_ListEntry_Title"), title);
    SetFieldChecked(GetObjId("Options_Checkbox"), value != 0 ? 1 : 0);
}

void CCheckboxOptionsEntryWnd::SetToolTipText(const char* tip) {
    for (const char* control : {"Options_ListEntry_Title", "Options_Checkbox"}) {
        SetFieldToolTip(GetObjId(control), tip);
    }
}

int32_t CCheckboxOptionsEntryWnd::GetValue() const {
    return IsFieldChecked(GetObjId("Options_Checkbox")) != 0 ? 1 : 0;
}

// The handler flips the box itself: with 1 showing, a click reads 1, shows 0 and stores 0. The old
// state has to be read before the new one is set.
int32_t CCheckboxOptionsEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    if (EventKind(code) == wevent::ButtonClicked) {
        const int32_t value = GetValue() != 0 ? 0 : 1;
        SetFieldChecked(GetObjId("Options_Checkbox"), value);
        WriteAndApply(value, true);
    }
    return 1;
}

// ----------------------------------------------------------------------------------------------
CSliderOptionsEntryWnd::CSliderOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache) {
    LoadEntry("OptionsEntrySliderWnd", "SliderOptionsEntryWnd", "Options_Entry_Slider_Back", layoutCache);
    m_control = FindByName("Options_Entry_Slider");
}

SliderWin* CSliderOptionsEntryWnd::Slider() const {
    return dynamic_cast<SliderWin*>(m_control);
}

// Returns 0 when the layout has no slider, which can't be told from a slider standing at 0.
int32_t CSliderOptionsEntryWnd::GetValue() const {
    SliderWin* slider = Slider();
    return slider != nullptr ? slider->GetValue() : 0;
}

std::string CSliderOptionsEntryWnd::GetValueText() const {
    return GetFieldText(GetObjId("Options_Entry_Slider_Value"));
}

// The maximum is remembered before ShowValue runs, because it decides between a percentage and a
// plain number. The range is set before the value so that the value meets the new limits and not
// those of an earlier call.
void CSliderOptionsEntryWnd::SetTitleAndValue(const char* title, int32_t value, int32_t maximum) {
    m_maximum = maximum;
    SetFieldText(GetObjId("Options_Entry_Slider_Title"), title);
    if (SliderWin* slider = Slider()) {
        slider->SetRange(maximum, 0);
        slider->SetValue(value);
    }
    ShowValue();
}

void CSliderOptionsEntryWnd::ShowValue() {
    const int32_t value = GetValue();
    // A slider that runs to the fraction scale shows a percentage. Adding half the scale before
    // dividing rounds to the nearest whole: with a scale of 10000, 3456 gives (345600 + 5000) /
    // 10000 = 35, and 3450 also gives 35 where plain division would give 34.
    const std::string text =
        m_maximum == kFractionScale
            ? FormatText("%ld%%", static_cast<long>((value * 100 + kFractionScale / 2) / kFractionScale))
            : FormatText("%ld", static_cast<long>(value));
    SetFieldText(GetObjId("Options_Entry_Slider_Value"), text.c_str());
}

// The text is refreshed and the value stored on each of these events, and the change always counts
// as the user's.
int32_t CSliderOptionsEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ValueChanged || kind == wevent::StaticClicked || kind == wevent::FieldChanged) {
        ShowValue();
        WriteAndApply(GetValue(), true);
    }
    return 1;
}

CNotchSliderOptionsEntryWnd::CNotchSliderOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache)
    : CSliderOptionsEntryWnd(layoutCache) {}

// The list of names is kept as a pointer and not copied, so it must outlive the entry. It is set
// before ShowValue, which picks the text from it.
void CNotchSliderOptionsEntryWnd::SetTitleAndValue(const char* title, int32_t value, int32_t maximum, int32_t steps,
                                                   const std::vector<std::string>* stepNames) {
    m_stepNames = stepNames;
    SetFieldText(GetObjId("Options_Entry_Slider_Title"), title);
    if (SliderWin* slider = Slider()) {
        slider->SetRange(maximum, steps);
        slider->SetValue(value);
    }
    ShowValue();
}

void CNotchSliderOptionsEntryWnd::ShowValue() {
    const int32_t value = GetValue();
    // The slider's value is the index into the names: with five names, 4 shows the last one.
    // Without a list, or past its end, the plain slider text is shown instead.
    if (m_stepNames != nullptr && value >= 0 && static_cast<size_t>(value) < m_stepNames->size()) {
        SetFieldText(GetObjId("Options_Entry_Slider_Value"), (*m_stepNames)[static_cast<size_t>(value)].c_str());
    } else {
        CSliderOptionsEntryWnd::ShowValue();
    }
}

// ----------------------------------------------------------------------------------------------
CSpinnerOptionsEntryWnd::CSpinnerOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache) {
    LoadEntry("OptionsEntrySpinnerWnd", "SpinnerOptionsEntryWnd", "Options_Entry_Spinner_Back", layoutCache);
    m_control = FindByName("Options_Entry_Spinner");
}

SpinnerWin* CSpinnerOptionsEntryWnd::Spinner() const {
    return dynamic_cast<SpinnerWin*>(m_control);
}

// Numeric mode and the limits are set before the number, so any check the spinner makes on it uses
// this option's range.
void CSpinnerOptionsEntryWnd::SetTitleAndRange(const char* title, int32_t minimum, int32_t maximum, int32_t step,
                                               int32_t value) {
    SetTitle(title);
    if (SpinnerWin* spinner = Spinner()) {
        spinner->SetNumericMode(1);
        spinner->SetMinimum(minimum);
        spinner->SetMaximum(maximum);
        spinner->SetIncrement(step);
        spinner->SetNumber(value);
    }
}

void CSpinnerOptionsEntryWnd::SetTitle(const char* title) {
    SetFieldText(GetObjId("Options_Entry_Spinner_Title"), title);
}

// Stores the number itself, whereas the text spinner stores an index. Each step counts as the
// user's change.
int32_t CSpinnerOptionsEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    if (EventKind(code) == wevent::SpinnerStepped) {
        SpinnerWin* spinner = Spinner();
        WriteAndApply(spinner != nullptr ? spinner->GetNumber() : 0, true);
    }
    return 1;
}

// ----------------------------------------------------------------------------------------------
CTextSpinnerOptionsEntryWnd::CTextSpinnerOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache) {
    LoadEntry("OptionsEntryTextSpinnerWnd", "TextSpinnerOptionsEntryWnd", "Options_Entry_Text_Spinner_Back",
              layoutCache);
    m_control = FindByName("Options_Entry_Text_Spinner");
}

SpinnerWin* CTextSpinnerOptionsEntryWnd::Spinner() const {
    return dynamic_cast<SpinnerWin*>(m_control);
}

// Sets only the title; the choices and the starting index have to be put in through Spinner().
void CTextSpinnerOptionsEntryWnd::SetTitle(const char* title) {
    SetFieldText(GetObjId("Options_Entry_Text_Spinner_Title"), title);
}

// An index set by the program is still written to the preferences, but is passed on as not the
// user's change. That keeps a User restart option such as Resolution from joining the restart list
// while the screen is being filled.
int32_t CTextSpinnerOptionsEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam p2) {
    if (EventKind(code) == wevent::SpinnerStepped) {
        SpinnerWin* spinner = Spinner();
        // The spinner reports 1 when the program set the index, 0 when the user stepped it.
        WriteAndApply(spinner != nullptr ? spinner->GetIndex() : 0, p2 == 0);
    }
    return 1;
}

// ----------------------------------------------------------------------------------------------
CHeaderOptionsEntryWnd::CHeaderOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache) {
    LoadEntry("OptionsEntrySectionWnd", "HeaderOptionsEntryWnd", "Options_Entry_Sectons_Back", layoutCache);
}

// A header has no control and no setting key, so its OnEvent answers 1 without writing anything.
void CHeaderOptionsEntryWnd::SetTitle(const char* title) {
    SetFieldText(GetObjId("Options_Entry_Section_Title"), title);
}

int32_t CHeaderOptionsEntryWnd::OnEvent(MWin*, uint32_t, EventParam, EventParam) {
    return 1;
}

CDividerOptionsEntryWnd::CDividerOptionsEntryWnd(std::vector<EditFieldDef>* layoutCache) {
    LoadEntry("OptionsEntryDeviderWnd", "DividerOptionsEntryWnd", "Options_Entry_Devider_Back", layoutCache);
}

int32_t CDividerOptionsEntryWnd::OnEvent(MWin*, uint32_t, EventParam, EventParam) {
    return 1;
}

// ----------------------------------------------------------------------------------------------
COptionsModsWnd::COptionsModsWnd() {
    // During construction this call reaches this class's own Create, even if a derived class
    // overrides it.
    Create();
}

int32_t COptionsModsWnd::Create() {
    // The constructor has already done the work, so a later Create from outside returns 0 here and
    // does not load the layout a second time.
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadEntry("OptionsModsWnd", "OptionsModsWnd", "Options_Mods_Back", nullptr);
    SetFieldText(GetObjId("Options_Mods_Title"), GameString("OptionsModsWnd", "CurrentDirLabel"));
    SetFieldText(GetObjId("Options_Mods_Change_Button"), GameString("OptionsModsWnd", "ChangeBtn"));
    SetFieldFormattedText(GetObjId("Mod_Discription"), "");
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

// Create leaves the folder and the description blank, so this has to run before the window shows
// them and again after the mod folder changes.
void COptionsModsWnd::Refresh() {
    m_folder = GameFolders().GetModFolder();
    SetFieldText(GetObjId("Options_Mods_Text_Value"), m_folder.c_str());
    // Cleared first so that the last mod's description does not stay when no folder is set; the
    // empty text is then put into the field as well.
    m_description.clear();
    if (!m_folder.empty()) {
        ReadModDescription(&m_description, m_folder, nullptr);
    }
    SetFieldFormattedText(GetObjId("Mod_Discription"), m_description.c_str());
}

// Nothing is stored here, unlike in the other entries: the button only opens the browser.
int32_t COptionsModsWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        // The low 16 bits of the code hold the id of the control, while EventKind gives what
        // happened to it. Clicks on other buttons are answered with 1 and do nothing.
        if ((code & 0xFFFF) == GetObjId("Options_Mods_Change_Button")) {
            // The mod folder browser is shown over the options when it is built.
            if (classEditFieldWin* browser = FindCreatedScreen("CBrowseWnd")) {
                browser->SetPopup(1);
                browser->Show();
            }
        }
        return 1;
    case wevent::StaticClicked:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
