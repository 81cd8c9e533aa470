// A volley's shot: fire, defence hit, damage and impact.
#include "Battles/Scenes/WeaponShotEffect.h"

#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/ShipVolley.h"
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Graphics/WeaponEffectProperties.h"
#include "Rendra/BillboardQuad.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rules/ComponentDef.h"
#include "Ships/StarShip.h"

#include <new>
#include <string>

namespace {
// Builds the process chain that shows one volley shot. CreateWeaponShotEffect first settles where
// the shot lands, then builds what follows the fire, then the fire itself, and chains the two so
// that damage and impact wait for the fire to end. The landing points from MeetDefense feed both
// halves, so fire and explosion agree on the same spot. The attack sound and that chain are
// attached to one composite. Each process may fail to be made, and the rest is then joined up
// without it.
constexpr float kImpactFramesPerSecond = 30.0f;

SmartPtr<CProcess> Sound(const std::string& name) {
    return SmartPtr<CProcess>(new (std::nothrow) CPlaySoundProcess(name, 0));
}

// Where the shot lands: on the defence sphere when the target has one of the weapon's class, with
// the deflection of a shot that carries too little damage.
struct ShotPoints {
    gfx::Vec3 impact;
    gfx::Vec3 aim;
    gfx::Vec3 aimOffset;
    gfx::Vec3 attachedImpact;
    bool deflected = false;
};

// Starts from a plain hit on the target point and changes it only when a defence is involved. A
// share below kDeflectFraction moves the impact to the sphere: 0.25 is deflected, while exactly
// 0.3 goes through to the target point although the sphere still shows the hit.
ShotPoints MeetDefense(const WeaponShot& shot) {
    ShotPoints points{shot.targetPoint, shot.targetPoint, shot.aimOffset, shot.aimOffset, false};
    if (shot.defenseKind == kDefenseNone) {
        return points;
    }
    // World starts as the target point, so the impact stays there when no sphere answers the
    // interface.
    gfx::Vec3 world = shot.targetPoint;
    gfx::Vec3 local;
    IWeaponDefense* defense = nullptr;
    if (shot.defense != nullptr &&
        shot.defense->QueryInterface(IID_IWeaponDefense, reinterpret_cast<void**>(&defense)) && defense != nullptr) {
        defense->HitTest(shot.firingPoint, shot.targetPoint, world, local);
        defense->AddHit(local);
        defense->Release();
    }
    points.impact = world;
    if (shot.hitFraction < kDeflectFraction) {
        points.deflected = true;
        points.attachedImpact = local;
        // A beam is drawn only as far as the sphere. Other weapon classes keep aiming at the
        // target point, and their impact point alone marks where the sphere is met.
        if (shot.component != nullptr && shot.component->GetWeaponClass() == kWeaponBeam) {
            points.aim = world;
            points.aimOffset = local;
        }
    } else {
        points.impact = shot.targetPoint;
    }
    return points;
}

// The impact's billboard, hidden and paused until its explosion starts: riding on the target
// node at the attached impact position, or standing on the scene at the impact point.
ISceneNode* ImpactBillboard(const WeaponShot& shot, const ShotPoints& points) {
    // Returning null here also drops the explosion process and the sound it would carry, since
    // ImpactExplosion makes nothing without a billboard.
    if (shot.impactImage.empty() || shot.scene == nullptr ||
        GameFolders().Preferences().GetInt("GameOptions", "ShowExplosions", 1) == 0) {
        return nullptr;
    }
    // The position must match the parent chosen below: an offset in the target node's space when
    // attached, a world point under the scene root otherwise.
    const bool attached = shot.presentationKind != 0 && shot.targetNode != nullptr;
    ISceneNode* billboard = CreateBitstripBillboard(
        shot.scene, attached ? points.attachedImpact : points.impact, gfx::Color(1.0f, 1.0f, 1.0f, 1.0f), kImpactSize,
        kImpactSize, "./gfx/explosions/", shot.impactImage.c_str(), kImpactFramesPerSecond, false);
    if (billboard == nullptr) {
        return nullptr;
    }
    ISceneNode* holder = attached ? shot.targetNode : shot.scene->GetRoot();
    if (holder != nullptr) {
        holder->AddChild(billboard);
    }
    billboard->SetTransparent(true);
    billboard->SetHidden(true);
    billboard->SetPaused(true);
    return billboard;
}

// The impact's explosion holding its billboard; without the process the billboard leaves the
// scene at once.
SmartPtr<CProcess> ImpactExplosion(ISceneNode* billboard, std::string sound, const WeaponShot& shot) {
    if (billboard == nullptr) {
        return SmartPtr<CProcess>();
    }
    SmartPtr<CProcess> explosion(new (std::nothrow) CExplosionProcess(billboard, kImpactSeconds, std::move(sound),
                                                                      shot.value != 0, shot.target));
    // The reference from creating the billboard is given up here once the process exists; from
    // then on the billboard belongs to the process and its parent node.
    if (explosion) {
        billboard->Release();
    } else {
        TakeNodeOffScene(billboard);
    }
    return explosion;
}

// What follows the fire: the damage and the impact, the deflection, or the impact alone.
SmartPtr<CProcess> AfterFire(IVolleyGraphics& graphics, const WeaponShot& shot, const ShotPoints& points) {
    const std::string explosionSound = ShotExplosionSound(shot.component);
    // Damage takes precedence over deflection: a share of 0.25 is both deflected and damaging, so
    // it takes the damage branch and keeps the explosion sound.
    const bool damage = shot.hitFraction > 0.0f && shot.damagedShip != nullptr;
    // A deflection without damage is heard through its own sound, its impact silent.
    const bool deflectedOnly = !damage && points.deflected;
    SmartPtr<CProcess> impact =
        ImpactExplosion(ImpactBillboard(shot, points), deflectedOnly ? std::string() : explosionSound, shot);
    if (damage) {
        // The cast drops the fraction: 10 starting hit points at a share of 0.25 give 2.5, applied
        // as 2.
        const int32_t hitPoints =
            static_cast<int32_t>(static_cast<float>(shot.damagedShip->nBattleStartMaxHitPoints) * shot.hitFraction);
        SmartPtr<CProcess> apply(new (std::nothrow) CApplyDamageProcess(
            &graphics, shot.damagedShip, hitPoints, static_cast<int16_t>(shot.targetHardpoint), 0, shot.targetNode));
        if (!apply) {
            return impact;
        }
        // The impact waits behind the damage, giving the order fire, damage, explosion.
        if (impact) {
            apply->SetNext(impact);
        }
        return apply;
    }
    if (deflectedOnly) {
        SmartPtr<CProcess> deflect = Sound(ShotDeflectSound(shot.component));
        if (!impact) {
            return deflect;
        }
        // The composite lets the deflection sound and the silent explosion run side by side;
        // chaining them would make one wait for the other.
        SmartPtr<CProcess> both(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
        if (!both) {
            return impact;
        }
        auto* group = static_cast<CCompositeProcess*>(both.Get());
        group->Attach(impact);
        if (deflect) {
            group->Attach(deflect);
        }
        return both;
    }
    return impact;
}
} // namespace

SmartPtr<CProcess> CreateWeaponShotEffect(IVolleyGraphics& graphics, WeaponShot& shot) {
    // Reset first, so a shot whose fire cannot be made reports a flight time of zero.
    shot.impactTime = 0.0f;
    SmartPtr<CProcess> head(new (std::nothrow) CCompositeProcess(kCompositeProcessType));
    // Casting a null head gives a null composite, which later serves as the test for whether the
    // composite was made.
    auto* composite = static_cast<CCompositeProcess*>(head.Get());

    // Only the attack sound depends on this test; the shot is built in full even when its shooter
    // is off the player's screen.
    const bool heard = shot.value == 0 || shot.shooter == nullptr || shot.shooter->CheckOnScreen(g_currentPlayer) != 0;
    if (composite != nullptr && heard) {
        if (SmartPtr<CProcess> attack = Sound(ShotAttackSound(shot.component))) {
            composite->Attach(attack);
        }
    }

    const ShotPoints points = MeetDefense(shot);
    // Built before the fire and independent of it, so the damage is still there to be applied if
    // the graphic or its process fails.
    SmartPtr<CProcess> after = AfterFire(graphics, shot, points);

    SmartPtr<CProcess> fire;
    if (ISceneNode* graphic = shot.scene != nullptr ? graphics.CreateWeaponFireGraphic(
                                                          shot.scene, shot.model, shot.beam, shot.launchFrame,
                                                          shot.impactFrame, shot.frameCount)
                                                    : nullptr) {
        if (ISceneNode* root = shot.scene->GetRoot()) {
            root->AddChild(graphic);
        }
        IWeaponFire* look = nullptr;
        if (graphic->QueryInterface(IID_IWeaponFire, reinterpret_cast<void**>(&look)) && look != nullptr) {
            look->SetWidth(static_cast<float>(shot.widthPercent) * 0.01f);
            // QueryInterface handed out a reference of its own, so it is released separately from
            // the graphic's.
            look->Release();
        }
        const int32_t kind = shot.component != nullptr ? shot.component->GetBehavior() : 0;
        const bool starbase = shot.target != nullptr && shot.target->IsStarbase();
        // The aim and impact points differ for a deflected projectile: it aims at the target point
        // but meets the sphere earlier. For a deflected beam both are the sphere point.
        fire.Reset(new (std::nothrow) CFireWeaponProcess(
            graphic, shot.firingPoint, points.aim, points.impact, shot.muzzleOffset, points.aimOffset,
            shot.presentationKind != 0, kind, shot.shooterNode, shot.targetNode, starbase));
        if (fire) {
            // Read now because the caller needs the time before the process has run.
            shot.impactTime = static_cast<CFireWeaponProcess*>(fire.Get())->GetFlightTime();
            graphic->Release();
        } else {
            TakeNodeOffScene(graphic);
        }
    }
    // Without its fire the shot still lands: the damage and impact follow at once.
    SmartPtr<CProcess> shotHead = fire ? fire : after;
    if (fire && after) {
        fire->SetNext(after);
    }
    // Without the composite the attack sound is lost, but the fire and its damage are still handed
    // back.
    if (composite == nullptr) {
        return shotHead;
    }
    if (shotHead) {
        composite->Attach(shotHead);
    }
    return head;
}
