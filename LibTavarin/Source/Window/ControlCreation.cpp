// The control set's creation of controls by layout type, the parts of compound controls, fonts,
// slider thumbs, list entry looks and the settings every new control gets.
#include "Window/MWinEditFields.h"

#include "Window/AppHooks.h"
#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/DialWin.h"
#include "Window/EntryFieldWin.h"
#include "Window/EventRouting.h"
#include "Window/FontManager.h"
#include "Window/FormattedTextWin.h"
#include "Window/ImageSelectWnd.h"
#include "Window/LayoutObject.h"
#include "Window/ListBoxWin.h"
#include "Window/PictoGraph.h"
#include "Window/PictureFrameWin.h"
#include "Window/PieChartWin.h"
#include "Window/PushButtonWin.h"
#include "Window/ScrollbarWin.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/StaticStringWin.h"
#include "Window/TexturePainter.h"
#include "Window/ToolTipWin.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "Foundation/StringTable.h"

#include "Platform/Gfx/Font.h"

#include <cstring>

namespace {

// The height a list starts with; ApplyListEntry replaces it with the height of the list's entry
// definition.
constexpr int16_t kListLineHeight = 14;
constexpr uint32_t kListBoxStyles = listflag::HoverTracking | listflag::KeepSelection | listflag::ClickSelects;
constexpr uint32_t kCreatedByLayout = 0x200;
constexpr uint32_t kNumberedStates = paintermask::Numbered;
// Text formats of a Font object's parent by the parent's kind.
constexpr uint32_t kWrappedText = gfx::dt::WordBreak | gfx::dt::NoClip;
constexpr uint32_t kListText = gfx::dt::SingleLine;
constexpr uint32_t kDefaultText = gfx::dt::VCenter | gfx::dt::WordBreak | gfx::dt::NoClip;

MemManager* Pool() {
    return &GetMemPool(MemPool::EditFields);
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The layout's file name without folder and extension: the tooltip table's section.
std::string LayoutSection(const std::string& path) {
    // Either kind of slash ends a folder, and just the last extension goes:
    // "ui\screens/trade.v2.txt" gives "trade.v2".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void SetOrientation(MWin* control, const EditFieldDef& r) {
    // Both bits go first because the control may already carry one. A square control, say 40 by
    // 40, counts as vertical.
    control->ClearFlags(sliderflag::Horizontal | sliderflag::Vertical);
    control->AddFlags(r.width > r.height ? sliderflag::Horizontal : sliderflag::Vertical);
}

std::unique_ptr<TexturePainter> MakePainter(const std::string& name, bool package, const std::string& path) {
    auto painter = std::make_unique<TexturePainter>();
    painter->SetName(name.c_str());
    // A package path is given to the painter just when the layout itself comes from a package;
    // otherwise the painter has its name alone.
    if (package) {
        painter->SetPackage(path.c_str());
    }
    return painter;
}

} // namespace

// Makes the control for one layout definition, or hands back the part that a scroll bar already
// owns. Null is a normal result here: list entries, fonts and tabs change their parent or a slider
// and make no window. The descriptor is written to for status bars and for custom types.
MWin* MWinEditFields::CreateByType(Build& b, const EditFieldDef& r, MWin* parent, EditFieldDesc* desc) {
    MWin* layoutWindow = b.group->window;
    // These casts are null unless the parent is that kind of compound control. The cases below use
    // them to hand a new part to its owner or to pick one the owner already has.
    auto* comboParent = dynamic_cast<ComboBoxWin*>(parent);
    auto* spinnerParent = dynamic_cast<SpinnerWin*>(parent);
    auto* chooserParent = dynamic_cast<ImageSelectWnd*>(parent);
    auto* barParent = dynamic_cast<ScrollbarWin*>(parent);
    switch (r.type) {
    case EF_TYPE_STRING: {
        auto* entry = new EntryFieldWin(parent, Pool(), TakeWindowId());
        entry->SetTextOffset(2, 2);
        entry->SetMaxLength(r.maximum);
        entry->SetFixedLength(1);
        return entry;
    }
    case EF_TYPE_STATIC_STRING: {
        auto* text = new StaticStringWin(parent, nullptr, TakeWindowId(), 0);
        text->SetTextOffset(0, 0);
        text->AddFlags(wflag::MouseTransparent);
        if (comboParent != nullptr) {
            comboParent->SetDisplay(text);
        } else if (spinnerParent != nullptr) {
            spinnerParent->SetDisplay(text);
            // A spinner's display takes the mouse after all, and the ID given at construction is
            // replaced by the fixed one of the spinner's display.
            text->ClearFlags(wflag::MouseTransparent);
            text->SetId(SpinnerWin::kDisplayId);
        }
        return text;
    }
    case EF_TYPE_BUTTON: {
        // A scroll bar has its two buttons already, so the definition picks one by its place along
        // the bar and restyles it. A bar 200 wide at screen x 300 has its middle at 100: a button
        // at screen x 480 lies at 180 and is the second. With childFlag set the position already
        // counts from the bar.
        if (barParent != nullptr) {
            const WindowRect& bar = barParent->GetScreenRect();
            const int32_t along =
                barParent->IsHorizontal() ? (r.childFlag ? r.x : r.x - bar.left) : (r.childFlag ? r.y : r.y - bar.top);
            // The bar needs its orientation and size before its buttons are laid out. With a width
            // of 0 the middle would be 0, and a button at 0 would count as the second.
            const int32_t half = barParent->IsHorizontal() ? barParent->GetWidth() / 2 : barParent->GetHeight() / 2;
            PushButtonWin* button = along < half ? barParent->GetFirstButton() : barParent->GetSecondButton();
            button->SetName(r.objectId.c_str());
            barParent->SetButtonSize(static_cast<int16_t>(barParent->IsHorizontal() ? r.width : r.height));
            return button;
        }
        auto* button = new PushButtonWin(parent, TakeWindowId());
        const bool checkBox = r.tag == "Checkbox" || r.tag == "CheckBox";
        button->SetPushMode(checkBox ? 0 : 1);
        if (comboParent != nullptr) {
            comboParent->SetButton(button);
            button->SetPushMode(0);
        } else if (spinnerParent != nullptr) {
            // The role comes from the object's name, with regard to case, and "Up" is looked for
            // first, so a name holding both words is the up button. A name with neither keeps its
            // ordinary ID and is not handed to the spinner.
            if (Contains(r.objectId, "Up")) {
                button->SetId(SpinnerWin::kUpButtonId);
                spinnerParent->SetUpButton(button);
            } else if (Contains(r.objectId, "Down")) {
                button->SetId(SpinnerWin::kDownButtonId);
                spinnerParent->SetDownButton(button);
            }
        } else if (chooserParent != nullptr) {
            // Name parts combine into the button's ID: "LeftOne" becomes kOneBack, while "Right"
            // without "One" becomes kPageForward. A name without a direction keeps the ID it was
            // made with.
            const bool one = Contains(r.objectId, "One");
            if (Contains(r.objectId, "Left") || Contains(r.objectId, "Up")) {
                button->SetId(one ? ImageSelectWnd::kOneBack : ImageSelectWnd::kPageBack);
            } else if (Contains(r.objectId, "Right") || Contains(r.objectId, "Down")) {
                button->SetId(one ? ImageSelectWnd::kOneForward : ImageSelectWnd::kPageForward);
            }
        }
        return button;
    }
    case EF_TYPE_LISTBOX:
    case EF_TYPE_FORMATTED_LISTBOX: {
        auto* list = new ListBoxWin(parent, Pool(), TakeWindowId());
        list->SetLineHeight(kListLineHeight);
        if (r.type == EF_TYPE_FORMATTED_LISTBOX) {
            list->SetLineMode(0);
            list->SetTextOffset(0, 0);
        }
        list->Clear();
        list->SetColumnCount(1);
        list->AddFlags(kListBoxStyles);
        if (comboParent != nullptr) {
            comboParent->SetList(list);
            // A combo box shows one choice, so its list may not select several items. The list
            // stays hidden until SetOpen(1) shows it.
            list->ClearFlags(listflag::MultiSelect);
            list->Hide(1);
        }
        return list;
    }
    case EF_TYPE_LISTBOX_ENTRY:
        ApplyListEntry(b, r, parent);
        return nullptr;
    case EF_TYPE_FRAME:
    case EF_TYPE_PICTURE_BOX:
    case EF_TYPE_PICTURE_FRAME: {
        auto* frame = new PictureFrameWin(parent);
        frame->SetId(TakeWindowId());
        // A failed binding is just logged; the frame is still finished and returned.
        if (!frame->MakeEventBinding(layoutWindow, this)) {
            DebugError("Memory allocation failed for EF_TYPE_PICTURE_FRAME in MWinEditFields::CreateDX");
        }
        frame->SetEventCallback(&EventRelay);
        if (chooserParent != nullptr) {
            chooserParent->AddSlot(frame);
        }
        // A picture laid out inside a button is part of the button's face: its clicks are the button's.
        if (r.type == EF_TYPE_FRAME || dynamic_cast<PushButtonWin*>(parent) != nullptr) {
            frame->AddFlags(wflag::MouseTransparent);
        }
        auto alpha = static_cast<uint8_t>(r.GetAlpha(imageslot::Normal) & 0xFF);
        // A picture frame with alpha 0 is drawn fully opaque, while a frame or picture box keeps
        // the 0. Just the low byte of the layout's value counts.
        if (alpha == 0 && r.type == EF_TYPE_PICTURE_FRAME) {
            alpha = 255;
        }
        frame->SetImageAlpha(alpha);
        return frame;
    }
    case EF_TYPE_SLIDER: {
        SliderWin* slider = nullptr;
        // The slider inside a scroll bar exists already; it takes the definition's name and a new
        // ID instead of a second slider being made.
        if (barParent != nullptr) {
            slider = barParent->GetSlider();
            slider->SetName(r.objectId.c_str());
            slider->SetId(TakeWindowId());
        } else {
            slider = new SliderWin(parent, TakeWindowId());
        }
        slider->AddFlags(sliderflag::MovesItself);
        slider->SetRange(r.maximum, 0);
        slider->SetValue(0);
        slider->SetThumbSize(0, 0);
        SetOrientation(slider, r);
        // A slider of its own starts with its thumb hidden, and ApplyTab shows it when a tab is
        // laid out inside the slider. The thumb of a scroll bar's slider is left alone.
        if (barParent == nullptr) {
            slider->SetThumbVisible(0);
        }
        // Remembered for a tab whose parent is neither a slider nor a scroll bar: ApplyTab then
        // gives the thumb to this slider.
        b.lastSlider = slider;
        return slider;
    }
    case EF_TYPE_SCROLLBAR: {
        auto* bar = new ScrollbarWin(parent, TakeWindowId());
        SetOrientation(bar, r);
        // The bar is handed to the list or text it is laid out in. With another parent it stays a
        // control on its own.
        if (auto* list = dynamic_cast<ListBoxWin*>(parent)) {
            list->SetScrollBar(bar);
        } else if (auto* formatted = dynamic_cast<FormattedTextWin*>(parent)) {
            formatted->SetScrollBar(bar);
        } else if (auto* custom = dynamic_cast<CCustomListBox*>(parent)) {
            custom->SetScrollBar(bar);
        }
        bar->AddFlags(sliderflag::MovesItself);
        bar->GetSlider()->AddFlags(sliderflag::MovesItself);
        // This comes after the bar is attached, so the layout's maximum replaces the range that a
        // custom list box has just worked out in SetScrollBar. The list sets its own range again
        // at its next update.
        bar->SetMaximum(r.maximum);
        bar->SetPosition(0);
        return bar;
    }
    case EF_TYPE_FORMATTED_TEXT:
        return new FormattedTextWin(parent, TakeWindowId());
    case EF_TYPE_CUSTOM_LISTBOX:
        return new CCustomListBox(parent, TakeWindowId());
    case EF_TYPE_LIST_GRID:
        return new ListGridWin(parent, TakeWindowId());
    case EF_TYPE_STATUS_BAR: {
        auto* bar = new SliderWin(parent, TakeWindowId());
        bar->AddFlags(sliderflag::DisplayOnly);
        bar->SetThumbVisible(0);
        // From here on a status bar counts as a slider. ApplyCommonSettings makes the same change
        // for the control's type, and the two have to agree.
        desc->type = EF_TYPE_SLIDER;
        bar->AddFlags(sliderflag::MovesItself | sliderflag::DisplayOnly);
        bar->SetRange(r.maximum, 0);
        bar->SetValue(0);
        bar->SetThumbSize(0, 0);
        bar->AddFlags(sliderflag::NoThumb);
        SetOrientation(bar, r);
        b.lastSlider = bar;
        return bar;
    }
    case EF_TYPE_COMBOBOX:
        return new ComboBoxWin(parent, TakeWindowId());
    case EF_TYPE_FONT:
        ApplyFont(b, r, parent);
        return nullptr;
    case EF_TYPE_SLIDESHOW: {
        auto* show = new SlideShowWin(parent);
        show->SetId(TakeWindowId());
        if (!show->MakeEventBinding(layoutWindow, this)) {
            DebugError("Memory Allocation for EF_TYPE_SLIDESHOW Failed in MWinEditFields:CreateDX");
        }
        return show;
    }
    case EF_TYPE_SPINNER:
    case EF_TYPE_SCALED_IMAGE:
    case EF_TYPE_IMAGE_SELECT:
    case EF_TYPE_PICTOGRAPH:
    case EF_TYPE_PIE_BAR:
    case EF_TYPE_PIE_GRAPH:
    case EF_TYPE_DIAL: {
        MWin* control = nullptr;
        switch (r.type) {
        case EF_TYPE_SPINNER:
            control = new SpinnerWin(parent);
            break;
        case EF_TYPE_SCALED_IMAGE:
            control = new ScaledImageWin(parent);
            break;
        case EF_TYPE_IMAGE_SELECT:
            control = new ImageSelectWnd(parent);
            break;
        case EF_TYPE_PICTOGRAPH:
            control = new PictoGraph(parent);
            break;
        case EF_TYPE_PIE_BAR:
            control = new PieBarWin(parent);
            break;
        case EF_TYPE_PIE_GRAPH:
            control = new PieGraphWin(parent);
            break;
        // Just EF_TYPE_DIAL gets here, as the outer cases let no other remaining type through.
        default:
            control = new DialWin(parent);
            break;
        }
        control->SetId(TakeWindowId());
        return control;
    }
    default:
        break;
    }
    // Binding kinds, "Tab" and keywords of the screens' own.
    if (EditFieldCustomType* custom = FindCustomType(r.tag); custom != nullptr && custom->factory != nullptr) {
        std::strncpy(desc->name, r.objectId.c_str(), EditFieldDesc::kMaxName);
        desc->flags = r.flags;
        // Custom types reuse the layout's number fields: the maximum is passed as the descriptor's
        // mask and the minimum as its bit value.
        desc->mask = r.maximum;
        desc->bitValue = r.minimum;
        desc->type = static_cast<int32_t>(custom->number);
        desc->layoutId = static_cast<uint16_t>(r.layoutId);
        uint32_t layoutWindowId = layoutWindow != nullptr ? layoutWindow->GetId() : 0;
        // The factory gets the address of a local copy of the layout window's ID, so it has to
        // read the number during the call and must not keep the pointer.
        return custom->factory(parent, Pool(), TakeWindowId(), desc, &layoutWindowId, GetAppHooks()->GetDevice());
    }
    // Custom types are looked up first, so a registered "Tab" type with a factory would take the
    // place of this one.
    if (r.type == EF_TYPE_TAB && r.tag == "Tab") {
        ApplyTab(b, r, parent);
        return nullptr;
    }
    DebugError("%s: Unknown edit field %s type: %s", layoutWindow != nullptr ? layoutWindow->GetName() : "",
               r.objectId.c_str(), r.tag.c_str());
    // An unknown type still yields a plain window, so a control comes back that the common
    // settings can be applied to.
    auto* plain = new MWin(parent);
    plain->SetId(TakeWindowId());
    return plain;
}

// An entry definition makes no window. A text list takes its line height and a painter from it, a
// custom list box just the height and position, since its entries are windows that draw
// themselves.
void MWinEditFields::ApplyListEntry(Build& b, const EditFieldDef& r, MWin* parent) {
    if (auto* list = dynamic_cast<ListBoxWin*>(parent)) {
        list->SetLineHeight(static_cast<int16_t>(r.height));
        auto painter = MakePainter(r.objectId, b.package, b.path);
        painter->SetRect(list->GetScreenRect());
        uint32_t mask = 0;
        // The call wants somewhere to put the state mask, but the list has no use for it.
        painter->SetFromDefinition(b.device, r, &mask);
        list->SetEntryPainter(std::move(painter));
        if (r.hueShift) {
            list->SetHueShift(1);
        }
    } else if (auto* custom = dynamic_cast<CCustomListBox*>(parent)) {
        custom->SetEntryLayout(r.height, r.x, r.y);
    }
}

void MWinEditFields::ApplyFont(Build& b, const EditFieldDef& r, MWin* parent) {
    if (parent == nullptr) {
        return;
    }
    // 1 centres the text and 2 sets it to the right; other values leave both bits off, which means
    // left.
    uint32_t align = r.textAlign == 1 ? gfx::dt::Center : r.textAlign == 2 ? gfx::dt::Right : 0u;
    uint32_t base = kDefaultText;
    // This reads the type that ApplyCommonSettings stores, so a control has to go through that
    // before its font is applied.
    switch (parent->GetControlType()) {
    case EF_TYPE_FORMATTED_TEXT:
        base = kWrappedText;
        break;
    case EF_TYPE_LISTBOX:
        base = kListText;
        break;
    case EF_TYPE_BUTTON:
        // An offset places a button's text by hand, so centring would work against it. With
        // textAlign 1 and x 5 the centre bit goes and the text wraps from the offset; right
        // alignment is kept.
        if (r.x != 0 || r.y != 0) {
            align &= ~static_cast<uint32_t>(gfx::dt::Center | gfx::dt::VCenter);
            base = kWrappedText;
        }
        break;
    default:
        break;
    }
    parent->SetTextFormat(align | base);
    parent->SetHoverTextColor(r.hoverColor);
    parent->SetTextColor(r.fontColor);
    if (r.textBorder) {
        parent->AddFlags(wflag::TextBorder);
        parent->SetTextBorderSize(1);
        parent->SetTextBorderColor(r.textBorderColor);
    }
    if (FontManager* fonts = GetTextFontManager()) {
        std::string key;
        // The manager fills in the key under which the font is known. If the request fails, the
        // parent keeps the font name it had.
        if (gfx::Succeeded(
                fonts->RequestFont(&key, r.fontName.c_str(), r.fontSize, r.bold != 0, r.italic != 0, b.device, true))) {
            parent->SetFontName(key.c_str());
        }
    }
    parent->SetTextOffset(static_cast<int16_t>(r.x), static_cast<int16_t>(r.y));
}

void MWinEditFields::ApplyTab(Build& b, const EditFieldDef& r, MWin* parent) {
    SliderWin* slider = dynamic_cast<SliderWin*>(parent);
    int32_t x = r.x, y = r.y;
    if (slider != nullptr) {
        slider->SetThumbVisible(1);
    } else if (auto* bar = dynamic_cast<ScrollbarWin*>(parent)) {
        slider = bar->GetSlider();
        // The tab's position counts from the bar while the thumb offset counts from the slider: a
        // tab at 20 in a bar whose slider starts at 16 gets an offset of 4.
        x -= slider->GetX();
        y -= slider->GetY();
    } else {
        slider = b.lastSlider;
    }
    if (slider == nullptr) {
        return;
    }
    // The longer side of the slider decides which side of the tab is the thumb's length, so the
    // slider must have its size by now. A square slider uses the height.
    const int32_t length = slider->GetWidth() > slider->GetHeight() ? r.width : r.height;
    slider->SetThumbSize(length, length);
    slider->SetThumbOffset(x, y);
    const WindowRect thumb{0, 0, r.width, r.height};
    slider->SetThumbRect(thumb);
    auto painter = MakePainter(r.objectId, b.package, b.path);
    const WindowRect& origin = parent != nullptr ? parent->GetScreenRect() : slider->GetScreenRect();
    // The thumb's own rectangle starts at 0, but the painter works in screen coordinates. A 12 by
    // 20 thumb whose parent stands at (100, 50) is painted from (100, 50) to (112, 70).
    painter->SetRect(
        {thumb.left + origin.left, thumb.top + origin.top, thumb.right + origin.left, thumb.bottom + origin.top});
    uint32_t mask = 0;
    painter->SetFromDefinition(b.device, r, &mask);
    slider->SetThumbPainter(std::move(painter));
    slider->SetThumbHueShift(r.hueShift);
    if (MWin* owner = slider->GetParent()) {
        owner->ComputeBounds();
    } else {
        DebugMessage("EditFields:CreateDX: Slider Parent is NULL");
    }
}

void MWinEditFields::ApplyCommonSettings(Build& b, const EditFieldDef& r, MWin* parent, MWin* control) {
    int16_t x = static_cast<int16_t>(r.x), y = static_cast<int16_t>(r.y);
    if (parent != nullptr && parent != b.group->window && !r.childFlag) {
        // Screen coordinates: the positions of the control and its ancestors come off.
        control->ScreenToClient(x, y, &x, &y);
    }
    EditFieldCustomType* custom = r.type <= EF_TYPE_BFLAG ? FindCustomType(r.tag) : nullptr;
    // A status bar is stored as a slider and a custom type under its registered number; other
    // controls keep the layout's type. ApplyFont later chooses the text format by this.
    const int32_t type = r.type == EF_TYPE_STATUS_BAR ? EF_TYPE_SLIDER
                         : custom != nullptr          ? static_cast<int32_t>(custom->number)
                                                      : r.type;
    control->SetControlType(type);
    control->SetPosition(x, y);
    control->SetSize(static_cast<int16_t>(r.width), static_cast<int16_t>(r.height));
    control->AddFlags(kCreatedByLayout);
    control->SetName(r.objectId.c_str());
    control->SetHueShift(r.hueShift);
    if (b.tooltips) {
        if (StringTable* tips = GetToolTipTable()) {
            // The tip is looked up by the layout's file name and the control's name, so SetName
            // has to come first.
            const char* tip = tips->GetString(LayoutSection(b.path).c_str(), control->GetName(), true, false);
            if (tip != nullptr) {
                control->SetToolTip(tip);
                // A window that lets the mouse through would not be found under the pointer, so a
                // control with a tip has to take the mouse, even a static text.
                control->ClearFlags(wflag::MouseTransparent);
            }
        }
    }
    if (r.flags & EF_FLAG_PAINTER) {
        auto painter = MakePainter(r.objectId, b.package, b.path);
        // The painter takes its place from the control's screen rectangle, which is why position
        // and size are set further up.
        painter->SetRect(control->GetScreenRect());
        painter->CopyTiling(r);
        uint32_t mask = 0;
        // Picture frames and slide shows get a painter with name and tiling but no image from the
        // definition. They join picture boxes below in having the numbered states switched on.
        if (r.type != EF_TYPE_PICTURE_FRAME && r.type != EF_TYPE_SLIDESHOW) {
            painter->SetFromDefinition(b.device, r, &mask);
        }
        if (r.type == EF_TYPE_PICTURE_BOX || r.type == EF_TYPE_PICTURE_FRAME || r.type == EF_TYPE_SLIDESHOW) {
            mask |= kNumberedStates;
        }
        // The painter belongs to the control after this line, and the local pointer is empty.
        control->SetPainter(std::move(painter));
        control->SetPainterStateMask(mask);
    }
}
