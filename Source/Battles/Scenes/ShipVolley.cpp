// Building a ship volley: shot counts per weapon class, random hardpoint orders, timings, damage
// shares and the target's defence spheres.
#include "Battles/Scenes/ShipVolley.h"
#include "Battles/Scenes/WeaponShotEffect.h"

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Foundation/DebugLog.h"
#include "Graphics/WeaponEffectProperties.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {
// The classes in the order they fire.
constexpr std::array<int32_t, 3> kFiringOrder = {kWeaponBeam, kWeaponMissile, kWeaponMassDriver};
// Each class counts its own offset from 0, so the classes overlap. The fourth shot of a class
// waits 150 ms plus a random 0 to 99.
constexpr int32_t kShotSpacingMs = 50;
constexpr float kDefenseSeconds = 2.0f;
constexpr float kShieldDelayFactor = 166.7f;
constexpr float kDefenseLeadMs = 300.0f;
// Room for the longest explosion file name the data may give.
constexpr size_t kMaxExplosionImageName = 260;

// A shuffle from the back: each place swaps with a random one at or before it, so every index
// appears exactly once. It draws count - 1 numbers from the presentation stream, and none for 0 or
// 1 entries.
std::vector<int32_t> RandomOrder(size_t count) {
    std::vector<int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = count; i > 1; --i) {
        std::swap(order[i - 1], order[static_cast<size_t>(PresentationRand()) % i]);
    }
    return order;
}

// The strongest weapon of the class in the ship's design (for a fleet, its first member's).
const CComponentDef* DesignWeapon(classStarShip* ship, int32_t weaponClass) {
    if (auto* fleet = dynamic_cast<CFleet*>(ship)) {
        ship = fleet->GetMembers().empty() ? nullptr : fleet->GetMembers().front();
    }
    return FindStrongestWeapon(weaponClass, ship);
}

// The weapon a shot is fired with: the one mounted at the frame, else the design's strongest of
// the class (for substitute frames or a starbase's attack assistance, else the class's stand-in).
// False when the shot is skipped.
bool ShotComponent(IVolleyGraphics& graphics, classStarShip* shooter, ISceneNode* shooterNode, int32_t frameIndex,
                   int32_t weaponClass, bool substitute, float attackAssist, const CComponentDef*& component) {
    component = graphics.GetMountedWeapon(shooterNode, frameIndex);
    if (component != nullptr) {
        return true;
    }
    const CComponentDef* design = DesignWeapon(shooter, weaponClass);
    if (substitute || attackAssist > 0.0f) {
        component = design != nullptr ? design : FindWeaponComponentForClass(weaponClass);
        return true;
    }
    component = design;
    return design != nullptr;
}

// The component's weapon-fire look: model, frames, width and impact image.
void SetShotLook(WeaponShot& shot, const CComponentDef* component) {
    const char* model = GetWeaponAnimation(component);
    // A null name becomes an empty string, since a std::string cannot be made from null.
    // DoShipVolley reads an empty model as a shot without an effect.
    shot.model = model != nullptr ? model : "";
    shot.launchFrame = GetWeaponLaunchFrame(component);
    shot.impactFrame = GetWeaponImpactFrame(component);
    shot.frameCount = GetWeaponFrameCount(component);
    shot.widthPercent = GetWeaponScaleWidthPercent(component);
    char image[kMaxExplosionImageName];
    GetWeaponExplosionTexture(component, image, sizeof(image));
    shot.impactImage = image;
    // The rules data names a file of the explosions folder, never a path out of it.
    if (shot.impactImage.empty() || shot.impactImage.find_first_of("/\\:") != std::string::npos ||
        shot.impactImage.find("..") != std::string::npos) {
        DebugMessage("WARNING: DoShipVolley: explosion image \"%s\" is not a plain file name",
                     shot.impactImage.c_str());
        shot.impactImage = "exp_01.png";
    }
}

