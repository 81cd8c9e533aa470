// The message catalogue: the ship, starbase and naming messages and their delivery.
#include "Shell/MessageCatalogue.h"
#include "Window/EditFieldWin.h"
#include "Shell/PopupRecordWindow.h"

#include "Civs/Civilization.h"
#include "Foundation/StringTable.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Rules/ShipTypes.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Ships/StarShip.h"

#include <utility>

namespace {
// Builds the records of the game's notices and questions and sends them to the player. A function
// checks its objects, creates the record class whose answer fits the question, fills in picture,
// text and button flags, and hands it to DeliverMessage, which owns it from then on. Delivery is
// either straight into a hidden message box or through the popup manager, at the front or the end
// of its queue. The functions return before the player has answered, so what follows from an
// answer belongs in the record's class. The custom map prompt goes to the save window by a similar
// route of its own.
const char* const kStarPicture = "Gfx\\Star05.png";

// Gives an empty name when there is no galaxy, no object or no civilization for the owner, so
// callers can put the result into a text unchecked.
std::string OwnerName(const XRObject* object) {
    classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ =
        galaxy != nullptr && object != nullptr ? galaxy->GetCivilization(object->GetOwner()) : nullptr;
    return civ != nullptr ? civ->displayName : std::string();
}

// Returns the record it was given, so that creating, filling and delivering fit in one expression.
// Only picture and text are set; button flags are left to the caller.
CMessageData* PortraitMessage(CMessageData* message, const std::string& text) {
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    message->SetText(text.c_str());
    return message;
}

void DeliverShipText(const char* key, classStarShip* ship, MessageDelivery delivery) {
    if (ship == nullptr) {
        return;
    }
    DeliverMessage(PortraitMessage(new CMessageData, CatalogueText("Dialog", key, ship->GetName())), delivery);
}
} // namespace

// Takes ownership of the record in every case. AtOnce needs a created message box that is hidden
// at the moment; otherwise the record is treated as Next, so a message the player is reading is
// not replaced.
void DeliverMessage(CMessageData* message, MessageDelivery delivery) {
    if (message == nullptr) {
        return;
    }
    if (delivery == MessageDelivery::AtOnce) {
        auto* box = dynamic_cast<CMessageBoxWnd*>(FindCreatedScreen("CMessageBoxWnd"));
        if (box != nullptr && box->IsHiddenInTree() != 0) {
            // The record goes in before the window shows, as the box fills its controls from the
            // record it holds.
            box->SetMessage(message);
            box->SetPopup(1);
            box->Show();
            return;
        }
        delivery = MessageDelivery::Next;
    }
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        // With no queue to take the record nobody else holds it, so it is deleted here and the
        // message is lost.
        delete message;
        return;
    }
    PopupRequest request;
    request.Message = message;
    if (delivery == MessageDelivery::Next) {
        popups->InsertNext(kPopupMessageBox, request);
    } else {
        popups->Add(kPopupMessageBox, request);
    }
}

// Sets no button flags, so the buttons follow the defaults of CMessageData. pictureMode decides
// which of its two picture calls the box uses in Refresh.
void ShowMessageBox(const char* picture, int32_t pictureMode, const char* text, const char* secondText,
                    const char* sound) {
    auto* message = new CMessageData;
    message->SetPicture(picture);
    message->pictureMode = pictureMode;
    message->SetText(text);
    message->SetSecondText(secondText);
    message->SetSound(sound);
    DeliverMessage(message, MessageDelivery::AtOnce);
}

void ShowCannotAttackAlly(classStarShip* ship, classStarShip* target) {
    if (ship == nullptr || target == nullptr) {
        return;
    }
    const std::string owner = OwnerName(target);
    // The owner's name is passed twice, first and last. The order of the values has to match the
    // places in the "CannotAttackAlly" text.
    DeliverMessage(PortraitMessage(new CMessageData, CatalogueText("Dialog", "CannotAttackAlly", owner, ship->GetName(),
                                                                   target->GetName(), owner)),
                   MessageDelivery::Queue);
}

