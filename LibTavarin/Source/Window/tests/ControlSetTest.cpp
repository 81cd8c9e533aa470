// The control set: a layout package with every control kind built into a screen, the parts of
// compound controls, descriptors and names, placement, fonts and thumbs, custom kinds, tooltips,
// the layout registry, and layouts that cannot be built.
#include "ScreenFixture.h"

#include "Window/ComboBoxWin.h"
#include "Window/CustomListBox.h"
#include "Window/DialWin.h"
#include "Window/EntryFieldWin.h"
#include "Window/FormattedTextWin.h"
#include "Window/ImageSelectWnd.h"
#include "Window/ListBoxWin.h"
#include "Window/PictoGraph.h"
#include "Window/PictureFrameWin.h"
#include "Window/PieChartWin.h"
#include "Window/PushButtonWin.h"
#include "Window/ScrollbarWin.h"
#include "Window/SliderWin.h"
#include "Window/SpinnerWin.h"
#include "Window/StaticStringWin.h"
#include "Window/ToolTipWin.h"

#include "Foundation/FileRegistry.h"

#include "Platform/Gfx/Font.h"

#include <typeinfo>

namespace {

TEST_F(ScreenFixture, EveryObjectBecomesItsControlWithADescriptorAndAName) {
    LogCapture log;
    ASSERT_EQ(Build(), 0);
    struct Kind {
        const char* name;
        bool (*is)(MWin*);
        int32_t type;
    };
#define KIND(name, Class, type)                                                                                        \
    {                                                                                                                  \
        name, [](MWin* w) { return dynamic_cast<Class*>(w) != nullptr; }, type                                         \
    }
    const Kind kinds[] = {
        KIND("Back", PictureFrameWin, EF_TYPE_FRAME),
        KIND("Name", EntryFieldWin, EF_TYPE_STRING),
        KIND("Title", StaticStringWin, EF_TYPE_STATIC_STRING),
        KIND("Ok", PushButtonWin, EF_TYPE_BUTTON),
        KIND("Items", ListBoxWin, EF_TYPE_LISTBOX),
        KIND("Notes", ListBoxWin, EF_TYPE_FORMATTED_LISTBOX),
        KIND("Box", PictureFrameWin, EF_TYPE_FRAME),
        KIND("Volume", SliderWin, EF_TYPE_SLIDER),
        KIND("Pan", ScrollbarWin, EF_TYPE_SCROLLBAR),
        KIND("Story", FormattedTextWin, EF_TYPE_FORMATTED_TEXT),
        KIND("Ships", CCustomListBox, EF_TYPE_CUSTOM_LISTBOX),
        KIND("Grid", ListGridWin, EF_TYPE_LIST_GRID),
        KIND("Health", SliderWin, EF_TYPE_SLIDER),
        KIND("Choice", ComboBoxWin, EF_TYPE_COMBOBOX),
        KIND("Portrait", PictureFrameWin, EF_TYPE_PICTURE_BOX),
        KIND("Flag", PictureFrameWin, EF_TYPE_PICTURE_FRAME),
        KIND("Show", SlideShowWin, EF_TYPE_SLIDESHOW),
        KIND("Count", SpinnerWin, EF_TYPE_SPINNER),
        KIND("Scaled", ScaledImageWin, EF_TYPE_SCALED_IMAGE),
        KIND("Chooser", ImageSelectWnd, EF_TYPE_IMAGE_SELECT),
        KIND("People", PictoGraph, EF_TYPE_PICTOGRAPH),
        KIND("Shares", PieBarWin, EF_TYPE_PIE_BAR),
        KIND("Pie", PieGraphWin, EF_TYPE_PIE_GRAPH),
        KIND("Heading", DialWin, EF_TYPE_DIAL),
        KIND("Intro", BinkMovieWin, static_cast<int32_t>(0x80000001u)),
        KIND("Stars", MWin, static_cast<int32_t>(kStarfieldType)),
        KIND("Money", MWin, EF_TYPE_LONG),
    };
#undef KIND
    for (const Kind& k : kinds) {
        MWin* control = Control(k.name);
        ASSERT_NE(control, nullptr) << k.name;
        EXPECT_TRUE(k.is(control)) << k.name << " is a " << typeid(*control).name();
        EXPECT_STREQ(control->GetName(), k.name);
        EXPECT_EQ(control->GetControlType(), k.type) << k.name;
    }
    // Layout IDs number the objects breadth first; every object has a descriptor and a name.
    const auto& names = screen->GetObjIdMap();
    EXPECT_EQ(names.at("Back"), 1);
    EXPECT_EQ(names.at("Name"), 2);
    EXPECT_EQ(screen->GetControlSet()->DescriptorCount(), names.size());
    EXPECT_EQ(names.count("TitleFont"), 1u);
    EXPECT_EQ(screen->GetField(names.at("TitleFont")), nullptr);
    // The binding kind "Long" has no control of its own: a plain window, and a logged error.
    EXPECT_TRUE(log.Contains("MainScreen: Unknown edit field Money type: Long"));
    EXPECT_EQ(Starfield().made, 1);
    EXPECT_EQ(Starfield().descriptorType, kStarfieldType);
    EXPECT_EQ(Starfield().descriptorName, "Stars");
    // Event codes travel in both directions between window and layout IDs.
    const uint32_t okLayout = screen->GetObjId("Ok");
    const int32_t okWindow = MWinEditFields::LayoutIdToWindowId(&screen->GetFieldGroup(), okLayout);
    EXPECT_EQ(static_cast<uint32_t>(okWindow), Control("Ok")->GetId());
    EXPECT_EQ(screen->GetControlSet()->WindowIdToLayoutId(static_cast<uint32_t>(okWindow)),
              static_cast<int32_t>(okLayout));
}

TEST_F(ScreenFixture, CompoundControlsTakeTheirPartsFromTheLayout) {
    const uint32_t before = PeekWindowId();
    ASSERT_EQ(Build(), 0);
    // The scroll bar's buttons and slider are its own: the layout names and sizes them, no more.
    auto* pan = ControlAs<ScrollbarWin>("Pan");
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->ChildCount(), 3);
    EXPECT_STREQ(pan->GetFirstButton()->GetName(), "PanLeft");
    EXPECT_STREQ(pan->GetSecondButton()->GetName(), "PanRight");
    EXPECT_STREQ(pan->GetSlider()->GetName(), "PanSlider");
    EXPECT_EQ(pan->GetButtonSize(), 12);
    EXPECT_EQ(pan->GetSecondButton()->GetX(), 88);
    EXPECT_EQ(pan->GetSlider()->GetWidth(), 76);
    EXPECT_EQ(pan->GetSlider()->GetMaximum(), 50); // the slider object's own range
    // A list box takes its scroll bar, its row look and its line height from its children.
    auto* items = ControlAs<ListBoxWin>("Items");
    ASSERT_NE(items, nullptr);
    EXPECT_NE(items->GetScrollBar(), nullptr);
    EXPECT_EQ(items->GetScrollBar(), ControlAs<ScrollbarWin>("ItemsBar"));
    EXPECT_NE(items->GetEntryPainter(), nullptr);
    EXPECT_EQ(items->GetLineHeight(), 14);
    EXPECT_EQ(items->GetVisibleLines(), 5);
    EXPECT_EQ(items->GetFlags() & 0x940000u, 0x940000u);
    // The combo box's display, button and list.
    auto* choice = ControlAs<ComboBoxWin>("Choice");
    ASSERT_NE(choice, nullptr);
    EXPECT_STREQ(choice->GetDisplay()->GetName(), "ChoiceText");
    EXPECT_STREQ(choice->GetButton()->GetName(), "ChoiceOpen");
    EXPECT_STREQ(choice->GetList()->GetName(), "ChoiceList");
    EXPECT_TRUE(choice->GetList()->IsHiddenInTree());
    EXPECT_EQ(choice->GetList()->GetFlags() & listflag::MultiSelect, 0u);
    // The spinner's buttons and display carry the IDs it listens for.
    auto* count = ControlAs<SpinnerWin>("Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetUpButton()->GetId(), SpinnerWin::kUpButtonId);
    EXPECT_EQ(count->GetDownButton()->GetId(), SpinnerWin::kDownButtonId);
    EXPECT_EQ(count->GetDisplay()->GetId(), SpinnerWin::kDisplayId);
    EXPECT_EQ(count->GetDisplay()->GetFlags() & wflag::MouseTransparent, 0u);
    // The image chooser's slots and buttons.
    auto* chooser = ControlAs<ImageSelectWnd>("Chooser");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetSlotCount(), 3);
    EXPECT_EQ(chooser->FindByName("ChooserLeft")->GetId(), ImageSelectWnd::kPageBack);
    EXPECT_EQ(chooser->FindByName("ChooserRightOne")->GetId(), ImageSelectWnd::kOneForward);
    chooser->SortSlots();
    EXPECT_EQ(chooser->FindByName("Slot2")->GetId(), ImageSelectWnd::kFirstSlotId);
    // The formatted text and the custom list hold their scroll bar and entry look.
    EXPECT_EQ(ControlAs<FormattedTextWin>("Story")->GetScrollBar(), ControlAs<ScrollbarWin>("StoryBar"));
    auto* ships = ControlAs<CCustomListBox>("Ships");
    EXPECT_EQ(ships->GetItemHeight(), 30);
    // Window IDs come from the one counter, after the screen's own.
    EXPECT_GE(Control("Back")->GetId(), before);
    EXPECT_EQ(screen->GetFieldGroup().firstWindowId, before + 1);
}

