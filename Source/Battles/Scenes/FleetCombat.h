// The 3D fleet battle of the fleet battle screen: both fleets as formations of ship graphics facing
// each other, every ship flying a planned B-spline path with its engine trails, and the battle log
// replayed a few entries at a time as rounds of timed volleys, with skip, replay and the battle
// camera. Everything runs in the battle's own process manager; every random draw comes from the
// presentations' stream reseeded with the battle's seed, so a replay repeats the battle. Main
// thread only.
#pragma once

#include "Battles/FleetBattleProcesses.h"
#include "Battles/Scenes/ShipVolley.h"

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFleetFormation;
class CFleetCameraProcess;
class CShipVolleyGraphics;
class CProcessManager;
class ICamera;
class IScene;
class ISceneNode;
class IBSplineMotionPath;
class IEngineTrailGraphic;
class classPlanet;
class classStarShip;
struct BattleLogEntry;

// What the battle asks of the screen that shows it. The defaults do nothing (a headless battle).
class IFleetCombatScreen {
public:
    virtual ~IFleetCombatScreen() = default;
    virtual void ClearShipLists() {}
    // Side 1 the attacker's, 2 the defender's; the damage before the battle in percent of the
    // design's hit points (at most 99).
    virtual void AddShipToList(int32_t /*side*/, classStarShip* /*ship*/, int32_t /*damagePercent*/) {}
    virtual void RefreshShipLists() {}
    virtual void MarkShipDestroyed(classStarShip* /*ship*/) {}
    virtual void AddTargetDamage(classStarShip* /*ship*/, int32_t /*damage*/) {}
    virtual void AddTextLogLine(const std::string& /*text*/) {}
    virtual void AddCombatLogLine(classStarShip* /*shooter*/, classStarShip* /*target*/, int32_t /*damage*/,
                                  bool /*destroyed*/, bool /*beam*/, bool /*massDriver*/, bool /*missile*/) {}
    // The view flag that widens the overview cameras' margin.
    virtual bool IsViewMarginOn() { return false; }
    // Pauses (true) or resumes the view's own animation.
    virtual void SetScenePaused(bool /*paused*/) {}
};

// One ship's planned flight.
struct CombatShipTrack {
    int32_t side = -1;
    float radius = 0.0f;
    float scale = 1.0f;
    float speed = 12.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float yawRate = 0.0f;
    float pitchRate = 0.0f;
    float startYaw = 0.0f;
    float startPitch = 0.0f;
    float interpolationStart = 0.0f;
    bool starbase = false;
    bool contact = false;
    bool turning = false;
    bool destroyed = false;
    int32_t pitchCounter = 0;
    int32_t yawCounter = 0;
    ISceneNode* node = nullptr;
    IBSplineMotionPath* path = nullptr; // owned reference
    gfx::Vec3 velocity;
    gfx::Vec3 position;
    gfx::Vec3 contactCentre;
};

struct EngineTrailEntry {
    ISceneNode* shipNode = nullptr;  // reference held
    ISceneNode* trailNode = nullptr; // reference held
    gfx::Vec3 hardpoint;             // in the ship node's space
    int32_t index = 0;
    int32_t length = 0;
    float width = 2.0f;
    classStarShip* ship = nullptr;
};

struct CombatAsteroid {
    gfx::Vec3 position;
    float radius = 0.0f;
    ISceneNode* node = nullptr; // held by the scene
};

// Makes a ship's node for the battle (a reference for the caller), or null.
using FleetCombatNodeFactory = std::function<ISceneNode*(IScene*, classStarShip*)>;
// Makes the planet's graphic for the battle's backdrop (a reference for the caller), or null.
using FleetCombatPlanetFactory = std::function<ISceneNode*(IScene*, classPlanet*)>;

// The process manager given to SetUp must outlive the battle: the battle's processes point at it,
// and its destructor kills them there.
class CFleetCombat : public IFleetBattle {
public:
    CFleetCombat();
    ~CFleetCombat() override;
    CFleetCombat(const CFleetCombat&) = delete;
    CFleetCombat& operator=(const CFleetCombat&) = delete;

