// A weapon's battle look and sounds read from its component definition, with fixed defaults, and
// the choice of the component a shot is drawn with.
#pragma once

#include <cstddef>
#include <cstdint>

class CComponentDef;
class classStarShip;

// Copies the "Explosion" texture name (or "exp_01.png") into the buffer, cut to its size; 0 when
// there is no buffer.
int32_t GetWeaponExplosionTexture(const CComponentDef* component, char* buffer, size_t size);
// The projectile model: the component's "Animation" (null when it has none), "Miniballs.x" without
// a component.
const char* GetWeaponAnimation(const CComponentDef* component);
// The shot's frames: 1, 30 and 30 for a component lacking them; 1 each without a component.
int32_t GetWeaponLaunchFrame(const CComponentDef* component);
int32_t GetWeaponImpactFrame(const CComponentDef* component);
int32_t GetWeaponFrameCount(const CComponentDef* component);
// The width scale in percent; a missing or stored 0 reads 100.
int32_t GetWeaponScaleWidthPercent(const CComponentDef* component);

const char* GetWeaponAttackSound(const CComponentDef& component);
// One of "ExplosionSound2..0": the draw modulo 3 picks where to start, and a missing name falls
// back to the lower numbers; "BATTLE_EXPLOSION_SMALL" when none of them is there. The draw comes
// from the caller's own random stream.
const char* GetWeaponExplosionSound(const CComponentDef& component, int32_t randomDraw);
const char* GetWeaponDeflectSound(const CComponentDef& component);

// The weapon of the class with the greatest strength in the ship's design (the first on a tie);
// null without a ship, a design or such a weapon.
const CComponentDef* FindStrongestWeapon(int32_t weaponClass, const classStarShip* ship);
// The class's stand-in weapon ("ParticleBeam" for beams, "Sparrow" for missiles, else
// "Miniballs0"), else the default weapon.
const CComponentDef* FindWeaponComponentForClass(int32_t weaponClass);
// The weapon named "Miniballs0", or null.
const CComponentDef* FindDefaultWeaponComponent();
