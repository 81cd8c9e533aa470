// One volley shot shown: the fire from the shooter's mount to the target, where it meets the
// target's defence sphere or hull, the damage it carries and the impact's explosion and sounds.
#pragma once

#include "Foundation/Process.h"
#include "Platform/Gfx/MathTypes.h"
#include "Rendra/InterfaceIds.h"

class IVolleyGraphics;
struct WeaponShot;

// Below this share of the target's hit points a shot that meets a defence is deflected.
constexpr float kDeflectFraction = 0.3f;

// What a shot asks of a defence sphere (armour, shield or point defence); the sphere answers it
// through QueryInterface.
class IWeaponDefense : public ICoreUnknown {
public:
    // Where a shot from one world point toward another meets the sphere, in world space and in
    // the sphere's own space.
    virtual void HitTest(const gfx::Vec3& from, const gfx::Vec3& to, gfx::Vec3& worldPoint, gfx::Vec3& localPoint) = 0;
    // Shows a hit at a point of the sphere's own space.
    virtual void AddHit(const gfx::Vec3& localPoint) = 0;

protected:
    ~IWeaponDefense() = default;
};
inline constexpr CoreGuid IID_IWeaponDefense = CoreGuid::FromString("C41D7E92-0B5A-4E38-9F26-7A1B3D58E0C4");

// The shot's composite: its attack sound, and its fire process with the damage and the impact
// chained behind it. The shot's impactTime receives the fire's flight time. Null only when nothing
// at all can be made; the fire process alone when its composite cannot be made.
SmartPtr<CProcess> CreateWeaponShotEffect(IVolleyGraphics& graphics, WeaponShot& shot);
