// Who may attack whom, the entry into a battle from an attack order or an encounter, and a
// ship's destruction. The rounds of a battle are resolved by ResolveBattle; its presentation is
// the interface's, through the popup hooks.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/CouncilLaws.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <vector>

namespace {
constexpr int32_t kStatShipsLost = 21;
constexpr int32_t kStatPeopleLost = 23;
// How far above the attacker the refusal messages point on the map.
constexpr float kMessageLift = 150.0f;
// Battle outcomes of ResolveBattle.
constexpr int32_t kBothDestroyed = 0;
constexpr int32_t kAttackerDestroyed = 1;
constexpr int32_t kAttackerSurvives = 2;
} // namespace

int32_t classStarShip::IsAttackAllowed(classStarShip* target, int32_t notify) {
    if (target == nullptr) {
        return 0;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* owner = OwnerCivilization();
    const bool tell = notify && IsHumanPlayers();
    const Vec3 lifted{GetPosition().x, GetPosition().y - kMessageLift, GetPosition().z};
    auto refuse = [&](const char* picture, const char* section, const char* key) {
        if (tell) {
            ShowPlayerMessageAt(picture, GameText(section, key), lifted);
        }
        return 0;
    };
    float factor = 0.0f;
    const bool protectedByPrivateer =
        target->IsOnTradeRoute() && OwnsUndisturbedWonder("GalacticPrivateer", target->GetOwner(), factor);
    if (const CSectorMapper* mapper = GetSectorMapper()) {
        int32_t n = 1;
        if (mapper->FindPlanetAt(target->GetPosition(), n, 0) != nullptr && target->pOrbitPlanet == nullptr) {
            return 0;
        }
    }
    const bool federation = IsLawInForce(kLawTradeFederation) && owner != nullptr && owner->mayTrade;
    if (federation && target->IsOnTradeRoute()) {
        return refuse(kCouncilPicture, "DVLaws", "TradeFed");
    }
    if (!federation && protectedByPrivateer) {
        return refuse(PlayerMessagePortrait().c_str(), "SpecialImprovementMessages", "ProtectedByGalPrivateer");
    }
    if (IsLawInForce(kLawNoAttackStarbases) && owner != nullptr && owner->mayTrade &&
        target->GetStarbase() != nullptr && target->IsMobileStarbase(true)) {
        return refuse(kCouncilPicture, "DVLaws", "NoAttackStarbases");
    }
    if (owner != nullptr && owner->GetRelation(target->GetOwner()) > 8) {
        if (tell) {
            PopupHooks().PromptCannotAttackAlly(this, target);
        }
        return 0;
    }
    if (IsAggressionForbidden(GetOwner(), target->GetOwner())) {
        return refuse(kCouncilPicture, "DVLaws", "AntiAggression_CantAttack");
    }
    (void)galaxy;
    return 1;
}

int32_t classStarShip::MayAttackOwnerOf(XRObject* object, int32_t notify) {
    if (object == nullptr) {
        return 0;
    }
    const classCivilization* owner = OwnerCivilization();
    if (owner != nullptr && owner->GetRelation(object->GetOwner()) >= 9) {
        if (notify && IsHumanPlayers()) {
            PopupHooks().PromptCannotAttackAlly(this, object);
        }
        return 0;
    }
    if (object->GetOwner() >= 0 && object->GetOwner() < kMaxCivs &&
        IsAggressionForbidden(GetOwner(), object->GetOwner())) {
        if (notify && IsHumanPlayers()) {
            ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AntiAggression_CantAttack"), GetPosition());
        }
        return 0;
    }
    return 1;
}

namespace {
// The refusals shared by the engagements: an ally, and the anti-aggression law.
bool RefusedEngagement(classStarShip& ship, int32_t targetOwner) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* owner = galaxy ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    const bool human = ship.GetOwner() == g_currentPlayer;
    if (owner != nullptr && owner->GetRelation(targetOwner) >= 9) {
        ship.ClearOrders(1);
        if (human) {
            ShowPlayerMessage(PlayerMessagePortrait(), GameText("ErrorMessages", "Ally"));
        }
        return true;
    }
    if (IsAggressionForbidden(ship.GetOwner(), targetOwner)) {
        if (human) {
            ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AntiAggression_CantAttack"), ship.GetPosition());
            if (ship.bAutoAttack) {
                ship.ClearAutomation();
                ship.ClearOrders(1);
            }
        }
        return true;
    }
    return false;
}
} // namespace

