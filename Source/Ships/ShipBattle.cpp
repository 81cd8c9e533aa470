// A battle between two ships, resolved whole in one call before anything is shown: the damage
// rolls the fleet battle shares, the rounds, the decision of a battle that lasts too long, the
// projection of a battle between computer players, the battle log the presentation replays, and
// the hand-over to the presentation.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Rules/SuperAbilities.h"
#include "Ships/Fleet.h"
#include "Ships/ShipBattleRules.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kStatBattlesWon = 20;
constexpr int32_t kStoryDefenderOfPlanetLost = 85;
// A real battle is decided by rating after this round; a projected one after kLastProjectedRound.
constexpr int32_t kLastRound = 50;
// The averages in ResolveBattle divide by a literal 5, so this number cannot be changed alone.
constexpr int32_t kProjectFromRound = 5;
constexpr int32_t kLastProjectedRound = 55;

// The divisor must be positive, which the callers check before they draw.
int32_t BattleDraw(int32_t n) {
    return RuntimeRand() % n;
}

// The guaranteed share of an attack value: luck / 100, at most all of it.
float LuckShare(uint32_t luck) {
    return std::min(static_cast<float>(luck) / 100.0f, 1.0f);
}

// The attack roll of a value; false (nothing drawn) when its range is not positive.
bool AttackRoll(int32_t value, uint32_t luck, int32_t& roll) {
    // With value 10 and luck 25 the low end is 2 and the range 9, so the roll falls between 2 and
    // 10. At luck 100 or more the low end equals the value and the roll is always the full value.
    const int32_t low = std::max(static_cast<int32_t>(static_cast<float>(value) * LuckShare(luck)), 0);
    const int32_t range = value - low + 1;
    if (range <= 0) {
        roll = 0;
        return false;
    }
    roll = low + BattleDraw(range);
    return true;
}

// The pool of the weapon's own class counts fully, the other two only by the root of a draw on
// their sum. With 8 in its own pool and 9 in the others, the most it can give is 3 + 8 = 11.
int32_t DefenceRoll(const std::array<int32_t*, 3>& pools, int32_t weaponClass) {
    const int32_t own = *pools[static_cast<size_t>(weaponClass)];
    int32_t others = 0;
    for (int32_t c = 0; c < 3; ++c) {
        if (c != weaponClass) {
            others += *pools[static_cast<size_t>(c)];
        }
    }
    // Drawn before the own pool is tested, so a random number can be used up even when the answer
    // is 0.
    const int32_t r = others + 1 > 0 ? BattleDraw(others + 1) : 0;
    if (own + 1 <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::sqrt(static_cast<float>(r))) + BattleDraw(own + 1);
}

// Wears down the pool matching the weapon, or the larger of the other two once that one is empty.
// What exceeds a pool is lost: 10 against a pool of 3 leaves 0 and does not touch the others.
void Deplete(const std::array<int32_t*, 3>& pools, int32_t weaponClass, int32_t amount, bool ownTestNonZero = false) {
    int32_t& own = *pools[static_cast<size_t>(weaponClass)];
    // The non-zero form also catches a negative pool, which the next line then raises to 0.
    if (ownTestNonZero ? own != 0 : own > 0) {
        own = std::max(own - amount, 0);
        return;
    }
    // Picks the two remaining classes: 1 and 2 for class 0, 0 and 2 for class 1, 0 and 1 for class
    // 2.
    const int32_t low = weaponClass == 0 ? 1 : 0;
    const int32_t high = weaponClass == 2 ? 1 : 2;
    int32_t& a = *pools[static_cast<size_t>(low)];
    int32_t& b = *pools[static_cast<size_t>(high)];
    int32_t* hit = nullptr;
    if (a > b) {
        hit = &a;
    } else if (b > a) {
        hit = &b;
    } else {
        hit = BattleDraw(100) > 50 ? &a : &b;
    }
    *hit = std::max(*hit - amount, 0);
}
} // namespace

