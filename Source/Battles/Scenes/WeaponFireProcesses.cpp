// Weapon fire on a weapon-fire graphic.
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Battles/Scenes/FleetCombat.h"

#include "Battles/BattleGeometry.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/BillboardQuad.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// Converts frame numbers to seconds for the start time, and is also the playback rate of the
// impact billboard, so changing it shifts both.
constexpr float kFireFramesPerSecond = 30.0f;
// Upper limit for a generic shot. It also ends one whose graphic has no weapon-fire interface,
// because Finished reports false for such a node.
constexpr float kLongestFireSeconds = 6.0f;

// The node's weapon-fire interface with a reference, or null.
IWeaponFire* FireOf(ISceneNode* node) {
    // The query hands back a counted interface, so each caller has to Release it after use.
    IWeaponFire* fire = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_IWeaponFire, reinterpret_cast<void**>(&fire))) {
        return nullptr;
    }
    return fire;
}

float Distance(const gfx::Vec3& a, const gfx::Vec3& b) {
    const gfx::Vec3 d = b - a;
    return gfx::Vec3Length(&d);
}

// The animation's start: the fraction of the way from the first to the last frame, and the loop
// frame's time once the whole way is done.
void SetStartFromFrames(ISceneNode* node, float fraction) {
    IWeaponFire* fire = FireOf(node);
    if (fire == nullptr) {
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    int32_t loop = 0;
    fire->GetFrameRange(first, last, loop);
    // Frames become seconds here. With first 0, last 30 and loop 20, a fraction of 0.5 starts at
    // 0.5 s.
    float start = static_cast<float>(first) / kFireFramesPerSecond +
                  fraction * static_cast<float>(last - first) / kFireFramesPerSecond;
    // At the full way the last frame cancels out and the loop frame's time is left: in the same
    // example 1.0 - 10/30 = 0.667 s, which is 20/30. The threshold sits just under 1 so that a
    // rounded fraction still counts as complete.
    if (fraction > 0.9999f) {
        start += static_cast<float>(loop - last) / kFireFramesPerSecond;
    }
    fire->SetStartTime(start);
    fire->Release();
}

void SetLength(ISceneNode* node, float length) {
    if (IWeaponFire* fire = FireOf(node)) {
        fire->SetLength(length);
        fire->Release();
    }
}

bool Finished(ISceneNode* node) {
    IWeaponFire* fire = FireOf(node);
    if (fire == nullptr) {
        return false;
    }
    const bool finished = fire->IsFinished();
    fire->Release();
    return finished;
}

void PlaySound(const std::string& name) {
    if (name.empty()) {
        return;
    }
    // A missing sound is only logged and the shot goes on; with no sound manager nothing happens
    // at all.
    if (SoundManager* sound = Services().sound; sound != nullptr && !sound->PlaySound(name.c_str(), 0)) {
        DebugMessage("Battle sound '%s' is missing", name.c_str());
    }
}
} // namespace

gfx::Matrix FirePose(const gfx::Vec3& from, const gfx::Vec3& to) {
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    float yaw = 0.0f;
    float pitch = 0.0f;
    DirectionToAngles(a, b, yaw, pitch);
    gfx::Matrix turnZ;
    gfx::Matrix turnY;
    gfx::Matrix move;
    gfx::MatrixRotationZ(&turnZ, pitch);
    gfx::MatrixRotationY(&turnY, -yaw);
    gfx::MatrixTranslation(&move, from.x, from.y, from.z);
    // The product applies left to right: pitch about Z, then yaw about Y, then the move. Both
    // turns happen about the origin, so the graphic's own origin lands exactly on the firing
    // point.
    return turnZ * turnY * move;
}

