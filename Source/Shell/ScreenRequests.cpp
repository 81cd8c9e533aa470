// The popup requests of the screens: which kind, which fields, queued or next, and when skipped.
#include "Shell/ScreenRequests.h"

#include "Foundation/SoundManager.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Core/GameProcesses.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "Planets/Colony.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/MessageData.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/EditFieldWin.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace {
// The second trade mode: a technology swap.
constexpr int32_t kTradeModeTech = 11;

// Queues behind what is already waiting and settles who owns request.Message: with a popup manager
// the request goes on to it, without one the record is deleted here. Callers therefore hand over a
// message made with new and do not touch it afterwards. Requests without a message pass through
// the same branch, since deleting a null pointer does nothing.
void AddRequest(int32_t kind, const PopupRequest& request) {
    if (PopupManager* popups = GetPopupManager()) {
        popups->Add(kind, request);
    } else {
        delete request.Message;
    }
}

// Follows the same ownership rule as AddRequest, but through InsertNext, so the request goes ahead
// of the waiting ones instead of behind them.
void InsertRequestNext(int32_t kind, const PopupRequest& request) {
    if (PopupManager* popups = GetPopupManager()) {
        popups->InsertNext(kind, request);
    } else {
        delete request.Message;
    }
}

// The request holds only the defaults of PopupRequest, for kinds that need no planet, ship or
// message.
void AddKind(int32_t kind) {
    AddRequest(kind, PopupRequest{});
}

void InsertKindNext(int32_t kind) {
    InsertRequestNext(kind, PopupRequest{});
}

// A null argument leaves that field as the CMessageData constructor set it, while an empty string
// is not null and is stored. The caller owns the returned record until it passes it to
// QueueMessageOfKind.
CMessageData* MakeMessageRecord(const char* picture, const char* text, const char* caption, const char* sound) {
    auto* message = new CMessageData;
    if (picture != nullptr) {
        message->SetPicture(picture);
    }
    if (text != nullptr) {
        message->SetText(text);
    }
    if (caption != nullptr) {
        message->SetCaption(caption);
    }
    if (sound != nullptr) {
        message->SetSound(sound);
    }
    return message;
}

// Gives the record away: without a manager it is already deleted when this returns. Map position,
// race number and sound must be set before the call.
void QueueMessageOfKind(int32_t kind, CMessageData* message) {
    PopupRequest request;
    request.Message = message;
    AddRequest(kind, request);
}
} // namespace

// The movie's name travels in the record's picture field. Testing for the manager first avoids
// building a record that AddRequest would only delete again.
void QueueMovie(const char* movieName) {
    if (GetPopupManager() == nullptr) {
        return;
    }
    auto* message = new CMessageData;
    message->SetPicture(movieName);
    QueueMessageOfKind(kPopupMovie, message);
}

void QueueTitleScreen() {
    PopupManager* popups = GetPopupManager();
    // The null test of the manager has to come first, because the last test calls through it.
    // Without a galaxy no title screen is requested either.
    if (popups == nullptr || GetGalaxy() == nullptr || popups->IsKindActive(kPopupTitle)) {
        return;
    }
    AddKind(kPopupTitle);
}

void QueueOptions() {
    PopupManager* popups = GetPopupManager();
    // Two tests are needed: IsKindLast catches a request still waiting at the end of the queue,
    // IsKindActive one that is already up.
    if (popups == nullptr || GetGalaxy() == nullptr || popups->IsKindLast(kPopupOptions) ||
        popups->IsKindActive(kPopupOptions)) {
        return;
    }
    AddKind(kPopupOptions);
}

void QueueTrade(int32_t civSlot, int32_t mode) {
    PopupRequest request;
    // Param carries the trade mode, and the value 11 in it means a technology swap. That swap also
    // needs the Tech and Flag fields, which only QueueTechTrade fills.
    request.Param = mode;
    request.Civ = civSlot;
    AddRequest(kPopupTrade, request);
}

void QueueTechTrade(int32_t civSlot, classTech* tech, int32_t secondTechId) {
    PopupRequest request;
    request.Param = kTradeModeTech;
    request.Civ = civSlot;
    request.Tech = tech;
    // Flag holds the id of the second technology here, not a yes or no as in QueueResearch.
    request.Flag = secondTechId;
    AddRequest(kPopupTrade, request);
}

