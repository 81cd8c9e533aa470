// The title screen: construction from its package, the loading and ready states, the tick and the
// menu's buttons.
#include "Screens/FrontEnd/TitleWnd.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/BitstripAnimWin.h"
#include "Screens/FrontEnd/LarkmoorWnd.h"
#include "Screens/FrontEnd/FrontEndPictures.h"
#include "Screens/FrontEnd/FrontEndSounds.h"
#include "Screens/FrontEnd/TutorialTable.h"
#include "Shell/FrameDriver.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/AppHooks.h"
#include "Window/BinkMovieWin.h"
#include "Window/WindowEvents.h"

namespace {
// Runs the title screen, which has a loading state and a ready state told apart by whether the
// game's windows exist yet. The constructor loads the layout, looks up the control IDs and leaves
// the buttons disabled. From then on timer events call Tick, which picks the state anew each time
// and sets the buttons to match. Clicks pass through OnEvent to OnButton, which opens popups,
// queues screens or dismisses the title in favour of another screen. Show and Dismiss open and
// close the background movie along with the window.
const char* const kTitleTexts = "TitleWnd";
const char* const kTitleMovie = "Gfx\\Movies\\TitleAnim.bik";
const char* const kBusyPicture = ".\\gfx\\BusyPleaseWait.png";
constexpr uint32_t kNoControl = 0xFFFF;
// Game modes of the game-mode record.
constexpr int32_t kModeNormal = 0, kModeCampaign = 1, kModeOnline = 2, kModeTournament = 3;

void PlayTitleSound(const char* name) {
    InterfaceHooks().PlaySound(name);
}

bool ScreensExist() {
    return IsGameWindowsCreated();
}

// Shows a screen of the creation table as a popup above the title screen.
MWin* ShowScreenAsPopup(const char* className) {
    // Null means the screen has not been created; callers use that to decide whether the title may
    // go away.
    classEditFieldWin* screen = FindCreatedScreen(className);
    if (screen != nullptr) {
        screen->SetPopup(1);
        screen->Show();
    }
    return screen;
}

// Does nothing while there is no game-mode record.
void SetInGameMode(bool inGame, int32_t mode) {
    if (CGameModeInfo* info = GetGameModeInfo()) {
        info->SetInGame(inGame);
        info->SetMode(mode);
    }
}
} // namespace

// Null if the shell has no title screen or holds a window of another class.
CTitleWnd* GetTitleScreen() {
    return dynamic_cast<CTitleWnd*>(Shell().titleScreen);
}

CTitleWnd::CTitleWnd(MWin* parent) : classEditFieldWin(parent) {
    // Stays hidden until Show is called, also when the layout fails to load.
    Hide(1);
    // The custom controls must be known before the layout is read.
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterBitstripAnimType(*controls);
        RegisterMovieWindowType(*controls);
    }
    const bool english = GameFolders().GetLanguage() == "English";
    const char* layout = english ? "screens\\TitleWnd.dxpack" : "screens\\QJ_TitleWnd_Foreign.dxpack";
    // A result other than 0 means failure. The name is still set below, but the control lookups
    // are skipped.
    if (LoadLayout(layout, 1) != 0) {
        DebugError("TitleWnd: cannot load %s", layout);
        m_layoutMissing = true;
    }
    SetName("TitleWnd");
    if (m_layoutMissing) {
        // Nothing to look up: the screen is never shown.
        return;
    }
    m_movie = dynamic_cast<BinkMovieWin*>(FindByName("TitleWnd_Bink_Window"));
    m_backId = GetObjId("TitleWnd_Back");
    m_logoId = GetObjId("TitleWnd_Logo");
    m_versionId = GetObjId("Title_Version_Title");
    m_loadingId = GetObjId("Title_Loading_Title");
    m_maskId = GetObjId("Title_Startup_Mask");
    m_newGameId = GetObjId("NewGame_Btn");
    m_continueId = GetObjId("ContinueGame_Btn");
    m_saveId = GetObjId("SaveGame_Btn");
    m_campaignId = GetObjId("Campaign_Btn");
    m_onlineId = GetObjId("Larkmor_Btn");
    m_tournamentId = GetObjId("Tournament_Btn");
    m_optionsId = GetObjId("Options_Btn");
    m_tutorialsId = GetObjId("Totorial_Btn");
    m_creditsId = GetObjId("Credits_Btn");
    m_scoresId = GetObjId("Scores_Btn");
    m_quitId = GetObjId("Quit_Btn");

    SetPictureIfFound(*this, m_backId, "./Velmora/gfx/TitleBack.png");
    SetPictureIfFound(*this, m_logoId, "./gfx/Logo.png");
    const struct {
        uint32_t id;
        const char* key;
    } buttons[] = {{m_newGameId, "NewGameBtn"}, {m_continueId, "ContinueGameBtn"},
                   {m_saveId, "SaveGameBtn"},   {m_campaignId, "CampaignBtn"},
                   {m_onlineId, "LarkmoorBtn"}, {m_tournamentId, "TournamentBtn"},
                   {m_optionsId, "OptionsBtn"}, {m_tutorialsId, "TutorialsBtn"},
                   {m_creditsId, "CreditsBtn"}, {m_scoresId, "ScoresBtn"},
                   {m_quitId, "QuitBtn"}};
    for (const auto& b : buttons) {
        // A layout may lack some of the buttons; those are passed over.
        if (b.id == kNoControl) {
            continue;
        }
        SetFieldText(b.id, GameString(kTitleTexts, b.key));
        // Disabled until Tick finds the game's windows created, as the buttons lead to screens
        // that do not exist before that.
        SetFieldDisabled(b.id, 1, 1);
    }
    m_busyLoaded = false;
    m_progress = dynamic_cast<CBitstripAnimWin*>(FindByName("TitleWnd_Progress_Anim_Window"));
    if (m_progress != nullptr) {
        m_progress->Hide(1);
    }
    // The timer events this asks for are what drive Tick, and with it the change from loading to
    // ready.
    EnableTickEvents();
    SetFieldText(m_versionId, GameFolders().ProgramVersionText().c_str());
    SetFieldText(m_loadingId, GameString(kTitleTexts, "Loading"));
}

