// The game-flow commands on a small galaxy: the reset before a new game (skipped once after
// start-up), the beginning of play (designs handed over, the capital or first ship selected, the
// game screen opened or the computer-only game run, race-unique technologies) and the journal's
// first entry with its names filled in.
#include "TestSupport/CivTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/Scenes/ExplosionPreload.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/Process.h"
#include "LogCapture.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"

#include "Galaxy/GameModeInfo.h"
#include "MapView/3DWindow.h"
#include "Platform/Gfx/NullDevice.h"
#include "Rendra/ResourceManager.h"
#include "Rules/ComponentDef.h"
#include "Rules/Topics.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/MessageData.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/DisplayDevice.h"
#include "Shell/ShellState.h"
#include "Shell/TavarinAppHooks.h"
#include "Shell/TurnReports.h"
#include "Window/AppHooks.h"
#include "Window/EditFieldWin.h"
#include "Window/MWin.h"
#include "Window/TextureCache.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Runs UIResetForNewGame, UIBeginGame and QueueJourneyBeginsMessage against a test galaxy and
// checks the globals, windows, processes and popups they leave behind. The fixture makes player 0
// the human, with a leader and a home world, and installs its own game mode, already in game. The
// commands act on state shared by the whole program, such as the shell state, the current player
// and the process manager, so TearDown puts it back before the next test. Fresh shell state still
// has its skip flag set; a test that needs a full first reset clears skipFirstGameReset itself.
class GameFlowCommandsTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        human = &Civ(0, "Zeriru");
        human->raceLeader = "Ada";
        human->homeworld = "Terra";
        mode.SetModeWithoutData(kGameModeNormal);
        mode.SetInGame(true);
        SetGameModeInfo(&mode);
    }
    void TearDown() override {
        // The fixture owns these designs while the galaxy's lists refer to them. They have to
        // leave their list before clear() destroys them, or the galaxy would be left with dangling
        // entries. isTemplate picks the list here as asTemplate did in Design, so a test must not
        // change it.
        for (auto& design : ownDesigns) {
            design->RemoveFromList(design->isTemplate != 0 ? galaxy->shipTemplates : galaxy->shipTypes);
        }
        ownDesigns.clear();
        GameProcessManager().DeleteAllProcesses(true);
        g_observedPlayer = 0;
        g_computerTestGame = false;
        // The mode is a member of this fixture and dies with it, so the global pointer to it has
        // to be dropped here.
        SetGameModeInfo(nullptr);
        ClearGameTopics();
        g_currentPlayer = previousPlayer;
        g_bPreventMoveShip = 0;
        ResetShellState();
        CivTest::TearDown();
    }
    // Loads one topic whose phrase reads the same for the morality values 0, 1 and 2, so the
    // result does not depend on the human player's morality. The text goes into the XML unescaped
    // and must not hold ampersands or angle brackets.
    void JourneyPhrase(const std::string& text) {
        pugi::xml_document document;
        const std::string xml = "<Topics><Topic Name=\"Journal_A_Journey_Begins\"><Phrase Morality=\"0\"><Text>" +
                                text + "</Text></Phrase><Phrase Morality=\"1\"><Text>" + text +
                                "</Text></Phrase><Phrase Morality=\"2\"><Text>" + text +
                                "</Text></Phrase></Topic></Topics>";
        ASSERT_TRUE(document.load_string(xml.c_str()));
        LoadTopics(GameTopics(), document);
    }

    // Adds a design owned by the fixture to the galaxy's ship types or templates. The owner key 77
    // is only a marker: a test sees from it whether the start of play handed the design to someone
    // else.
    classShipTypes& Design(int32_t userDefined, int32_t autoDesigned, bool asTemplate = false) {
        ownDesigns.push_back(std::make_unique<classShipTypes>());
        classShipTypes& design = *ownDesigns.back();
        design.userDefined = userDefined;
        design.autoDesigned = autoDesigned;
        design.isTemplate = asTemplate ? 1 : 0;
        design.ownerKey = 77;
        design.AddToList(asTemplate ? galaxy->shipTemplates : galaxy->shipTypes);
        return design;
    }
    // A technology entry of the tree (its id the technology's place).
    void TreeEntry(CTechTree& techTree, const std::string& name) {
        // FindOrAddTech gives the same technology for the same name, so entries for one name in
        // several trees share an id and can be looked up by it in each.
        classTech* tech = galaxy->FindOrAddTech(name.c_str());
        techTree.AddEntry(galaxy->CreateTechTreeEntry(name.c_str(), tech->id, true));
    }

    LogCapture log;
    std::vector<std::unique_ptr<classShipTypes>> ownDesigns;
    classCivilization* human = nullptr;
    CGameModeInfo mode;
    int32_t previousPlayer = 0;
};

