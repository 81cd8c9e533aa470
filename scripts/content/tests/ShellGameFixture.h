// What the screen families' tests share around their seeded game: a temporary user folder over a
// fresh shell state, the shell's services with slot 0 as the player, the content fixture's
// off-screen device and working folder, the game's texts and a captured log; all undone after.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/ResourceManager.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

class ShellGameFixture : public ContentScreenFixture {
protected:
    // Before the game is made: the user folder and a fresh shell state.
    void EnterUserFolder() {
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_previousUserDir = previous != nullptr ? previous : "";
        m_hadUserDir = previous != nullptr;
        setenv("HALVANE_USER_DIR", m_user.Path().c_str(), 1);
        ResetShellState();
        DestroyGlobalResourceManager();
    }
    // Once the game is made: slot 0 plays through the shell's services on the screen (1024 x 768
    // unless told).
    void OpenShell(uint32_t width = 1024, uint32_t height = 768) {
        g_currentPlayer = 0;
        InstallShellServices();
        capture.emplace();
        ASSERT_NO_FATAL_FAILURE(Open(width, height));
    }
    // After the test's own windows are gone.
    void TearDown() override {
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
    // No line of the log names a missing control or a missing text.
    void ExpectCleanLog() const {
        EXPECT_FALSE(capture->Contains("Cannot find OBJID")) << capture->Text();
        EXPECT_FALSE(capture->Contains("String Not Found")) << capture->Text();
    }

    TempFolder m_user;
    std::unique_ptr<ComputerTestGame> game;
    std::optional<LogCapture> capture;

private:
    std::string m_previousUserDir;
    bool m_hadUserDir = false;
};
