// A terror star's strike on a star system shown as a tree of timed processes: the terror star
// swings up over the star and fires its beam, the star implodes and explodes, the planets break
// apart into asteroid fields, nearby ships, resources, anomalies and asteroid fields blow up or are
// thrown outward, and the terror star descends onto the star's place. The model change is made
// only at the very end; when anything cannot be built the strike is resolved at once instead, so
// the model change always happens exactly once and the ship-move block is always released.
#pragma once

#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class IScene;
class ISceneNode;
class IVolleyGraphics;
class XRObject;
class classStar;
class classStarShip;

constexpr int32_t kStartTerrorStarAttackProcessType = 507;
constexpr int32_t kTerrorStarAttackProcessType = 508;
constexpr int32_t kEndTerrorStarAttackProcessType = 509;
constexpr int32_t kTerrorStarRiseProcessType = 510;
constexpr int32_t kTerrorStarDescendProcessType = 511;
constexpr int32_t kTerrorStarHideNodeProcessType = 512;
constexpr int32_t kTerrorStarMoveNodeProcessType = 513;
constexpr int32_t kTerrorStarPlanetsGroupType = 514;
constexpr int32_t kTerrorStarImplodeProcessType = 515;
constexpr int32_t kTerrorStarShipsGroupType = 516;
constexpr int32_t kTerrorStarResourcesGroupType = 517;
constexpr int32_t kTerrorStarFieldsGroupType = 518;
constexpr int32_t kTerrorStarExplosionGroupType = 519;
constexpr int32_t kTerrorStarOneFieldGroupType = 520;
constexpr int32_t kTerrorStarExpandFieldProcessType = 521;
constexpr int32_t kTerrorStarRemoveNodeProcessType = 522;
constexpr int32_t kTerrorStarBreakUpGroupType = 526;
constexpr int32_t kTerrorStarDestroyPlanetProcessType = 527;
constexpr int32_t kTerrorStarFadeOutMoonProcessType = 532;
constexpr int32_t kTerrorStarFadeOutRingProcessType = 533;
constexpr int32_t kTerrorStarFadeOutHaloProcessType = 534;
constexpr int32_t kTerrorStarOneObjectGroupType = 525;
constexpr int32_t kTerrorStarShakeNodeProcessType = 528;
constexpr int32_t kTerrorStarImplosionGroupType = 529;
constexpr int32_t kTerrorStarOnePlanetGroupType = 530;
constexpr int32_t kTerrorStarBeamGroupType = 531;
constexpr int32_t kTerrorStarFadeOutShockwaveProcessType = 535;
constexpr int32_t kTerrorStarWhiteFlashProcessType = 536;
constexpr int32_t kTerrorStarFadeInFieldProcessType = 537;
constexpr int32_t kTerrorStarRingsProcessType = 538;
constexpr int32_t kTerrorStarCompanionGroupType = 539;

// The ring step waits at most this long for the terror star's animation to complete a cycle.
constexpr float kTerrorStarRingsLimitSeconds = 10.0f;

// The model change of a strike: the terror star's UseTerrorStar on the star, then the move block
// released. What the end of the presentation and every immediate resolution call.
using TerrorStarStrike = std::function<void(classStar* star, classStarShip* terrorStar)>;
void StrikeWithTerrorStar(classStar* star, classStarShip* terrorStar);

// The preference BattleType (GameOptions): 0 no presentation, 1 the short one.
int32_t TerrorStarBattleType();
// Null for distance 0; else a delay of distance x 100 + 200 ms (BattleType 1) or x 200 + 400 ms.
ProcessPtr NewDistanceDelay(uint32_t distance, int32_t battleType);
// Kills the process and every process chained behind it that is not dead yet.
void KillProcessChain(const ProcessPtr& process);

// Waits (at most two seconds) for the map camera to reach the target, then hands over to begin.
class CStartTerrorStarAttackProcess : public CProcess {
public:
    CStartTerrorStarAttackProcess(float x, float y, classStar* star, classStarShip* terrorStar,
                                  std::function<void(classStar*, classStarShip*)> begin);
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;

private:
    float m_x;
    float m_y;
    int32_t m_waited = 0;
    classStar* m_star;
    classStarShip* m_terrorStar;
    std::function<void(classStar*, classStarShip*)> m_begin;
    bool m_begun = false;
};

// Everything the strike is built from.
struct TerrorStarAttackSetup {
    IScene* scene = nullptr;
    classStarShip* terrorStar = nullptr;
    ISceneNode* terrorStarNode = nullptr;
    classStar* star = nullptr;
    ISceneNode* starNode = nullptr;
    IVolleyGraphics* graphics = nullptr;
    // The map graphic of an object (a planet, ship, resource, anomaly, asteroid field or mining
    // base), or null.
    std::function<ISceneNode*(XRObject*)> findNode;
    // The zone-of-control highlight shown for the terror star, hidden while it strikes; null for
    // none.
    std::function<ISceneNode*(classStarShip*)> findZoneHighlight;
    // The graphic that stands beside a mining base on the map (its bonus line), hidden when the
    // base blows up; null for none.
    std::function<ISceneNode*(XRObject*)> findMiningBaseCompanion;
    TerrorStarStrike strike = StrikeWithTerrorStar;
    // -1: read from the preferences.
    int32_t battleType = -1;
    int32_t simpleExplosions = -1;
};

