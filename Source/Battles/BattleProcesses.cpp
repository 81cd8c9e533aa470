// The battle presentation's scene-free processes and the shell's creation functions.
#include "Battles/BattleProcesses.h"

#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// Drives a battle's presentation in small processes. The starters wait in OnUpdate for the map
// camera, and their Kill override begins the battle, so ending the wait for whatever reason starts
// it. One-shot steps do their work in Run, called from OnInitialize, and then kill themselves.
// Screens are reached through the hooks. Two pieces of state are shared: the move block, which
// AllowShipMoving clears, and this fade level, which COverlayFadeProcess overwrites on each
// update.
float g_overlayFadeLevel = 1.0f;

bool ViewAttacks() {
    return GameFolders().Preferences().GetInt("GameOptions", "ViewAttacks", 1) != 0;
}

// With nothrow new, a failed allocation gives an empty pointer rather than an exception; the
// battle starters test for that and go on without the wait.
template <class T, class... Args> SmartPtr<CProcess> MakeProcess(Args&&... args) {
    return SmartPtr<CProcess>(new (std::nothrow) T(std::forward<Args>(args)...));
}
} // namespace

void AllowShipMoving(const char* where) {
    // The block is a plain flag, not a count, so one release ends it however many times it was
    // set.
    g_bPreventMoveShip = 0;
    DebugMessage("Setting g_bPreventMoveShip = FALSE in %s", where);
}

float GetOverlayFadeLevel() {
    return g_overlayFadeLevel;
}

void SetOverlayFadeLevel(float level) {
    g_overlayFadeLevel = level;
}

void ResetBattlePresentationState() {
    g_overlayFadeLevel = 1.0f;
}

void CCameraWaitProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    // Checked on every update, so switching "ViewAttacks" off or losing the camera in mid-wait
    // also ends it. Kill is virtual, so the derived starter still begins its battle.
    if (!ViewAttacks() || !BattleHooks().GetMapCameraTarget(x, y)) {
        Kill();
        return;
    }
    // Each axis is tested on its own, so the area is a square: offsets of 19 and 19 count as near
    // although the distance is about 27.
    if (std::fabs(x - m_goalX) < kBattleCameraNearUnits && std::fabs(y - m_goalY) < kBattleCameraNearUnits) {
        Kill();
        return;
    }
    m_waitedMs += elapsedMs;
    // The total must exceed the limit: with updates of 500 ms, the fourth reaches 2000 and waits
    // on, and the fifth ends the wait.
    if (m_waitedMs > kBattleCameraWaitMs) {
        Kill();
    }
}

// The popup is queued from here whoever ends the process, and the IsDead check keeps a second Kill
// from queuing it twice.
void CStartFleetBattleProcess::Kill() {
    if (IsDead()) {
        return;
    }
    CProcess::Kill();
    BattleHooks().QueueFleetBattlePopup(m_record);
}

// Starts the scrolling whose progress OnUpdate then watches; without it the wait would usually
// last until the time limit.
void CStartSimpleBattleProcess::OnInitialize() {
    BattleHooks().ScrollMapToPoint(m_goalX, m_goalY);
}

void CStartSimpleBattleProcess::Kill() {
    if (IsDead()) {
        return;
    }
    // The base Kill comes first, so the process already counts as dead if the hook leads back into
    // this method.
    CProcess::Kill();
    BattleHooks().BeginSimpleShipBattle(m_attacker, m_defender, m_result, m_planet);
}

void CStartSimpleBattleVsAsteroidFieldMiningBaseProcess::OnInitialize() {
    BattleHooks().ScrollMapToPoint(m_goalX, m_goalY);
}

void CStartSimpleBattleVsAsteroidFieldMiningBaseProcess::Kill() {
    if (IsDead()) {
        return;
    }
    CProcess::Kill();
    BattleHooks().BeginSimpleShipBattleVsAsteroidFieldMiningBase(m_attacker, m_base);
}

// Derived steps supply only Run. They must finish their work inside it, as the process is killed
// right after.
void COneShotProcess::OnInitialize() {
    Run();
    Kill();
}

void CAllowShipMovingProcess::Run() {
    AllowShipMoving("CAllowShipMovingProcess::OnInitialize()");
}

void CAddFleetBattleTextMessageProcess::Run() {
    BattleHooks().AddFleetBattleText(m_text);
}

void CEndFirstRoundProcess::Run() {
    BattleHooks().EndFleetBattleFirstRound();
}