CTitleWnd::~CTitleWnd() {
    // The shell keeps the title screen it made; it never answers one destroyed.
    if (Shell().titleScreen == this) {
        Shell().titleScreen = nullptr;
    }
}

// Called on each tick while loading, so it returns early if the animation is already visible.
void CTitleWnd::ShowProgress() {
    if (m_progress == nullptr || m_progress->IsHiddenInTree() == 0) {
        return;
    }
    if (!m_busyLoaded) {
        // Set before the strip is loaded, so the picture is requested once only, whatever comes of
        // it.
        m_busyLoaded = true;
        gfx::Device* device = GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr;
        m_progress->SetStrip(device, kBusyPicture, 10.0f);
    }
    m_progress->Show();
}

// Prepares the movie or the loading animation first and shows the window itself last, so it
// appears in the right state. When it is shown before the game's windows exist, Tick opens the
// movie later.
void CTitleWnd::Show() {
    PlayTitleSound("Velmora_MainTheme");
    // Each showing may try the movie once more.
    m_movieTried = false;
    if (ScreensExist()) {
        if (m_movie != nullptr) {
            // A movie left open from before is closed so that it is opened anew.
            m_movie->Close();
            m_movie->Open(kTitleMovie, 20.0, 1, 1);
            m_movieTried = true;
        }
        SetFieldHidden(m_maskId, 1, 0);
    } else {
        ShowProgress();
        // The startup mask is up exactly while the game's windows are missing; Tick keeps to the
        // same rule.
        SetFieldHidden(m_maskId, 0, 0);
    }
    classEditFieldWin::Show();
}

// The movie is closed so that it does not go on behind another screen; the next Show or Tick opens
// it again.
void CTitleWnd::Dismiss() {
    if (m_movie != nullptr) {
        m_movie->Close();
    }
    Hide(1);
}

// Tick calls this each time once the windows exist, so Continue follows the start and end of a
// game without further notice.
void CTitleWnd::Refresh() {
    const bool inGame = IsGameInProgress();
    SetFieldDisabled(m_continueId, inGame ? 0 : 1, 1);
    // The interface colour is reset only when no game is running; a game in progress keeps its
    // own.
    if (GetGameModeInfo() != nullptr && !inGame) {
        ResetInterfaceColor();
    }
}

// Works out the whole state on every tick instead of waiting for a message that loading is done.
// The steps run from general to special: buttons are enabled first, and the galaxy thread's limits
// are applied last.
void CTitleWnd::Tick() {
    if (ScreensExist()) {
        if (m_progress != nullptr && m_progress->IsHiddenInTree() == 0) {
            m_progress->Hide(1);
        }
        // Once per showing: a movie that is missing or cannot be read is not looked for again
        // on every tick.
        if (m_movie != nullptr && !m_movieTried && !m_movie->IsOpen()) {
            m_movie->Open(kTitleMovie, 15.0, 1, 1);
            m_movieTried = true;
        }
        SetFieldHidden(m_maskId, 1, 0);
        for (uint32_t id : {m_newGameId, m_saveId, m_campaignId, m_onlineId, m_tournamentId, m_optionsId, m_quitId,
                            m_creditsId, m_scoresId}) {
            // The new game, online and tournament buttons are enabled here provisionally; the
            // galaxy thread test below may disable them again in the same tick.
            SetFieldDisabled(id, 0, 1);
        }
        SetFieldDisabled(m_continueId, IsGameInProgress() ? 0 : 1, 1);
        // Tutorials only when the tutorial files define one and the chooser exists.
        SetFieldDisabled(m_tutorialsId,
                         !TutorialTable().empty() && FindCreatedScreen("CTutorialWnd") != nullptr ? 0 : 1, 1);
        Refresh();
    } else {
        ShowProgress();
        SetFieldHidden(m_maskId, 0, 0);
    }
    if (IsGalaxyThreadRunning()) {
        // While the galaxy thread works for one kind of game, the other kind cannot be started: an
        // online or tournament galaxy blocks New Game, and any other galaxy blocks the online and
        // tournament buttons.
        if (IsLarkmoorGame() || IsTournamentGame()) {
            SetFieldDisabled(m_newGameId, 1, 1);
        } else {
            SetFieldDisabled(m_onlineId, 1, 1);
            SetFieldDisabled(m_tournamentId, 1, 1);
        }
    } else {
        SetFieldDisabled(m_newGameId, 0, 1);
        SetFieldDisabled(m_onlineId, 0, 1);
        SetFieldDisabled(m_tournamentId, 0, 1);
    }
}