// With a target, the end point is read as an offset in the target's frame and is turned into a
// world point by Aim; without one it is the world point itself. The animation starts at its loop
// frame, and the graphic stays paused and hidden until OnInitialize, so a shot waiting in a chain
// is not seen early. The target is held by a reference until the destructor.
CGenericFireWeaponProcess::CGenericFireWeaponProcess(ISceneNode* effect, const gfx::Vec3& start, const gfx::Vec3& end,
                                                     std::string sound, ISceneNode* target)
    : CNodeProcess(kFireWeaponProcessType, effect), m_start(start), m_end(end), m_endOffset(end),
      m_sound(std::move(sound)), m_target(target), m_distance(Distance(start, end)) {
    // The sound name is the process's own copy: the caller's text may be gone when it plays.
    SetStartFromFrames(m_node, 1.0f);
    if (m_node != nullptr) {
        m_node->SetPaused(true);
        m_node->SetHidden(true);
    }
    if (m_target != nullptr) {
        m_target->AddRef();
    }
}

CGenericFireWeaponProcess::~CGenericFireWeaponProcess() {
    // Repeats what Kill does, because a process can be destroyed without having been killed.
    TakeNodeOffScene(m_node);
    if (m_target != nullptr) {
        m_target->Release();
    }
}

void CGenericFireWeaponProcess::Aim() {
    if (m_node == nullptr) {
        return;
    }
    // A moving target changes the length of the shot as well as its direction, so both are renewed
    // together. Without a target the two end points stay as constructed.
    if (m_target != nullptr) {
        m_end = NodeWorldPoint(m_target, m_endOffset);
        m_distance = Distance(m_start, m_end);
        SetLength(m_node, m_distance);
    }
    const gfx::Matrix pose = FirePose(m_start, m_end);
    m_node->SetLocalTransform(&pose);
}

void CGenericFireWeaponProcess::OnInitialize() {
    PlaySound(m_sound);
    if (m_node != nullptr) {
        SetLength(m_node, m_distance);
        m_node->SetPaused(false);
        m_node->SetHidden(false);
    }
    m_elapsed = 0.0f;
    Aim();
}

void CGenericFireWeaponProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    // The base update may already have ended the process, and then the graphic must not be touched
    // again.
    if (IsDead()) {
        return;
    }
    m_elapsed += static_cast<float>(elapsedMs) / 1000.0f;
    if (Finished(m_node) || m_elapsed > kLongestFireSeconds) {
        Kill();
        return;
    }
    Aim();
}

void CGenericFireWeaponProcess::Kill() {
    CProcess::Kill();
    TakeNodeOffScene(m_node);
}

// The flight covers the distance to the aim point less the gap between aim and impact, at 100
// units a second. With a distance of 300 and a gap of 60 it lasts 2.4 s and the animation starts
// at fraction 1 - 60/300 = 0.8. A beam always counts as 1 s. A gap longer than the distance gives
// a flight time of 0, not a negative one.
CFireWeaponProcess::CFireWeaponProcess(ISceneNode* effect, const gfx::Vec3& muzzle, const gfx::Vec3& aim,
                                       const gfx::Vec3& impact, const gfx::Vec3& muzzleOffset,
                                       const gfx::Vec3& aimOffset, bool tracking, int32_t kind, ISceneNode* firingNode,
                                       ISceneNode* targetNode, bool targetIsStarbase)
    : CNodeProcess(kFireWeaponProcessType, effect), m_muzzleOffset(muzzleOffset), m_aimOffset(aimOffset),
      m_muzzle(muzzle), m_aim(aim), m_firingNode(firingNode), m_targetNode(targetNode),
      m_distance(Distance(muzzle, aim)), m_flightTime(0.0f), m_kind(kind), m_tracking(tracking),
      m_targetIsStarbase(targetIsStarbase) {
    const float short_ = Distance(aim, impact);
    m_flightTime = kind == kFireKindBeam ? 1.0f : std::max(m_distance - short_, 0.0f) * 0.01f;
    // A shot of no length has nothing to cover: it starts at its end (never a 0/0).
    const float fraction = m_distance > 0.0f ? 1.0f - short_ / m_distance : 1.0f;
    if (m_node != nullptr) {
        m_node->SetPaused(true);
        m_node->SetHidden(true);
    }
    SetStartFromFrames(m_node, fraction);
}

