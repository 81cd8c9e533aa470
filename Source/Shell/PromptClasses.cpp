// The prompts' answers.
#include "Shell/PromptClasses.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Turn/StoryGenerator.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Online/LarkmoorClient.h"
#include "Online/LarkmoorProcesses.h"
#include "Galaxy/XRObject.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Rules/ShipTypes.h"
#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Shell/FrameDriver.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/InterfaceHelpers.h"
#include "Saves/SaveGameManager.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/EditFieldWin.h"
#include "Platform/Os/WebBrowser.h"

#include <utility>

namespace {
// Refunds are a quarter of the cost in whole numbers, rounded down: a ship that cost 150 gives
// back 37.
constexpr int32_t kRefundDivisor = 4;
constexpr int32_t kNoticeInfoChangedCode = kNoticeInfoChanged;
} // namespace

// The three constructors choose the branch OnResult takes: ids are tried first, then the single
// ship, then the list. This form and the list form keep plain pointers, so the ships must still
// exist when the answer comes.
CDecommissionShip::CDecommissionShip(classStarShip* ship) : m_ship(ship) {}

CDecommissionShip::CDecommissionShip(const std::vector<classStarShip*>& ships) : m_ships(ships) {}

// Ids are looked up again when the answer arrives, so a ship or fleet that has gone in the
// meantime is skipped. The callback, if there is one, runs whichever answer is given.
CDecommissionShip::CDecommissionShip(std::vector<int32_t> shipIds, std::vector<int32_t> fleetIds,
                                     std::function<void()> afterAnswer)
    : m_shipIds(std::move(shipIds)), m_fleetIds(std::move(fleetIds)), m_afterAnswer(std::move(afterAnswer)) {}

int32_t CDecommissionShip::Refund(const classStarShip* ship) {
    return ship->GetCost() / kRefundDivisor;
}

bool CDecommissionShip::MayDecommission(const classStarShip* ship) {
    // Checked at the time of the answer, not when the question was asked, since the ship may have
    // been lost or changed owner while the prompt was open.
    if (ship == nullptr || ship->IsDestroyed() != 0 || ship->GetOwner() != g_currentPlayer) {
        return false;
    }
    // Being in a battle blocks the decommissioning only while g_bPreventMoveShip is set; outside
    // that state a ship with a battle may still go.
    return !(g_bPreventMoveShip != 0 && ship->GetBattle() != 0);
}

// The caller must have passed the ship through MayDecommission first. The refund and the selection
// are dealt with before Destroy because both need the ship intact.
void CDecommissionShip::Decommission(classStarShip* ship) {
    if (classCivilization* human = HumanCivilization()) {
        human->AddMoney(Refund(ship));
    }
    if (ship->IsSelected()) {
        // The selection moves on to the next ship and the panel forgets this one.
        MapViewHooks().DeselectShip(ship);
        MapViewHooks().SelectNextShip(ship);
    }
    ship->Destroy(0);
}

void CDecommissionShip::OnResult(const std::string& /*entryText*/, int32_t answer) {
    // In this file's confirmation prompts kAnswerCancel is the answer that carries the action out;
    // kAnswerOk serves the prompts where text is entered. Testing for the wrong one would turn the
    // player's choice around.
    if (answer != kAnswerCancel) {
        if (m_afterAnswer) {
            m_afterAnswer();
        }
        return;
    }
    if (!m_shipIds.empty() || !m_fleetIds.empty()) {
        classGalaxy* galaxy = GetGalaxy();
        // Fleets are disbanded rather than passed to Decommission, so no refund is added for them
        // here.
        for (int32_t id : m_fleetIds) {
            auto* fleet = dynamic_cast<CFleet*>(galaxy != nullptr ? galaxy->FindShip(id) : nullptr);
            if (fleet != nullptr && MayDecommission(fleet)) {
                fleet->Disband();
            }
        }
        for (int32_t id : m_shipIds) {
            classStarShip* ship = galaxy != nullptr ? galaxy->FindShip(id) : nullptr;
            // A fleet's id that turns up among the ship ids is ignored, because fleets are handled
            // only by the loop above.
            if (ship != nullptr && !ship->IsFleet() && MayDecommission(ship)) {
                Decommission(ship);
            }
        }
        InterfaceHooks().RequestMainScreenStatusRefresh();
    } else if (m_ship != nullptr) {
        if (MayDecommission(m_ship)) {
            Decommission(m_ship);
            InterfaceHooks().RequestMainScreenStatusRefresh();
        }
    } else {
        // The list may mix ships that can go with ones that cannot; each is checked by itself, and
        // one refusal does not stop the rest.
        for (classStarShip* ship : m_ships) {
            if (MayDecommission(ship)) {
                Decommission(ship);
            }
        }
    }
    InterfaceHooks().RefreshMainScreenContext();
    if (m_afterAnswer) {
        m_afterAnswer();
    }
}

