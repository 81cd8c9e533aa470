// Field binding: bound values into controls, edits back into the data, event codes to layout IDs.
#include "Window/FieldBinding.h"

#include "Window/AppHooks.h"
#include "Window/EditFieldWin.h"
#include "Window/EntryFieldWin.h"
#include "Window/FontManager.h"
#include "Window/FormattedTextWin.h"
#include "Window/MWin.h"
#include "Window/PictureFrameWin.h"
#include "Window/PushButtonWin.h"
#include "Window/ScrollbarWin.h"
#include "Window/SliderWin.h"
#include "Window/StaticStringWin.h"
#include "Window/TexturePainter.h"
#include "Window/ToolTipWin.h"

#include "Foundation/DebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An update asked for under 0xFFFF touches every descriptor in the group, so a single field can't
// be addressed by that number.
constexpr uint32_t kAllFields = 0xFFFF;
// Picture box images are numbered from visual state 6 (image 1) on.
constexpr uint32_t kPictureBoxStateBase = 5;

// The value of a flag word of the type's width.
uint32_t FlagWord(int32_t type, const void* data) {
    // Narrow flags are widened with zeros, so a bitValue above the type's width never tests as
    // set: bit 0x100 against a one-byte flag gives 0. Types other than the two narrow ones are
    // read as four bytes. The copy through memcpy makes no demand on the alignment of the bound
    // data.
    switch (type) {
    case EF_TYPE_USFLAG: {
        uint16_t v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case EF_TYPE_BFLAG:
        return *static_cast<const uint8_t*>(data);
    default: {
        uint32_t v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    }
}

// Writes as many bytes as FlagWord reads for the same type, so data lying next to a one- or
// two-byte flag stays untouched. The two switches have to change together; bits above the width
// are dropped.
void StoreFlagWord(int32_t type, void* data, uint32_t v) {
    switch (type) {
    case EF_TYPE_USFLAG: {
        auto narrow = static_cast<uint16_t>(v);
        std::memcpy(data, &narrow, sizeof narrow);
        break;
    }
    case EF_TYPE_BFLAG:
        *static_cast<uint8_t*>(data) = static_cast<uint8_t>(v);
        break;
    default:
        std::memcpy(data, &v, sizeof v);
        break;
    }
}

// Bound data arrives as an untyped address, so the four bytes are copied out instead of read
// through a cast pointer, which would depend on alignment and aliasing. Callers that need the
// unsigned value cast the result.
int32_t Read32(const void* data) {
    int32_t v;
    std::memcpy(&v, data, sizeof v);
    return v;
}

// A number field's value as the text it shows.
std::string NumberText(int32_t type, const void* data) {
    // The longest text comes from the float case: the largest float prints 39 digits, a point and
    // six decimals, 47 characters with a sign, so 64 bytes hold every case.
    char text[64];
    switch (type) {
    case EF_TYPE_LONG:
        std::snprintf(text, sizeof text, "%d", Read32(data));
        break;
    case EF_TYPE_ULONG:
        std::snprintf(text, sizeof text, "%u", static_cast<uint32_t>(Read32(data)));
        break;
    case EF_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, data, sizeof v);
        std::snprintf(text, sizeof text, "%d", v);
        break;
    }
    case EF_TYPE_USHORT: {
        uint16_t v;
        std::memcpy(&v, data, sizeof v);
        std::snprintf(text, sizeof text, "%u", v);
        break;
    }
    case EF_TYPE_CHAR:
        std::snprintf(text, sizeof text, "%d", *static_cast<const int8_t*>(data));
        break;
    case EF_TYPE_BYTE:
        std::snprintf(text, sizeof text, "%u", *static_cast<const uint8_t*>(data));
        break;
    // UpdateOne sends only EF_TYPE_FLOAT here. The text has six decimals, so 1.5 shows as
    // "1.500000".
    default: {
        float v;
        std::memcpy(&v, data, sizeof v);
        std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
        break;
    }
    }
    return text;
}

