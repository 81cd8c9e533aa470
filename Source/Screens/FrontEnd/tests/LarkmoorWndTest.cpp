// The ranking service's login and ranking screens built from their packages, talking to the
// online tests' ranking service through the client's download processes: the forced login, the
// prefilled name, the error line of a refused login, the posting mode, the chosen character's
// statistics, empire and medals, the choice of another character and Play, and the loading screen
// over a login until it ends (a time-out included).
#include "FrontEndTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/GameModeInfo.h"
#include "Online/LarkmoorClient.h"
#include "Online/LarkmoorProcesses.h"
#include "Online/RsaTextEncryptor.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/LarkmoorWnd.h"
#include "Screens/FrontEnd/LoadSaveWnd.h"
#include "Screens/FrontEnd/LoadingScreen.h"
#include "Shell/DesktopEvents.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellOnlineHooks.h"
#include "Shell/ShellState.h"
#include "TestRankingService.h"
#include "Window/ComboBoxWin.h"
#include "Window/EntryFieldWin.h"
#include "Window/EventRouting.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {
class LarkmoorWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        service.InstallUrls();
        const std::string png = Base64EncodeBytes("PNGDATA", 7);
        TestAccount ana{"ana", "s3cret", {}};
        ana.characters.push_back({11, "Captain Ana",
                                  TestRankingService::CharacterXml(1200, 4, 17, 60, 5,
                                                                   "<medals><Medal name=\"Star of Vey\">" + png +
                                                                       "</Medal><Medal name=\"Reach Runner\">" + png +
                                                                       "</Medal></medals>")});
        ana.characters.push_back(
            {12, "Ana the Second",
             TestRankingService::CharacterXml(
                 300, 0, 0, 99, 1, "<empire><name>Crown</name><rank>0</rank><galaxycon>37</galaxycon></empire>")});
        service.accounts.push_back(ana);
        ResetGameProcessManager();
        SetGameModeInfo(&mode);
        AttachOnlineClient(mode);
        title = StandIn("CTitleWnd");
        galaxySetup = StandIn("CGalaxyWnd");
        ranking = std::make_unique<CLarkmoorWnd>(GetDesktopWindow());
        SetCreatedScreen("CLarkmoorWnd", ranking.get());
        ASSERT_EQ(ranking->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        ResetGameProcessManager();
        GetDesktopWindow()->RemoveChild(ranking.get());
        ranking.reset();
        SetGameModeInfo(nullptr);
        EXPECT_EQ(service.Problems(), std::vector<std::string>{});
        FrontEndTest::TearDown();
    }
    static bool Shown(MWin* window) { return window != nullptr && (window->GetFlags() & wflag::Hidden) == 0; }
    // Frames with ticks until the login's download has been taken up (at most ten seconds).
    void AwaitLogin(CLarkmoorLoginWnd& login) {
        for (int32_t i = 0; i < 1000 && login.IsWaiting(); ++i) {
            GameProcessManager().UpdateProcesses(16);
            login.OnEvent(nullptr, EventCode(wevent::TimerTick, 0), 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(login.IsWaiting());
    }
    CLarkmoorLoginWnd& LogIn(const char* user, const char* password) {
        ranking->ShowScreen(false, true);
        CLarkmoorLoginWnd& login = *ranking->GetLoginWnd(false);
        login.SetFieldText(login.GetObjId("Larkmoor_Login_User_Value"), user);
        login.SetFieldText(login.GetObjId("Larkmoor_Login_Password_Value"), password);
        Click(login, login.GetObjId("Larkmoor_Login_Login_Button"));
        EXPECT_TRUE(login.IsWaiting()) << "the screen does not wait for the service";
        AwaitLogin(login);
        return login;
    }
    std::string Value(const char* control) const { return ranking->GetFieldText(ranking->GetObjId(control)); }

    TestRankingService service;
    CGameModeInfo mode;
    StandInScreen* title = nullptr;
    StandInScreen* galaxySetup = nullptr;
    std::unique_ptr<CLarkmoorWnd> ranking;
};

TEST_F(LarkmoorWndTest, TheForcedLoginLeadsToTheFirstCharactersStatisticsAndMedals) {
    GameFolders().Preferences().SetString("Larkmoor", "LastLoginName", "ana");
    ranking->ShowScreen(false, true);
    EXPECT_FALSE(Shown(ranking.get())) << "the login comes first";
    // Showing the screens downloads nothing: a download of its own would run beside the login's on
    // the one client, and its end would stop the login's transfer.
    EXPECT_FALSE(GameProcessManager().HasProcesses());
    CLarkmoorLoginWnd* login = ranking->GetLoginWnd(false);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(Shown(login));
    // Drawn on the test's device, as the screens are.
    ASSERT_EQ(login->CreateSprite(device.Get()), gfx::kOk);
    EXPECT_EQ(login->GetFieldText(login->GetObjId("Larkmoor_Login_User_Value")), "ana") << "the last name used";
    EXPECT_EQ(login->GetFieldText(login->GetObjId("Larkmoor_Login_Password_Value")), "");
    EXPECT_EQ(login->GetDescriptionText(), GameString("LarkmoorLoginWnd", "Description"));
    login->SetFieldText(login->GetObjId("Larkmoor_Login_Password_Value"), "s3cret");
    WriteShot(*login, "LarkmoorLoginWnd.png");

    Click(*login, login->GetObjId("Larkmoor_Login_Login_Button"));
    ASSERT_NO_FATAL_FAILURE(AwaitLogin(*login));
    ASSERT_EQ(login->GetResult(), kLarkmoorSuccess) << capture.Text();
    EXPECT_FALSE(Shown(login));
    EXPECT_TRUE(Shown(ranking.get()));
    EXPECT_EQ(ranking->GetSelectedCharacter(), 11u);
    EXPECT_EQ(ranking->GetCharacterIds(), (std::vector<uint32_t>{11, 12}));
    EXPECT_TRUE(ranking->IsPlayEnabled());
    EXPECT_EQ(Value("Larkmoor_Character_Name_Value"), "Captain Ana");
    EXPECT_EQ(Value("Larkmoor_Character_Score_Value"), "1200");
    EXPECT_EQ(Value("Larkmoor_Character_Rank_Value"), "4");
    EXPECT_EQ(Value("Larkmoor_Character_Games_Value"), "17");
    EXPECT_EQ(Value("Larkmoor_Character_Morality_Value"), GameString("Common", "Alignment1"));
    EXPECT_EQ(Value("Larkmoor_Character_Difficulty_Value"), GameString("Common", "Difficulty5"));
    EXPECT_EQ(Value("Larkmoor_Empire_Empire_Value"), GameString("LarkmoorWnd", "NullEmpireName"));
    EXPECT_EQ(Value("Larkmoor_Empire_Control_Value"), GameString("LarkmoorWnd", "NullEmpireData"));
    EXPECT_EQ(ranking->ShownPortrait(), "./gfx/Larkmoor/NoPortrait.png");
    ASSERT_EQ(ranking->Medals().size(), 2u);
    EXPECT_EQ(ranking->Medals()[0]->GetTitle(), "Star of Vey");
    EXPECT_EQ(GameFolders().Preferences().GetString("Larkmoor", "LastLoginName", ""), "ana");
    const std::vector<std::string> methods = service.Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "InitRequestData"), 1) << "one exchange";
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
    WriteShot(*ranking, "LarkmoorWnd.png");
}

