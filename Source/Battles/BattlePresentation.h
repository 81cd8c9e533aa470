// Hands a battle the model resolved to its presentation on the galaxy map: the popup hooks' battle
// starters answered with the start processes. The shell installs these hooks (or derives its own
// popup hooks from them) together with the process manager that runs the map's processes.
#pragma once

#include "Core/ModelHooks.h"

class CProcessManager;

// Where the fleet battle starter puts the battle into the fleet battle popup's record.
constexpr size_t kFleetBattleRecordAttacker = 0;
constexpr size_t kFleetBattleRecordDefender = 1;
constexpr size_t kFleetBattleRecordPlanet = 2;
// The fleet battle's outcome code as resolved (kBattleBothSurvive: nobody was destroyed).
constexpr size_t kFleetBattleRecordResult = 3;

class CBattlePresentationHooks : public IPopupHooks {
public:
    explicit CBattlePresentationHooks(CProcessManager& manager) : m_manager(manager) {}

    // With "BattleType" 0 nothing is shown and the model applies the outcome itself. Otherwise
    // ship movement is blocked and the battle begins once the camera reached the defender (or at
    // once without "ViewAttacks"); the presentation applies the outcome at its end.
    bool StartSimpleBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                           int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object) override;
    // Only a battle the human player takes part in opens the fleet battle popup (after the camera
    // wait, or at once without "ViewAttacks"); between computer players nothing is shown.
    bool StartFleetBattle(classStarShip* attacker, classStarShip* target, XRObject* object, int32_t result) override;

private:
    CProcessManager& m_manager;
};
