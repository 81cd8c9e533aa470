// A game saved, listed and loaded through the save screen: Save attaches the save process, which
// writes the file through the shell's saved-game manager behind the loading screen; the list then
// shows it; Load attaches the load process, which reads it back into the galaxy.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/GameModeInfo.h"
#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/LoadingScreen.h"
#include "Screens/FrontEnd/SaveGameWnd.h"
#include "TestSupport/SmallGalaxy.h"

#include <filesystem>

namespace {

TEST_F(FrontEndTest, AGameIsSavedListedAndLoadedThroughTheSaveScreen) {
    std::unique_ptr<classGalaxy> galaxy;
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    mode.SetInGame(true);
    ResetGameProcessManager();
    MarkScreensCreated();
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    link.CreateLoadingScreen();
    Shell().saveGames = std::make_unique<CSaveGameManager>(m_user.Path());
    auto screen = std::make_unique<CSaveGameWnd>(GetDesktopWindow());
    SetCreatedScreen("CSaveGameWnd", screen.get());

    galaxy->turn = 42;
    screen->Show();
    EXPECT_FALSE(Disabled(*screen, screen->Id("SaveGames_Button_Save"))); // a game is in progress
    screen->SetNameField("Turn Forty Two");
    Click(*screen, screen->Id("SaveGames_Button_Save"));
    for (int i = 0; i < 5 && GameProcessManager().HasProcesses(); ++i) {
        GameProcessManager().UpdateProcesses(16);
    }
    EXPECT_FALSE(GameProcessManager().HasProcesses());
    ASSERT_TRUE(std::filesystem::exists(m_user.Path() + "/Turn Forty Two.sav"));
    EXPECT_TRUE(link.IsLoadingScreenIdle()); // the save's loading screen closed with it

    galaxy->turn = 7;
    screen->Show();
    ASSERT_GE(screen->RowCount(), 1);
    EXPECT_STREQ(screen->GetRow(0)->GetName(), "Turn Forty Two");
    Click(*screen, screen->Id("SaveGames_Button_Load"));
    for (int i = 0; i < 5 && GameProcessManager().HasProcesses(); ++i) {
        GameProcessManager().UpdateProcesses(16);
    }
    EXPECT_FALSE(GameProcessManager().HasProcesses());
    EXPECT_EQ(GetGalaxy()->turn, 42);

    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();
    link.DestroyLoadingScreen();
    InstallFrontEndScreens(nullptr);
    ResetGameProcessManager();
    SetGameModeInfo(nullptr);
    DestroySmallGalaxy(galaxy);
}

} // namespace
