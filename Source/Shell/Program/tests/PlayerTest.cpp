// The scripted player: the whole program, started through its own entry on the game's content and
// stepped frame by frame, played from the title screen with SDL events pushed into its loop at the
// controls' places on screen. Each step checks what the model says and leaves a screenshot in the
// build folder (shots/player).
#include "ScriptedPlayer.h"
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
    void PlayToRacePage(bool fastTechnology = false) {
        ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
        ASSERT_TRUE(player.ClickControl("NewGame_Btn"));
        ASSERT_NO_FATAL_FAILURE(SetUpTheSmallestGalaxy(fastTechnology));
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

    // The galaxy page to the race page: the smallest galaxy without minor races, Next.
    void SetUpTheSmallestGalaxy(bool fastTechnology = false) {
        ASSERT_NE(player.WaitForControl("Size_Spinner_Back"), nullptr) << "the galaxy page did not open";
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Size_Spinner_Back"));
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
        EXPECT_EQ(setup.galaxySize, 0);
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
    // every turn does, with the player's nearest ship awaiting orders selected on the map (the
    // capital's panel stays); a loaded game begins inside its turn and keeps the capital selected.
    void ExpectMapOpensOnCapital(bool newGame) {
        classPlanet* capital = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0);
        ASSERT_NE(capital, nullptr);
        const classStarShip* ship = GetGalaxy()->selectedShip;
        if (!newGame || ship == nullptr || ship->GetOwner() != g_currentPlayer) {
            EXPECT_EQ(GetGalaxy()->selectedPlanet, capital) << "the capital is not selected";
        }
        MWin* title = player.FindControl("PlanetContext_Name_Title");
        EXPECT_NE(title, nullptr) << "the capital's panel is not shown";
        if (title != nullptr) {
            EXPECT_EQ(title->GetText(), capital->GetName());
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
            const PlayerStanding after = ReadStanding();
            ASSERT_EQ(after.turn, before.turn + 1) << after;
            ExpectShipsNearer(headed, before.turn);
            NoteShipsUnderway();
            EXPECT_NE(after.week * 10000 + after.month * 100 + after.year % 100,
                      before.week * 10000 + before.month * 100 + before.year % 100)
                << "the date did not move: " << after;
            EXPECT_GT(after.population, 0) << after;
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
    // ship flies after End Turn.
    void BuyAShipAtTheStarport(const std::function<bool(const classShipTypes&)>& wanted, const std::string& what,
                               classStarShip** bought) {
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

    ScriptedPlayer player{HALVANE_SHOTS_DIR "/" +
                          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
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

// A tournament game from the title screen: the tournaments screen's Play with the shipped
// tournament, the race designer's Done, the game on the map with the tournament's rule set (the
// title screen left behind, not showing through the game menu); conceded at once, the lost mission
// leads back to the title screen: a tournament's outcome is posted once its missions are done.
TEST_F(PlayerTest, ATournamentGameFromTheTitleScreenIsConcededAndLeadsBackToTheTitle) {
    TestRankingService service;
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitleWith(service));
    ASSERT_TRUE(player.ClickControl("Tournament_Btn"));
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
    player.Shot("quickstart-map");
    EXPECT_FALSE(player.IsShown("NewGame_Btn")) << "a quick start shows the title";
    classCivilization* civ = ScriptedPlayer::PlayerCivilization();
    ASSERT_NE(civ, nullptr) << "the quick start made no civilization for the player";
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
