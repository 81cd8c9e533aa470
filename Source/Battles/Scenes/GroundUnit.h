// The ground battle of the invasion screen: ground units with their overlay graphics, the lists
// that own and advance them, and the three small processes of a shot, a hit's flash and a fall.
#pragma once

#include "Battles/InvasionProcess.h"
#include "Foundation/CoreRefCount.h"
#include "Foundation/Process.h"

#include <cstdint>
#include <vector>

class ISceneNode;
class CGroundUnit;

constexpr int32_t kShootGroundUnitProcessType = 307;
constexpr int32_t kUnitNodeFlashProcessType = 309;
constexpr int32_t kUnitNodeFadeOutProcessType = 310;

// Owns one reference to each unit it holds.
class UnitList {
public:
    UnitList() = default;
    ~UnitList() { Clear(); }
    UnitList(const UnitList&) = delete;
    UnitList& operator=(const UnitList&) = delete;

    // A null unit is not added.
    void Add(CGroundUnit* unit);
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(m_units.size()); }
    CGroundUnit* Get(int32_t index) const;
    bool HasArray() const { return m_units.capacity() != 0; }

private:
    std::vector<CGroundUnit*> m_units;
};

class CGroundUnit : public CCoreRefCount {
public:
    CGroundUnit();
    ~CGroundUnit() override;

    void SetSide(InvasionSide* side, int32_t hitPoints) {
        m_side = side;
        m_hitPoints = hitPoints;
    }
    void SetState(uint32_t state) { m_state = state; }
    void SetTarget(int32_t target, int32_t damage) {
        m_target = target;
        m_damage = damage;
    }
    // Releases the old graphic and takes the new one.
    void SetGraphic(ISceneNode* graphic);
    // The enemy row this unit shoots at (not owned).
    void SetEnemies(UnitList* enemies) { m_enemies = enemies; }

    // Takes the damage when it still has that many hit points; with a manager the hit flashes
    // (and a unit that falls fades out), without one a fallen unit's graphic is hidden.
    void TakeHit(CProcessManager* manager, int32_t damage);
    // Shoots at the targeted enemy; answers an enemy (the first, or a random one when no target
    // is chosen yet), or null when there is none.
    CGroundUnit* Shoot(CProcessManager* manager);
    // Without a target only one call in a thousand goes on to shoot.
    CGroundUnit* MaybeShoot(CProcessManager* manager);

    int32_t GetSerial() const { return m_serial; }
    int32_t GetHitPoints() const { return m_hitPoints; }
    uint32_t GetState() const { return m_state; }
    int32_t GetTarget() const { return m_target; }
    int32_t GetDamage() const { return m_damage; }
    ISceneNode* GetGraphic() const { return m_graphic; }

private:
    int32_t m_serial;
    InvasionSide* m_side = nullptr;
    int32_t m_hitPoints = 0;
    uint32_t m_state = 0;
    ISceneNode* m_graphic = nullptr;
    int32_t m_target = -1;
    int32_t m_damage = 0;
    UnitList* m_enemies = nullptr;
};

// The units of one row, advanced together on each tick of the invasion screen.
class EntryList {
public:
    void Add(CGroundUnit* unit) { m_entries.push_back(unit); }
    // The entry at the index takes the target and value (unless the target is -1); then every
    // entry shoots when it will; answers the last entry's answer (null for an empty list).
    CGroundUnit* UpdateAll(CProcessManager* manager, int32_t index, int32_t target, int32_t value);

private:
    std::vector<CGroundUnit*> m_entries;
};

class CShootGroundUnitProcess : public CProcess {
public:
    CShootGroundUnitProcess(CGroundUnit* target, int32_t damage, CProcessManager* manager);
    ~CShootGroundUnitProcess() override;
    void OnInitialize() override;

private:
    CGroundUnit* m_target;
    int32_t m_damage;
    CProcessManager* m_manager;
};

class CUnitNodeFlashProcess : public CProcess {
public:
    CUnitNodeFlashProcess(ISceneNode* node, float seconds);
    ~CUnitNodeFlashProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;

private:
    ISceneNode* m_node;
    float m_timeLeft;
    bool m_grown = false;
};

class CUnitNodeFadeOutProcess : public CProcess {
public:
    CUnitNodeFadeOutProcess(ISceneNode* node, float seconds);
    ~CUnitNodeFadeOutProcess() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;

private:
    ISceneNode* m_node;
    float m_timeLeft;
    float m_fadeRate;
};

// The serial number the next ground unit gets (reset with the model).
void ResetGroundUnitSerials();