// An edited number stored at the field's width.
void StoreNumber(int32_t type, void* data, const std::string& text) {
    // Empty text, or text that doesn't start with a number, parses as 0 and is stored as such.
    // Digits before other characters count, so "12abc" stores 12.
    const long v = std::atol(text.c_str());
    switch (type) {
    case EF_TYPE_LONG:
    case EF_TYPE_ULONG: {
        auto narrow = static_cast<int32_t>(v);
        std::memcpy(data, &narrow, sizeof narrow);
        break;
    }
    // Signed and unsigned types of one width share a case because the stored bits are the same:
    // "65535" is written as 0xFFFF, which NumberText shows as 65535 or -1 depending on the type.
    // Larger numbers keep only their low bits, so "300" in a one-byte field becomes 44.
    case EF_TYPE_SHORT:
    case EF_TYPE_USHORT: {
        auto narrow = static_cast<int16_t>(v);
        std::memcpy(data, &narrow, sizeof narrow);
        break;
    }
    default:
        *static_cast<int8_t*>(data) = static_cast<int8_t>(v);
        break;
    }
}

// Visibility changes only for descriptors that carry EF_FLAG_VISIBLE_BIT. One common bit is
// enough: with bitValue 6, data of 2 shows the control and data of 1 hides it. The data is read as
// four bytes whatever the field's type.
void ShowOrHideByBit(MWin* control, const EditFieldDesc& d, const void* data) {
    if ((d.flags & EF_FLAG_VISIBLE_BIT) == 0) {
        return;
    }
    if ((static_cast<uint32_t>(Read32(data)) & static_cast<uint32_t>(d.bitValue)) != 0) {
        control->Show();
    } else {
        control->Hide(1);
    }
}

// The custom type of a number, from the control set of the layout window that owns the group.
EditFieldCustomType* CustomTypeOf(const EditFieldGroup* group, int32_t type) {
    // A group without a window, or with a window of another class, ends up null here, because
    // dynamic_cast yields null for both. Callers must expect null from this function at each of
    // its steps.
    auto* owner = dynamic_cast<classEditFieldWin*>(group->window);
    if (owner == nullptr || static_cast<uint32_t>(type) < EditFieldCustomType::kFirstNumber) {
        return nullptr;
    }
    MWinEditFields* set = owner->GetControlSet();
    return set != nullptr ? set->FindCustomType(static_cast<uint32_t>(type)) : nullptr;
}

