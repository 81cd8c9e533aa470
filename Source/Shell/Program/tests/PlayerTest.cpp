// The scripted player: the whole program, started through its own entry on the game's content and
// stepped frame by frame, played from the title screen with SDL events pushed into its loop at the
// controls' places on screen. Each step checks what the model says and leaves a screenshot in the
// build folder (shots/player).
#include "ScriptedPlayer.h"
#include "PlayerGame.h"
#include "ShellTestSupport.h"
#include "TestRankingService.h"

#include "Battles/GameFlowHooks.h"
#include "Core/FileVersions.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/TurnWorkers.h"
#include "Shell/ShellInput.h"
#include "Graphics/Starbox.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/OverlayWrapper.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/IniProfile.h"
#include "Platform/Os/Paths.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Foundation/PropertyBucket.h"
#include "Rules/RaceConfig.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Saves/SaveGameManager.h"
#include "Shell/FrameDriver.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Civs/TradeOffer.h"
#include "Screens/Diplomacy/ForeignWnd.h"
#include "Screens/Diplomacy/TradeAmountPopup.h"
#include "Screens/Diplomacy/TradeWnd.h"
#include "Screens/Planets/PlanetImprovementEntryWnd.h"
#include "Screens/Planets/PlanetWnd.h"
#include "Screens/Planets/StarportWnd.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ResearchTechItemEntry.h"
#include "Screens/Research/ResearchWnd.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipYardWnd.h"
#include "Screens/Ships/StackedEntryWnd.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/TextureCache.h"
#include "Window/FormattedTextWin.h"
#include "Window/ListBoxWin.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest-spi.h>

