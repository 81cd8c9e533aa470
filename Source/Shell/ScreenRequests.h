// How the model, the processes and the screens ask for a screen: each builds its popup request,
// queues it or puts it next, and skips a request that would be a duplicate.
#pragma once

#include <cstdint>
#include <string>

class classPlanet;
class classShipTypes;
class classStarShip;
class classTech;
class XRObject;

void QueueMovie(const char* movieName);
// Not while a title screen is the current popup (or, with none, the head of the queue).
void QueueTitleScreen();
// Not while the options are last in the queue or showing.
void QueueOptions();
void QueueTrade(int32_t civSlot, int32_t mode);
void QueueTechTrade(int32_t civSlot, classTech* tech, int32_t secondTechId);
void QueueResearch(bool flag);
// Opens the game screen for play: the main screen recolours itself and shows, play is no longer
// paused and a game is in progress, the research window is queued and the music chosen.
void OpenGameScreen();
// Attaches a next-turn request unless one is waiting.
void QueueRequestNextTurnProcess();
// Queued behind the headlines already waiting; the first headline queues the research window too.
void QueueHeadline(classTech* tech);
// The planet window; with onlyIfNotActive nothing while one is up.
void ShowPlanetScreen(classPlanet* planet, bool onlyIfNotActive);
void ShowPlanetScreenNext(classPlanet* planet);
// The planet window for the planet, going back to the main screen's panel mode when it closes.
void QueuePlanetPopup(classPlanet* planet, int32_t returnPanelMode);
// The quick project window for a colony of the human player; with reuse and the window up, the
// open window takes the planet and mode instead.
void QueueQuickProject(classPlanet* planet, int32_t mode, bool reuse);
// The starport of a planet, with a design or the one its colony is building; only while the main
// screen exists; next when asked, else queued.
void QueueStarport(classPlanet* planet, classShipTypes* design, bool next, int32_t value);
// The rally point window for a rally point, a planet or a ship (a new point with newPoint): an own
// planet without a rally point given takes its colony's rally target; an own planet without a
// colony shows nothing.
void ShowRallyPointWindow(XRObject* rallyPoint, classPlanet* planet, classStarShip* ship, bool newPoint);
// The ship details window for a ship, or the fleet manager for a fleet of the human player; nothing
// for a ship in a battle or while a shown battle holds ship movement.
void ShowShipDetails(classStarShip* ship);
void ShowFleetOrShipDetails(classStarShip* ship);
void ShowStarbaseWindow(classStarShip* constructor);
void ShowStarbaseWindowFor(classStarShip* constructor, classStarShip* starbase);
// The ship upgrade screen for a ship (the ship panel's Upgrade button); nothing without a ship.
void OpenShipUpgradeFor(classStarShip* ship);
// The human player's senate election (the election window's first page); not while one waits.
void QueueElectionWindow();
void QueueDavudiVizuzid();
void QueueCampaignScreen();
void QueueTutorialScreen();
void QueueCredits();
void QueueSaveGame();
void QueueSummary();
void QueueRaceLegend();
void QueueEthics();
void QueueMissionScreen();
void QueueOnlineWindow();

// Message records queued as message boxes (kind 10), alerts (11) and event screens (12); a text
// is stored only when given, the picture cut to the record's field.
void QueueMessageBoxAt(const char* picture, const char* text, const char* sound, int32_t mapX, int32_t mapY);
void QueueTitledMessageBox(const char* picture, const char* text, const char* caption, const char* sound);
void QueueAlertAt(const char* picture, const char* text, const char* sound, int32_t mapX, int32_t mapY);
void QueueTitledAlert(const char* picture, const char* text, const char* caption, const char* sound);
void QueueEventMessage(const char* text, const char* picture, const char* sound);
void QueueMiniEventMessage(const char* picture, const char* text);
// A civilization's message (kind 33): its sound when known, else the race's "Race<slot>".
void QueueAlienMessage(const char* picture, const char* text, const char* sound, int32_t civSlot, int32_t mapX,
                       int32_t mapY);
