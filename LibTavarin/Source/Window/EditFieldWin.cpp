// Layout windows: construction, showing and hiding, events, key maps and the field accessors.
#include "Window/EditFieldWin.h"

#include "Window/AppHooks.h"
#include "Window/EntryFieldWin.h"
#include "Window/EventRouting.h"
#include "Window/FieldBinding.h"
#include "Window/FontManager.h"
#include "Window/FormattedTextWin.h"
#include "Window/PictureFrameWin.h"
#include "Window/PushButtonWin.h"
#include "Window/ScrollbarWin.h"
#include "Window/SliderWin.h"
#include "Window/TextureCache.h"
#include "Window/TexturePainter.h"

#include "Foundation/DebugLog.h"

#include <cstdio>

namespace {

// Runs a window whose controls come from a layout file. LoadLayout has the control set fill the
// descriptor group and the map of object names to layout ids; the field accessors then look a
// control up by id, and the ones that take a name mostly get the id from GetObjId first. Events
// are offered to the field descriptors before OnEvent sees them. Showing and hiding the window
// switches its key map on and off. Fields are refreshed from data once BindField has marked the
// window as bound.
constexpr uint32_t kNoId = 0xFFFF;
constexpr int32_t kEntryFieldFixedLength = 1;

// Commands of the default key maps.
constexpr int32_t kCommandEscape = 1, kCommandSpace = 2, kCommandYes = 3, kCommandNo = 4;
constexpr int32_t kActsOnPressAndRelease = 1;

// The tables are passed without a length, so the closing row with -1 has to stay last.
const KeyBindingEntry kPopupKeys[] = {
    {static_cast<int32_t>(wkey::Escape), 0, kCommandEscape, kActsOnPressAndRelease, 1},
    {static_cast<int32_t>(wkey::Space), 0, kCommandSpace, kActsOnPressAndRelease, 2},
    {'Y', 0, kCommandYes, kActsOnPressAndRelease, 3},
    {'N', 0, kCommandNo, kActsOnPressAndRelease, 4},
    {0, 0, 0, -1, 0},
};
const KeyBindingEntry kDefaultKeys[] = {
    {static_cast<int32_t>(wkey::Escape), 0, kCommandEscape, kActsOnPressAndRelease, 1},
    {static_cast<int32_t>(wkey::Space), 0, kCommandSpace, kActsOnPressAndRelease, 2},
    {0, 0, 0, -1, 0},
};

constexpr const char* kPopupKeyMap = "PopupKeyMap";
constexpr const char* kDefaultKeyMap = "DefaultEditFieldKeyMap";

// A picture control's painter forgets its package and images, and the control its image name.
void ForgetPicture(MWin* control) {
    // The control may have no painter or may not be a picture frame, so each half is done by
    // itself.
    if (TexturePainter* painter = control->GetPainter()) {
        painter->SetPackage(nullptr);
        painter->Clear();
    }
    // SetPictureFrame returns early when the name is unchanged. With the old name left in place,
    // setting the same file again would leave the cleared painter empty.
    if (auto* frame = dynamic_cast<PictureFrameWin*>(control)) {
        frame->SetImageName(std::string());
    }
}

} // namespace

const KeyBindingEntry* PopupKeyTable() {
    return kPopupKeys;
}

const KeyBindingEntry* DefaultEditFieldKeyTable() {
    return kDefaultKeys;
}

classEditFieldWin::classEditFieldWin(MWin* parent) : MWin(parent) {
    SetId(TakeWindowId());
    DeactivateKeyMap();
    // Starts hidden, so that the first Show passes its Hidden test and does its work.
    MWin::Hide(0);
    m_controlSet = std::make_unique<MWinEditFields>();
    m_group = EditFieldGroup();
    m_group.window = this;
    ITavarinAppHooks* hooks = GetAppHooks();
    SetPosition(0, 0);
    // Covers the whole screen until something such as FitToField gives it another size.
    SetSize(static_cast<int16_t>(hooks->GetScreenWidth()), static_cast<int16_t>(hooks->GetScreenHeight()));
    m_callback = &classEditFieldWin::EventCallback;
    // SetTintPending casts windows of this type straight to classEditFieldWin, so no other class
    // may carry it.
    m_controlType = EF_TYPE_LAYOUT;
}