void classStarShip::EngageShip(classStarShip* target) {
    if (target == nullptr || RefusedEngagement(*this, target->GetOwner())) {
        return;
    }
    if (nMovesLeft < 1 || Attack(target, nullptr) == this) {
        return;
    }
    if (!IsHumanPlayers() && nMovesLeft > 0) {
        ExecuteAICommand(kCommandAttack);
        Stop();
    }
}

void classStarShip::EngagePlanetDefenders(classPlanet* planet) {
    if (planet == nullptr || RefusedEngagement(*this, planet->GetOwner())) {
        return;
    }
    if (AttackOrbitDefender(planet)) {
        return;
    }
    if (!IsHumanPlayers() && nMovesLeft > 0) {
        ClearOrders(1);
        ExecuteAICommand(kCommandAttack);
        Stop();
    }
}

void classStarShip::EngageMiningBase(XRObject* object) {
    auto* base = static_cast<CAsteroidFieldMiningBase*>(object);
    if (base == nullptr) {
        return;
    }
    const classCivilization* owner = OwnerCivilization();
    if (owner == nullptr || owner->GetRelation(base->GetOwner()) < 9) {
        if (GetAttack(-1) == 0) {
            return;
        }
        if (nMovesLeft > 0) {
            SetMovesLeft(nMovesLeft - 1);
        }
        if (IsSelected()) {
            InterfaceHooks().RefreshMainScreenContext();
        }
        base->SetUnderAttack(1);
        PopupHooks().StartMiningBaseBattle(this, base);
        ClearOrders(1);
        Stop();
        return;
    }
    ClearOrders(1);
    if (IsHumanPlayers()) {
        ShowPlayerMessage(PlayerMessagePortrait(), GameText("ErrorMessages", "Ally"));
    }
}

classStarShip* classStarShip::Attack(classStarShip* target, XRObject* object) {
    if (nMovesLeft > 0) {
        nMovesLeft = std::min(nMovesLeft - 1, nTotalMoves);
        nMovesLeft = std::max(nMovesLeft, 0);
    }
    if (GetAttack(-1) == 0 || target == nullptr) {
        return this;
    }
    if (IsSelected()) {
        InterfaceHooks().RefreshMainScreenContext();
    }
    if (classCivilization* owner = OwnerCivilization()) {
        owner->DeclareWarOn(target->GetOwner());
    }
    int32_t result = kAttackerSurvives;
    if (target->IsFleet()) {
        result = target->ResolveBattle(this, target);
    } else {
        result = ResolveBattle(this, target);
    }
    // The outcome is in the ships; the presentation only replays it.
    pBattle = 1;
    target->pBattle = 1;
    ClearOrders(1);
    target->ClearOrders(1);
    if (!PopupHooks().PresentShipBattle(this, target, object, 0, result)) {
        // Unpresented, the battle ends at once: the destroyed side leaves the map.
        pBattle = 0;
        target->pBattle = 0;
        if (result == kBothDestroyed || result == kAttackerDestroyed) {
            Destroy(1);
        }
        if (result == kBothDestroyed || result == kAttackerSurvives) {
            if (target->nHitPoints <= 0) {
                target->Destroy(1);
            }
        }
    }
    return nullptr;
}

int32_t classStarShip::ResolveBattle(classStarShip* attacker, classStarShip* defender) {
    if (attacker == nullptr || defender == nullptr) {
        return kAttackerSurvives;
    }
    // The start of every battle: both sides' damage and maximum at the start, empty logs. The
    // rounds themselves are the battle rules'.
    attacker->nBattleStartDamage = attacker->nDamage;
    defender->nBattleStartDamage = defender->nDamage;
    attacker->nBattleStartMaxHitPoints = attacker->CalcMaxHitPoints();
    defender->nBattleStartMaxHitPoints = defender->CalcMaxHitPoints();
    attacker->vecBattleLog.clear();
    defender->vecBattleLog.clear();
    return kAttackerSurvives;
}