void QueueResearch(bool flag) {
    PopupRequest request;
    // The player is read when the request is queued, so a later change of g_currentPlayer does not
    // alter a waiting request.
    request.Civ = g_currentPlayer;
    request.Flag = flag ? 1 : 0;
    AddRequest(kPopupResearch, request);
}

void OpenGameScreen() {
    if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
        // The tint is marked as pending before Show, so the mark is already set when the screen
        // appears. Each block here has its own null test: a missing main screen does not keep the
        // game mode, the research request or the music from being handled.
        main->SetTintPending(1);
        main->Show();
    }
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        mode->SetPaused(false);
        mode->SetInGame(true);
    }
    QueueResearch(true);
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->ChooseMusic(true, false);
    }
}

void QueueRequestNextTurnProcess() {
    GameProcesses().QueueRequestNextTurn();
}

void QueueHeadline(classTech* tech) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    PopupRequest request;
    request.Tech = tech;
    // A result of 0 is the case of the first headline, which brings the research window with it.
    // Later headlines get another result and add nothing more, so three headlines waiting together
    // share one research request.
    if (popups->AddAfterSameKind(kPopupHeadline, request) == 0) {
        QueueResearch(false);
    }
}

void ShowPlanetScreen(classPlanet* planet, bool onlyIfNotActive) {
    PopupManager* popups = GetPopupManager();
    // The activity test counts only with onlyIfNotActive. Without it a second planet window is
    // queued even while one is up, possibly for another planet.
    if (popups == nullptr || (onlyIfNotActive && popups->IsKindActive(kPopupPlanet))) {
        return;
    }
    PopupRequest request;
    request.Planet = planet;
    popups->Add(kPopupPlanet, request);
    // The planet window's and planet details' return panel modes are kept once those screens land.
}

void QueuePlanetPopup(classPlanet* planet, int32_t returnPanelMode) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    PopupRequest request;
    request.Planet = planet;
    // The panel mode to return to travels in Param, which ShowPlanetScreen leaves at its default.
    // There is no test for an open planet window here, so each call adds a request.
    request.Param = returnPanelMode;
    popups->Add(kPopupPlanet, request);
}

void ShowPlanetScreenNext(classPlanet* planet) {
    PopupRequest request;
    request.Planet = planet;
    InsertRequestNext(kPopupPlanet, request);
}

void QueueQuickProject(classPlanet* planet, int32_t mode, bool reuse) {
    PopupManager* popups = GetPopupManager();
    // The order matters: the planet is tested for null before its owner and colony are asked for.
    // A planet of another civilization, or an own one without a colony, is passed over silently.
    if (popups == nullptr || planet == nullptr || planet->GetOwner() != g_currentPlayer ||
        planet->GetColony() == nullptr) {
        return;
    }
    // Reuse alone is not enough: when no quick project window is active the code falls through and
    // puts a new request next. Without reuse a new request is made even if the window is up.
    if (reuse && popups->IsKindActive(kPopupQuickProject)) {
        // The open dialog takes the planet and mode.
        PlanetScreens().SetupQuickProject(planet, mode);
        return;
    }
    PopupRequest request;
    request.Param = mode;
    request.Planet = planet;
    popups->InsertNext(kPopupQuickProject, request);
}

namespace {
// Shared by both ship detail functions. The null test stands first because the last test calls
// through the ship. A nonzero g_bPreventMoveShip refuses every ship, also one that is in no battle
// itself.
bool ShipDetailsRefused(const classStarShip* ship) {
    return ship == nullptr || g_bPreventMoveShip != 0 || ship->GetBattle() != 0;
}
} // namespace

void QueueStarport(classPlanet* planet, classShipTypes* design, bool next, int32_t value) {
    if (GetGameScreen() == nullptr) {
        return;
    }
    PopupRequest request;
    request.Planet = planet;
    // Without a planet the owner is -1 and the request is still queued, so the starport screen has
    // to cope with a request that names no planet.
    request.Civ = planet != nullptr ? planet->GetOwner() : -1;
    classColony* colony = planet != nullptr ? planet->GetColony() : nullptr;
    classGalaxy* galaxy = GetGalaxy();
    // A design passed in wins over the colony's own. The lookup by name needs both a colony and a
    // galaxy; when either is missing, design stays null and is queued that way.
    if (design == nullptr && colony != nullptr && galaxy != nullptr) {
        design = galaxy->FindShipType(colony->shipDesignName, 0, 0);
    }
    request.Design = design;
    request.Value = value;
    if (next) {
        InsertRequestNext(kPopupStarport, request);
    } else {
        AddRequest(kPopupStarport, request);
    }
}