#include <SDL.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The premade race's game: a ship sent across the map, a few turns, a save from the game menu, one
// more turn, the save loaded back from the menu with the same date, treasury and population, names
// and ship counters; in the loaded game the ship arrives, a colony ship is bought and a planet
// settled; then End Turn to turn 100 with the autosave, and the first empire met spoken to
// (HALVANE_PLAYER_TURNS sets another last turn for a quicker run by hand). At every End Turn the
// player's ships with a destination come nearer to it.
TEST_F(PlayerTest, APremadeRaceSavesLoadsBackSettlesAPlanetAndPlaysToTurnOneHundred) {
    ASSERT_NO_FATAL_FAILURE(PlayToRacePage(true));
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    // The race page names the race the portrait stands for; the designer opens on it.
    MWin* shownName = player.FindControl("Name_Value");
    ASSERT_NE(shownName, nullptr);
    const std::string raceName = shownName->GetText();
    EXPECT_FALSE(raceName.empty());
    player.Shot("race-page");
    ASSERT_TRUE(player.ClickControl("Next"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    EXPECT_EQ(empireName, raceName);
    ASSERT_NO_FATAL_FAILURE(ExpectNewGame(raceName));

    const PlayerStanding first = ReadStanding();
    player.Shot("map-first-turn");
    ASSERT_NO_FATAL_FAILURE(ExpectMapOpensOnCapital(true));
    ASSERT_NO_FATAL_FAILURE(WriteFuzzSeed());
    std::printf("[ player ] map on the first turn: %.1f frames a second\n", MeasureMapFrameRate(20));
    // A click on the capital on the map selects it.
    classPlanet* capital = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0);
    ASSERT_NE(capital, nullptr);
    int32_t capitalX = 0, capitalY = 0;
    ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &capitalX, &capitalY)) << "the capital is off the map";
    ASSERT_TRUE(player.ClickMap(capitalX, capitalY));
    EXPECT_EQ(GetGalaxy()->selectedPlanet, capital)
        << "the click at (" << capitalX << ", " << capitalY << ") did not select the capital";
    player.Shot("capital-selected");
    // The title's button is gone with the title: the player's hand finds nothing to press.
    EXPECT_NONFATAL_FAILURE(player.ClickControl("NewGame_Btn", 1), "NewGame_Btn is not shown");

    // The budget: the research slider's thumb dragged to the middle on the domestic screen's economy
    // page gives research a share of the spending.
    classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    const int32_t researchShare = civ->GetResearchShare();
    ASSERT_TRUE(player.ClickControl("MainDomesticBtn"));
    ASSERT_TRUE(player.DragSlider("Economic_Research_Slider", 0.5f));
    EXPECT_GT(civ->GetResearchShare(), researchShare) << "the research slider gave research nothing";
    // Military down to nothing and social up to the middle: the colonies' social spending builds
    // their improvements.
    ASSERT_TRUE(player.DragSlider("Economic_Military_Slider", 0.0f));
    ASSERT_TRUE(player.DragSlider("Economic_Social_Slider", 0.5f));
    EXPECT_GT(civ->socialShare, 0) << "the social slider gave the colonies nothing to build with";
    EXPECT_GT(civ->GetResearchShare(), 0) << "the social slider took research's share";
    std::printf("[ player ] budget: military %d, social %d, research %d\n", civ->militaryShare, civ->socialShare,
                civ->researchShare);
    player.Shot("budget");
    ASSERT_TRUE(player.ClickControl("Domestic_Done_Button"));

    // A ship sent across the map travels on over the turns that follow, through the save and the
    // load below.
    SentShip sent;
    ASSERT_NO_FATAL_FAILURE(SendAShip(&sent));
    ASSERT_NO_FATAL_FAILURE(PlayTurns(2));
    EXPECT_EQ(ReadStanding().turn, first.turn + 2);
    player.Shot("map-after-two-turns");

    // Saved from the game menu, one more turn played, then the save loaded back from the menu.
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.WaitForPopup(ScriptedPlayer::kControlWaitFrames));
    EXPECT_EQ(GetPopupManager()->GetCurrentKind(), kPopupOptions);
    player.Shot("game-menu");
    const PlayerStanding saved = ReadStanding();
    const std::string namesAndCounters = NamesAndCounters();
    ASSERT_NE(PlayerShipWithId(sent.id), nullptr);
    ASSERT_TRUE(PlayerShipWithId(sent.id)->HasOrders()) << "the ship sent is still on its way as the game is saved";
    ASSERT_TRUE(player.ClickControl("Options_Button_Save"));
    std::vector<SaveListing> saves;
    ASSERT_TRUE(player.StepUntil(
        [&] {
            saves.clear();
            Shell().saveGames->ScanSaveGameFolder([&](const SaveListing& save) { saves.push_back(save); });
            return !saves.empty();
        },
        kTurnFrames))
        << "the game menu's Save wrote no saved game";
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    ASSERT_NE(ReadStanding(), saved);

    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Load"));
    ASSERT_NE(player.WaitForControl("SaveGames_Button_Load"), nullptr) << "the menu's Load opened no save list";
    player.Shot("load-screen");
    // The save list covers the middle of the map: a click there cannot reach it.
    EXPECT_NONFATAL_FAILURE(player.ClickMap(512, 384), "the map is not under (512, 384)");
    ASSERT_TRUE(player.ClickListEntry("SaveGames_ListBox_Back", 0));
    ASSERT_TRUE(player.ClickControl("SaveGames_Button_Load"));
    ASSERT_TRUE(player.StepUntil(
        [&] {
            player.AnswerPopups(0, 1, &answered);
            MWin* endTurn = player.FindControl("MainTurnBtn");
            return HasFailure() || (IsGameInProgress() && GetGalaxy() != nullptr && GetGalaxy()->turn == saved.turn &&
                                    endTurn != nullptr && endTurn->IsDisabled() == 0);
        },
        kNewGameFrames))
        << "the saved game was not loaded back";
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(ReadStanding(), saved);
    // The loaded game gives back the civilizations' names and the counters that number new ships,
    // as the saved one had them (read once the turn's passes the load started are done).
    ASSERT_TRUE(player.StepUntil([] { return GetGalaxy()->aiDone.load() != 0 && GetGalaxy()->cultureDone.load() != 0; },
                                 kTurnFrames));
    EXPECT_EQ(NamesAndCounters(), namesAndCounters);
    // The turns go on from the loaded game: its ships with a destination come nearer at each.
    NoteShipsUnderway();
    player.Shot("map-loaded");
    ASSERT_NO_FATAL_FAILURE(ExpectMapOpensOnCapital(false));
    // A loaded game opens as a new one does, with the journal's page: the player reads it.
    ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered)) << "the loaded game's popups never ended";

    // Research chosen and an improvement queued on the capital; both finish over the End Turns of
    // the steps that follow.
    const double screensCpu = ProcessCpuSeconds();
    // A weapon technology: once known, the player's designs are redone with its weapon.
    int32_t techId = -1, researchTurns = 0;
    ASSERT_NO_FATAL_FAILURE(
        ChooseResearch([](const std::string& name) { return name == "Mass Driver Theory"; }, &techId, &researchTurns));
    EXPECT_LT(GetGalaxy()->turn + researchTurns + kResearchSlackTurns, 100) << "the research would not end by turn 100";
    // Talks with other empires need the translator (and two technologies before it): once the
    // warship is bought the player puts all the money on research and chooses them in turn.
    const int32_t translator = ScriptedPlayer::PlayerCivilization()->FindTreeTechId("UniversalTranslator");
    std::printf("[ player ] the translator alone would take %d turns\n",
                translator >= 0 ? ScriptedPlayer::PlayerCivilization()->GetTurnsToResearch(translator) : -1);
    const int32_t researchDue = GetGalaxy()->turn + researchTurns;
    SurfacePos improvementTile;
    ASSERT_NO_FATAL_FAILURE(QueueAnImprovementOnTheCapital(&improvementTile));
    std::printf("[ player ] research and colony screens: %.1f CPU seconds\n", ProcessCpuSeconds() - screensCpu);

    ASSERT_NO_FATAL_FAILURE(SeeTheShipArrive(sent));
    classStarShip* colonyShip = nullptr;
    ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(
        [](const classShipTypes& design) { return design.GetName() == "ColonyShip"; }, "colony-ship", &colonyShip));
    ASSERT_NO_FATAL_FAILURE(ColoniseAPlanet(colonyShip));
    ASSERT_NO_FATAL_FAILURE(PlayUntilBuilt(improvementTile, kBuildTurns));

    // On with End Turn, the popups answered as they come.
    int32_t lastTurn = 100;
    if (const char* turns = std::getenv("HALVANE_PLAYER_TURNS"); turns != nullptr && *turns != '\0') {
        lastTurn = std::atoi(turns);
    }
    // The first empire met greets the player: the player speaks to it, which opens the trade
    // screen with it (or its refusal when the player has no translator), and leaves with Done.
    classCivilization* loaded = ScriptedPlayer::PlayerCivilization();
    int32_t metSlot = -1;
    std::string afterSpeaking;
    bool reportRead = false;
    player.SetPopupAnswerer([&](const std::string& popup) {
        if (popup == "QuarterlyWnd" && !reportRead) {
            // The quarterly report holds the turn until it is read: End Turn cannot be pressed under
            // it (a press there would be taken and dropped, and the turn would never end).
            reportRead = true;
            player.Shot("quarterly-report");
            const int32_t turn = GetGalaxy()->turn;
            EXPECT_NONFATAL_FAILURE(player.ClickControl("MainTurnBtn", 1), "MainTurnBtn stays disabled");
            EXPECT_EQ(GetGalaxy()->turn, turn);
            EXPECT_EQ(GetGalaxy()->endTurnRequested, 0);
            return false;
        }
        if (popup == "AlienMsgWnd" && metSlot < 0 && player.IsShown("AlienMsgWnd_SpeakToBtn")) {
            for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
                metSlot = slot != g_currentPlayer && loaded->hasMet[static_cast<size_t>(slot)] != 0 ? slot : metSlot;
            }
            EXPECT_GE(metSlot, 0) << "a greeting from an empire the model has not met";
            // The autosave's screen may cover the greeting for a while: the player waits for it.
            player.StepUntil([&] { return player.IsReachable("AlienMsgWnd_SpeakToBtn"); }, kTurnFrames);
            player.Shot("greeting");
            afterSpeaking = "nothing";
            return player.ClickControl("AlienMsgWnd_SpeakToBtn", 1);
        }
        if (afterSpeaking == "nothing") {
            afterSpeaking = popup;
            player.Shot("after-speaking-" + popup);
        }
        return false;
    });
    // An autosave is written once the interval the game counts down has run out.
    const int32_t autosaveTurn = GetGalaxy()->turn + GetGalaxy()->autosaveCountdown + 1;
    std::printf("[ player ] autosave every %d turns, expected by turn %d\n", GetGalaxy()->autosaveInterval,
                autosaveTurn);
    int32_t researchedOn = -1;
    classStarShip* warship = nullptr;
    while (GetGalaxy()->turn < lastTurn) {
        ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
        if (researchedOn < 0 && loaded->HasTech(techId)) {
            researchedOn = GetGalaxy()->turn;
            player.Shot("researched");
        }
        if (researchedOn >= 0 && warship == nullptr && GetGalaxy()->turn < lastTurn) {
            // The player's designs carry the new weapon now: a warship armed with it is bought at the
            // capital's starport and flies from the next turn. The turn's reports are read first.
            ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(
                [](const classShipTypes& design) { return design.HasComponentNamed(kNewWeapon) != 0; }, "warship",
                &warship));
            EXPECT_GT(warship->pShipType->GetAttack(-1), 0.0f) << DescribeShip(*warship);
            EXPECT_EQ(warship->GetOwner(), g_currentPlayer);
            // Then all the money on research, towards talks with the empires.
            ASSERT_TRUE(player.ClickControl("MainDomesticBtn"));
            ASSERT_TRUE(player.DragSlider("Economic_Social_Slider", 0.0f));
            ASSERT_TRUE(player.DragSlider("Economic_Research_Slider", 1.0f));
            ASSERT_TRUE(player.ClickControl("Domestic_Done_Button"));
        }
        if (warship != nullptr && !loaded->HasTechNamed("UniversalTranslator") && GetGalaxy()->turn < lastTurn) {
            ASSERT_NO_FATAL_FAILURE(ResearchTowardsTalks());
        }
        if (GetGalaxy()->turn % 25 == 0) {
            player.Shot("map-turn-" + std::to_string(GetGalaxy()->turn));
        }
        if (GetGalaxy()->turn % 50 == 0) {
            ASSERT_NO_FATAL_FAILURE(WriteFuzzSeed());
        }
        if (GetGalaxy()->turn == autosaveTurn) {
            ExpectAutosave();
        }
    }
    player.SetPopupAnswerer(nullptr);
    EXPECT_TRUE(reportRead || GetGalaxy()->turn < kQuarterlyReportTurn)
        << "no quarterly report by turn " << GetGalaxy()->turn;
    // The chosen technology is known by the turn its research money made it due (and the news
    // announced it).
    std::printf("[ player ] technology due on turn %d, known on turn %d\n", researchDue, researchedOn);
    if (GetGalaxy()->turn >= researchDue + kResearchSlackTurns) {
        EXPECT_GE(researchedOn, 0) << "the technology was not researched by turn " << GetGalaxy()->turn;
        EXPECT_LE(researchedOn, researchDue + kResearchSlackTurns);
        EXPECT_NE(std::find(answered.begin(), answered.end(), "HeadlineWnd"), answered.end())
            << "no research headline announced it";
        EXPECT_NE(warship, nullptr) << "no warship with the new weapon was bought";
    }
    std::printf("[ player ] met slot %d on the way; speaking to it brought %s\n", metSlot, afterSpeaking.c_str());
    // With the translator known the player opens talks with an empire met and offers a gift.
    if (GetGalaxy()->turn >= kTalksTurn) {
        EXPECT_TRUE(loaded->HasTechNamed("UniversalTranslator")) << "no translator by turn " << GetGalaxy()->turn;
        EXPECT_GE(metSlot, 0) << "no empire met by turn " << GetGalaxy()->turn;
    }
    if (metSlot >= 0 && loaded->HasTechNamed("UniversalTranslator")) {
        ASSERT_NO_FATAL_FAILURE(OfferAGiftInTalks());
    }
    if (metSlot >= 0) {
        EXPECT_NE(loaded->GetRelation(metSlot), kRelationNotMet);
        EXPECT_FALSE(afterSpeaking.empty() || afterSpeaking == "nothing") << "speaking to the empire showed nothing";
    }
    std::printf("[ player ] map on turn %d: %.1f frames a second\n", GetGalaxy()->turn, MeasureMapFrameRate(20));
    saves.clear();
    Shell().saveGames->ScanSaveGameFolder([&](const SaveListing& save) { saves.push_back(save); });
    std::printf("[ player ] saved games on turn %d: %zu\n", GetGalaxy()->turn, saves.size());
    ReportTurns();
}

