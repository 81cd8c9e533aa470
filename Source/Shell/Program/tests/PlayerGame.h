// The scripted player's fixture: the whole program started in the test's process on the game's
// content, and the steps a player's game is made of (the title to the map, End Turn with its
// checks, the starport, the research screen, talks). Each game's test file plays its own game
// with them.
#pragma once

#include "ShellTestSupport.h"
#include "TestRankingService.h"

#include "Battles/GameFlowHooks.h"
#include "Core/FileVersions.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/OverlayWrapper.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Platform/Os/Paths.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Saves/SaveGameManager.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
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
#include "Screens/Research/ShipYardWnd.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/FormattedTextWin.h"
#include "Window/ListBoxWin.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest-spi.h>

#include <sys/resource.h>

#include <algorithm>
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
#include <vector>

#include "ScriptedPlayer.h"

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
// The map's tiles: a tile's centre is half a tile from its corner.
constexpr float kTileSize = 100.0f;
// End Turns a ship may take to reach its target, and a colony ship to settle its planet.
constexpr int32_t kArrivalTurns = 6;
constexpr int32_t kColonisingTurns = 12;
// End Turns after the colony is settled by which the improvement queued on the capital is built,
// and turns past the research's due turn by which the technology is known.
constexpr int32_t kBuildTurns = 20;
constexpr int32_t kResearchSlackTurns = 3;
// The weapon the researched technology brings (the component's name).
constexpr const char* kNewWeapon = "Miniballs0";
// The galaxy page's technology rates (very slow to very fast) and the one it starts on.
constexpr int32_t kTechnologyRates = 5;
constexpr int32_t kNormalTechnologyRate = 2;
// The technologies talks with another empire need.
constexpr const char* kTalksTechnologies[] = {"Diplomatic Relations", "Applied Computation", "UniversalTranslator"};
// The turn by which the long game knows the translator and has met an empire.
constexpr int32_t kTalksTurn = 100;
// The share of the treasury the player gives away in talks.
constexpr float kGiftShare = 0.1f;
// The first turn with a quarterly report.
constexpr int32_t kQuarterlyReportTurn = 12;
// Wheel notches the player may scroll a list by to find a row.
constexpr int32_t kMostScrollNotches = 40;
// End Turns the player may wait for the capital to build a ship.
constexpr int32_t kMostTurnsToBuild = 30;
// Wheel notches the player may zoom the map out by to see a ship's target, and frames without a
// change that tell the zoom has come to rest.
constexpr int32_t kMostZoomNotches = 10;
constexpr int32_t kStillFrames = 3;

Vec3 TileCentre(int32_t column, int32_t row) {
    return {static_cast<float>(column) * kTileSize + kTileSize / 2, static_cast<float>(row) * kTileSize + kTileSize / 2,
            0.0f};
}

bool StandsOn(const XRObject& object, int32_t column, int32_t row) {
    return object.GetTileX() == column && object.GetTileY() == row;
}

// The player's living ships that pass the test, in the galaxy's order.
std::vector<classStarShip*> PlayerShipsWhere(const std::function<bool(const classStarShip&)>& test) {
    std::vector<classStarShip*> ships;
    for (classStarShip* ship = GetGalaxy()->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == g_currentPlayer && ship->IsDestroyed() == 0 && test(*ship)) {
            ships.push_back(ship);
        }
    }
    return ships;
}

// The player's ships on the map (not in orbit, no starbase).
std::vector<classStarShip*> PlayerShipsOnTheMap() {
    return PlayerShipsWhere([](const classStarShip& ship) { return ship.IsActive() && !ship.IsStarbase(); });
}

// The player's ships of a design, on the map or in orbit.
std::vector<classStarShip*> PlayerShipsOfDesign(const std::string& design) {
    return PlayerShipsWhere([&design](const classStarShip& ship) {
        return ship.pShipType != nullptr && ship.pShipType->GetName() == design;
    });
}

// The player's living ship of that id; null when it is gone (a colony ship that settled).
classStarShip* PlayerShipWithId(int32_t id) {
    const std::vector<classStarShip*> ships =
        PlayerShipsWhere([id](const classStarShip& ship) { return ship.GetId() == id; });
    return ships.empty() ? nullptr : ships.front();
}

// What a loaded game gives back as the saved one had it: each civilization's names (the reports and
// the polls show the race's own) and its industry total, and the counters that number what is made
// next (a ship is named after its design and the next ship id).
std::string NamesAndCounters() {
    std::ostringstream out;
    const classGalaxy* galaxy = GetGalaxy();
    for (const classCivilization* civ : galaxy->civs) {
        if (civ != nullptr) {
            out << civ->slotIndex << ": " << civ->name << " | " << civ->displayName << " | " << civ->shortEmpireName
                << " | " << civ->raceLeader << " | " << civ->homeworld << " | industry " << civ->industrySum << "\n";
        }
    }
    out << "next ship " << galaxy->nextShipId << ", next fleet " << galaxy->fleetCounters[0] << ", next rally point "
        << galaxy->nextRallyPointId << ", next crystal " << galaxy->nextCrystalId << "\n";
    return out.str();
}