CFireWeaponProcess::~CFireWeaponProcess() {
    TakeNodeOffScene(m_node);
}

float CFireWeaponProcess::GetFlightTimeLeft() const {
    // Stays at 0 once the flight time has passed; a flight of 2.4 s has 1.4 s left after 1 s.
    return std::max(m_flightTime - m_elapsed, 0.0f);
}

// Renews muzzle, aim point, length and pose, in that order, since the length depends on both
// points. If no target node is given, the last aim point is kept.
void CFireWeaponProcess::Aim() {
    if (m_node == nullptr) {
        return;
    }
    // A fixed-muzzle shot takes its muzzle position from the firing node once and keeps it; the
    // other kinds take it afresh on each call.
    if (m_firingNode != nullptr && (m_kind != kFireKindFixedMuzzle || !m_muzzleTaken)) {
        m_muzzle = NodeWorldPoint(m_firingNode, m_muzzleOffset);
        m_muzzleTaken = true;
    }
    // A tracking missile of a fleet battle aims where its target will be on its planned path when
    // it arrives; without a fleet battle, or at a starbase, it aims at the target's pose like a beam.
    CFleetCombat* battle = CFleetCombat::Current();
    gfx::Vec3 ahead, heading;
    // The battle speed scales the flight time to the motion clock: clock 10, speed 2 and a flight
    // of 1.5 s ask for the position at 13. If no path position is found, the branch below aims at
    // the node's present pose.
    if (m_tracking && m_kind != kFireKindBeam && m_kind != kFireKindFixedMuzzle && !m_targetIsStarbase &&
        m_targetNode != nullptr && battle != nullptr &&
        battle->GetShipPathPosition(m_targetNode, battle->GetMotionClock() + battle->GetSpeed() * m_flightTime, &ahead,
                                    &heading)) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        const float to[3] = {heading.x, heading.y, heading.z};
        float yaw = 0.0f, unused = 0.0f;
        DirectionToAngles(origin, to, yaw, unused);
        // The clamp keeps a heading that rounding has pushed slightly past 1 from making asin
        // return NaN.
        const float pitch = std::asin(std::clamp(heading.y, -1.0f, 1.0f));
        gfx::Matrix turn, climb, move;
        // The added 4.712389 is three quarter turns in radians.
        gfx::MatrixRotationY(&turn, -(yaw + 4.712389f));
        gfx::MatrixRotationZ(&climb, pitch);
        gfx::MatrixTranslation(&move, ahead.x, ahead.y, ahead.z);
        const gfx::Matrix pose = turn * climb * move;
        // The aim offset is a point in the target's own frame, so it is carried through the
        // predicted pose and not through the node's current one.
        gfx::Vec3TransformCoord(&m_aim, &m_aimOffset, &pose);
        const float before = m_distance;
        m_distance = Distance(m_muzzle, m_aim);
        SetLength(m_node, m_distance);
        if (IWeaponFire* fire = FireOf(m_node)) {
            // The fire value becomes the ratio of new to old distance, for example 500 / 400 =
            // 1.25. An old distance of 0 is skipped to avoid dividing by it.
            if (before > 0.0f) {
                fire->SetFireValue(m_distance / before);
            }
            fire->Release();
        }
    } else if (m_targetNode != nullptr) {
        m_aim = NodeWorldPoint(m_targetNode, m_aimOffset);
        m_distance = Distance(m_muzzle, m_aim);
        SetLength(m_node, m_distance);
    }
    const gfx::Matrix pose = FirePose(m_muzzle, m_aim);
    m_node->SetLocalTransform(&pose);
}

