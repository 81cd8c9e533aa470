// The diplomacy questions and notices, built from the "Diplomacy" and "Dialog" tables through the
// checked formatter, and the dispatch of the model's civilization popups.
#include "Shell/DiplomacyMessages.h"

#include "Shell/PlanetScreensLink.h"

#include "Civs/Civilization.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Core/Limits.h"
#include "Galaxy/Planet.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/MessageData.h"
#include "Shell/NewsMessages.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenRequests.h"

#include <string>

namespace {
// Gives null when there is no galaxy, so callers must test the result before using it.
classCivilization* DiplomacyCiv(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->GetCivilization(slot) : nullptr;
}

// Accepts null, so a lookup result can be passed straight in. The questions use it because a dead
// civilization can neither ask for help nor be fought; the notices below test for null only.
bool DiplomacyCivAlive(const classCivilization* civ) {
    return civ != nullptr && civ->dead == 0;
}

std::string DiplomacyPortrait(classCivilization& civ) {
    const char* portrait = civ.GetPortraitImage(0);
    // A std::string must not be built from a null pointer, so a missing portrait becomes an empty
    // picture name.
    return portrait != nullptr ? portrait : "";
}

// A Yes/No question with a civilization's portrait, queued.
void QueueDiplomacyQuestion(CMessageData* prompt, const std::string& picture, const std::string& text) {
    // The picture, text and yesNo flag are all set before delivery, and the prompt is not touched
    // after it. The prompt's own class tells which question it is.
    prompt->SetPicture(picture.c_str());
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void QueueDiplomacyNotice(const std::string& picture, const std::string& text) {
    auto* message = new CMessageData;
    message->SetPicture(picture.c_str());
    message->SetText(text.c_str());
    DeliverMessage(message, MessageDelivery::Queue);
}

// The notices name the pictured civilization first unless told otherwise.
void ShowDiplomacyNotice(const char* key, int32_t first, int32_t second, bool secondPictured) {
    classCivilization* a = DiplomacyCiv(first);
    classCivilization* b = DiplomacyCiv(second);
    // Both civilizations are dereferenced below, so one missing slot drops the whole notice.
    if (a == nullptr || b == nullptr) {
        return;
    }
    // The flag swaps the picture and the order of the names together. With first 2 and second 5,
    // false pictures 2 and names 2 then 5; true pictures 5 and names 5 then 2. The table's text
    // must expect the names in that order.
    classCivilization& pictured = secondPictured ? *b : *a;
    classCivilization& other = secondPictured ? *a : *b;
    QueueDiplomacyNotice(DiplomacyPortrait(pictured),
                         CatalogueText("Diplomacy", key, pictured.displayName, other.displayName));
}

void QueueSenate(int32_t civSlot, int32_t page) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    PopupRequest request;
    // The same popup serves elections and war votes; Param picks the page, 0 for the election and
    // kElectionPageWarVote for the vote.
    request.Civ = civSlot;
    request.Param = page;
    popups->Add(kPopupElection, request);
}
} // namespace

void AskHonorAlliance(int32_t ally, int32_t enemy) {
    classCivilization* asking = DiplomacyCiv(ally);
    classCivilization* foe = DiplomacyCiv(enemy);
    // Both sides must still be alive when the question is put. The test comes before the prompt is
    // created, so nothing is left allocated when it returns early.
    if (!DiplomacyCivAlive(asking) || !DiplomacyCivAlive(foe)) {
        return;
    }
    // The portrait is the asking ally's, but the text takes the enemy's name first and the ally's
    // second. The prompt itself gets the slots in the order ally, enemy.
    QueueDiplomacyQuestion(new CHonorAlliance(ally, enemy), DiplomacyPortrait(*asking),
                           CatalogueText("Diplomacy", "HumanHonorAlliance", foe->displayName, asking->displayName));
}

void AskHelpSuperOrganizer(int32_t first, int32_t second) {
    classCivilization* organizer = DiplomacyCiv(first);
    classCivilization* target = DiplomacyCiv(second);
    if (!DiplomacyCivAlive(organizer) || !DiplomacyCivAlive(target)) {
        return;
    }
    // As in AskHonorAlliance, the one who asks is pictured while the target's name comes first in
    // the text. Swapping the two names would turn the question's meaning round.
    QueueDiplomacyQuestion(
        new CHelpSuperOrganizer(first, second), DiplomacyPortrait(*organizer),
        CatalogueText("Diplomacy", "HumanHelpSuperOrganizer", target->displayName, organizer->displayName));
}