// Copies one bound value into its control. EditFieldsUpdate calls it only with a control it found
// and with non-null data, so neither is tested again. Where a case needs a particular control
// class, a control of another class is passed over without a message.
void UpdateOne(EditFieldGroup* group, EditFieldDesc& d, void* data, MWin* control) {
    switch (d.type) {
    // These types have no value to copy. They return here because the default case would report
    // them as unknown types.
    case EF_TYPE_TAB:
    case EF_TYPE_LISTBOX_ENTRY:
    case EF_TYPE_SLIDESHOW:
    case -3:
    case -2:
        return;
    case EF_TYPE_LONG:
    case EF_TYPE_ULONG:
    case EF_TYPE_SHORT:
    case EF_TYPE_USHORT:
    case EF_TYPE_CHAR:
    case EF_TYPE_BYTE:
    case EF_TYPE_FLOAT:
        control->SetText(NumberText(d.type, data).c_str());
        return;
    case EF_TYPE_ULFLAG:
    case EF_TYPE_USFLAG:
    case EF_TYPE_BFLAG: {
        // Any shared bit counts as set, so a bitValue of several bits lights the button as soon as
        // one of them is present. The same state is shown either as a check mark or as a latched
        // button, depending on EF_FLAG_CHECKBOX.
        const bool has = (FlagWord(d.type, data) & static_cast<uint32_t>(d.bitValue)) != 0;
        if (auto* button = dynamic_cast<PushButtonWin*>(control)) {
            (d.flags & EF_FLAG_CHECKBOX) ? button->SetChecked(has ? 1 : 0) : button->SetLatched(has ? 1 : 0);
        }
        return;
    }
    case EF_TYPE_STRING: {
        const auto* text = static_cast<const char*>(data);
        // The scan stops after mask + 1 bytes, so text without a terminator can't lead it further:
        // a mask of 8 allows at most 9 characters. A negative mask counts as 0.
        control->SetText(std::string(text, strnlen(text, static_cast<size_t>(std::max(d.mask, 0)) + 1)).c_str());
        return;
    }
    case EF_TYPE_STATIC_STRING:
        if ((d.flags & EF_FLAG_NO_TEXT_UPDATE) == 0) {
            control->SetText(static_cast<const char*>(data));
        }
        return;
    case EF_TYPE_BUTTON:
        if (d.flags & EF_FLAG_CHECKBOX) {
            if (auto* button = dynamic_cast<PushButtonWin*>(control)) {
                button->SetChecked((static_cast<uint32_t>(Read32(data)) & static_cast<uint32_t>(d.bitValue)) != 0);
            }
        } else {
            control->SetText(static_cast<const char*>(data));
        }
        return;
    // A list's rows aren't copied from the data here. The parent is asked to fill the list
    // instead, and it gets the layout ID rather than the window ID.
    case EF_TYPE_LISTBOX:
    case EF_TYPE_FORMATTED_LISTBOX:
        control->NotifyParent(EventCode(wevent::FillList), d.layoutId, 0);
        return;
    case EF_TYPE_FRAME:
        ShowOrHideByBit(control, d, data);
        return;
    case EF_TYPE_SLIDER:
        if (auto* slider = dynamic_cast<SliderWin*>(control)) {
            slider->SetValue(Read32(data));
        }
        return;
    case EF_TYPE_SCROLLBAR:
        if (auto* bar = dynamic_cast<ScrollbarWin*>(control)) {
            bar->SetPosition(Read32(data));
        }
        return;
    case EF_TYPE_FORMATTED_TEXT:
        if ((d.flags & EF_FLAG_NO_TEXT_UPDATE) == 0) {
            if (auto* formatted = dynamic_cast<FormattedTextWin*>(control)) {
                formatted->SetText(static_cast<const char*>(data), GetAppHooks()->GetDevice(), GetTextFontManager());
            }
        }
        return;
    case EF_TYPE_PICTURE_BOX:
        control->SetVisualState(*static_cast<const uint8_t*>(data) + kPictureBoxStateBase);
        return;
    case EF_TYPE_PICTURE_FRAME: {
        auto* frame = dynamic_cast<PictureFrameWin*>(control);
        const auto* name = static_cast<const char*>(data);
        // A full update follows many control events, so an unchanged name returns early and the
        // painter doesn't have to set up the same image again each time.
        if (frame == nullptr || frame->GetImageName() == name) {
            return;
        }
        frame->SetImageName(name);
        if (TexturePainter* painter = frame->GetPainter()) {
            painter->Clear();
            painter->SetImage(GetAppHooks()->GetDevice(), name, painterstate::Normal, true);
        } else {
            DebugMessage("Picture Frame Texture Painter is NULL. Cannot create texture tiles.");
        }
        frame->SetVisualState(painterstate::Normal);
        return;
    }
    default: {
        // The visible bit is applied before the type lookup, so a custom field can be shown and
        // hidden even when its type has no update function.
        ShowOrHideByBit(control, d, data);
        EditFieldCustomType* custom = CustomTypeOf(group, d.type);
        if (custom == nullptr) {
            DebugError("Tried to update an unknown edit field type");
        } else if (custom->update != nullptr) {
            custom->update(control, data, &d);
        }
        return;
    }
    }
}

} // namespace

// With EF_FLAG_DIRECT_DATA the dataOffset is itself the address, which is why that test comes
// first and works without a dataBase. Otherwise both offsets add up: a group offset of 16 and a
// field offset of 4 give dataBase + 20. A null result makes callers skip the field.
void* EditFieldData(const EditFieldGroup* group, const EditFieldDesc* desc) {
    if (desc->flags & EF_FLAG_DIRECT_DATA) {
        return reinterpret_cast<void*>(desc->dataOffset);
    }
    if (group->dataBase != nullptr) {
        return group->dataBase + group->dataOffset + desc->dataOffset;
    }
    return nullptr;
}

int32_t EditFieldsUpdate(EditFieldGroup* group, uint32_t layoutId) {
    if (group == nullptr || group->descriptors == nullptr) {
        DebugError("No edit field definitions for group passed to EditFieldsUpdate");
        return 1;
    }
    // The list ends at the descriptor with type -1, so each table must have one. The loop doesn't
    // stop at a match: all descriptors that share a layout ID are updated, and an ID that matches
    // none still returns 0.
    for (EditFieldDesc* d = group->descriptors; d->type != -1; ++d) {
        if (layoutId != kAllFields && d->layoutId != (layoutId & 0xFFFF)) {
            continue;
        }
        void* data = EditFieldData(group, d);
        if (data == nullptr || d->windowId == EditFieldDesc::kNoWindow || group->window == nullptr) {
            continue;
        }
        MWin* control = group->window->FindById(d->windowId);
        if (control == nullptr) {
            continue;
        }
        UpdateOne(group, *d, data, control);
    }
    // One invalidation after the loop serves all the fields updated in it.
    if (group->window != nullptr) {
        group->window->InvalidateRect(nullptr);
    }
    return 0;
}

