// What the diplomacy screens' tests share: a seeded computer game on the default content with slot
// 0 as the player who talks, the content fixture's off-screen device and working folder, the shell's
// services over a temporary user folder, the game's texts and conversation topics, and a captured log.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Topics.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/ResourceManager.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

class DiplomacyGameFixture : public ContentScreenFixture {
protected:
    // The game of that many civilizations from that seed, shown on a 1024 x 768 screen.
    void StartGame(int32_t civilizations, uint32_t seed) {
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_previousUserDir = previous != nullptr ? previous : "";
        m_hadUserDir = previous != nullptr;
        setenv("HALVANE_USER_DIR", m_user.Path().c_str(), 1);
        ResetShellState();
        DestroyGlobalResourceManager();
        ComputerTestGameSetup setup;
        setup.civilizations = civilizations;
        setup.seed = seed;
        game = std::make_unique<ComputerTestGame>(setup);
        // The player talks: this is no longer a game of computer players only.
        g_computerTestGame = false;
        g_currentPlayer = 0;
        InstallShellServices();
        capture.emplace();
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        pugi::xml_document conversations;
        ASSERT_TRUE(conversations.load_file((ContentDir() + "/Data/English/XR2_Conversations.xml").c_str()));
        LoadTopics(GameTopics(), conversations);
        human = game->Galaxy().GetCivilization(0);
        ASSERT_NE(human, nullptr);
    }
    // After the test's own windows are gone.
    void TearDown() override {
        ResetScreenCreation();
        GameStrings().Clear();
        ClearGameTopics();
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
    classCivilization* human = nullptr;

private:
    std::string m_previousUserDir;
    bool m_hadUserDir = false;
};
