// The popup queue and its per-frame step: the kind table says which screen a request puts up and
// how; the special kinds (movie, trade, message box, rally point, quarterly, details, news) have
// their own starts.
#include "Shell/PopupManager.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Galaxy/XRObject.h"
#include "MapView/GameScreen.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageData.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupRecordWindow.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellInput.h"
#include "Shell/ShellState.h"
#include "Shell/ShipScreensLink.h"
#include "Ships/StarShip.h"
#include "Window/BinkMovieWin.h"
#include "Window/EditFieldWin.h"
#include "Window/MWin.h"

namespace {
// What the kind table asks of a start.
enum PopupFlag : uint32_t {
    kAtOnce = 0x1,          // removed in the update that starts it
    kHideMain = 0x2,        // the main game screen is hidden
    kCover = 0x4,           // the screen stands in for the main game screen
    kHideAll = 0x8,         // every screen is hidden first
    kNoShow = 0x10,         // becomes current; the screen shows itself once set up
    kNoKeyMap = 0x20,       // its default key map is switched off (no key closes it)
    kCloseTitle = 0x40,     // the title screen is closed first
    kSameOwnerDrop = 0x80,  // removed when the ship's owner holds the planet
    kTakesMessage = 0x100,  // the screen owns the record from now on
    kNotInGame = 0x200,     // the game-in-progress flag is cleared
    kKeyMapOffIdle = 0x400, // key map off while no game is in progress
    kDropped = 0x800,       // nothing is shown (no producer queues it)
    kNeverShown = 0x1000,   // would wait at the head for good: dropped with a log
    kSpecial = 0x2000,      // has its own start
    kNotice = 0x4000,       // opens nothing of its own: stays above windows opened after it
};

struct PopupKindRow {
    const char* screen; // the screen's class, or null
    uint32_t flags;
};

const PopupKindRow kPopupKindTable[kPopupKinds] = {
    /* 0 movie */ {nullptr, kSpecial},
    /* 1 title */ {nullptr, kSpecial | kAtOnce},
    /* 2 */ {nullptr, kNeverShown},
    /* 3 */ {nullptr, kNeverShown},
    /* 4 */ {nullptr, kDropped},
    /* 5 */ {"CInvasionWnd", kSameOwnerDrop | kSpecial},
    /* 6 */ {"CInvasionOptionsWnd", kSameOwnerDrop},
    /* 7 */ {"CTradeWnd", kHideMain | kCover | kNoShow | kSpecial},
    /* 8 */ {"CStarbaseWnd", 0},
    /* 9 */ {"CStarbaseWnd", 0},
    /* 10 */ {"CMessageBoxWnd", kTakesMessage | kSpecial | kNotice},
    /* 11 */ {"CAlertWnd", kSpecial | kNotice},
    /* 12 */ {"CRandomEventWnd", kHideMain | kCover},
    /* 13 */ {"CPlanetWnd", kCover | kNoShow | kSpecial},
    /* 14 */ {nullptr, kDropped},
    /* 15 */ {nullptr, kDropped},
    /* 16 */ {"CResearchWnd", kCover | kNoShow | kSpecial},
    /* 17 */ {"CRallyPointWnd", 0},
    /* 18 */ {"CDavudiVizuzidWnd", 0},
    /* 19 */ {"COptionsWnd", kHideMain | kCover},
    /* 20 */ {"CQuarterlyWnd", kSpecial | kNotice},
    /* 21 */ {"CQuickProjectWnd", kSpecial},
    /* 22 */ {"CHeadlineWnd", kHideMain | kCover | kSpecial},
    /* 23 */ {"CShipDesignScreen", kAtOnce | kHideMain | kCover},
    /* 24 */ {"CShipYardWnd", kAtOnce | kHideMain | kCover},
    /* 25 */ {"CSaveItemWnd", 0},
    /* 26 */ {"CTroopLoadingWnd", 0},
    /* 27 */ {"CStarportWnd", kHideMain | kCover},
    /* 28 */ {"CSaveGameWnd", 0},
    /* 29 */ {"CElectionWnd", kNoKeyMap},
    /* 30 */ {"CFleetCombatWnd", 0},
    /* 31 */ {"CFleetReportWnd", 0},
    /* 32 */ {"CShipDetailsWnd", kSpecial},
    /* 33 */ {"CAlienMsgWnd", kNotice},
    /* 34 */ {"CGNNWnd", kSpecial},
    /* 35 */ {"CCampaignWnd", kHideMain | kCover | kNotInGame},
    /* 36 */ {"CSummaryWnd", kHideAll | kCover},
    /* 37 */ {"CLarkmoorWnd", kSpecial},
    /* 38 */ {"CAchievementWnd", kSpecial},
    /* 39 */ {"CRaceLegendWnd", 0},
    /* 40 */ {nullptr, kDropped},
    /* 41 */ {"CEthicsWnd", kNoKeyMap},
    /* 42 */ {"CMissionWnd", kHideMain | kCover},
    /* 43 */ {"CTutorialWnd", kAtOnce | kHideMain | kCover | kCloseTitle | kKeyMapOffIdle},
    /* 44 */ {"CCreditsWnd", kAtOnce | kHideMain | kCover | kCloseTitle},
    /* 45 */ {"CFleetManagerWnd", kSpecial},
    /* 46 */ {"CMiningBaseWnd", 0},
    /* 47 */ {"CShipReportWnd", kHideMain | kCover},
};

constexpr int32_t kMovieOpenFailed = 1;
constexpr uint32_t kMovieEndedMessage = 0x401;
constexpr double kMovieFrameRate = 30.0;
// The line the quarterly report's missing record is logged under.
constexpr uint32_t kQuarterlyAssertLine = 756;

const char* const kNewsWaitScreens[] = {"CStarportWnd", "CPlanetWnd", "CPlanetDetailsWnd", "CShipYardWnd",
                                        "CShipDesignScreen"};

bool IsPopupWindowHidden(MWin* window) {
    return window == nullptr || window->IsHiddenInTree() != 0;
}

bool NamesDestroyedObject(const PopupRequest& r) {
    if (r.Watched != nullptr && r.Watched->IsGone()) {
        return true;
    }
    const XRObject* objects[] = {r.Ship,   r.SecondShip, r.Subject,     r.Object,     r.Planet,
                                 r.Spare1, r.Spare2,     r.RallyTarget, r.OtherObject};
    for (const XRObject* object : objects) {
        if (object != nullptr && object->IsDestroyed() != 0) {
            return true;
        }
    }
    return false;
}

// Whether a request names something of the game in play: a map object, a watched object, a
// random event, an invasion tactic, a technology or a ship design.
bool NamesGameObjects(const PopupRequest& r) {
    const void* named[] = {r.Watched, r.Ship,        r.SecondShip,  r.Subject, r.Object, r.Planet, r.Spare1,
                           r.Spare2,  r.RallyTarget, r.OtherObject, r.Event,   r.Tactic, r.Tech,   r.Design};
    for (const void* object : named) {
        if (object != nullptr) {
            return true;
        }
    }
    return false;
}

classEditFieldWin* MainGameScreen() {
    return FindCreatedScreen("CGameScreen");
}

void HideMainGameScreen() {
    if (classEditFieldWin* main = MainGameScreen()) {
        main->Hide(1);
    }
}

// Each mode left as its own switch leaves it, so that the map view drops its launch marker and
// the mining base it waited with.
void CancelPlacementCursors() {
    const ShellState& shell = Shell();
    if (shell.targetCursor) {
        SetTargetCrossMode(false, -1);
    }
    if (shell.asteroidMoveCursor) {
        SetMoveAsteroidMode(false, -1);
    }
    if (shell.launchPointCursor) {
        SetLaunchPointMode(false, nullptr);
    }
}

void PopupAndShow(MWin* window) {
    window->SetPopup(1);
    window->Show();
}

// Raises a window above the later siblings that cover part of it; windows the mouse passes through
// (tooltips) and the one window given as standing above it may stay above.
void RaiseAboveCovering(MWin* window, const MWin* standsAbove) {
    MWin* parent = window != nullptr ? window->GetParent() : nullptr;
    if (parent == nullptr || window->IsHiddenInTree() != 0) {
        return;
    }
    const WindowRect own = window->GetScreenRect();
    bool after = false;
    for (int i = 0;; ++i) {
        MWin* sibling = parent->GetChildLocked(i);
        if (sibling == nullptr) {
            return;
        }
        if (sibling == window) {
            after = true;
            continue;
        }
        if (!after || sibling == standsAbove || sibling->IsHiddenInTree() != 0 ||
            (sibling->GetFlags() & wflag::MouseTransparent) != 0) {
            continue;
        }
        const WindowRect& r = sibling->GetScreenRect();
        if (r.left < own.right && own.left < r.right && r.top < own.bottom && own.top < r.bottom) {
            window->SetPopup(1);
            return;
        }
    }
}

bool IsGameRunning() {
    const CGameModeInfo* mode = GetGameModeInfo();
    return mode != nullptr && mode->IsInGame();
}
} // namespace