void ShowCannotAttackAllyPlanet(classStarShip* ship, classPlanet* planet) {
    if (ship == nullptr || planet == nullptr) {
        return;
    }
    const std::string owner = OwnerName(planet);
    DeliverMessage(PortraitMessage(new CMessageData, CatalogueText("Dialog", "CannotAttackAllyPlanet", owner,
                                                                   ship->GetName(), planet->GetName(), owner)),
                   MessageDelivery::Queue);
}

void ShowCantAutoExplore(classStarShip* ship) {
    DeliverShipText("CantAutoExplore", ship, MessageDelivery::Queue);
}
void ShowCantAutoAttack(classStarShip* ship) {
    DeliverShipText("CantAutoAttack", ship, MessageDelivery::Queue);
}
// Uses Next where the two automation notices above use Queue: it is inserted at the front of the
// popups instead of added behind them.
void ShowCannotFindAnomalies(classStarShip* ship) {
    DeliverShipText("CannotFindAnomalies", ship, MessageDelivery::Next);
}
void ShowCannotFindAsteroidFields(classStarShip* ship) {
    DeliverShipText("CannotFindAsteroidFields", ship, MessageDelivery::Next);
}

void ShowInsufficientFundsForStarbase(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner =
        galaxy != nullptr && ship != nullptr ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    // A null ship also ends here, since it leaves the owner null; the lines below can use the ship
    // unchecked.
    if (owner == nullptr) {
        return;
    }
    auto* message = new CMessageData;
    message->SetPicture(ship->GetThumbnailPath().c_str());
    // The values are the owner's logistics ability, the starbases the ship's side counts, and the
    // extra cost asked without a resource. AskHarvestResource passes the same three, but with the
    // resource in the cost.
    message->SetText(CatalogueText("ErrorMessages", "InsufficientFundsQV", owner->GetAbilityBonus(kAbilityLogistics),
                                   ship->CountOwnStarbases(), ship->GetStarbaseExtraCost(nullptr, nullptr))
                         .c_str());
    DeliverMessage(message, MessageDelivery::Queue);
}

void ShowMiningBaseModuleTechMissing(const std::string& moduleName, const std::string& techName) {
    DeliverMessage(
        PortraitMessage(new CMessageData,
                        CatalogueText("Dialog", "DoNotMeetTechReqAsteroidFieldMiningBaseModule", moduleName, techName)),
        MessageDelivery::Queue);
}

void ShowInsufficientFunds() {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    // The starbase window comes back once the message is read.
    popups->InsertNext(kPopupStarbase, PopupRequest{});
    // Inserted after the starbase window and therefore ahead of it. With the two calls swapped,
    // the window would open before the message.
    DeliverMessage(PortraitMessage(new CMessageData, CatalogueText("ErrorMessages", "InsufficientFunds")),
                   MessageDelivery::Next);
}

void ShowCheater() {
    DeliverMessage(PortraitMessage(new CMessageData, CatalogueText("Dialog", "Cheater")), MessageDelivery::Next);
}

namespace {
// Takes ownership of the prompt and uses the ship unchecked, so callers test it for null first.
// Sector sweep ends as soon as the question is queued, even if other popups are still ahead of it,
// and whatever the answer will be.
void QueueWarQuestion(CAreYouYouSureYouWantWar* prompt, classStarShip* ship, const std::string& text) {
    PortraitMessage(prompt, text);
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
    // A sweeping ship stops sweeping while the player decides.
    ship->SetSectorSweep(false);
}
} // namespace

void AskStartWar(classStarShip* ship, classStarShip* target) {
    if (ship == nullptr || target == nullptr) {
        return;
    }
    // The target ship fills the third place of the prompt and the planet's place stays null. The
    // text names both ships, then the target's owner, then the attacker's.
    QueueWarQuestion(
        new CAreYouYouSureYouWantWar(nullptr, ship, target, nullptr, nullptr), ship,
        CatalogueText("Dialog", "StartWar", ship->GetName(), target->GetName(), OwnerName(target), OwnerName(ship)));
}

