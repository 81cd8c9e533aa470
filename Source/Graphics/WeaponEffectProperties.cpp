// Weapon effect properties: reads of a weapon component's battle look and sounds by name with
// fixed defaults, and the stand-in weapons of a class.
#include "Graphics/WeaponEffectProperties.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int32_t kEffectBeamClass = 1;
constexpr int32_t kEffectMissileClass = 2;
constexpr int32_t kExplosionSoundCount = 3;
constexpr const char* kDefaultWeaponName = "Miniballs0";

// The first weapon component whose name matches without regard to case (the list is by name).
const CComponentDef* FindWeaponByName(const char* name) {
    std::vector<CComponentDef*> weapons;
    GetComponentsOfClass(kComponentWeapon, weapons);
    for (const CComponentDef* weapon : weapons) {
        // strcasecmp needs two real strings, so unnamed weapons are skipped here and the caller
        // must pass a non-null name.
        if (weapon != nullptr && weapon->GetName() != nullptr && strcasecmp(weapon->GetName(), name) == 0) {
            return weapon;
        }
    }
    return nullptr;
}
} // namespace

int32_t GetWeaponExplosionTexture(const CComponentDef* component, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const char* name = component != nullptr ? component->GetString("Explosion", "exp_01.png") : "exp_01.png";
    // The "%s" keeps percent signs in a name from being read as a format. A name that is too long
    // is cut to size - 1 characters, still terminated, and still counts as success.
    std::snprintf(buffer, size, "%s", name);
    return 1;
}

const char* GetWeaponAnimation(const CComponentDef* component) {
    return component != nullptr ? component->GetValue("Animation") : "Miniballs.x";
}

int32_t GetWeaponLaunchFrame(const CComponentDef* component) {
    return component != nullptr ? component->GetInt("LaunchFrame", 1) : 1;
}

int32_t GetWeaponImpactFrame(const CComponentDef* component) {
    return component != nullptr ? component->GetInt("ImpactFrame", 30) : 1;
}

int32_t GetWeaponFrameCount(const CComponentDef* component) {
    return component != nullptr ? component->GetInt("FrameCount", 30) : 1;
}

int32_t GetWeaponScaleWidthPercent(const CComponentDef* component) {
    const int32_t percent = component != nullptr ? component->GetInt("ScaleWidthPercent", 100) : 100;
    // A width of 0 would flatten the drawn shot to nothing; other values pass through unchanged.
    return percent == 0 ? 100 : percent;
}

const char* GetWeaponAttackSound(const CComponentDef& component) {
    return component.GetString("AttackSound", "BATTLE_DEFAULT_ATTACK");
}

const char* GetWeaponExplosionSound(const CComponentDef& component, int32_t randomDraw) {
    // The remainder takes the draw's sign in C++, so adding 3 and reducing again keeps the start
    // in 0..2: a draw of -7 gives -1, then 2.
    const int32_t start = (randomDraw % kExplosionSoundCount + kExplosionSoundCount) % kExplosionSoundCount;
    // The search only goes down. A start of 2 tries 2, 1, 0, while a start of 0 tries just
    // "ExplosionSound0", even if a higher number is defined.
    for (int32_t k = start; k >= 0; --k) {
        char key[32];
        std::snprintf(key, sizeof(key), "ExplosionSound%d", static_cast<int>(k));
        if (const char* sound = component.GetValue(key)) {
            return sound;
        }
    }
    return "BATTLE_EXPLOSION_SMALL";
}

const char* GetWeaponDeflectSound(const CComponentDef& component) {
    return component.GetString("DeflectSound", "BATTLE_DEFAULT_DEFLECT");
}

const CComponentDef* FindStrongestWeapon(int32_t weaponClass, const classStarShip* ship) {
    if (ship == nullptr || ship->pShipType == nullptr) {
        return nullptr;
    }
    const CComponentDef* strongest = nullptr;
    for (const CComponentDef* component : ship->pShipType->GetComponents()) {
        if (component == nullptr || component->GetClass() != kComponentWeapon ||
            component->GetWeaponClass() != weaponClass) {
            continue;
        }
        // The strict comparison keeps the earlier of equals: strengths 40, 60, 60 give the second
        // component. The null test lets the first match in whatever its strength.
        if (strongest == nullptr || component->GetStrength() > strongest->GetStrength()) {
            strongest = component;
        }
    }
    return strongest;
}

const CComponentDef* FindWeaponComponentForClass(int32_t weaponClass) {
    const char* name = weaponClass == kEffectBeamClass      ? "ParticleBeam"
                       : weaponClass == kEffectMissileClass ? "Sparrow"
                                                            : kDefaultWeaponName;
    if (const CComponentDef* weapon = FindWeaponByName(name)) {
        return weapon;
    }
    return FindDefaultWeaponComponent();
}

const CComponentDef* FindDefaultWeaponComponent() {
    return FindWeaponByName(kDefaultWeaponName);
}