// The pools are changed in the caller, so each weapon fired weakens the defence the next one
// meets.
int32_t RollWeaponDamage(CComponentDef* weapon, int32_t extraAttack, int32_t& pool0, int32_t& pool1, int32_t& pool2,
                         uint32_t luck) {
    if (weapon == nullptr) {
        return 0;
    }
    const int32_t weaponClass = std::clamp(weapon->GetWeaponClass(), 0, 2);
    int32_t attack = 0;
    // An attack below 1 ends here, with no defence drawn and no pool worn down.
    if (!AttackRoll(weapon->GetStrength() + extraAttack, luck, attack) || attack < 1) {
        return 0;
    }
    const std::array<int32_t*, 3> pools{&pool0, &pool1, &pool2};
    const int32_t defence = DefenceRoll(pools, weaponClass);
    // The whole attack comes off the pool, not just the part stopped: attack 9 against defence 4
    // does 5 damage and still wears off 9.
    Deplete(pools, weaponClass, attack);
    return std::max(0, attack - defence);
}

// Rolls the three classes together: all attacks, then all defences, and only then the wear. Every
// class therefore meets the full pools, unlike separate weapons fired through RollWeaponDamage.
int32_t RollClassDamage(const std::array<float, 3>& attack, int32_t& pool0, int32_t& pool1, int32_t& pool2,
                        uint32_t luck) {
    std::array<int32_t, 3> rolls{};
    // The order of this loop and the next decides which random number goes to which class;
    // changing it changes the result for the same sequence.
    for (int32_t c : {1, 0, 2}) {
        AttackRoll(static_cast<int32_t>(attack[static_cast<size_t>(c)]), luck, rolls[static_cast<size_t>(c)]);
    }
    const std::array<int32_t*, 3> pools{&pool0, &pool1, &pool2};
    std::array<int32_t, 3> defences{};
    for (int32_t c : {2, 1, 0}) {
        defences[static_cast<size_t>(c)] = DefenceRoll(pools, c);
    }
    int32_t damage = 0;
    for (size_t c = 0; c < 3; ++c) {
        // Each class is cut at 0 on its own, so spare defence in one does not help another: rolls
        // 5, 0, 9 against 8, 2, 4 do 5 damage.
        damage += std::max(0, rolls[c] - defences[c]);
    }
    for (int32_t c : {0, 1, 2}) {
        Deplete(pools, c, rolls[static_cast<size_t>(c)], c == 1);
    }
    return damage;
}

// Works out the highest defence roll for each class, by the same rule as DefenceRoll. Defences 4,
// 9, 7 give 4 + 4 = 8, then 12 and 10 after the fractions are cut.
WeaponNetStrengthGreater::WeaponNetStrengthGreater(const std::array<int32_t, 3>& d) {
    const auto f = [](int32_t v) { return static_cast<float>(v); };
    effective[0] = static_cast<int32_t>(f(d[0]) + std::sqrt(f(d[2] + d[1])));
    effective[1] = static_cast<int32_t>(f(d[1]) + std::sqrt(f(d[2] + d[0])));
    effective[2] = static_cast<int32_t>(f(d[2]) + std::sqrt(f(d[0] + d[1])));
}

int32_t WeaponNetStrengthGreater::NetStrength(const CComponentDef* weapon) const {
    const int32_t weaponClass = weapon->GetWeaponClass();
    // A class outside 0 to 2 meets no defence and is ranked by its strength alone.
    const int32_t defence = weaponClass >= 0 && weaponClass < 3 ? effective[static_cast<size_t>(weaponClass)] : 0;
    return weapon->GetStrength() - defence;
}

bool WeaponNetStrengthGreater::operator()(const CComponentDef* a, const CComponentDef* b) const {
    // Null weapons go last. Two nulls must also answer false, because std::sort needs an ordering
    // in which nothing comes before itself.
    if (a == nullptr) {
        return false;
    }
    if (b == nullptr) {
        return true;
    }
    // Strict ordering for the sort: greater net strength first (equal weapons keep no fixed order).
    return NetStrength(a) > NetStrength(b);
}

