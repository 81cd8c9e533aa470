// The messages and questions the model, the commands and the screens put up: each builds its
// record (or prompt) with the picture, text and buttons, and delivers it in its mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAsteroidFieldMiningBase;
class CMessageData;
class XRObject;
class classResource;
class classPlanet;
class classStar;
class classShipTypes;
class classStarShip;

enum class MessageDelivery {
    Queue, // behind every waiting popup
    Next,  // right after the popup on screen
    AtOnce // straight into a hidden message box, else next
};

// Hands the record to the popup queue or the message box; the record is owned from here on.
void DeliverMessage(CMessageData* message, MessageDelivery delivery);
// A string-table text formatted with the checked formatter.
template <class... Args> std::string CatalogueText(const char* section, const char* key, const Args&... args);

void ShowMessageBox(const char* picture, int32_t pictureMode, const char* text, const char* secondText,
                    const char* sound);
void ShowCannotAttackAlly(classStarShip* ship, classStarShip* target);
void ShowCannotAttackAllyPlanet(classStarShip* ship, classPlanet* planet);
void ShowCantAutoExplore(classStarShip* ship);
void ShowCantAutoAttack(classStarShip* ship);
void ShowCannotFindAnomalies(classStarShip* ship);
void ShowCannotFindAsteroidFields(classStarShip* ship);
// The message, with the starbase window coming back after it.
void ShowInsufficientFunds();
// The constructor's owner cannot pay for another starbase: its logistics, its starbases and the
// extra cost, over the ship's own picture.
void ShowInsufficientFundsForStarbase(classStarShip* ship);
// A module (of a mining base or a starbase) needs a technology first.
void ShowMiningBaseModuleTechMissing(const std::string& moduleName, const std::string& techName);
void ShowCheater();

// The war confirmations before a ship attacks a civilization at peace.
void AskStartWar(classStarShip* ship, classStarShip* target);
void AskStartWarPlanet(classStarShip* ship, classPlanet* planet);
void AskStartWarMiningBase(classStarShip* ship, XRObject* base);
// The invasion of a planet at peace with the tactic chosen for it: yes declares war and invades.
void AskStartWarInvade(classStarShip* ship, classPlanet* planet, void* tactic);
// A war over an object the ship engages directly (a star a terror star strikes), in the caller's
// words; voteFlag puts it to the senate even for a mobile starbase.
void AskStartWarWithText(classStarShip* ship, XRObject* object, const std::string& text, int32_t voteFlag);

// Asks whether the constructor founds a resource starbase on the resource.
void AskHarvestResource(classStarShip* ship, classResource* resource);
// Whether the constructor adds a module to the starbase it reached; yes upgrades it.
void AskUpgradeStarbase(classStarShip* ship, classStarShip* starbase);

void AskDecommissionShip(classStarShip* ship);
// One ship asks about that ship; several ask once for the total refund.
void AskDecommissionShips(const std::vector<classStarShip*>& ships);
// Asks about ships and fleets by ID (a fleet counts with its members, which the caller lists among
// the ships); the fleets are disbanded only on a confirmation, and afterAnswer runs after either
// answer. False when no ship is left to ask about (nothing is raised then).
bool AskDecommissionShipIds(const std::vector<int32_t>& shipIds, const std::vector<int32_t>& fleetIds,
                            std::function<void()> afterAnswer);
// The human player's living ships of the design.
int32_t CountPlayerShipsOfDesign(const classShipTypes* design);
// Asks whether the human player's ships of a deleted design are decommissioned; fromDelete when
// the shipyard's delete question asks it (the design is then deleted after either answer).
void AskDecommissionDeletedDesign(classShipTypes* design, bool fromDelete = false);
// Asks whether the design the player chose in the shipyard is deleted.
void AskDeleteShipDesign(classShipTypes* design);
// A design of the game or of a mod cannot be deleted: the player is told why.
void ShowCannotDeleteDesign(const classShipTypes* design);
void AskNamePlanet(classPlanet* planet, bool firstNaming, bool allowAtOnce);
// Asks whether the human player abandons the colony on the planet.
void AskDestroyColony(classPlanet* planet);
void AskRenameStar(classStar* star);
void AskNameShip(classStarShip* ship);
void AskRenameMiningBase(CAsteroidFieldMiningBase* base);
// The name search prompts of planets (selecting the planet's system) and of ships.
void AskSearchPlanet();
void AskSearchShip();

// The end of a ranked or tournament game: whether to post its outcome; and after a failed post
// (a result code of the online client), why, and whether to try again.
void AskPostGameOutcome();
void AskRetryPostGameOutcome(int32_t result);
// An account without characters: whether to open the page where one is made.
void AskCreateOnlineCharacter();
// The save-item window asks a custom map's name and description: at once when it is hidden, else
// next in the popup queue.
void AskSaveCustomMap();
// The key of section "LarkmoorPostGameOutcomeDlg" that explains a failed post's result code.
const char* PostOutcomeErrorKey(int32_t result);

#include "Shell/MessageCatalogue.inl"