// The custom slot of the race page: the designer opens on a new race, the player names the empire
// with the keyboard, and Done takes the race into the new game.
// A ranked game from the title screen: the login, the ranking screen's Play, the smallest galaxy,
// a premade race and two opponents; conceded at once from the game menu, its outcome posted to
// the ranking service on this machine, which then shows on the ranking screen.
TEST_F(PlayerTest, ARankedGameFromTheTitleScreenIsConcededAndItsOutcomePosted) {
    TestRankingService service;
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitleWith(service));
    ASSERT_TRUE(player.ClickControl("Larkmor_Btn"));
    ASSERT_NO_FATAL_FAILURE(LogIn(kRankedUser, kRankedPassword));
    ASSERT_NE(player.WaitForControl("Larkmoor_Play_Button", kNewGameFrames), nullptr)
        << "the login did not lead to the ranking screen's Play";
    player.Shot("ranking");
    ASSERT_TRUE(player.ClickControl("Larkmoor_Play_Button"));
    ASSERT_EQ(GetGameModeInfo()->GetMode(), kGameModeRanked);
    ASSERT_NO_FATAL_FAILURE(SetUpTheSmallestGalaxy());
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    ASSERT_TRUE(player.ClickControl("Next"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    EXPECT_EQ(GetGalaxy()->invalidDataFlag, 0) << "the ranked rule set's digest differs from the program's";
    player.Shot("ranked-map");

    ASSERT_NO_FATAL_FAILURE(RetireAndPost(service, kNewGameFrames));
    ASSERT_NO_FATAL_FAILURE(ExpectPosted(service, kRankedPassword));
    EXPECT_EQ(GetGameModeInfo()->GetCharacterId(), 11);
}

// A tournament game from the title screen: the ranking service's login, its Play, the tournaments
// screen's Play with the shipped tournament, the race designer's Done, the game on the map with the
// tournament's rule set (the title screen left behind, not showing through the game menu); conceded
// at once, the lost mission leads back to the title screen: a tournament's outcome is posted once its
// missions are done.
TEST_F(PlayerTest, ATournamentGameFromTheTitleScreenIsConcededAndLeadsBackToTheTitle) {
    TestRankingService service;
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitleWith(service));
    ASSERT_TRUE(player.ClickControl("Tournament_Btn"));
    ASSERT_NO_FATAL_FAILURE(LogIn(kRankedUser, kRankedPassword));
    ASSERT_NE(player.WaitForControl("Larkmoor_Play_Button", kNewGameFrames), nullptr)
        << "the login did not lead to the ranking screen's Play";
    ASSERT_EQ(GetGameModeInfo()->GetMode(), kGameModeTournament);
    ASSERT_TRUE(player.ClickControl("Larkmoor_Play_Button"));
    ASSERT_NE(player.WaitForControl("Tournament_Play_Button"), nullptr) << "the tournaments screen did not open";
    player.Shot("tournaments");
    ASSERT_TRUE(player.ClickControl("Tournament_Play_Button"));
    ASSERT_EQ(GetGameModeInfo()->GetMode(), kGameModeTournament);
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName, false));
    EXPECT_EQ(GetGalaxy()->invalidDataFlag, 0) << "the ranked rule set's digest differs from the program's";
    ASSERT_NE(GetGalaxy()->campaign, nullptr);
    player.Shot("tournament-map");

    ASSERT_NO_FATAL_FAILURE(RetireAndPost(service, kNewGameFrames, false));
    ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr)
        << "the lost mission did not lead to the title";
    player.Shot("title-after-tournament");
    EXPECT_EQ(service.LastReport(), "");
    EXPECT_EQ(service.Problems(), std::vector<std::string>{});
}

TEST_F(PlayerTest, ACustomRaceNamedInTheDesignerStartsAGame) {
    ASSERT_NO_FATAL_FAILURE(PlayToRacePage());
    ASSERT_TRUE(player.ClickControl(kCustomRaceButton));
    player.Shot("race-page-custom");
    ASSERT_TRUE(player.ClickControl("Next"));
    MWin* empire = player.WaitForControl("CustomRace_Empire_Value");
    ASSERT_NE(empire, nullptr) << "the race designer did not open";
    ASSERT_TRUE(player.ClickControl("CustomRace_Empire_Value"));
    for (size_t i = empire->GetText().size(); i > 0; --i) {
        player.PressKey(SDLK_BACKSPACE);
    }
    player.TypeText(kTypedEmpireName);
    player.PressKey(SDLK_RETURN);
    EXPECT_EQ(empire->GetText(), kTypedEmpireName);
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    EXPECT_EQ(empireName, kTypedEmpireName);
    ASSERT_NO_FATAL_FAILURE(ExpectNewGame(kTypedEmpireName));
    player.Shot("map-custom-race");
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    player.Shot("map-custom-race-next-turn");

    // A saved game cut short, chosen from the game menu's Load: the player is told why, and the game
    // in play goes on as it was, End Turn and all.
    ASSERT_EQ(ShellSaves().SaveGame("Whole"), 1);
    std::string whole = TempFolder::ReadFile(os::ResolvePath(ShellSaves().GetFolder() + "\\Whole.sav"));
    ASSERT_GT(whole.size(), 1000u);
    {
        std::ofstream out(os::ResolvePath(ShellSaves().GetFolder() + "\\Cut.sav"), std::ios::binary);
        out.write(whole.data(), static_cast<std::streamsize>(whole.size() / 2));
    }
    const PlayerStanding inPlay = ReadStanding();
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Load"));
    ASSERT_NE(player.WaitForControl("SaveGames_Button_Load"), nullptr) << "the menu's Load opened no save list";
    // The newest file heads the list.
    ASSERT_TRUE(player.ClickListEntry("SaveGames_ListBox_Back", 0));
    ASSERT_TRUE(player.ClickControl("SaveGames_Button_Load"));
    // The game in play begins its interface again as after a load: its journal page, when it shows
    // first, is read before the refusal.
    ASSERT_TRUE(player.StepUntil(
        [this] {
            PopupManager* popups = GetPopupManager();
            if (popups->IsShowing() && popups->GetCurrentKind() != kPopupMessageBox) {
                player.AnswerPopups(0, 1, &answered);
            }
            return popups->IsShowing() && popups->GetCurrentKind() == kPopupMessageBox;
        },
        kTurnFrames))
        << "the refused load told the player nothing";
    MWin* text = player.FindControl("MessageBox_FText_Container");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetText().find("\"Cut\""), std::string::npos) << text->GetText();
    player.Shot("game-load-refused");
    ASSERT_TRUE(player.AnswerPopup());
    player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
    EXPECT_TRUE(IsGameInProgress());
    EXPECT_EQ(ReadStanding(), inPlay);
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    player.Shot("map-after-refused-load");

    // A second game begun from the title after the first, its planets and ships panel open: the new
    // game's screen shows nothing the first one left open, and the shipyard, looked at in the first,
    // holds none of its designs.
    ASSERT_TRUE(player.ClickControl("ShipYardBtn"));
    auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"));
    ASSERT_NE(yard, nullptr);
    ASSERT_NE(yard->GetShownDesign(), nullptr) << "the shipyard shows no design";
    ASSERT_TRUE(player.ClickControl("ShipYard_Button_Close"));
    // The empire screen's statistics page, looked at in the first game, names the first game's
    // empire; the second game's page names the second's.
    ASSERT_NO_FATAL_FAILURE(ExpectStatisticsPageNames(kTypedEmpireName));
    ASSERT_TRUE(player.ClickControl("ShipPlanetBtn"));
    ASSERT_NE(GetGameScreen()->GetPanelMode(), panelmode::None);
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Menu"));
    ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the menu did not lead to the title";
    ASSERT_TRUE(player.ClickControl("NewGame_Btn"));
    ASSERT_TRUE(player.ClickControl("Next"));
    ASSERT_NE(player.WaitForControl(kPremadeRacePortrait), nullptr) << "Next did not open the race page";
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    ASSERT_TRUE(player.ClickControl("Next"));
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    EXPECT_EQ(GetGameScreen()->GetPanelMode(), panelmode::None) << "the first game's panel is still open";
    EXPECT_EQ(yard->GetShownDesign(), nullptr) << "the shipyard still shows the first game's design";
    ISceneNode* leftModel = yard->GetModelView() != nullptr ? yard->GetModelView()->GetModelNode() : nullptr;
    EXPECT_EQ(leftModel, nullptr) << "the shipyard still holds the first game's model";
    if (leftModel != nullptr) {
        leftModel->Release();
    }
    player.Shot("map-second-game");
    ASSERT_NO_FATAL_FAILURE(ExpectStatisticsPageNames(ScriptedPlayer::PlayerCivilization()->displayName));
    // The second game plays as the first did: its computer empires plan from its first turn.
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    ReportTurns();
}