// Builds the whole tree on its first update and kills itself, which starts the chain.
class CTerrorStarAttackProcess : public CProcess {
public:
    explicit CTerrorStarAttackProcess(TerrorStarAttackSetup setup);
    void OnInitialize() override;
    // The n-th creation (from 1) fails as if memory ran out; 0 none.
    void FailCreation(int32_t n) { m_failAt = n; }
    int32_t GetCreationCount() const { return m_made; }
    // The processes built: the head of the chain after this one.
    const ProcessPtr& GetRise() const { return m_rise; }
    const ProcessPtr& GetDescent() const { return m_descent; }
    bool HasRingStep() const { return m_hasRings; }
    uint32_t GetFarthestDistance() const { return m_farthest; }
    size_t GetShipCount() const { return m_ships.size(); }
    size_t GetMiningBaseCount() const { return m_miningBases.size(); }
    size_t GetCompanionCount() const { return m_companions.size(); }
    // The terror star's zone highlight hidden for the strike, or null.
    ISceneNode* GetZoneHighlight() const { return m_highlight; }

private:
    struct Listed {
        ISceneNode* node;
        uint32_t distance;
        XRObject* object;
    };
    template <class T, class... Args> ProcessPtr Make(Args&&... args);
    ProcessPtr MakeGroup(int32_t type);
    ProcessPtr Delayed(uint32_t distance, const ProcessPtr& step);
    ProcessPtr Move(ISceneNode* node, const gfx::Vec3& direction, float speed, float seconds);
    void Collect();
    bool Build();
    bool BuildExplosions(CCompositeProcess& group);
    void AddShockWaves(CCompositeProcess& group);
    void AddDefenseSphere(CCompositeProcess& group);
    bool AddPlanets(CCompositeProcess& group);
    void AddMiningBases(CCompositeProcess& group);
    void ResolveNow();

    TerrorStarAttackSetup m_setup;
    int32_t m_battleType = 2;
    bool m_simple = false;
    int32_t m_failAt = 0;
    int32_t m_made = 0;
    bool m_hasRings = false;
    uint32_t m_farthest = 0;
    float m_distance = 0.0f;
    std::vector<Listed> m_planets;
    std::vector<Listed> m_ships;
    std::vector<Listed> m_others;
    std::vector<Listed> m_fields;
    std::vector<Listed> m_miningBases;
    std::vector<ISceneNode*> m_companions;
    std::vector<ISceneNode*> m_newFields;
    ISceneNode* m_highlight = nullptr;
    ProcessPtr m_rise;
    ProcessPtr m_descent;
};

// The end: the temporary asteroid fields taken away, the model change, the move block released.
// A missing terror star or star still releases the block.
class CEndTerrorStarAttackProcess : public CProcess {
public:
    CEndTerrorStarAttackProcess(classStar* star, classStarShip* terrorStar, const std::vector<ISceneNode*>& nodes,
                                TerrorStarStrike strike);
    ~CEndTerrorStarAttackProcess() override;
    void OnInitialize() override;

private:
    classStar* m_star;
    classStarShip* m_terrorStar;
    std::vector<ISceneNode*> m_nodes;
    TerrorStarStrike m_strike;
};

// --- the steps (each kills itself when done)

// Swings the terror star from its bearing up over the star at the same distance.
class CTerrorStarRotateOverStarProcess : public CProcess {
public:
    CTerrorStarRotateOverStarProcess(ISceneNode* terrorStar, float bearing, ISceneNode* star, float seconds);
    ~CTerrorStarRotateOverStarProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_terrorStar;
    ISceneNode* m_star;
    float m_duration;
    float m_elapsed = 0.0f;
    float m_offset = 0.0f;
    float m_bearing;
};

// Waits for the terror star's hardpoint animations to complete a cycle, then pauses it; never
// longer than kTerrorStarRingsLimitSeconds.
class CTerrorStarRotateRingsIntoPositionProcess : public CProcess {
public:
    explicit CTerrorStarRotateRingsIntoPositionProcess(ISceneNode* node);
    ~CTerrorStarRotateRingsIntoPositionProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    float m_endTime = 0.0f;
    float m_waited = 0.0f;
};

class CTerrorStarDescendProcess : public CProcess {
public:
    CTerrorStarDescendProcess(ISceneNode* node, float startHeight, float endHeight, float seconds);
    ~CTerrorStarDescendProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    float GetDuration() const { return m_duration; }

private:
    ISceneNode* m_node;
    float m_start;
    float m_end;
    float m_duration;
    float m_elapsed = 0.0f;
};

class CTerrorStarHideNodeProcess : public CProcess {
public:
    CTerrorStarHideNodeProcess(ISceneNode* node, bool hide);
    ~CTerrorStarHideNodeProcess() override;
    void OnInitialize() override;

private:
    ISceneNode* m_node;
    bool m_hide;
};

