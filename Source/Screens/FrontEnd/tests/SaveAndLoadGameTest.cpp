// A game saved, listed and loaded through the save screen: Save attaches the save process, which
// writes the file through the shell's saved-game manager behind the loading screen; the list then
// shows it; Load attaches the load process, which reads it back into the galaxy. After a load the
// main screen's map keeps its sky.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/GameModeInfo.h"
#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/LoadingScreen.h"
#include "Screens/FrontEnd/SaveGameWnd.h"
#include "TestSupport/SmallGalaxy.h"
#include "Graphics/Starbox.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "Rendra/Camera.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/GameScreenLink.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Rules/Topics.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/TestSupport/ScreenInput.h"

#include <pugixml.hpp>

#include <cmath>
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

// The main screen's sky after a load: the game menu's Load button, the save screen's Load button,
// then frames of the map as the program steps them.
class LoadedMapTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        SetGameModeInfo(&mode);
        mode.SetInGame(true);
        ResetGameProcessManager();
        MarkScreensCreated();
        InstallFrontEndScreens(&link);
        link.CreateLoadingScreen();
        Shell().saveGames = std::make_unique<CSaveGameManager>(m_user.Path());
        RegisterGameScreen();
        // Made in the creation table's order: the main screen, the game menu, the save screen.
        main = std::make_unique<CGameScreen>(GetDesktopWindow());
        SetCreatedScreen("CGameScreen", main.get());
        ASSERT_EQ(main->CreateSprite(device.Get()), gfx::kOk);
        main->Create();
        main->BuildGameMap(galaxy.get());
        main->Show();
        menu = std::make_unique<COptionsWnd>(GetDesktopWindow());
        SetCreatedScreen("COptionsWnd", menu.get());
        menu->UseDisplaySizes({{1024, 768}, {0, 0}});
        saves = std::make_unique<CSaveGameWnd>(GetDesktopWindow());
        SetCreatedScreen("CSaveGameWnd", saves.get());
    }
    void TearDown() override {
        if (Shell().popups) {
            Shell().popups->Clear(1);
        }
        for (classEditFieldWin* w : std::initializer_list<classEditFieldWin*>{saves.get(), menu.get(), main.get()}) {
            GetDesktopWindow()->RemoveChild(w);
        }
        saves.reset();
        menu.reset();
        main.reset();
        InstallGameScreenShell(nullptr);
        link.DestroyLoadingScreen();
        InstallFrontEndScreens(nullptr);
        ResetGameProcessManager();
        SetGameModeInfo(nullptr);
        DestroySmallGalaxy(galaxy);
        FrontEndTest::TearDown();
    }
    void RunProcesses() {
        for (int i = 0; i < 5 && GameProcessManager().HasProcesses(); ++i) {
            GameProcessManager().UpdateProcesses(16);
        }
    }
    // Frames of the map until its camera has come to rest where the game put it.
    void SettleMap() {
        for (int i = 0; i < 400; ++i) {
            gfx::Vec3 before, after;
            main->GetMapView()->GetCamera()->GetEyePoint(&before);
            main->UpdateFrame(0.016f);
            main->GetMapView()->GetCamera()->GetEyePoint(&after);
            if (before.x == after.x && before.y == after.y && before.z == after.z) {
                return;
            }
        }
    }
    void SaveAndLoad(const char* name) {
        ASSERT_NO_FATAL_FAILURE(OpenSaveScreenFromGameMenu(*menu, *saves));
        saves->SetNameField(name);
        ASSERT_TRUE(ClickControl(*saves, "SaveGames_Button_Save"));
        RunProcesses();
        Shell().popups->Update();
        ASSERT_NO_FATAL_FAILURE(OpenSaveScreenFromGameMenu(*menu, *saves));
        ASSERT_GE(saves->RowCount(), 1);
        ASSERT_TRUE(ClickControl(*saves, "SaveGames_Button_Load"));
        RunProcesses();
        // The game's opening messages are answered.
        Shell().popups->Clear(1);
        main->Show();
        SettleMap();
    }
    // How far the sky's centre is from the camera's eye.
    float SkyFromEye() const {
        C3DWindow* view = main->GetMapView();
        gfx::Matrix at;
        view->GetSkyBox()->GetLocalTransform(&at);
        gfx::Vec3 eye;
        view->GetCamera()->GetEyePoint(&eye);
        return std::hypot(at.m[3][0] - eye.x, at.m[3][1] - eye.y, at.m[3][2] - eye.z);
    }

    std::unique_ptr<classGalaxy> galaxy;
    CGameModeInfo mode;
    FrontEndScreensLink link;
    std::unique_ptr<CGameScreen> main;
    std::unique_ptr<COptionsWnd> menu;
    std::unique_ptr<CSaveGameWnd> saves;
};