// Drawn over a bright screen, the login dims it (a shade over the whole screen), hides it behind its
// panel (nearly opaque) and its two entry fields show their wells: a border brighter than the panel
// around an inside darker than it.
TEST_F(LarkmoorWndTest, TheLoginHidesTheScreenUnderItAndFramesItsEntryFields) {
    ranking->ShowScreen(false, true);
    CLarkmoorLoginWnd* login = ranking->GetLoginWnd(false);
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->CreateSprite(device.Get()), gfx::kOk);
    device->Clear(0, nullptr, gfx::clear::Target, 0xFFFFFFFFu, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    SetInterfaceDrawingStates(device.Get());
    login->Render(device.Get(), &fonts);
    ASSERT_EQ(device->EndScene(), gfx::kOk);
    const BackBufferPixels shot = ReadShotPixels();
    ASSERT_FALSE(shot.pixels.empty());
    auto channel = [](uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
    MWin* back = login->GetField(login->GetObjId("Larkmoor_Login_Back"));
    ASSERT_NE(back, nullptr);
    const WindowRect& panel = back->GetScreenRect();
    // Beside the panel the screen under the login is dimmed by its shade.
    const uint32_t beside = shot.At(panel.left - 40, panel.top + 40);
    for (int shift : {0, 8, 16}) {
        EXPECT_LE(channel(beside, shift), 120) << std::hex << beside;
    }
    // Between the title and the user name: panel alone.
    const uint32_t ground = shot.At(panel.left + 40, panel.top + 96);
    for (int shift : {0, 8, 16}) {
        EXPECT_LE(channel(ground, shift), 50) << std::hex << ground;
    }
    for (const char* name : {"Larkmoor_Login_User_Value", "Larkmoor_Login_Password_Value"}) {
        SCOPED_TRACE(name);
        MWin* field = login->GetField(login->GetObjId(name));
        ASSERT_NE(field, nullptr);
        const WindowRect& r = field->GetScreenRect();
        const int32_t middle = (r.top + r.bottom) / 2;
        const uint32_t border = shot.At(r.left, middle);
        const uint32_t inside = shot.At(r.right - 6, middle);
        EXPECT_GT(channel(border, 8), channel(ground, 8) + 30) << std::hex << border << " on " << ground;
        EXPECT_LT(channel(inside, 0), channel(ground, 0)) << std::hex << inside << " on " << ground;
    }
}

TEST_F(LarkmoorWndTest, ARefusedLoginStaysWithItsErrorLine) {
    CLarkmoorLoginWnd& login = LogIn("ana", "wrong");
    EXPECT_EQ(login.GetResult(), kLarkmoorLoginRefused) << capture.Text();
    EXPECT_TRUE(Shown(&login));
    EXPECT_FALSE(Shown(ranking.get()));
    EXPECT_EQ(login.GetDescriptionText(), GameString("LarkmoorLoginWnd", "ErrorLarkmoorLoginFailure"));
}

TEST_F(LarkmoorWndTest, AnotherCharacterShowsItsEmpireAndAnEmptyRecordWithoutGames) {
    LogIn("ana", "s3cret");
    ASSERT_TRUE(Shown(ranking.get()));
    ComboBoxWin* choice = ranking->GetCharacterChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 2);
    choice->SelectValue(1, 0);
    ranking->OnEvent(nullptr, EventCode(wevent::ComboChosen, ranking->GetObjId("Larkmoor_Combo_Container")), 0, 0);
    EXPECT_EQ(ranking->GetSelectedCharacter(), 12u);
    EXPECT_EQ(Value("Larkmoor_Character_Name_Value"), "Ana the Second");
    EXPECT_EQ(Value("Larkmoor_Character_Rank_Value"), GameString("LarkmoorWnd", "NullRanking"));
    // No games: no morality or difficulty, whatever the record holds.
    EXPECT_EQ(Value("Larkmoor_Character_Morality_Value"), GameString("LarkmoorWnd", "NullEmpireData"));
    EXPECT_EQ(Value("Larkmoor_Character_Difficulty_Value"), GameString("LarkmoorWnd", "NullEmpireData"));
    EXPECT_EQ(Value("Larkmoor_Empire_Empire_Value"), "Crown");
    EXPECT_EQ(Value("Larkmoor_Empire_Rank_Value"), GameString("LarkmoorWnd", "NullRanking"));
    EXPECT_EQ(Value("Larkmoor_Empire_Control_Value"), "37%");
    EXPECT_EQ(Value("Larkmoor_Empire_Website_Value"), GameString("LarkmoorWnd", "NullEmpireData"));
    EXPECT_EQ(ranking->ShownEmpireLogo(), "./gfx/Larkmoor/NoEmpire.png");
    EXPECT_TRUE(ranking->Medals().empty());

    // Play: a ranked game with this character, on the galaxy setup.
    Click(*ranking, ranking->GetObjId("Larkmoor_Play_Button"));
    EXPECT_FALSE(Shown(ranking.get()));
    EXPECT_EQ(mode.GetMode(), 2);
    EXPECT_EQ(mode.GetCharacterId(), 12);
    EXPECT_EQ(mode.GetCharacterName(), "Ana the Second");
    EXPECT_EQ(mode.GetUserName(), "ana");
    EXPECT_EQ(galaxySetup->shows, 1);
}