// ----------------------------------------------------------------------------------------------
// Helpers shared with the fleet battle

uint32_t BattleLuck(const classCivilization* civ) {
    // Negative luck gives no guaranteed share (read without sign it would have been full luck).
    return civ != nullptr ? static_cast<uint32_t>(std::max(civ->GetAbilityBonus(kBattleLuckAbility), 0)) : 0u;
}

bool HasWarriorFirstStrike(const classCivilization* civ) {
    return civ != nullptr && civ->GetSuperAbility() == kSuperAbilityWarrior;
}

std::vector<CComponentDef*> ShipWeapons(const classStarShip& ship) {
    std::vector<CComponentDef*> weapons;
    if (ship.pShipType != nullptr) {
        ship.pShipType->GetComponentsOfClass(weapons, kComponentWeapon);
    }
    return weapons;
}

void ApplyWraithAura(std::array<float, 3>& defence, int32_t modifier) {
    // The sum is taken before the loop changes anything. With -10 and values 10, 20, 30 it is 60,
    // so each loses 6 and then 1 more, leaving 3, 13, 23.
    const float sum = defence[0] + defence[1] + defence[2];
    for (float& value : defence) {
        value += sum * static_cast<float>(modifier) / 100.0f;
        // The extra point makes the aura count even when all three values are 0.
        if (modifier > 0) {
            value += 1.0f;
        } else if (modifier < 0) {
            value -= 1.0f;
        }
    }
}

float SumOf3(const std::array<float, 3>& values) {
    return values[0] + values[1] + values[2];
}