// QUICKSTART on the command line: no title, the game made at once from the preferences' setup (the
// smallest galaxy here) and shown on the map, the capital in its middle, the screen's controls
// answering the player's clicks; over the first turns the computer empires plan.
TEST_F(PlayerTest, QuickStartOpensANewGameOnTheMapAtOnce) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    EXPECT_NE(std::find(answered.begin(), answered.end(), "ResearchWnd"), answered.end())
        << "the research screen did not open by itself at the game's start";
    player.Shot("quickstart-map");
    EXPECT_FALSE(player.IsShown("NewGame_Btn")) << "a quick start shows the title";
    classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    ASSERT_NE(civ, nullptr) << "the quick start made no civilization for the player";
    EXPECT_NE(civ->currentResearch, -1) << "the research screen's first showing chose nothing";
    EXPECT_GT(civ->GetPopulation(), 0);
    EXPECT_EQ(GetGalaxy()->sectorsAcross, 3) << "the preferences' galaxy size was not taken";
    int32_t opponents = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        opponents += slot != g_currentPlayer && GetGalaxy()->GetCivilization(slot) != nullptr ? 1 : 0;
    }
    EXPECT_GT(opponents, 0) << "the quick start made no opponents";
    ASSERT_NO_FATAL_FAILURE(ExpectMapOpensOnCapital(true));
    // The game menu opens from its button and closes again.
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.WaitForPopup(ScriptedPlayer::kControlWaitFrames)) << "the game menu did not open";
    EXPECT_EQ(GetPopupManager()->GetCurrentKind(), kPopupOptions);
    player.Shot("quickstart-game-menu");
    ASSERT_TRUE(player.ClickControl("Options_Done_Button"));
    EXPECT_TRUE(player.StepUntil([] { return !GetPopupManager()->IsShowing(); }, ScriptedPlayer::kControlWaitFrames))
        << "the game menu's Done did not close it";
    ASSERT_NO_FATAL_FAILURE(PlayTurns(2));
    player.Shot("quickstart-after-two-turns");
    ReportTurns();
    // End Turn pressed once the turn has been looked at (the popups answered, the computer players'
    // planning done): nothing of the turn is shown on the map with the playback off, so the whole
    // turn, the computer players' moves and the field work they hand to the main thread included,
    // runs within the click's frame and the next turn takes input after it.
    IniSettings& prefs = GameFolders().Preferences();
    prefs.SetInt("GameOptions", "ViewAttacks", 0);
    prefs.SetInt("GameOptions", "ShowShipBattles", 0);
    ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
    ASSERT_TRUE(player.StepUntil(
        [] {
            const classGalaxy* galaxy = GetGalaxy();
            return galaxy->aiDone.load() == 1 && galaxy->cultureDone.load() == 1 && !GetPopupManager()->IsShowing();
        },
        kTurnFrames));
    const int32_t turn = GetGalaxy()->turn;
    // The button pressed and released through the window's input, with no frame stepped between
    // (the scripted player's click steps frames of its own).
    MWin* endTurn = player.FindControl("MainTurnBtn");
    ASSERT_NE(endTurn, nullptr);
    ASSERT_TRUE(player.IsReachable("MainTurnBtn"));
    const WindowRect& rect = endTurn->GetScreenRect();
    const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    player.MoveMouse(x, y);
    const uint64_t framesBefore = GetFrameCounters().frames;
    player.PushClickUnstepped(x, y);
    ASSERT_TRUE(player.StepFramesWhilePassesRun(1));
    EXPECT_TRUE(GetGalaxy()->turn > turn && GetGalaxy()->turnPhase == 0);
    EXPECT_EQ(GetFrameCounters().frames - framesBefore, 1u) << "End Turn drew frames in which nothing was shown";
}

// The computer players' planning pass, held on its thread until the test lets it go; the culture
// pass and the planning itself are the game's own.
class HeldWorkerPasses : public ITurnWorkerPasses {
public:
    explicit HeldWorkerPasses(ITurnWorkerPasses& game) : m_game(game) {}
    void RunComputerPlayerPass(classGalaxy& galaxy, const CWorkerSignal& stop) override {
        entered = true;
        while (held.load() && !stop.StopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_game.RunComputerPlayerPass(galaxy, stop);
    }
    void RunCultureDefectionPass(classGalaxy& galaxy, const CWorkerSignal& stop) override {
        m_game.RunCultureDefectionPass(galaxy, stop);
    }
    std::atomic<bool> held{true};
    std::atomic<bool> entered{false};

private:
    ITurnWorkerPasses& m_game;
};

// SDL events of the player's (mouse and keys) waiting in the window's queue.
int32_t QueuedPlayerInput() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_MULTIGESTURE);
}

// The computer players plan the turn just begun on their thread while the screens go on drawing;
// what the player does meanwhile waits, in its order, and so do the player's ships that carry
// orders over from the turn before: the planning sees the turn as it began, however long it takes
// on a busy machine, and the player's clicks and moves come after it. (Taken as they came, the
// player's orders and moves met the planning at whatever point the machine's pace put them.)
TEST_F(PlayerTest, ThePlayersInputAndShipsWaitForTheComputerPlayersPlanning) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    SentShip sent;
    ASSERT_NO_FATAL_FAILURE(SendAShip(&sent));
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    classStarShip* ship = PlayerShipWithId(sent.id);
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(ship->HasOrders() && !StandsOn(*ship, sent.column, sent.row))
        << "the ship sent should still be under way: " << DescribeShip(*ship);
    ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));

    classGalaxy* galaxy = GetGalaxy();
    ITurnWorkerPasses* game = galaxy->workerPasses;
    ASSERT_NE(game, nullptr);
    HeldWorkerPasses passes(*game);
    galaxy->workerPasses = &passes;
    // End Turn; the next turn begins and its planning is held.
    MWin* endTurn = player.FindControl("MainTurnBtn");
    ASSERT_NE(endTurn, nullptr);
    const WindowRect& rect = endTurn->GetScreenRect();
    const int32_t turn = galaxy->turn;
    player.PushClickUnstepped((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    for (int32_t frames = 0; frames < kTurnFrames && !(galaxy->turn > turn && passes.entered.load()); ++frames) {
        ASSERT_TRUE(player.StepFramesWhilePassesRun(1));
        if (GetPopupManager()->IsShowing() && galaxy->turn == turn) {
            ASSERT_TRUE(player.AnswerPopup());
        }
    }
    ASSERT_TRUE(galaxy->turn > turn && passes.entered.load()) << "the next turn's planning never began";
    const Vec3 where = ship->GetPosition();
    const int32_t moves = ship->nMovesLeft;
    // A click on End Turn while the planning runs: it waits in the window's queue.
    player.PushClickUnstepped((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const int32_t queued = QueuedPlayerInput();
    EXPECT_GE(queued, 2);
    ASSERT_TRUE(player.StepFramesWhilePassesRun(60));
    player.Shot("planning-held");
    EXPECT_TRUE(IsPlayerInputHeld());
    EXPECT_EQ(QueuedPlayerInput(), queued) << "the player's input was taken while the computer players planned";
    EXPECT_EQ(galaxy->turnPhase, 0);
    EXPECT_EQ(galaxy->endTurnRequested, 0) << "End Turn was taken while the computer players planned";
    EXPECT_TRUE(ship->GetPosition().x == where.x && ship->GetPosition().y == where.y && ship->nMovesLeft == moves)
        << "the ship moved on while the computer players planned: " << DescribeShip(*ship);
    // The planning let go: the input is taken in its order and the ship goes on.
    passes.held = false;
    ASSERT_TRUE(player.StepFrames(1));
    EXPECT_FALSE(IsPlayerInputHeld());
    ASSERT_TRUE(player.StepFrames(2));
    EXPECT_EQ(QueuedPlayerInput(), 0) << "the held input was never taken";
    galaxy->workerPasses = game;
    ASSERT_TRUE(player.StepUntil(
        [&] {
            player.AnswerPopups(0, 1, &answered);
            classStarShip* now = PlayerShipWithId(sent.id);
            return now == nullptr || now->GetPosition().x != where.x || now->GetPosition().y != where.y;
        },
        kTurnFrames))
        << "the ship did not go on once the planning was done";
}

// The shipped campaign's first mission from the title screen (Campaign, Play, the briefing's Play,
// the race designer's Done): its scenario's set-up is the game's, as the scenario file names it
// (its path written as the game writes its paths): the player's Dividez and the Vodo stand at the
// relation the file gives them.
TEST_F(PlayerTest, ACampaignMissionBeginsWithItsScenariosSetUp) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
    ASSERT_TRUE(player.ClickControl("Campaign_Btn"));
    ASSERT_NE(player.WaitForControl("Campaign_Play_Button"), nullptr) << "the campaign screen did not open";
    player.Shot("campaigns");
    ASSERT_TRUE(player.ClickControl("Campaign_Play_Button"));
    ASSERT_NE(player.WaitForControl("Campaign_Objectives_List", kNewGameFrames), nullptr) << "no briefing";
    player.Shot("briefing");
    ASSERT_TRUE(player.ClickControl("Campaign_Play_Button"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName, false));
    player.Shot("mission-map");
    const classGalaxy* galaxy = GetGalaxy();
    ASSERT_NE(galaxy->campaign, nullptr);
    // The file the mission's set-up names (the path as the game writes it).
    const std::string scenario = GameFlowHooks().SetupRecord()->scenarioPath;
    constexpr int32_t kDividez = 1, kVodo = 6;
    const int32_t written = os::ProfileGetInt(scenario, "Dividez", "Vodo", -99);
    ASSERT_NE(written, -99) << "the mission's scenario names no relation: " << scenario;
    const classCivilization* dividez = galaxy->GetCivilization(galaxy->raceSlot[kDividez]);
    const classCivilization* vodo = galaxy->GetCivilization(galaxy->raceSlot[kVodo]);
    ASSERT_NE(dividez, nullptr);
    ASSERT_NE(vodo, nullptr);
    EXPECT_EQ(dividez, ScriptedPlayer::PlayerCivilization());
    EXPECT_EQ(dividez->relations[static_cast<size_t>(vodo->slotIndex)], written)
        << "the scenario's set-up did not reach the mission";
    EXPECT_EQ(vodo->relations[static_cast<size_t>(dividez->slotIndex)], written);
}

// A game retired from the game menu, the end summary's Done, then the title's Quit: the program ends
// as the window's close ends it, the workers stopped and everything torn down before its loop ends
// (the title's quit once went straight to the loop, and the process aborted on the worker threads
// it left running).
TEST_F(PlayerTest, TheTitlesQuitAfterARetiredGameTearsTheProgramDown) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Retire"));
    ASSERT_TRUE(player.WaitForPopup(kTurnFrames));
    ASSERT_TRUE(player.ClickControl("MessageBox_Button_Cancel")) << "the yes-or-no question has no Yes";
    ASSERT_NE(player.WaitForControl("Summary_Done_Button", kTurnFrames), nullptr) << "no end summary";
    ASSERT_TRUE(player.ClickControl("Summary_Done_Button"));
    ASSERT_NO_FATAL_FAILURE(QuitAtTheTitle("title-after-retiring"));
}

// The large minimap, opened from the minimap's zoom button, stands over the map; a key that opens
// a screen while it shows (H the capital's colony screen, which comes as a popup of the queue; F3
// the research screen; F4 the domestic panel) brings that screen in front, the large minimap
// closed, and the screen's own button closes it again. (Left open, the dialog stood over the new
// screen and took every click meant for it: a colony screen shown so waited for good.)
TEST_F(PlayerTest, AScreenOpenedByKeyOverTheLargeMinimapComesInFront) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    classEditFieldWin* dialog = FindCreatedScreen("CMiniMapWnd");
    ASSERT_NE(dialog, nullptr);
    struct KeyCase {
        SDL_Keycode key;
        const char* name;
        const char* closeButton;
        bool popup;
    };
    const KeyCase cases[] = {
        {SDLK_h, "H", "Planet_Done_Button", true},
        {SDLK_F3, "F3", "Research_Done_Button", false},
        {SDLK_F4, "F4", "Domestic_Done_Button", false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(player.ClickControl("Main_MiniMap_Zoom_Bling"));
        ASSERT_TRUE(
            player.StepUntil([dialog] { return dialog->IsHiddenInTree() == 0; }, ScriptedPlayer::kControlWaitFrames))
            << "the zoom button did not open the large minimap";
        player.PressKey(c.key);
        if (c.popup) {
            ASSERT_TRUE(player.WaitForPopup(ScriptedPlayer::kControlWaitFrames)) << "the key opened no popup";
            EXPECT_EQ(GetPopupManager()->GetCurrentKind(), kPopupPlanet);
        }
        ASSERT_NE(player.WaitForControl(c.closeButton), nullptr) << "the key opened no screen";
        player.Shot(std::string("large-minimap-then-") + c.name);
        EXPECT_NE(dialog->IsHiddenInTree(), 0) << "the large minimap stayed open over the screen";
        ASSERT_TRUE(player.ClickControl(c.closeButton, 1));
        if (c.popup) {
            EXPECT_TRUE(
                player.StepUntil([] { return !GetPopupManager()->IsShowing(); }, ScriptedPlayer::kControlWaitFrames))
                << "Done did not close the colony screen";
        }
        // The research screen's first closing in a game shows the capital's colony screen.
        player.StepFrames(2);
        if (player.IsShown("Planet_Done_Button")) {
            ASSERT_TRUE(player.ClickControl("Planet_Done_Button"));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheMapBack(c.name));
    }
}

// A message of the model (a colony ship's unplaced module, queued as the game does) waits on the
// map for its OK; the player then opens the research screen with the main bar's button and a
// technology's details: the message box stays above both, its OK reached by a click, and the screens under it are
// closed by their own buttons after. (Covered by the details window, the box could not be answered
// where it stood, and the turn stayed blocked behind it.)
TEST_F(PlayerTest, AWaitingMessageStaysAboveTheScreensOpenedAfterIt) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    ShowUnplacedMessage(GetPlayerMessagePortrait(), "The colony ship has no place for its module.", "");
    ASSERT_TRUE(player.WaitForPopup(ScriptedPlayer::kControlWaitFrames)) << "the message did not show";
    ASSERT_EQ(GetPopupManager()->GetCurrentKind(), kPopupMessageBox);
    ASSERT_NE(player.WaitForControl("MessageBox_Button_OK"), nullptr);
    ASSERT_TRUE(player.ClickControl("MainTechBtn"));
    ASSERT_NE(player.WaitForControl("Research_Details_Button"), nullptr) << "Research opened no research screen";
    player.StepFrames(2);
    EXPECT_TRUE(player.IsReachable("MessageBox_Button_OK")) << "the research screen covers the message's OK";
    ASSERT_TRUE(player.ClickControl("Research_Details_Button"));
    classEditFieldWin* details = FindCreatedScreen("CTechDetailsWnd");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(
        player.StepUntil([details] { return details->IsHiddenInTree() == 0; }, ScriptedPlayer::kControlWaitFrames))
        << "Details opened no technology";
    player.StepFrames(2);
    player.Shot("message-above-the-details");
    EXPECT_TRUE(player.IsReachable("MessageBox_Button_OK")) << "the technology's details cover the message's OK";
    ASSERT_TRUE(player.ClickControl("MessageBox_Button_OK", 1));
    ASSERT_TRUE(player.StepUntil([] { return !GetPopupManager()->IsShowing(); }, ScriptedPlayer::kControlWaitFrames))
        << "OK did not answer the message";
    EXPECT_EQ(details->IsHiddenInTree(), 0) << "answering the message closed the details under it";
    ASSERT_TRUE(player.ClickControl("Tech_Details_Done_Button"));
    ASSERT_TRUE(player.ClickControl("Research_Done_Button"));
    // The research screen's first closing in a game shows the capital's colony screen.
    player.StepFrames(2);
    if (player.IsShown("Planet_Done_Button")) {
        ASSERT_TRUE(player.ClickControl("Planet_Done_Button"));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheMapBack("the research screen under the message"));
}