// Each class's weapon frames; a class without any whose attack (with assistance) is not 0 fires
// from the ship's hardpoint frames instead (substitute frames).
void CollectWeaponFrames(IVolleyGraphics& graphics, classStarShip* shooter, ISceneNode* shooterNode,
                         std::array<std::vector<ShipGraphicFrame>, 3>& weapons, std::array<bool, 3>& substitute) {
    // Assistance counts here too: a ship with attack 0 and assistance 2 still fires from its
    // hardpoints, while 0 and 0 leave the list empty and the class silent. The substitute flag can
    // be set with a list that stayed empty, so the shot counts test the size as well.
    const std::array<float, 3> attackAssist = shooter->GetStarbaseAttackAssist();
    for (int32_t c : kFiringOrder) {
        auto& list = weapons[static_cast<size_t>(c)];
        graphics.GetWeaponHardpoints(shooterNode, c, list);
        if (list.empty() && static_cast<float>(shooter->GetAttack(c)) + attackAssist[static_cast<size_t>(c)] != 0.0f) {
            graphics.GetHardpointFrames(shooterNode, list);
            substitute[static_cast<size_t>(c)] = true;
        }
    }
}

// Anything under 1 ms, negative values included, becomes 0 before the cast, because a negative
// float has no defined unsigned value. The fraction of larger values is cut off.
SmartPtr<CProcess> DelayThen(float ms, const SmartPtr<CProcess>& next) {
    const float whole = ms < 1.0f ? 0.0f : ms;
    SmartPtr<CProcess> delay(new CDelayProcess(static_cast<uint32_t>(whole)));
    if (next) {
        delay->SetNext(next);
    }
    return delay;
}
} // namespace

std::string ShotAttackSound(const CComponentDef* component) {
    return component != nullptr ? GetWeaponAttackSound(*component) : "BATTLE_DEFAULT_ATTACK";
}

std::string ShotExplosionSound(const CComponentDef* component) {
    // Drawn before the null test, so the stream moves on by one number with or without a
    // component, and the draws after it stay the same.
    const int32_t draw = PresentationRand();
    return component != nullptr ? GetWeaponExplosionSound(*component, draw) : "BATTLE_EXPLOSION_SMALL";
}

std::string ShotDeflectSound(const CComponentDef* component) {
    return component != nullptr ? GetWeaponDeflectSound(*component) : "BATTLE_DEFAULT_DEFLECT";
}