class CTerrorStarMoveNodeProcess : public CProcess {
public:
    CTerrorStarMoveNodeProcess(ISceneNode* node, const gfx::Vec3& velocity, float seconds);
    ~CTerrorStarMoveNodeProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    gfx::Vec3 m_velocity;
    gfx::Vec3 m_start;
    float m_duration;
    float m_elapsed = 0.0f;
};

// Shrinks the star from the start scale to the end scale; its halo (a billboard, may be null)
// shrinks with it, keeping its depth.
class CTerrorStarImplodeStarProcess : public CProcess {
public:
    CTerrorStarImplodeStarProcess(ISceneNode* star, ISceneNode* halo, float startScale, float endScale, float seconds);
    ~CTerrorStarImplodeStarProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    ISceneNode* m_halo;
    float m_haloSize[2] = {0.0f, 0.0f};
    float m_haloDepth = 0.0f;
    bool m_haloSized = false;
    gfx::Matrix m_base;
    float m_startScale;
    float m_endScale;
    float m_duration;
    float m_elapsed = 0.0f;
};

class CTerrorStarRemoveNodeProcess : public CProcess {
public:
    explicit CTerrorStarRemoveNodeProcess(ISceneNode* node);
    ~CTerrorStarRemoveNodeProcess() override;
    void OnInitialize() override;

private:
    ISceneNode* m_node;
};

// A planet breaking up: its sphere dents inward (0 to 2.15) over the time and turns transparent in
// the second half; the planet's own turning stops meanwhile. A node that is not a planet sphere only
// waits out the time.
class CTerrorStarDestroyPlanetProcess : public CProcess {
public:
    CTerrorStarDestroyPlanetProcess(ISceneNode* planet, float seconds);
    ~CTerrorStarDestroyPlanetProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    float m_duration;
    float m_elapsed = 0.0f;
};

// A planet's moon (an orbiting graphic) or ring fading out over the time: its transparency rises
// from 0 to 1. Another node only waits out the time.
class CTerrorStarFadeOutMoonProcess : public CProcess {
public:
    CTerrorStarFadeOutMoonProcess(ISceneNode* moon, float seconds, int32_t type = kTerrorStarFadeOutMoonProcessType);
    ~CTerrorStarFadeOutMoonProcess() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    float m_duration;
    float m_elapsed = 0.0f;
};

// The star's halo (a billboard) turning transparent over the time; hidden at the end.
class CTerrorStarFadeOutHaloProcess : public CProcess {
public:
    CTerrorStarFadeOutHaloProcess(ISceneNode* halo, float seconds);
    ~CTerrorStarFadeOutHaloProcess() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    float m_duration;
    float m_elapsed = 0.0f;
};

class CTerrorStarFadeOutRingProcess : public CTerrorStarFadeOutMoonProcess {
public:
    CTerrorStarFadeOutRingProcess(ISceneNode* ring, float seconds)
        : CTerrorStarFadeOutMoonProcess(ring, seconds, kTerrorStarFadeOutRingProcessType) {}
};

// Shakes the node about its place, alternating each axis's direction; draws from the presentations'
// stream.
class CTerrorStarShakeNodeProcess : public CProcess {
public:
    CTerrorStarShakeNodeProcess(ISceneNode* node, float seconds, float amplitude);
    ~CTerrorStarShakeNodeProcess() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    float m_duration;
    float m_elapsed = 0.0f;
    float m_amplitude;
    gfx::Vec3 m_last;
};

// Sets an asteroid field expanding (it spreads and fades its asteroids by itself) on its first
// update and ends.
class CTerrorStarExpandAsteroidFieldProcess : public CProcess {
public:
    explicit CTerrorStarExpandAsteroidFieldProcess(ISceneNode* field);
    ~CTerrorStarExpandAsteroidFieldProcess() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
};

// A new asteroid field shown and its asteroids' alpha raised from 0 to 1 over the time.
class CTerrorStarFadeInAsteroidFieldProcess : public CProcess {
public:
    CTerrorStarFadeInAsteroidFieldProcess(ISceneNode* field, float seconds);
    ~CTerrorStarFadeInAsteroidFieldProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    void SetAlpha(float alpha);

    ISceneNode* m_node;
    float m_duration;
    float m_elapsed = 0.0f;
};

// A shock wave turning transparent over the time while its growth slows (0.425 / (f + 0.001));
// hidden at the end.
class CTerrorStarFadeOutShockwaveProcess : public CProcess {
public:
    CTerrorStarFadeOutShockwaveProcess(ISceneNode* wave, float seconds);
    ~CTerrorStarFadeOutShockwaveProcess() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    ISceneNode* m_node;
    float m_duration;
    float m_elapsed = 0.0f;
};

// The scene cleared white for a moment, black again when it ends.
class CTerrorStarWhiteFlashProcess : public CProcess {
public:
    CTerrorStarWhiteFlashProcess(IScene* scene, float seconds);
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;

private:
    IScene* m_scene;
    float m_left;
};
