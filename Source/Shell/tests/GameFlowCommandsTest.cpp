// The game-flow commands on a small galaxy: the reset before a new game (skipped once after
// start-up) and the journal's first entry with its names filled in.
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "Rules/Topics.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/EditFieldWin.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace {

class GameFlowCommandsTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        human = &Civ(0, "Terrans");
        human->raceLeader = "Ada";
        human->homeworld = "Terra";
        mode.SetModeWithoutData(kGameModeNormal);
        mode.SetInGame(true);
        SetGameModeInfo(&mode);
    }
    void TearDown() override {
        SetGameModeInfo(nullptr);
        ClearGameTopics();
        g_currentPlayer = previousPlayer;
        g_bPreventMoveShip = 0;
        ResetShellState();
        CivTest::TearDown();
    }
    void JourneyPhrase(const std::string& text) {
        pugi::xml_document document;
        const std::string xml = "<Topics><Topic Name=\"Journal_A_Journey_Begins\"><Phrase Morality=\"0\"><Text>" +
                                text + "</Text></Phrase><Phrase Morality=\"1\"><Text>" + text +
                                "</Text></Phrase><Phrase Morality=\"2\"><Text>" + text +
                                "</Text></Phrase></Topic></Topics>";
        ASSERT_TRUE(document.load_string(xml.c_str()));
        LoadTopics(GameTopics(), document);
    }

    classCivilization* human = nullptr;
    CGameModeInfo mode;
    int32_t previousPlayer = 0;
};

TEST_F(GameFlowCommandsTest, TheFirstResetOnlyClearsItsSkipFlag) {
    auto* screen = new classEditFieldWin(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CAlertWnd", screen));
    screen->SetTintPending(0);
    g_bPreventMoveShip = 1;
    UIResetForNewGame();
    EXPECT_FALSE(mode.IsInGame());
    EXPECT_EQ(Shell().skipFirstGameReset, 0);
    EXPECT_EQ(g_bPreventMoveShip, 1);
    EXPECT_EQ(screen->IsTintPending(), 0);
    // The next game's reset frees ship movement and recolours every created screen.
    mode.SetInGame(true);
    UIResetForNewGame();
    EXPECT_FALSE(mode.IsInGame());
    EXPECT_EQ(g_bPreventMoveShip, 0);
    EXPECT_EQ(screen->IsTintPending(), 1);
    SetCreatedScreen("CAlertWnd", nullptr);
    GetDesktopWindow()->RemoveChild(screen);
    delete screen;
}

TEST_F(GameFlowCommandsTest, TheJourneyBeginsWithTheNamesFilledIn) {
    JourneyPhrase("A Journey Begins#[LeaderName] of the [EmpireName] leaves [Homeworld].");
    human->name = "[Homeworld] Union"; // a name holding a placeholder stays as it is
    QueueJourneyBeginsMessage();
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupQuarterly);
    EXPECT_EQ(Shell().popups->RequestAt(0).Param, 5);
    const CMessageData* message = Shell().popups->RequestAt(0).Message;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->caption, "A Journey Begins");
    EXPECT_EQ(message->text, "Ada of the [Homeworld] Union leaves Terra.");
    // A campaign tells its own story.
    Shell().popups->Clear(1);
    mode.SetModeWithoutData(kGameModeCampaign);
    QueueJourneyBeginsMessage();
    EXPECT_EQ(Shell().popups->Count(), 0u);
}

} // namespace