TEST_F(ScreenFixture, FontsThumbsAndPlacementFollowTheLayout) {
    ASSERT_EQ(Build(), 0);
    // The Font object sets its parent's text: right aligned, red (the layout's colour is BGR), an
    // Arial font of 12 pixels, its offset.
    MWin* title = Control("Title");
    EXPECT_EQ(title->GetTextFormat(), gfx::dt::Right | gfx::dt::VCenter | gfx::dt::WordBreak | gfx::dt::NoClip);
    EXPECT_EQ(title->GetTextColor(), 0xFFFF0000u);
    EXPECT_EQ(title->GetFontName(), "Arial-12");
    EXPECT_EQ(title->GetTextOffsetX(), 3);
    // A Tab under a slider gives it a thumb: visible, sized from the Tab along the slider's axis.
    auto* volume = ControlAs<SliderWin>("Volume");
    EXPECT_EQ(volume->GetFlags() & sliderflag::NoThumb, 0u);
    EXPECT_EQ(volume->GetThumbLength(), 12);
    EXPECT_NE(volume->GetThumbPainter(), nullptr);
    EXPECT_EQ(volume->GetMaximum(), 10);
    // The status bar only displays: no thumb, its value from the data.
    auto* health = ControlAs<SliderWin>("Health");
    EXPECT_EQ(health->GetFlags() & (sliderflag::NoThumb | sliderflag::DisplayOnly),
              sliderflag::NoThumb | sliderflag::DisplayOnly);
    // Without CHILD, X and Y are screen coordinates: 50 under a parent at 520 lands at -470.
    MWin* loose = Control("Loose");
    EXPECT_EQ(loose->GetParent(), Control("Box"));
    EXPECT_EQ(loose->GetX(), 50 - 520);
    EXPECT_EQ(loose->GetY(), 20 - 10);
    // With CHILD they are the parent's.
    EXPECT_EQ(Control("Name")->GetX(), 10);
    // Layout images go into the painters; a button's states follow its images.
    ASSERT_NE(Control("Ok")->GetPainter(), nullptr);
    EXPECT_EQ(Control("Ok")->GetWidth(), 24);
    EXPECT_GT(Control("Ok")->GetPainter()->TextureCount(1), 0u);
    // The entry field's maximum comes from MaxValue.
    EXPECT_EQ(ControlAs<EntryFieldWin>("Name")->GetMaxLength(), 12);
}