TEST_F(LarkmoorWndTest, ThePostingLoginKeepsTheNameAndAsksForThePassword) {
    CLarkmoorLoginWnd* login = ranking->GetLoginWnd(true);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->IsPosting());
    login->Show();
    EXPECT_EQ(login->GetDescriptionText(), GameString("LarkmoorLoginWnd", "EnterPassword"));
    auto* user = login->GetField(login->GetObjId("Larkmoor_Login_User_Value"));
    ASSERT_NE(user, nullptr);
    EXPECT_NE(user->GetFlags() & entryflag::ReadOnly, 0u);
}

TEST_F(LarkmoorWndTest, AfterAPostTheRankingScreenShowsTheCharacterJustPlayed) {
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    LogIn("ana", "s3cret");
    ASSERT_EQ(ranking->GetSelectedCharacter(), 11u);
    ranking->Hide(1);
    mode.SetCharacterId(12);
    ShellOnlineHooks hooks;
    hooks.ShowRankingAfterPost();
    EXPECT_TRUE(Shown(ranking.get()));
    EXPECT_EQ(ranking->GetSelectedCharacter(), 12u);
    EXPECT_EQ(Value("Larkmoor_Character_Name_Value"), "Ana the Second");
    // A refused login before a post queues the login in its posting mode, which the queue shows.
    Shell().popups = std::make_unique<PopupManager>();
    hooks.QueueLogInForPostPopup();
    CLarkmoorLoginWnd* posting = ranking->GetLoginWnd(true);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupLogin);
    Shell().popups->Update();
    EXPECT_TRUE(Shown(posting));
    EXPECT_EQ(Shell().popups->GetCurrentWindow(), posting);
    EXPECT_EQ(posting->GetDescriptionText(), GameString("LarkmoorLoginWnd", "EnterPassword"));
    posting->Hide(1);
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->Count(), 0u);
    Shell().popups.reset();
    InstallFrontEndScreens(nullptr);
}