classEditFieldWin::~classEditFieldWin() {
    m_objIds.clear();
    // The controls the layout made are this window's children; they go first, then the
    // descriptors that name them.
    DeleteChildren();
    m_controlSet.reset();
    DisableTickEvents();
    if (KeyMapManager* manager = GetKeyMapManager(); manager != nullptr && !m_keyMapName.empty()) {
        // A map shared by several windows stays with the others; one bound to this window goes quiet.
        if (KeyMap* map = manager->FindMap(m_keyMapName.c_str()); map != nullptr && map->GetWindow() == this) {
            map->SetWindow(nullptr, nullptr);
            manager->Deactivate(m_keyMapName.c_str());
        }
    }
}

// Builds no controls; they come from LoadLayout. Update does nothing until this has run.
int32_t classEditFieldWin::Create() {
    m_created = 1;
    return 1;
}

// Fills both the group's descriptors and m_objIds, so lookups by name and BindField find the
// layout's fields only after this call. The result is passed on from CreateDX.
int32_t classEditFieldWin::LoadLayout(const char* path, int32_t tooltips, std::vector<EditFieldDef>* recordCache) {
    return m_controlSet->CreateDX(&m_group, path, &m_objIds, GetAppHooks()->GetDevice(), recordCache, tooltips);
}

void classEditFieldWin::SetPopup(int32_t on) {
    m_popup = on;
    MWin::SetPopup(on);
    // Swaps between the two built-in key maps only. A window that was given its own callback keeps
    // its map when its popup state changes.
    if (m_keyMapEnabled && (m_keyCallback == &PopupKeyCallback || m_keyCallback == &DefaultKeyCallback)) {
        if (on) {
            SetKeyMap(kPopupKeyMap, kPopupKeys, &PopupKeyCallback);
        } else {
            SetKeyMap(kDefaultKeyMap, kDefaultKeys, &DefaultKeyCallback);
        }
    }
}

int32_t classEditFieldWin::Hide(int32_t alsoParent) {
    DeactivateKeyMap();
    return MWin::Hide(alsoParent);
}

void classEditFieldWin::Show() {
    // A window already on screen is left alone, so a second Show neither rebinds the keys nor
    // refreshes the fields; call Update for that.
    if ((m_flags & wflag::Hidden) == 0) {
        return;
    }
    MWin::Show();
    ActivateKeyMap();
    if (m_tintPending) {
        ApplyTint();
    }
    // Without a loaded layout there are no descriptors to refresh from.
    if (m_group.descriptors != nullptr) {
        Refresh();
    }
}

void classEditFieldWin::ActivateKeyMap() {
    KeyMapManager* manager = GetKeyMapManager();
    if (manager == nullptr || !m_keyMapEnabled || m_keyMapName.empty()) {
        return;
    }
    // The built-in maps are shared by name between windows, so activating is not enough: the map
    // is also bound to this window, or its keys would go on reaching the one bound before.
    manager->Activate(m_keyMapName.c_str(), 0);
    manager->BindWindow(m_keyMapName.c_str(), this, m_keyCallback);
}

void classEditFieldWin::DeactivateKeyMap() {
    KeyMapManager* manager = GetKeyMapManager();
    if (manager == nullptr || !m_keyMapEnabled || m_keyMapName.empty()) {
        return;
    }
    manager->Deactivate(m_keyMapName.c_str());
}

void classEditFieldWin::Update() {
    if (IsCreated()) {
        Refresh();
    }
}

