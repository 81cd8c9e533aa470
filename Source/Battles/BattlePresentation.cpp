// The popup hooks' battle starters, answered with the map's start processes.
#include "Battles/BattlePresentation.h"

#include "Battles/BattleProcesses.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"

namespace {
// Takes a resolved battle, blocks ship movement and gets its presentation going. Each starter
// first decides whether to show the battle at all, and returns false before touching any state if
// not. Otherwise it packs the outcome and either attaches a camera-wait process to the manager or
// calls the battle hooks directly. Both routes end in the same hook, because the process calls it
// when its wait is over.
constexpr int32_t kNoPresentation = 0;

// The preference is read afresh on each call, so a changed option applies from the next battle on.
int32_t PresentationOption(const char* key, int32_t fallback) {
    return GameFolders().Preferences().GetInt("GameOptions", key, fallback);
}
} // namespace

bool CBattlePresentationHooks::StartSimpleBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                                                 int32_t targetDamageChange, int32_t attackerDamageChange,
                                                 XRObject* object) {
    if (attacker == nullptr || target == nullptr || PresentationOption("BattleType", 2) == kNoPresentation) {
        return false;
    }
    g_bPreventMoveShip = 1;
    SimpleBattleResult result;
    // destroyed is a bit mask: 1 is the attacker, 2 the target. A value of 3 sets both flags, 0
    // neither.
    result.attackerDies = (destroyed & 1) != 0 ? 1 : 0;
    result.defenderDies = (destroyed & 2) != 0 ? 1 : 0;
    result.damageToDefender = targetDamageChange;
    result.damageToAttacker = attackerDamageChange;
    // Null when the battle's object is not a planet, or when there is no object.
    auto* planet = dynamic_cast<classPlanet*>(object);
    const Vec3& at = target->GetPosition();
    SmartPtr<CProcess> start;
    if (PresentationOption("ViewAttacks", 1) != 0) {
        start = NewStartSimpleBattleProcess(at.x, at.y, attacker, target, result, planet);
    }
    // start is empty when "ViewAttacks" is off and also when the process could not be allocated;
    // either way the battle begins at once instead of being lost.
    if (start) {
        m_manager.Attach(start);
    } else {
        BattleHooks().BeginSimpleShipBattle(attacker, target, result, planet);
    }
    return true;
}

bool CBattlePresentationHooks::StartFleetBattle(classStarShip* attacker, classStarShip* target, XRObject* object,
                                                int32_t result) {
    if (attacker == nullptr || target == nullptr ||
        (attacker->GetOwner() != g_currentPlayer && target->GetOwner() != g_currentPlayer)) {
        return false;
    }
    g_bPreventMoveShip = 1;
    FleetBattleRecord record;
    record.values[kFleetBattleRecordAttacker] = reinterpret_cast<intptr_t>(attacker);
    record.values[kFleetBattleRecordDefender] = reinterpret_cast<intptr_t>(target);
    // The cast to classPlanet comes before the conversion to an integer, since it may change the
    // address; a reader must convert each value back to exactly the pointer type stored here.
    // Slots not filled here stay 0.
    record.values[kFleetBattleRecordPlanet] = reinterpret_cast<intptr_t>(dynamic_cast<classPlanet*>(object));
    record.values[kFleetBattleRecordResult] = result;
    const Vec3& at = target->GetPosition();
    SmartPtr<CProcess> start;
    if (PresentationOption("ViewAttacks", 1) != 0) {
        start = NewStartFleetBattleProcess(at.x, at.y, record);
    }
    if (start) {
        m_manager.Attach(start);
    } else {
        BattleHooks().QueueFleetBattlePopup(record);
    }
    attacker->ClearPath(true);
    target->ClearPath(true);
    return true;
}