TEST_F(LarkmoorWndTest, TheLoadingScreenCoversALoginUntilItEndsAndATimeOutIsToldOnTheErrorLine) {
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    link.CreateLoadingScreen();
    // The service takes the key request and never answers it.
    nettest::HttpReply silent;
    silent.hang = true;
    service.rawReplies["InitRequestData"] = silent;
    ranking->ShowScreen(false, true);
    CLarkmoorLoginWnd& login = *ranking->GetLoginWnd(false);
    login.SetFieldText(login.GetObjId("Larkmoor_Login_Password_Value"), "s3cret");
    Click(login, login.GetObjId("Larkmoor_Login_Login_Button"));
    GameProcessManager().UpdateProcesses(16);
    ASSERT_FALSE(link.IsLoadingScreenIdle()) << "the loading screen shows while the login runs";
    CLoadSaveWnd* box = link.GetLoadingScreen()->GetWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsHiddenInTree(), 0);
    EXPECT_EQ(box->GetFieldText(box->GetObjId("Loading_Bottom_Title")),
              GameString("LarkmoorConnectProgressDlg", "ConnectingTitle"));
    // Its texts draw through its own sprite here, as through the desktop's in the program.
    ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
    WriteShot(*GetDesktopWindow(), "LarkmoorConnecting.png");

    // Past the download's time limit the exchange is stopped: the screen goes and the login says so.
    GameProcessManager().UpdateProcesses(CLarkmoorDownloadPlayerDataProcess::kTimeLimitMs + 1);
    ASSERT_NO_FATAL_FAILURE(AwaitLogin(login));
    EXPECT_EQ(login.GetResult(), kLarkmoorTimeout);
    EXPECT_TRUE(link.IsLoadingScreenIdle());
    EXPECT_FALSE(Shown(box));
    EXPECT_TRUE(Shown(&login));
    EXPECT_EQ(login.GetDescriptionText(), GameString("LarkmoorLoginWnd", "ErrorLarkmoorTimeout"));
    link.DestroyLoadingScreen();
    InstallFrontEndScreens(nullptr);
}