void classEditFieldWin::Refresh() {
    // BindField sets m_dataBound; until then the fields keep the text and values given to them
    // directly.
    if (m_dataBound) {
        // kNoId stands where RefreshField passes the id of a single field.
        EditFieldsUpdate(&m_group, kNoId);
    }
}

void classEditFieldWin::RefreshField(uint32_t layoutId) {
    if (m_dataBound) {
        EditFieldsUpdate(&m_group, layoutId);
    }
}

void classEditFieldWin::ApplyTint() {
    m_tintPending = 0;
}

// Marks this window and the layouts below it. A zero is not passed down, because each window
// clears its own mark when it is shown and the others may still be waiting.
void classEditFieldWin::SetTintPending(int32_t value) {
    m_tintPending = value;
    if (value == 0) {
        return;
    }
    std::vector<MWin*> below;
    CollectByType(EF_TYPE_LAYOUT, below);
    for (MWin* w : below) {
        static_cast<classEditFieldWin*>(w)->SetTintPending(1);
    }
}

// The :: reaches the global function, which this method's own name hides inside the class.
void classEditFieldWin::EnableTickEvents() {
    ::EnableTickEvents(this);
    m_ticking = true;
}

void classEditFieldWin::DisableTickEvents() {
    ::DisableTickEvents(this);
    m_ticking = false;
}

