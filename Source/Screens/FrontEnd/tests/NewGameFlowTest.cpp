// A new game set up headless through the front end: the title screen's New Game, the galaxy page's
// Next (the galaxy's creation starts in the background), the race page's choice and the opponents
// page's Next, which commits the record and starts the new game's process.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Screens/FrontEnd/FrontEndRandom.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Screens/FrontEnd/OpponentWnd.h"
#include "Screens/FrontEnd/RaceWnd.h"
#include "Screens/FrontEnd/TitleWnd.h"
#include "Window/SpinnerWin.h"

namespace {

class NewGameFlowTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        LoadShippedRaces();
        ResetGameProcessManager();
        SeedFrontEndRandom(5);
        MarkScreensCreated();
        title = std::make_unique<CTitleWnd>(GetDesktopWindow());
        Shell().titleScreen = title.get(); // as the shell keeps the title screen it makes
        galaxy = std::make_unique<CGalaxyWnd>(GetDesktopWindow());
        race = std::make_unique<CRaceWnd>(GetDesktopWindow());
        opponents = std::make_unique<COpponentWnd>(GetDesktopWindow());
        SetCreatedScreen("CGalaxyWnd", galaxy.get());
        SetCreatedScreen("CRaceWnd", race.get());
        SetCreatedScreen("COpponentWnd", opponents.get());
        for (MWin* w : std::initializer_list<MWin*>{title.get(), galaxy.get(), race.get(), opponents.get()}) {
            ASSERT_EQ(w->CreateSprite(device.Get()), gfx::kOk);
        }
    }
    void TearDown() override {
        for (MWin* w : std::initializer_list<MWin*>{title.get(), galaxy.get(), race.get(), opponents.get()}) {
            GetDesktopWindow()->RemoveChild(w);
        }
        opponents.reset();
        race.reset();
        galaxy.reset();
        title.reset();
        ResetGalaxyPageTables();
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    template <class T> static int32_t CountProcesses() {
        return static_cast<int32_t>(ProcessesOf<T>(kNewGameProcessType).size());
    }
    std::unique_ptr<CTitleWnd> title;
    std::unique_ptr<CGalaxyWnd> galaxy;
    std::unique_ptr<CRaceWnd> race;
    std::unique_ptr<COpponentWnd> opponents;
};

TEST_F(NewGameFlowTest, FromTheTitleScreenToTheNewGamesProcess) {
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    title->Show();
    title->Tick();
    Click(*title, title->NewGameId());
    ASSERT_TRUE(Visible(galaxy.get()));
    EXPECT_FALSE(Visible(title.get()));
    // A medium galaxy, no random choices.
    galaxy->GetSpinner(kSpinnerSize)->SetIndex(2);
    galaxy->GetSpinner(kSpinnerMinorRaces)->SetIndex(3);
    galaxy->GoNext();
    EXPECT_EQ(CountProcesses<CCreateGalaxyProcess>(), 1);
    ASSERT_TRUE(Visible(race.get()));
    // The player takes the race of slot 3.
    Click(*race, race->FrameId(3));
    EXPECT_EQ(race->GetSelectedSlot(), 3);
    race->GoNext();
    ASSERT_TRUE(Visible(opponents.get()));
    Click(*opponents, opponents->Id("Opponent_Button_Next"));
    EXPECT_FALSE(Visible(opponents.get()));
    EXPECT_EQ(CountProcesses<CCreateNewGameProcess>(), 1);

    NewGameSetup& setup = *GameFlowHooks().SetupRecord();
    EXPECT_EQ(setup.galaxySize, 2);
    EXPECT_EQ(setup.minorRaces, 3);
    EXPECT_EQ(setup.humanSlot, 3);
    EXPECT_EQ(setup.slotRaceName[3], GetRaceConfig(3)->GetString("DisplayName", ""));
    EXPECT_EQ(setup.slotActive[3], 1);
    int32_t opponentsActive = 0;
    for (int32_t s = 0; s < 13; ++s) {
        if (s != 3 && setup.slotActive[static_cast<size_t>(s)] != 0) {
            ++opponentsActive;
            EXPECT_NE(setup.slotRaceName[static_cast<size_t>(s)], setup.slotRaceName[3]);
        }
    }
    EXPECT_EQ(opponentsActive, 5); // a first game's five
    EXPECT_EQ(setup.slotActive[12], 0);
    // The choices are kept for the next game.
    EXPECT_EQ(GameFolders().Preferences().GetInt("RaceSetup", "PlayerRace", -1), 3);
    SetGameModeInfo(nullptr);
}

// A spinner the player left on random stays random for the next game: the preferences keep the
// random item, not the setting drawn for this game, and a quick start from them draws again.
TEST_F(NewGameFlowTest, ASpinnerLeftOnRandomIsKeptRandomAndAQuickStartDrawsItAgain) {
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    galaxy->Create();
    SpinnerWin* anomalies = galaxy->GetSpinner(kSpinnerAnomalies);
    SpinnerWin* size = galaxy->GetSpinner(kSpinnerSize);
    ASSERT_TRUE(anomalies != nullptr && size != nullptr);
    const int32_t randomAnomalies = anomalies->GetItemCount() - 1;
    const int32_t randomSize = size->GetItemCount() - 1;
    anomalies->SetIndex(randomAnomalies);
    size->SetIndex(randomSize);
    galaxy->GetSpinner(kSpinnerStars)->SetIndex(1);
    galaxy->CommitSettings();
    NewGameSetup& setup = *GameFlowHooks().SetupRecord();
    EXPECT_LT(setup.anomalySetting, randomAnomalies);
    EXPECT_LT(setup.galaxySize, randomSize - 1) << "neither random nor custom";

    GameFlowHooks().SaveGameSetupPreferences();
    IniSettings& prefs = GameFolders().Preferences();
    EXPECT_EQ(prefs.GetInt("GalaxySetup", "NumAnomalies", -1), randomAnomalies);
    EXPECT_EQ(prefs.GetInt("GalaxySetup", "GalaxySize", -1), randomSize);
    EXPECT_EQ(prefs.GetInt("GalaxySetup", "NumStars", -1), 1);

    // The quick start reads the random items and the page draws them.
    setup.anomalySetting = randomAnomalies;
    setup.galaxySize = randomSize;
    setup.starSetting = 1;
    GameFlowHooks().DrawRandomSetupChoices(setup);
    EXPECT_LT(setup.anomalySetting, randomAnomalies);
    EXPECT_LT(setup.galaxySize, randomSize - 1);
    EXPECT_EQ(setup.starSetting, 1);
    InstallFrontEndScreens(nullptr);
}

} // namespace
