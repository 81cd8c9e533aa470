// What the empire screens' tests share: a seeded computer game on the default content with slot 0
// as the player, the content fixture's off-screen device and working folder, the shell's services
// over a temporary user folder, the game's texts and a captured log; and the civilization manager
// or the domestic screen made, tinted and shown over it.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Empire/CivManagerWnd.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/ResourceManager.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

class EmpireScreenTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_previousUserDir = previous != nullptr ? previous : "";
        m_hadUserDir = previous != nullptr;
        setenv("HALVANE_USER_DIR", m_user.Path().c_str(), 1);
        ResetShellState();
        DestroyGlobalResourceManager();
        ComputerTestGameSetup setup;
        setup.civilizations = Civilizations();
        setup.seed = 11;
        setup.generatedMajors = GeneratedMajors();
        // The texts before the game, as the program loads them: the galaxy module takes the
        // currency's name from them when it starts.
        setup.textFiles = ContentDir() + "/Data/English/*.str";
        game = std::make_unique<ComputerTestGame>(setup);
        ASSERT_NO_FATAL_FAILURE(PlayBeforeTheShell());
        g_currentPlayer = 0;
        InstallShellServices();
        capture.emplace();
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        civ = game->Galaxy().GetCivilization(0);
        ASSERT_NE(civ, nullptr);
    }
    void TearDown() override {
        CloseDomestic();
        if (manager) {
            GetDesktopWindow()->RemoveChild(manager.get());
            manager.reset();
        }
        ResetScreenCreation();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
        capture.reset();
        RemoveShellServices();
        game.reset();
        DestroyGlobalResourceManager();
        ResetShellState();
        if (m_hadUserDir) {
            setenv("HALVANE_USER_DIR", m_previousUserDir.c_str(), 1);
        } else {
            unsetenv("HALVANE_USER_DIR");
        }
    }
    // Whether the galaxy generation places the majors itself (with their starting ships and
    // designs) instead of the fixture.
    virtual bool GeneratedMajors() const { return false; }
    // Turns a test plays on the seeded game before the shell's services are installed.
    virtual void PlayBeforeTheShell() {}
    // How many civilizations the seeded game has.
    virtual int32_t Civilizations() const { return 3; }
    // The manager made as the shell makes it, tinted for a new game and shown.
    void OpenManager() {
        manager = std::make_unique<CCivManagerWnd>(GetDesktopWindow());
        SetCreatedScreen("CCivManagerWnd", manager.get());
        ASSERT_EQ(manager->CreateSprite(device.Get()), gfx::kOk);
        manager->SetTintPending(1);
        manager->ApplyTint();
        manager->Show();
    }
    // The domestic screen made as the shell makes it, tinted and shown.
    void OpenDomestic() {
        domestic = std::make_unique<CDomesticWnd>(GetDesktopWindow());
        SetCreatedScreen("CDomesticWnd", domestic.get());
        ASSERT_EQ(domestic->CreateSprite(device.Get()), gfx::kOk);
        domestic->SetTintPending(1);
        domestic->ApplyTint();
        domestic->Show();
    }
    void CloseDomestic() {
        if (domestic) {
            GetDesktopWindow()->RemoveChild(domestic.get());
            domestic.reset();
        }
    }
    // A player's click on a control of a window (a double or right click for those button kinds)
    // through the input path: 1 when a player could click it there, else 0 and the test fails.
    static int32_t Click(classEditFieldWin& window, const char* control, uint32_t kind = wevent::ButtonClicked) {
        const bool sent = kind == wevent::ButtonDoubleClicked  ? DoubleClickControl(window, control)
                          : kind == wevent::ButtonRightClicked ? RightClickControl(window, control)
                                                               : ClickControl(window, control);
        return sent ? 1 : 0;
    }
    // No line of the log names a missing control or a missing text.
    void ExpectCleanLog() const {
        EXPECT_FALSE(capture->Contains("Cannot find OBJID")) << capture->Text();
        EXPECT_FALSE(capture->Contains("String Not Found")) << capture->Text();
    }

    TempFolder m_user;
    std::unique_ptr<ComputerTestGame> game;
    std::optional<LogCapture> capture;
    classCivilization* civ = nullptr;
    std::unique_ptr<CCivManagerWnd> manager;
    std::unique_ptr<CDomesticWnd> domestic;

private:
    std::string m_previousUserDir;
    bool m_hadUserDir = false;
};