namespace {
// One side of a ship battle and what it keeps between rounds.
struct BattleSide {
    classStarShip* ship = nullptr;
    classCivilization* civ = nullptr;
    uint32_t luck = 0;
    int32_t maxHp = 0;
    // Working copy of the ship's hit points. It can run ahead of the ship's own field, and the end
    // of ResolveBattle goes by this one.
    int32_t hp = 0;
    int32_t damage = 0;
    std::array<float, 3> attackAssist{};
    std::array<float, 3> defenceAssist{};
    std::array<float, 3> attackBonus{};
    std::array<float, 3> defenceBonus{};
    // Attack per class beyond the base attack; Fire gives it to the first weapon of that class.
    std::array<int32_t, 3> diff{};
    std::vector<CComponentDef*> weapons;
    bool starbase = false;
    int32_t total = 0;
    // Shots per class in the present round, passed on to the battle log.
    std::array<int32_t, 3> fired{};
};

// Whole-number defence per class from the ship, its bonuses and its assistance. The three are
// added before the fraction is cut: 5 + 1.5 + 1.8 gives 8.
std::array<int32_t, 3> PoolsAgainst(const BattleSide& target) {
    std::array<int32_t, 3> pools{};
    for (int32_t c = 0; c < 3; ++c) {
        const auto k = static_cast<size_t>(c);
        pools[k] = static_cast<int32_t>(static_cast<float>(target.ship->GetDefense(c)) + target.defenceBonus[k] +
                                        target.defenceAssist[k]);
    }
    return pools;
}

// One side's fire at the other for a round; answers the damage rolled.
int32_t Fire(BattleSide& shooter, const BattleSide& target) {
    // Fresh pools for each call, so wear lasts for one side's fire in one round and never carries
    // over.
    std::array<int32_t, 3> pools = PoolsAgainst(target);
    shooter.fired = {};
    int32_t damage = 0;
    // A starbase fires its class totals as one roll; other ships fire weapon by weapon in sorted
    // order, each at what the earlier ones left of the pools.
    if (shooter.starbase) {
        std::array<float, 3> attack{};
        for (int32_t c = 0; c < 3; ++c) {
            const auto k = static_cast<size_t>(c);
            attack[k] = static_cast<float>(shooter.ship->GetAttack(c)) + shooter.attackBonus[k];
            shooter.fired[k] = attack[k] != 0.0f ? 1 : 0;
        }
        damage = RollClassDamage(attack, pools[0], pools[1], pools[2], shooter.luck);
    } else {
        std::array<bool, 3> first{true, true, true};
        for (CComponentDef* weapon : shooter.weapons) {
            if (weapon == nullptr) {
                continue;
            }
            const int32_t c = std::clamp(weapon->GetWeaponClass(), 0, 2);
            const auto k = static_cast<size_t>(c);
            ++shooter.fired[k];
            int32_t extra = 0;
            // The attack that belongs to no single weapon is added once per class. Without this
            // flag, every further weapon would count it again.
            if (first[k]) {
                extra = static_cast<int32_t>(static_cast<float>(shooter.diff[k]) + shooter.attackBonus[k]);
                first[k] = false;
            }
            damage += RollWeaponDamage(weapon, extra, pools[0], pools[1], pools[2], shooter.luck);
        }
    }
    // Assistance fires last, at pools the ship's own fire has already worn down.
    if (SumOf3(shooter.attackAssist) > 0.0f) {
        for (size_t k = 0; k < 3; ++k) {
            if (shooter.attackAssist[k] != 0.0f) {
                ++shooter.fired[k];
            }
        }
        damage += RollClassDamage(shooter.attackAssist, pools[0], pools[1], pools[2], shooter.luck);
    }
    return damage;
}

// Gathers what stays the same through the battle, and also writes the starting damage and maximum
// into the ship itself.
BattleSide PrepareSide(classStarShip* ship) {
    BattleSide side;
    side.ship = ship;
    classGalaxy* galaxy = GetGalaxy();
    side.civ = galaxy != nullptr ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    side.luck = BattleLuck(side.civ);
    side.maxHp = ship->CalcMaxHitPoints();
    side.hp = ship->nHitPoints;
    side.damage = ship->nDamage;
    ship->nBattleStartDamage = side.damage;
    ship->nBattleStartMaxHitPoints = side.maxHp;
    side.attackAssist = ship->GetStarbaseAttackAssist();
    // A starbase gets no defence assistance, but the aura below can still move its zeros by one
    // point.
    side.defenceAssist = ship->IsStarbase() ? std::array<float, 3>{} : ship->GetStarbaseDefenseAssist();
    ApplyWraithAura(side.defenceAssist, ship->GetWraithAuraModifier());
    side.weapons = ShipWeapons(*ship);
    return side;
}

// Decides a battle that lasted too long by the two power ratings; ties go to the defender.
void DecideByRating(classStarShip& log, BattleSide& a, BattleSide& d, int32_t roundDamageA, int32_t roundDamageD,
                    bool projected) {
    const auto ratingA = static_cast<uint32_t>(static_cast<int32_t>(a.ship->GetPowerRating()));
    const auto ratingD = static_cast<uint32_t>(static_cast<int32_t>(d.ship->GetPowerRating()));
    // Ratings are compared as unsigned whole numbers, so a difference in the fraction alone is a
    // tie.
    BattleSide& winner = ratingA > ratingD ? a : d;
    BattleSide& loser = ratingA > ratingD ? d : a;
    // In a real battle this round's volleys are not logged separately, so their damage is added: 4
    // rolled and 6 hit points left make a blow of 10. Projected volleys are already in the log, so
    // only the rest counts.
    const int32_t blow = projected ? loser.hp : (ratingA > ratingD ? roundDamageA : roundDamageD) + loser.hp;
    log.LogDecisiveBlow(winner.ship, loser.ship, blow, winner.fired);
    loser.ship->nHitPoints = 0;
    loser.hp = 0;
}
} // namespace