void AskStartWarPlanet(classStarShip* ship, classPlanet* planet) {
    if (ship == nullptr || planet == nullptr) {
        return;
    }
    QueueWarQuestion(new CAreYouYouSureYouWantWar(planet, ship, nullptr, nullptr, nullptr), ship,
                     CatalogueText("Dialog", "StartWarPlanet", ship->GetName(), planet->GetName(), OwnerName(planet),
                                   OwnerName(ship)));
}

void AskStartWarMiningBase(classStarShip* ship, XRObject* base) {
    if (ship == nullptr || base == nullptr) {
        return;
    }
    // The base goes into the prompt's last place, with the planet's left null. The text is the
    // planet question, with the base's name where the planet's would stand.
    QueueWarQuestion(
        new CAreYouYouSureYouWantWar(static_cast<classPlanet*>(nullptr), ship, nullptr, nullptr, base), ship,
        CatalogueText("Dialog", "StartWarPlanet", ship->GetName(), base->GetName(), OwnerName(base), OwnerName(ship)));
}

void AskStartWarInvade(classStarShip* ship, classPlanet* planet, void* tactic) {
    if (ship == nullptr || planet == nullptr) {
        return;
    }
    // The tactic is only handed on to the prompt. This text takes three values and starts with the
    // planet's owner; the attacking ship is not named.
    QueueWarQuestion(new CAreYouYouSureYouWantWar(planet, ship, nullptr, tactic, nullptr), ship,
                     CatalogueText("Dialog", "StartWarInvade", OwnerName(planet), planet->GetName(), OwnerName(ship)));
}

// For callers that bring a finished text. The object takes the place the planet has in the other
// war questions, and voteFlag is passed on unread.
void AskStartWarWithText(classStarShip* ship, XRObject* object, const std::string& text, int32_t voteFlag) {
    if (ship == nullptr || object == nullptr) {
        return;
    }
    QueueWarQuestion(new CAreYouYouSureYouWantWar(object, ship, nullptr, nullptr, nullptr, voteFlag), ship, text);
}

