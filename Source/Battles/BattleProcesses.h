// The battle presentation's processes that touch no scene: the move block and its release, the
// starters that wait for the map camera before a battle is shown, the end of a mining-base
// attack, the sound, destroy and overlay-fade steps, the fleet battle screen's small steps, and the
// creation functions the shell's battle commands use. Main thread only.
#pragma once

#include "Battles/BattleHooks.h"
#include "Battles/ObjectProcesses.h"
#include "Foundation/Process.h"

#include <cstdint>
#include <string>

class CAsteroidField;
class CAsteroidFieldMiningBase;
class classPlanet;
class classStarShip;

// Type ids of these processes.
constexpr int32_t kStartBattleProcessType = 41;
constexpr int32_t kAllowShipMovingProcessType = 40;
constexpr int32_t kAddFleetBattleTextProcessType = 55;
constexpr int32_t kEndFirstRoundProcessType = 54;
constexpr int32_t kBattleReportProcessType = 44;
constexpr int32_t kDestroyShipProcessType = 2;
constexpr int32_t kPlaySoundProcessType = 19;
constexpr int32_t kOverlayFadeProcessType = 9;
constexpr int32_t kUpdateFleetContextControlsProcessType = 42;
constexpr int32_t kImproveAsteroidFieldProcessType = 308;
constexpr int32_t kEndMiningBaseBattleProcessType = 50;
constexpr int32_t kCompositeProcessType = 7;

// The camera wait: a battle is shown once the map camera's target is this close to the battle on
// both axes, or after this long.
constexpr float kBattleCameraNearUnits = 20.0f;
constexpr int32_t kBattleCameraWaitMs = 2000;

// Releases the ship-move block, noting who did.
void AllowShipMoving(const char* where);
// A ship a shown battle killed leaves as it does after a battle settled at once: a fleet loses the
// members the battle killed (disbanding when one or none is left) and is not itself counted as a
// lost ship; any other ship is destroyed.
void DestroyBattleCasualty(classStarShip* ship);
// The map overlays' fade level (1 fully shown, the icons of the far map; 0 the near map's 3D
// look), which multiplies their colours. The one state of the map overlays' zoom fade: the map
// view's overlay alpha reads and writes it, and COverlayFadeProcess moves it.
float GetOverlayFadeLevel();
void SetOverlayFadeLevel(float level);
void ResetBattlePresentationState();

// Waits, with "ViewAttacks" on and a map camera present, until the camera reaches the goal or the
// time runs out; otherwise ends at once. Its Kill begins what it waited for.
class CCameraWaitProcess : public CProcess {
public:
    CCameraWaitProcess(int32_t type, float goalX, float goalY) : CProcess(type), m_goalX(goalX), m_goalY(goalY) {}
    void OnUpdate(int32_t elapsedMs) override;
    int32_t GetWaitedMs() const { return m_waitedMs; }

protected:
    float m_goalX;
    float m_goalY;
    int32_t m_waitedMs = 0;
};

// Waits for the camera, then queues the fleet battle popup with its record.
class CStartFleetBattleProcess : public CCameraWaitProcess {
public:
    CStartFleetBattleProcess(float goalX, float goalY, const FleetBattleRecord& record)
        : CCameraWaitProcess(kStartBattleProcessType, goalX, goalY), m_record(record) {}
    void Kill() override;

private:
    FleetBattleRecord m_record;
};

// Scrolls the map to the battle, waits for the camera, then begins the two-ship battle on the map.
class CStartSimpleBattleProcess : public CCameraWaitProcess {
public:
    CStartSimpleBattleProcess(float goalX, float goalY, classStarShip* attacker, classStarShip* defender,
                              const SimpleBattleResult& result, classPlanet* planet)
        : CCameraWaitProcess(kStartBattleProcessType, goalX, goalY), m_attacker(attacker), m_defender(defender),
          m_result(result), m_planet(planet) {}
    void OnInitialize() override;
    void Kill() override;

private:
    classStarShip* m_attacker;
    classStarShip* m_defender;
    SimpleBattleResult m_result;
    classPlanet* m_planet;
};

// The same for a ship's attack on a mining base.
class CStartSimpleBattleVsAsteroidFieldMiningBaseProcess : public CCameraWaitProcess {
public:
    CStartSimpleBattleVsAsteroidFieldMiningBaseProcess(float goalX, float goalY, classStarShip* attacker,
                                                       CAsteroidFieldMiningBase* base)
        : CCameraWaitProcess(kStartBattleProcessType, goalX, goalY), m_attacker(attacker), m_base(base) {}
    void OnInitialize() override;
    void Kill() override;

private:
    classStarShip* m_attacker;
    CAsteroidFieldMiningBase* m_base;
};