// Collects the frames on both sides, shuffles them, settles the shots per class, then attaches one
// delay per shot to a composite, with the shot's effect chained behind it. The defence spheres
// come last because their delays need an impact time from the shots. Null comes back when a ship
// or node is missing, when either side has no frames, or when no class has a shot; endTime is then
// 0.
SmartPtr<CProcess> DoShipVolley(IVolleyGraphics& graphics, int32_t presentationKind, IScene* scene,
                                classStarShip* shooter, ISceneNode* shooterNode, classStarShip* target,
                                ISceneNode* targetNode, int32_t damage, float* endTime, int32_t value,
                                int32_t secondKind, float targetScale, const VolleyValues& values) {
    (void)secondKind;
    if (endTime != nullptr) {
        *endTime = 0.0f;
    }
    if (shooter == nullptr || shooterNode == nullptr || target == nullptr || targetNode == nullptr) {
        return SmartPtr<CProcess>();
    }
    std::array<std::vector<ShipGraphicFrame>, 3> weapons;
    std::array<bool, 3> substitute{};
    CollectWeaponFrames(graphics, shooter, shooterNode, weapons, substitute);
    std::vector<ShipGraphicFrame> targets;
    graphics.GetHardpointFrames(targetNode, targets);
    const std::array<float, 3> attackAssist = shooter->GetStarbaseAttackAssist();
    const std::array<float, 3> defenseAssist = target->GetStarbaseDefenseAssist();
    if (std::all_of(weapons.begin(), weapons.end(), [](const auto& list) { return list.empty(); }) || targets.empty()) {
        return SmartPtr<CProcess>();
    }
    std::array<std::vector<int32_t>, 3> orders;
    for (int32_t c : kFiringOrder) {
        orders[static_cast<size_t>(c)] = RandomOrder(weapons[static_cast<size_t>(c)].size());
    }
    // One target order serves all three classes, so shot i of every class aims at the same
    // hardpoint.
    const std::vector<int32_t> targetOrder = RandomOrder(targets.size());

    // Shots per class.
    std::array<int32_t, 3> shots{};
    // A starbase takes the class value as its count, and the firing loop caps it by the frames
    // there are. Substitute frames give a single shot, however many hardpoints stand in.
    const bool starbase = shooter->IsStarbase();
    for (int32_t c : kFiringOrder) {
        const auto index = static_cast<size_t>(c);
        const int32_t classValue = values.ForClass(c);
        const auto count = static_cast<int32_t>(weapons[index].size());
        if (starbase) {
            shots[index] = classValue;
        } else if (substitute[index]) {
            shots[index] = count > 0 ? 1 : 0;
        } else {
            // With 6 weapon frames, 4 target frames and a value of 5, m is 4 and 5 / 2 is 2, so
            // two shots are fired. A value of 1 halves to 0 and is raised to one shot below.
            const int32_t m = std::min(count, static_cast<int32_t>(targets.size()));
            shots[index] = std::min(m, classValue / 2);
            if (classValue >= 1 && count > 0 && shots[index] == 0) {
                shots[index] = 1;
            }
        }
    }
    const int32_t total = shots[0] + shots[1] + shots[2];
    // Also keeps the division by total below from being one by 0.
    if (total < 1) {
        return SmartPtr<CProcess>();
    }
    SmartPtr<CProcess> volley(new CCompositeProcess(kCompositeProcessType));
    auto* composite = static_cast<CCompositeProcess*>(volley.Get());
    // Whole-number division; the shot that brings fired up to total takes what is left. Damage 10
    // over 3 shots gives 3, 3 and then 10 - 6 = 4.
    const int32_t damagePerShot = damage / total;
    const int32_t maxHitPoints = target->nBattleStartMaxHitPoints;
    std::array<ISceneNode*, 3> defenses{};
    int32_t fired = 0;
    int32_t assigned = 0;
    float impactTime = 0.0f;
    float end = 0.0f;

    for (int32_t c : kFiringOrder) {
        const auto index = static_cast<size_t>(c);
        const auto& list = weapons[index];
        // The index i reads both the class's order and the shared target order, so n may not pass
        // the size of either list. This is the cap that a starbase's count relies on.
        const int32_t n =
            std::min({shots[index], static_cast<int32_t>(list.size()), static_cast<int32_t>(targets.size())});
        int32_t offsetMs = 0;
        for (int32_t i = 0; i < n; ++i, offsetMs += kShotSpacingMs) {
            const ShipGraphicFrame& weaponFrame = list[static_cast<size_t>(orders[index][static_cast<size_t>(i)])];
            const ShipGraphicFrame& targetFrame = targets[static_cast<size_t>(targetOrder[static_cast<size_t>(i)])];
            // A skipped shot still uses up its 50 ms slot, since the loop header advances the
            // offset, but it draws no random delay.
            if (weaponFrame.index < 0) {
                DebugMessage("WARNING: DoShipVolley: Attacker has no frame");
                continue;
            }
            if (targetFrame.index < 0) {
                DebugMessage("WARNING: DoShipVolley: Defender has no frame");
                continue;
            }
            const CComponentDef* component = nullptr;
            if (!ShotComponent(graphics, shooter, shooterNode, weaponFrame.index, c, substitute[index],
                               attackAssist[index], component)) {
                continue;
            }
            WeaponShot shot;
            SetShotLook(shot, component);
            // The model plays at 30 frames a second with half a second added: 45 frames make 2.0
            // s, so a shot delayed by 120 ms ends at 2.12 s.
            const float effectSeconds = static_cast<float>(shot.frameCount) / 30.0f + 0.5f;
            // The component's own class counts before the class being fired, as a mounted weapon
            // may differ from it. It picks the target's defence and the beam flag.
            const int32_t weaponClass = component != nullptr ? component->GetWeaponClass() : c;
            shot.defenseKind = kDefenseNone;
            if (weaponClass >= 0 && weaponClass < 3 &&
                static_cast<float>(target->GetDefense(weaponClass)) + defenseAssist[static_cast<size_t>(weaponClass)] >
                    0.0f) {
                shot.defenseKind = weaponClass;
                // One sphere per weapon class, made at the first shot that meets that defence and
                // shared by the later ones. The reference into defenses is what stores it for
                // them.
                ISceneNode*& defense = defenses[static_cast<size_t>(weaponClass)];
                if (defense == nullptr) {
                    // The three sizes differ so that spheres shown together do not coincide: a
                    // scale of 50 gives 49, 50 and 51.
                    const float size = weaponClass == 0   ? targetScale * 0.98f
                                       : weaponClass == 1 ? targetScale
                                                          : targetScale * 1.02f;
                    defense = graphics.CreateWeaponDefense(weaponClass, size, target, targetNode);
                }
                shot.defense = defense;
            }
            shot.beam = weaponClass == kWeaponBeam;
            const int32_t delayMs = PresentationRand() % 100 + offsetMs;
            end = std::max(end, static_cast<float>(delayMs) / 1000.0f + effectSeconds);
            SmartPtr<CProcess> delay(new CDelayProcess(static_cast<uint32_t>(delayMs)));
            // A shot without a model still attaches its delay and counts toward the end time, but
            // it takes no damage share and gets no effect.
            if (!shot.model.empty()) {
                ++fired;
                const int32_t share = fired == total ? damage - assigned : damagePerShot;
                assigned += share;
                // A target without hit points takes no share (never a division by 0).
                shot.hitFraction =
                    maxHitPoints > 0 ? static_cast<float>(share) / static_cast<float>(maxHitPoints) : 0.0f;
                shot.presentationKind = presentationKind;
                shot.scene = scene;
                shot.shooter = shooter;
                shot.shooterNode = shooterNode;
                shot.target = target;
                shot.targetNode = targetNode;
                // The firing and target points are world positions taken now, as the volley is
                // built. The local offsets go along with the nodes, so an effect can work the
                // points out again.
                shot.firingPoint = NodeWorldPoint(shooterNode, weaponFrame.local);
                shot.targetPoint = NodeWorldPoint(targetNode, targetFrame.local);
                shot.muzzleOffset = weaponFrame.local;
                shot.aimOffset = targetFrame.local;
                shot.damagedShip = target;
                shot.targetHardpoint = targetFrame.index;
                shot.component = component;
                shot.value = value;
                // The shot goes in by non-const reference, and nothing in this function sets
                // impactTime, so it must be read after this call. Each shot with a model
                // overwrites the last value, and the sphere delays below use the one that remains.
                if (SmartPtr<CProcess> effect = graphics.CreateWeaponShotEffect(shot)) {
                    delay->SetNext(effect);
                }
                impactTime = shot.impactTime;
            }
            composite->Attach(delay);
        }
    }

    // The defence spheres: the shield's delay counts the impact time at its own rate.
    if (ISceneNode* shield = defenses[kWeaponBeam]) {
        // An impact time of 3 s gives 3 * 166.7 - 300, about 200 ms; 1 s would come out negative
        // and is held at 0.
        composite->Attach(DelayThen(std::max(impactTime * kShieldDelayFactor - kDefenseLeadMs, 0.0f),
                                    SmartPtr<CProcess>(new CShipDefensesProcess(kDefenseSeconds, shield))));
    }
    // These two share one delay, so they appear together, 300 ms before the impact time: 3 s gives
    // 2700 ms.
    if (defenses[kWeaponMassDriver] != nullptr || defenses[kWeaponMissile] != nullptr) {
        SmartPtr<CProcess> group(new CCompositeProcess(kCompositeProcessType));
        for (ISceneNode* defense : {defenses[kWeaponMassDriver], defenses[kWeaponMissile]}) {
            if (defense != nullptr) {
                static_cast<CCompositeProcess*>(group.Get())
                    ->Attach(SmartPtr<CProcess>(new CShipDefensesProcess(kDefenseSeconds, defense)));
            }
        }
        composite->Attach(DelayThen(std::max(impactTime * 1000.0f - kDefenseLeadMs, 0.0f), group));
    }
    // Gives up the references this function got when it created the spheres. It comes after the
    // defence processes are built, which must hold the nodes from then on.
    for (ISceneNode* defense : defenses) {
        if (defense != nullptr) {
            defense->Release();
        }
    }
    if (endTime != nullptr) {
        *endTime = end;
    }
    return volley;
}