// The share of the map's pixels (the middle of the screen, below the status strip and above the
// console) that are not near black: the nebulae of the sky make most of them coloured.
// The nebulae of the map's sky: where each stands and its picture.
std::vector<std::pair<gfx::Matrix, int32_t>> NebulaeOfTheMap() {
    std::vector<std::pair<gfx::Matrix, int32_t>> nebulae;
    const CGameScreen* screen = GetGameScreen();
    const C3DWindow* view = screen != nullptr ? screen->GetMapView() : nullptr;
    if (const CStarbox* sky = view != nullptr ? view->GetSkyBox() : nullptr) {
        for (const CStarbox::Nebula& nebula : sky->GetNebulae()) {
            nebulae.emplace_back(nebula.world, nebula.texture);
        }
    }
    return nebulae;
}

double LitShareOfTheMap() {
    ShellState& shell = Shell();
    if (!shell.device || !shell.backBuffer) {
        ADD_FAILURE() << "no device";
        return 0.0;
    }
    gfx::SurfaceDesc desc;
    shell.backBuffer->GetDesc(&desc);
    gfx::Ref<gfx::Surface> shot;
    if (shell.device->CreateOffscreenPlainSurface(desc.width, desc.height, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem,
                                                  shot.Out()) != gfx::kOk ||
        shell.device->GetFrontBufferData(shot.Get()) != gfx::kOk) {
        ADD_FAILURE() << "the frame could not be read";
        return 0.0;
    }
    gfx::LockedRect locked;
    if (shot->LockRect(&locked, nullptr, gfx::lock::ReadOnly) != gfx::kOk) {
        ADD_FAILURE() << "the frame could not be read";
        return 0.0;
    }
    std::vector<uint32_t> row(desc.width);
    int64_t lit = 0, all = 0;
    for (uint32_t y = desc.height / 8; y < desc.height / 2; ++y) {
        gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch, row.data(),
                       desc.width);
        for (uint32_t x = desc.width / 4; x < desc.width * 3 / 4; ++x) {
            const uint32_t c = row[x];
            const uint32_t sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
            lit += sum > 24 ? 1 : 0;
            ++all;
        }
    }
    shot->UnlockRect();
    return all > 0 ? static_cast<double>(lit) / static_cast<double>(all) : 0.0;
}