// One-shot steps: each does its work on its first update and ends.
class COneShotProcess : public CProcess {
public:
    explicit COneShotProcess(int32_t type) : CProcess(type) {}
    void OnInitialize() override;

protected:
    virtual void Run() = 0;
};

class CAllowShipMovingProcess : public COneShotProcess {
public:
    CAllowShipMovingProcess() : COneShotProcess(kAllowShipMovingProcessType) {}

protected:
    void Run() override;
};

class CAddFleetBattleTextMessageProcess : public COneShotProcess {
public:
    explicit CAddFleetBattleTextMessageProcess(std::string text)
        : COneShotProcess(kAddFleetBattleTextProcessType), m_text(std::move(text)) {}

protected:
    void Run() override;

private:
    std::string m_text;
};

class CEndFirstRoundProcess : public COneShotProcess {
public:
    CEndFirstRoundProcess() : COneShotProcess(kEndFirstRoundProcessType) {}

protected:
    void Run() override;
};

class CDestroyShipProcess : public COneShotProcess {
public:
    explicit CDestroyShipProcess(classStarShip* ship) : COneShotProcess(kDestroyShipProcessType), m_ship(ship) {}

protected:
    void Run() override;

private:
    classStarShip* m_ship;
};

class CPlaySoundProcess : public COneShotProcess {
public:
    CPlaySoundProcess(std::string name, int32_t option)
        : COneShotProcess(kPlaySoundProcessType), m_name(std::move(name)), m_option(option) {}
    const std::string& GetSoundName() const { return m_name; }

protected:
    void Run() override;

private:
    std::string m_name;
    int32_t m_option;
};

class CUpdateFleetContextControlsProcess : public COneShotProcess {
public:
    CUpdateFleetContextControlsProcess() : COneShotProcess(kUpdateFleetContextControlsProcessType) {}

protected:
    void Run() override;
};

// A computer player's order to improve an asteroid field, carried out on the main thread.
class CAIBeginImproveAsteroidFieldProcess : public COneShotProcess {
public:
    CAIBeginImproveAsteroidFieldProcess(classStarShip* ship, CAsteroidField* field, int32_t option)
        : COneShotProcess(kImproveAsteroidFieldProcessType), m_ship(ship), m_field(field), m_option(option) {}

protected:
    void Run() override;

private:
    classStarShip* m_ship;
    CAsteroidField* m_field;
    int32_t m_option;
};

// The end of a shown mining-base attack: the block released, the base demolished, the interface
// brought up to date.
class CEndBattleVsAsteroidFieldMiningBaseProcess : public COneShotProcess, public IObjectProcess {
public:
    bool RefersTo(const XRObject* object) const override;
    CEndBattleVsAsteroidFieldMiningBaseProcess(classStarShip* attacker, CAsteroidFieldMiningBase* base)
        : COneShotProcess(kEndMiningBaseBattleProcessType), m_attacker(attacker), m_base(base) {}

protected:
    void Run() override;

private:
    classStarShip* m_attacker;
    CAsteroidFieldMiningBase* m_base;
};

// Fades the map overlays in or out over the duration.
class COverlayFadeProcess : public CProcess {
public:
    COverlayFadeProcess(float durationMs, bool fadeIn)
        : CProcess(kOverlayFadeProcessType), m_duration(durationMs), m_fadeIn(fadeIn) {}
    void OnInitialize() override { m_elapsed = 0.0f; }
    void OnUpdate(int32_t elapsedMs) override;

private:
    float m_elapsed = 0.0f;
    float m_duration;
    bool m_fadeIn;
};

// Creation functions of the shell's battle commands: each answers a new process, or null when it
// cannot be made.
SmartPtr<CProcess> NewStartFleetBattleProcess(float x, float y, const FleetBattleRecord& record);
SmartPtr<CProcess> NewStartSimpleBattleProcess(float x, float y, classStarShip* attacker, classStarShip* defender,
                                               const SimpleBattleResult& result, classPlanet* planet);
SmartPtr<CProcess> NewStartMiningBaseBattleProcess(float x, float y, classStarShip* attacker,
                                                   CAsteroidFieldMiningBase* base);
SmartPtr<CProcess> NewEndMiningBaseBattleProcess(classStarShip* attacker, CAsteroidFieldMiningBase* base);
SmartPtr<CProcess> NewAllowShipMovingProcess();
