// Shared set-up of the main screen windows' tests: the off-screen device beside the galaxy fixture,
// the main screen's texts and the tear-down of a popup window a test made.
#pragma once

#include "ContentTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/MWin.h"

#include <string>

// The off-screen device and content folder of the content tests, used beside the galaxy fixture.
class MainWindowsScreen : public ContentScreenFixture {
public:
    void TestBody() override {}
    void OpenScreen() { Open(1024, 768); }
    void CloseScreen() { ContentScreenFixture::TearDown(); }
    void Shot(MWin& window, const std::string& name) { WriteShot(window, name); }
    gfx::Device* Device() { return device.Get(); }
};

// The main screen's texts, as the windows read them.
inline void LoadMainScreenTexts() {
    GameStrings().LoadFiles((ContentDir() + "/Data/English/MainScreen.str").c_str());
}

// Drops the queued popups, forgets the screen registered as `createdName` (none when null) and
// deletes the window.
template <class Window> void DeleteMainWindow(Window*& window, const char* createdName) {
    Shell().popups.reset();
    if (createdName != nullptr) {
        SetCreatedScreen(createdName, nullptr);
        ResetScreenCreation();
    }
    if (window != nullptr) {
        GetDesktopWindow()->RemoveChild(window);
        delete window;
        window = nullptr;
    }
}

// The galaxy fixture with the off-screen device open for the test's windows.
class MainWindowsTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(screen.OpenScreen());
    }
    void TearDown() override {
        screen.CloseScreen();
        PlanetTest::TearDown();
    }

    MainWindowsScreen screen;
};