// A game saved from the game menu, the menu's way back to the title, and the save loaded there from
// Save / Load: the map shows the sky's nebulae as the game did before (not a black sky), and the
// main screen keeps the tint of the player's race.
TEST_F(PlayerTest, AGameLoadedFromTheTitleKeepsItsSkyAndItsTint) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    player.StepFrames(4);
    player.Shot("before-save");
    const double skyBefore = LitShareOfTheMap();
    const std::vector<std::pair<gfx::Matrix, int32_t>> nebulaeBefore = NebulaeOfTheMap();
    ASSERT_FALSE(nebulaeBefore.empty()) << "the map's sky has no nebulae";
    // The player's colour: the race's interface colour, else its own colour.
    const classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    ASSERT_NE(civ, nullptr);
    const uint32_t raceTint =
        (civ->Race().interfaceColor != 0 ? civ->Race().interfaceColor : civ->raceColor) | 0xFF000000u;
    EXPECT_EQ(GetGameScreen()->GetTintColor(), raceTint) << "the new game's screen is not in the race's colour";
    EXPECT_GT(skyBefore, 0.1) << "the new game's sky shows no nebulae";
    const PlayerStanding saved = ReadStanding();

    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Save"));
    ASSERT_TRUE(player.StepUntil(
        [&] {
            bool any = false;
            Shell().saveGames->ScanSaveGameFolder([&](const SaveListing&) { any = true; });
            return any;
        },
        kTurnFrames))
        << "the game menu's Save wrote no saved game";
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Menu"));
    ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the menu did not lead to the title";
    ASSERT_TRUE(player.ClickControl("SaveGame_Btn"));
    ASSERT_NE(player.WaitForControl("SaveGames_Button_Load"), nullptr) << "Save / Load opened no save list";
    ASSERT_TRUE(player.ClickListEntry("SaveGames_ListBox_Back", 0));
    ASSERT_TRUE(player.ClickControl("SaveGames_Button_Load"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    EXPECT_EQ(ReadStanding(), saved);
    player.StepFrames(4);
    player.Shot("loaded-from-title");
    // The sky is made from the galaxy's own seed: the loaded game shows the nebulae it was saved with,
    // each where it was and of the same picture. (The lit share differs a little with the planets'
    // turn and the selection's marker.)
    const double skyAfter = LitShareOfTheMap();
    std::printf("[ player ] the sky's lit share: %.3f before saving, %.3f after the load\n", skyBefore, skyAfter);
    const std::vector<std::pair<gfx::Matrix, int32_t>> nebulaeAfter = NebulaeOfTheMap();
    ASSERT_EQ(nebulaeAfter.size(), nebulaeBefore.size());
    for (size_t i = 0; i < nebulaeAfter.size(); ++i) {
        EXPECT_EQ(nebulaeAfter[i].second, nebulaeBefore[i].second) << "nebula " << i << " has another picture";
        EXPECT_EQ(std::memcmp(&nebulaeAfter[i].first, &nebulaeBefore[i].first, sizeof(gfx::Matrix)), 0)
            << "nebula " << i << " stands elsewhere in the loaded game's sky";
    }
    EXPECT_NEAR(skyAfter, skyBefore, 0.05) << "the loaded game's sky is not the one it was saved with";
    EXPECT_EQ(GetGameScreen()->GetTintColor(), raceTint) << "the main screen lost the race's tint";
}

// The territory of every civilization shows on the map of a new game and, saved and loaded from
// the title, on the loaded game's map: the same bands, each on its own outline.
TEST_F(PlayerTest, AGameLoadedFromTheTitleShowsTheBordersItWasSavedWith) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[GalaxySetup]\nGalaxySize=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    player.StepFrames(4);
    const auto bands = [] {
        const CSectorMapper* mapper = GetGlobalSectorMapper();
        size_t outlines = 0;
        for (int32_t layer = 0; mapper != nullptr && layer < kZocLayers; ++layer) {
            outlines += mapper->GetZocMap().GetOutlines(layer).size();
        }
        return std::make_pair(outlines, GetGameScreen()->GetMapView()->ZoneOfControlNodes().size());
    };
    const std::pair<size_t, size_t> before = bands();
    player.Shot("new-game-borders");
    ASSERT_GT(before.first, 0u) << "the new game has no territory";
    EXPECT_EQ(before.second, before.first) << "the new game's map does not show its territory";

    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Save"));
    ASSERT_TRUE(player.StepUntil(
        [&] {
            bool any = false;
            Shell().saveGames->ScanSaveGameFolder([&](const SaveListing&) { any = true; });
            return any;
        },
        kTurnFrames))
        << "the game menu's Save wrote no saved game";
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.ClickControl("Options_Button_Menu"));
    ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the menu did not lead to the title";
    ASSERT_TRUE(player.ClickControl("SaveGame_Btn"));
    ASSERT_NE(player.WaitForControl("SaveGames_Button_Load"), nullptr) << "Save / Load opened no save list";
    ASSERT_TRUE(player.ClickListEntry("SaveGames_ListBox_Back", 0));
    ASSERT_TRUE(player.ClickControl("SaveGames_Button_Load"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    player.StepFrames(4);
    player.Shot("loaded-game-borders");
    EXPECT_EQ(bands(), before) << "the loaded game's map does not show the territory it was saved with";
    // Far enough out to see the capital's territory whole.
    const WindowRect& view = GetGameScreen()->GetMapView()->GetScreenRect();
    for (int32_t notch = 0; notch < 12; ++notch) {
        player.TurnWheel((view.left + view.right) / 2, (view.top + view.bottom) / 2, -1);
        ASSERT_NO_FATAL_FAILURE(WaitForTheZoomToRest());
    }
    player.Shot("loaded-game-borders-far");
}

// An install whose title layout file is damaged: the program says so and ends with an error code,
// never standing at a black screen. The game's content is mirrored by links, the one file cut short.
TEST_F(PlayerTest, ADamagedTitleLayoutEndsTheProgramWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(MirrorInstall());
    ASSERT_NO_FATAL_FAILURE(CutInstallFile("Screens/TitleWnd.dxpack", 300));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(RunUntilTheProgramEnds(kTitleFrames), 1) << "the program went on without its title screen";
    const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
    EXPECT_NE(log.find("TitleWnd.dxpack"), std::string::npos);
    EXPECT_NE(log.find("The title screen could not be made"), std::string::npos);
}

// An install whose galaxy setup page's layout file is damaged: New Game on the title would open a
// page without its controls, so the program names the file and ends with an error code.
TEST_F(PlayerTest, ADamagedScreenLayoutEndsTheProgramNamingTheFile) {
    ASSERT_NO_FATAL_FAILURE(MirrorInstall());
    ASSERT_NO_FATAL_FAILURE(CutInstallFile("Screens/GalaxyWnd.dxpack", 300));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the title never offered New Game";
    // The program ends in the frame after the click.
    EXPECT_NONFATAL_FAILURE(player.ClickControl("NewGame_Btn"), "the program's loop ended");
    EXPECT_EQ(LeaveEndedProgram(), 1);
    const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
    EXPECT_NE(log.find("The screen file screens\\GalaxyWnd.dxpack is missing or damaged"), std::string::npos)
        << LogLinesWith(log, "GalaxyWnd");
}

// The menu's click sound and the shipped campaign's picture left out of the install: the campaign
// screen opened from the title shows without them, each is named once in the log, and play goes on:
// Back leads to the title.
TEST_F(PlayerTest, AMissingSoundAndPictureAreNamedInTheLogAndPlayGoesOn) {
    ASSERT_NO_FATAL_FAILURE(MirrorInstall());
    ASSERT_NO_FATAL_FAILURE(CutInstallFile("Sfx/XR2_MainMenuClick1.wav", 0));
    ASSERT_NO_FATAL_FAILURE(CutInstallFile("Gfx/Loading/Loading01.png", 0));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NE(player.WaitForControl("Campaign_Btn", kTitleFrames), nullptr) << "the title never stood";
    ASSERT_TRUE(player.ClickControl("Campaign_Btn"));
    ASSERT_NE(player.WaitForControl("Campaign_Back_Button"), nullptr) << "the campaign screen did not open";
    player.Shot("campaign-without-its-picture");
    ASSERT_TRUE(player.ClickControl("Campaign_Back_Button"));
    EXPECT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "Back did not lead to the title";
    const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
    const std::string sound = "The sound XR2_MainMenuClick1 is not among the game's sound files";
    EXPECT_NE(log.find(sound), std::string::npos) << LogLinesWith(log, "sound");
    EXPECT_EQ(log.find(sound, log.find(sound) + 1), std::string::npos) << "the missing sound is named more than once";
    EXPECT_NE(log.find("Loading01.png is missing or damaged"), std::string::npos) << LogLinesWith(log, "Loading01");
}

// A preferences file cut short in a line among the user's settings: the program starts, tells the
// player which file once the title stands (and only once), uses the settings the file holds and
// keeps them in the file.
TEST_F(PlayerTest, ADamagedPreferencesFileIsNamedAtStartAndItsSettingsAreKept) {
    {
        std::ofstream out(UserFile("Prefs.ini"), std::ios::binary);
        out << "[Sound]\nMusicVolume=1234\n[GameOptions]\nTurnsBeforeAutoSaving=7\nShowQuarterlyRep";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(player.WaitForPopup(kTitleFrames)) << "the damaged preferences file was not told";
    EXPECT_EQ(GetPopupManager()->GetCurrentKind(), kPopupMessageBox);
    MWin* text = player.FindControl("MessageBox_FText_Container");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetText().find("Prefs.ini\" is damaged"), std::string::npos) << text->GetText();
    player.Shot("title-damaged-preferences");
    ASSERT_TRUE(player.AnswerPopup());
    EXPECT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the title screen did not come back";
    EXPECT_FALSE(player.WaitForPopup(30)) << "the message came again";
    EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "TurnsBeforeAutoSaving", 12), 7);
    EXPECT_EQ(ShellPreferences().GetInt("Sound", "MusicVolume", 8000), 1234);
    const std::string kept = TempFolder::ReadFile(UserFile("Prefs.ini"));
    EXPECT_NE(kept.find("TurnsBeforeAutoSaving=7"), std::string::npos) << kept;
    EXPECT_NE(kept.find("MusicVolume=1234"), std::string::npos) << kept;
    const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
    EXPECT_NE(log.find("Prefs.ini is damaged"), std::string::npos);
}