// Returns 1 for an event that is used up and 0 for one left to others. The mouse events listed are
// used up even though nothing is done with them.
int32_t classEditFieldWin::OnEvent(MWin*, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::KeyDown) {
        return 0;
    }
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
    case wevent::Wheel:
    case wevent::ButtonClicked:
        return 1;
    case wevent::Character:
    case wevent::KeyDown: {
        const uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        // Escape and Enter are not handed to the key target but reported as unused; other keys go
        // to the target's callback, whose answer is returned.
        if (key == wkey::Escape || key == wkey::Enter) {
            return 0;
        }
        MWin* target = GetKeyTarget();
        if (target != nullptr && target->GetEventCallback() != nullptr) {
            return target->GetEventCallback()(target, code, p1, p2);
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The cast holds because the constructor installs this callback for its own window.
int32_t classEditFieldWin::EventCallback(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<classEditFieldWin*>(window);
    if (self->m_controlSet && self->m_group.descriptors != nullptr) {
        // The arguments go in by address, so the handler can change them, and OnEvent then gets
        // the changed values. Any nonzero answer ends the event here.
        if (int32_t consumed = EditFieldsHandleEvent(&self->m_group, &code, &p1, &p2)) {
            return consumed;
        }
    }
    return self->OnEvent(window, code, p1, p2);
}

void classEditFieldWin::PopupKeyCallback(MWin* window, int32_t command, intptr_t pressed) {
    // The keys are bound for press and release, so testing for 1 keeps the release from acting
    // too. Each of the four commands, 1 to 4, closes the popup.
    if (window != nullptr && pressed == 1 && command >= kCommandEscape && command <= kCommandNo) {
        window->Hide(1);
    }
}

void classEditFieldWin::DefaultKeyCallback(MWin* window, int32_t command, intptr_t pressed) {
    // Escape alone closes an ordinary window; Space arrives as command 2 and has no effect here.
    if (window != nullptr && pressed == 1 && command == kCommandEscape) {
        window->Hide(1);
    }
}

void classEditFieldWin::UseDefaultKeyMap(int32_t on) {
    m_keyMapEnabled = on;
    if (on) {
        if (m_popup) {
            SetKeyMap(kPopupKeyMap, kPopupKeys, &PopupKeyCallback);
        } else {
            SetKeyMap(kDefaultKeyMap, kDefaultKeys, &DefaultKeyCallback);
        }
    } else {
        // With the name empty, ActivateKeyMap and DeactivateKeyMap return at once, so later
        // showing and hiding leave the key maps alone.
        m_keyMapName.clear();
        m_keyCallback = nullptr;
        m_keyTable = nullptr;
    }
}

// Stores the choice, then binds it at once if there is a key map manager. The table is kept as a
// pointer, so it must outlive the window, as the static tables above do.
void classEditFieldWin::SetKeyMap(const char* name, const KeyBindingEntry* table, KeyCallback callback) {
    m_keyMapName = name != nullptr ? name : "";
    m_keyCallback = callback;
    m_keyTable = table;
    // A null name leaves the window with no map name and does not switch key maps on.
    if (name == nullptr) {
        return;
    }
    m_keyMapEnabled = 1;
    KeyMapManager* manager = GetKeyMapManager();
    if (manager == nullptr) {
        return;
    }
    // A map of this name may exist already, made by another window. It is then given this table
    // and bound to this window instead of being created twice.
    if (KeyMap* map = manager->FindMap(name)) {
        map->SetBindings(table);
        manager->BindWindow(name, this, callback);
    } else {
        manager->CreateKeyMap(name, callback, this, table, ~m_id);
    }
}

// Callers have to allow for null, as every accessor here does: an unknown id makes a setter do
// nothing and a getter return an empty value.
MWin* classEditFieldWin::GetField(uint32_t layoutId) const {
    return m_controlSet->GetField(layoutId);
}

void classEditFieldWin::SetFieldText(uint32_t layoutId, const char* text) {
    if (MWin* control = GetField(layoutId)) {
        control->SetText(text);
    }
}

std::string classEditFieldWin::QueryFieldText(uint32_t layoutId) const {
    MWin* control = GetField(layoutId);
    return control != nullptr ? control->GetText() : std::string();
}

std::string classEditFieldWin::GetFieldText(uint32_t layoutId) const {
    MWin* control = GetField(layoutId);
    // The qualified call reads the text held by MWin itself and passes over a control's own
    // GetText, which QueryFieldText uses.
    return control != nullptr ? control->MWin::GetText() : std::string();
}

void classEditFieldWin::SetFieldNumber(uint32_t layoutId, int32_t value, int32_t isSigned, const char* suffix) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    // Formatted to the length it needs: a long suffix (a translated unit, say) is shown whole.
    char number[16];
    if (isSigned) {
        std::snprintf(number, sizeof number, "%d", value);
    } else {
        // The same bits read as unsigned: -1 is shown as 4294967295.
        std::snprintf(number, sizeof number, "%u", static_cast<uint32_t>(value));
    }
    std::string text = number;
    // The space is added here, so 5 with the suffix "km" becomes "5 km".
    if (suffix != nullptr) {
        text += ' ';
        text += suffix;
    }
    control->SetText(text.c_str());
}

void classEditFieldWin::SetFieldTextLimited(uint32_t layoutId, const char* text, int32_t length) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    // Only an entry field of the fixed length kind gets a new limit, and a length of 0 keeps the
    // old one. The limit goes in before the text so that the text is set under the new limit.
    if (auto* entry = dynamic_cast<EntryFieldWin*>(control);
        entry != nullptr && entry->IsFixedLength() == kEntryFieldFixedLength && length != 0) {
        entry->SetMaxLength(length);
    }
    control->SetText(text);
}

void classEditFieldWin::SetFieldReadOnly(uint32_t layoutId, int32_t on) {
    if (auto* entry = dynamic_cast<EntryFieldWin*>(GetField(layoutId))) {
        entry->SetReadOnly(on);
    }
}

// Null when the id is unknown or names a control that is not an entry field.
char* classEditFieldWin::GetFieldBuffer(uint32_t layoutId) const {
    auto* entry = dynamic_cast<EntryFieldWin*>(GetField(layoutId));
    return entry != nullptr ? entry->GetBuffer() : nullptr;
}