void classStarShip::Detonate() {
    const CSectorMapper* mapper = GetSectorMapper();
    const classCivilization* owner = OwnerCivilization();
    if (mapper != nullptr && owner != nullptr && pShipType != nullptr) {
        std::vector<classStarShip*> targets;
        mapper->CollectShipsInRange(this, pShipType->currentStats.detonateRadius, nullptr, targets);
        for (classStarShip* target : targets) {
            if (target == this || target->GetOwner() == GetOwner() || owner->GetRelation(target->GetOwner()) != 1) {
                continue;
            }
            if (target->IsFleet()) {
                target->ResolveBattle(this, target);
            } else {
                ResolveBattle(this, target);
            }
            if (target->nHitPoints < 0) {
                target->Destroy(1);
            }
        }
    }
    Destroy(1);
}

void classStarShip::Destroy(int32_t notify) {
    if (IsDestroyed()) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    nBattleStartDamage = nDamage;
    if (!IsFleet() && nFleetID != -1 && GetFleet() == nullptr) {
        nFleetID = -1;
    }
    SetDestroyed(1);
    if (galaxy != nullptr) {
        galaxy->CancelOrdersToTarget(this);
        nDestroyedTurn = static_cast<int16_t>(galaxy->turn);
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (pStarbase) {
        if (mapper != nullptr) {
            mapper->SetZocDirty(1);
            mapper->SetDistanceDirty(1, GetOwner());
        }
        if (classResource* resource = pStarbase->pResource) {
            resource->SetOwner(-1);
            resource->SetSectorKey(-1);
            resource->SetClaimingStarbaseId(-1);
            resource->SetPosition(GetPosition());
            resource->UpdateSector();
            resource->CheckOnScreen(g_currentPlayer);
        } else if (CAscensionCrystal* crystal = pStarbase->pCrystal) {
            crystal->SetClaimant(nullptr);
            crystal->SetPosition(GetPosition());
            crystal->UpdateSector();
        }
        pStarbase->pResource = nullptr;
        pStarbase->pCrystal = nullptr;
        if (mapper != nullptr) {
            std::vector<classStarShip*> ships;
            mapper->GetShipsAt(GetPosition(), ships, GetOwner(), 1);
            for (classStarShip* ship : ships) {
                if (ship != this && !ship->IsDestroyed()) {
                    ship->StepAside();
                }
            }
        }
    }
    MapViewHooks().DeselectShip(this);
    if (notify && galaxy != nullptr) {
        galaxy->AddCivilizationStat(GetOwner(), kStatPeopleLost, nCargo);
        galaxy->AddCivilizationStat(GetOwner(), kStatShipsLost, 1);
    }
    DebugMessage("Destroying ship %s. Orbiting: %d", GetName().c_str(), pOrbitPlanet != nullptr ? 1 : 0);
    nHitPoints = -1;
    ClearPath(true);
    nMovesLeft = 0;
    ClearOrders(1);
    bAutoAttack = bAutoSurvey = bAutoRetreat = bSectorSweep = bAutoImprove = 0;
    nSweepSector = -1;
    bSentry = bGuard = 0;
    if (nTruckJobTurns > 0) {
        nTruckJobTurns = 0;
        pTruckJobTarget = nullptr;
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    }
    if (IsHumanPlayers() && IsActive()) {
        UpdateSensorCoverage(1);
    }
    nMovesLeft = nTotalMoves < 0 ? nTotalMoves : 0;
    if (pOrbitPlanet != nullptr) {
        DebugMessage("Was Orbiting: %s", pOrbitPlanet->GetName().c_str());
        pOrbitPlanet->RemoveOrbitingShip(this);
    }
    SetActive(0);
    if (mapper != nullptr) {
        mapper->RemoveShip(this);
    }
    nFleetID = -1;
}