    // --- set-up (the screen)
    void SetUp(CProcessManager* manager, classStarShip* attacker, classStarShip* defender, classPlanet* planet,
               IScene* scene, ICamera* camera, IFleetCombatScreen* screen = nullptr);
    // The ship graphics the volleys use; the battle's own real-graphics view when not given.
    void SetVolleyGraphics(IVolleyGraphics* graphics) { m_graphics = graphics; }
    // Replaces the default node factory (the galaxy map's ship graphic of the ship's design).
    void SetNodeFactory(FleetCombatNodeFactory factory) { m_nodeFactory = std::move(factory); }
    // Makes an asteroid's node from its model file ("Asteroid_<n>.x"); none by default.
    void SetAsteroidFactory(std::function<ISceneNode*(IScene*, const std::string&)> factory) {
        m_asteroidFactory = std::move(factory);
    }
    // Makes the graphic of the planet shown behind one of the fleets; none by default (the map
    // graphics' planet factory lives above this library).
    void SetPlanetFactory(FleetCombatPlanetFactory factory) { m_planetFactory = std::move(factory); }
    // The battle's own star background (on by default); off when the view shows one of its own.
    void SetStarBackground(bool on) { m_starBackground = on; }
    // The seed of the battle's random choices (the clock's seconds by default).
    void SetSeed(uint32_t seed) { m_seed = seed; }
    uint32_t GetSeed() const { return m_seed; }
    void Initialize();
    // The scene runs (active) or stands still: the view's own animation resumed or paused; the
    // formations made at set-up lose their set-up pause either way.
    void SetSceneActive(bool active);
    // The same seen from the other side: paused = not active.
    void SetScenePaused(bool paused) { SetSceneActive(!paused); }
    bool IsSceneActive() const { return m_sceneActive; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }
    void ResetFrameAverage();
    // Every ship whose damage differs from what its damage indicator shows gets the difference.
    void ApplyFinalDamage();
    // Copies every cloned ship graphic's pose into the frames' saved matrices.
    void SaveShipPoses(IScene* scene);
    void RebindTrailHardpoints();
    // After a device reset rebuilt the scene's ship graphics: their poses become the replay's
    // snapshot again (SaveShipPoses), then the engine trails take their points from the rebuilt
    // ships (RebindTrailHardpoints).
    void RestoreSceneAnimations(IScene* scene) { SaveShipPoses(scene); }
    void RebuildGraphics() { RebindTrailHardpoints(); }

    // --- playback (the screen)
    void SetCameraMode(int32_t mode);
    int32_t GetCameraMode() const { return m_cameraMode; }
    void OnMouseDrag(int16_t previousX, int16_t previousY, int16_t x, int16_t y);
    // Elapsed seconds, already multiplied by the screen's speed.
    void Update(float seconds);
    void SkipToEnd();
    void Replay();
    // The presentations' stream back to the battle's seed.
    void ReseedRandom();
    void ReleaseCamera();

    // --- the battle's processes
    void RunRound() override;
    void MarkEnded() override { m_ended = true; }
    bool IsEnded() const { return m_ended; }
    classStarShip* GetShipOfNode(ISceneNode* node) const;
    ISceneNode* GetNodeOfShip(classStarShip* ship) const;
    void GetVisibleShipBounds(gfx::Vec3& minimum, gfx::Vec3& maximum) const;
    float GetMotionClock() const { return m_motionClock; }
    // Where the node's ship is on its planned path at a motion-clock time; false for an unknown node.
    bool GetShipPathPosition(ISceneNode* node, float time, gfx::Vec3* position, gfx::Vec3* direction) const;

    // --- the parts (tests, the screen)
    const std::vector<CFleetFormation*>& GetFormations(int32_t side) const {
        return side == 1 ? m_attackerFormations : m_defenderFormations;
    }
    const std::vector<CombatShipTrack>& GetTracks() const { return m_tracks; }
    const std::vector<CombatAsteroid>& GetAsteroids() const { return m_asteroids; }
    // The planet backdrop's node, null when none was made.
    ISceneNode* GetPlanetNode() const { return m_planetNode; }
    const std::vector<EngineTrailEntry>& GetEngineTrails() const { return m_trails; }
    float GetPlanningCycles() const { return m_planningCycles; }
    // The point a side's ships steer for is the other side's aim point; side 1 the attackers.
    const gfx::Vec3& GetAimPoint(int32_t side) const { return side == 1 ? m_attackerAim : m_defenderAim; }
    const gfx::Vec3& GetDrift(int32_t side) const { return side == 1 ? m_attackerDrift : m_defenderDrift; }
    float GetAverageFrameTime() const { return m_averageFrameTime; }
    float GetFleetGap() const { return m_fleetGap; }
    CFleetCameraProcess* GetCameraProcess() const { return m_cameraProcess; }
    ISceneNode* GetCameraSubject() const { return m_cameraSubject; }
    ISceneNode* GetCameraTarget() const { return m_cameraTarget; }
    int32_t GetVolleysLeft(classStarShip* ship) const;
    classStarShip* GetLogShip() const { return m_logShip; }
    // Entries still to be replayed.
    size_t GetEntriesLeft() const { return m_logCursor; }
    IVolleyGraphics& Graphics();
    IScene* GetScene() const { return m_scene; }
    CProcessManager* GetProcessManager() const { return m_manager; }

    // --- shared with the battle's other parts
    void PlanShipPaths(bool continuation, int32_t steps);
    void SeparateShips();
    void ChooseFleetDrift();
    void PickRandomCameraPair();
    static float HullScaleOfNode(ISceneNode* node);