PopupManager::PopupManager() = default;

PopupManager::~PopupManager() {
    for (PopupRequest& request : m_requests) {
        delete request.Message;
    }
}

void PopupManager::Add(int32_t kind, const PopupRequest& request) {
    if (kind < 0 || kind >= kPopupKinds) {
        return;
    }
    m_kinds.push_back(kind);
    m_requests.push_back(request);
}

void PopupManager::KeepNoticeInFront() {
    // The message box shown at once beside the queue answers the player's last step: it stands above
    // the queue's notice as well.
    MWin* box = FindCreatedScreen("CMessageBoxWnd");
    if (box == m_current || (box != nullptr && box->IsHiddenInTree() != 0)) {
        box = nullptr;
    }
    if (m_current != nullptr && m_currentKind >= 0 && m_currentKind < kPopupKinds &&
        (kPopupKindTable[m_currentKind].flags & kNotice) != 0) {
        RaiseAboveCovering(m_current, box);
    }
    if (box != nullptr) {
        RaiseAboveCovering(box, nullptr);
    }
}

void PopupManager::InsertNext(int32_t kind, const PopupRequest& request) {
    if (kind < 0 || kind >= kPopupKinds) {
        return;
    }
    if (m_kinds.empty()) {
        Add(kind, request);
        return;
    }
    m_kinds.insert(m_kinds.begin() + 1, kind);
    m_requests.insert(m_requests.begin() + 1, request);
}