void ShowRallyPointWindow(XRObject* rallyPoint, classPlanet* planet, classStarShip* ship, bool newPoint) {
    PopupRequest request;
    request.RallyTarget = rallyPoint;
    request.Ship = ship;
    request.Flag = newPoint ? 1 : 0;
    // The condition covers the whole "or": Param is 1 when a planet or a ship was passed, whoever
    // owns it. A foreign planet thus gives Param 1 while request.Planet stays unset.
    request.Param = planet != nullptr || ship != nullptr ? 1 : 0;
    // A rally point passed in takes precedence: with one given, even an own planet is not stored
    // and RallyTarget stays as passed. Returning early below leaks nothing, as this request has no
    // message.
    if (planet != nullptr && planet->GetOwner() == g_currentPlayer && rallyPoint == nullptr) {
        classColony* colony = planet->GetColony();
        if (colony == nullptr) {
            return;
        }
        request.RallyTarget = colony->rallyTarget;
        request.Planet = planet;
    }
    AddRequest(kPopupRallyPoint, request);
}

void ShowShipDetails(classStarShip* ship) {
    if (ShipDetailsRefused(ship)) {
        return;
    }
    PopupRequest request;
    request.Ship = ship;
    AddRequest(kPopupShipDetails, request);
}

void ShowFleetOrShipDetails(classStarShip* ship) {
    if (ShipDetailsRefused(ship)) {
        return;
    }
    // Single ships and fleets of other civilizations get the plain details window. ShowShipDetails
    // repeats the refusal test, which gives the same answer again.
    if (!ship->IsFleet() || ship->GetOwner() != g_currentPlayer) {
        ShowShipDetails(ship);
        return;
    }
    PopupRequest request;
    request.Ship = ship;
    AddRequest(kPopupFleetManager, request);
}

void ShowStarbaseWindow(classStarShip* constructor) {
    PopupRequest request;
    request.Ship = constructor;
    AddRequest(kPopupStarbase, request);
}

void OpenShipUpgradeFor(classStarShip* ship) {
    if (ship != nullptr) {
        // This one goes out as an invalidate notice instead of a popup request, so the popup
        // manager plays no part in it.
        DispatchInvalidate({.what = InvalidateKind::ShipUpgrade, .ship = ship});
    }
}

void ShowStarbaseWindowFor(classStarShip* constructor, classStarShip* starbase) {
    PopupRequest request;
    request.Ship = constructor;
    // Ship is the constructor and SecondShip the starbase. The kind differs from that of
    // ShowStarbaseWindow, which fills only Ship.
    request.SecondShip = starbase;
    AddRequest(kPopupStarbasePair, request);
}

void QueueElectionWindow() {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    // The election stays due until the senate has voted: one window waits for it at a time.
    for (size_t i = 0; i < popups->Count(); ++i) {
        // Kind and page must both match: an election popup waiting with another page in Param does
        // not hold back the election itself.
        if (popups->KindAt(i) == kPopupElection && popups->RequestAt(i).Param == kElectionPageElection) {
            return;
        }
    }
    PopupRequest request;
    request.Param = kElectionPageElection;
    AddRequest(kPopupElection, request);
}

void QueueDavudiVizuzid() {
    const classGalaxy* galaxy = GetGalaxy();
    // Only a running campaign suppresses the request; without a galaxy the test fails and the
    // popup is still queued.
    if (galaxy != nullptr && galaxy->campaign != nullptr) {
        return;
    }
    AddKind(kPopupDavudiVizuzid);
}

