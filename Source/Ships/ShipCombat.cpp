// Who may attack whom, the entry into a battle from an attack order or an encounter, the
// detonation, and the hand-over of a resolved battle to its presentation (the interface's,
// through the popup hooks; without one the outcome is applied at once).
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
#include "Foundation/IniSettings.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/Fleet.h"
#include "Ships/ShipBattleRules.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Turn/StoryGenerator.h"

#include <vector>

namespace {
// How far above the attacker the refusal messages point on the map.
constexpr float kMessageLift = 150.0f;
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
        // The owner's troop ships in the sector follow up on the opened defences.
        if (classCivilization* owner = OwnerCivilization()) {
            owner->SendTroopShipsInSector(GetSectorKey());
        }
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
        // Started whether or not the player watches: the battle process decides a mining base's
        // fate, and one never started would leave the base marked under attack with nothing done.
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

namespace {
int32_t GameOption(const char* key) {
    return GameFolders().Preferences().GetInt("GameOptions", key, 0);
}

// Whether a battle between the two is shown on the map.
bool ShowBattle(const classStarShip& attacker, const classStarShip& target) {
    if (!MapViewHooks().IsMapViewShown()) {
        return false;
    }
    const bool human = attacker.GetOwner() == g_currentPlayer || target.GetOwner() == g_currentPlayer;
    return (human && GameOption("ShowShipBattles") != 0) ||
           (GameOption("ShowAIShipBattles") != 0 && attacker.GetOnScreenCache() != 0);
}

// The outcome of a battle nobody presents: the destroyed single ships leave the map, and a
// fleet destroys its dead members (disbanding when one member or none is left).
// The battle in the story, when the game keeps one: the outcome as the story counts it (both
// destroyed, the defender won, the attacker won) is the battle's result; a battle in which both
// survive is not told.
void RecordBattleStory(const classStarShip& attacker, const classStarShip& target, int32_t result,
                       const XRObject* object) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr || result < kBattleBothDestroyed ||
        result > kBattleAttackerSurvives) {
        return;
    }
    const bool planet = object != nullptr && object->GetKind() == kKindPlanet;
    galaxy->storyGenerator->LogBattle(&attacker, &target, result, planet ? object->GetName().c_str() : nullptr);
}

void ApplyBattleOutcome(classStarShip* ship, bool destroyed, bool shown) {
    if (!shown) {
        ship->SetBattle(0);
    }
    if (ship->IsFleet()) {
        static_cast<CFleet*>(ship)->RemoveDeadShips();
    } else if (destroyed && !ship->IsDestroyed()) {
        ship->Destroy(1);
    }
}
} // namespace

classStarShip* classStarShip::Attack(classStarShip* target, XRObject* object) {
    if (nMovesLeft > 0) {
        nMovesLeft = std::max(std::min(nMovesLeft - 1, nTotalMoves), 0);
    }
    if (GetAttack(-1) == 0 || target == nullptr) {
        return this;
    }
    if (IsSelected()) {
        InterfaceHooks().RefreshMainScreenContext();
    }
    const bool show = ShowBattle(*this, *target);
    if (classCivilization* owner = OwnerCivilization()) {
        owner->DeclareWarOn(target->GetOwner());
    }
    int32_t result = kBattleAttackerSurvives;
    int32_t targetChange = 0;
    int32_t attackerChange = 0;
    if (target->IsFleet()) {
        result = target->ResolveBattle(this, target);
    } else {
        const int32_t targetBefore = target->nDamage;
        const int32_t attackerBefore = nDamage;
        result = ResolveBattle(this, target);
        targetChange = target->nDamage - targetBefore;
        attackerChange = nDamage - attackerBefore;
    }
    return PresentBattle(target, object, show ? 1 : 0, result, targetChange, attackerChange);
}

classStarShip* classStarShip::PresentBattle(classStarShip* target, XRObject* object, int32_t show, int32_t result,
                                            int32_t targetDamageChange, int32_t attackerDamageChange) {
    if (target == nullptr) {
        return nullptr;
    }
    ReportDefeat(target);
    RecordBattleStory(*this, *target, result, object);
    SetBattle(1);
    target->SetBattle(1);
    ClearOrders(1);
    target->ClearOrders(1);
    bool attackerDestroyed = false;
    bool targetDestroyed = false;
    switch (result) {
    case kBattleBothDestroyed:
        attackerDestroyed = targetDestroyed = true;
        break;
    case kBattleAttackerDestroyed:
        attackerDestroyed = true;
        break;
    case kBattleAttackerSurvives:
        targetDestroyed = true;
        break;
    case kBattleBothSurvive:
        break;
    default:
        SetBattle(0);
        target->SetBattle(0);
        return nullptr;
    }
    const int32_t flags = (attackerDestroyed ? 1 : 0) | (targetDestroyed ? 2 : 0);
    IPopupHooks& popups = PopupHooks();
    bool presented = false;
    bool fleetBattle = false;
    if (!show) {
        presented = popups.StartInstantBattle(this, target, flags, targetDamageChange, attackerDamageChange, object);
    } else {
        const bool human = GetOwner() == g_currentPlayer || target->GetOwner() == g_currentPlayer;
        if (IsOnTradeRoute() || target->IsOnTradeRoute()) {
            fleetBattle = false;
        } else if (IsFleet() || target->IsFleet()) {
            fleetBattle = human && GameOption("FullFleetBattles") != 0 &&
                          (GameOption("FullFleetBattlesBothFleets") == 0 || (IsFleet() && target->IsFleet()));
        } else {
            fleetBattle = human && GameOption("BattleType") == 3;
        }
        presented = fleetBattle ? popups.StartFleetBattle(this, target, object, result)
                                : popups.StartSimpleBattle(this, target, flags, targetDamageChange,
                                                           attackerDamageChange, object);
    }
    // A battle's outcome is the model's from its start, shown or not: what the ship's move and the
    // other ships do next reads the same galaxy whether the battle is shown or settled at once. A
    // shown simple battle keeps both battle marks until its end step (the map keeps a dead ship's
    // graphic meanwhile); the fleet battle screen applies its own outcome.
    if (!presented || !fleetBattle) {
        ApplyBattleOutcome(this, attackerDestroyed, presented);
        ApplyBattleOutcome(target, targetDestroyed, presented);
    }
    return nullptr;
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
                // The blast's dead members go at once; a fleet left with one or none disbands.
                static_cast<CFleet*>(target)->RemoveDeadShips();
            } else {
                ResolveBattle(this, target);
                // A battle leaves its loser at 0 hit points: the blast destroys it now.
                if (target->nHitPoints <= 0) {
                    target->Destroy(1);
                }
            }
        }
    }
    Destroy(1);
}
