// The desktop's keys through the input translator: key codes with their modifiers, Ctrl+Print
// Screen screenshots with names no earlier shot has, and the key maps.
#include "ShellTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Shell/DesktopEvents.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Window/EditFieldWin.h"
#include "Window/BinkMovieWin.h"
#include "Window/InputTranslator.h"
#include "Window/KeyMapManager.h"
#include "Window/TestSupport/ScreenInput.h"

#include <SDL.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

struct KeyEvent {
    uint32_t code;
    EventParam p1, p2;
};
std::vector<KeyEvent> g_keys;

int32_t RecordKeys(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    g_keys.push_back({code, p1, p2});
    return DesktopEventHandler(window, code, p1, p2);
}

SDL_Event KeyEventOf(uint32_t type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

class DesktopEventsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeDevice();
        GetDesktopWindow()->SetEventCallback(RecordKeys);
        g_keys.clear();
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        ShellTest::TearDown();
    }
    std::vector<std::string> Shots() const {
        std::vector<std::string> names;
        std::string folder = UserFolder() + "/ScreenShots";
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
};

TEST_F(DesktopEventsTest, KeysReachTheDesktopWithCtrlInBothWords) {
    SDL_SetModState(KMOD_LCTRL);
    HandleShellEvent(KeyEventOf(SDL_KEYDOWN, SDLK_a));
    HandleShellEvent(KeyEventOf(SDL_KEYDOWN, SDLK_LCTRL));
    ASSERT_GE(g_keys.size(), 2u);
    EXPECT_EQ(g_keys[0].code, 0x80330000u);
    EXPECT_EQ(g_keys[0].p1, 0x40004041u);
    EXPECT_EQ(g_keys[0].p2, 0x4000u);
    // The Ctrl key itself arrives without the Ctrl bit.
    EXPECT_EQ(g_keys[1].p1, 284u);
}

TEST_F(DesktopEventsTest, CtrlPrintScreenTakesAScreenshotWithAFreshName) {
    Shell().switches.screenShotFormat = 3;
    RenderFrame();
    // A key release of Print Screen with Ctrl held, as the window procedure sends it.
    const EventParam p1 = 0x4000u << 16 | 0x4000u | kPrintScreenKey;
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x80320000u, p1, 0), 1);
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x80320000u, p1, 0), 1);
    std::vector<std::string> shots = Shots();
    ASSERT_EQ(shots.size(), 2u); // two in one second: the second has a name of its own
    for (const std::string& name : shots) {
        EXPECT_EQ(name.rfind("XR2VO_", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
    }
    // The key itself, as SDL reports it.
    SDL_SetModState(KMOD_LCTRL);
    HandleShellEvent(KeyEventOf(SDL_KEYUP, SDLK_PRINTSCREEN));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(Shots().size(), 3u);
    // Without Ctrl the key goes to the key maps and no shot is taken.
    DesktopEventHandler(GetDesktopWindow(), 0x80320000u, kPrintScreenKey, 0);
    HandleShellEvent(KeyEventOf(SDL_KEYUP, SDLK_PRINTSCREEN));
    EXPECT_EQ(Shots().size(), 3u);
}

// A device whose front buffer cannot be read still gives a shot: the picture is taken from the back
// buffer, as the image generator takes it.
TEST_F(DesktopEventsTest, CtrlPrintScreenFallsBackToTheBackBufferWhenTheFrontCannotBeRead) {
    Shell().switches.screenShotFormat = 3;
    RenderFrame();
    auto* device = static_cast<gfx::NullDevice*>(Shell().device.Get());
    device->FailNext(gfx::CallKind::GetFrontBufferData, gfx::kFail);
    const EventParam p1 = 0x4000u << 16 | 0x4000u | kPrintScreenKey;
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x80320000u, p1, 0), 1);
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::GetRenderTargetData), 1);
}

TEST_F(DesktopEventsTest, AnUnknownScreenshotFormatWritesNothing) {
    Shell().switches.screenShotFormat = 5;
    EXPECT_EQ(TakeScreenshot(), "");
    EXPECT_TRUE(std::filesystem::is_directory(UserFolder() + "/ScreenShots"));
    EXPECT_TRUE(Shots().empty());
}