// A damaged saved game chosen on the title screen's Save / Load: the player is told which file and
// why, and the title screen comes back under the message, never an empty black screen.
TEST_F(PlayerTest, ADamagedSavedGameChosenOnTheTitleScreenIsRefusedWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the title never offered New Game";
    // A file that begins as a saved game of this version and stops part-way.
    std::string bytes(4096, '\0');
    const int32_t version = GetSaveVersion();
    std::memcpy(bytes.data(), &version, sizeof version);
    {
        std::ofstream out(os::ResolvePath(ShellSaves().GetFolder() + "\\Damaged.sav"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(player.ClickControl("SaveGame_Btn"));
    ASSERT_NE(player.WaitForControl("SaveGames_Button_Load"), nullptr) << "Save / Load opened no save list";
    ASSERT_TRUE(player.ClickListEntry("SaveGames_ListBox_Back", 0));
    ASSERT_TRUE(player.ClickControl("SaveGames_Button_Load"));
    ASSERT_TRUE(player.WaitForPopup(kTurnFrames)) << "the refused load told the player nothing";
    EXPECT_EQ(GetPopupManager()->GetCurrentKind(), kPopupMessageBox);
    MWin* text = player.FindControl("MessageBox_FText_Container");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetText().find("\"Damaged\""), std::string::npos) << text->GetText();
    EXPECT_NE(text->GetText().find("cut short"), std::string::npos) << text->GetText();
    player.Shot("title-load-refused");
    ASSERT_TRUE(player.AnswerPopup());
    EXPECT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the title screen did not come back";
    EXPECT_FALSE(IsGameInProgress());
    player.Shot("title-after-refused-load");
}

} // namespace

// A new game from the title as a new player meets it. The opponents page names each starting
// relation as the game itself names that relation (the one that starts a war says so), and its
// default meets the opponents as strangers, not at war. On the map, while nothing is researched,
// the research panel says so, and a click on it leads to a technology being researched. A tax rate
// the people cannot bear costs the capital a tenth of its people each turn, and the map marks the
// capital as unhappy.
TEST_F(PlayerTest, ANewGameNamesItsRelationsTellsOfIdleResearchAndMarksAnUnhappyCapital) {
    ASSERT_NO_FATAL_FAILURE(PlayToRacePage(false));
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    ASSERT_TRUE(player.ClickControl("Next"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName, true, [this] {
        auto* relations = dynamic_cast<SpinnerWin*>(player.FindControl("Relations_Spinner_Back"));
        ASSERT_NE(relations, nullptr);
        EXPECT_EQ(relations->GetIndex(), 0) << "the default relation";
        ASSERT_GT(relations->GetItemCount(), kRelationWar);
        for (int32_t level = 1; level < relations->GetItemCount(); ++level) {
            ASSERT_TRUE(player.ClickControl("Relations_Spinner_Back_Up"));
            ASSERT_EQ(relations->GetIndex(), level);
            EXPECT_STREQ(relations->GetText(), GameString("ForeignPolicy", FormatText("Relations_%lu", level).c_str()))
                << "the relation the page starts the game with at level " << level;
            if (level == kRelationWar) {
                player.Shot("relations-war");
            }
        }
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Relations_Spinner_Back"));
    }));
    classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    ASSERT_NE(civ, nullptr);
    auto expectNoWar = [civ](const char* when) {
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            const classCivilization* other = GetGalaxy()->GetCivilization(slot);
            if (other != nullptr && slot != civ->slotIndex) {
                EXPECT_NE(civ->GetRelation(slot), kRelationWar) << when << ": at war with " << other->name;
                EXPECT_NE(other->GetRelation(civ->slotIndex), kRelationWar) << when << ": " << other->name;
            }
        }
    };
    expectNoWar("the first turn");

    // The research panel says what research does.
    auto expectResearchPanel = [this, civ](const char* when) {
        MWin* name = player.FindControl("Main_Current_Tech_Name_Title");
        ASSERT_NE(name, nullptr) << when;
        const CTechTreeEntry* tech = civ->GetTechTree()->FindEntryByID(civ->currentResearch, true);
        EXPECT_EQ(name->GetText(), tech != nullptr ? tech->displayName : GameString("MainWnd", "NoResearchChosen"))
            << when;
    };
    ASSERT_NO_FATAL_FAILURE(expectResearchPanel("the first turn"));
    player.Shot("research-panel");
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    expectNoWar("after a turn");
    ASSERT_NO_FATAL_FAILURE(expectResearchPanel("after a turn"));
    if (civ->currentResearch == -1) {
        // The panel opens the research screen, whose first showing chooses a technology.
        ASSERT_TRUE(player.ClickControl("Main_Current_Tech_Name_Title"));
        ASSERT_NE(player.WaitForControl("Research_Done_Button"), nullptr) << "the panel opened no research screen";
        EXPECT_NE(civ->currentResearch, -1) << "the research screen chose nothing";
        player.Shot("research-chosen");
        ASSERT_TRUE(player.ClickControl("Research_Done_Button"));
        player.StepFrames(2);
        if (player.IsShown("Planet_Done_Button")) {
            ASSERT_TRUE(player.ClickControl("Planet_Done_Button"));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheMapBack("the research screen"));
        ASSERT_NO_FATAL_FAILURE(expectResearchPanel("after choosing"));
    }

    // The tax slider pushed far up: approval falls below a fifth and the capital loses a tenth of
    // its people at the End Turn; the map marks it unhappy.
    classPlanet* capital = civ->GetCapitalPlanet(0);
    ASSERT_NE(capital, nullptr);
    ASSERT_TRUE(player.ClickControl("MainDomesticBtn"));
    ASSERT_TRUE(player.DragSlider("Economic_Tax_Slider", 0.85f));
    EXPECT_GT(civ->taxRate, 80);
    ASSERT_TRUE(player.ClickControl("Domestic_Done_Button"));
    const int32_t before = capital->GetPopulation();
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    EXPECT_LT(capital->GetMorale(), 20);
    EXPECT_EQ(capital->GetPopulation(), before - before / 10);
    ISceneNode* graphic = nullptr;
    ASSERT_TRUE(GetGameScreen()->GetMapView()->FindGraphic(capital, &graphic, nullptr));
    auto* overlay = dynamic_cast<COverlayWrapper*>(graphic);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetNearIconFile(2), "LowMorale.PNG") << "the map does not mark the unhappy capital";
    player.Shot("unhappy-capital");
}

