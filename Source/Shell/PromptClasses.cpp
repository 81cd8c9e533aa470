// The prompts' answers.
#include "Shell/PromptClasses.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/XRObject.h"
#include "Rules/ShipTypes.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"

namespace {
constexpr int32_t kRefundDivisor = 4;
constexpr int32_t kNoticeInfoChangedCode = kNoticeInfoChanged;
} // namespace

CDecommissionShip::CDecommissionShip(classStarShip* ship) : m_ship(ship) {}

CDecommissionShip::CDecommissionShip(const std::vector<classStarShip*>& ships) : m_ships(ships) {}

int32_t CDecommissionShip::Refund(const classStarShip* ship) {
    return ship->GetCost() / kRefundDivisor;
}

bool CDecommissionShip::MayDecommission(const classStarShip* ship) {
    if (ship == nullptr || ship->IsDestroyed() != 0 || ship->GetOwner() != g_currentPlayer) {
        return false;
    }
    return !(g_bPreventMoveShip != 0 && ship->GetBattle() != 0);
}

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
    if (answer != kAnswerCancel) {
        return;
    }
    if (m_ship != nullptr) {
        if (MayDecommission(m_ship)) {
            Decommission(m_ship);
            InterfaceHooks().RequestMainScreenStatusRefresh();
        }
    } else {
        for (classStarShip* ship : m_ships) {
            if (MayDecommission(ship)) {
                Decommission(ship);
            }
        }
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void CNameXRObjectMessageData::OnResult(const std::string& entryText, int32_t answer) {
    if (answer != kAnswerOk || m_object == nullptr || entryText.empty()) {
        return;
    }
    m_object->SetName(entryText);
    InterfaceHooks().RefreshVisiblePlanetScreens();
    InterfaceHooks().RefreshMainScreenContext();
    if (m_object->GetKind() != kKindMiningBase && Shell().closing == 0) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChangedCode, m_object);
    }
}

void CDecommisionDeletedDesignPrompt::OnResult(const std::string& /*entryText*/, int32_t answer) {
    if (m_design == nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    if (answer == kAnswerCancel && galaxy != nullptr) {
        // Only the human player's ships go, and the refund is for the ships that went: other
        // players' ships of a shared design are theirs to keep.
        std::vector<classStarShip*> going;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->GetDesign() == m_design && ship->GetOwner() == g_currentPlayer && ship->IsDestroyed() == 0) {
                going.push_back(ship);
            }
        }
        if (classCivilization* human = HumanCivilization()) {
            human->AddMoney(static_cast<int32_t>(going.size()) * (m_design->currentStats.cost / kRefundDivisor));
        }
        for (classStarShip* ship : going) {
            ship->SetMovesLeft(0);
            if (ship->IsSelected()) {
                MapViewHooks().DeselectShip(ship);
                MapViewHooks().SelectNextShip(ship);
            }
            ship->Destroy(0);
        }
        InterfaceHooks().RefreshMainScreenContext();
    }
    // The shipyard's own deletion joins here once the shipyard lands; the mark retires the design.
    m_design->deleted = 1;
}