// Runs on the ship that keeps the battle log. Each round works on the two side records and copies
// them to the ships; the result, experience and statistics follow once the loop has ended. A
// missing ship counts as an attacker's win with nothing changed.
int32_t classStarShip::ResolveBattle(classStarShip* attacker, classStarShip* defender) {
    if (attacker == nullptr || defender == nullptr) {
        return kBattleAttackerSurvives;
    }
    classGalaxy* galaxy = GetGalaxy();
    const bool noHuman = attacker->GetOwner() != g_currentPlayer && defender->GetOwner() != g_currentPlayer;
    BattleSide a = PrepareSide(attacker);
    BattleSide d = PrepareSide(defender);
    bool warriorFirstStrike = HasWarriorFirstStrike(a.civ);
    // Only the defender turns assistance round: if its defence share is the larger, half of it is
    // added to the attack share, so defence 2, 4, 6 adds 1, 2, 3.
    if (SumOf3(d.defenceAssist) > SumOf3(d.attackAssist)) {
        for (size_t k = 0; k < 3; ++k) {
            d.attackAssist[k] += d.defenceAssist[k] / 2.0f;
        }
    }
    attacker->ClearBattleLog();
    defender->ClearBattleLog();
    for (int32_t c = 0; c < 3; ++c) {
        a.diff[static_cast<size_t>(c)] = attacker->GetAttack(c) - attacker->GetBaseAttack(c);
        d.diff[static_cast<size_t>(c)] = defender->GetAttack(c) - defender->GetBaseAttack(c);
    }
    a.starbase = attacker->IsStarbase();
    d.starbase = defender->IsStarbase();
    auto defenceOf = [](const BattleSide& side) {
        std::array<int32_t, 3> values{};
        for (int32_t c = 0; c < 3; ++c) {
            values[static_cast<size_t>(c)] = static_cast<int32_t>(static_cast<float>(side.ship->GetDefense(c)) +
                                                                  side.defenceAssist[static_cast<size_t>(c)]);
        }
        return values;
    };
    // Each side's weapons are ordered against the other's defence before round 1, with the
    // strongest first, since that one meets the pools unworn. Bonuses are not known yet and do not
    // count here.
    std::sort(a.weapons.begin(), a.weapons.end(), WeaponNetStrengthGreater(defenceOf(d)));
    std::sort(d.weapons.begin(), d.weapons.end(), WeaponNetStrengthGreater(defenceOf(a)));

    const bool vampire = HasAbility(kShipAbilityVampire) != 0;
    const bool detonates = attacker->HasAbility(kShipAbilityDetonate) != 0;
    for (int32_t round = 1;; ++round) {
        if (round == 1) {
            attacker->GetAttackBonuses(a.attackBonus, 1, 1, 1);
            attacker->GetDefenseBonuses(a.defenceBonus, 1, 1);
            defender->GetAttackBonuses(d.attackBonus, 0, 1, 1);
            defender->GetDefenseBonuses(d.defenceBonus, 1, 1);
        } else if (round == 2) {
            // The first flag is 1 for the attacker in round 1 only. From here on its attack
            // bonuses are worked out without it, as the defender's were from the start.
            attacker->GetAttackBonuses(a.attackBonus, 0, 1, 1);
            LogSecondRound(attacker, defender);
        }
        bool hit = false;
        // Fire resets the counts of a side that shoots. The defender may not, and the log would
        // then repeat its shots from the round before.
        d.fired = {};
        const int32_t hpDBefore = d.hp;
        const int32_t hpABefore = a.hp;
        int32_t roundA = Fire(a, d);
        if (roundA > 0) {
            // Damage never exceeds the hit points left, so neither the log nor the healing below
            // counts more than was really taken.
            roundA = std::min(roundA, d.hp);
            d.damage += roundA;
            d.hp -= roundA;
            if (vampire) {
                // Healing equals the damage done, up to the maximum: a ship at 90 of 100 that does
                // 15 ends at 100 with no damage.
                a.hp += roundA;
                a.damage -= roundA;
                if (a.hp > a.maxHp) {
                    a.hp = a.maxHp;
                    a.damage = 0;
                }
            }
            hit = true;
        }
        int32_t roundD = 0;
        // The defender answers even when this round's fire has already destroyed it. The exception
        // is the first round against an attacker with first strike.
        const bool defenderFires = !(warriorFirstStrike && d.hp <= 0) && defender->GetAttack(-1) > 0;
        if (defenderFires) {
            roundD = Fire(d, a);
            if (roundD > 0) {
                roundD = std::min(roundD, a.hp);
                a.hp -= roundD;
                a.damage += roundD;
                hit = true;
            }
        }
        warriorFirstStrike = false;
        defender->nHitPoints = d.hp;
        defender->nDamage = std::min(d.damage, d.maxHp);
        // While this ability is present, the loop leaves the attacker's own fields alone and only
        // its side record changes.
        if (!detonates) {
            attacker->nHitPoints = a.hp;
            attacker->nDamage = std::min(a.damage, a.maxHp);
        }
        // Every round must take something off someone. Without this point, two ships that cannot
        // hurt each other would fire on unchanged until the round limit.
        if (!hit) {
            d.hp -= 1;
            d.damage += 1;
            roundA = 1;
        }
        // Tested after both have fired, so round 51 is fought and then settled by rating.
        if (round > kLastRound) {
            DecideByRating(*this, a, d, roundA, roundD, false);
            break;
        }
        if (a.hp < 1 && d.hp < 1) {
            // Mutual destruction: the side with the larger maximum keeps one hit point, its damage
            // measured against that maximum.
            if (a.maxHp < d.maxHp) {
                // With 8 hit points before the round and 8 rolled, the damage shown becomes 7 and
                // the total drops by 1, which matches the one point left.
                const int32_t change = (hpDBefore - 1) - roundA;
                roundA = hpDBefore - 1;
                d.hp = 1;
                d.damage += change;
                defender->nHitPoints = 1;
                defender->nDamage = d.maxHp - 1;
            } else {
                // Equal maximums also come here, so the attacker is the one that survives a tie.
                const int32_t change = (hpABefore - 1) - roundD;
                roundD = hpABefore - 1;
                a.hp = 1;
                a.damage += change;
                if (!detonates) {
                    attacker->nHitPoints = 1;
                    attacker->nDamage = a.maxHp - 1;
                }
            }
        }
        LogVolley(attacker, defender, roundA, d.hp < 1 ? 1 : 0, a.fired);
        // A defender with no attack gets no volley in the log; one that was kept from firing gets
        // a volley of 0.
        if (defender->GetAttack(-1) > 0) {
            LogVolley(defender, attacker, defenderFires ? roundD : 0, a.hp < 1 ? 1 : 0, d.fired);
        }
        a.total += roundA;
        d.total += roundD;
        if (noHuman && round == kProjectFromRound) {
            // Between computer players the rest of the battle follows the average of five rounds.
            const auto avgA = static_cast<int32_t>(static_cast<float>(a.total) / 5.0f + 0.5f);
            // Adding one half before cutting rounds to the nearest: a total of 12 over five rounds
            // gives 2, and 13 gives 3.
            const auto avgD = static_cast<int32_t>(static_cast<float>(d.total) / 5.0f + 0.5f);
            int32_t projected = round;
            // With both averages at 0 no hit points would ever fall, so the count starts at the
            // limit and the rating decides after one more exchange.
            if (avgA == 0 && avgD == 0) {
                projected = kLastProjectedRound;
            }
            if (a.hp > 0) {
                while (d.hp > 0) {
                    ++projected;
                    d.hp -= avgA;
                    LogVolley(attacker, defender, avgA, d.hp < 1 ? 1 : 0, a.fired);
                    // The defender's average is taken off even when it has just fallen, so both
                    // sides can be lost in the same projected round.
                    a.hp -= avgD;
                    LogVolley(defender, attacker, avgD, a.hp < 1 ? 1 : 0, d.fired);
                    if (projected > kLastProjectedRound) {
                        DecideByRating(*this, a, d, 0, 0, true);
                        break;
                    }
                    if (a.hp <= 0) {
                        break;
                    }
                }
            }
            // The projection finishes the battle, so the round loop must not go on after it.
            break;
        }
        if (a.hp <= 0 || d.hp <= 0) {
            break;
        }
    }

    // Missile ships spend themselves: one that survives is gone at the end.
    if (HasAbility(kShipAbilityMissile) && a.hp > 0) {
        a.hp = 0;
        attacker->nHitPoints = 0;
        attacker->nDamage = a.maxHp;
    }
    if (defender->HasAbility(kShipAbilityMissile) && d.hp > 0) {
        d.hp = 0;
        defender->nHitPoints = 0;
        defender->nDamage = d.maxHp;
    }
    // Entries were added in the order they happened; from here on the first volley stands at the
    // end of the list.
    std::reverse(vecBattleLog.begin(), vecBattleLog.end());
    if (defender->UpdateHitPoints() > 0) {
        defender->AddExperience(defender->CalcMaxHitPoints() / 4 + attacker->GetDefense(-1) + attacker->GetAttack(-1));
    }
    // The point taken in a round without a hit, and all projected rounds, change only the side
    // record, so a lost ship gets its final values here.
    if (d.hp < 1) {
        defender->nHitPoints = 0;
        defender->nDamage = defender->CalcMaxHitPoints();
    }
    if (attacker->UpdateHitPoints() > 0) {
        attacker->AddExperience(defender->GetDefense(-1) + defender->GetAttack(-1));
    }
    if (a.hp < 1) {
        attacker->nHitPoints = 0;
        attacker->nDamage = attacker->CalcMaxHitPoints();
    }
    // Exactly one of the three results follows. When neither side has hit points left, no victory
    // is counted and neither ship is marked as having lost.
    if (a.hp > 0) {
        defender->bLostLastBattle = 1;
        classPlanet* planet = defender->pOrbitPlanet;
        // The story is recorded only when the lost defender orbited a planet that has no defences
        // of its own.
        if (planet != nullptr && !planet->HasDefenses() && galaxy != nullptr && galaxy->storyGenerator != nullptr) {
            RecordShipStory(kStoryDefenderOfPlanetLost, *planet, {defender->GetOwner(), attacker->GetOwner()}, {},
                            {planet->GetName(), defender->GetName(), attacker->GetName()});
        }
        if (galaxy != nullptr) {
            galaxy->AddCivilizationStat(attacker->GetOwner(), kStatBattlesWon, 1);
        }
        return kBattleAttackerSurvives;
    }
    if (d.hp > 0) {
        attacker->bLostLastBattle = 1;
        if (galaxy != nullptr) {
            galaxy->AddCivilizationStat(defender->GetOwner(), kStatBattlesWon, 1);
        }
        return kBattleAttackerDestroyed;
    }
    return kBattleBothDestroyed;
}

