// What the research screens' tests share: a seeded computer game on the default content with
// slot 0 as the player, the content fixture's off-screen device and working folder, the shell's
// services over a temporary user folder, the game's texts and a captured log.
#pragma once

#include "ContentTestSupport.h"
#include "LogCapture.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rules/TechTree.h"
#include "Screens/Research/TechCategoryColours.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "TestSupport/ComputerTestGame.h"
#include "Window/EditFieldWin.h"

#include "Rendra/ResourceManager.h"
#include "Window/WindowEvents.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

class ResearchScreenTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        const char* previous = std::getenv("HALVANE_USER_DIR");
        m_previousUserDir = previous != nullptr ? previous : "";
        m_hadUserDir = previous != nullptr;
        setenv("HALVANE_USER_DIR", m_user.Path().c_str(), 1);
        ResetShellState();
        ResetTechCategoryColours();
        // Textures the resource manager keeps belong to the device that loaded them: each test starts
        // without them.
        DestroyGlobalResourceManager();
        ComputerTestGameSetup setup;
        setup.civilizations = 3;
        setup.seed = 11;
        game = std::make_unique<ComputerTestGame>(setup);
        g_currentPlayer = 0;
        InstallShellServices();
        capture.emplace();
        ASSERT_NO_FATAL_FAILURE(Open(ScreenWidth(), ScreenHeight()));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        civ = game->Galaxy().GetCivilization(0);
        ASSERT_NE(civ, nullptr);
        ASSERT_NE(civ->GetTechTree(), nullptr);
        civ->researchPoints = 40;
    }
    void TearDown() override {
        ResetScreenCreation();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
        capture.reset();
        RemoveShellServices();
        game.reset();
        DestroyGlobalResourceManager();
        ResetShellState();
        ResetTechCategoryColours();
        if (m_hadUserDir) {
            setenv("HALVANE_USER_DIR", m_previousUserDir.c_str(), 1);
        } else {
            unsetenv("HALVANE_USER_DIR");
        }
    }
    // The screen size the test draws at.
    virtual uint32_t ScreenWidth() const { return 1024; }
    virtual uint32_t ScreenHeight() const { return 768; }
    CTechTreeEntry* TreeEntry(int32_t id) const { return civ->GetTechTree()->FindEntryByID(id, true); }
    // No line of the log names a missing control or a missing text.
    void ExpectCleanLog() const {
        EXPECT_FALSE(capture->Contains("Cannot find OBJID")) << capture->Text();
        EXPECT_FALSE(capture->Contains("String Not Found")) << capture->Text();
    }

    TempFolder m_user;
    std::unique_ptr<ComputerTestGame> game;
    std::optional<LogCapture> capture;
    classCivilization* civ = nullptr;

private:
    std::string m_previousUserDir;
    bool m_hadUserDir = false;
};