// Stores kind, id and game rather than the pointer, because the object may be destroyed or another
// game loaded before the player has typed a name. Without an object or a galaxy the fields keep
// their defaults.
CNameXRObjectMessageData::CNameXRObjectMessageData(XRObject* object) {
    const classGalaxy* galaxy = GetGalaxy();
    if (object != nullptr && galaxy != nullptr) {
        m_kind = object->GetKind();
        m_id = object->GetId();
        m_gameId = galaxy->gameId;
    }
}

XRObject* CNameXRObjectMessageData::GetObject() const {
    const classGalaxy* galaxy = GetGalaxy();
    // Ids are only meaningful within one game: after another game is loaded the same id could
    // belong to a different object, so a changed gameId counts as not found.
    if (m_id < 0 || galaxy == nullptr || galaxy->gameId != m_gameId) {
        return nullptr;
    }
    XRObject* object = galaxy->FindObject(m_kind, m_id);
    return object != nullptr && object->IsDestroyed() == 0 ? object : nullptr;
}

void CNameXRObjectMessageData::OnResult(const std::string& entryText, int32_t answer) {
    // An empty name, any answer but OK, and an object that no longer exists all end up as null
    // here, and the old name stays.
    XRObject* object = answer == kAnswerOk && !entryText.empty() ? GetObject() : nullptr;
    if (object == nullptr) {
        return;
    }
    object->SetName(entryText);
    InterfaceHooks().RefreshVisiblePlanetScreens();
    InterfaceHooks().RefreshMainScreenContext();
    // The map view is not notified once the shell is closing.
    if (Shell().closing == 0) {
        // A mining base's graphic is rebuilt with its new name; other objects refresh their labels.
        MapViewHooks().NotifyMapViewObject(
            object->GetKind() == kKindMiningBase ? kNoticeRebuild : kNoticeInfoChangedCode, object);
    }
}

// The answer decides only what happens to the ships. Whether they are scrapped or kept, the design
// itself is then deleted or retired, depending on m_fromDelete.
void CDecommisionDeletedDesignPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (m_design == nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    if (answer == kAnswerCancel && galaxy != nullptr) {
        // Only the human player's ships go, and the refund is for the ships that went: other
        // players' ships of a shared design are theirs to keep.
        std::vector<classStarShip*> going;
        // Ships are gathered first and destroyed in a second loop, because destroying one during
        // the walk could take away the list node the walk stands on.
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->GetDesign() == m_design && ship->GetOwner() == g_currentPlayer && ship->IsDestroyed() == 0) {
                going.push_back(ship);
            }
        }
        if (classCivilization* human = HumanCivilization()) {
            // The division comes before the multiplication, so rounding is per ship: three ships
            // of a design costing 150 return 3 * 37 = 111, not 112. The design's current cost is
            // used, where Refund reads the ship's own.
            human->AddMoney(static_cast<int32_t>(going.size()) * (m_design->currentStats.cost / kRefundDivisor));
        }
        for (classStarShip* ship : going) {
            ship->SetMovesLeft(0);
            // The selection has to leave the ship before Destroy, as in
            // CDecommissionShip::Decommission.
            if (ship->IsSelected()) {
                MapViewHooks().DeselectShip(ship);
                MapViewHooks().SelectNextShip(ship);
            }
            ship->Destroy(0);
        }
        InterfaceHooks().RefreshMainScreenContext();
    }
    if (m_fromDelete != 0) {
        DeleteDesignInShipYard(m_design);
        return;
    }
    // Asked when the design is made obsolete: it is retired (no longer offered), not deleted.
    m_design->MarkObsolete();
}