// Positive when the first ship is stronger. Attack is multiplied by the root of defence plus hit
// points plus 1: attack 10, defence 5 and 10 hit points give 10 * 4 = 40. A missing ship counts as
// 0.
int32_t classStarShip::CompareStrength(classStarShip* a, classStarShip* b) {
    auto strength = [](classStarShip* x) {
        if (x == nullptr) {
            return 0;
        }
        const float sum = static_cast<float>(x->GetDefense(-1) + x->UpdateHitPoints() + 1);
        const auto root = static_cast<float>(std::sqrt(static_cast<double>(sum)));
        return static_cast<int32_t>(static_cast<float>(x->GetAttack(-1)) * root);
    };
    return strength(a) - strength(b);
}

// Attack per point of staying power, plus fixed extras that easily outweigh it: attack 20 over 10
// points gives 2, and one positive battle rating and a driver raise that to 18.
float classStarShip::GetTacticalValue() {
    if (nHitPoints == 0) {
        return 0.0f;
    }
    const int32_t divisor = GetDefense(-1) + nHitPoints;
    // A ship with neither defence nor hit points has no ratio (it would divide by zero).
    float value = divisor != 0 ? static_cast<float>(GetAttack(-1)) / static_cast<float>(divisor) : 0.0f;
    if (pShipType != nullptr) {
        const auto& ratings = pShipType->currentStats.battleRatings;
        for (const int32_t rating : ratings) {
            if (rating > 0) {
                value += 10.0f;
            }
        }
        if (pShipType->currentStats.driverStrength > 0) {
            value += 6.0f;
        }
    }
    return value;
}