void classEditFieldWin::SetFieldFormattedText(uint32_t layoutId, const char* text) {
    if (auto* formatted = dynamic_cast<FormattedTextWin*>(GetField(layoutId))) {
        // Formatted text takes the device and the fonts along with the text, which the plain
        // SetText call in SetFieldText does not supply.
        formatted->SetText(text, GetAppHooks()->GetDevice(), GetTextFontManager());
    }
}

void classEditFieldWin::SetFormattedTextByName(const char* name, const char* text) {
    // Searches the windows by name rather than m_objIds, so a miss is not logged by GetObjId.
    if (auto* formatted = dynamic_cast<FormattedTextWin*>(FindByName(name))) {
        formatted->SetText(text, GetAppHooks()->GetDevice(), GetTextFontManager());
    }
}

void classEditFieldWin::SetFieldAutoHeight(uint32_t layoutId, int32_t on, int32_t maximum) {
    auto* formatted = dynamic_cast<FormattedTextWin*>(GetField(layoutId));
    if (formatted == nullptr) {
        return;
    }
    // Switched off, the limit is the control's present height. Switched on, it is the given
    // maximum, or this window's height when the maximum is 0 or less: 0 in a window 600 high gives
    // 600.
    int32_t limit = formatted->GetHeight();
    if (on) {
        limit = maximum > 0 ? maximum : m_height;
    }
    formatted->SetAutoHeight(on, limit);
}

void classEditFieldWin::FitToField(uint32_t layoutId) {
    if (MWin* control = GetField(layoutId)) {
        SetSize(control->GetWidth(), control->GetHeight());
    }
}

void classEditFieldWin::SetFieldValue(uint32_t layoutId, int32_t value, int32_t maximum) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    if (control->GetControlType() == EF_TYPE_SLIDER) {
        if (auto* slider = dynamic_cast<SliderWin*>(control)) {
            // The range is widened when the value lies above it, so 120 with a maximum of 100
            // gives a range up to 120. It is set before the value so that the value meets the new
            // range, not the old one.
            slider->SetRange(std::max(value, maximum), 0);
            slider->SetValue(value);
        }
    } else if (control->GetControlType() == EF_TYPE_SCROLLBAR) {
        if (auto* bar = dynamic_cast<ScrollbarWin*>(control)) {
            bar->SetMaximum(std::max(value, maximum));
            bar->SetPosition(value);
        }
    }
}

void classEditFieldWin::SetFieldToolTip(uint32_t layoutId, const char* text) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    control->SetToolTip(text);
    // A control the mouse passes through would not notice the pointer resting on it, so giving it
    // a tooltip also makes it take the mouse. The window's own state is recomputed only when the
    // flag really changed.
    if (control->GetFlags() & wflag::MouseTransparent) {
        control->ClearFlags(wflag::MouseTransparent);
        UpdateMouseTransparency();
    }
}

void classEditFieldWin::SetFieldTransparent(uint32_t layoutId, int32_t on, int32_t update) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    if (on) {
        control->AddFlags(wflag::MouseTransparent);
    } else {
        control->ClearFlags(wflag::MouseTransparent);
    }
    // When changing several fields, pass 0 for all but the last, so that the window is recomputed
    // once.
    if (update) {
        UpdateMouseTransparency();
    }
}

void classEditFieldWin::SetFieldTextColor(uint32_t layoutId, uint32_t argb) {
    if (MWin* control = GetField(layoutId)) {
        control->SetTextColor(argb);
    }
}

void classEditFieldWin::SetFieldTextColorRGBA(uint32_t layoutId, uint8_t red, uint8_t green, uint8_t blue,
                                              uint8_t alpha) {
    // Packed as ARGB whatever the order of the parameters: red 0x11, green 0x22, blue 0x33 and
    // alpha 0xFF give 0xFF112233. The casts keep a high alpha from being shifted into the sign bit
    // of an int.
    SetFieldTextColor(layoutId, static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
                                    static_cast<uint32_t>(green) << 8 | blue);
}