namespace {
// Null until a deleter is registered; DeleteDesignInShipYard then falls back to the galaxy.
void (*g_shipYardDesignDeleter)(classShipTypes*) = nullptr;
} // namespace

// Only one deleter is held, so a new one replaces the last. Passing null restores the fallback,
// which an owner should do before its function can no longer be called.
void SetShipYardDesignDeleter(void (*deleter)(classShipTypes* design)) {
    g_shipYardDesignDeleter = deleter;
}

void DeleteDesignInShipYard(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    // The registered deleter replaces the galaxy's own deletion rather than adding to it, so it
    // must see to the whole removal. With neither a deleter nor a galaxy nothing happens.
    if (g_shipYardDesignDeleter != nullptr) {
        g_shipYardDesignDeleter(design);
    } else if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->DeleteUserDesign(design);
    }
}

void CDeleteDesignPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer != kAnswerCancel || m_design == nullptr) {
        return;
    }
    // A design with no player ships is deleted at once. Otherwise nothing is deleted here, and a
    // second question about the ships goes out instead.
    if (CountPlayerShipsOfDesign(m_design) == 0) {
        DeleteDesignInShipYard(m_design);
    } else {
        AskDecommissionDeletedDesign(m_design, true);
    }
}

// This form names a planet as the target and the next one a general object; OnResult and Attack
// pick their path by which of the pointers are set.
CAreYouYouSureYouWantWar::CAreYouYouSureYouWantWar(classPlanet* planet, classStarShip* ship, classStarShip* target,
                                                   void* tactic, XRObject* miningBase)
    : m_planet(planet), m_ship(ship), m_target(target), m_tactic(tactic), m_miningBase(miningBase) {}

CAreYouYouSureYouWantWar::CAreYouYouSureYouWantWar(XRObject* object, classStarShip* ship, classStarShip* target,
                                                   void* tactic, XRObject* miningBase, int32_t voteFlag)
    : m_object(object), m_ship(ship), m_target(target), m_tactic(tactic), m_miningBase(miningBase),
      m_voteFlag(voteFlag) {}

void CAreYouYouSureYouWantWar::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (m_ship == nullptr) {
        return;
    }
    // Refusing the war clears the ship's orders, so that it does not go on with the move that
    // raised the question.
    if (answer != kAnswerCancel) {
        m_ship->ClearOrders(1);
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(m_ship->GetOwner()) : nullptr;
    if (civ == nullptr) {
        return;
    }
    // With a government the prompt never declares war itself: it either queues the vote or lets a
    // mobile starbase engage, and returns before the declaration below.
    if (civ->government != 0) {
        // A government's senate votes on the war first.
        if (!m_ship->IsMobileStarbase(false) || m_voteFlag != 0) {
            PopupManager* popups = GetPopupManager();
            if (popups != nullptr) {
                // The request carries the ship and all its possible targets, because this prompt's
                // part ends here and whatever follows the vote needs them to take up the attack.
                PopupRequest request;
                request.Param = kElectionPageWarVote;
                request.Ship = m_ship;
                request.SecondShip = m_target;
                request.Planet = m_planet;
                request.Object = m_object;
                request.Tactic = m_tactic;
                request.OtherObject = m_miningBase;
                popups->Add(kPopupElection, request);
            }
        } else {
            // Reached only by a mobile starbase whose m_voteFlag is 0; with the flag set it goes
            // to the vote like other ships.
            EngageObject();
        }
        return;
    }
    // Without a government no vote is needed, and a mobile starbase with an object target engages
    // it directly. No war is declared at this point.
    if (m_object != nullptr && m_ship->IsMobileStarbase(false)) {
        EngageObject();
        return;
    }
    // One opponent is chosen, the planet before the target ship and the mining base last. If none
    // is set, enemy stays null and no war is declared.
    const XRObject* enemy = m_planet != nullptr   ? static_cast<XRObject*>(m_planet)
                            : m_target != nullptr ? static_cast<XRObject*>(m_target)
                                                  : m_miningBase;
    if (enemy != nullptr) {
        civ->DeclareWarOn(enemy->GetOwner());
    }
    // A ship that has used up its moves is given one, so that the attack just confirmed is not
    // held up: with nMovesLeft at 0 it gets 1, with 2 left it gets nothing.
    if (m_ship->nMovesLeft <= 0) {
        m_ship->AddMovesLeft(1);
    }
    Attack();
}