    // The battle whose planned paths the volleys' tracking missiles read; null when none is shown.
    static CFleetCombat* Current();

private:
    struct SideState;
    void BuildFleet(classStarShip* fleet, int32_t side);
    CFleetFormation* CreateFormation(bool first);
    void AppendFormation(int32_t side, CFleetFormation* formation);
    void LayOutFormations();
    void PlaceAsteroids(float spacing);
    void CreatePlanetBackdrop();
    void AddStarBackground();
    ISceneNode* CreateShipNode(classStarShip* ship);
    void AddEngineEffects(classStarShip* ship, ISceneNode* node);
    void RemoveEngineEffects(ISceneNode* node);
    void ClearEngineTrails();
    void StepShipPoses();
    void StepEngineTrails();
    // near: the indices (ascending) of the tracks that can reach the track in this step.
    // One step of a track: near holds the tracks its tests can reach for a move of at most
    // nearMove, everyone every track with a node, both in index order.
    void StepTrack(CombatShipTrack& track, size_t index, const std::vector<size_t>& near,
                   const std::vector<size_t>& everyone, float nearMove);
    void StartRounds();
    void CountShipVolleys();
    void CreateCamera(bool applyMode);
    SmartPtr<CProcess> BuildVolley(classStarShip* shooter, ISceneNode* shooterNode, classStarShip* target,
                                   ISceneNode* targetNode, int32_t damage, bool secondKind, const VolleyValues& values);
    std::string FirstRoundText(const BattleLogEntry& entry) const;
    void NoteVolleyShown(classStarShip* ship, ISceneNode* node, CCompositeProcess& round, CProcess* volley);
    void FillShipLists();
    void ApplyShownDamage(classStarShip* ship, ISceneNode* node, int32_t preBattleDamage);
    const BattleLogEntry* LogEntry(size_t index) const;
    std::vector<classStarShip*> MembersOf(classStarShip* ship) const;
    void ForgetEverything();
    IFleetCombatScreen& Screen() { return m_screen != nullptr ? *m_screen : m_noScreen; }

    CProcessManager* m_manager = nullptr;
    classStarShip* m_attacker = nullptr;
    classStarShip* m_defender = nullptr;
    classPlanet* m_planet = nullptr;
    IScene* m_scene = nullptr;
    ICamera* m_camera = nullptr;
    IFleetCombatScreen* m_screen = nullptr;
    IFleetCombatScreen m_noScreen;
    IVolleyGraphics* m_graphics = nullptr;
    std::unique_ptr<CShipVolleyGraphics> m_ownGraphics;
    FleetCombatNodeFactory m_nodeFactory;
    std::function<ISceneNode*(IScene*, const std::string&)> m_asteroidFactory;
    FleetCombatPlanetFactory m_planetFactory;
    ISceneNode* m_planetNode = nullptr; // held through the owned nodes

    std::vector<CFleetFormation*> m_attackerFormations;
    std::vector<CFleetFormation*> m_defenderFormations;
    ISceneNode* m_cameraSubject = nullptr;
    ISceneNode* m_cameraTarget = nullptr;
    std::map<ISceneNode*, CFleetFormation*> m_nodeFormations;
    std::map<classStarShip*, ISceneNode*> m_shipNodes;
    std::map<ISceneNode*, classStarShip*> m_nodeShips;
    std::map<classStarShip*, int32_t> m_volleysLeft;
    std::map<classStarShip*, int32_t> m_preBattleDamage;
    std::vector<ISceneNode*> m_ownedNodes; // one reference each
    std::vector<CombatShipTrack> m_tracks;
    std::map<ISceneNode*, size_t> m_trackIndex;
    CFleetCameraProcess* m_cameraProcess = nullptr;
    ProcessPtr m_cameraHolder;
    float m_planningCycles = 0.0f;
    float m_speed = 1.0f;
    float m_cameraSwitchTime = 0.0f;
    gfx::Vec3 m_attackerAim;
    gfx::Vec3 m_defenderAim;
    gfx::Vec3 m_attackerDrift;
    gfx::Vec3 m_defenderDrift;
    int32_t m_cameraMode = 0;
    classStarShip* m_logShip = nullptr;
    uint32_t m_seed = 0;
    std::map<ISceneNode*, std::vector<ISceneNode*>> m_engineParticles;
    float m_attackerCount = 0.0f;
    float m_defenderCount = 0.0f;
    float m_upperBound = 0.0f;
    float m_lowerBound = 0.0f;
    float m_motionClock = 0.0f;
    float m_averageFrameTime = 0.0f;
    int32_t m_frameCount = 0;
    float m_frameTimeSum = 0.0f;
    bool m_ended = false;
    bool m_closing = false;
    bool m_starBackground = true;
    bool m_sceneActive = false;
    // The log is replayed from its end backwards: entries [0, m_logCursor) remain.
    size_t m_logCursor = 0;
    std::vector<CombatAsteroid> m_asteroids;
    std::vector<EngineTrailEntry> m_trails;
    float m_largestExtent = 0.0f;
    float m_largestHullScale = 0.0f;
    float m_fleetGap = 150.0f;
    float m_attackerReach = 0.0f;
    float m_defenderReach = 0.0f;
};

class CShipGraphic;
// A cloned ship graphic's pose kept for a replay (each mesh frame's own matrix into its saved
// matrix) and put back.
void SaveGraphicPose(CShipGraphic& graphic);
void RestoreGraphicPose(CShipGraphic& graphic);

// The look-ahead of a standing ship's pose walks at most this many frame steps.
constexpr int32_t kPoseLookAheadSteps = 600;