int32_t PopupManager::AddAfterSameKind(int32_t kind, const PopupRequest& request) {
    if (kind < 0 || kind >= kPopupKinds) {
        return 0;
    }
    int32_t count = 0;
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (m_kinds[i] == kind) {
            ++count;
        } else if (count > 0) {
            m_kinds.insert(m_kinds.begin() + static_cast<ptrdiff_t>(i), kind);
            m_requests.insert(m_requests.begin() + static_cast<ptrdiff_t>(i), request);
            return count;
        }
    }
    m_kinds.push_back(kind);
    m_requests.push_back(request);
    return count;
}

bool PopupManager::IsShowing() const {
    return m_current != nullptr && m_current->IsHiddenInTree() == 0;
}

bool PopupManager::IsKindActive(int32_t kind) const {
    if (m_current != nullptr) {
        return m_currentKind == kind;
    }
    return !m_kinds.empty() && m_kinds.front() == kind;
}

bool PopupManager::IsKindLast(int32_t kind) const {
    return !m_kinds.empty() && m_kinds.back() == kind;
}

void PopupManager::Clear(int32_t hideCurrent) {
    if (hideCurrent == 1 && m_current != nullptr) {
        m_current->Hide(1);
    }
    for (PopupRequest& request : m_requests) {
        delete request.Message;
    }
    m_kinds.clear();
    m_requests.clear();
    m_current = nullptr;
    m_currentKind = -1;
}