TEST_F(GameFlowCommandsTest, TheFirstResetOnlyClearsItsSkipFlag) {
    auto* screen = new classEditFieldWin(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CAlertWnd", screen));
    screen->SetTintPending(0);
    g_bPreventMoveShip = 1;
    // The skip flag is still set here, so this call takes the mode out of the game and clears the
    // flag, but leaves the movement lock at 1 and the screen's tint mark at 0.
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

// The reset of a second game lets go of the first game's processes, but not of the start that is
// under way (the new game's creation or the load calls it), and hides the first game's minimap.
TEST_F(GameFlowCommandsTest, TheResetKeepsTheStartUnderWayAndHidesTheMinimap) {
    Shell().skipFirstGameReset = 0;
    auto* miniMap = new classEditFieldWin(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CMiniMapWnd", miniMap));
    miniMap->Show();
    ProcessPtr creation(new CCreateGalaxyProcess);
    ProcessPtr load(new CLoadGameProcess);
    // The long delay keeps this process from ending by itself, so its death below is the reset's
    // doing. The local pointers keep all three processes alive for the checks after the manager
    // has let go.
    ProcessPtr leftOver(new CDelayProcess(100000));
    for (const ProcessPtr& process : {creation, load, leftOver}) {
        GameProcessManager().Attach(process);
    }
    // Static, so that the lambda can count without a capture. The assignment that follows is
    // needed as well, because a static keeps its value when the test is repeated in one run.
    static int32_t newsCleared = 0;
    newsCleared = 0;
    const TurnReportHandlers before = GetTurnReportHandlers();
    TurnReportHandlers handlers = before;
    handlers.gameChange = [] { ++newsCleared; };
    SetTurnReportHandlers(handlers);
    UIResetForNewGame();
    SetTurnReportHandlers(before);
    EXPECT_EQ(newsCleared, 1) << "the news window empties its list";
    EXPECT_FALSE(creation->IsDead());
    EXPECT_FALSE(load->IsDead());
    EXPECT_TRUE(leftOver->IsDead());
    EXPECT_EQ(GameProcessManager().GetProcessCount(), 2u);
    EXPECT_NE(miniMap->IsHiddenInTree(), 0);
    SetCreatedScreen("CMiniMapWnd", nullptr);
    GetDesktopWindow()->RemoveChild(miniMap);
    delete miniMap;
}

TEST_F(GameFlowCommandsTest, TheJourneyBeginsWithTheNamesFilledIn) {
    // The # parts the caption from the text. The [Homeworld] inside the empire's name must
    // survive: replacing the placeholders one after another over the whole text would give "Ada of
    // the Terra Union".
    JourneyPhrase("A Journey Begins#[LeaderName] of the [EmpireName] leaves [Homeworld].");
    human->displayName = "[Homeworld] Union"; // a name holding a placeholder stays as it is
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

TEST_F(GameFlowCommandsTest, PlayBeginsOnTheCapitalWithTheGameScreenOpen) {
    classPlanet& capital = Colony(3, 0, 1000, "Terra");
    classShipTypes& builtIn = Design(0, 0);
    classShipTypes& own = Design(1, 0);
    classShipTypes& computers = Design(0, 1);
    classShipTypes& shape = Design(0, 0, true);
    // Both flags start at the opposite of what is expected below, so the checks see a change made
    // by UIBeginGame.
    mode.SetInGame(false);
    mode.SetPaused(true);
    UIBeginGame();
    EXPECT_TRUE(log.Contains("UIBeginGame called with g_ulLocalPlayerID = 0"));
    EXPECT_TRUE(log.Contains("UIBeginGameHelper: New Game Started"));
    EXPECT_TRUE(log.Contains("UIBeginGameHelper: Mods are Disabled"));
    EXPECT_FALSE(log.Contains("Cheat Keys are enabled."));
    // The game's own designs and every template become the human player's; the player's own and
    // the computer players' designs keep their owners.
    const auto key = static_cast<int32_t>(human->GetNameHash());
    EXPECT_EQ(builtIn.ownerKey, key);
    EXPECT_EQ(shape.ownerKey, key);
    EXPECT_EQ(own.ownerKey, 77);
    EXPECT_EQ(computers.ownerKey, 77);
    // The capital is the selection, and the game screen opened: play runs, research is asked for.
    EXPECT_EQ(galaxy->selectedPlanet, &capital);
    EXPECT_EQ(hooks.CallsNamed("PlaySound").at(0).text, "XR2_ClickPlayerStar");
    EXPECT_FALSE(mode.IsPaused());
    EXPECT_TRUE(mode.IsInGame());
    ASSERT_GE(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(Shell().popups->Count() - 1), kPopupResearch);
    EXPECT_EQ(hooks.CallsNamed("RequestMainScreenRefresh").size(), 1u);
    EXPECT_EQ(g_currentPlayer, 0);
}

TEST_F(GameFlowCommandsTest, WithoutACapitalTheFirstOwnShipIsSelected) {
    // Another player's ship is made first, so simply taking the galaxy's first ship would fail; of
    // player 0's two ships the earlier one is expected.
    Ship(1, 2);
    classStarShip& first = Ship(0, 2);
    Ship(0, 3);
    UIBeginGame();
    EXPECT_EQ(galaxy->selectedShip, &first);
    EXPECT_EQ(galaxy->selectedPlanet, nullptr);
}

TEST_F(GameFlowCommandsTest, TheComputerOnlyGameRunsAtOnceAndWatchesTheFormerPlayer) {
    Shell().switches.aiTest = 1;
    mode.SetPaused(true);
    UIBeginGame();
    // kMaxCivs lies past the civilisation slots, so no civilisation is the current player and
    // player 0 is only observed.
    EXPECT_EQ(g_currentPlayer, kMaxCivs);
    EXPECT_EQ(g_observedPlayer, 0);
    EXPECT_TRUE(g_computerTestGame);
    EXPECT_FALSE(mode.IsPaused());
    EXPECT_TRUE(mode.IsInGame());
    std::vector<ProcessPtr> requests;
    GameProcessManager().GetProcessesOfType(kRequestNextTurnProcessType, requests, false, 0);
    EXPECT_EQ(requests.size(), 1u);
    // No research window for a game nobody plays.
    for (size_t i = 0; i < Shell().popups->Count(); ++i) {
        EXPECT_NE(Shell().popups->KindAt(i), kPopupResearch);
    }
}

TEST_F(GameFlowCommandsTest, ATechnologyOnlyOneMajorRaceHoldsIsThatRacesOwn) {
    CTechTree* defaults = galaxy->FindOrAddTechTreeDef("DefaultTechTree");
    CTechTree* first = galaxy->FindOrAddGameTechTree("FirstTree");
    CTechTree* second = galaxy->FindOrAddGameTechTree("SecondTree");
    CTechTree* minor = galaxy->FindOrAddGameTechTree("MinorTree");
    for (const char* name : {"Shared", "FirstOnly", "Nobody"}) {
        TreeEntry(*defaults, name);
    }
    TreeEntry(*first, "Shared");
    TreeEntry(*first, "FirstOnly");
    TreeEntry(*second, "Shared");
    // The minor race in slot 20 holds FirstOnly too, but does not count as a second holder. Shared
    // is held by slots 0 and 1 and ends at -1, FirstOnly by slot 0 alone among the major races and
    // gets 0, and Nobody, in the default tree only, ends at -1.
    TreeEntry(*minor, "Shared");
    TreeEntry(*minor, "FirstOnly");
    human->techTree = first;
    Civ(1, "Second").techTree = second;
    Civ(20, "Minor").techTree = minor;
    const int32_t shared = galaxy->FindOrAddTech("Shared")->id;
    const int32_t firstOnly = galaxy->FindOrAddTech("FirstOnly")->id;
    const int32_t nobody = galaxy->FindOrAddTech("Nobody")->id;
    UIBeginGame();
    EXPECT_EQ(defaults->FindEntryByID(shared, true)->uniqueOwnerSlot, -1);
    EXPECT_EQ(defaults->FindEntryByID(firstOnly, true)->uniqueOwnerSlot, 0);
    EXPECT_EQ(first->FindEntryByID(firstOnly, true)->uniqueOwnerSlot, 0);
    EXPECT_EQ(defaults->FindEntryByID(nobody, true)->uniqueOwnerSlot, -1);
    // The minor race leaves out the first race's own technology and keeps the shared one.
    EXPECT_NE(minor->FindEntryByID(firstOnly, true)->excluded, 0);
    EXPECT_EQ(minor->FindEntryByID(shared, true)->excluded, 0);
}

TEST_F(GameFlowCommandsTest, ThePlanetLookupRefusesIdsOutsideTheTable) {
    // Id 7 is a planet and 8 an empty place inside the table, which gives null as well. The ids in
    // the loop lie outside it, with -1 and kMaxPlanets just past either end.
    classPlanet& planet = Colony(7, 0);
    EXPECT_EQ(galaxy->GetPlanet(7), &planet);
    EXPECT_EQ(galaxy->GetPlanet(8), nullptr);
    for (int32_t id : {-1, -5000, kMaxPlanets, kMaxPlanets + 1}) {
        EXPECT_EQ(galaxy->GetPlanet(id), nullptr) << id;
    }
}

TEST_F(GameFlowCommandsTest, TheResetPausesPlay) {
    mode.SetPaused(false);
    // The skip flag is still set in this fresh shell state, so the check shows that even the
    // skipped first reset pauses play.
    UIResetForNewGame();
    EXPECT_TRUE(mode.IsPaused());
}

// The battles' explosion pictures are loaded into the map view's scene as play begins (the game's
// own folder is the working folder, as for the program), unless the player turned explosions off.
TEST_F(GameFlowCommandsTest, PlayBeginsWithTheExplosionPicturesLoadedIntoTheMapsScene) {
    // The null device takes the place of a graphics card, so the map view can have a scene and
    // pictures can be loaded without a display.
    gfx::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    gfx::NullDevice* device = nullptr;
    ASSERT_EQ(gfx::NullDevice::Create(params, &device), gfx::kOk);
    ASSERT_EQ(AdoptDevice(device, 64, 48), gfx::kOk);
    device->Release();
    SetAppHooks(&GameAppHooks());
    auto* view = new C3DWindow(GetDesktopWindow());
    SetGalaxyMapView(view);
    ASSERT_NE(view->GetScene(), nullptr);
    // The working folder belongs to the whole process, so the old one is remembered here and put
    // back at the end for the tests that follow.
    const std::filesystem::path folder = std::filesystem::current_path();
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    Colony(3, 0, 1000, "Terra");

    // The off case comes first, while nothing is loaded yet; after a start with explosions on,
    // pictures already loaded could hide the effect of the setting.
    hooks.Preferences().SetInt("GameOptions", "ShowExplosions", 0);
    UIBeginGame();
    EXPECT_EQ(PreloadedSurfaceCount(), 0u) << "explosions are off";
    hooks.Preferences().SetInt("GameOptions", "ShowExplosions", 1);
    UIBeginGame();
    std::vector<std::string> paths;
    for (size_t i = 0; i < PreloadedSurfaceCount(); ++i) {
        paths.push_back(PreloadedSurfacePath(i));
        EXPECT_NE(PreloadedSurface(i), nullptr) << paths.back();
    }
    // Thirteen explosion pictures come first and then the shock wave. The names count from 01 and
    // the indices from 0, so index 12 is Exp_13 and index 13 the shock wave; that needs at least
    // 14 entries, and more are allowed.
    ASSERT_GE(paths.size(), 14u);
    EXPECT_NE(paths.front().find("Exp_01.png"), std::string::npos) << paths.front();
    EXPECT_NE(paths[12].find("Exp_13.png"), std::string::npos) << paths[12];
    EXPECT_NE(paths[13].find("shockwave.png"), std::string::npos) << paths[13];

    std::filesystem::current_path(folder);
    FreePreloadedSurfaces();
    SetGalaxyMapView(nullptr);
    GetDesktopWindow()->RemoveChild(view);
    delete view;
    SetAppHooks(nullptr);
    DestroyGlobalResourceManager();
}

// A component's thumbnail is drawn once: the reset before the next game empties the texture cache,
// and a game whose player shows the part in the same colours takes the drawn picture back; a player
// of other colours has it drawn anew in theirs.
TEST_F(GameFlowCommandsTest, AComponentsThumbnailIsDrawnAgainOnlyForAPlayerOfOtherColours) {
    gfx::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    gfx::NullDevice* device = nullptr;
    ASSERT_EQ(gfx::NullDevice::Create(params, &device), gfx::kOk);
    ASSERT_EQ(AdoptDevice(device, 64, 48), gfx::kOk);
    device->Release();
    SetAppHooks(&GameAppHooks());
    auto* view = new C3DWindow(GetDesktopWindow());
    SetGalaxyMapView(view);
    const std::filesystem::path folder = std::filesystem::current_path();
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    Shell().skipFirstGameReset = 0;
    CComponentDef part;
    part.SetString("Name", "TestCoil");
    part.SetInt("ComponentClass", 1);
    part.SetString("Model", "CoilDriver");
    // A picture name no file of the game has: the thumbnail is drawn.
    part.SetString("Thumbnail", "TestCoilPicture");
    part.CacheValues();
    human->Race().baseColor = 0xFF204080u;
    human->Race().trimColor = 0xFFC0C0C0u;

    const std::string name = EnsureComponentThumbnail(&part, "S0");
    // Adopt takes over the reference that FindCachedTexture returns. Holding it through the loop
    // keeps the first picture alive, so a new texture cannot get the same address and the pointer
    // comparison below means what it says.
    const auto drawn = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(name.c_str()));
    ASSERT_TRUE(drawn) << name;
    struct Game {
        const char* what;
        uint32_t baseColour;
        bool samePicture;
    } games[] = {{"the same player loaded again", 0xFF204080u, true},
                 {"a player of another colour", 0xFF802010u, false}};
    for (const Game& game : games) {
        SCOPED_TRACE(game.what);
        UIResetForNewGame();
        EXPECT_FALSE(IsTextureCached(name.c_str())) << "the reset empties the cache";
        // The trim colour stays the same throughout. In the first round 0xFF204080 matches the
        // first drawing and the same texture returns; in the second 0xFF802010 differs, and
        // another texture stands under the same name.
        human->Race().baseColor = game.baseColour;
        EXPECT_EQ(EnsureComponentThumbnail(&part, "S0"), name);
        const auto shown = gfx::Ref<gfx::Texture>::Adopt(FindCachedTexture(name.c_str()));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown.Get() == drawn.Get(), game.samePicture);
    }

    std::filesystem::current_path(folder);
    ReleaseCachedTextures("");
    // Drawn thumbnails outlast the emptying of the texture cache, so the shell's own record of
    // them is cleared separately, before the resource manager is destroyed.
    Shell().componentThumbnails.clear();
    SetGalaxyMapView(nullptr);
    GetDesktopWindow()->RemoveChild(view);
    delete view;
    SetAppHooks(nullptr);
    DestroyGlobalResourceManager();
}

} // namespace