void AskChangeGovernment(int32_t government) {
    // The number becomes part of the text's key, so government 3 asks with "Government3"; each
    // government that can be offered needs such an entry in the "Dialog" table.
    const std::string key = "Government" + std::to_string(government);
    auto* prompt = new CChangeGovernment(government);
    prompt->SetPicture(GetPlayerMessagePortrait().c_str());
    prompt->SetText(CatalogueText("Dialog", key.c_str()).c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void AskDecommissionMiningBase(CAsteroidFieldMiningBase* base) {
    // An attack blocks the question only while g_bPreventMoveShip is set; with it at 0 a base
    // under attack can still be given up. The null test must come first, since the base is asked
    // about the attack.
    if (base == nullptr || (g_bPreventMoveShip != 0 && base->IsUnderAttack() != 0)) {
        return;
    }
    auto* prompt = new CDecommissionAsteroidFieldMiningBase(base);
    prompt->SetPicture(GetPlayerMessagePortrait().c_str());
    prompt->SetText(CatalogueText("Dialog", "DeleteShip", base->GetName(), base->GetRefundValue()).c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
}

void ShowSuperOrganizerTriggeredWar(int32_t first, int32_t second) {
    ShowDiplomacyNotice("SuperOrganizerTriggeredWar", first, second, false);
}
void ShowHelpForSuperOrganizer(int32_t first, int32_t second) {
    ShowDiplomacyNotice("HelpForTheSuperOrganizer", first, second, false);
}
void ShowAllianceTriggeredWar(int32_t first, int32_t second) {
    // The only notice that pictures and names the second civilization first.
    ShowDiplomacyNotice("AllianceTriggeredWar", first, second, true);
}
void ShowAllianceAidPlayer(int32_t first, int32_t second) {
    ShowDiplomacyNotice("AllianceAidPlayer", first, second, false);
}

void ShowTechVictoryWarning(int32_t civSlot, int32_t techId) {
    classCivilization* civ = DiplomacyCiv(civSlot);
    // A missing civilization or tech tree leaves tech null, so the text below reads
    // civ->displayName only when civ is known to exist.
    const CTechTreeEntry* tech =
        civ != nullptr && civ->techTree != nullptr ? civ->techTree->FindEntryByID(techId, true) : nullptr;
    std::string text;
    if (tech != nullptr) {
        text = CatalogueText("Dialog", "AITechVictoryWarning", civ->displayName, tech->displayName);
    }
    auto* message = new CMessageData;
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    message->SetText(text.c_str());
    DeliverMessage(message, MessageDelivery::Queue);
}

void ShowEspionageTip(int32_t level) {
    // Both keys come from the level: level 2 takes its caption from "Level2" and its body from
    // "Level2Para".
    const std::string caption = "Level" + std::to_string(level);
    const std::string text = caption + "Para";
    auto* message = new CMessageData;
    message->SetPicture("Gfx\\Event_spy.png");
    message->SetCaption(CatalogueText("EspionageTips", caption.c_str()).c_str());
    message->SetText(CatalogueText("EspionageTips", text.c_str()).c_str());
    DeliverMessage(message, MessageDelivery::Queue);
}

namespace {
void QueueDefectionAlert(const char* key, const std::string& name, classCivilization& owner,
                         classCivilization& gainer) {
    PopupManager* popups = GetPopupManager();
    // Checked before the message is created, because without a manager nothing would take the
    // message over.
    if (popups == nullptr) {
        return;
    }
    auto* message = new CMessageData;
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    // The text's arguments run in the order of what changed hands, who lost it and who gained it.
    message->SetText(CatalogueText("SocialNews", key, name, owner.displayName, gainer.displayName).c_str());
    PopupRequest request;
    request.Message = message;
    popups->Add(kPopupAlert, request);
}
} // namespace

void ShowPlanetDefection(classPlanet* planet, int32_t formerOwner, int32_t civSlot) {
    // A null planet makes owner null as well, so the one test below also guards planet->GetName().
    classCivilization* owner = planet != nullptr ? DiplomacyCiv(formerOwner) : nullptr;
    classCivilization* gainer = DiplomacyCiv(civSlot);
    if (owner == nullptr || gainer == nullptr) {
        return;
    }
    QueueDefectionAlert("Defection_Alien", planet->GetName(), *owner, *gainer);
    // The planet's window follows; it returns the main screen to its map when it closes.
    if (PopupManager* popups = GetPopupManager()) {
        // Added after the alert, so the news is queued ahead of the planet's window. The manager
        // is looked up again because QueueDefectionAlert does not report whether it found one.
        PopupRequest request;
        request.Planet = planet;
        popups->Add(kPopupPlanet, request);
    }
}

void ShowMiningBaseDefection(XRObject* base, int32_t formerOwner, int32_t civSlot) {
    // The same null handling as in ShowPlanetDefection, but only the alert is queued; no window
    // follows for a base.
    classCivilization* owner = base != nullptr ? DiplomacyCiv(formerOwner) : nullptr;
    classCivilization* gainer = DiplomacyCiv(civSlot);
    if (owner == nullptr || gainer == nullptr) {
        return;
    }
    QueueDefectionAlert("Defection_MiningBase_Alien", base->GetName(), *owner, *gainer);
}

namespace {
void ShowAgentRefusal(const std::string& text) {
    auto* message = new CMessageData;
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    message->SetText(text.c_str());
    // Delivered at once, where the other messages here are queued, because it answers the
    // placement the caller has just asked for.
    DeliverMessage(message, MessageDelivery::AtOnce);
}
} // namespace

// Runs the checks in order and shows the text of the first that fails, so a player sees one reason
// at a time. Returns true only once the placement screen has been asked for; without a galaxy or a
// human civilization it returns false and shows nothing.
bool OpenAgentPlacement(classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* human = HumanCivilization();
    if (galaxy == nullptr || human == nullptr) {
        return false;
    }
    constexpr int32_t kPirateSlot = 23;
    if (galaxy->IsEspionageDisabled() != 0) {
        ShowAgentRefusal(CatalogueText("PlaceAgentWnd", "EspionageDisabled"));
        return false;
    }
    // Must stand before the checks below, which all read the planet.
    if (planet == nullptr) {
        ShowAgentRefusal(CatalogueText("PlaceAgentWnd", "NoPlanet"));
        return false;
    }
    const int32_t owner = planet->GetOwner();
    // Owners from kMaxMajorCivs up are refused, except slot 23, which is let through by name.
    // Lower values, a negative one included, pass here and meet the colony check next.
    if (owner >= kMaxMajorCivs && owner != kPirateSlot) {
        ShowAgentRefusal(CatalogueText("PlaceAgentWnd", "NoMinorRaces"));
        return false;
    }
    if (galaxy->GetColonyByPlanetID(planet->GetId()) == nullptr) {
        ShowAgentRefusal(CatalogueText("PlaceAgentWnd", "NoColony"));
        return false;
    }
    // The player's own planets skip both the counter-espionage and the agent count checks. With
    // agentsAvailable at 0, an own colony still opens the screen, while a foreign one gets
    // "NoAgents".
    const bool own = owner == human->slotIndex;
    if (!own && planet->HasCounterEspionage() != 0) {
        ShowAgentRefusal(CatalogueText("PlaceAgentWnd", "CounterSpy", planet->GetName()));
        return false;
    }
    if (!own && human->agentsAvailable <= 0) {
        ShowAgentRefusal(CatalogueText("PlaceAgentWnd", "NoAgents"));
        return false;
    }
    PlanetScreens().ShowAgentPlacement(planet);
    return true;
}

// What first and second mean depends on the kind: usually two civilization slots, but first is a
// tech id for ResearchComplete and a government number for GovernmentHint, and second is a tech id
// for TechVictoryWarning. Kinds that need fewer values ignore the rest, and a kind without a case
// does nothing.
void QueueCivilizationPopupFor(CivilizationPopup kind, int32_t first, int32_t second) {
    switch (kind) {
    case CivilizationPopup::ResearchComplete:
        if (classGalaxy* galaxy = GetGalaxy()) {
            // An id that finds no tech queues no headline.
            if (classTech* tech = galaxy->GetTech(first, true)) {
                QueueHeadline(tech);
            }
        }
        break;
    case CivilizationPopup::AlignmentChoice:
        QueueEthics();
        break;
    case CivilizationPopup::Election:
        QueueSenate(first, 0);
        break;
    case CivilizationPopup::WarVote:
        QueueSenate(first, kElectionPageWarVote);
        break;
    case CivilizationPopup::TradeWindow:
        QueueTrade(first, 0);
        break;
    case CivilizationPopup::GovernmentHint:
        AskChangeGovernment(first);
        break;
    case CivilizationPopup::TechVictoryWarning:
        ShowTechVictoryWarning(first, second);
        break;
    case CivilizationPopup::HonorAlliance:
        AskHonorAlliance(first, second);
        break;
    case CivilizationPopup::HelpSuperOrganizer:
        AskHelpSuperOrganizer(first, second);
        break;
    case CivilizationPopup::WarDeclared:
        // The news functions take civilizations, not slots, so the slots are looked up here. Their
        // order matters, as first and second are passed on in the same places.
        PostDeclareWarNews(DiplomacyCiv(first), DiplomacyCiv(second));
        break;
    case CivilizationPopup::PeaceMade:
        PostMakePeaceNews(DiplomacyCiv(first), DiplomacyCiv(second));
        break;
    case CivilizationPopup::AllianceTriggeredWar:
        ShowAllianceTriggeredWar(first, second);
        break;
    case CivilizationPopup::AllianceAidPlayer:
        ShowAllianceAidPlayer(first, second);
        break;
    case CivilizationPopup::SuperOrganizerTriggeredWar:
        ShowSuperOrganizerTriggeredWar(first, second);
        break;
    case CivilizationPopup::HelpForTheSuperOrganizer:
        ShowHelpForSuperOrganizer(first, second);
        break;
    case CivilizationPopup::Surrender:
        PostSurrenderNews(DiplomacyCiv(first), DiplomacyCiv(second));
        break;
    }
}
