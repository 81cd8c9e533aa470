// A weapon's fire shown on a weapon-fire graphic: from a fixed point toward a point or a moving
// target node (the mining-base attack, the terror star), or a volley's shot from a ship's weapon
// mount to the target ship. Each aims the graphic every frame and takes it off the scene at its end.
#pragma once

#include "Battles/Scenes/EffectProcesses.h"
#include "Platform/Gfx/MathTypes.h"
#include "Rendra/InterfaceIds.h"

class IScene;

#include <cstdint>
#include <string>

constexpr int32_t kFireWeaponProcessType = 36;
// A weapon's impact: a 32 x 32 explosion strip played for 1.66 s.
constexpr float kImpactSize = 32.0f;
constexpr float kImpactSeconds = 1.66f;

// What the fire processes ask of a weapon-fire graphic; the graphic answers it through
// QueryInterface.
class IWeaponFire : public ICoreUnknown {
public:
    // The drawn length (the model is scaled by length x 0.01 along x).
    virtual void SetLength(float length) = 0;
    virtual float GetLength() = 0;
    // The secondary scale value.
    virtual void SetFireValue(float value) = 0;
    virtual void GetFrameRange(int32_t& first, int32_t& last, int32_t& loop) = 0;
    // Where the animation starts, in seconds.
    virtual void SetStartTime(float seconds) = 0;
    // The animation has played out.
    virtual bool IsFinished() = 0;
    // The width in hundredths of the model's own (scaled along y and z).
    virtual void SetWidth(float width) = 0;
    // The graphic's option value; it builds itself again on the scene for it.
    virtual void SetOption(int32_t option, IScene* scene) = 0;

protected:
    ~IWeaponFire() = default;
};
inline constexpr CoreGuid IID_IWeaponFire = CoreGuid::FromString("6E0C2B6A-4B1D-4D8E-9C53-2F7A1E5D8B40");

// The graphic's pose for a shot from one point to another: turned about z by the pitch, about y
// by minus the yaw, then moved to the start.
gfx::Matrix FirePose(const gfx::Vec3& from, const gfx::Vec3& to);

// A fire from a start point toward an end point, or toward the end offset in a target node's space.
class CGenericFireWeaponProcess : public CNodeProcess {
public:
    CGenericFireWeaponProcess(ISceneNode* effect, const gfx::Vec3& start, const gfx::Vec3& end, std::string sound,
                              ISceneNode* target = nullptr);
    ~CGenericFireWeaponProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;
    const std::string& GetSoundName() const { return m_sound; }
    float GetDistance() const { return m_distance; }

private:
    void Aim();

    gfx::Vec3 m_start;
    gfx::Vec3 m_end;
    // The end in the target node's space, when there is a target.
    gfx::Vec3 m_endOffset;
    std::string m_sound;
    ISceneNode* m_target;
    float m_elapsed = 0.0f;
    float m_distance;
};

// Shot kinds: 1 a beam, 2 a fixed muzzle (the firing point taken once), others a projectile.
constexpr int32_t kFireKindBeam = 1;
constexpr int32_t kFireKindFixedMuzzle = 2;

// A volley's shot from the muzzle (an offset in the firing node) to the aim point (an offset in
// the target node); the impact point is where it meets the target's defence or hull.
class CFireWeaponProcess : public CNodeProcess {
public:
    CFireWeaponProcess(ISceneNode* effect, const gfx::Vec3& muzzle, const gfx::Vec3& aim, const gfx::Vec3& impact,
                       const gfx::Vec3& muzzleOffset, const gfx::Vec3& aimOffset, bool tracking, int32_t kind,
                       ISceneNode* firingNode, ISceneNode* targetNode, bool targetIsStarbase);
    ~CFireWeaponProcess() override;
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    void Kill() override;
    float GetFlightTime() const { return m_flightTime; }
    float GetFlightTimeLeft() const;
    float GetDistance() const { return m_distance; }
    ISceneNode* GetTargetNode() const { return m_targetNode; }
    const gfx::Vec3& GetAimPoint() const { return m_aim; }

private:
    void Aim();

    gfx::Vec3 m_muzzleOffset;
    gfx::Vec3 m_aimOffset;
    gfx::Vec3 m_muzzle;
    gfx::Vec3 m_aim;
    ISceneNode* m_firingNode;
    ISceneNode* m_targetNode;
    float m_elapsed = 0.0f;
    float m_distance;
    float m_flightTime;
    int32_t m_kind;
    bool m_tracking;
    bool m_muzzleTaken = false;
    bool m_targetIsStarbase;
};

class IVolleyGraphics;

// What a weapon's fire from one point to another is drawn with.
struct WeaponFireLook {
    std::string model;
    // Under "./gfx/explosions/"; empty for none.
    std::string impactImage;
    std::string sound;
    std::string impactSound;
    bool fireFlag = false;
    float width = 100.0f;
    int32_t option = -1;
    float fireValue = 0.0f;
    int32_t startFrame = 1;
    int32_t holdFrame = 30;
    int32_t endFrame = 30;
};

// The fire from one point to another: its generic fire process with the impact's explosion
// chained behind it (the impact's billboard under the parent node, else the scene root). Null
// without a scene or when the fire graphic cannot be made.
SmartPtr<CProcess> CreateWeaponFireEffect(IVolleyGraphics& graphics, IScene* scene, const WeaponFireLook& look,
                                          const gfx::Vec3& from, const gfx::Vec3& to, ISceneNode* parent);
