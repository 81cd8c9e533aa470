// The shell's battle commands: a battle the model resolved between two ships, a ship and a mining
// base, or a terror star and a star system is either settled at once ("BattleType" 0) or shown on
// the galaxy map by the battle processes, with ship movement held (g_bPreventMoveShip) until the
// battle's end process lets it go. A battle that cannot be shown is settled at once and never
// leaves the hold set.
#pragma once

#include <cstdint>

class CAsteroidFieldMiningBase;
class classPlanet;
class XRObject;
class classStar;
class classStarShip;

// The two-ship battle. A fleet takes no direct damage: its members carry their own.
void UISimpleShipBattle(classStarShip* attacker, classStarShip* defender, int32_t attackerDestroyed,
                        int32_t defenderDestroyed, int32_t damageToDefender, int32_t damageToAttacker,
                        classPlanet* planet);
// Shows the battle on the map once the camera is there; settles it at once when the map view's
// scene cannot carry it.
void UIBeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender, int32_t attackerDestroyed,
                             int32_t defenderDestroyed, int32_t damageToDefender, int32_t damageToAttacker,
                             classPlanet* planet);
// The battle's result without a picture: the losers destroyed, fleets rid of their dead members
// (keeping the moves they had used), the hold released and the map told.
void UIInstantBattle(classStarShip* attacker, classStarShip* defender, int32_t attackerDestroyed,
                     int32_t defenderDestroyed, int32_t damageToDefender, int32_t damageToAttacker,
                     classPlanet* planet);

// A battle between fleets shown on the fleet battle screen: ship movement is held, the map camera
// flies to the battle when "ViewAttacks" is on, then the fleet battle popup (kind 30) is queued.
void UIFleetBattle(classStarShip* attacker, classStarShip* defender, XRObject* location, int32_t result);

// A ship's attack on a mining base, which always ends with the base demolished.
void UISimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* ship, CAsteroidFieldMiningBase* base);
void UIBeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* ship, CAsteroidFieldMiningBase* base);
void UIInstantBattleVsAsteroidFieldMiningBase(classStarShip* ship, CAsteroidFieldMiningBase* base);

// A terror star's strike on a star system, which ends in the terror star's use on it.
void UITerrorStarAttack(classStarShip* terrorStar, classStar* target);
void UIBeginTerrorStarAttack(classStarShip* terrorStar, classStar* target);
void UInstantTerrorStarAttack(classStar* target, classStarShip* terrorStar);
