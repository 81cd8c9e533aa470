// A screen built by the control set from a layout package the test writes: one object of every
// control kind, their parts, a Font, slider thumbs, list entry looks, a binding kind without a
// control of its own and two kinds the test registers ("Bink" and one of its own).
#pragma once

#include "WindowTestSupport.h"

#include "Window/BinkMovieWin.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include "Foundation/StringTable.h"

#include <memory>
#include <string>
#include <vector>

// A screen that records what reaches its event operation, and hands button clicks to a click table
// when the test gives it one.
class RecordingScreen : public classEditFieldWin {
public:
    explicit RecordingScreen(MWin* parent) : classEditFieldWin(parent) { SetName("MainScreen"); }
    struct Seen {
        // The two parts of an event code: its kind, and the sender's id from the low 16 bits.
        uint32_t kind, id;
        EventParam p1, p2;
    };
    // Records before anything handles the event, so events raised by a handler stand in the list
    // after the one that caused them. The base class gets every event, also a click the table has
    // dispatched, and its result is the one returned. A click handler must not destroy the screen,
    // as the base call still follows it.
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override {
        seen.push_back({EventKind(code), code & 0xFFFF, p1, p2});
        if (clicks != nullptr && EventKind(code) == wevent::ButtonClicked) {
            clicks->Dispatch(code);
        }
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    // Looks at kind and id only; the parameters and the number of times do not matter.
    bool Saw(uint32_t kind, uint32_t id) const {
        for (const Seen& s : seen) {
            if (s.kind == kind && s.id == id) {
                return true;
            }
        }
        return false;
    }
    // Grows for as long as the screen lives. A test that wants only the events of one step clears
    // it before that step.
    std::vector<Seen> seen;
    // Not owned: the table must live as long as events can reach the screen. Null leaves clicks to
    // the base class alone.
    const ClickTable* clicks = nullptr;
};

// The test's own control kind: a window that counts the updates its hook gets.
struct StarfieldCounters {
    int32_t made = 0;
    int32_t updates = 0;
    uint32_t descriptorType = 0;
    std::string descriptorName;
};
// The hooks are plain functions with no fixture to write to, so they share this one object. It is
// the same in every source file that includes the header and outlives each test, which is why
// SetUp resets it.
inline StarfieldCounters& Starfield() {
    static StarfieldCounters counters;
    return counters;
}
// Notes what the control set passes in, so a test can compare it with the registered type and the
// layout's object name. The descriptor is read unchecked and must not be null. The window is
// handed over as a raw pointer and is not kept or deleted here.
inline MWin* MakeStarfield(MWin* parent, MemManager*, uint32_t id, EditFieldDesc* desc, uint32_t*, gfx::Device*) {
    ++Starfield().made;
    Starfield().descriptorType = static_cast<uint32_t>(desc->type);
    Starfield().descriptorName = desc->name;
    auto* w = new MWin(parent);
    w->SetId(id);
    return w;
}
inline void UpdateStarfield(MWin*, void*, EditFieldDesc*) {
    ++Starfield().updates;
}
// The layout asks for this kind by the tag "Starfield"; SetUp registers the number and the tag
// together.
constexpr uint32_t kStarfieldType = 20001;

// Every object of the layout, in the order written; PARENTID makes the tree.
inline std::string EveryKindLayout() {
    // Each body must end with a line break, or the closing "!OBJECT" would run into its last line.
    auto object = [](const std::string& body) { return "OBJECT\n" + body + "!OBJECT\n"; };
    std::string ini;
    // The root: the only object without a PARENTID. A picture named here or below needs a file of
    // that name in the package SetUp writes.
    ini += object("OBJID Back\nEXPANDEDW 640\nEXPANDEDH 480\nEVENT Mouse away\nIMAGEFILE Back.png\n!EVENT\n");
    ini += object("OBJID Name\nPARENTID Back\nTAG String\nCHILD\nX 10\nY 10\nEXPANDEDW 120\nEXPANDEDH 20\n"
                  "MaxValue 12\n");
    ini += object("OBJID Title\nPARENTID Back\nTAG StaticString\nCHILD\nX 10\nY 40\nEXPANDEDW 200\nEXPANDEDH 20\n");
    // Apart from the Font, this is the only object that writes no width or height; its picture is
    // 24 x 12. Giving it a size would lose that case.
    ini += object("OBJID Ok\nPARENTID Back\nTAG Button\nCHILD\nX 10\nY 70\nEVENT Mouse away\n"
                  "IMAGEFILE Button.png\n!EVENT\nEVENT Mouse down\nIMAGEFILE Button.png\n!EVENT\n");
    ini += object("OBJID Sound\nPARENTID Back\nTAG Checkbox\nCHILD\nX 10\nY 100\nEXPANDEDW 16\nEXPANDEDH 16\n"
                  "MinValue 4\n");
    // The tag is in lower case here and capitalised for Sound, so both spellings are read. Loud
    // also has a MaxValue, which Sound leaves out.
    ini += object("OBJID Loud\nPARENTID Back\nTAG checkbox\nCHILD\nX 30\nY 100\nEXPANDEDW 16\nEXPANDEDH 16\n"
                  "MinValue 4\nMaxValue 100\n");
    ini += object("OBJID Items\nPARENTID Back\nTAG ListBox\nCHILD\nX 300\nY 10\nEXPANDEDW 200\nEXPANDEDH 70\n");
    ini += object("OBJID Notes\nPARENTID Back\nTAG FormattedListBox\nCHILD\nX 300\nY 90\nEXPANDEDW 200\n"
                  "EXPANDEDH 60\n");
    ini += object("OBJID Box\nPARENTID Back\nTAG Frame\nCHILD\nX 520\nY 10\nEXPANDEDW 100\nEXPANDEDH 100\n");
    ini += object("OBJID Volume\nPARENTID Back\nTAG Slider\nCHILD\nX 10\nY 130\nEXPANDEDW 200\nEXPANDEDH 16\n"
                  "MaxValue 10\nEVENT Mouse away\nIMAGEFILE Track.png\n!EVENT\n");
    ini += object("OBJID Pan\nPARENTID Back\nTAG Scrollbar\nCHILD\nX 10\nY 160\nEXPANDEDW 100\nEXPANDEDH 16\n"
                  "MaxValue 50\n");
    ini += object("OBJID Story\nPARENTID Back\nTAG FormattedText\nCHILD\nX 10\nY 190\nEXPANDEDW 200\n"
                  "EXPANDEDH 100\n");
    ini += object("OBJID Ships\nPARENTID Back\nTAG CustomListBox\nCHILD\nX 300\nY 160\nEXPANDEDW 200\n"
                  "EXPANDEDH 90\n");
    ini += object("OBJID Grid\nPARENTID Back\nTAG ListGrid\nCHILD\nX 300\nY 260\nEXPANDEDW 300\nEXPANDEDH 100\n");
    ini += object("OBJID Health\nPARENTID Back\nTAG StatusBar\nCHILD\nX 10\nY 300\nEXPANDEDW 100\nEXPANDEDH 10\n"
                  "MaxValue 200\n");
    ini += object("OBJID Choice\nPARENTID Back\nTAG ComboBox\nCHILD\nX 10\nY 320\nEXPANDEDW 150\nEXPANDEDH 20\n");
    // Two numbered image events with different files, so the picture box has more than one picture
    // to choose from.
    ini += object("OBJID Portrait\nPARENTID Back\nTAG PictureBox\nCHILD\nX 520\nY 120\nEXPANDEDW 32\n"
                  "EXPANDEDH 32\nEVENT Image01\nIMAGEFILE Face1.png\n!EVENT\nEVENT Image02\nIMAGEFILE Face2.png\n"
                  "!EVENT\n");
    ini += object("OBJID Flag\nPARENTID Back\nTAG PictureFrame\nCHILD\nX 560\nY 120\nEXPANDEDW 32\nEXPANDEDH 32\n");
    ini += object("OBJID Show\nPARENTID Back\nTAG SlideShow\nCHILD\nX 520\nY 160\nEXPANDEDW 64\nEXPANDEDH 64\n");
    ini += object("OBJID Count\nPARENTID Back\nTAG Spinner\nCHILD\nX 10\nY 350\nEXPANDEDW 80\nEXPANDEDH 20\n");
    ini += object("OBJID Scaled\nPARENTID Back\nTAG ScaledImage\nCHILD\nX 100\nY 350\nEXPANDEDW 20\n"
                  "EXPANDEDH 20\n");
    ini += object("OBJID Chooser\nPARENTID Back\nTAG ImageSelectWnd\nCHILD\nX 10\nY 380\nEXPANDEDW 300\n"
                  "EXPANDEDH 60\n");
    ini += object("OBJID People\nPARENTID Back\nTAG Pictograph\nCHILD\nX 320\nY 380\nEXPANDEDW 100\n"
                  "EXPANDEDH 40\n");
    ini += object("OBJID Shares\nPARENTID Back\nTAG PieBar\nCHILD\nX 430\nY 380\nEXPANDEDW 100\nEXPANDEDH 10\n");
    ini += object("OBJID Pie\nPARENTID Back\nTAG PieGraph\nCHILD\nX 540\nY 380\nEXPANDEDW 60\nEXPANDEDH 60\n");
    ini += object("OBJID Heading\nPARENTID Back\nTAG Dial\nCHILD\nX 430\nY 400\nEXPANDEDW 40\nEXPANDEDH 40\n");
    ini += object("OBJID Money\nPARENTID Back\nTAG Long\nCHILD\nX 200\nY 350\nEXPANDEDW 60\nEXPANDEDH 20\n");
    // The tags Bink and Starfield belong to kinds that SetUp registers on the screen's control
    // set, which has to happen before the layout is loaded.
    ini += object("OBJID Intro\nPARENTID Back\nTAG Bink\nCHILD\nX 0\nY 0\nEXPANDEDW 64\nEXPANDEDH 48\n");
    ini += object("OBJID Stars\nPARENTID Back\nTAG Starfield\nCHILD\nX 0\nY 450\nEXPANDEDW 64\nEXPANDEDH 20\n");
    // Parts and settings of the objects above.
    ini += object("OBJID TitleFont\nPARENTID Title\nTAG Font\nFONTNAME Arial\nX 3\nY 1\nTEXTALIGN 2\n"
                  "EVENT Default\nFONTSIZE -12\nFONTCOLOR 255\n!EVENT\n");
    // A look for the list's rows, with one picture each for away, down and over. Unlike the list's
    // scrollbar it has no CHILD line.
    ini += object("OBJID ItemsRow\nPARENTID Items\nTAG ListBoxEntry\nEXPANDEDW 180\nEXPANDEDH 14\n"
                  "EVENT Mouse away\nIMAGEFILE Row.png\n!EVENT\nEVENT Mouse down\nIMAGEFILE Row.png\n!EVENT\n"
                  "EVENT Mouse over\nIMAGEFILE Row.png\n!EVENT\n");
    // Places of parts count from their parent: 184 + 16 = 200, so the bar ends at the right edge
    // of the list, beside rows 180 wide.
    ini += object("OBJID ItemsBar\nPARENTID Items\nTAG Scrollbar\nCHILD\nX 184\nY 0\nEXPANDEDW 16\nEXPANDEDH 70\n");
    // The thumb is taller than its track: from -2 to 18 on a track 16 high, it stands out by 2
    // above and below.
    ini += object("OBJID VolumeThumb\nPARENTID Volume\nTAG Tab\nCHILD\nX 0\nY -2\nEXPANDEDW 12\nEXPANDEDH 20\n"
                  "EVENT Mouse away\nIMAGEFILE Thumb.png\n!EVENT\n");
    ini += object("OBJID PanLeft\nPARENTID Pan\nTAG Button\nCHILD\nX 0\nY 0\nEXPANDEDW 12\nEXPANDEDH 16\n");
    ini += object("OBJID PanRight\nPARENTID Pan\nTAG Button\nCHILD\nX 88\nY 0\nEXPANDEDW 12\nEXPANDEDH 16\n");
    // The parts fill Pan's width of 100: left button 0 to 12, slider 12 to 88, right button 88 to
    // 100. The slider's MaxValue repeats the 50 of Pan.
    ini += object("OBJID PanSlider\nPARENTID Pan\nTAG Slider\nCHILD\nX 12\nY 0\nEXPANDEDW 76\nEXPANDEDH 16\n"
                  "MaxValue 50\n");
    ini += object("OBJID StoryBar\nPARENTID Story\nTAG Scrollbar\nCHILD\nX 184\nY 0\nEXPANDEDW 16\n"
                  "EXPANDEDH 100\n");
    ini += object("OBJID ShipsRow\nPARENTID Ships\nTAG ListBoxEntry\nX 4\nY 2\nEXPANDEDW 180\nEXPANDEDH 30\n");
    ini += object("OBJID ChoiceText\nPARENTID Choice\nTAG StaticString\nCHILD\nX 0\nY 0\nEXPANDEDW 130\n"
                  "EXPANDEDH 20\n");
    ini += object("OBJID ChoiceOpen\nPARENTID Choice\nTAG Button\nCHILD\nX 130\nY 0\nEXPANDEDW 20\nEXPANDEDH 20\n");
    // The list begins at 20, just under the combo box's own height, so it lies outside its
    // parent's rectangle.
    ini += object("OBJID ChoiceList\nPARENTID Choice\nTAG ListBox\nCHILD\nX 0\nY 20\nEXPANDEDW 150\n"
                  "EXPANDEDH 42\n");
    ini += object("OBJID CountUp\nPARENTID Count\nTAG Button\nCHILD\nX 60\nY 0\nEXPANDEDW 20\nEXPANDEDH 10\n");
    // The two buttons share the spinner's height of 20, up in rows 0 to 9 and down in rows 10 to
    // 19, to the right of a text 60 wide.
    ini += object("OBJID CountDown\nPARENTID Count\nTAG Button\nCHILD\nX 60\nY 10\nEXPANDEDW 20\nEXPANDEDH 10\n");
    ini += object("OBJID CountText\nPARENTID Count\nTAG StaticString\nCHILD\nX 0\nY 0\nEXPANDEDW 60\n"
                  "EXPANDEDH 20\n");
    ini += object("OBJID ChooserLeft\nPARENTID Chooser\nTAG Button\nCHILD\nX 0\nY 0\nEXPANDEDW 20\nEXPANDEDH 60\n");
    ini += object("OBJID ChooserRightOne\nPARENTID Chooser\nTAG Button\nCHILD\nX 280\nY 0\nEXPANDEDW 20\n"
                  "EXPANDEDH 60\n");
    // The slots are written from right to left: X is 180, 100 and 20 for slots 0, 1 and 2. The
    // order in the file and the order on the screen therefore differ, and a test can tell which
    // one the chooser follows.
    for (int slot = 0; slot < 3; ++slot) {
        ini += object("OBJID Slot" + std::to_string(slot) + "\nPARENTID Chooser\nTAG PictureBox\nCHILD\nX " +
                      std::to_string(180 - 80 * slot) + "\nY 0\nEXPANDEDW 60\nEXPANDEDH 60\n");
    }
    // A window placed by screen coordinates under a parent control.
    ini += object("OBJID Loose\nPARENTID Box\nTAG StaticString\nX 50\nY 20\nEXPANDEDW 10\nEXPANDEDH 10\n");
    return ini;
}

// Writes the package, builds the screen from it and keeps both for the test.
class ScreenFixture : public ::testing::Test {
protected:
    // Prepares everything but the layout itself: the test calls Build when it is ready. If an
    // ASSERT fails here, GoogleTest skips the test's body but still runs TearDown, which therefore
    // has to cope with a half-made fixture.
    void SetUp() override {
        Starfield() = StarfieldCounters();
        // The desktop window is shared between tests, so its place and size are set afresh; 800 x
        // 600 leaves room around the 640 x 480 of Back.
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(800, 600);
        ASSERT_TRUE(CreateZipPackageManager(&packages));
        scope.hooks.packages = packages;
        scope.hooks.device = device.Get();
        scope.hooks.fonts = &fonts;
        const std::string png = MakePng(24, 12), square = MakePng(8, 8);
        ASSERT_TRUE(WriteZip(folder.File("Main.dxpack"), {{"package.ini", EveryKindLayout()},
                                                          {"Back.png", MakePng(64, 48)},
                                                          {"Button.png", png},
                                                          {"Track.png", png},
                                                          {"Thumb.png", square},
                                                          {"Row.png", square},
                                                          {"Face1.png", square},
                                                          {"Face2.png", square}}));
        // The screen comes after the hooks are filled in, and both extra kinds are registered
        // before any layout names them.
        screen = std::make_unique<RecordingScreen>(GetDesktopWindow());
        RegisterMovieWindowType(*screen->GetControlSet());
        ASSERT_EQ(screen->GetControlSet()->RegisterCustomType(kStarfieldType, &MakeStarfield, &UpdateStarfield, nullptr,
                                                              "Starfield"),
                  0);
    }
    // The screen goes first, while the package manager, device and fonts it was built with still
    // exist. The hook is cleared before the release so that it never points to a released manager.
    void TearDown() override {
        screen.reset();
        scope.hooks.packages = nullptr;
        if (packages != nullptr) {
            packages->Release();
        }
    }
    // Hands back the result of the load for the test to check. Control and the helpers based on it
    // find the layout's controls only after this.
    int32_t Build(int32_t tooltips = 0) { return screen->LoadLayout(folder.File("Main.dxpack").c_str(), tooltips); }
    MWin* Control(const char* name) { return screen->GetField(screen->GetObjId(name)); }
    // Null when the name has no control or when the control is of another class, so a test for
    // null also checks which class a tag produced.
    template <class T> T* ControlAs(const char* name) { return dynamic_cast<T*>(Control(name)); }
    // Sends an event to the screen as a control of it would.
    void FromControl(const char* name, uint32_t kind, EventParam p1 = 0, EventParam p2 = 0) {
        // On a missing control the ASSERT leaves only this helper; the test that called it goes on
        // with the failure recorded.
        MWin* control = Control(name);
        ASSERT_NE(control, nullptr) << name;
        classEditFieldWin::EventCallback(screen.get(), EventCode(kind, control->GetId()), p1, p2);
    }

    HooksScope scope;
    TempFolder folder;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    FontManager fonts;
    // A raw pointer whose reference this fixture holds: filled by SetUp, given back by TearDown,
    // and null if the manager could not be made.
    IZipPackageManager* packages = nullptr;
    std::unique_ptr<RecordingScreen> screen;
};