void classEditFieldWin::SetFieldDisabled(uint32_t layoutId, int32_t disabled, int32_t dim) {
    if (MWin* control = GetField(layoutId)) {
        control->SetDisabled(disabled, dim);
    }
}

void classEditFieldWin::SetFieldChecked(uint32_t layoutId, int32_t checked) {
    if (auto* button = dynamic_cast<PushButtonWin*>(GetField(layoutId))) {
        // The push mode is set to 0 on every call, so a mode chosen earlier does not outlast this.
        button->SetPushMode(0);
        button->SetChecked(checked);
    }
}

int32_t classEditFieldWin::IsFieldChecked(uint32_t layoutId) const {
    auto* button = dynamic_cast<PushButtonWin*>(GetField(layoutId));
    // A missing field, or one that is not a push button, reads the same as an unchecked one.
    return button != nullptr ? button->IsChecked() : 0;
}

void classEditFieldWin::SetFieldHidden(uint32_t layoutId, int32_t hide, int32_t parentInstead) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    // A control without a parent is itself shown or hidden, even when the parent was asked for.
    MWin* target = parentInstead && control->GetParent() != nullptr ? control->GetParent() : control;
    if (hide) {
        target->Hide(1);
    } else {
        target->Show();
    }
}

// Points a field at the caller's data, which must stay alive while it is bound. Returns 0 when the
// field was found and 1 when it was not, the reverse of FindObjIdShort and FindObjIdInt.
int32_t classEditFieldWin::BindField(uint32_t layoutId, void* data) {
    m_dataBound = 1;
    // The list ends at type -1. Listbox entries are passed over even if their id matches, and the
    // first other match is taken.
    for (EditFieldDesc* d = m_group.descriptors; d != nullptr && d->type != -1; ++d) {
        if (d->type != EF_TYPE_LISTBOX_ENTRY && d->layoutId == (layoutId & 0xFFFF)) {
            d->dataOffset = reinterpret_cast<uintptr_t>(data);
            // The flag tells that dataOffset now holds a real address. Null data clears both, so
            // no old address is left behind.
            if (data != nullptr) {
                d->flags |= EF_FLAG_DIRECT_DATA;
            } else {
                d->flags &= ~EF_FLAG_DIRECT_DATA;
            }
            return 0;
        }
    }
    return 1;
}

void classEditFieldWin::SetPictureFrame(uint32_t layoutId, const char* file) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    auto* frame = dynamic_cast<PictureFrameWin*>(control);
    TexturePainter* painter = control->GetPainter();
    if (file == nullptr) {
        ForgetPicture(control);
        return;
    }
    std::string resolved = ResolveResourceFile(file);
    // A name that cannot be resolved is tried as given.
    if (resolved.empty()) {
        resolved = file;
    }
    // Compares the resolved name, the form stored below, and so avoids loading the same picture
    // again. A control that is not a picture frame has no stored name and is reloaded each time.
    if (frame != nullptr && frame->GetImageName() == resolved) {
        return;
    }
    if (frame != nullptr) {
        frame->SetImageName(resolved);
    }
    if (painter != nullptr) {
        gfx::Device* device = GetAppHooks()->GetDevice();
        // The old package and images go first, so that nothing of the former picture stays beside
        // the new one.
        painter->SetPackage(nullptr);
        painter->Clear();
        painter->SetImage(device, resolved.c_str(), painterstate::Normal, true);
        // A picture frame brings its own alpha; other controls are drawn at 255, fully opaque.
        painter->SetAlpha(frame != nullptr ? frame->GetImageAlpha() : 255);
    } else {
        DebugMessage("SetPictureFrame ver 1: TexturePainter is NULL. File: %s", resolved.c_str());
    }
    control->SetVisualState(painterstate::Normal);
}

void classEditFieldWin::SetPictureFrameByName(const char* name, const char* file, int32_t) {
    const uint32_t id = GetObjId(name);
    if (id != kNoId) {
        SetPictureFrame(id, file);
    }
}