void AskHarvestResource(classStarShip* ship, classResource* resource) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner =
        galaxy != nullptr && ship != nullptr ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    if (resource == nullptr || owner == nullptr) {
        return;
    }
    // The harvest question fills the resource place and leaves the starbase place null;
    // AskUpgradeStarbase does the reverse with the same class.
    auto* prompt = new CStarbasePrompt(ship, nullptr, resource, nullptr);
    prompt->SetPicture("Gfx\\Thumbnails\\S0_ResourceStarbase1.png");
    prompt->SetText(CatalogueText("Dialog", "HarvestResource", owner->GetAbilityBonus(kAbilityLogistics),
                                  ship->CountOwnStarbases(), ship->GetStarbaseExtraCost(resource, nullptr))
                        .c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void AskUpgradeStarbase(classStarShip* ship, classStarShip* starbase) {
    if (ship == nullptr || starbase == nullptr) {
        return;
    }
    auto* prompt = new CStarbasePrompt(ship, starbase, nullptr, nullptr);
    prompt->SetPicture("Gfx\\Thumbnails\\S0_ResourceStarbase1.png");
    prompt->SetText(CatalogueText("Dialog", "UpgradeStarbase", starbase->GetName().c_str()).c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

// The decommission question: one ship by name and refund, several as "a, b, and c" with the
// refunds summed.
namespace {
std::string DecommissionQuestion(const std::vector<classStarShip*>& ships) {
    if (ships.size() == 1) {
        return CatalogueText("Dialog", "DeleteShip", ships.front()->GetName(),
                             CDecommissionShip::Refund(ships.front()));
    }
    std::string names;
    int32_t refund = 0;
    for (size_t i = 0; i < ships.size(); ++i) {
        names += ships[i]->GetName();
        // Written as i + 2 because size() - 2 would wrap around for a list shorter than two. Two
        // ships take the second branch at i = 0 and read "A, and B"; refunds of 50 and 30 are
        // shown as 80.
        if (i + 2 < ships.size()) {
            names += ", ";
        } else if (i + 2 == ships.size()) {
            names += ", ";
            names += GameString("Common", "and");
            names += " ";
        }
        refund += CDecommissionShip::Refund(ships[i]);
    }
    return CatalogueText("Dialog", "DeleteMultipleShips", names, refund);
}
} // namespace

void AskDecommissionShip(classStarShip* ship) {
    // A ship in battle is turned down only while g_bPreventMoveShip is set. The player gets no
    // message about it.
    if (ship == nullptr || (g_bPreventMoveShip != 0 && ship->GetBattle() != 0)) {
        return;
    }
    auto* prompt = new CDecommissionShip(ship);
    PortraitMessage(prompt, DecommissionQuestion({ship}));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

// Drops null ships and those held in battle before asking. If three are picked and two are in
// battle, the one left gets the single ship question with its name; with none left nothing is
// asked.
void AskDecommissionShips(const std::vector<classStarShip*>& ships) {
    std::vector<classStarShip*> left;
    for (classStarShip* ship : ships) {
        if (ship != nullptr && !(g_bPreventMoveShip != 0 && ship->GetBattle() != 0)) {
            left.push_back(ship);
        }
    }
    if (left.size() == 1) {
        AskDecommissionShip(left.front());
        return;
    }
    if (left.empty()) {
        return;
    }
    auto* prompt = new CDecommissionShip(left);
    PortraitMessage(prompt, DecommissionQuestion(left));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

// Returns true only when a question was queued. On false afterAnswer is dropped without being
// called, so the caller has to go on by itself. The fleet ids are passed to the prompt unfiltered.
bool AskDecommissionShipIds(const std::vector<int32_t>& shipIds, const std::vector<int32_t>& fleetIds,
                            std::function<void()> afterAnswer) {
    classGalaxy* galaxy = GetGalaxy();
    std::vector<classStarShip*> left;
    std::vector<int32_t> leftIds;
    for (int32_t id : shipIds) {
        classStarShip* ship = galaxy != nullptr ? galaxy->FindShip(id) : nullptr;
        // A ship may be gone or destroyed since its id was noted, so each is looked up anew.
        // Without a galaxy none is found and the function returns false.
        if (ship != nullptr && ship->IsDestroyed() == 0 && !(g_bPreventMoveShip != 0 && ship->GetBattle() != 0)) {
            left.push_back(ship);
            leftIds.push_back(id);
        }
    }
    if (left.empty()) {
        return false;
    }
    // The prompt gets the ids and not the pointers, which serve only to build the question now.
    // Moving leftIds away is harmless, as the text below uses left.
    auto* prompt = new CDecommissionShip(std::move(leftIds), fleetIds, std::move(afterAnswer));
    PortraitMessage(prompt, DecommissionQuestion(left));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
    return true;
}

// Walks the galaxy's ship list and counts the current player's ships that are not destroyed.
// Designs are compared by address, so a copy of a design does not match. Without a galaxy the
// count is 0.
int32_t CountPlayerShipsOfDesign(const classShipTypes* design) {
    classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    for (QVLinkedList* node = galaxy != nullptr ? galaxy->shipList : nullptr; node != nullptr; node = node->GetNext()) {
        const auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetDesign() == design && ship->GetOwner() == g_currentPlayer && ship->IsDestroyed() == 0) {
            ++count;
        }
    }
    return count;
}

void AskDecommissionDeletedDesign(classShipTypes* design, bool fromDelete) {
    if (design == nullptr || GetGalaxy() == nullptr) {
        return;
    }
    const int32_t count = CountPlayerShipsOfDesign(design);
    auto* prompt = new CDecommisionDeletedDesignPrompt(design, count, fromDelete ? 1 : 0);
    // The quarter is taken per ship and rounded down before multiplying: three ships of cost 90
    // give 3 * 22 = 66, not 67.
    PortraitMessage(prompt, CatalogueText("Dialog", "DecommissionDeletedDesigns", count, design->GetDisplayName(),
                                          count * (design->currentStats.cost / 4)));
    prompt->yesNo = 1;
    // Asked from the delete question, it follows that question's box.
    DeliverMessage(prompt, fromDelete ? MessageDelivery::Next : MessageDelivery::AtOnce);
}

// Only asks; the design is untouched when this returns. The question goes straight into the
// message box if that is hidden.
void AskDeleteShipDesign(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    auto* prompt = new CDeleteDesignPrompt(design);
    PortraitMessage(prompt, CatalogueText("Dialog", "DeleteShipDesign", design->GetDisplayName()));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::AtOnce);
}

void ShowCannotDeleteDesign(const classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    // Two flags pick one of four texts: a template from a mod gives "CannotDeleteModShipTemplate",
    // an ordinary design of the core game "CannotDeleteCoreShipType".
    const char* key = design->fromMod != 0
                          ? (design->isTemplate ? "CannotDeleteModShipTemplate" : "CannotDeleteModShipType")
                          : (design->isTemplate ? "CannotDeleteCoreShipTemplate" : "CannotDeleteCoreShipType");
    DeliverMessage(PortraitMessage(new CMessageData, GameString("Dialog", key)), MessageDelivery::AtOnce);
}

void AskNamePlanet(classPlanet* planet, bool firstNaming, bool allowAtOnce) {
    if (planet == nullptr) {
        return;
    }
    auto* prompt = new CNameXRObjectMessageData(planet);
    prompt->SetPicture(kStarPicture);
    prompt->SetText(GameString("Dialog", firstNaming ? "NamePlanet" : "RenamePlanet"));
    // A first naming offers only "Done": the new colony cannot be left unnamed.
    prompt->cancelDone = firstNaming ? 0 : 1;
    // The current name is offered for editing. As it is not empty, it also makes the box show its
    // entry field.
    prompt->SetEntryText(planet->GetName().c_str());
    const auto* box = FindCreatedScreen("CMessageBoxWnd");
    // Checked here although DeliverMessage checks again, because its own fallback is Next. A busy
    // box sends this prompt to the end of the queue instead of the front.
    const bool atOnce = allowAtOnce && box != nullptr && box->IsHiddenInTree() != 0;
    DeliverMessage(prompt, atOnce ? MessageDelivery::AtOnce : MessageDelivery::Queue);
}

void AskDestroyColony(classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    auto* prompt = new CConfirmDestroyColonyPrompt(planet);
    PortraitMessage(prompt, CatalogueText("Dialog", "ConfirmDestroyColony", planet->GetName()));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::AtOnce);
}

void AskRenameStar(classStar* star) {
    if (star == nullptr) {
        return;
    }
    auto* prompt = new CNameXRObjectMessageData(star);
    prompt->SetPicture(kStarPicture);
    prompt->SetText(GameString("Dialog", "RenameStar"));
    // Gives the box a "Cancel" button beside "Done", so the player can leave the old name.
    prompt->cancelDone = 1;
    prompt->SetEntryText(star->GetName().c_str());
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void AskRenameMiningBase(CAsteroidFieldMiningBase* base) {
    if (base == nullptr) {
        return;
    }
    auto* prompt = new CNameXRObjectMessageData(base);
    prompt->SetPicture(base->GetThumbnailPath().c_str());
    prompt->SetText(GameString("Dialog", "RenameMiningBase"));
    prompt->cancelDone = 1;
    prompt->SetEntryText(base->GetName().c_str());
    DeliverMessage(prompt, MessageDelivery::Queue);
}

namespace {
// The name search prompt: an empty entry field under the question, the match selected and centred.
void AskSearchByName(int32_t mode, const char* key) {
    auto* prompt = new CSearchByNameMessageData(mode);
    prompt->SetPicture(kStarPicture);
    prompt->SetText(GameString("Dialog", key));
    prompt->cancelDone = 1;
    // The entry text is empty here, and the box hides the field unless this flag is set.
    prompt->entry = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}
} // namespace

void AskSearchPlanet() {
    // Mode and text belong together: 2 goes with the planet question, 0 with the ship question
    // below.
    AskSearchByName(2, "SearchPlanet");
}

void AskSearchShip() {
    AskSearchByName(0, "SearchShip");
}

void AskNameShip(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    auto* prompt = new CNameXRObjectMessageData(ship);
    prompt->SetPicture(ship->GetThumbnailPath().c_str());
    // Makes the box load the thumbnail through SetPictureFrameTexture instead of SetPictureFrame.
    prompt->pictureMode = 1;
    prompt->SetText(GameString("Dialog", "NameShip"));
    prompt->cancelDone = 1;
    prompt->SetEntryText(ship->GetName().c_str());
    DeliverMessage(prompt, MessageDelivery::Queue);
}

// ----------------------------------------------------------------------------------------------
namespace {
constexpr const char* kPostOutcomeTexts = "LarkmoorPostGameOutcomeDlg";
constexpr const char* kGenericPostFailure = "ErrorGenericFailureMessage";
} // namespace

// Turns a post result into the key of its error text. Codes without a case of their own, such as
// 4, get the generic failure, so the answer is never null.
const char* PostOutcomeErrorKey(int32_t result) {
    switch (result) {
    case 1:
        return "ErrorNoInternetConnectionMessage";
    case 2:
        return "ErrorBadLoginCredentialsMessage";
    case 3:
        return "ErrorExpiredLoginTokenMessage";
    case 6:
        return "ErrorTimeoutMessage";
    case 9:
        return "ErrorNegativeScore";
    case 14:
        return "ErrorGameAlreadySubmitted";
    case 15:
        return "ErrorServerDatabaseError";
    default:
        return kGenericPostFailure;
    }
}

// Sets no picture. AskRetryPostGameOutcome uses the same record class, so a failed post can be
// asked about again in the same way.
void AskPostGameOutcome() {
    auto* prompt = new CPostGameOutcomeToLarkmoor;
    prompt->SetText(GameString(kPostOutcomeTexts, "AskToPostMessage"));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void AskRetryPostGameOutcome(int32_t result) {
    // The lookup may give null for a key that has no text. The generic text then stands in, so the
    // string built below does not start from a null pointer.
    const char* error = GameStrings().GetString(kPostOutcomeTexts, PostOutcomeErrorKey(result), true, false);
    if (error == nullptr) {
        error = GameString(kPostOutcomeTexts, kGenericPostFailure);
    }
    // Result 6 reads "(6) ", the timeout text, a line break and the retry question. The code is
    // printed unsigned, so -1 would appear as 4294967295.
    const std::string text = "(" + std::to_string(static_cast<uint32_t>(result)) + ") " + error + "\n" +
                             GameString(kPostOutcomeTexts, "AskToRetryMessage");
    auto* prompt = new CPostGameOutcomeToLarkmoor;
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void AskCreateOnlineCharacter() {
    auto* prompt = new CCreateLarkmoorCharacter;
    prompt->SetText(GameString("LarkmoorCreateCharacterDlg", "AskToCreateCharacterMessage"));
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void AskSaveCustomMap() {
    auto* prompt = new CSaveCustomMapPrompt;
    classEditFieldWin* window = FindCreatedScreen("CSaveItemWnd");
    auto* taker = dynamic_cast<IPopupRecordWindow*>(window);
    // TakePopupRecord comes last, so the record is offered only to a window that exists and is
    // hidden. A taker that returns false must not keep it, because the prompt is queued or deleted
    // below. A taker found means the window is not null either.
    if (taker != nullptr && window->IsHiddenInTree() != 0 && taker->TakePopupRecord(prompt, PopupRequest{})) {
        window->SetPopup(1);
        window->Show();
        return;
    }
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        delete prompt;
        return;
    }
    PopupRequest request;
    request.Message = prompt;
    // Queued by hand because DeliverMessage only serves the message box, while this record belongs
    // to the save window. The request carries it to the front of the queue.
    popups->InsertNext(kPopupSaveItem, request);
}