// The map's own controls through a player's clicks: Find picks the ships that await orders one
// after another, on the first turn and after a few; two ships sent to one tile show there as a stack
// ("Objects Here"), whose rows are picked one by one and formed into a fleet with Create Fleet; the
// planets list and the research screen, closed by their own buttons, open again at the next click.
TEST_F(PlayerTest, FindTheStackOfShipsAndThePanelsAnswerAPlayersClicks) {
    ASSERT_NO_FATAL_FAILURE(PlayToRacePage(false));
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    ASSERT_TRUE(player.ClickControl("Next"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);

    // Find: every press picks a ship that awaits orders, and the presses go round all of them.
    const auto awaiting = [galaxy] {
        return PlayerShipsWhere([galaxy](const classStarShip& ship) {
            return ship.IsActive() && !ship.IsStarbase() && ship.CanMove() && ship.bAutoPilot == 0 &&
                   !ship.IsOnTradeRoute() &&
                   std::find(galaxy->moveQueue.begin(), galaxy->moveQueue.end(), &ship) != galaxy->moveQueue.end();
        });
    };
    const auto findRound = [&](const char* when) {
        const std::vector<classStarShip*> ships = awaiting();
        ASSERT_GE(ships.size(), 2u) << when << ": the player has fewer than two ships awaiting orders";
        std::vector<classStarShip*> found;
        for (size_t press = 0; press < ships.size(); ++press) {
            ASSERT_TRUE(player.ClickControl("MainFindBtn"));
            classStarShip* chosen = galaxy->selectedShip;
            ASSERT_NE(chosen, nullptr) << when << ": Find chose nothing at press " << press + 1;
            EXPECT_NE(std::find(ships.begin(), ships.end(), chosen), ships.end())
                << when << ": Find chose " << DescribeShip(*chosen) << ", which awaits no orders";
            EXPECT_EQ(std::find(found.begin(), found.end(), chosen), found.end())
                << when << ": Find chose " << DescribeShip(*chosen) << " again before the others";
            found.push_back(chosen);
        }
        player.Shot(std::string("find-") + when);
    };
    ASSERT_NO_FATAL_FAILURE(findRound("first-turn"));
    ASSERT_NO_FATAL_FAILURE(PlayTurns(2));
    ASSERT_NO_FATAL_FAILURE(findRound("third-turn"));

    // Two ships sent to one empty tile within a turn of both.
    std::vector<classStarShip*> pair;
    int32_t column = -1, row = -1;
    const std::vector<classStarShip*> ships = awaiting();
    for (size_t a = 0; a < ships.size() && pair.empty(); ++a) {
        for (size_t b = a + 1; b < ships.size() && pair.empty(); ++b) {
            for (int32_t dx = -2; dx <= 2 && pair.empty(); ++dx) {
                for (int32_t dy = -2; dy <= 2 && pair.empty(); ++dy) {
                    const int32_t c = ships[a]->GetTileX() + dx, r = ships[a]->GetTileY() + dy;
                    const Vec3 at = TileCentre(c, r);
                    int32_t x = 0, y = 0;
                    if (mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr &&
                        ships[a]->IsTileInRange(c, r, false) && ships[b]->IsTileInRange(c, r, false) &&
                        std::max(std::abs(dx), std::abs(dy)) <= ships[a]->nMovesLeft &&
                        std::max(std::abs(ships[b]->GetTileX() - c), std::abs(ships[b]->GetTileY() - r)) <=
                            ships[b]->nMovesLeft &&
                        ScriptedPlayer::MapScreenPoint(at, &x, &y)) {
                        pair = {ships[a], ships[b]};
                        column = c;
                        row = r;
                    }
                }
            }
        }
    }
    ASSERT_EQ(pair.size(), 2u) << "no empty tile on the screen within a turn of two ships";
    for (classStarShip* ship : pair) {
        int32_t shipX = 0, shipY = 0, targetX = 0, targetY = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*ship, &shipX, &shipY)) << DescribeShip(*ship);
        ASSERT_EQ(mapper->PickObjectAt(ship->GetPosition()), ship) << DescribeShip(*ship);
        ASSERT_TRUE(player.ClickMap(shipX, shipY));
        ASSERT_EQ(galaxy->selectedShip, ship);
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &targetX, &targetY));
        ASSERT_TRUE(player.RightClickMap(targetX, targetY));
        player.StepUntil([&] { return StandsOn(*ship, column, row); }, kTurnFrames);
    }
    for (int32_t turns = 0;
         turns < kArrivalTurns && !(StandsOn(*pair[0], column, row) && StandsOn(*pair[1], column, row)); ++turns) {
        ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    }
    ASSERT_TRUE(StandsOn(*pair[0], column, row) && StandsOn(*pair[1], column, row))
        << DescribeShip(*pair[0]) << "; " << DescribeShip(*pair[1]);

    // The tile clicked: its objects are listed; a click on a row picks that ship alone, a click on
    // the other adds it; Create Fleet makes one fleet of the two.
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &x, &y));
    ASSERT_TRUE(player.ClickMap(x, y));
    auto* list = dynamic_cast<CCustomListBox*>(player.WaitForControl("stacked_List_Back"));
    ASSERT_NE(list, nullptr) << "the stacked objects panel did not show";
    ASSERT_EQ(list->GetEntryCount(), 2);
    player.Shot("objects-here");
    // The ship the map click marked shows picked already (a click on its row would let it go).
    std::vector<classStarShip*> picked;
    int32_t clicked = 0;
    for (int32_t index = 0; index < 2; ++index) {
        auto* entry = dynamic_cast<CStackedEntryWnd*>(list->GetEntry(index));
        ASSERT_NE(entry, nullptr);
        classStarShip* ship = entry->GetShip();
        ASSERT_NE(ship, nullptr);
        if (!ship->IsSelected()) {
            ASSERT_TRUE(player.ClickListEntry("stacked_List_Back", index));
            EXPECT_TRUE(ship->IsSelected()) << "the click on row " << index << " did not pick " << DescribeShip(*ship);
            EXPECT_EQ(galaxy->selectedShip, ship) << "row " << index;
            ++clicked;
        }
        picked.push_back(ship);
    }
    ASSERT_GE(clicked, 1) << "both rows showed picked before any click";
    EXPECT_TRUE(picked[0]->IsSelected() && picked[1]->IsSelected()) << "a row's click let the other go";
    player.Shot("objects-picked");
    ASSERT_TRUE(player.ClickControl("stacked_Fleet_Button"));
    ASSERT_TRUE(pair[0]->IsInFleet()) << DescribeShip(*pair[0]);
    EXPECT_TRUE(pair[1]->IsInFleet()) << DescribeShip(*pair[1]);
    EXPECT_EQ(pair[0]->GetFleetID(), pair[1]->GetFleetID());
    ASSERT_NE(galaxy->selectedShip, nullptr);
    EXPECT_TRUE(galaxy->selectedShip->IsFleet()) << "the new fleet is not the selection";
    player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
    player.Shot("fleet-formed");

    // The planets list closed by its own Close, then opened again with one click; the research
    // screen likewise with its Done.
    ASSERT_TRUE(player.ClickControl("ShipPlanetBtn"));
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Close_Button"));
    ASSERT_TRUE(player.StepUntil([this] { return !player.IsShown("PlanetShip_List_Close_Button"); }, 2));
    ASSERT_TRUE(player.ClickControl("ShipPlanetBtn"));
    EXPECT_TRUE(player.IsShown("PlanetShip_List_Close_Button")) << "the first click did not open the list again";
    player.Shot("planets-list-again");
    ASSERT_TRUE(player.ClickControl("PlanetShip_List_Close_Button"));
    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_TRUE(player.ClickControl("MainTechBtn"));
        ASSERT_TRUE(player.IsShown("Research_Done_Button")) << "round " << round << ": one click did not open research";
        ASSERT_TRUE(player.ClickControl("Research_Done_Button"));
        player.StepFrames(2);
        if (player.IsShown("Planet_Done_Button")) {
            ASSERT_TRUE(player.ClickControl("Planet_Done_Button"));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectTheMapBack("the research screen"));
    }
}

// Every shipped race's game starts with every picture and model the program looks up in the install:
// the quick start (the program's own start of a game from the preferences) for each major race on
// the smallest galaxy (the player's race in play), then its shipyard and the design screen's tabs,
// whose rows each show their thumbnail. The debug log names no missing picture, the scene library's
// output no missing model.
class PlayerStyleTest : public PlayerTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlayerTest::SetUp());
        os::SetDebugOutputSink([this](std::string_view text) {
            m_output += text;
            std::fwrite(text.data(), 1, text.size(), stderr);
        });
    }
    void TearDown() override {
        PlayerTest::TearDown();
        os::SetDebugOutputSink({});
    }
    std::string m_output;
};

TEST_P(PlayerStyleTest, AGameStartsWithEveryPictureAndModelItLooksUp) {
    {
        std::ofstream prefs(UserFile("Prefs.ini"), std::ios::binary);
        prefs << "[RaceSetup]\nPlayerRace=" << GetParam() << "\n[GalaxySetup]\nGalaxySize=0\nNumMinorRaces=0\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({"QUICKSTART"}));
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    const classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    ASSERT_NE(civ, nullptr) << "the quick start's game has no player";
    // The player plays the race chosen, in the ship style its race data names.
    const CPropertyBucket* race = GetRaceConfig(GetParam());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(civ->raceID, GetParam()) << "the player plays " << civ->displayName;
    EXPECT_STREQ(civ->GetShipStyleInternalName(), race->GetString("ShipStyle", ""));
    const std::string style = civ->GetShipStylePrefix() != nullptr ? civ->GetShipStylePrefix() : "";
    std::printf("[ player ] race %d, ship style %s\n", GetParam(), style.c_str());
    ASSERT_TRUE(player.ClickControl("ShipYardBtn"));
    auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"));
    ASSERT_NE(yard, nullptr);
    ASSERT_NE(yard->GetPartsList(), nullptr);
    // Each row of a list shows its thumbnail: a picture file of the install or one drawn from the model.
    const auto expectPictures = [](CCustomListBox& rows, const std::string& list) {
        EXPECT_GT(rows.GetEntryCount(), 0) << list;
        for (int32_t i = 0; i < rows.GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CComponentEntryWnd*>(rows.GetEntry(i));
            ASSERT_NE(row, nullptr);
            gfx::Texture* picture = FindCachedTexture(row->GetThumbnailPath());
            EXPECT_TRUE(picture != nullptr || std::filesystem::exists(row->GetThumbnailPath()))
                << list << ": " << row->GetDisplayName() << " shows no picture (" << row->GetThumbnailPath() << ")";
            if (picture != nullptr) {
                picture->Release();
            }
        }
    };
    player.StepFrames(2);
    player.Shot("shipyard-" + style);
    expectPictures(*yard->GetPartsList(), "the shipyard");
    ASSERT_TRUE(player.ClickControl("ShipYard_New_Button"));
    ASSERT_NE(player.WaitForControl("SDesign_Parts_ListBox_Field"), nullptr) << "New opened no design screen";
    auto* design = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    ASSERT_NE(design, nullptr);
    for (const char* tab : {"SDesign_Hull_Button", "SDesign_Weapons_Button", "SDesign_Modules_Button"}) {
        ASSERT_TRUE(player.ClickControl(tab));
        player.StepFrames(2);
        player.Shot(std::string("design-") + style + "-" + tab);
        expectPictures(*design->GetComponentList(), tab);
    }
    ASSERT_TRUE(player.ClickControl("SDesign_Button_Close"));
    if (player.IsShown("ShipYard_Button_Close")) {
        ASSERT_TRUE(player.ClickControl("ShipYard_Button_Close"));
    }
    const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
    EXPECT_EQ(log.find("is missing or damaged"), std::string::npos) << LogLinesWith(log, "is missing or damaged");
    EXPECT_EQ(m_output.find("is missing or damaged"), std::string::npos)
        << LogLinesWith(m_output, "is missing or damaged");
}

// The shipped races 0-11 (slot 12 is the race designer's own).
INSTANTIATE_TEST_SUITE_P(EveryShippedRace, PlayerStyleTest, ::testing::Range(0, kMaxMajorCivs - 1));