TEST_F(ScreenFixture, CheckBoxesByExactTag) {
    ASSERT_EQ(Build(), 0);
    const EditFieldDesc* descriptors = screen->GetFieldGroup().descriptors;
    auto descriptorOf = [&](const char* name) {
        for (const EditFieldDesc* d = descriptors; d->type != -1; ++d) {
            if (std::string(d->name) == name) {
                return *d;
            }
        }
        return EditFieldDesc();
    };
    // "Checkbox": not in push mode, bit value 1.
    EXPECT_EQ(Control("Sound")->GetFlags() & buttonflag::PushMode, 0u);
    EXPECT_EQ(descriptorOf("Sound").bitValue, 1);
    EXPECT_TRUE(descriptorOf("Sound").flags & EF_FLAG_CHECKBOX);
    // "checkbox": a check box for binding, yet a push button keeping the layout's minimum.
    EXPECT_NE(Control("Loud")->GetFlags() & buttonflag::PushMode, 0u);
    EXPECT_EQ(descriptorOf("Loud").bitValue, 4);
    EXPECT_TRUE(descriptorOf("Loud").flags & EF_FLAG_CHECKBOX);
}

TEST_F(ScreenFixture, ToolTipsComeFromTheTableAndShowOnHover) {
    auto table = std::make_unique<StringTable>();
    const std::string tips = "[TABLEALIAS Main]\n[Ok]\nAccept the changes and close\n[Box]\nA frame\n";
    ASSERT_EQ(table->Parse(tips.c_str(), static_cast<uint32_t>(tips.size())), 0);
    SetToolTipTable(std::move(table));
    ToolTipWin tip(GetDesktopWindow(), 999);
    std::string key;
    ASSERT_EQ(fonts.RequestFont(&key, "Arial", -11, false, false, device.Get(), true), gfx::kOk);
    tip.SetFontName(key.c_str());
    ASSERT_EQ(Build(1), 0);
    EXPECT_STREQ(Control("Ok")->GetToolTip(), "Accept the changes and close");
    // A frame is transparent to the mouse until it has a tooltip.
    EXPECT_EQ(Control("Box")->GetFlags() & wflag::MouseTransparent, 0u);
    EXPECT_EQ(Control("Name")->GetToolTip(), nullptr);

    screen->Show();
    const WindowRect ok = Control("Ok")->GetScreenRect();
    DispatchWindowEvent(GetDesktopWindow(), EventCode(wevent::MouseMove), 0, MakePointParam(ok.left + 2, ok.top + 2));
    EXPECT_FALSE(tip.IsHiddenInTree());
    EXPECT_EQ(tip.GetText(), "Accept the changes and close");
    // Above the control when there is room; the button sits 70 pixels down.
    EXPECT_EQ(tip.GetY() + tip.GetHeight(), ok.top);
    // Hidden by a null text.
    tip.ShowTip(nullptr, 0, 0, 0);
    EXPECT_TRUE(tip.IsHiddenInTree());
    SetToolTipTable(nullptr);
}