void classEditFieldWin::SetPictureFrameTexture(uint32_t layoutId, const char* name, gfx::Texture* texture,
                                               int32_t forgetFirst, int32_t) {
    MWin* control = GetField(layoutId);
    if (control == nullptr) {
        return;
    }
    auto* frame = dynamic_cast<PictureFrameWin*>(control);
    TexturePainter* painter = control->GetPainter();
    if (name == nullptr) {
        ForgetPicture(control);
        return;
    }
    // Emptying the stored name gets past the comparison below, so a new texture is taken even
    // under the name already in use.
    if (forgetFirst && frame != nullptr) {
        frame->SetImageName(std::string());
    }
    gfx::Ref<gfx::Texture> held;
    // The caller's texture comes first, then one cached under the name. The first is shared and
    // the second adopted, so each path needs its own wrapper for the reference count to come out
    // right.
    if (texture != nullptr) {
        held = gfx::Ref<gfx::Texture>::Share(texture);
    } else {
        held = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(name));
    }
    // With no texture from either source, the name is treated as a file and loaded.
    if (!held) {
        SetPictureFrame(layoutId, name);
        return;
    }
    // The name is compared and stored as given here, while SetPictureFrame stores the resolved
    // one, so the same picture set in both ways is not recognized as unchanged.
    if (frame != nullptr && frame->GetImageName() == name) {
        return;
    }
    if (frame != nullptr) {
        frame->SetImageName(name);
    }
    if (painter != nullptr) {
        painter->SetPackage(nullptr);
        painter->Clear();
        painter->SetTexture(GetAppHooks()->GetDevice(), name, held.Get(), painterstate::Normal, false);
        painter->SetAlpha(frame != nullptr ? frame->GetImageAlpha() : 255);
    } else {
        DebugMessage("SetPictureFrame ver 2: TexturePainter is NULL. File: %s", name);
    }
    control->SetVisualState(painterstate::Normal);
}

// A null name counts as not found, and a miss is logged with the window's name, which helps to
// find a layout lacking an id the code expects.
uint32_t classEditFieldWin::GetObjId(const char* name) const {
    auto it = name != nullptr ? m_objIds.find(name) : m_objIds.end();
    if (it == m_objIds.end()) {
        DebugMessage("%s: Cannot find OBJID %s", GetName(), name != nullptr ? name : "(null)");
        return kNoId;
    }
    // Cut to 16 bits, the width BindField compares and kNoId is written in.
    return static_cast<uint32_t>(it->second) & 0xFFFF;
}

int32_t classEditFieldWin::FindObjIdShort(const char* name, int16_t* out) const {
    const uint32_t id = GetObjId(name);
    if (out != nullptr) {
        *out = id == kNoId ? static_cast<int16_t>(-1) : static_cast<int16_t>(id);
    }
    return id == kNoId ? 0 : 1;
}

// On a miss, out receives 65535, not the -1 that FindObjIdShort gives, so test the return value
// instead.
int32_t classEditFieldWin::FindObjIdInt(const char* name, int32_t* out) const {
    const uint32_t id = GetObjId(name);
    if (out != nullptr) {
        *out = static_cast<int32_t>(id);
    }
    return id == kNoId ? 0 : 1;
}

// Returns the id it found, or kNoId, so a caller can keep it and skip the name lookup next time.
uint32_t classEditFieldWin::SetNamedFieldText(const char* name, const char* text) {
    const uint32_t id = GetObjId(name);
    if (id != kNoId) {
        SetFieldText(id, text);
    }
    return id;
}

// Differs from SetNamedFieldText in its result: 0 means the name was found, and kNoId that it was
// not.
uint32_t classEditFieldWin::SetFieldTextByName(const char* name, const char* text) {
    const uint32_t id = GetObjId(name);
    if (id == kNoId) {
        return kNoId;
    }
    SetFieldText(id, text);
    return 0;
}