void PopupManager::PurgeDestroyed() {
    // The head whose window shows stays until the window hides; removing it here would make that
    // hide remove the next request in its place.
    size_t i = m_current != nullptr ? 1 : 0;
    while (i < m_kinds.size() && i < m_requests.size()) {
        if (NamesDestroyedObject(m_requests[i])) {
            delete m_requests[i].Message;
            m_kinds.erase(m_kinds.begin() + static_cast<ptrdiff_t>(i));
            m_requests.erase(m_requests.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void PopupManager::CloseGamePopups() {
    size_t i = 0;
    if (m_current != nullptr) {
        // The head's window shows: it is closed when it names the game; the request stays at the
        // head until the queue sees the window hidden, as after any other close.
        if (!m_requests.empty() && NamesGameObjects(m_requests.front()) && m_current->IsHiddenInTree() == 0) {
            m_current->Hide(1);
        }
        i = 1;
    }
    while (i < m_kinds.size() && i < m_requests.size()) {
        if (NamesGameObjects(m_requests[i])) {
            delete m_requests[i].Message;
            m_kinds.erase(m_kinds.begin() + static_cast<ptrdiff_t>(i));
            m_requests.erase(m_requests.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void PopupManager::RemoveHead() {
    if (m_kinds.empty()) {
        return;
    }
    delete m_requests.front().Message;
    m_kinds.pop_front();
    m_requests.pop_front();
}

void PopupManager::MakeCurrent(MWin* window) {
    m_current = window;
}

void PopupManager::Update() {
    ShellState& shell = Shell();
    if (shell.switches.aiTest != 0 && IsShowing()) {
        m_current->Hide(1);
    }
    if (m_current != nullptr) {
        if (m_current->IsHiddenInTree() == 0) {
            return;
        }
        RemoveHead();
        m_current = nullptr;
        m_currentKind = -1;
        classEditFieldWin* main = MainGameScreen();
        if (m_kinds.empty() && main != nullptr && main->IsHiddenInTree() == 0) {
            main->ActivateKeyMap();
            // A side panel the popup closed (the research screen's Done) gives the map back.
            if (CGameScreen* game = GetGameScreen()) {
                game->ClosePanelIfHidden();
            }
        }
        return;
    }
    classEditFieldWin* main = MainGameScreen();
    MWin* covering = shell.coveringScreen;
    // No title screen counts as a hidden one: nothing then stands in the main screen's way.
    if (main != nullptr && main->IsHiddenInTree() != 0 && IsGameRunning() && IsPopupWindowHidden(shell.titleScreen) &&
        covering != nullptr && covering->IsHiddenInTree() != 0) {
        main->Show();
        shell.coveringScreen = nullptr;
    }
    if (m_kinds.empty()) {
        return;
    }
    const int32_t kind = m_kinds.front();
    PopupRequest request = m_requests.front();
    CancelPlacementCursors();
    const Start start = StartHead(kind, request);
    if (start == Start::AtOnce) {
        RemoveHead();
        m_current = nullptr;
    }
    if (m_current != nullptr) {
        m_currentKind = kind;
    }
}

PopupManager::Start PopupManager::StartHead(int32_t kind, PopupRequest& request) {
    const PopupKindRow& row = kPopupKindTable[kind];
    if (row.flags & kDropped) {
        return Start::AtOnce;
    }
    if (row.flags & kNeverShown) {
        DebugMessage("PopupManager: request of kind %d has no screen; dropped", kind);
        return Start::AtOnce;
    }
    if (kind == kPopupMovie) {
        return StartMovie(request);
    }
    if (kind == kPopupTitle) {
        HideAllScreens();
        if (MWin* title = Shell().titleScreen) {
            PopupAndShow(title);
            Shell().coveringScreen = title;
        }
        return Start::AtOnce;
    }
    if (kind == kPopupInvasion && request.Planet == nullptr) {
        DebugMessage("PopupManager: invasion request without a planet; dropped");
        return Start::AtOnce;
    }
    if ((row.flags & kSameOwnerDrop) && request.Ship != nullptr && request.Planet != nullptr &&
        request.Ship->GetOwner() == request.Planet->GetOwner()) {
        return Start::AtOnce;
    }
    if (kind == kPopupNews) {
        for (const char* name : kNewsWaitScreens) {
            if (!IsPopupWindowHidden(FindCreatedScreen(name))) {
                return Start::Wait;
            }
        }
    }
    classEditFieldWin* screen = FindCreatedScreen(row.screen);
    if (kind == kPopupShipDetails && request.Ship != nullptr && request.Ship->IsStarbase()) {
        screen = FindCreatedScreen("CStarbaseDetailsWnd");
    }
    if (screen == nullptr) {
        // A screen that is not made would leave the request at the head for good.
        DebugMessage("PopupManager: no %s for a request of kind %d; dropped", row.screen, kind);
        return Start::AtOnce;
    }
    // The record is handed on now: the screen owns it or it is freed below, never twice.
    CMessageData* message = request.Message;
    m_requests.front().Message = nullptr;
    Start start = row.flags & kAtOnce ? Start::AtOnce : Start::Blocking;
    bool handled = false;
    if (kind == kPopupStarbase || kind == kPopupStarbasePair || kind == kPopupMiningBase || kind == kPopupShipReport ||
        kind == kPopupFleetCombat || kind == kPopupFleetReport || kind == kPopupRallyPoint) {
        ShipScreens().PreparePopup(kind, screen, request);
    }
    if (kind == kPopupStarport) {
        PlanetScreens().PrepareStarport(dynamic_cast<classPlanet*>(request.Planet), request.Design, request.Value);
    }
    if (kind == kPopupInvasion || kind == kPopupInvasionOptions || kind == kPopupTroopLoading) {
        PlanetScreens().PrepareCombatPopup(kind, dynamic_cast<classPlanet*>(request.Planet), request.Ship,
                                           request.Tactic);
    }
    if (row.flags & kSpecial) {
        start = StartSpecial(kind, request, screen, &handled);
        if (kind == kPopupMessageBox || m_recordTaken) {
            message = nullptr; // given to the box, or taken by the popup window
        }
        if (start == Start::Wait && (kind == kPopupAlert || kind == kPopupAchievement)) {
            // The window holds a record still: this one stays at the head, with its record, for later.
            m_requests.front().Message = message;
            return start;
        }
    }
    if (kind == kPopupRandomEvent) {
        // The event popup takes the event and its planet, or the news message, which it then owns.
        if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen);
            window != nullptr && window->TakePopupRecord(message, request)) {
            message = nullptr;
        }
    }
    if (kind == kPopupSaveItem && message != nullptr) {
        // The save-item window owns the prompt once it takes it.
        if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen);
            window != nullptr && window->TakePopupRecord(message, request)) {
            message = nullptr;
        }
    }
    if (kind == kPopupAlienMessage && message != nullptr) {
        // The message window owns the record once it takes it.
        if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen);
            window != nullptr && window->TakePopupRecord(message, request)) {
            message = nullptr;
        }
    }
    if (!handled) {
        if (row.flags & kHideAll) {
            HideAllScreens();
        }
        if (row.flags & kHideMain) {
            HideMainGameScreen();
        }
        if (row.flags & kCloseTitle) {
            // Closed, not only hidden: its movie stops with it.
            FrontEndScreens().CloseTitleScreen();
        }
        if (row.flags & kNotInGame) {
            if (CGameModeInfo* mode = GetGameModeInfo()) {
                mode->SetInGame(false);
            }
        }
        if ((row.flags & kNoKeyMap) || ((row.flags & kKeyMapOffIdle) && !IsGameRunning())) {
            screen->UseDefaultKeyMap(0);
        }
        if ((row.flags & kNoShow) == 0) {
            PopupAndShow(screen);
        }
        if (row.flags & kCover) {
            Shell().coveringScreen = screen;
        }
        if (start == Start::Blocking) {
            MakeCurrent(screen);
        }
    }
    // A record no screen took (the random event and alien message windows take theirs above; the
    // other kinds' screens read what they show from the model) ends here.
    delete message;
    return start;
}

PopupManager::Start PopupManager::StartSpecial(int32_t kind, PopupRequest& request, classEditFieldWin* screen,
                                               bool* handled) {
    m_recordTaken = false;
    switch (kind) {
    case kPopupAlert:
    case kPopupAchievement: {
        // The window owns the record once it takes it; one that holds a record still refuses the
        // new one, which then waits at the head of the queue.
        auto* window = dynamic_cast<IPopupRecordWindow*>(screen);
        if (window == nullptr || request.Message == nullptr) {
            return Start::Blocking;
        }
        if (!window->TakePopupRecord(request.Message, request)) {
            *handled = true;
            return Start::Wait;
        }
        m_recordTaken = true;
        return Start::Blocking;
    }
    case kPopupHeadline:
        // The headline takes the technology it announces; the record, if any, ends here.
        if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen)) {
            m_recordTaken = window->TakePopupRecord(request.Message, request);
        }
        return Start::Blocking;
    case kPopupTrade:
        // The trade window is set up only for a civilization that exists; otherwise it stays hidden
        // and the request goes in the next update.
        HideMainGameScreen();
        if (GetGalaxy() != nullptr && request.Civ >= 0 && GetGalaxy()->GetCivilization(request.Civ) != nullptr) {
            if (screen->IsCreated() == 0) {
                screen->Create();
            }
            // The trade window opens the talks itself from the request (civilization, mode, subjects).
            if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen)) {
                window->TakePopupRecord(nullptr, request);
            }
        }
        Shell().coveringScreen = screen;
        MakeCurrent(screen);
        *handled = true;
        return Start::Blocking;
    case kPopupMessageBox: {
        CMessageData* message = request.Message;
        classGalaxy* galaxy = GetGalaxy();
        if (message != nullptr && galaxy != nullptr && galaxy->autoFocus != 0 && message->mapX > -1 &&
            message->mapY > -1) {
            MapViewHooks().ScrollMapToPoint(static_cast<float>(message->mapX), static_cast<float>(message->mapY), 0.0f,
                                            true);
        }
        if (auto* box = dynamic_cast<CMessageBoxWnd*>(screen)) {
            box->SetMessage(message);
        } else {
            delete message;
        }
        return Start::Blocking;
    }
    case kPopupResearch:
        // The research screen is the main screen's research panel; the request's flag says whether
        // it fills the whole screen (a game's start) or only the panel (a technology learned).
        if (CGameScreen* main = GetGameScreen()) {
            main->SetPanelMode(panelmode::Research, false);
        } else {
            // Without the main screen it stands on its own.
            PopupAndShow(screen);
        }
        if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen)) {
            window->TakePopupRecord(nullptr, request);
        }
        return Start::Blocking;
    case kPopupNews:
        // The news window shows only with news to tell; otherwise it stays hidden and the request
        // goes in the next update.
        if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen); window != nullptr && !window->HasPopupContent()) {
            screen->Hide(1);
            MakeCurrent(screen);
            *handled = true;
        }
        return Start::Blocking;
    case kPopupLogin: {
        // The ranking service's login, in its posting mode: a finished game waits to be posted.
        MWin* login = FrontEndScreens().PostingLoginWindow();
        *handled = true;
        if (login == nullptr) {
            return Start::AtOnce;
        }
        PopupAndShow(login);
        MakeCurrent(login);
        return Start::Blocking;
    }
    case kPopupPlanet:
        // The colony management screen takes the planet and shows itself.
        PlanetScreens().OpenPlanetScreen(dynamic_cast<classPlanet*>(request.Planet), request.Param);
        return Start::Blocking;
    case kPopupQuickProject:
        // The quick project dialog takes its planet and mode before it is shown.
        PlanetScreens().SetupQuickProject(dynamic_cast<classPlanet*>(request.Planet), request.Param);
        return Start::Blocking;
    case kPopupQuarterly:
        if (request.Message == nullptr) {
            _AssertMsg("PopupManager", kQuarterlyAssertLine);
            MakeCurrent(screen);
            *handled = true;
        } else if (auto* window = dynamic_cast<IPopupRecordWindow*>(screen)) {
            // The report takes its title, text and poll from the record.
            m_recordTaken = window->TakePopupRecord(request.Message, request);
        }
        return Start::Blocking;
    case kPopupShipDetails:
    case kPopupFleetManager:
        // Without its ship the window is left hidden and the request goes in the next update.
        if (request.Ship == nullptr &&
            (kind == kPopupFleetManager || (request.SecondShip == nullptr && request.Design == nullptr))) {
            screen->Hide(1);
            MakeCurrent(screen);
            *handled = true;
        } else {
            ShipScreens().PreparePopup(kind, screen, request);
        }
        return Start::Blocking;
    default:
        return Start::Blocking;
    }
}