void QueueCampaignScreen() {
    AddKind(kPopupCampaign);
}
void QueueTutorialScreen() {
    AddKind(kPopupTutorial);
}
void QueueCredits() {
    AddKind(kPopupCredits);
}
void QueueSaveGame() {
    // Placed next instead of last, as are the summary, race legend and ethics screens below, so it
    // does not wait behind queued popups.
    InsertKindNext(kPopupSaveGame);
}
void QueueSummary() {
    InsertKindNext(kPopupSummary);
}
void QueueRaceLegend() {
    InsertKindNext(kPopupRaceLegend);
}
void QueueEthics() {
    InsertKindNext(kPopupEthics);
}
void QueueMissionScreen() {
    if (GetPopupManager() != nullptr) {
        AddKind(kPopupMission);
    }
}
void QueueOnlineWindow() {
    AddKind(kPopupLogin);
}

void QueueMessageBoxAt(const char* picture, const char* text, const char* sound, int32_t mapX, int32_t mapY) {
    CMessageData* message = MakeMessageRecord(picture, text, nullptr, sound);
    // The position is written while the record is still owned here; after QueueMessageOfKind it
    // may be gone.
    message->mapX = mapX;
    message->mapY = mapY;
    QueueMessageOfKind(kPopupMessageBox, message);
}

void QueueTitledMessageBox(const char* picture, const char* text, const char* caption, const char* sound) {
    QueueMessageOfKind(kPopupMessageBox, MakeMessageRecord(picture, text, caption, sound));
}

void QueueAlertAt(const char* picture, const char* text, const char* sound, int32_t mapX, int32_t mapY) {
    CMessageData* message = MakeMessageRecord(picture, text, nullptr, sound);
    message->mapX = mapX;
    message->mapY = mapY;
    QueueMessageOfKind(kPopupAlert, message);
}

void QueueTitledAlert(const char* picture, const char* text, const char* caption, const char* sound) {
    QueueMessageOfKind(kPopupAlert, MakeMessageRecord(picture, text, caption, sound));
}

void QueueEventMessage(const char* text, const char* picture, const char* sound) {
    // This function takes the text before the picture, the reverse of its neighbours, and swaps
    // them back here for MakeMessageRecord. Both are plain strings, so the compiler would not
    // notice a mix-up.
    QueueMessageOfKind(kPopupRandomEvent, MakeMessageRecord(picture, text, nullptr, sound));
}

void QueueMiniEventMessage(const char* picture, const char* text) {
    // The window titles its news: the movie's own title ("MiniTitle_" and the movie's name, in small
    // letters), else the news' common one.
    std::string key = "MiniTitle_";
    // A null picture is read as an empty name and gives the key "MiniTitle_". The cast to unsigned
    // char is needed because tolower is undefined for negative values, which accented letters can
    // be. "NewStar" gives "MiniTitle_newstar".
    for (const char* c = picture != nullptr ? picture : ""; *c != '\0'; ++c) {
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    const char* caption = GameStrings().GetString("EventScreen", key.c_str(), true);
    if (caption == nullptr) {
        caption = GameStrings().GetString("EventScreen", "MiniTitle", true);
    }
    // If the common title is missing too, caption is still null and MakeMessageRecord leaves the
    // caption unset.
    QueueMessageOfKind(kPopupRandomEvent, MakeMessageRecord(picture, text, caption, nullptr));
}

void QueueAlienMessage(const char* picture, const char* text, const char* sound, int32_t civSlot, int32_t mapX,
                       int32_t mapY) {
    CMessageData* message = MakeMessageRecord(picture, text, nullptr, nullptr);
    const SoundManager* sounds = Shell().sound.get();
    // The record was made without a sound so that it can be chosen here. A given sound counts only
    // if the sound manager knows it; without a sound manager the message stays silent.
    if (sounds != nullptr && sound != nullptr && sounds->HasSound(sound)) {
        message->SetSound(sound);
    } else if (sounds != nullptr) {
        char raceSound[32];
        // Slot 3 gives "Race3". The longest result is "Race" with ten digits, 14 characters, which
        // fits the buffer of 32 with its end mark. A race sound that is not known either leaves
        // the message without one.
        std::snprintf(raceSound, sizeof raceSound, "Race%lu",
                      static_cast<unsigned long>(static_cast<uint32_t>(civSlot)));
        if (sounds->HasSound(raceSound)) {
            message->SetSound(raceSound);
        }
    }
    message->mapX = mapX;
    message->mapY = mapY;
    message->raceNumber = civSlot;
    QueueMessageOfKind(kPopupAlienMessage, message);
}