// A control at the screen's right edge: its tip, placed above it at the pointer, is moved back
// inside the screen instead of running past the edge; when the control's screen hides, the tip
// goes with it, though the pointer has not moved.
TEST_F(ScreenFixture, ToolTipsStayInsideTheScreenAndGoWithTheirWindow) {
    auto table = std::make_unique<StringTable>();
    const std::string tips = "[TABLEALIAS Main]\n[Ok]\nAccept the changes and close the window at once\n";
    ASSERT_EQ(table->Parse(tips.c_str(), static_cast<uint32_t>(tips.size())), 0);
    SetToolTipTable(std::move(table));
    ToolTipWin tip(GetDesktopWindow(), 999);
    std::string key;
    ASSERT_EQ(fonts.RequestFont(&key, "Arial", -11, false, false, device.Get(), true), gfx::kOk);
    tip.SetFontName(key.c_str());
    ASSERT_EQ(Build(1), 0);
    screen->Show();
    // The screen is the desktop's size.
    scope.hooks.screenWidth = GetDesktopWindow()->GetWidth();
    scope.hooks.screenHeight = GetDesktopWindow()->GetHeight();
    const int32_t screenWidth = GetAppHooks()->GetScreenWidth();
    // The screen moved so that the button ends 4 pixels short of the right edge.
    const WindowRect before = Control("Ok")->GetScreenRect();
    screen->SetPosition(static_cast<int16_t>(screen->GetX() + screenWidth - 4 - before.right), screen->GetY());
    const WindowRect ok = Control("Ok")->GetScreenRect();
    ASSERT_EQ(ok.right, screenWidth - 4);
    DispatchWindowEvent(GetDesktopWindow(), EventCode(wevent::MouseMove), 0, MakePointParam(ok.right - 2, ok.top + 2));
    ASSERT_FALSE(tip.IsHiddenInTree());
    EXPECT_GT(tip.GetWidth(), 6) << "wider than the room right of the pointer";
    EXPECT_LE(tip.GetX() + tip.GetWidth(), screenWidth) << "the tip runs past the screen's right edge";
    EXPECT_GE(tip.GetX(), 0);
    EXPECT_EQ(tip.GetY() + tip.GetHeight(), ok.top) << "still above the control";

    screen->Hide(1);
    EXPECT_TRUE(tip.IsHiddenInTree()) << "the tip stayed after its window closed";
    SetToolTipTable(nullptr);
}