void CFireWeaponProcess::OnInitialize() {
    if (m_node != nullptr) {
        SetLength(m_node, m_distance);
        m_node->SetPaused(false);
        m_node->SetHidden(false);
    }
    Aim();
    // Time counts from the launch, so any wait before it does not shorten the flight time left.
    m_elapsed = 0.0f;
}

void CFireWeaponProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_elapsed += static_cast<float>(elapsedMs) / 1000.0f;
    if (Finished(m_node)) {
        Kill();
        return;
    }
    // Beams and fixed-muzzle shots follow their target on each update. Other tracking shots are
    // aimed once, in OnInitialize, so their predicted meeting point stays put during the flight.
    if (m_tracking && (m_kind == kFireKindBeam || m_kind == kFireKindFixedMuzzle) && m_node != nullptr &&
        m_firingNode != nullptr && m_targetNode != nullptr) {
        Aim();
    }
}

void CFireWeaponProcess::Kill() {
    CProcess::Kill();
    TakeNodeOffScene(m_node);
}

// Builds the shot and, if wanted, an explosion chained behind it. The result is null when the
// scene, the graphic or the fire process cannot be had; a failed explosion only leaves the shot
// without one.
SmartPtr<CProcess> CreateWeaponFireEffect(IVolleyGraphics& graphics, IScene* scene, const WeaponFireLook& look,
                                          const gfx::Vec3& from, const gfx::Vec3& to, ISceneNode* parent) {
    if (scene == nullptr) {
        return SmartPtr<CProcess>();
    }
    ISceneNode* effect = graphics.CreateWeaponFireGraphic(scene, look.model, look.fireFlag, look.startFrame,
                                                          look.holdFrame, look.endFrame);
    if (effect == nullptr) {
        return SmartPtr<CProcess>();
    }
    if (IWeaponFire* fire = FireOf(effect)) {
        // An option of -1 leaves the graphic's setting alone.
        if (look.option != -1) {
            fire->SetOption(look.option, scene);
        }
        // Widths come in hundredths: 150 becomes 1.5.
        fire->SetWidth(static_cast<float>(static_cast<int32_t>(look.width)) * 0.01f);
        fire->SetFireValue(look.fireValue);
        fire->Release();
    }
    if (ISceneNode* root = scene->GetRoot()) {
        root->AddChild(effect);
    }
    SmartPtr<CProcess> impact;
    if (!look.impactImage.empty() && GameFolders().Preferences().GetInt("GameOptions", "ShowExplosions", 1) != 0) {
        if (ISceneNode* billboard =
                CreateBitstripBillboard(scene, to, gfx::Color(1.0f, 1.0f, 1.0f, 1.0f), kImpactSize, kImpactSize,
                                        "./gfx/explosions/", look.impactImage.c_str(), kFireFramesPerSecond, false)) {
            ISceneNode* holder = parent != nullptr ? parent : scene->GetRoot();
            if (holder != nullptr) {
                holder->AddChild(billboard);
            }
            // The explosion waits unseen and paused until its process gets its turn after the
            // shot.
            billboard->SetHidden(true);
            billboard->SetPaused(true);
            impact.Reset(new (std::nothrow) CExplosionProcess(billboard, kImpactSeconds, look.impactSound));
            if (!impact) {
                TakeNodeOffScene(billboard);
            } else {
                billboard->Release();
            }
        }
    }
    SmartPtr<CProcess> fire(new (std::nothrow) CGenericFireWeaponProcess(effect, from, to, look.sound));
    // Gives up the creation reference, whether or not the process could be made.
    effect->Release();
    if (!fire) {
        // Nothing will take the graphic away: it leaves the scene now.
        if (ISceneNode* root = scene->GetRoot()) {
            root->RemoveChild(effect);
        }
        return fire;
    }
    if (impact) {
        // Linked only once the fire process exists; if that failed, the impact process is dropped
        // with its local pointer.
        fire->SetNext(impact);
    }
    return fire;
}