// Null is accepted: the cast then yields null and the second branch tests for it. Ships already
// destroyed are passed over, so calling this twice for one ship does no harm.
void DestroyBattleCasualty(classStarShip* ship) {
    if (auto* fleet = dynamic_cast<CFleet*>(ship)) {
        if (!fleet->IsDestroyed()) {
            fleet->RemoveDeadShips();
        }
    } else if (ship != nullptr && !ship->IsDestroyed()) {
        ship->Destroy(1);
    }
}

void CDestroyShipProcess::Run() {
    DestroyBattleCasualty(m_ship);
}

void CPlaySoundProcess::Run() {
    if (SoundManager* sound = Services().sound; sound != nullptr && !m_name.empty()) {
        if (!sound->PlaySound(m_name.c_str(), m_option)) {
            // Missing sounds never stop a battle.
            DebugMessage("Battle sound '%s' is missing", m_name.c_str());
        }
    }
}

void CUpdateFleetContextControlsProcess::Run() {
    BattleHooks().RefreshFleetContextControls();
}

void CAIBeginImproveAsteroidFieldProcess::Run() {
    if (m_ship != nullptr && m_field != nullptr) {
        // The old orders go first; cleared afterwards, they could take the new one with them.
        m_ship->ClearOrders(1);
        m_ship->UseSpaceTruck(m_field, m_option);
    }
}

void CEndBattleVsAsteroidFieldMiningBaseProcess::Run() {
    BattleHooks().RefreshShownShipScreen();
    AllowShipMoving("CEndBattleVsAsteroidFieldMiningBaseProcess::OnInitialize()");
    if (m_attacker != nullptr) {
        // The attacker's battle mark is cleared before the map and the interface are refreshed
        // below, so they do not see it as still fighting.
        m_attacker->pBattle = 0;
    }
    if (m_base != nullptr) {
        m_base->SetUnderAttack(0);
        // A base whose explosion could not be shown was demolished already.
        if (!m_base->IsDestroyed()) {
            m_base->Demolish();
        }
    }
    // Only an attacker that still has a path is reported to the map view.
    if (m_attacker != nullptr && m_attacker->GetPathHead() != nullptr) {
        MapViewHooks().NotifyMapViewObject(1029, m_attacker);
    }
    BattleHooks().RequestFleetPanelRefresh();
    InterfaceHooks().RefreshMainScreenContext();
}

void COverlayFadeProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed += static_cast<float>(elapsedMs);
    // A fade of no duration is done at once.
    const float f = m_duration > 0.0f ? std::min(m_elapsed / m_duration, 1.0f) : 1.0f;
    // The level is set outright, not scaled from its present value. After 100 of 400 ms f is 0.25,
    // so a fade in stands at 0.25 and a fade out at 0.75. The cap on f makes the last step land
    // exactly on 1 or 0.
    g_overlayFadeLevel = m_fadeIn ? f : 1.0f - f;
    if (f >= 1.0f) {
        Kill();
    }
}

SmartPtr<CProcess> NewStartFleetBattleProcess(float x, float y, const FleetBattleRecord& record) {
    return MakeProcess<CStartFleetBattleProcess>(x, y, record);
}

SmartPtr<CProcess> NewStartSimpleBattleProcess(float x, float y, classStarShip* attacker, classStarShip* defender,
                                               const SimpleBattleResult& result, classPlanet* planet) {
    return MakeProcess<CStartSimpleBattleProcess>(x, y, attacker, defender, result, planet);
}

SmartPtr<CProcess> NewStartMiningBaseBattleProcess(float x, float y, classStarShip* attacker,
                                                   CAsteroidFieldMiningBase* base) {
    return MakeProcess<CStartSimpleBattleVsAsteroidFieldMiningBaseProcess>(x, y, attacker, base);
}

SmartPtr<CProcess> NewEndMiningBaseBattleProcess(classStarShip* attacker, CAsteroidFieldMiningBase* base) {
    return MakeProcess<CEndBattleVsAsteroidFieldMiningBaseProcess>(attacker, base);
}

SmartPtr<CProcess> NewAllowShipMovingProcess() {
    return MakeProcess<CAllowShipMovingProcess>();
}

// The null test matters because m_attacker or m_base may be null themselves and would otherwise
// match a null object.
bool CEndBattleVsAsteroidFieldMiningBaseProcess::RefersTo(const XRObject* object) const {
    return object != nullptr && (object == m_attacker || object == m_base);
}
