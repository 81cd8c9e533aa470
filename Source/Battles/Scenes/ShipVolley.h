// One volley of a battle turned into timed weapon-fire effects: shots from the shooter's weapon
// hardpoints at the target's hardpoints, each carrying its share of the damage, and the target's
// defence spheres shown as the shots arrive. The fleet battle and the two-ship battle build them.
#pragma once

#include "Battles/Scenes/EffectProcesses.h"
#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CComponentDef;
class IScene;
class ISceneNode;
class classStarShip;

// Weapon classes (a weapon of a class is met by the defence of the same number).
constexpr int32_t kWeaponMassDriver = 0;
constexpr int32_t kWeaponBeam = 1;
constexpr int32_t kWeaponMissile = 2;
constexpr int32_t kDefenseNone = 3;
constexpr int32_t kShipDefensesProcessType = 17;

// A frame of a ship graphic a shot leaves from or lands on: its index in the graphic and its
// position in the node's own space.
struct ShipGraphicFrame {
    int32_t index = -1;
    gfx::Vec3 local;
};

// Everything one shot's effect is built from.
struct WeaponShot {
    int32_t presentationKind = 1;
    IScene* scene = nullptr;
    classStarShip* shooter = nullptr;
    ISceneNode* shooterNode = nullptr;
    classStarShip* target = nullptr;
    ISceneNode* targetNode = nullptr;
    gfx::Vec3 firingPoint;
    gfx::Vec3 targetPoint;
    gfx::Vec3 muzzleOffset;
    gfx::Vec3 aimOffset;
    std::string model;
    int32_t launchFrame = 1;
    int32_t impactFrame = 30;
    int32_t frameCount = 30;
    std::string impactImage;
    int32_t defenseKind = kDefenseNone;
    classStarShip* damagedShip = nullptr;
    float hitFraction = 0.0f;
    int32_t targetHardpoint = -1;
    ISceneNode* defense = nullptr;
    int32_t widthPercent = 100;
    bool beam = false;
    const CComponentDef* component = nullptr;
    int32_t value = 0;
    // Written by the effect: when the shot lands, in seconds from its start.
    float impactTime = 0.0f;
};

// A piece of a ship graphic that breaks apart: the frame's own matrix, which the break-up moves,
// and the frame's position in the graphic's space.
struct ShipGraphicPiece {
    gfx::Matrix* matrix = nullptr;
    gfx::Vec3 position;
};

// What the battle effects ask of the ship graphics and of the weapon-fire effects they draw.
// The ship-graphic queries answer as for a node that is not a ship graphic unless overridden.
class IVolleyGraphics {
public:
    virtual ~IVolleyGraphics() = default;
    virtual void GetWeaponHardpoints(ISceneNode* node, int32_t weaponClass, std::vector<ShipGraphicFrame>& out) = 0;
    // Every hardpoint frame of the graphic, else every frame with a mesh.
    virtual void GetHardpointFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out) = 0;
    // The weapon mounted at a hardpoint frame, or null.
    virtual const CComponentDef* GetMountedWeapon(ISceneNode* node, int32_t frameIndex) = 0;
    // The target's defence sphere of a class ("Defense_Sphere.x" with the class's texture) at
    // that size, added under the target node; answers a reference for the volley, or null.
    virtual ISceneNode* CreateWeaponDefense(int32_t defenseClass, float size, classStarShip* target,
                                            ISceneNode* targetNode) = 0;
    // The shot's fire, damage and impact; writes the shot's impact time. Null when it cannot be made.
    // Built from the graphics below unless overridden.
    virtual SmartPtr<CProcess> CreateWeaponShotEffect(WeaponShot& shot);

    // A weapon-fire graphic (the model played from the start frame, held, and ended at the three
    // frames) with a reference for the caller, or null.
    virtual ISceneNode* CreateWeaponFireGraphic(IScene* scene, const std::string& model, bool fireFlag,
                                                int32_t startFrame, int32_t holdFrame, int32_t endFrame);

    // --- the ship graphic as a whole
    virtual bool IsShipGraphic(ISceneNode* node);
    // Every frame of the graphic's model, depth first, at its position in the graphic's space.
    virtual void GetModelFrames(ISceneNode* node, std::vector<ShipGraphicFrame>& out);
    // The frames that carry a mesh, depth first; the first is the root.
    virtual void GetMeshPieces(ISceneNode* node, std::vector<ShipGraphicPiece>& out);
    // 0 opaque .. 1 gone; the graphic rebuilds its effects for it.
    virtual void SetTransparency(ISceneNode* node, float transparency);
    // One damage effect at a hardpoint (-1: a random one); all of them removed.
    virtual void AddDamageEffect(ISceneNode* node, int32_t hardpoint, int32_t option);
    virtual void ClearDamageEffects(ISceneNode* node);
    // A shock wave ("shockwave01.X" with "shockwave.png") on the scene with a reference for the
    // caller, or null.
    virtual ISceneNode* CreateShockWave(IScene* scene);
    // A shock wave of the model and picture given, growing at the rate given; by default the plain
    // shock wave above.
    virtual ISceneNode* CreateNamedShockWave(IScene* scene, const char* model, const char* texture, float growth);
};

// Per weapon class, the battle log's value of a volley.
struct VolleyValues {
    int32_t massDriver = 0;
    int32_t beam = 0;
    int32_t missile = 0;
    int32_t ForClass(int32_t weaponClass) const {
        return weaponClass == kWeaponBeam ? beam : weaponClass == kWeaponMissile ? missile : massDriver;
    }
};

// A shot's sounds from its weapon; a shot without a weapon has the defaults. The explosion sound
// draws from the presentations' stream.
std::string ShotAttackSound(const CComponentDef* component);
std::string ShotExplosionSound(const CComponentDef* component);
std::string ShotDeflectSound(const CComponentDef* component);

// The volley's composite process (not attached), or null when a ship or node is missing, the
// shooter has no usable weapon frames, the target has no frames, or no shot results. endTime
// receives the time in seconds at which the last shot's effect ends.
SmartPtr<CProcess> DoShipVolley(IVolleyGraphics& graphics, int32_t presentationKind, IScene* scene,
                                classStarShip* shooter, ISceneNode* shooterNode, classStarShip* target,
                                ISceneNode* targetNode, int32_t damage, float* endTime, int32_t value,
                                int32_t secondKind, float targetScale, const VolleyValues& values);

// A ship's attack on a mining base: shots from its weapon frames at the base graphic's frames (its
// origin when it has none), min(m, n / 2) per class and at least one. Null when a ship or node is
// missing, attack is false, or the ship has no usable weapon frames. endTime receives when the
// last shot's effect ends, in seconds.
SmartPtr<CProcess> DoShipAttackAsteroidFieldMiningBase(IVolleyGraphics& graphics, IScene* scene,
                                                       classStarShip* attacker, ISceneNode* attackerNode, bool attack,
                                                       ISceneNode* baseNode, float* endTime, int32_t presentationKind);

// The defence sphere: hidden and paused until it starts, then shown for its time like an
// explosion and taken off the scene.
class CShipDefensesProcess : public CExplosionProcess {
public:
    CShipDefensesProcess(float seconds, ISceneNode* defense);
};
