// The scripted player: the whole program, started through its own entry on the game's content and
// stepped frame by frame, played from the title screen with SDL events pushed into its loop at the
// controls' places on screen. Each step checks what the model says and leaves a screenshot in the
// build folder (shots/player).
#include "ScriptedPlayer.h"
#include "ShellTestSupport.h"

#include "Battles/GameFlowHooks.h"
#include "Civs/Civilization.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Saves/SaveGameManager.h"
#include "Shell/PopupManager.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest-spi.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The race slots of the race page: a premade race, and the slot that opens a new custom race.
constexpr const char* kPremadeRacePortrait = "Race_PictureFrame_3";
constexpr const char* kCustomRacePortrait = "Race_PictureFrame_13";
// The buttons the portraits lie in: a click on a portrait reaches its button.
constexpr const char* kPremadeRaceButton = "Race_Picture_Back_3";
constexpr const char* kCustomRaceButton = "Race_Picture_Back_13";
// The name the player types for the custom race's empire.
constexpr const char* kTypedEmpireName = "Scripted Folk";
// Frames the title may take to load, a new galaxy to be made and a turn to be played.
constexpr int32_t kTitleFrames = 600;
constexpr int32_t kNewGameFrames = 3000;
constexpr int32_t kTurnFrames = 600;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the model says of the player at one moment: the date, the treasury and the population.
struct PlayerStanding {
    int32_t turn = 0, week = 0, month = 0, year = 0;
    int32_t treasury = 0, population = 0;
    bool operator==(const PlayerStanding&) const = default;
};

PlayerStanding ReadStanding() {
    PlayerStanding standing;
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    if (galaxy == nullptr || civ == nullptr) {
        ADD_FAILURE() << "no game is running";
        return standing;
    }
    standing = {galaxy->turn, galaxy->week, galaxy->month, galaxy->year, civ->GetTreasury(), civ->GetPopulation()};
    return standing;
}

std::ostream& operator<<(std::ostream& out, const PlayerStanding& s) {
    return out << "turn " << s.turn << ", " << s.week << "/" << s.month << "/" << s.year << ", treasury " << s.treasury
               << ", population " << s.population;
}