TEST_F(DesktopEventsTest, TheEndOfTheIntroStartsTheGameInitialisationOnce) {
    ResetGameProcessManager();
    auto* movie = new BinkMovieWin(GetDesktopWindow(), 0, TakeWindowId());
    Shell().fullscreenMovie = movie;
    auto initialisations = [] {
        std::vector<ProcessPtr> found;
        GameProcessManager().GetProcessesOfType(kGameInitializeProcessType, found, false, 0);
        return found.size();
    };
    // An end reported with no movie open only hides the window.
    movie->Show();
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x04000000u, 0, 0), 1);
    EXPECT_TRUE(movie->IsHiddenInTree());
    EXPECT_EQ(initialisations(), 0u);
    // The player skips the shown movie: the game initialisation is attached, once.
    movie->Show();
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x04010000u, 0, 0), 1);
    EXPECT_TRUE(movie->IsHiddenInTree());
    EXPECT_EQ(initialisations(), 1u);
    movie->Show();
    DesktopEventHandler(GetDesktopWindow(), 0x04010000u, 0, 0);
    EXPECT_EQ(initialisations(), 1u);
    // A skip of a movie already put away does nothing more.
    DesktopEventHandler(GetDesktopWindow(), 0x04010000u, 0, 0);
    EXPECT_EQ(initialisations(), 1u);
    // Kinds 0x0402 and 0x0403 are swallowed.
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x04020000u, 0, 0), 1);
    EXPECT_EQ(DesktopEventHandler(GetDesktopWindow(), 0x04030000u, 0, 0), 1);
    Shell().fullscreenMovie = nullptr;
    delete movie;
    ResetGameProcessManager();
}

TEST_F(DesktopEventsTest, AMovieThatCannotPlayNeverHoldsUpTheStartUp) {
    ResetGameProcessManager();
    Shell().popups = std::make_unique<PopupManager>();
    auto* movie = new BinkMovieWin(GetDesktopWindow(), 0, TakeWindowId());
    movie->Hide(1);
    Shell().fullscreenMovie = movie;
    // No movie and no still picture of that name: the window is closed and the end reported at once.
    QueueMovie("Movies\\NoSuchIntro.bik");
    ASSERT_EQ(Shell().popups->Count(), 1u);
    Shell().popups->Update();
    EXPECT_TRUE(movie->IsHiddenInTree());
    std::vector<ProcessPtr> found;
    GameProcessManager().GetProcessesOfType(kGameInitializeProcessType, found, false, 0);
    EXPECT_EQ(found.size(), 1u) << "the game initialisation goes on without the movie";
    EXPECT_TRUE(Shell().processStarted);
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->Count(), 0u) << "the next request is free to show";
    Shell().popups.reset();
    Shell().fullscreenMovie = nullptr;
    GetDesktopWindow()->RemoveChild(movie);
    delete movie;
    ResetGameProcessManager();
}

// The start-up gives the planet window the default key map with the others, then its own: the
// player's X reaches the planet keys' callback as command 256, Escape no longer closes it.
std::vector<std::pair<MWin*, int32_t>> g_planetKeys;
classEditFieldWin* g_planetWindow = nullptr;
TEST_F(DesktopEventsTest, TheScreensOwnKeyMapsReplaceTheDefaultOnesAtStartUp) {
    KeyMapManager keys;
    SetKeyMapManager(&keys);
    GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
    // Other tests of this program register the main screen; this one makes the planet window only.
    RegisterScreenFactory("CGameScreen", nullptr);
    RegisterScreenFactory("CMiniMapWnd", nullptr);
    ASSERT_TRUE(RegisterScreenFactory("CPlanetWnd", [](MWin* parent) {
        g_planetWindow = new classEditFieldWin(parent);
        return g_planetWindow;
    }));
    ASSERT_TRUE(RegisterScreenKeyCallback("CPlanetWnd", [](MWin* window, int32_t command, intptr_t pressed) {
        if (pressed == 1) {
            g_planetKeys.push_back({window, command});
        }
    }));
    EXPECT_FALSE(RegisterScreenKeyCallback("CAlertWnd", nullptr)) << "a screen without a key map of its own";
    EXPECT_EQ(CreateMainWindows(), 0);
    ASSERT_NE(g_planetWindow, nullptr);
    EXPECT_EQ(g_planetWindow->GetKeyMapName(), "PlanetManagerKeyCallback");
    g_planetWindow->Show();
    KeyPress('x');
    KeyPress(SDLK_DELETE);
    KeyPress(SDLK_ESCAPE);
    EXPECT_EQ(g_planetKeys, (std::vector<std::pair<MWin*, int32_t>>{{g_planetWindow, 256}, {g_planetWindow, 258}}));
    EXPECT_FALSE(g_planetWindow->IsHiddenInTree()) << "Escape belongs to the default key map";
    RegisterScreenFactory("CPlanetWnd", nullptr);
    RegisterScreenKeyCallback("CPlanetWnd", nullptr);
    int32_t rows = 0;
    ScreenCreationTable(&rows);
    for (int32_t row = 0; row < rows; ++row) {
        if (classEditFieldWin* screen = GetCreatedScreen(row)) {
            GetDesktopWindow()->RemoveChild(screen);
            delete screen;
        }
    }
    ResetScreenCreation();
    g_planetWindow = nullptr;
    g_planetKeys.clear();
    SetKeyMapManager(nullptr);
}