TEST_F(LoadedMapTest, AGameLoadedWhereTheLastWasLookedAtKeepsItsSkyAroundTheView) {
    ASSERT_NE(main->GetMapView(), nullptr);
    // The first load brings the view to where a game begins; the second loads a game looked at
    // from that same place.
    for (int load = 0; load < 2; ++load) {
        ASSERT_NO_FATAL_FAILURE(SaveAndLoad(load == 0 ? "At The Start" : "Where I Was"));
        ASSERT_NE(main->GetMapView()->GetSkyBox(), nullptr) << load;
        EXPECT_GT(main->GetMapView()->GetSkyBox()->GetNebulae().size(), 0u) << load;
        EXPECT_LT(SkyFromEye(), 1.0f) << load;
    }
    WriteShot(*GetDesktopWindow(), "MainWnd_AfterLoad.png");
}

// The journal's first entry ("A Journey Begins") opens a new game only: a game loaded from the save
// screen goes on without it.
TEST_F(LoadedMapTest, ALoadedGameGoesOnWithoutTheJourneyBeginningAgain) {
    auto journeys = [] {
        int32_t count = 0;
        for (size_t i = 0; i < Shell().popups->Count(); ++i) {
            const PopupRequest& request = Shell().popups->RequestAt(i);
            count += Shell().popups->KindAt(i) == kPopupQuarterly && request.Message != nullptr &&
                             request.Message->caption == "A Journey Begins"
                         ? 1
                         : 0;
        }
        return count;
    };
    // A human player whose race has the journal's phrase.
    PlaceCivilization(*galaxy, 0, "Terran Union");
    g_currentPlayer = 0;
    pugi::xml_document phrase;
    ASSERT_TRUE(phrase.load_string("<Topics><Topic Name=\"Journal_A_Journey_Begins\"><Phrase Morality=\"0\"><Text>"
                                   "A Journey Begins#The [EmpireName] sets out.</Text></Phrase><Phrase Morality=\"1\">"
                                   "<Text>A Journey Begins#The [EmpireName] sets out.</Text></Phrase><Phrase "
                                   "Morality=\"2\"><Text>A Journey Begins#The [EmpireName] sets out.</Text></Phrase>"
                                   "</Topic></Topics>"));
    auto keepPhrase = [&phrase] { LoadTopics(GameTopics(), phrase); };
    keepPhrase();
    galaxy->turn = 30;
    ASSERT_NO_FATAL_FAILURE(OpenSaveScreenFromGameMenu(*menu, *saves));
    saves->SetNameField("Turn Thirty");
    ASSERT_TRUE(ClickControl(*saves, "SaveGames_Button_Save"));
    RunProcesses();
    Shell().popups->Clear(1);
    ASSERT_NO_FATAL_FAILURE(OpenSaveScreenFromGameMenu(*menu, *saves));
    ASSERT_TRUE(ClickControl(*saves, "SaveGames_Button_Load"));
    RunProcesses();
    EXPECT_EQ(GetGalaxy()->turn, 30);
    EXPECT_EQ(journeys(), 0) << "the loaded game tells its start again";
    Shell().popups->Clear(1);
    // A game begun anew opens with it.
    keepPhrase();
    UIBeginGame();
    EXPECT_EQ(journeys(), 1);
    ClearGameTopics();
}

} // namespace