// Serves the online and the tournament button, which pass the same class name and differ only in
// the mode stored in the record.
void CTitleWnd::OpenOnlineScreen(const char* className, int32_t mode) {
    // Tested before the mode is set, so a refusal leaves the game-mode record untouched.
    if (Shell().switches.enableMods != 0) {
        QueueMessageBoxAt("gfx\\Conquered.png", GameString(kTitleTexts, "CantPlayModdedLarkmoor"), nullptr, -1, -1);
        return;
    }
    // The mode changes only if there is a screen to show.
    if (FindCreatedScreen(className) != nullptr) {
        SetInGameMode(false, mode);
        // The ranking screen opens on its login first.
        CLarkmoorWnd* ranking = GetLarkmoorScreen();
        // The ranking screen is shown through its own ShowScreen, hence the return before the
        // general popup call.
        if (ranking != nullptr && FindCreatedScreen(className) == ranking) {
            ranking->SetPopup(1);
            ranking->ShowScreen(false, true);
            return;
        }
        ShowScreenAsPopup(className);
    }
}

void CTitleWnd::OnButton(uint32_t control) {
    PlayTitleSound(kMenuClickSound);
    // Must precede the comparisons: a button missing from the layout holds this same value as its
    // ID and would match.
    if (control == kNoControl) {
        return;
    }
    if (control == m_newGameId) {
        // Looked up before the title is dismissed, so without the galaxy screen the title stays
        // up.
        if (FindCreatedScreen("CGalaxyWnd") != nullptr) {
            SetInGameMode(false, kModeNormal);
            Dismiss();
            FindCreatedScreen("CGalaxyWnd")->Show();
        }
    } else if (control == m_continueId) {
        Dismiss();
        if (classEditFieldWin* game = FindCreatedScreen("CGameScreen")) {
            game->Show();
        }
        if (SoundManager* sound = Shell().sound.get()) {
            // Event music is unloaded before the galaxy is asked to choose the music for the
            // resumed game.
            sound->Unload(SoundManager::kEventMusic);
        }
        if (classGalaxy* galaxy = GameActions::Galaxy()) {
            galaxy->ChooseMusic(true, false);
        }
    } else if (control == m_saveId) {
        ShowScreenAsPopup("CSaveGameWnd");
    } else if (control == m_campaignId) {
        SetInGameMode(false, kModeCampaign);
        // The campaign screen is queued rather than shown from here, so unlike New Game this
        // branch has no screen to look up first.
        QueueCampaignScreen();
        Dismiss();
    } else if (control == m_onlineId) {
        OpenOnlineScreen("CLarkmoorWnd", kModeOnline);
    } else if (control == m_tournamentId) {
        // Tournaments are played through the ranking service: its login first, then the tournaments.
        OpenOnlineScreen("CLarkmoorWnd", kModeTournament);
    } else if (control == m_tutorialsId) {
        QueueTutorialScreen();
    } else if (control == m_optionsId) {
        QueueOptions();
    } else if (control == m_quitId) {
        DebugMessage("TitleWnd: Quit Button.");
        // The close request, as the window's close: the teardown stops the workers before the loop ends.
        RequestQuit();
    } else if (control == m_creditsId) {
        // The title leaves only when the credits really opened; otherwise no screen would be left.
        // The save and score popups keep the title beneath them.
        if (ShowScreenAsPopup("CCreditsWnd") != nullptr) {
            Dismiss();
        }
    } else if (control == m_scoresId) {
        ShowScreenAsPopup("CHighScoresWnd");
    }
}

int32_t CTitleWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        // The low 16 bits of the code are the ID of the clicked button.
        OnButton(code & 0xFFFF);
        return 0;
    case wevent::TimerTick:
        Tick();
        return 0;
    case wevent::MovieEnded:
    case wevent::MovieSkipped:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