// Acts on stars and ships only. A null m_object or one of another kind fails both casts, and
// nothing happens.
void CAreYouYouSureYouWantWar::EngageObject() {
    // A star is a terror star's target: its strike declares the wars it draws the ship into.
    if (auto* star = dynamic_cast<classStar*>(m_object)) {
        m_ship->UseTerrorStarOnStar(star);
    } else if (auto* objectShip = dynamic_cast<classStarShip*>(m_object)) {
        m_ship->EngageShip(objectShip);
    }
}

// Exactly one kind of target is acted on, even if several are set: a mining base first, then a
// planet, then a ship. OnResult calls this after the declaration of war, so the two sides are
// already enemies.
void CAreYouYouSureYouWantWar::Attack() {
    if (m_miningBase != nullptr) {
        m_ship->EngageMiningBase(m_miningBase);
    } else if (m_planet != nullptr) {
        // Defenders have to be fought first; the invasion is requested only for a planet without
        // defences, and only from a ship able to invade that is not a spore ship.
        if (m_planet->HasDefenses() != 0) {
            m_ship->EngagePlanetDefenders(m_planet);
        } else if (m_ship->CanInvade() && !m_ship->IsSporeShip()) {
            RequestInvasion(m_planet, m_ship, m_tactic);
        }
        // Spore ships seed an undefended planet through the ship model's spore order once it lands.
    } else if (m_target != nullptr) {
        m_ship->EngageShip(m_target);
    }
}

namespace {
// The starbase window with the constructor and the starbase, next after the popup on screen.
void ShowStarbaseWindowAgain(classStarShip* ship, classStarShip* starbase) {
    // InsertNext puts the window ahead of popups already waiting, so the player returns to it
    // straight after this prompt.
    if (PopupManager* popups = GetPopupManager()) {
        PopupRequest request;
        request.Ship = ship;
        request.SecondShip = starbase;
        popups->InsertNext(kPopupStarbasePair, request);
    }
}
// The starbase kind a constructor founds on a resource.
constexpr int32_t kStarbaseKindResource = 3;
} // namespace

void CStarbasePrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (m_ship == nullptr) {
        return;
    }
    // A refusal frees the constructor from its order. Only the module question came from the
    // starbase window, so only then is that window brought back.
    if (answer != kAnswerCancel) {
        m_ship->ClearOrders(1);
        if (m_module != nullptr && m_starbase != nullptr) {
            ShowStarbaseWindowAgain(m_ship, m_starbase);
        }
        return;
    }
    // The fields set tell which question was asked: a resource means founding a starbase, a
    // starbase alone an upgrade, and a starbase with a module a fitting.
    if (m_resource != nullptr) {
        m_ship->BuildStarbase(kStarbaseKindResource, m_resource, nullptr);
    } else if (m_starbase != nullptr && m_module == nullptr) {
        m_ship->UpgradeStarbase(m_starbase);
    } else if (m_starbase != nullptr && m_module != nullptr) {
        // The module the starbase window asked about is paid and fitted; the constructor is used up.
        m_starbase->AddModuleToStarbase(static_cast<const classStarbaseModule*>(m_module), m_ship);
    } else {
        // With neither a resource nor a starbase there is nothing to build, so the order is
        // dropped rather than left pending.
        m_ship->ClearOrders(1);
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void CSaveCustomMapPrompt::OnResult(const std::string& entryText, int32_t answer) {
    classGalaxy* galaxy = GetGalaxy();
    if (answer != kAnswerOk || galaxy == nullptr) {
        return;
    }
    // A title given beforehand wins over the typed text, which is then ignored.
    const std::string& title = m_title.empty() ? entryText : m_title;
    // The description is read back from the save-item window's details field when none was given.
    std::string description = m_description;
    if (description.empty()) {
        // The window may no longer be there, in which case the description simply stays empty and
        // the map is still saved.
        if (classEditFieldWin* window = FindCreatedScreen("CSaveItemWnd")) {
            const char* details = window->GetFieldBuffer(window->GetObjId("SaveItem_Details_Value"));
            description = details != nullptr ? details : "";
        }
    }
    // The title names the map's file: a name with path or reserved characters is refused before
    // anything is written.
    const bool saved = IsValidFileName(title.c_str()) && galaxy->SaveCustomMap(title.c_str(), description.c_str()) >= 0;
    // A refused name and a failed write both give the same failure message; the player is not told
    // which it was.
    galaxy->ShowMapMessage(GetPlayerMessagePortrait(),
                           CatalogueText("Dialog", saved ? "SaveMapSuccess" : "SaveMapFailed"), "",
                           Vec3{-1.0F, -1.0F, -1.0F});
}

void CHelpSuperOrganizer::OnResult(const std::string& /*entryText*/, int32_t answer) {
    classCivilization* human = HumanCivilization();
    // Refusing has no effect here, unlike in CHonorAlliance, where it costs the alliance.
    if (answer == kAnswerCancel && human != nullptr) {
        human->DeclareWarOn(m_second);
    }
}

namespace {
// The story's entries of an ally's call for help: answered (war declared) or refused.
constexpr int32_t kStoryAllyJoinsWarPrompt = 31;
constexpr int32_t kStoryAllyLeftAlone = 32;

// Puts the human player's answer into the story, with the players added in the order human, ally,
// enemy.
void RecordAllianceAnswer(int32_t kind, int32_t human, int32_t ally, int32_t enemy) {
    classGalaxy* galaxy = GetGalaxy();
    // Leaving before the event is created means nothing is allocated when there is no story to
    // hold it.
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr) {
        return;
    }
    auto* event = new CStoryEvent(kind, galaxy->turn, -1, -1);
    for (int32_t player : {human, ally, enemy}) {
        event->AddPlayer(player, -1);
    }
    galaxy->storyGenerator->AddEvent(event);
}
} // namespace

void CHonorAlliance::OnResult(const std::string& /*entryText*/, int32_t answer) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* human = HumanCivilization();
    classCivilization* ally = galaxy != nullptr ? galaxy->GetCivilization(m_ally) : nullptr;
    // Both civilizations are needed even to declare the war, so if the ally is gone the answer has
    // no effect.
    if (human == nullptr || ally == nullptr) {
        return;
    }
    // Honouring the call declares war and leaves the alliance as it is; the break-up below runs
    // only on a refusal.
    if (answer == kAnswerCancel) {
        human->DeclareWarOn(m_enemy);
        RecordAllianceAnswer(kStoryAllyJoinsWarPrompt, human->slotIndex, m_ally, m_enemy);
        return;
    }
    // The ally ends the alliance with the human player (both relations fall from allied to 7), as
    // the one-shot treaty of that name does.
    CBreakAllianceTreaty* breakUp = CBreakAllianceTreaty::Create(ally, human);
    // The treaty takes effect when it is activated, so that must come before Release gives up this
    // function's hold on it.
    breakUp->SetActive(true);
    breakUp->Release();
    RecordAllianceAnswer(kStoryAllyLeftAlone, human->slotIndex, m_ally, m_enemy);
}