TEST_F(ScreenFixture, LayoutsThatCannotBeBuilt) {
    LogCapture log;
    struct Case {
        const char* what;
        const char* path;
        const char* message;
    } cases[] = {
        {"no path", nullptr, "No filename passed to MWinEditFields::CreateDX."},
        {"no file", "Screens\\Nowhere.dxpack", "Could not parse file Screens\\Nowhere.dxpack for EFDX objects."},
    };
    for (const Case& c : cases) {
        RecordingScreen other(GetDesktopWindow());
        EXPECT_EQ(other.LoadLayout(c.path, 0), 1) << c.what;
        EXPECT_EQ(other.GetFieldGroup().descriptors, nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
    // A layout whose objects all fail to close makes nothing.
    folder.Write("Empty.ini", "OBJECT\nOBJID never closed\n");
    RecordingScreen empty(GetDesktopWindow());
    EXPECT_EQ(empty.LoadLayout(folder.File("Empty.ini").c_str(), 0), 1);
    // A second layout on one window is refused; the first stays.
    ASSERT_EQ(Build(), 0);
    const size_t controls = screen->GetControlSet()->DescriptorCount();
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(screen->GetControlSet()->DescriptorCount(), controls);
}

TEST_F(ScreenFixture, CustomTypesNeedFreshNumbersFromThirtyEight) {
    MWinEditFields& set = *screen->GetControlSet();
    EXPECT_EQ(set.RegisterCustomType(37, &MakeStarfield, nullptr, nullptr, "Low"), 1);
    EXPECT_EQ(set.RegisterCustomType(kStarfieldType, &MakeStarfield, nullptr, nullptr, "Again"), 1);
    EXPECT_EQ(set.RegisterCustomType(38, &MakeStarfield, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(set.FindCustomType(38)->keyword, "");
    // The keyword is matched with exact case.
    EXPECT_EQ(set.FindCustomType(std::string("starfield")), nullptr);
    EXPECT_NE(set.FindCustomType(std::string("Starfield")), nullptr);
}

TEST(LayoutRegistry, TheLatestRegisteredFolderWins) {
    HooksScope scope;
    TempFolder base, mod;
    base.Write("Title.dxpack", "x");
    base.Write("Options.dxpack", "x");
    mod.Write("TITLE.DXPACK", "x");
    ResetLayoutRegistry();
    EXPECT_EQ(RegisterLayoutFolder(base.Path().c_str(), 1), 2u);
    EXPECT_EQ(RegisterLayoutFolder(mod.Path().c_str(), 2), 1u);
    uint32_t tag = 0;
    const char* title = GetLayoutRegistry().FindPathAnyType("TITLE", &tag);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title), mod.Path() + "\\TITLE.DXPACK");
    const char* options = GetLayoutRegistry().FindPathAnyType("OPTIONS", &tag);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(std::string(options), base.Path() + "\\Options.dxpack");
    ResetLayoutRegistry();
}

TEST_F(ScreenFixture, TheScreenAsksForItsLayoutByNameThroughTheRegistry) {
    ResetLayoutRegistry();
    ASSERT_EQ(RegisterLayoutFolder(folder.Path().c_str(), 0), 1u);
    // The screen names its layout in the screens folder; the registered file is read instead.
    ASSERT_EQ(screen->LoadLayout("Screens\\main.dxpack", 0), 0);
    EXPECT_NE(Control("Ok"), nullptr);
    ResetLayoutRegistry();
}

} // namespace
