// The one queue through which the model and the interface put a screen up over the main game
// screen: movies, the title, message boxes and prompts, alerts, events, battles, reports. Requests
// show one at a time in queue order; a shown request blocks the queue until its screen is hidden,
// a few kinds only switch screens and are consumed at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class CMessageData;
class MWin;
class XRObject;
class classEditFieldWin;
class classShipTypes;
class classStarShip;
class classTech;

// Something a request watches that can tell it is gone (no producer sets one; the purge tests it).
class IPopupWatched {
public:
    virtual ~IPopupWatched() = default;
    virtual bool IsGone() const = 0;
};

constexpr int32_t kPopupKinds = 48;

// The popup kinds by what they show.
enum PopupKind : int32_t {
    kPopupMovie = 0,
    kPopupTitle = 1,
    kPopupInvasion = 5,
    kPopupInvasionOptions = 6,
    kPopupTrade = 7,
    kPopupStarbase = 8,
    kPopupStarbasePair = 9,
    kPopupMessageBox = 10,
    kPopupAlert = 11,
    kPopupRandomEvent = 12,
    kPopupPlanet = 13,
    kPopupResearch = 16,
    kPopupRallyPoint = 17,
    kPopupDavudiVizuzid = 18,
    kPopupOptions = 19,
    kPopupQuarterly = 20,
    kPopupQuickProject = 21,
    kPopupHeadline = 22,
    kPopupShipDesign = 23,
    kPopupShipYard = 24,
    kPopupSaveItem = 25,
    kPopupTroopLoading = 26,
    kPopupStarport = 27,
    kPopupSaveGame = 28,
    kPopupElection = 29,
    kPopupFleetCombat = 30,
    kPopupFleetReport = 31,
    kPopupShipDetails = 32,
    kPopupAlienMessage = 33,
    kPopupNews = 34,
    kPopupCampaign = 35,
    kPopupSummary = 36,
    kPopupLogin = 37,
    kPopupAchievement = 38,
    kPopupRaceLegend = 39,
    kPopupEthics = 41,
    kPopupMission = 42,
    kPopupTutorial = 43,
    kPopupCredits = 44,
    kPopupFleetManager = 45,
    kPopupMiningBase = 46,
    kPopupShipReport = 47,
};

// The election window's pages of a regular election and of a war vote.
constexpr int32_t kElectionPageElection = 0;
constexpr int32_t kElectionPageWarVote = 2;

// The fixed record of a request, copied by value into the queue.
struct PopupRequest {
    int32_t Param = 0;
    IPopupWatched* Watched = nullptr;
    classStarShip* Ship = nullptr;
    classStarShip* SecondShip = nullptr;
    XRObject* Subject = nullptr;
    XRObject* Object = nullptr;
    XRObject* Planet = nullptr;
    XRObject* Spare1 = nullptr;
    XRObject* Spare2 = nullptr;
    XRObject* RallyTarget = nullptr;
    int32_t Amount = 0;
    XRObject* OtherObject = nullptr;
    const void* Event = nullptr;
    void* Tactic = nullptr;
    CMessageData* Message = nullptr;
    classTech* Tech = nullptr;
    classShipTypes* Design = nullptr;
    int32_t Civ = -1;
    int32_t Value = -1;
    int32_t Flag = 0;
};

class PopupManager {
public:
    PopupManager();
    ~PopupManager();
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    // Each refuses kinds of 48 or more.
    void Add(int32_t kind, const PopupRequest& request);
    // Right behind the head (shown next); on an empty queue the same as Add.
    void InsertNext(int32_t kind, const PopupRequest& request);
    // Behind the run of queued requests of the same kind; nonzero when one was already queued.
    int32_t AddAfterSameKind(int32_t kind, const PopupRequest& request);

    bool IsShowing() const;
    bool IsKindActive(int32_t kind) const;
    bool IsKindLast(int32_t kind) const;
    // Empties the queue (hiding the current window first when hideCurrent is 1).
    void Clear(int32_t hideCurrent);
    // Removes the waiting requests that name a destroyed map object. The request whose window is
    // showing stays: it is removed when its window hides.
    void PurgeDestroyed();
    // The game in play is about to be replaced (a load, a new game): every request that names one
    // of its objects, definitions or events goes, and the popup showing one is closed (its request
    // goes when the queue sees it hidden), so that no popup answers with an object freed with the
    // game. Requests that name none (the save screen, the title, a message) stay.
    void CloseGamePopups();
    // Once per frame: notices a hidden popup, brings the main screen back, starts the next request.
    void Update();
    // Once per frame: a notice that waits for its answer (a message box, an alert, the quarterly
    // report, an alien message, or the message box shown at once beside the queue) is raised again
    // when a window opened after it covers part of it, so that its button stays in reach; the
    // message box shown at once stays above the queue's notice.
    void KeepNoticeInFront();

    size_t Count() const { return m_kinds.size(); }
    int32_t KindAt(size_t index) const { return m_kinds[index]; }
    const PopupRequest& RequestAt(size_t index) const { return m_requests[index]; }
    MWin* GetCurrentWindow() const { return m_current; }
    int32_t GetCurrentKind() const { return m_currentKind; }

private:
    enum class Start { Blocking, AtOnce, Wait };

    Start StartHead(int32_t kind, PopupRequest& request);
    Start StartMovie(PopupRequest& request);
    Start StartSpecial(int32_t kind, PopupRequest& request, classEditFieldWin* screen, bool* handled);
    void MakeCurrent(MWin* window);
    void RemoveHead();

    std::deque<int32_t> m_kinds;
    std::deque<PopupRequest> m_requests;
    MWin* m_current = nullptr;
    int32_t m_currentKind = -1;
    // Set by the kind's own start when the popup window took the request's record.
    bool m_recordTaken = false;
};

// The manager the shell made at start-up, or null.
PopupManager* GetPopupManager();
// Hides every direct child of the desktop root.
void HideAllScreens();
// The full-screen window that stands in for the main game screen, or null.
MWin* GetCoveringScreen();
void SetCoveringScreen(MWin* screen);