// Counts the ships in this sector, one up for each own ship against the aura and one down for each
// foreign one that casts it. Only the sign matters: two up and one down gives 10, a balance gives
// 0.
int32_t classStarShip::GetWraithAuraModifier() {
    const CSectorMapper* mapper = GetSectorMapper();
    classGalaxy* galaxy = GetGalaxy();
    if (mapper == nullptr || galaxy == nullptr) {
        return 0;
    }
    const classCivilization* own = OwnerCivilization();
    int32_t sum = 0;
    const auto range = mapper->GetShipsInSector(GetSectorKey());
    for (auto it = range.first; it != range.second; ++it) {
        auto* ship = static_cast<classStarShip*>(it->second);
        if (ship == nullptr || ship->IsDestroyed() || !ship->IsActive()) {
            continue;
        }
        classCivilization* owner = galaxy->GetCivilization(ship->GetOwner());
        if (owner == nullptr) {
            continue;
        }
        // A ship counts only while its owner can build its type, so having the ability is not
        // enough.
        const bool buildable = ship->pShipType != nullptr && owner->CanBuildShipType(ship->pShipType);
        if (ship->GetOwner() == GetOwner()) {
            if (ship->HasAbility(kShipAbilityAntiWraith) && buildable) {
                ++sum;
            }
        } else if (ship->HasAbility(kShipAbilityWraith) && buildable &&
                   (own == nullptr || owner->GetRelation(GetOwner()) < 9)) {
            --sum;
        }
    }
    return sum > 0 ? 10 : (sum < 0 ? -10 : 0);
}