std::string DescribeShip(const classStarShip& ship) {
    return ship.GetName() + " at " + std::to_string(ship.GetTileX()) + "," + std::to_string(ship.GetTileY()) +
           (ship.IsActive() ? " active" : " inactive") + ", moves " + std::to_string(ship.nMovesLeft) + "/" +
           std::to_string(ship.GetTotalMoves()) + (ship.pOrbitPlanet != nullptr ? ", in orbit" : "") +
           (ship.HasOrders() ? ", with orders" : "") + ", cargo " + std::to_string(ship.nCargo);
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Whether a list's entry shows where a click on it reaches it (not filtered out, scrolled away or
// covered).
bool EntryShown(const CCustomListBox& list, int32_t index) {
    MWin* entry = list.GetEntry(index);
    if (entry == nullptr || entry->IsHiddenInTree() != 0) {
        return false;
    }
    const WindowRect& rect = entry->GetScreenRect();
    const int32_t x = (rect.left + rect.right) / 2;
    const int32_t y = (rect.top + rect.bottom) / 2;
    return list.EntryAtPoint(x, y) == entry;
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

// The ranking service's account the ranked and tournament games are played with.
constexpr const char* kRankedUser = "ana";
constexpr const char* kRankedPassword = "Tr0ubadour-19";

TestAccount RankedAccount() {
    TestAccount account{kRankedUser, kRankedPassword, {}};
    account.characters.push_back({11, "Captain Ana", TestRankingService::CharacterXml(1200, 4, 17, 60, 5)});
    return account;
}

// Where a test's screenshots go: HALVANE_PLAYER_SHOTS names another root than the build's, so that
// two runs of one test side by side keep their own.
std::string PlayerShotsFolder() {
    const char* root = std::getenv("HALVANE_PLAYER_SHOTS");
    return std::string(root != nullptr && *root != '\0' ? root : HALVANE_SHOTS_DIR) + "/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
        // (A window whose layout file was cut short lacks its controls, as the program reports.)
        EXPECT_TRUE(m_cutLayout || log.find("Cannot find OBJID") == std::string::npos)
            << LogLinesWith(log, "Cannot find OBJID");
        EXPECT_EQ(log.find("String Not Found"), std::string::npos) << LogLinesWith(log, "String Not Found");
        // Every random draw came from its own thread's stream: the game's course depends on the seed
        // and the player's input, not on the threads' pace.
        EXPECT_EQ(log.find("Random draw"), std::string::npos) << LogLinesWith(log, "Random draw");
        // Every ship the game made or removed was entered in or taken out of the ships' index by id
        // (an index out of step answers differently in an optimised build, where it is not checked).
        EXPECT_EQ(log.find("The ship index was out of step"), std::string::npos)
            << LogLinesWith(log, "The ship index was out of step");
        // A whole install starts without warnings about the earlier games.
        EXPECT_EQ(log.find("was not detected"), std::string::npos) << LogLinesWith(log, "was not detected");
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
    // fixed seed so that every run plays the same game; switches added after those.
    void StartProgram(const std::vector<std::string>& switches = {}) {
        std::vector<std::string> words = {"Halvane", "W", "NOINTRO", "SEED", "7"};
        words.insert(words.end(), switches.begin(), switches.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // The same script plays the same game on any machine (ShellTest puts the real clock back).
        player.PlayAtFixedPace();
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
    // fastTechnology: the galaxy page's technology rate turned up to its fastest.
    void PlayToRacePage(bool fastTechnology = false, const std::string& customMap = std::string()) {
        ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
        ASSERT_TRUE(player.ClickControl("NewGame_Btn"));
        ASSERT_NO_FATAL_FAILURE(SetUpTheSmallestGalaxy(fastTechnology, customMap));
    }

    // The program started and its title screen offering New Game.
    void StartAtTheTitle() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NE(player.WaitForControl("NewGame_Btn", kTitleFrames), nullptr) << "the title never offered New Game";
        ASSERT_NE(GetGalaxy(), nullptr);
        EXPECT_FALSE(IsGameInProgress());
        // Every screen of the program was made once at start, and each waits hidden until asked for.
        int32_t rows = 0;
        const ScreenCreationRow* table = ScreenCreationTable(&rows);
        for (int32_t row = 0; row < rows; ++row) {
            const classEditFieldWin* screen = GetCreatedScreen(row);
            EXPECT_NE(screen, nullptr) << table[row].className;
            if (screen != nullptr) {
                EXPECT_TRUE(screen->IsHiddenInTree()) << table[row].className;
            }
        }
        player.Shot("title");
    }

    // The galaxy page to the race page: the smallest galaxy without minor races, Next. customMap:
    // the title of a custom map chosen in the page's list in place of the smallest galaxy.
    void SetUpTheSmallestGalaxy(bool fastTechnology = false, const std::string& customMap = std::string()) {
        ASSERT_NE(player.WaitForControl("Size_Spinner_Back"), nullptr) << "the galaxy page did not open";
        if (customMap.empty()) {
            ASSERT_NO_FATAL_FAILURE(SpinToFirst("Size_Spinner_Back"));
        } else {
            ASSERT_TRUE(player.ChooseInComboBox("Galaxy_Custom_Combo_Back", customMap));
        }
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Minor_Spinner_Back"));
        for (int32_t clicks = 0; fastTechnology && clicks < kTechnologyRates; ++clicks) {
            auto* rate = dynamic_cast<SpinnerWin*>(player.FindControl("Galaxy_Tech_Back"));
            ASSERT_NE(rate, nullptr);
            if (rate->GetIndex() == kTechnologyRates - 1) {
                break;
            }
            ASSERT_TRUE(player.ClickControl("Galaxy_Tech_Back_Up"));
        }
        player.Shot("galaxy-setup");
        ASSERT_TRUE(player.ClickControl("Next"));
        // The galaxy page's choices are the new game's record; the galaxy is made in the background.
        const NewGameSetup& setup = *GameFlowHooks().SetupRecord();
        if (customMap.empty()) {
            EXPECT_EQ(setup.galaxySize, 0);
        } else {
            EXPECT_NE(setup.customMapPath.find("/" + customMap + "."), std::string::npos) << setup.customMapPath;
        }
        EXPECT_EQ(setup.minorRaces, 0);
        EXPECT_EQ(setup.techRate, fastTechnology ? kTechnologyRates - 1 : kNormalTechnologyRate);
        ASSERT_NE(player.WaitForControl(kPremadeRacePortrait), nullptr) << "Next did not open the race page";
    }

    // The program started at its title screen, the ranking service on this machine holding the
    // player's account and its addresses in the program's texts.
    void StartAtTheTitleWith(TestRankingService& service) {
        service.accounts.push_back(RankedAccount());
        ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
        service.InstallUrls();
    }

    // The ranking service's login, as a player fills it in: the name and the password typed into
    // their fields, then Login.
    void LogIn(const std::string& user, const std::string& password) {
        ASSERT_NE(player.WaitForControl("Larkmoor_Login_User_Value"), nullptr) << "the login did not show";
        player.Shot("login");
        for (const auto& [field, text] :
             {std::pair{"Larkmoor_Login_User_Value", user}, std::pair{"Larkmoor_Login_Password_Value", password}}) {
            ASSERT_TRUE(player.ClickControl(field));
            for (size_t i = player.FindControl(field)->GetText().size(); i > 0; --i) {
                player.PressKey(SDLK_BACKSPACE);
            }
            player.TypeText(text);
            EXPECT_EQ(player.FindControl(field)->GetText(), text);
        }
        ASSERT_TRUE(player.ClickControl("Larkmoor_Login_Login_Button"));
    }

    // The game menu's Retire and "Yes": the player concedes the game in play, which ends it at
    // once with the end summary; then "Yes" to posting its outcome, every other popup of the
    // game's end answered.
    void RetireAndPost(const TestRankingService& service, int32_t waitFrames, bool expectPost = true) {
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
        player.Shot("game-menu");
        ASSERT_TRUE(player.ClickControl("Options_Button_Retire"));
        ASSERT_TRUE(player.WaitForPopup(kTurnFrames));
        player.Shot("retire");
        const int32_t turn = GetGalaxy()->turn;
        const int32_t retiredMode = GetGalaxy()->scenario != nullptr ? 13 : 9;
        ASSERT_TRUE(player.ClickControl("MessageBox_Button_Cancel")) << "the yes-or-no question has no Yes";
        // No End Turn: the concession ends the game there and then, and the summary shows.
        ASSERT_NE(player.WaitForControl("Summary_Done_Button", kTurnFrames), nullptr)
            << "the end summary did not show after the concession";
        player.Shot("end-summary");
        EXPECT_FALSE(IsGameInProgress()) << "a concession ends the game at once";
        EXPECT_EQ(GetGalaxy()->endMode, retiredMode);
        EXPECT_EQ(GetGalaxy()->turn, turn) << "the game ended within its turn";
        // The question whether to post is the one yes-or-no box of a game's end: "Yes".
        bool asked = false;
        player.SetPopupAnswerer([&](const std::string&) {
            MWin* yes = player.FindControl("MessageBox_Button_Cancel");
            if (yes == nullptr || yes->GetText() != "Yes") {
                return false;
            }
            asked = true;
            player.Shot("post-question");
            return player.ClickControl("MessageBox_Button_Cancel", 1);
        });
        auto posted = [&service] {
            const std::vector<std::string> methods = service.Methods();
            return std::find(methods.begin(), methods.end(), "PostGame") != methods.end();
        };
        player.StepUntil(
            [&] {
                player.AnswerPopups(0, 1, &answered);
                return HasFailure() || posted() || player.IsShown("Larkmoor_Login_Login_Button") ||
                       (!expectPost && !IsGameInProgress() && player.IsShown("NewGame_Btn"));
            },
            waitFrames);
        player.SetPopupAnswerer(nullptr);
        EXPECT_EQ(asked, expectPost) << "the end of the game asked to post its outcome, or did not";
        EXPECT_FALSE(IsGameInProgress());
    }

    // Steps until the service has taken the post and the ranking screen shows after it.
    void ExpectPosted(const TestRankingService& service, const std::string& password) {
        const bool ranking = player.StepUntil(
            [&] {
                player.AnswerPopups(0, 1, &answered);
                return HasFailure() || (!service.LastReport().empty() && player.IsShown("Larkmoor_Play_Button"));
            },
            kNewGameFrames);
        ASSERT_FALSE(HasFailure());
        player.Shot("ranking-after-post");
        EXPECT_TRUE(ranking) << "the post never reached the service and the ranking screen";
        const std::string report = service.LastReport();
        EXPECT_NE(report.find("<EndGameMode>"), std::string::npos) << report;
        EXPECT_NE(report.find("<FileCheckSum>"), std::string::npos) << report;
        EXPECT_EQ(service.Problems(), std::vector<std::string>{});
        // What the program wrote down never holds the password.
        const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
        EXPECT_EQ(log.find(password), std::string::npos) << LogLinesWith(log, password);
    }

    // The designer's Done, the opponents page with two opponents, Start (a tournament's designer
    // makes its game itself: opponentsPage false); then the game's first turn on the map once every
    // opening popup is answered. The empire's name the designer shows is kept in empireName.
    void PlayFromDesignerToTheMap(std::string* empireName, bool opponentsPage = true,
                                  const std::function<void()>& onOpponentsPage = {}) {
        MWin* empire = player.WaitForControl("CustomRace_Empire_Value");
        ASSERT_NE(empire, nullptr) << "the race designer did not open";
        *empireName = empire->GetText();
        EXPECT_FALSE(empireName->empty());
        player.Shot("race-designer");
        ASSERT_TRUE(player.ClickControl("CustomRace_Done_Button"));
        if (opponentsPage) {
            ASSERT_NE(player.WaitForControl("Opponent_Button_Next"), nullptr) << "Done did not open the opponents page";
            ASSERT_NO_FATAL_FAILURE(SpinToFirst("Player_Spinner_Back", 1));
            if (onOpponentsPage) {
                ASSERT_NO_FATAL_FAILURE(onOpponentsPage());
            }
            player.Shot("opponents");
            ASSERT_TRUE(player.ClickControl("Opponent_Button_Next"));
        }
        ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
    }

    // The new game is made, its opening shown; the player answers what shows until the map stands
    // with End Turn on it.
    void WaitForTheNewGameOnTheMap() {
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

    // The map as a game begins or is loaded: the capital in the middle of the map view, selected,
    // its panel shown below the map as after a click on it. A new game's first turn then begins as
    // every turn does, with the player's nearest ship awaiting orders selected on the map and its
    // panel shown below it, as any selection of a ship shows it; a loaded game begins inside its
    // turn and keeps the capital selected.
    void ExpectMapOpensOnCapital(bool newGame) {
        classPlanet* capital = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0);
        ASSERT_NE(capital, nullptr);
        const classStarShip* ship = GetGalaxy()->selectedShip;
        if (newGame && ship != nullptr && ship->GetOwner() == g_currentPlayer) {
            bool named = false;
            for (const char* field : {"ShipContext_Name_Title", "Fleet_Context_Title"}) {
                MWin* shown = player.FindControl(field);
                named = named || (shown != nullptr && shown->GetText() == ship->GetName());
            }
            EXPECT_TRUE(named) << "the panel of the ship the turn selected is not shown";
        } else {
            EXPECT_EQ(GetGalaxy()->selectedPlanet, capital) << "the capital is not selected";
            MWin* title = player.FindControl("PlanetContext_Name_Title");
            EXPECT_NE(title, nullptr) << "the capital's panel is not shown";
            if (title != nullptr) {
                EXPECT_EQ(title->GetText(), capital->GetName());
            }
        }
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &x, &y)) << "the capital is off the map";
        const WindowRect& view = GetGameScreen()->GetMapView()->GetScreenRect();
        EXPECT_NEAR(x, (view.left + view.right) / 2, 2) << "the capital is not in the middle of the map";
        EXPECT_NEAR(y, (view.top + view.bottom) / 2, 2) << "the capital is not in the middle of the map";
    }

    // A ship of the player's with a destination and moves as a turn began: its tile distance to the
    // destination then.
    struct Underway {
        int32_t id = -1;
        int32_t column = -1, row = -1;
        int32_t distance = 0;
    };

    // Notes, as a turn begins, each of the player's ships that has a destination and can move.
    void NoteShipsUnderway() {
        underway.clear();
        underwayTurn = GetGalaxy()->turn;
        for (classStarShip* ship :
             PlayerShipsWhere([](const classStarShip& ship) { return ship.HasOrders() && ship.CanMove(); })) {
            const XRObject* cursor = ship->GetDestinationCursor();
            underway.push_back({ship->GetId(), cursor->GetTileX(), cursor->GetTileY(),
                                ship->GetDistanceToTile(cursor->GetTileX(), cursor->GetTileY(), kMetricChebyshev)});
        }
    }

    // The ships noted as this turn began that still head where they did (the player may have sent
    // one elsewhere since).
    std::vector<Underway> ShipsStillUnderway() const {
        std::vector<Underway> still;
        for (const Underway& noted : underway) {
            const classStarShip* ship = PlayerShipWithId(noted.id);
            if (underwayTurn == GetGalaxy()->turn && ship != nullptr && ship->HasOrders() &&
                StandsOn(*ship->GetDestinationCursor(), noted.column, noted.row)) {
                still.push_back(noted);
            }
        }
        return still;
    }

    // Once the turn ended, each of those ships is nearer to its destination than as the turn began,
    // or there (or gone: a colony ship that settled).
    static void ExpectShipsNearer(const std::vector<Underway>& before, int32_t turn) {
        for (const Underway& noted : before) {
            const classStarShip* ship = PlayerShipWithId(noted.id);
            if (ship == nullptr) {
                continue;
            }
            const int32_t distance = ship->GetDistanceToTile(noted.column, noted.row, kMetricChebyshev);
            // An unarmed ship waits beside another owner's planet whose orbit holds a defender: the
            // step into a defended orbit is refused until it is cleared.
            const CSectorMapper* mapper = GetGlobalSectorMapper();
            const classPlanet* planet =
                mapper != nullptr ? mapper->GetPlanetAt(Vec3{static_cast<float>(noted.column) * 100.0f + 50.0f,
                                                             static_cast<float>(noted.row) * 100.0f + 50.0f, 0.0f})
                                  : nullptr;
            if (distance == 1 && planet != nullptr && planet->GetOwner() != ship->GetOwner() &&
                planet->HasDefenses() != 0 && ship->GetAttack(-1) <= 0.0f) {
                continue;
            }
            EXPECT_TRUE(distance == 0 || distance < noted.distance)
                << DescribeShip(*ship) << " headed for " << noted.column << "," << noted.row << ": " << noted.distance
                << " tiles away as turn " << turn << " began, " << distance << " after its End Turn";
        }
    }

    // Plays turns with End Turn; each turn moves the date on by one, and the player's ships with a
    // destination come nearer to it.
    void PlayTurns(int32_t turns) {
        for (int32_t i = 0; i < turns; ++i) {
            const std::vector<Underway> headed = ShipsStillUnderway();
            const PlayerStanding before = ReadStanding();
            const auto start = std::chrono::steady_clock::now();
            const double cpu = ProcessCpuSeconds();
            const int32_t frames = player.EndTurn(kTurnFrames, &answered);
            ASSERT_GE(frames, 0);
            turnSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            turnCpuSeconds += ProcessCpuSeconds() - cpu;
            turnFrames += frames;
            ++turnsPlayed;
            if (!IsGameInProgress()) {
                // The game ended within the turn: its summary shows.
                return;
            }
            // A player who lost its last colony in the computer players' moves is found eliminated
            // by the check at the end of its next turn, which ends the game.
            EXPECT_GT(before.population, 0) << "the player holds no colony and the game goes on: " << before;
            const PlayerStanding after = ReadStanding();
            ASSERT_EQ(after.turn, before.turn + 1) << after;
            ExpectShipsNearer(headed, before.turn);
            NoteShipsUnderway();
            EXPECT_NE(after.week * 10000 + after.month * 100 + after.year % 100,
                      before.week * 10000 + before.month * 100 + before.year % 100)
                << "the date did not move: " << after;
            ASSERT_NO_FATAL_FAILURE(ExpectComputerEmpiresPlanned());
        }
    }

    // The computer empires play: once the turn's planning pass is over (the next End Turn would
    // wait for it too), every living computer empire with a colony was planned this turn, and a
    // major one has research chosen (from the first turn that chooses any).
    void ExpectComputerEmpiresPlanned() {
        classGalaxy* galaxy = GetGalaxy();
        ASSERT_NE(galaxy, nullptr);
        ASSERT_TRUE(player.StepUntil([galaxy] { return galaxy->aiDone.load() == 1; }, kTurnFrames))
            << "the computer players' planning never ended on turn " << galaxy->turn;
        for (const classCivilization* civ : galaxy->civs) {
            if (!IsLiving(civ) || civ->GetSlot() == g_currentPlayer || civ->GetPopulation() <= 0) {
                continue;
            }
            EXPECT_EQ(civ->plannedTurn, galaxy->turn)
                << civ->displayName << " (slot " << civ->GetSlot() << ") did not plan on turn " << galaxy->turn;
            if (civ->civType == kCivTypeMajor && galaxy->turn > 0) {
                EXPECT_NE(civ->currentResearch, -1)
                    << civ->displayName << " has no research chosen on turn " << galaxy->turn;
            }
        }
    }

    // Frames per second the player sees on the map, over a number of frames.
    double MeasureMapFrameRate(int32_t frames) {
        const auto start = std::chrono::steady_clock::now();
        player.StepFrames(frames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds > 0 ? frames / seconds : 0;
    }

    // With HALVANE_PLAYER_SEEDS naming a folder, the game in play is written there by the game's
    // own saved-game writer as player_turn<N>.sav: the saved-game fuzz target's seeds of a game a
    // player plays (rewritten by hand: HALVANE_PLAYER_SEEDS=$PWD/fuzz/corpus/saved_game).
    static void WriteFuzzSeed() {
        const char* folder = std::getenv("HALVANE_PLAYER_SEEDS");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        const std::unique_ptr<MemBuffer> image = GetGalaxy()->TakeSaveImage();
        ASSERT_NE(image, nullptr) << "the game could not be saved";
        const std::string path = std::string(folder) + "/player_turn" + std::to_string(GetGalaxy()->turn) + ".sav";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image->GetDataPointer()), image->GetPosition());
        std::printf("[ player ] %s: %u bytes\n", path.c_str(), image->GetPosition());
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

    // Steps frames until the map's camera has kept its distance for a while (the wheel's zoom glides).
    void WaitForTheZoomToRest() {
        ICamera* camera = GetGameScreen()->GetMapView()->GetCamera();
        float distance = -1.0f;
        int32_t stillFrames = 0;
        ASSERT_TRUE(player.StepUntil(
            [&] {
                stillFrames = camera->GetDistance() == distance ? stillFrames + 1 : 0;
                distance = camera->GetDistance();
                return stillFrames >= kStillFrames;
            },
            kTurnFrames))
            << "the map's zoom never came to rest";
    }

    // A ship of the player's (not a colony ship) that a click on the map reaches, with an empty
    // tile in its range more than two turns of moves away (more than three where one shows) that
    // shows on the screen; null when none.
    static classStarShip* ShipWithTargetOnScreen(const CSectorMapper& mapper, int32_t* shipX, int32_t* shipY,
                                                 int32_t* column, int32_t* row, int32_t* targetX, int32_t* targetY) {
        for (classStarShip* ship : PlayerShipsOnTheMap()) {
            const int32_t moves = ship->GetTotalMoves();
            if (ship->CanColonize() || !ship->CanMove() || moves <= 0 || ship->nMovesLeft <= 0 ||
                mapper.PickObjectAt(ship->GetPosition()) != ship ||
                !ScriptedPlayer::MapScreenPoint(*ship, shipX, shipY)) {
                continue;
            }
            for (const int32_t reach : {3 * moves + 1, 2 * moves + 1}) {
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1},
                                             std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
                    *column = ship->GetTileX() + dx * reach;
                    *row = ship->GetTileY() + dy * reach;
                    const Vec3 at = TileCentre(*column, *row);
                    if (mapper.IsPositionInMap(at) && mapper.PickObjectAt(at) == nullptr &&
                        ship->IsTileInRange(*column, *row, false) &&
                        ScriptedPlayer::MapScreenPoint(at, targetX, targetY)) {
                        return ship;
                    }
                }
            }
        }
        return nullptr;
    }

    // A ship sent across the map: its id and the tile it was sent to.
    struct SentShip {
        int32_t id = -1;
        int32_t column = -1, row = -1;
    };

    // A ship of the player's picked with a click on the map and sent with a right click to an empty
    // tile some turns away; it sets out at once.
    void SendAShip(SentShip* sent) {
        classGalaxy* galaxy = GetGalaxy();
        CSectorMapper* mapper = GetGlobalSectorMapper();
        ASSERT_NE(mapper, nullptr);
        classStarShip* ship = nullptr;
        int32_t shipX = 0, shipY = 0, targetX = 0, targetY = 0, column = -1, row = -1;
        // The player zooms out with the wheel over the map until a target fits on the screen.
        const WindowRect& view = GetGameScreen()->GetMapView()->GetScreenRect();
        for (int32_t notches = 0; notches < kMostZoomNotches && ship == nullptr; ++notches) {
            if (notches > 0) {
                player.TurnWheel((view.left + view.right) / 2, (view.top + view.bottom) / 2, -1);
            }
            ship = ShipWithTargetOnScreen(*mapper, &shipX, &shipY, &column, &row, &targetX, &targetY);
        }
        ASSERT_NE(ship, nullptr) << "no ship of the player's with an empty tile in reach on the screen";
        // The wheel's zoom glides on for a while: the player aims once the map stands still.
        ASSERT_NO_FATAL_FAILURE(WaitForTheZoomToRest());
        ship = ShipWithTargetOnScreen(*mapper, &shipX, &shipY, &column, &row, &targetX, &targetY);
        ASSERT_NE(ship, nullptr) << "no ship of the player's with an empty tile in reach on the screen";
        std::printf("[ player ] sending %s to %d,%d\n", DescribeShip(*ship).c_str(), column, row);
        ASSERT_TRUE(player.ClickMap(shipX, shipY));
        ASSERT_EQ(galaxy->selectedShip, ship) << "the click at (" << shipX << ", " << shipY << ") did not select it";
        player.Shot("ship-selected");
        std::vector<classStarShip*> idle;
        for (classStarShip* other : PlayerShipsOnTheMap()) {
            if (other != ship && !other->HasOrders()) {
                idle.push_back(other);
            }
        }
        ASSERT_TRUE(player.RightClickMap(targetX, targetY));
        ASSERT_TRUE(ship->HasOrders()) << "the right click gave no order: " << DescribeShip(*ship);
        for (classStarShip* other : idle) {
            EXPECT_FALSE(other->HasOrders()) << "the order went to a ship not selected too: " << DescribeShip(*other);
        }
        ASSERT_NE(ship->GetDestinationCursor(), nullptr);
        EXPECT_TRUE(StandsOn(*ship->GetDestinationCursor(), column, row));
        *sent = SentShip{ship->GetId(), column, row};
        player.Shot("ship-sent");
    }

    // The ship sent seen to arrive over the End Turns that follow (each of which brings it nearer).
    void SeeTheShipArrive(const SentShip& sent) {
        classStarShip* ship = PlayerShipWithId(sent.id);
        ASSERT_NE(ship, nullptr) << "the ship sent is gone";
        int32_t endTurns = 0;
        for (; endTurns < kArrivalTurns && !StandsOn(*ship, sent.column, sent.row); ++endTurns) {
            ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
            ship = PlayerShipWithId(sent.id);
            ASSERT_NE(ship, nullptr) << "the ship sent is gone";
        }
        EXPECT_TRUE(StandsOn(*ship, sent.column, sent.row))
            << DescribeShip(*ship) << " after " << endTurns << " End Turns";
        EXPECT_GE(endTurns, 1) << "the target was more than a turn away";
        EXPECT_FALSE(ship->HasOrders()) << "arrived, the ship waits for orders";
        std::printf("[ player ] the ship arrived after %d more End Turns, Skip pressed %d times\n", endTurns,
                    player.SkipsPressed());
        player.Shot("ship-arrived");
    }

    // The research screen opened when the current research is none of the technologies talks need,
    // and the next of them chosen there.
    void ResearchTowardsTalks() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        const int32_t current = civ->currentResearch;
        for (const char* name : kTalksTechnologies) {
            if (current >= 0 && current == civ->FindTreeTechId(name) && !civ->HasTech(current)) {
                return;
            }
        }
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        const auto talks = [](const std::string& name) {
            return std::find(std::begin(kTalksTechnologies), std::end(kTalksTechnologies), name) !=
                   std::end(kTalksTechnologies);
        };
        int32_t techId = -1, turns = 0;
        ASSERT_NO_FATAL_FAILURE(ChooseResearch(talks, &techId, &turns));
    }

    // The foreign screen opened from the main screen, an empire met and at peace chosen there with
    // Next and Speak To pressed: the talks open; the credits row clicked on the player's side, an amount chosen on the
    // amount's slider and Send pressed: the gift is offered, and the empire's answer carried out.
    void OfferAGiftInTalks() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_TRUE(player.ClickControl("MainDiplomacyBtn"));
        ASSERT_NE(player.WaitForControl("Foreign_Relations_Speek_Button"), nullptr) << "no foreign screen";
        auto* foreign = dynamic_cast<CForeignWnd*>(FindCreatedScreen("CForeignWnd"));
        ASSERT_NE(foreign, nullptr);
        // An empire at war refuses to talk: the player steps to one at peace with Next.
        int32_t slot = foreign->GetChosenCivilization();
        for (int32_t clicks = 0; clicks < kMaxMajorCivs && (slot < 0 || civ->GetRelation(slot) == kRelationWar);
             ++clicks) {
            ASSERT_TRUE(player.ClickControl("Foreign_Relations_Race_Next"));
            slot = foreign->GetChosenCivilization();
        }
        ASSERT_TRUE(slot >= 0 && civ->GetRelation(slot) != kRelationWar) << "every empire met is at war";
        EXPECT_NE(civ->hasMet[static_cast<size_t>(slot)], 0);
        player.Shot("foreign-relations");
        ASSERT_TRUE(player.ClickControl("Foreign_Relations_Speek_Button"));
        ASSERT_NE(player.WaitForControl("Trade_Send_Button"), nullptr) << "Speak opened no talks";
        auto* trade = dynamic_cast<CTradeWnd*>(FindCreatedScreen("CTradeWnd"));
        ASSERT_NE(trade, nullptr);
        EXPECT_EQ(trade->Negotiation().OtherSlot(), slot);
        player.Shot("talks");
        ListBoxWin* money = trade->CategoryList(true, TradeItemKind::Money);
        ASSERT_NE(money, nullptr);
        const ListBoxItem* credits = money->FindItemByValue(static_cast<int32_t>(kTradeMoneyCredits));
        ASSERT_NE(credits, nullptr) << "the player's side offers no credits";
        int32_t row = -1;
        for (int32_t line = 0; line < money->GetVisibleLines() && row < 0; ++line) {
            row = money->ItemAtRow(line) == credits ? line : row;
        }
        ASSERT_GE(row, 0) << "the credits row is scrolled away";
        const WindowRect& rect = money->GetScreenRect();
        const int32_t height = money->GetLineHeight();
        player.ClickAt((rect.left + rect.right) / 2, rect.top + money->GetTextOffsetY() + row * height + height / 2);
        ASSERT_NE(player.WaitForControl("Trade_Numbers_Done_Button"), nullptr) << "the credits row asked no amount";
        CTradeAmountPopup* amount = trade->AmountPopup();
        ASSERT_NE(amount, nullptr);
        if (amount->GetAmount() == 0) {
            ASSERT_TRUE(player.DragSlider("Trade_Numbers_Slider_Slider", kGiftShare));
        }
        const uint32_t offered = amount->GetAmount();
        EXPECT_GT(offered, 0u);
        ASSERT_TRUE(player.ClickControl("Trade_Numbers_Done_Button"));
        ASSERT_EQ(trade->OfferList(true)->GetEntryCount(), 1) << "the credits are not in the offer";
        player.Shot("trade-offer");
        const int32_t treasury = civ->GetTreasury();
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.Shot("trade-sent");
        std::printf("[ player ] offered %u credits to slot %d: treasury %d -> %d, their answer: %s\n", offered, slot,
                    treasury, civ->GetTreasury(), trade->Negotiation().upperText.c_str());
        EXPECT_EQ(civ->GetTreasury(), treasury - static_cast<int32_t>(offered)) << "the gift was not carried out";
        if (player.IsShown("Trade_Button_Close")) {
            ASSERT_TRUE(player.ClickControl("Trade_Button_Close"));
        }
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
    }

    // The capital clicked on the map, then the planet panel's Planet button: the colony screen.
    void OpenTheCapitalsColonyScreen() {
        classPlanet* capital = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0);
        ASSERT_NE(capital, nullptr);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &x, &y)) << "the capital is off the map";
        ASSERT_TRUE(player.ClickMap(x, y));
        ASSERT_EQ(GetGalaxy()->selectedPlanet, capital);
        ASSERT_TRUE(player.ClickControl("PlanetContext_Planet_Button"));
        ASSERT_NE(player.WaitForControl("Planet_Ship_Details_Button"), nullptr) << "the colony screen did not open";
    }

    // The capital's colony screen opened from the planet panel, its starport from the ship under
    // construction, the cheapest design the test wants chosen in the design list and bought; the
    // ship flies after End Turn. endTurn: the design is chosen as the capital's next ship instead
    // (Done, not Purchase), and the turns this plays pass until the capital has built it.
    void BuyAShipAtTheStarport(const std::function<bool(const classShipTypes&)>& wanted, const std::string& what,
                               classStarShip** bought, const std::function<void()>& endTurn = nullptr) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        classPlanet* capital = civ->GetCapitalPlanet(0);
        ASSERT_NE(capital, nullptr);
        classColony* colony = capital->GetColony();
        ASSERT_NE(colony, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenTheCapitalsColonyScreen());
        player.Shot("colony-screen");
        ASSERT_TRUE(player.ClickControl("Planet_Ship_Details_Button"));
        ASSERT_NE(player.WaitForControl("StarPort_Parts_ListBox_Field"), nullptr) << "the starport did not open";
        ASSERT_TRUE(player.ClickControl("SDesign_Button_Filter_1"));
        auto* starport = dynamic_cast<CStarportWnd*>(FindCreatedScreen("CStarportWnd"));
        ASSERT_NE(starport, nullptr);
        CCustomListBox* list = starport->GetDesignList();
        ASSERT_NE(list, nullptr);
        int32_t row = -1, cheapest = 0;
        std::string design;
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* entry = dynamic_cast<CComponentEntryWnd*>(list->GetEntry(i));
            if (entry != nullptr && entry->IsNothing() == 0 && entry->GetDesign() != nullptr &&
                wanted(*entry->GetDesign()) && (row < 0 || entry->GetDesign()->currentStats.cost < cheapest)) {
                row = i;
                cheapest = entry->GetDesign()->currentStats.cost;
                design = entry->GetDesign()->GetName();
            }
        }
        ASSERT_GE(row, 0) << "the starport does not list a " << what;
        ASSERT_TRUE(player.ClickListEntry("StarPort_Parts_ListBox_Field", row));
        ASSERT_NE(starport->GetSelectedDesign(), nullptr);
        EXPECT_EQ(starport->GetSelectedDesign()->GetName(), design);
        player.Shot("starport-" + what);
        if (endTurn) {
            ASSERT_TRUE(player.ClickControl("StarPort_Button_Close"));
            EXPECT_EQ(std::string(colony->shipDesignName), design) << "Done did not set the capital building it";
            const std::vector<classStarShip*> before = PlayerShipsOfDesign(design);
            int32_t turns = 0;
            for (; turns < kMostTurnsToBuild && PlayerShipsOfDesign(design).size() == before.size() &&
                   IsGameInProgress() && civ->GetCapitalPlanet(0) == capital;
                 ++turns) {
                ASSERT_NO_FATAL_FAILURE(endTurn());
            }
            if (!IsGameInProgress() || civ->GetCapitalPlanet(0) != capital) {
                std::printf("[ player ] the capital was lost or the game ended while building a %s\n", what.c_str());
                return;
            }
            for (classStarShip* ship : PlayerShipsOfDesign(design)) {
                *bought = std::find(before.begin(), before.end(), ship) == before.end() ? ship : *bought;
            }
            ASSERT_NE(*bought, nullptr) << "the capital did not build the " << what << " in " << turns << " End Turns";
            std::printf("[ player ] built %s (%s) in %d End Turns, on turn %d\n", DescribeShip(**bought).c_str(),
                        design.c_str(), turns, GetGalaxy()->turn);
            return;
        }
        ASSERT_TRUE(player.ClickControl("StarPort_Button_Close2"));
        ASSERT_NE(player.WaitForControl("PurchaseWnd_Button_OK"), nullptr) << "Purchase opened no purchase dialog";
        EXPECT_EQ(std::string(colony->shipDesignName), design);
        player.Shot("purchase");
        const int32_t treasury = civ->GetTreasury();
        ASSERT_TRUE(player.ClickControl("PurchaseWnd_Button_OK"));
        EXPECT_NE(colony->shipPurchased, 0) << "OK did not buy the ship";
        EXPECT_LT(civ->GetTreasury(), treasury);
        ASSERT_TRUE(player.ClickControl("StarPort_Button_Close"));
        EXPECT_FALSE(player.IsShown("StarPort_Parts_ListBox_Field")) << "Done left the starport open";
        const std::vector<classStarShip*> before = PlayerShipsOfDesign(design);
        ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
        const std::vector<classStarShip*> after = PlayerShipsOfDesign(design);
        ASSERT_EQ(after.size(), before.size() + 1) << "the bought ship was not launched";
        for (classStarShip* ship : after) {
            *bought = std::find(before.begin(), before.end(), ship) == before.end() ? ship : *bought;
        }
        ASSERT_NE(*bought, nullptr);
        std::printf("[ player ] bought %s (%s, cost %d) on turn %d\n", DescribeShip(**bought).c_str(), design.c_str(),
                    cheapest, GetGalaxy()->turn);
        player.Shot(what + "-launched");
    }

    // The colony ship (launched from the capital's orbit with its colonists when it waits there),
    // sent with a right click to the nearest planet the player may settle that shows on the map;
    // it settles the planet on arrival and the planet becomes the player's colony.
    void ColoniseAPlanet(classStarShip* ship) {
        classGalaxy* galaxy = GetGalaxy();
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (!ship->IsActive() || ship->pOrbitPlanet != nullptr) {
            // Waiting in the capital's orbit: the planet panel launches it with colonists aboard.
            classPlanet* capital = civ->GetCapitalPlanet(0);
            int32_t x = 0, y = 0;
            ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &x, &y));
            ASSERT_TRUE(player.ClickMap(x, y));
            player.Shot("capital-orbit");
            ASSERT_TRUE(player.ClickControl("Planet_Launch_Button"));
            ASSERT_NE(player.WaitForControl("TroopLoad_Done_Button"), nullptr) << "Launch asked for no colonists";
            player.Shot("colonists-aboard");
            ASSERT_TRUE(player.ClickControl("TroopLoad_Done_Button"));
            player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
            ASSERT_TRUE(ship->IsActive() && ship->pOrbitPlanet == nullptr) << "not launched: " << DescribeShip(*ship);
        }
        EXPECT_GT(ship->nCargo, 0) << "the colony ship carries no colonists";
        classPlanet* target = nullptr;
        int32_t targetX = 0, targetY = 0;
        float nearest = 0.0f;
        for (int32_t id = 0; id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
            classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            int32_t x = 0, y = 0;
            if (planet == nullptr || !planet->IsActive() || planet->GetOwner() != -1 || planet->IsColonised() != 0 ||
                planet->IsHiddenByFog() != 0 || !civ->CanColonizePlanet(planet, 0) ||
                !ship->IsTileInRange(planet->GetTileX(), planet->GetTileY(), false) ||
                !ScriptedPlayer::MapScreenPoint(*planet, &x, &y)) {
                continue;
            }
            const float distance = ship->GetDistanceTo(planet);
            if (target == nullptr || distance < nearest) {
                target = planet;
                nearest = distance;
                targetX = x;
                targetY = y;
            }
        }
        ASSERT_NE(target, nullptr) << "no planet the player may settle shows on the map";
        int32_t shipX = 0, shipY = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*ship, &shipX, &shipY)) << "the colony ship is off the map";
        ASSERT_TRUE(player.ClickMap(shipX, shipY));
        // The game's first colony ship may wait on the same tile: the click takes either.
        classStarShip* picked = galaxy->selectedShip;
        ASSERT_NE(picked, nullptr) << "the click selected no ship";
        ASSERT_TRUE(picked->CanColonize() && picked->GetOwner() == g_currentPlayer &&
                    StandsOn(*picked, ship->GetTileX(), ship->GetTileY()))
            << "the click selected " << DescribeShip(*picked);
        ship = picked;
        std::printf("[ player ] colonising %s at %d,%d with %s\n", target->GetName().c_str(), target->GetTileX(),
                    target->GetTileY(), DescribeShip(*ship).c_str());
        ASSERT_TRUE(player.RightClickMap(targetX, targetY));
        ASSERT_TRUE(ship->HasOrders()) << "the right click on the planet gave no order";
        player.Shot("colony-ship-sent");
        // The event popups shown meanwhile are read as the player reads them: the first colony
        // settled by a ship is told in the game's own words.
        std::string eventTexts;
        player.SetPopupAnswerer([this, &eventTexts](const std::string&) {
            for (const char* name : {"Event_MoreDetails_FText", "Event_Details_FText"}) {
                auto* text = dynamic_cast<FormattedTextWin*>(player.FindControl(name));
                if (text != nullptr && !text->GetText().empty()) {
                    eventTexts += text->GetText() + "\n";
                }
            }
            return false;
        });
        int32_t endTurns = 0;
        for (; endTurns < kColonisingTurns && target->GetOwner() != g_currentPlayer; ++endTurns) {
            ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
        }
        player.SetPopupAnswerer({});
        EXPECT_NE(GetGalaxy()->firstTimeEvents[0], 0) << "the first colony was not told";
        EXPECT_FALSE(eventTexts.empty()) << "no event popup showed the first colony";
        EXPECT_EQ(eventTexts.find("not Found"), std::string::npos) << eventTexts;
        ASSERT_EQ(target->GetOwner(), g_currentPlayer)
            << target->GetName() << " was not settled in " << endTurns << " End Turns; " << DescribeShip(*ship);
        ASSERT_NE(target->GetColony(), nullptr);
        EXPECT_EQ(target->GetColony()->owner, g_currentPlayer);
        EXPECT_GT(target->GetPopulation(), 0);
        // The ship became the colony: it is gone from the map and from the selection.
        EXPECT_NE(ship->IsDestroyed(), 0) << DescribeShip(*ship);
        EXPECT_NE(galaxy->selectedShip, ship);
        std::printf("[ player ] %s settled after %d End Turns\n", target->GetName().c_str(), endTurns);
        player.Shot("planet-colonised");
    }

    // The empire screen opened from the main screen, its statistics tab clicked: the page names the
    // empire in play; Done gives the map back.
    void ExpectStatisticsPageNames(const std::string& empire) {
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_TRUE(player.ClickControl("MainGraphsBtn"));
        ASSERT_TRUE(player.ClickControl("CivManager_Stats_Tab"));
        MWin* name = player.WaitForControl("DStats_Stats_Empirename_Title");
        ASSERT_NE(name, nullptr) << "the statistics page did not show";
        EXPECT_EQ(name->GetText(), empire);
        player.Shot("statistics-page");
        ASSERT_TRUE(player.ClickControl("CivManager_Button_Place"));
        ExpectTheMapBack("the empire screen's Done");
    }

    // The map given back after a screen closes: the map view shown and End Turn on it.
    void ExpectTheMapBack(const std::string& after) {
        C3DWindow* map = GetGameScreen()->GetMapView();
        EXPECT_TRUE(player.StepUntil([map] { return map->IsHiddenInTree() == 0; }, ScriptedPlayer::kControlWaitFrames))
            << after << " did not give the map back";
        EXPECT_NE(player.WaitForControl("MainTurnBtn"), nullptr) << after << " left no End Turn";
    }

    // The research screen opened from the main screen; of its list, the technology the test wants
    // that the research money reaches soonest is clicked and becomes the current research; Done
    // gives the map back (the first closing of a game shows the capital's colony screen on the way,
    // which the player closes). Answers the technology and the turns the screen's research money
    // needs for it.
    void ChooseResearch(const std::function<bool(const std::string&)>& wanted, int32_t* techId, int32_t* turns) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_TRUE(player.ClickControl("MainTechBtn"));
        ASSERT_NE(player.WaitForControl("Research_Done_Button"), nullptr) << "the research screen did not open";
        auto* research = dynamic_cast<CResearchWnd*>(FindCreatedScreen("CResearchWnd"));
        ASSERT_NE(research, nullptr);
        CCustomListBox* list = research->GetTechList();
        ASSERT_NE(list, nullptr);
        player.Shot("research-screen");
        int32_t row = -1, fewest = 0;
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            const CResearchTechItemEntry* entry = research->GetListEntry(i);
            const int32_t tech = entry != nullptr ? entry->GetTechId() : -1;
            const int32_t turns = tech >= 0 ? civ->GetTurnsToResearch(tech) : -1;
            if (turns > 0 && tech != civ->currentResearch && !civ->HasTech(tech) && wanted(entry->GetInternalName()) &&
                (row < 0 || turns < fewest)) {
                row = i;
                fewest = turns;
            }
        }
        ASSERT_GE(row, 0) << "the research list shows no technology wanted that the research money reaches";
        // A row scrolled away is brought into view with the mouse wheel over the list.
        const WindowRect& shown = list->GetScreenRect();
        for (int32_t notches = 0; notches < kMostScrollNotches && !EntryShown(*list, row); ++notches) {
            const bool above = row < list->GetScrollPosition();
            player.TurnWheel((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2, above ? 1 : -1);
        }
        ASSERT_TRUE(EntryShown(*list, row)) << "the wheel did not bring row " << row << " into view";
        const CResearchTechItemEntry* chosen = research->GetListEntry(row);
        *techId = chosen->GetTechId();
        *turns = fewest;
        ASSERT_TRUE(player.ClickListEntry("Research_List_Back", row));
        EXPECT_EQ(civ->currentResearch, *techId) << "the click did not make it the current research";
        EXPECT_EQ(research->GetShownTech(), *techId) << "the screen describes another technology";
        std::printf("[ player ] researching %s: %d turns\n", chosen->GetInternalName().c_str(), fewest);
        player.Shot("research-chosen");
        ASSERT_TRUE(player.ClickControl("Research_Done_Button"));
        player.StepFrames(2);
        EXPECT_FALSE(player.IsShown("Research_Done_Button")) << "Done left the research screen open";
        if (player.IsShown("Planet_Done_Button")) {
            player.Shot("research-done-capital");
            ASSERT_TRUE(player.ClickControl("Planet_Done_Button"));
        }
        ExpectTheMapBack("the research screen's Done");
        EXPECT_EQ(civ->currentResearch, *techId);
        player.Shot("research-done");
    }

    // The capital's colony screen opened from the planet panel, a free district tile clicked on its
    // planet view: the Projects list fills, under Now, Later and All; the cheapest project under
    // Now is chosen in the list and queued with Build on that tile. Answers the tile.
    void QueueAnImprovementOnTheCapital(SurfacePos* tile) {
        classPlanet* capital = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0);
        ASSERT_NE(capital, nullptr);
        IPlanetSurface* surface = capital->GetSurfaceInterface();
        ASSERT_NE(surface, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenTheCapitalsColonyScreen());
        auto* screen = dynamic_cast<CPlanetWnd*>(FindCreatedScreen("CPlanetWnd"));
        ASSERT_NE(screen, nullptr);
        CPlanet3DWindow* view = screen->GetSurfaceWindow();
        ASSERT_NE(view, nullptr);
        player.Shot("capital-colony-screen");
        // A free district tile the planet view shows, where a click reaches the view.
        int32_t width = 0, height = 0;
        surface->GetSize(width, height);
        int16_t tileX = 0, tileY = 0;
        bool found = false;
        for (int32_t row = 0; row < height && !found; ++row) {
            for (int32_t column = 0; column < width && !found; ++column) {
                found = surface->GetImprovement(column, row) == nullptr && surface->GetTileLevel(column, row) >= 0 &&
                        surface->FindQueuedAt({column, row}) == nullptr &&
                        view->TileScreenPoint({column, row}, tileX, tileY) &&
                        GetDesktopWindow()->WindowAtPoint(tileX, tileY) == view;
                *tile = {column, row};
            }
        }
        ASSERT_TRUE(found) << "the planet view shows no free district tile a click reaches";
        player.ClickAt(tileX, tileY);
        ASSERT_EQ(screen->GetSelectedTile(), *tile)
            << "the click at (" << tileX << ", " << tileY << ") did not select tile " << tile->x << "," << tile->y;
        CCustomListBox* projects = screen->GetProjectList();
        ASSERT_NE(projects, nullptr);
        const auto shownEntries = [projects] {
            int32_t shown = 0;
            for (int32_t i = 0; i < projects->GetEntryCount(); ++i) {
                shown += EntryShown(*projects, i) ? 1 : 0;
            }
            return shown;
        };
        // The tabs: Later, All, then Now to choose from.
        int32_t counts[3] = {};
        for (const int32_t tab : {2, 3, 1}) {
            ASSERT_TRUE(player.ClickControl("Projects_Filter_Button_" + std::to_string(tab)));
            counts[tab - 1] = shownEntries();
            player.Shot("projects-tab-" + std::to_string(tab));
        }
        std::printf("[ player ] tile %d,%d: %d projects shown now, %d later, %d under all\n", tile->x, tile->y,
                    counts[0], counts[1], counts[2]);
        ASSERT_GT(counts[0], 0) << "the Projects list offers nothing to build now";
        EXPECT_GT(counts[2], 0) << "the Projects list shows nothing under All";
        int32_t row = -1, cheapest = 0;
        for (int32_t i = 0; i < projects->GetEntryCount(); ++i) {
            auto* entry = dynamic_cast<CPlanetImprovementEntryWnd*>(projects->GetEntry(i));
            const int32_t cost = entry != nullptr && entry->GetItem() != nullptr ? entry->GetItem()->GetInt("Cost") : 0;
            if (entry != nullptr && entry->IsAvailable() && cost > 0 && EntryShown(*projects, i) &&
                (row < 0 || cost < cheapest)) {
                row = i;
                cheapest = cost;
            }
        }
        ASSERT_GE(row, 0) << "no project under Now can be built";
        auto* chosen = static_cast<CPlanetImprovementEntryWnd*>(projects->GetEntry(row));
        ASSERT_TRUE(player.ClickListEntry("Planet_Parts_ListBox", row));
        EXPECT_EQ(screen->GetSelectedProject(), chosen) << "the click did not choose " << chosen->GetEntryName();
        player.Shot("project-chosen");
        ASSERT_TRUE(player.ClickControl("Planet_Build_Button"));
        IPlanetImprovement* queued = surface->FindQueuedAt(*tile);
        ASSERT_NE(queued, nullptr) << "Build queued nothing on tile " << tile->x << "," << tile->y;
        EXPECT_EQ(queued->GetRecord(), chosen->GetItem());
        std::vector<IPlanetImprovement*> queue;
        surface->GetQueue(queue);
        const auto place = std::find(queue.begin(), queue.end(), queued);
        EXPECT_NE(place, queue.end()) << "the project is not in the colony's build queue";
        std::printf("[ player ] queued %s (cost %d) on the capital, %d of %zu in its queue, %d weeks\n",
                    queued->GetDisplayName().c_str(), cheapest, static_cast<int32_t>(place - queue.begin()) + 1,
                    queue.size(), capital->GetColony()->GetImprovementTurns(queued->GetCost(), queued->GetProgress()));
        player.Shot("project-queued");
        ASSERT_TRUE(player.ClickControl("Planet_Done_Button"));
        ExpectTheMapBack("the colony screen's Done");
    }

    // End Turns until the improvement on the capital's tile is built, at most maxTurns.
    void PlayUntilBuilt(SurfacePos tile, int32_t maxTurns) {
        IPlanetSurface* surface = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0)->GetSurfaceInterface();
        const auto built = [&] {
            IPlanetImprovement* improvement = surface->GetImprovement(tile.x, tile.y);
            return improvement != nullptr && improvement->GetState() == kImprovementBuilt;
        };
        for (int32_t turns = 0; turns < maxTurns && !built(); ++turns) {
            ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
        }
        ASSERT_TRUE(built()) << "the improvement on tile " << tile.x << "," << tile.y << " was not built by turn "
                             << GetGalaxy()->turn;
        std::printf("[ player ] %s built on the capital by turn %d\n",
                    surface->GetImprovement(tile.x, tile.y)->GetDisplayName().c_str(), GetGalaxy()->turn);
        player.Shot("improvement-built");
    }

    // The autosave in the user's folder, written while the turn's first frames pass.
    void ExpectAutosave() {
        std::string path;
        player.StepUntil(
            [&] {
                Shell().saveGames->ScanSaveGameFolder(
                    [&](const SaveListing& save) { path = save.name == "AutoSave" ? save.path : path; });
                return !path.empty();
            },
            kTurnFrames);
        ASSERT_FALSE(path.empty()) << "no autosave by turn " << GetGalaxy()->turn;
        // The game writes its paths with backslashes; the disk's path is resolved from it.
        const std::string onDisk = os::ResolvePath(path);
        EXPECT_TRUE(std::filesystem::exists(onDisk)) << path << " resolved to " << onDisk;
        EXPECT_EQ(onDisk.rfind(UserFolder(), 0), 0u) << onDisk << " is outside the user's folder " << UserFolder();
        std::printf("[ player ] autosave on turn %d: %s\n", GetGalaxy()->turn, path.c_str());
    }

    ScriptedPlayer player{PlayerShotsFolder()};
    std::vector<std::string> answered;
    std::vector<Underway> underway;
    int32_t underwayTurn = -1;
    double turnSeconds = 0, turnCpuSeconds = 0;
    int64_t turnFrames = 0;
    int32_t turnsPlayed = 0;

    // Steps the program's loop until it ends by itself (at most the frames given); answers its exit
    // code, or -1 when it was still running.
    // The game's content mirrored by links into the user folder, which becomes the folder the
    // program starts in: a file of it can then be cut short or left out without touching the content.
    void MirrorInstall() {
        namespace fs = std::filesystem;
        const fs::path content = fs::current_path();
        m_mirror = fs::path(UserFile("install"));
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content)) {
            const fs::path to = m_mirror / fs::relative(entry.path(), content);
            if (entry.is_directory()) {
                fs::create_directories(to);
            } else {
                fs::create_symlink(entry.path(), to);
            }
        }
        fs::current_path(m_mirror);
    }
    // A file of the mirrored install cut to its first bytes; none leaves it out.
    void CutInstallFile(const std::string& file, size_t keep) {
        const std::filesystem::path path = m_mirror / file;
        const std::string bytes = TempFolder::ReadFile(path.string());
        ASSERT_GT(bytes.size(), keep) << file;
        std::filesystem::remove(path);
        m_cutLayout = m_cutLayout || path.extension() == ".dxpack";
        if (keep > 0) {
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(keep));
        }
    }

    // From the end of a game to the end of the program, as a player leaves: the title once it offers
    // Quit, then Quit; the program's loop ends by itself after the close's teardown (the workers
    // stopped, the galaxy freed), with exit code 0.
    void QuitAtTheTitle(const std::string& shot) {
        ASSERT_TRUE(player.StepUntil(
            [this] {
                player.AnswerPopups(0, 1, &answered);
                return HasFailure() || (player.IsShown("Quit_Btn") && player.IsReachable("Quit_Btn") &&
                                        player.FindControl("Quit_Btn")->IsDisabled() == 0);
            },
            kNewGameFrames))
            << "the end of the game did not lead to the title";
        player.Shot(shot);
        const WindowRect& rect = player.FindControl("Quit_Btn")->GetScreenRect();
        const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        player.MoveMouse(x, y);
        player.PushClickUnstepped(x, y);
        bool ended = false;
        for (int32_t frame = 0; frame < kTitleFrames && !ended; ++frame) {
            ended = !RunLoopPass();
            player.AdvanceClock();
        }
        ASSERT_TRUE(ended) << "the title's Quit did not end the program";
        // What the window's close does was done before the loop ended.
        EXPECT_TRUE(Shell().tornDown) << "the loop ended without the close's teardown";
        EXPECT_FALSE(IsGalaxyThreadRunning());
        EXPECT_EQ(GetGalaxy(), nullptr) << "the galaxy outlived the program's loop";
        const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
        EXPECT_NE(log.find("Posting WM_CLOSE message."), std::string::npos);
        EXPECT_NE(log.find("GameUninitialize end"), std::string::npos);
        EXPECT_EQ(LeaveEndedProgram(), 0);
    }

    int32_t RunUntilTheProgramEnds(int32_t maxFrames) {
        for (int32_t frame = 0; frame < maxFrames; ++frame) {
            if (!RunLoopPass()) {
                return LeaveEndedProgram();
            }
        }
        return -1;
    }
    // After the program's loop has ended: the program's exit code.
    int32_t LeaveEndedProgram() {
        m_started = false;
        return LeaveShell();
    }

private:
    std::filesystem::path m_previousFolder;
    std::filesystem::path m_mirror;
    bool m_cutLayout = false;
    double m_cpuStart = 0;
    bool m_started = false;
};

} // namespace