// The id is kept instead of the pointer, and -1 stands for no planet; OnResult turns that away
// with its range test.
CConfirmDestroyColonyPrompt::CConfirmDestroyColonyPrompt(classPlanet* planet)
    : m_planetId(planet != nullptr ? planet->GetId() : -1) {}

void CConfirmDestroyColonyPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* human = HumanCivilization();
    // Only the human player's own colony, still in the galaxy and still colonised.
    const int32_t id = m_planetId;
    // The range test must come before the array is indexed: valid ids run from 0 to kMaxPlanets -
    // 1.
    if (answer != kAnswerCancel || galaxy == nullptr || human == nullptr || id < 0 || id >= kMaxPlanets) {
        return;
    }
    classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
    // The planet may have been lost while the prompt was open, so owner and colony are checked
    // again now.
    if (planet == nullptr || planet->GetOwner() != human->slotIndex || planet->GetColony() == nullptr) {
        return;
    }
    classPlanet* capital = nullptr;
    if (planet->IsHomeworld() != 0) {
        // A successor is sought with the last argument at 1, and again with 0 if that finds none.
        // This has to happen while the old colony still stands, before RemoveColony.
        capital = galaxy->GetNextPlanetOfCivilization(id, human->slotIndex, 1);
        if (capital == nullptr) {
            capital = galaxy->GetNextPlanetOfCivilization(id, human->slotIndex, 0);
        }
        // The search may come round to the planet being destroyed, which cannot follow itself;
        // that counts as having no successor.
        if (capital == planet) {
            capital = nullptr;
        }
        if (capital != nullptr) {
            human->SetCapitalPlanet(capital, 1);
            capital->SetHomeworld(1, 1);
        }
        // The homeworld mark is taken away even without a successor, so the empty planet does not
        // keep it.
        planet->SetHomeworld(0, 1);
    }
    galaxy->RemoveColony(id);
    // Besides losing its colony, the planet is left with quality 0, so this costs more than
    // abandoning it would.
    planet->SetQuality(0);
    if (capital != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChangedCode, capital);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChangedCode, planet);
    // The panel may still be showing the colony that has just gone, so it is set back to mode 0,
    // provided the game screen has been created.
    if (CGameScreen* screen = GetGameScreen(); screen != nullptr && screen->IsCreated() != 0) {
        screen->SetPanelMode(0, false);
    }
}

void CDecommissionAsteroidFieldMiningBase::OnResult(const std::string& /*entryText*/, int32_t answer) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* human = HumanCivilization();
    // Everything is checked again at the answer: the base may have been destroyed or taken since.
    // One under attack is refused only while g_bPreventMoveShip is set, much as for ships in
    // battle.
    if (answer != kAnswerCancel || m_base == nullptr || galaxy == nullptr || human == nullptr ||
        (g_bPreventMoveShip != 0 && m_base->IsUnderAttack() != 0) || m_base->IsDestroyed() ||
        m_base->GetOwner() != human->slotIndex) {
        return;
    }
    // Paid before Demolish, since the value is read from the base itself.
    human->AddMoney(m_base->GetRefundValue());
    // A selected base leaves the selection (and the context panel) before it goes.
    if (galaxy->selectedObjectA == m_base || galaxy->selectedObjectB == m_base) {
        if (galaxy->selectedObjectA == m_base) {
            galaxy->SetSelectedObjectA(nullptr);
        } else {
            galaxy->SetSelectedObjectB(nullptr);
        }
        InterfaceHooks().RefreshMainScreenContext();
    }
    m_base->Demolish();
    InterfaceHooks().RequestMainScreenStatusRefresh();
}

void CChangeGovernment::OnResult(const std::string& /*entryText*/, int32_t answer) {
    classCivilization* human = HumanCivilization();
    // Any other answer keeps the present government.
    if (answer == kAnswerCancel && human != nullptr) {
        human->SetGovernment(m_government);
    }
}