// Finds the descriptor by window ID, stores the edit according to the event kind, then lets a
// custom type's handler act. Cases that return early keep the event kind; cases that break reach
// the end, where the code becomes FieldChanged if data was changed.
int32_t EditFieldsHandleEvent(EditFieldGroup* group, uint32_t* code, EventParam* p1, EventParam* p2) {
    if (group == nullptr || group->descriptors == nullptr) {
        _AssertMsg("editfields", 1683);
        return 0;
    }
    const uint32_t kind = EventKind(*code);
    const uint32_t windowId = *code & 0xFFFF;
    EditFieldDesc* d = group->descriptors;
    // The first descriptor with the window ID wins, so later ones bound to the same control get
    // values from EditFieldsUpdate but don't receive its events.
    while (d->type != -1 && d->windowId != windowId) {
        ++d;
    }
    // Events of these fields go on exactly as they came, still with the window ID in the code.
    if (d->type == -1 || d->type == EF_TYPE_TAB || d->type == EF_TYPE_LISTBOX_ENTRY || d->type == -3) {
        return 0;
    }
    void* data = EditFieldData(group, d);
    MWin* control = group->window != nullptr ? group->window->FindById(windowId) : nullptr;
    int32_t changed = 0, refresh = 0;
    // Early returns need this, since they skip the rewriting at the end. Cases that break call it
    // too, so that a custom handler already sees the layout ID.
    auto rewrite = [&] { *code = EventCode(kind, d->layoutId); };

    switch (kind) {
    case wevent::ButtonClicked:
        // A plain button changes no data, so its click reaches the screen as a click and not as
        // FieldChanged.
        if (d->type == EF_TYPE_BUTTON) {
            rewrite();
            return 0;
        }
        if (data == nullptr) {
            return 0;
        }
        if (d->type == EF_TYPE_ULFLAG || d->type == EF_TYPE_USFLAG || d->type == EF_TYPE_BFLAG) {
            const uint32_t v = FlagWord(d->type, data), bit = static_cast<uint32_t>(d->bitValue),
                           mask = static_cast<uint32_t>(d->mask);
            // Both forms first clear the mask bits. With v 0x12, mask 0x0F and bit 0x04 both give
            // 0x14. A second click differs: a radio button keeps 0x14, while a toggle adds the bit
            // only if it was absent and so gives 0x10.
            const uint32_t next = (d->flags & EF_FLAG_RADIO) ? (v & ~mask) | bit : (v & ~mask) | (bit & ~v);
            StoreFlagWord(d->type, data, next);
            changed = 1;
            if (d->type == EF_TYPE_ULFLAG && (d->flags & EF_FLAG_REFRESH_ALL)) {
                refresh = 1;
            }
        }
        // Other controls may show bits of the same word, such as the radio button that just lost
        // its bit, so all fields are shown again and not only the clicked one.
        EditFieldsUpdate(group, kAllFields);
        rewrite();
        break;
    case wevent::ValueChanged:
        if (d->type == EF_TYPE_SLIDER || d->type == EF_TYPE_SCROLLBAR) {
            if (data != nullptr && control != nullptr) {
                int32_t value = 0;
                if (auto* slider = dynamic_cast<SliderWin*>(control)) {
                    value = slider->GetValue();
                } else if (auto* bar = dynamic_cast<ScrollbarWin*>(control)) {
                    value = bar->GetSlider()->GetValue();
                }
                // Sliders and scrollbars are bound to four-byte integers, the width UpdateOne
                // reads back through Read32.
                std::memcpy(data, &value, sizeof value);
            }
            changed = 1;
            EditFieldsUpdate(group, kAllFields);
        }
        rewrite();
        break;
    case wevent::TextEdited: {
        if (data == nullptr) {
            return 0;
        }
        const std::string text = control != nullptr ? control->GetText() : std::string();
        // The range test relies on the integer types having values between EF_TYPE_LONG and
        // EF_TYPE_BYTE. A new type placed among them would be stored by StoreNumber, whose default
        // case writes a single byte.
        if (d->type >= EF_TYPE_LONG && d->type <= EF_TYPE_BYTE && (d->flags & EF_FLAG_READ_ONLY) == 0) {
            StoreNumber(d->type, data, text);
        } else if (d->type == EF_TYPE_FLOAT) {
            const auto v = static_cast<float>(std::atof(text.c_str()));
            std::memcpy(data, &v, sizeof v);
        } else if (d->type == EF_TYPE_STRING && d->mask > 0) {
            auto* buffer = static_cast<char*>(data);
            // Clearing first removes the rest of a longer earlier text: with a mask of 8, "abc"
            // leaves three characters and five zeros. Text of eight or more characters fills all
            // eight bytes without a terminator among them.
            std::memset(buffer, 0, static_cast<size_t>(d->mask));
            std::memcpy(buffer, text.data(), std::min(text.size(), static_cast<size_t>(d->mask)));
        }
        changed = 1;
        rewrite();
        break;
    }
    // The control's own callback gets the event with its original code, because the window ID is
    // replaced only at the end. The screen then sees the event as well, unless a custom handler
    // reports it as handled.
    case wevent::Wheel:
        // The layout window itself, found under a control's window ID, would get its own event
        // back here without end.
        if ((d->type == EF_TYPE_SLIDER || d->type == EF_TYPE_SCROLLBAR) && control != nullptr &&
            control != group->window && control->GetEventCallback() != nullptr) {
            control->GetEventCallback()(control, *code, *p1, *p2);
        }
        break;
    // These carry no data to store, but they break instead of returning so that a custom type's
    // handler gets them.
    case wevent::LeftClick:
    case wevent::StaticClicked:
    case wevent::EnterPressed:
    case wevent::ComboChosen:
    case wevent::SpinnerStepped:
        rewrite();
        break;
    case wevent::ItemCurrent:
    case wevent::ItemPicked:
    case wevent::ItemRightClicked:
        if (d->type == EF_TYPE_LISTBOX || d->type == EF_TYPE_FORMATTED_LISTBOX) {
            rewrite();
            return 0;
        }
        // Item events from a control that isn't bound as a list are consumed here and don't reach
        // the screen.
        return 1;
    case wevent::FocusGained:
    case wevent::FocusLost:
    case wevent::ControlFocusGained:
    case wevent::ControlFocusLost:
        rewrite();
        return 0;
    // The code is rewritten before the tests, so the screen gets the layout ID whenever no tip
    // appears. Only a tip that was really shown consumes the event. The pointer position comes
    // relative to the control and is converted to screen coordinates for the tip.
    case wevent::Hover: {
        rewrite();
        ToolTipWin* tip = GetToolTipWindow();
        if (control == nullptr || control->GetToolTip() == nullptr || tip == nullptr || !ToolTipsEnabled()) {
            return 0;
        }
        int16_t x = 0, y = 0;
        control->ClientToScreen(PointX(*p2), PointY(*p2), &x, &y);
        if (!tip->ShowTip(control->GetToolTip(), x, y, control->GetUserValue())) {
            return 0;
        }
        tip->SetAnchor(control);
        ITavarinAppHooks* hooks = GetAppHooks();
        tip->PlaceBesideControl(control->GetScreenRect(), hooks->GetScreenWidth(), hooks->GetScreenHeight(),
                                control->GetUserValue());
        return 1;
    }
    default:
        break;
    }

    int32_t handled = 0;
    if (static_cast<uint32_t>(d->type) >= EditFieldCustomType::kFirstNumber) {
        if (EditFieldCustomType* custom = CustomTypeOf(group, d->type); custom != nullptr && custom->event != nullptr) {
            // The handler reports through changed and handled. Whatever it writes to the code is
            // replaced just below, so setting changed is its way to produce FieldChanged, while
            // its edits to p1 and p2 do reach the screen.
            custom->event(control, code, p1, p2, data, d, &changed, &handled);
        }
    }
    *code = changed ? EventCode(wevent::FieldChanged, d->layoutId) : EventCode(kind, d->layoutId);
    if (refresh) {
        EditFieldsUpdate(group, kAllFields);
    }
    return handled;
}