// The events of kinds 0x0404-0x041D that a window sends up and no window takes reach the main game
// screen, left unconsumed; other kinds do not, and without a main screen they are simply dropped.
TEST_F(DesktopEventsTest, MainScreenEventsThatNoWindowTookReachTheMainScreen) {
    struct RecordingScreen : classEditFieldWin {
        using classEditFieldWin::classEditFieldWin;
        int32_t OnEvent(MWin*, uint32_t code, EventParam p1, EventParam p2) override {
            kinds.push_back(EventKind(code));
            params.push_back({p1, p2});
            return 1;
        }
        std::vector<uint32_t> kinds;
        std::vector<std::pair<EventParam, EventParam>> params;
    };
    auto* sender = new classEditFieldWin(GetDesktopWindow());
    sender->SetEventCallback(nullptr);
    EXPECT_EQ(sender->NotifyParent(EventCode(0x0410, sender->GetId()), 7, 8), 0) << "dropped without a main screen";
    auto* mainScreen = new RecordingScreen(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CGameScreen", mainScreen));
    const struct {
        uint32_t kind;
        bool reaches;
    } cases[] = {{0x0403, false}, {0x0404, true}, {0x0410, true}, {0x041D, true}, {0x041E, false}};
    for (const auto& c : cases) {
        mainScreen->kinds.clear();
        mainScreen->params.clear();
        EXPECT_EQ(sender->NotifyParent(EventCode(c.kind, sender->GetId()), 7, 8), c.kind == 0x0403 ? 1 : 0) << c.kind;
        ASSERT_EQ(mainScreen->kinds.size(), c.reaches ? 1u : 0u) << c.kind;
        if (c.reaches) {
            EXPECT_EQ(mainScreen->kinds[0], c.kind);
            EXPECT_EQ(mainScreen->params[0], (std::pair<EventParam, EventParam>{7, 8}));
        }
    }
    SetCreatedScreen("CGameScreen", nullptr);
    GetDesktopWindow()->RemoveChild(mainScreen);
    delete mainScreen;
    GetDesktopWindow()->RemoveChild(sender);
    delete sender;
}

TEST(ScreenshotNames, AreUniqueAndCarryOnlyValidCivilizationNames) {
    TempFolder folder;
    std::string base = folder.Path() + "/";
    struct Case {
        const char* civilization;
        const char* expected;
    };
    const Case cases[] = {
        {"", "XR2VO_1700000000.png"},
        {"Zeriru", "XR2VO_Zeriru_1700000000.png"},
        {"../../evil", "XR2VO_1700000000.png"},
        {"A/B", "XR2VO_1700000000.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenshotFileName(base, c.civilization, 1700000000, "png"), base + c.expected) << c.civilization;
    }
    folder.Write("XR2VO_Zeriru_1700000000.png", "x");
    EXPECT_EQ(ScreenshotFileName(base, "Zeriru", 1700000000, "png"), base + "XR2VO_Zeriru_1700000000_2.png");
    folder.Write("XR2VO_Zeriru_1700000000_2.png", "x");
    EXPECT_EQ(ScreenshotFileName(base, "Zeriru", 1700000000, "png"), base + "XR2VO_Zeriru_1700000000_3.png");
    EXPECT_STREQ(ScreenshotExtension(0), "jpg");
    EXPECT_STREQ(ScreenshotExtension(4), "dib");
    EXPECT_STREQ(ScreenshotExtension(5), "");
}

} // namespace