class PlayerTest : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        RegisterProgramScreens();
        m_cpuStart = ProcessCpuSeconds();
    }
    void TearDown() override {
        if (m_started) {
            EXPECT_EQ(CloseShell(), 0);
            LeaveShell();
        }
        std::printf("[ player ] %.1f CPU seconds\n", ProcessCpuSeconds() - m_cpuStart);
        // The debug log of the whole run: every control a screen looks up exists, every text too.
        const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
        EXPECT_EQ(log.find("Cannot find OBJID"), std::string::npos) << LogLinesWith(log, "Cannot find OBJID");
        EXPECT_EQ(log.find("String Not Found"), std::string::npos) << LogLinesWith(log, "String Not Found");
        std::filesystem::current_path(m_previousFolder);
        ShellTest::TearDown();
    }

    static std::string LogLinesWith(const std::string& log, const std::string& fragment) {
        std::string lines;
        for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) {
            const size_t begin = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
            lines += log.substr(begin, log.find('\n', at) - begin) + "\n";
        }
        return lines;
    }

    // The program's entry, as its main calls it: a window at the default size, no intro movie, a
    // fixed seed so that every run plays the same game.
    void StartProgram() {
        std::vector<std::string> words = {"Halvane", "W", "NOINTRO", "SEED", "7"};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        m_started = EnterShell(static_cast<int>(argv.size()), argv.data());
        ASSERT_TRUE(m_started);
    }

    // Clicks a spinner's down arrow until it shows its first choice.
    void SpinToFirst(const std::string& spinner, int32_t first = 0) {
        for (int32_t clicks = 0; clicks < 16; ++clicks) {
            auto* control = dynamic_cast<SpinnerWin*>(player.FindControl(spinner));
            ASSERT_NE(control, nullptr) << spinner;
            if (control->GetIndex() == first) {
                return;
            }
            ASSERT_TRUE(player.ClickControl(spinner + "_Down"));
        }
        FAIL() << spinner << " never reached choice " << first;
    }

    // The title screen to the race page: New Game, the smallest galaxy without minor races, Next.
    void PlayToRacePage() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the title never offered New Game";
        ASSERT_NE(GetGalaxy(), nullptr);
        EXPECT_FALSE(IsGameInProgress());
        player.Shot("title");

        ASSERT_TRUE(player.ClickControl("NewGame_Btn"));
        ASSERT_NE(player.WaitForControl("Size_Spinner_Back"), nullptr) << "New Game did not open the galaxy page";
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Size_Spinner_Back"));
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Minor_Spinner_Back"));
        player.Shot("galaxy-setup");
        ASSERT_TRUE(player.ClickControl("Next"));
        // The galaxy page's choices are the new game's record; the galaxy is made in the background.
        const NewGameSetup& setup = *GameFlowHooks().SetupRecord();
        EXPECT_EQ(setup.galaxySize, 0);
        EXPECT_EQ(setup.minorRaces, 0);
        ASSERT_NE(player.WaitForControl(kPremadeRacePortrait), nullptr) << "Next did not open the race page";
    }

    // The designer's Done, the opponents page with two opponents, Start; then the game's first turn
    // on the map once every opening popup is answered. The empire's name the designer shows is
    // kept in empireName.
    void PlayFromDesignerToTheMap(std::string* empireName) {
        MWin* empire = player.WaitForControl("CustomRace_Empire_Value");
        ASSERT_NE(empire, nullptr) << "the race designer did not open";
        *empireName = empire->GetText();
        EXPECT_FALSE(empireName->empty());
        player.Shot("race-designer");
        ASSERT_TRUE(player.ClickControl("CustomRace_Done_Button"));
        ASSERT_NE(player.WaitForControl("Opponent_Button_Next"), nullptr) << "Done did not open the opponents page";
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Player_Spinner_Back", 1));
        player.Shot("opponents");
        ASSERT_TRUE(player.ClickControl("Opponent_Button_Next"));
        // The new game is made, its opening shown; the player answers what shows until the map
        // stands with End Turn on it.
        const bool onMap = player.StepUntil(
            [this] {
                player.AnswerPopups(0, 1, &answered);
                MWin* endTurn = player.FindControl("MainTurnBtn");
                return HasFailure() || (IsGameInProgress() && endTurn != nullptr && endTurn->IsDisabled() == 0 &&
                                        !GetPopupManager()->IsShowing());
            },
            kNewGameFrames);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(onMap) << "the new game never reached the map";
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
    }

    // The new game as the model holds it: the player's civilization and its two opponents.
    void ExpectNewGame(const std::string& raceName) {
        classGalaxy* galaxy = GetGalaxy();
        ASSERT_NE(galaxy, nullptr);
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_NE(civ, nullptr);
        EXPECT_EQ(civ->displayName, raceName);
        EXPECT_GT(civ->GetTreasury(), 0);
        EXPECT_GT(civ->GetPopulation(), 0);
        int32_t civilizations = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            civilizations += galaxy->GetCivilization(slot) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(civilizations, 3) << "the player and two opponents";
    }

    // Plays turns with End Turn; each turn moves the date on by one.
    void PlayTurns(int32_t turns) {
        for (int32_t i = 0; i < turns; ++i) {
            const PlayerStanding before = ReadStanding();
            const auto start = std::chrono::steady_clock::now();
            const double cpu = ProcessCpuSeconds();
            const int32_t frames = player.EndTurn(kTurnFrames, &answered);
            ASSERT_GE(frames, 0);
            turnSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            turnCpuSeconds += ProcessCpuSeconds() - cpu;
            turnFrames += frames;
            ++turnsPlayed;
            const PlayerStanding after = ReadStanding();
            ASSERT_EQ(after.turn, before.turn + 1) << after;
            EXPECT_NE(after.week * 10000 + after.month * 100 + after.year % 100,
                      before.week * 10000 + before.month * 100 + before.year % 100)
                << "the date did not move: " << after;
            EXPECT_GT(after.population, 0) << after;
        }
    }

    // Frames per second the player sees on the map, over a number of frames.
    double MeasureMapFrameRate(int32_t frames) {
        const auto start = std::chrono::steady_clock::now();
        player.StepFrames(frames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds > 0 ? frames / seconds : 0;
    }

    void ReportTurns() const {
        if (turnsPlayed > 0) {
            std::printf("[ player ] %d turns: %.2f s and %.2f CPU s per End Turn, %.1f frames each\n", turnsPlayed,
                        turnSeconds / turnsPlayed, turnCpuSeconds / turnsPlayed,
                        static_cast<double>(turnFrames) / turnsPlayed);
        }
        std::string names;
        for (const std::string& name : answered) {
            names += name + " ";
        }
        std::printf("[ player ] popups answered: %s\n", names.c_str());
    }

    ScriptedPlayer player{HALVANE_SHOTS_DIR "/" +
                          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::vector<std::string> answered;
    double turnSeconds = 0, turnCpuSeconds = 0;
    int64_t turnFrames = 0;
    int32_t turnsPlayed = 0;

private:
    std::filesystem::path m_previousFolder;
    double m_cpuStart = 0;
    bool m_started = false;
};

// The premade race's game: a few turns, a save from the game menu, one more turn, the save loaded
// back from the menu with the same date, treasury and population, then End Turn to turn 100
// (HALVANE_PLAYER_TURNS sets another last turn for a quicker run by hand).
TEST_F(PlayerTest, APremadeRaceSavesLoadsBackAndPlaysToTurnOneHundred) {
    ASSERT_NO_FATAL_FAILURE(PlayToRacePage());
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
    player.Shot("budget");
    ASSERT_TRUE(player.ClickControl("Domestic_Done_Button"));

    ASSERT_NO_FATAL_FAILURE(PlayTurns(2));
    EXPECT_EQ(ReadStanding().turn, first.turn + 2);
    player.Shot("map-after-two-turns");

    // Saved from the game menu, one more turn played, then the save loaded back from the menu.
    ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
    ASSERT_TRUE(player.WaitForPopup(ScriptedPlayer::kControlWaitFrames));
    EXPECT_EQ(GetPopupManager()->GetCurrentKind(), kPopupOptions);
    player.Shot("game-menu");
    const PlayerStanding saved = ReadStanding();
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
    player.Shot("map-loaded");

    // On with End Turn, the popups answered as they come.
    int32_t lastTurn = 100;
    if (const char* turns = std::getenv("HALVANE_PLAYER_TURNS"); turns != nullptr && *turns != '\0') {
        lastTurn = std::atoi(turns);
    }
    while (GetGalaxy()->turn < lastTurn) {
        ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
        if (GetGalaxy()->turn % 25 == 0) {
            player.Shot("map-turn-" + std::to_string(GetGalaxy()->turn));
        }
    }
    std::printf("[ player ] map on turn %d: %.1f frames a second\n", GetGalaxy()->turn, MeasureMapFrameRate(20));
    saves.clear();
    Shell().saveGames->ScanSaveGameFolder([&](const SaveListing& save) { saves.push_back(save); });
    std::printf("[ player ] saved games on turn %d: %zu\n", GetGalaxy()->turn, saves.size());
    ReportTurns();
}

// The custom slot of the race page: the designer opens on a new race, the player names the empire
// with the keyboard, and Done takes the race into the new game.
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
    ReportTurns();
}

} // namespace