// The same build as DoShipVolley but with no ship as the target: no damage shares, no hit points
// and no defence spheres. The shot counts come from the frames alone. Null comes back without an
// attack, a ship or node, or any weapon frame, and endTime is then 0.
SmartPtr<CProcess> DoShipAttackAsteroidFieldMiningBase(IVolleyGraphics& graphics, IScene* scene,
                                                       classStarShip* attacker, ISceneNode* attackerNode, bool attack,
                                                       ISceneNode* baseNode, float* endTime, int32_t presentationKind) {
    if (endTime != nullptr) {
        *endTime = 0.0f;
    }
    if (attacker == nullptr || attackerNode == nullptr || baseNode == nullptr || !attack) {
        return SmartPtr<CProcess>();
    }
    std::array<std::vector<ShipGraphicFrame>, 3> weapons;
    std::array<bool, 3> substitute{};
    CollectWeaponFrames(graphics, attacker, attackerNode, weapons, substitute);
    if (std::all_of(weapons.begin(), weapons.end(), [](const auto& list) { return list.empty(); })) {
        return SmartPtr<CProcess>();
    }
    std::vector<ShipGraphicFrame> targets;
    graphics.GetModelFrames(baseNode, targets);
    // A base whose model names no frames is still hit, at its own origin. Index 0 passes the test
    // for missing frames in the loop.
    if (targets.empty()) {
        targets.push_back({0, gfx::Vec3()});
    }
    std::array<std::vector<int32_t>, 3> orders;
    for (int32_t c : kFiringOrder) {
        orders[static_cast<size_t>(c)] = RandomOrder(weapons[static_cast<size_t>(c)].size());
    }
    const std::vector<int32_t> targetOrder = RandomOrder(targets.size());
    const std::array<float, 3> attackAssist = attacker->GetStarbaseAttackAssist();
    SmartPtr<CProcess> volley(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    if (!volley) {
        return volley;
    }
    auto* composite = static_cast<CCompositeProcess*>(volley.Get());
    float end = 0.0f;
    for (int32_t c : kFiringOrder) {
        const auto index = static_cast<size_t>(c);
        const auto& list = weapons[index];
        const auto count = static_cast<int32_t>(list.size());
        // Half the weapon frames fire, but no more than there are targets: 5 frames against 3
        // targets give min(3, 2) = 2. A single frame halves to 0 and is raised to one, and
        // substitute frames always fire one.
        int32_t shots = std::min(std::min(count, static_cast<int32_t>(targets.size())), count / 2);
        if (count > 0 && (shots == 0 || substitute[index])) {
            shots = 1;
        }
        shots = std::min(shots, static_cast<int32_t>(targets.size()));
        int32_t offsetMs = 0;
        for (int32_t i = 0; i < shots; ++i, offsetMs += kShotSpacingMs) {
            const ShipGraphicFrame& weaponFrame = list[static_cast<size_t>(orders[index][static_cast<size_t>(i)])];
            const ShipGraphicFrame& targetFrame = targets[static_cast<size_t>(targetOrder[static_cast<size_t>(i)])];
            if (weaponFrame.index < 0) {
                DebugMessage("WARNING: DoShipAttackAsteroidFieldMiningBase: Attacker has no frame");
                continue;
            }
            if (targetFrame.index < 0) {
                DebugMessage("WARNING: DoShipAttackAsteroidFieldMiningBase: Defender has no frame");
                continue;
            }
            const CComponentDef* component = nullptr;
            if (!ShotComponent(graphics, attacker, attackerNode, weaponFrame.index, c, substitute[index],
                               attackAssist[index], component)) {
                continue;
            }
            WeaponShot shot;
            SetShotLook(shot, component);
            shot.presentationKind = presentationKind;
            shot.scene = scene;
            shot.shooter = attacker;
            shot.shooterNode = attackerNode;
            shot.targetNode = baseNode;
            shot.firingPoint = NodeWorldPoint(attackerNode, weaponFrame.local);
            shot.targetPoint = NodeWorldPoint(baseNode, targetFrame.local);
            shot.muzzleOffset = weaponFrame.local;
            shot.aimOffset = targetFrame.local;
            shot.component = component;
            shot.beam = (component != nullptr ? component->GetWeaponClass() : c) == kWeaponBeam;
            // The delay is drawn before the explosion sound draws its number further down.
            // Swapping the two would change what a given seed shows.
            const int32_t delayMs = PresentationRand() % 100 + offsetMs;
            end = std::max(end,
                           static_cast<float>(delayMs) / 1000.0f + static_cast<float>(shot.frameCount) / 30.0f + 0.5f);
            SmartPtr<CProcess> delay(new (std::nothrow) CDelayProcess(static_cast<uint32_t>(delayMs)));
            if (!delay) {
                continue;
            }
            // The fire effect takes a look instead of the shot, so the shot's model, image, width
            // and frames are copied over. The launch, impact and total frame counts become its
            // start, hold and end.
            WeaponFireLook look;
            look.model = shot.model;
            look.impactImage = shot.impactImage;
            look.sound = ShotAttackSound(component);
            look.impactSound = ShotExplosionSound(component);
            look.fireFlag = shot.beam;
            look.width = static_cast<float>(shot.widthPercent);
            look.startFrame = shot.launchFrame;
            look.holdFrame = shot.impactFrame;
            look.endFrame = shot.frameCount;
            // When no effect can be made, the delay is attached alone and simply runs out.
            if (SmartPtr<CProcess> fire =
                    CreateWeaponFireEffect(graphics, scene, look, shot.firingPoint, shot.targetPoint, nullptr)) {
                delay->SetNext(fire);
            }
            composite->Attach(delay);
        }
    }
    if (endTime != nullptr) {
        *endTime = end;
    }
    return volley;
}

// The base class builds it as an explosion, so the type is replaced afterwards. The sphere is
// paused and hidden at once because the volley puts this process behind a delay, and the node
// would otherwise show from the moment it was made.
CShipDefensesProcess::CShipDefensesProcess(float seconds, ISceneNode* defense)
    : CExplosionProcess(defense, seconds, std::string()) {
    SetType(kShipDefensesProcessType);
    if (defense != nullptr) {
        defense->SetPaused(true);
        defense->SetHidden(true);
    }
}

ISceneNode* IVolleyGraphics::CreateWeaponFireGraphic(IScene*, const std::string&, bool, int32_t, int32_t, int32_t) {
    return nullptr;
}
// The leading :: is needed: inside the class the plain name finds this method, which hides the
// free function.
SmartPtr<CProcess> IVolleyGraphics::CreateWeaponShotEffect(WeaponShot& shot) {
    return ::CreateWeaponShotEffect(*this, shot);
}

// With this answer a ship's break-up never sets a transparency.
bool IVolleyGraphics::IsShipGraphic(ISceneNode*) {
    return false;
}
// Clears the caller's list so that no old frames remain; the attack on a mining base then aims at
// the model's origin.
void IVolleyGraphics::GetModelFrames(ISceneNode*, std::vector<ShipGraphicFrame>& out) {
    out.clear();
}
// An empty list leaves a break-up without steps, as it needs at least two pieces; it just runs out
// its time.
void IVolleyGraphics::GetMeshPieces(ISceneNode*, std::vector<ShipGraphicPiece>& out) {
    out.clear();
}
// The damage and break-up processes call these without asking whether the graphics support them,
// so the defaults do nothing.
void IVolleyGraphics::SetTransparency(ISceneNode*, float) {}
void IVolleyGraphics::AddDamageEffect(ISceneNode*, int32_t, int32_t) {}
void IVolleyGraphics::ClearDamageEffects(ISceneNode*) {}
ISceneNode* IVolleyGraphics::CreateShockWave(IScene*) {
    return nullptr;
}
// The names and the number are ignored here, and the plain shock wave is given instead.
ISceneNode* IVolleyGraphics::CreateNamedShockWave(IScene* scene, const char*, const char*, float) {
    return CreateShockWave(scene);
}