void classStarShip::LogSecondRound(classStarShip* attacker, classStarShip* defender) {
    vecBattleLog.push_back(BattleLogEntry{kBattleLogSecondRound, attacker, defender, 0, 0, {}});
}

void classStarShip::LogVolley(classStarShip* shooter, classStarShip* target, int32_t damage, int32_t targetDestroyed,
                              const std::array<int32_t, 3>& fired) {
    vecBattleLog.push_back(BattleLogEntry{kBattleLogVolley, shooter, target, damage,
                                          static_cast<uint8_t>(targetDestroyed ? 1 : 0), fired});
}

void classStarShip::LogDecisiveBlow(classStarShip* shooter, classStarShip* target, int32_t damage,
                                    const std::array<int32_t, 3>& fired) {
    vecBattleLog.push_back(BattleLogEntry{kBattleLogDecisiveBlow, shooter, target, damage, 1, fired});
}

void classStarShip::EndShownBattle() {
    // Cleared before the notice goes out, so those who receive it no longer find the ship in a
    // battle.
    pBattle = 0;
    if (IsDestroyed() != 0) {
        Notify(kNoticeDestroyed);
    }
}

void classStarShip::ClearBattleLog() {
    // Swapping with an empty vector also gives the memory back, which clear() need not do.
    std::vector<BattleLogEntry>().swap(vecBattleLog);
}

void classStarShip::CopyBattleLog(const classStarShip& other) {
    // Replaces what this ship had logged; nothing is appended.
    vecBattleLog = other.vecBattleLog;
}