// While the service holds the login up, the loading screen's Cancel stops it at once: the screen
// goes, the login stands as it was (no error line) and takes another try, which the service
// answers.
TEST_F(LarkmoorWndTest, CancelOnTheLoadingScreenStopsASlowLoginAtOnce) {
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    link.CreateLoadingScreen();
    nettest::HttpReply silent;
    silent.hang = true;
    service.rawReplies["InitRequestData"] = silent;
    ranking->ShowScreen(false, true);
    CLarkmoorLoginWnd& login = *ranking->GetLoginWnd(false);
    login.SetFieldText(login.GetObjId("Larkmoor_Login_User_Value"), "ana");
    login.SetFieldText(login.GetObjId("Larkmoor_Login_Password_Value"), "s3cret");
    Click(login, login.GetObjId("Larkmoor_Login_Login_Button"));
    GameProcessManager().UpdateProcesses(16);
    CLoadSaveWnd* box = link.GetLoadingScreen()->GetWindow();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(link.IsLoadingScreenIdle());
    const uint32_t cancel = box->GetObjId("Loading_Cancel_Button");
    ASSERT_NE(cancel, 0u);
    ASSERT_TRUE(Shown(box->GetField(cancel))) << "the loading screen offers no Cancel";
    EXPECT_EQ(box->GetFieldText(cancel), GameString("LoadingWnd", "CancelBtn"));
    ASSERT_EQ(box->CreateSprite(device.Get()), gfx::kOk);
    WriteShot(*GetDesktopWindow(), "LarkmoorConnectingCancel.png");
    // Held up for a while, well short of the time limit.
    for (int i = 0; i < 5; ++i) {
        GameProcessManager().UpdateProcesses(16);
    }
    ASSERT_TRUE(login.IsWaiting());
    const auto before = std::chrono::steady_clock::now();
    Click(*box, cancel);
    EXPECT_FALSE(Shown(box->GetField(cancel)));
    GameProcessManager().UpdateProcesses(16);
    ASSERT_NO_FATAL_FAILURE(AwaitLogin(login));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
    EXPECT_EQ(login.GetResult(), kLarkmoorCancelled);
    EXPECT_TRUE(link.IsLoadingScreenIdle());
    EXPECT_FALSE(Shown(box));
    EXPECT_TRUE(Shown(&login));
    EXPECT_EQ(login.GetDescriptionText(), GameString("LarkmoorLoginWnd", "Description"));
    // The next try, the service answering, logs in.
    service.rawReplies.clear();
    Click(login, login.GetObjId("Larkmoor_Login_Login_Button"));
    ASSERT_NO_FATAL_FAILURE(AwaitLogin(login));
    EXPECT_EQ(login.GetResult(), kLarkmoorSuccess);
    // A loading screen that offers no Cancel (a game's start) shows no button.
    link.SetupLoadingScreen("Loading", "", false, "", false);
    link.ShowLoadingScreen();
    EXPECT_FALSE(Shown(box->GetField(cancel)));
    link.CloseLoadingScreen();
    link.DestroyLoadingScreen();
    InstallFrontEndScreens(nullptr);
}

// Escape on the loading screen that shows "Connecting" does what its Cancel does, even with the
// login's password field last typed into: the login stands as it was and takes another try.
TEST_F(LarkmoorWndTest, EscapeOnTheLoadingScreenStopsASlowLoginAsItsCancelDoes) {
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    link.CreateLoadingScreen();
    GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
    nettest::HttpReply silent;
    silent.hang = true;
    service.rawReplies["InitRequestData"] = silent;
    ranking->ShowScreen(false, true);
    CLarkmoorLoginWnd& login = *ranking->GetLoginWnd(false);
    ASSERT_EQ(login.CreateSprite(device.Get()), gfx::kOk);
    login.SetFieldText(login.GetObjId("Larkmoor_Login_User_Value"), "ana");
    ASSERT_TRUE(ClickControl(login, "Larkmoor_Login_Password_Value"));
    ASSERT_TRUE(TypeText("s3cret"));
    ASSERT_TRUE(ClickControl(login, "Larkmoor_Login_Login_Button"));
    GameProcessManager().UpdateProcesses(16);
    CLoadSaveWnd* box = link.GetLoadingScreen()->GetWindow();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(link.IsLoadingScreenIdle());
    ASSERT_TRUE(box->OffersCancel());
    ASSERT_TRUE(login.IsWaiting());
    ASSERT_TRUE(KeyPress(SDLK_ESCAPE));
    EXPECT_FALSE(box->OffersCancel()) << "Escape did not cancel";
    GameProcessManager().UpdateProcesses(16);
    ASSERT_NO_FATAL_FAILURE(AwaitLogin(login));
    EXPECT_EQ(login.GetResult(), kLarkmoorCancelled);
    EXPECT_TRUE(link.IsLoadingScreenIdle());
    EXPECT_FALSE(Shown(box));
    EXPECT_TRUE(Shown(&login));
    // Without a Cancel on offer Escape is not the loading screen's.
    EXPECT_NE(GetFocusWindow(), box);
    GetDesktopWindow()->SetEventCallback(nullptr);
    link.DestroyLoadingScreen();
    InstallFrontEndScreens(nullptr);
}

TEST(LarkmoorMoralityTest, TheBandsOfTheMoralityTexts) {
    const std::pair<uint32_t, const char*> cases[] = {{100, "Alignment0"}, {99, "Alignment0"}, {98, "Alignment1"},
                                                      {60, "Alignment1"},  {59, "Alignment2"}, {41, "Alignment2"},
                                                      {40, "Alignment3"},  {1, "Alignment3"},  {0, "Alignment4"}};
    for (const auto& [morality, key] : cases) {
        EXPECT_STREQ(CLarkmoorWnd::MoralityKey(morality), key) << morality;
    }
}
} // namespace