void CLeaveDavudiVizuzid::OnResult(const std::string& /*entryText*/, int32_t answer) {
    classCivilization* human = HumanCivilization();
    if (answer == kAnswerCancel && human != nullptr) {
        // The foreign affairs page refreshes itself from the civilization when it next shows.
        human->LeaveDavudiVizuzid();
    }
}

void CAreYouSureYouWantToQuitPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer == kAnswerCancel) {
        // Only asks for the quit; the message loop then carries out the closing.
        RequestQuit();
    }
}

void CAreYouSureYouWantToRetirePrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer != kAnswerCancel) {
        return;
    }
    classCivilization* human = HumanCivilization();
    // Retiring needs the human player's civilization. Without one the answer is noted in the log
    // and the game goes on.
    if (human == nullptr) {
        DebugMessage("Could not retire: player civ not found");
        return;
    }
    human->Retire();
}

void CDeleteSaveGamePrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    CSaveGameManager* saves = Shell().saveGames.get();
    if (answer == kAnswerCancel && saves != nullptr) {
        // The manager deletes exactly the named file: a name never expands to several.
        if (m_campaign.empty()) {
            saves->DeleteSave(m_fileName);
        } else {
            saves->DeleteSaveInFolder(m_campaign, m_fileName);
        }
    }
    // The save window comes back after either answer, so the player can go on choosing; if it no
    // longer exists this is skipped.
    if (classEditFieldWin* window = FindCreatedScreen("CSaveGameWnd")) {
        window->Show();
    }
}

void COverwriteSaveGamePrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer != kAnswerCancel) {
        return;
    }
    auto* process = new CSaveGameProcess;
    // An empty campaign is passed as null, not as an empty string, to mark a save outside a
    // campaign.
    process->SetArguments(m_campaign.empty() ? nullptr : m_campaign.c_str(), m_fileName.c_str(), 0);
    // The save is not written in this function: the process goes to the manager, with ProcessPtr
    // taking over its ownership.
    GameProcessManager().Attach(ProcessPtr(process));
}

void CSearchByNameMessageData::OnResult(const std::string& entryText, int32_t answer) {
    classGalaxy* galaxy = GetGalaxy();
    if (answer != kAnswerOk || galaxy == nullptr || entryText.empty()) {
        return;
    }
    // Mode 0 looks for a ship, 1 for a star and 2 for a planet. Only a ship found is selected from
    // here; the results of the other two searches are not used.
    switch (m_mode) {
    case 0:
        if (classStarShip* ship = galaxy->SearchShip(entryText.c_str(), 1, 1)) {
            MapViewHooks().SelectShip(ship);
        }
        break;
    case 1:
        galaxy->SearchStar(entryText.c_str(), 1, 1);
        break;
    case 2:
        galaxy->SearchPlanet(entryText.c_str(), 1, 1);
        break;
    default:
        break;
    }
}

bool OpenWebPage(const std::string& address) {
    return os::OpenWebAddress(address);
}

void CPostGameOutcomeToLarkmoor::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (answer == kAnswerCancel) {
        if (LarkmoorClient* client = GetGameModeOnlineClient(GetGameModeInfo())) {
            GameProcessManager().Attach(ProcessPtr(new CLarkmoorPostGameOutcomeProcess(client)));
            // Returning here keeps the ranking or title screen from opening while the outcome is
            // still being posted.
            return;
        }
        DebugMessage("CPostGameOutcomeToLarkmoor: the game mode has no online client; nothing is posted.");
    }
    // The ranking screen, else the title screen.
    if (!FrontEndScreens().ShowRankingScreen(false)) {
        QueueTitleScreen();
    }
}

void CCreateLarkmoorCharacter::OnResult(const std::string& /*entryText*/, int32_t answer) {
    // Here the two answers mean different things: kAnswerCancel opens the web page and stays where
    // it is, kAnswerOk goes to the title screen, and another value does nothing.
    if (answer == kAnswerCancel) {
        OpenWebPage(GameString("LarkmoorURLs", "LarkmoorAddCharacter"));
    } else if (answer == kAnswerOk) {
        QueueTitleScreen();
    }
}