PopupManager::Start PopupManager::StartMovie(PopupRequest& request) {
    CMessageData* message = request.Message;
    if (message == nullptr) {
        DebugMessage("PopupManager: movie request without a record; dropped");
        return Start::AtOnce;
    }
    m_requests.front().Message = nullptr;
    ShellState& shell = Shell();
    BinkMovieWin* movie = shell.fullscreenMovie;
    Start start = Start::AtOnce;
    if (movie != nullptr) {
        GetDesktopWindow()->HideChildren(0);
        MakeCurrent(movie);
        movie->Show();
        movie->SetPopup(1);
        if (shell.sound) {
            shell.sound->SetMusicMuted(true);
        }
        if (movie->Open(message->pictureFile, kMovieFrameRate, 0, 1) == kMovieOpenFailed) {
            movie->Close();
            DispatchAppMessage(EventCode(kMovieEndedMessage), 0, 0);
        }
        start = Start::Blocking;
    }
    delete message;
    return start;
}

PopupManager* GetPopupManager() {
    return Shell().popups.get();
}

void HideAllScreens() {
    MWin* root = GetDesktopWindow();
    for (int i = 0; i < root->ChildCount(); ++i) {
        if (MWin* child = root->GetChildLocked(i)) {
            child->Hide(1);
        }
    }
}

MWin* GetCoveringScreen() {
    return Shell().coveringScreen;
}

void SetCoveringScreen(MWin* screen) {
    Shell().coveringScreen = screen;
}
