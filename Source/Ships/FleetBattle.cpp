// A battle with a fleet on at least one side: every armed ship fires on its own at the current
// target of the other side until that target is destroyed, damage goes straight into the member
// ships, and a side is beaten when it has no living ship left. Resolved whole in one call; the
// log written here is what the fleet battle presentation replays.
#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ComponentDef.h"
#include "Ships/Fleet.h"
#include "Ships/ShipBattleRules.h"

#include <algorithm>

namespace {
// Credited to the shooter's owner once per call of Kill. Ships finished by DecideByRating or
// Stalemate do not pass through Kill and add nothing here.
constexpr int32_t kStatShipsDestroyed = 20;
// The battle is decided by the power ratings instead of this round.
constexpr int32_t kDecisionRound = 301;

// A random value a + (b - a) x (0..10000) / 10000, drawn from the game's stream.
float RandomRange(float a, float b) {
    return a + (b - a) * static_cast<float>(RuntimeRand() % 10001) * 0.0001f;
}

// One side's working state for a single battle; the ship pointers are borrowed. members stays
// complete for the pass after the battle, while order (targets) and armed (shooters) shrink as
// RemoveDead takes ships out.
struct FleetSide {
    classStarShip* object = nullptr;
    classCivilization* civ = nullptr;
    uint32_t luck = 0;
    std::vector<classStarShip*> members;
    std::vector<classStarShip*> armed;
    std::vector<classStarShip*> order;
    // Drops as soon as a ship is destroyed, while the ship itself stays in order until RemoveDead,
    // so this can be lower than order.size() in the middle of a round.
    int32_t alive = 0;
    std::array<float, 3> attackAssist{};
    std::array<float, 3> defenceAssist{};
    // Set when a ship begins to fire, even if every roll misses. Null means that this side has
    // never fired, which Stalemate and Finish handle separately.
    classStarShip* lastShooter = nullptr;
    // This side's strength before the first shot, paid as experience to the survivors of the other
    // side.
    int32_t award = 0;
};

// Highest value first. Each value is read once before sorting so the comparison works on fixed
// numbers, and the stable sort keeps ships of equal value in their previous order.
void SortByTacticalValue(std::vector<classStarShip*>& ships) {
    std::vector<std::pair<float, classStarShip*>> rated;
    rated.reserve(ships.size());
    for (classStarShip* ship : ships) {
        rated.emplace_back(ship->GetTacticalValue(), ship);
    }
    std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < rated.size(); ++i) {
        ships[i] = rated[i].second;
    }
}

// Turns a fleet or a lone ship into the same shape, so the battle code need not tell them apart.
// Without a galaxy the civilization stays null, and ResolveBattle checks for that before using it.
FleetSide MakeSide(classStarShip* object, bool defending) {
    FleetSide side;
    side.object = object;
    classGalaxy* galaxy = GetGalaxy();
    side.civ = galaxy != nullptr ? galaxy->GetCivilization(object->GetOwner()) : nullptr;
    side.luck = BattleLuck(side.civ);
    std::vector<classStarShip*> unarmed;
    if (object->IsFleet()) {
        auto* fleet = static_cast<CFleet*>(object);
        side.members = fleet->vecMembers;
        fleet->GetArmedMembers(side.armed);
        fleet->GetUnarmedMembers(unarmed);
    } else {
        // nBattleStartDamage still holds the value from the freighter's earlier battle here,
        // because PrepareMembers overwrites it only later. With 10 base hit points and a start
        // damage of 7 it returns with 3.
        if (defending && object->IsOnTradeRoute() && object->nHitPoints <= 0) {
            // A freighter beaten before comes back with what it had left.
            object->nHitPoints = object->nBaseHitPoints - object->nBattleStartDamage;
        }
        side.members.push_back(object);
        if (object->GetAttack(-1) > 0) {
            side.armed.push_back(object);
        } else {
            unarmed.push_back(object);
        }
    }
    side.award = object->GetDefense(-1) + object->GetAttack(-1);
    SortByTacticalValue(side.armed);
    // Armed ships stand first, by falling tactical value, and unarmed ones behind them, so the
    // other side has to shoot through the escorts before it reaches the transports.
    side.order = side.armed;
    side.order.insert(side.order.end(), unarmed.begin(), unarmed.end());
    side.alive = static_cast<int32_t>(side.order.size());
    return side;
}

// Takes each ship's starting values and hands out the assists, so the side's attackAssist and
// defenceAssist must be filled beforehand. The two totals are the object's own strength plus the
// assists of every member, and feed the courage calculation.
void PrepareMembers(FleetSide& side, bool attacking, int32_t& attackTotal, int32_t& defenceTotal) {
    classStarShip* object = side.object;
    const int32_t aura = object->GetWraithAuraModifier();
    object->nBattleStartMaxHitPoints = 0;
    attackTotal = object->GetAttack(-1);
    defenceTotal = object->GetDefense(-1);
    for (classStarShip* member : side.order) {
        member->bLostLastBattle = 0;
        member->nBattleStartDamage = member->nDamage;
        member->nBattleStartMaxHitPoints = member->CalcMaxHitPoints();
        // A fleet's maximum is the sum over its members. A lone ship is its own member and was set
        // by the line above, so adding it again would double its value.
        if (member != object) {
            object->nBattleStartMaxHitPoints += member->nBattleStartMaxHitPoints;
        }
        std::array<float, 3>& attack = member->vecFleetAttackAssist;
        std::array<float, 3>& defence = member->vecFleetDefenseAssist;
        attack = side.attackAssist;
        defence = {};
        if (!object->IsStarbase()) {
            defence = side.defenceAssist;
        }
        ApplyWraithAura(defence, aura);
        // An attacking ship with this ability has its assist replaced, not raised: nAttackBonus 5
        // gives 5 in each class and adds 15 to the attack total, and a bonus of 0 still counts as
        // 1 per class.
        if (attacking && member->HasAbility(kShipAbilityDetonate)) {
            attack.fill(static_cast<float>(std::max(member->nAttackBonus, 1)));
        }
        // A defender whose defence assist outweighs its attack assist gets half of it as attack.
        // Defence 4, 2, 0 against attack 1, 1, 0 (6 over 2) makes the attack 3, 2, 0.
        if (!attacking && SumOf3(defence) > SumOf3(attack)) {
            for (size_t k = 0; k < 3; ++k) {
                attack[k] += defence[k] / 2.0f;
            }
        }
        attackTotal += static_cast<int32_t>(SumOf3(attack));
        defenceTotal += static_cast<int32_t>(SumOf3(defence));
    }
}

// Fires the volleys and keeps the state of the shot in progress: the current target, its defence
// pools and the log entry being gathered. The sides are held by reference, so losses show at once
// in ResolveBattle's own a and d.
class FleetBattle {
public:
    FleetBattle(classStarShip& log, FleetSide& a, FleetSide& d) : m_log(log), m_a(a), m_d(d) {}

    // One side's ships fire in turn at the first ship of the other side's order and on.
    void Volley(FleetSide& shooters, FleetSide& targets, bool firstRound) {
        if (targets.order.empty()) {
            return;
        }
        m_targetIndex = 0;
        m_target = targets.order.front();
        ComputePools(targets);
        // Shooters are not checked for hit points. A ship destroyed earlier in the round still
        // fires back as long as RemoveDead has not yet taken it out of armed.
        for (classStarShip* shooter : shooters.armed) {
            // The target is dead here only when Kill has wrapped round to a ship already
            // destroyed; the remaining shooters then have nothing to fire at.
            if (m_target->nHitPoints <= 0) {
                continue;
            }
            FireShip(*shooter, shooters, targets, firstRound);
        }
    }

    // Ships without hit points leave the order and the armed list and lose their bonuses.
    static void RemoveDead(FleetSide& side) {
        // Switches the bonuses off as a side effect of the test. ResolveBattle switches them on
        // again for all members after the battle.
        auto dead = [](classStarShip* ship) {
            if (ship->nHitPoints < 1) {
                ship->SetBonusesActive(0);
                return true;
            }
            return false;
        };
        side.order.erase(std::remove_if(side.order.begin(), side.order.end(), dead), side.order.end());
        side.armed.erase(std::remove_if(side.armed.begin(), side.armed.end(), dead), side.armed.end());
    }

    void DecideByRating() {
        auto rating = [](const FleetSide& side) {
            uint32_t sum = 0;
            for (const classStarShip* ship : side.armed) {
                // The sum is cut to a whole number after every ship: two ships rated 10.6 give 10,
                // then 20, not 21.
                sum = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(sum) + ship->GetPowerRating()));
            }
            return sum;
        };
        uint32_t ratingA = rating(m_a);
        uint32_t ratingD = rating(m_d);
        // A tie is broken by an about even draw: a roll of 4999 gives 4.999 and favours the
        // attacker, 7500 gives 7.5 and favours the defender.
        if (ratingA == ratingD) {
            if (RandomRange(0.0f, 10.0f) < 5.0f) {
                ++ratingA;
            } else {
                ++ratingD;
            }
        }
        FleetSide& winner = ratingA > ratingD ? m_a : m_d;
        FleetSide& loser = ratingA > ratingD ? m_d : m_a;
        // The armed ships take turns; a side without one deals every blow with its first ship.
        const bool armed = !winner.armed.empty();
        const std::vector<classStarShip*>& shooters = armed ? winner.armed : winner.order;
        if (shooters.empty()) {
            return;
        }
        size_t next = 0;
        for (classStarShip* ship : loser.order) {
            // With two armed winners and three losers the blows come from the first, the second
            // and the first again.
            classStarShip* shooter = armed ? shooters[next++ % shooters.size()] : shooters.front();
            m_log.LogDecisiveBlow(shooter, ship, ship->nHitPoints, AttackCounts(*shooter));
            // Measured against the ship's maximum, so that the clean-up after the battle finds it
            // beaten even when its maximum lies above its design's hit points.
            ship->nDamage = ship->CalcMaxHitPoints();
            ship->bLostLastBattle = 1;
        }
    }

    // Both sides are out of armed ships: the side of the last shooter with the more hit points
    // keeps it at one hit point and finishes the other side's remaining ships.
    void Stalemate() {
        classStarShip* lastA = m_a.lastShooter;
        classStarShip* lastD = m_d.lastShooter;
        const int32_t baseA = lastA != nullptr ? lastA->nBaseHitPoints : 0;
        // The defender must be strictly ahead and not upgrading. With 20 base hit points on both
        // sides, or when neither side has fired, the attacker's side is the survivor.
        const bool defenderSurvives = lastD != nullptr && lastD->nUpgradeTurns <= 0 && lastD->nBaseHitPoints > baseA;
        if (defenderSurvives) {
            Finish(m_d, lastD, m_a);
        } else {
            Finish(m_a, lastA, m_d);
        }
    }

private:
    // A finishing blow has no weapon shots to count, so the log receives the ship's attack value
    // in each class instead.
    static std::array<int32_t, 3> AttackCounts(const classStarShip& ship) {
        return {ship.GetAttack(0), ship.GetAttack(1), ship.GetAttack(2)};
    }

    void Finish(FleetSide& survivor, classStarShip* last, FleetSide& beaten) {
        classStarShip* finisher = last;
        if (last != nullptr) {
            // Kill left the ship at zero, so this brings it back: 0 hit points and 20 damage
            // become 1 and 19. alive rises with it, because Kill had already counted the ship as
            // lost.
            ++last->nHitPoints;
            --last->nDamage;
            ++survivor.alive;
            // The log runs oldest first until the battle ends: the newest entry is at its end.
            std::vector<BattleLogEntry>& log = m_log.vecBattleLog;
            for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
                // The replay must agree with the revived ship, so its latest destruction is
                // rewritten as a hit one point weaker: 8 damage and destroyed becomes 7 and not
                // destroyed.
                if (entry->target == last && entry->targetDestroyed) {
                    entry->targetDestroyed = 0;
                    --entry->damage;
                    break;
                }
            }
        } else if (!survivor.order.empty()) {
            // No ship of the surviving side ever fired: its first ship finishes the battle.
            finisher = survivor.order.front();
        }
        if (finisher == nullptr) {
            return;
        }
        // RemoveDead has already run, so these are the ships still alive. Counting each one down
        // lets ResolveBattle see the side as beaten.
        for (classStarShip* ship : beaten.order) {
            m_log.LogVolley(finisher, ship, ship->nHitPoints, 1, AttackCounts(*finisher));
            ship->nDamage += ship->nHitPoints;
            ship->nHitPoints = 0;
            ship->bLostLastBattle = 1;
            --beaten.alive;
        }
    }

    // Must run each time m_target changes, since both the weapon order and the rolls use these
    // values. Defence 4, bonus 1.5 and assist 0.75 make 6.25, stored as 6.
    void ComputePools(const FleetSide& targets) {
        std::array<float, 3> bonus{};
        m_target->GetDefenseBonuses(bonus, 1, 1);
        for (int32_t c = 0; c < 3; ++c) {
            const auto k = static_cast<size_t>(c);
            m_pools[k] =
                static_cast<int32_t>(static_cast<float>(m_target->GetDefense(c)) + bonus[k] + targets.defenceAssist[k]);
        }
    }

    // Applies a positive roll to the current target; answers whether it destroyed it.
    bool Hit(classStarShip& shooter, int32_t roll) {
        // Damage stops at what the target has left: a roll of 9 on 4 hit points does 4. The log
        // total still takes the full roll.
        const int32_t damage = std::min(roll, m_target->nHitPoints);
        m_target->nDamage += damage;
        m_target->nHitPoints -= damage;
        m_target->nDamage = std::min(m_target->nDamage, m_target->CalcMaxHitPoints());
        // The shooter heals by the damage done, not by the roll. At 18 of 20 with 2 damage, a hit
        // for 4 would give 22 and -2, so it is set to 20 and 0.
        if (shooter.HasAbility(kShipAbilityVampire)) {
            shooter.nHitPoints += damage;
            shooter.nDamage -= damage;
            if (shooter.nHitPoints > shooter.CalcMaxHitPoints()) {
                shooter.nHitPoints = shooter.CalcMaxHitPoints();
                shooter.nDamage = 0;
            }
        }
        return m_target->nHitPoints <= 0;
    }

    // The target is destroyed: logged, and the next ship of the order becomes the target.
    // Answers whether that one can still be fired at.
    bool Kill(classStarShip& shooter, FleetSide& targets) {
        --targets.alive;
        m_target->bLostLastBattle = 1;
        if (classGalaxy* galaxy = GetGalaxy()) {
            galaxy->AddCivilizationStat(shooter.GetOwner(), kStatShipsDestroyed, 1);
        }
        // Logged before the counters are cleared and the target moves on, as the entry describes
        // the ship just destroyed.
        m_log.LogVolley(&shooter, m_target, m_total, 1, m_counts);
        m_target->nHitPoints = 0;
        // After the last ship the index returns to the front: of three ships it runs 0, 1, 2, 0.
        // Dead ships stay in the list during a volley, so this may land on one, and the answer is
        // then false.
        m_targetIndex = (m_targetIndex + 1) % targets.order.size();
        m_target = targets.order[m_targetIndex];
        ComputePools(targets);
        m_counts = {};
        m_total = 0;
        // The entry is written and closed; the next shot opens a new one against the new target.
        m_open = false;
        return m_target->nHitPoints >= 1;
    }

    // Rolls the ship's own weapons, then the side's assist, gathering shots at one target into one
    // log entry. A kill writes its entry in Kill, and the remaining weapons carry on at the next
    // target.
    void FireShip(classStarShip& shooter, FleetSide& side, FleetSide& targets, bool firstRound) {
        side.lastShooter = &shooter;
        std::array<float, 3> bonus{};
        shooter.GetAttackBonuses(bonus, firstRound ? 1 : 0, 1, 1);
        std::array<int32_t, 3> diff{};
        for (int32_t c = 0; c < 3; ++c) {
            diff[static_cast<size_t>(c)] = shooter.GetAttack(c) - shooter.GetBaseAttack(c);
        }
        std::vector<CComponentDef*> weapons = ShipWeapons(shooter);
        // Sorted once, against the target at the start of the ship's fire; the order is not redone
        // when a kill changes the target.
        std::sort(weapons.begin(), weapons.end(), WeaponNetStrengthGreater(m_pools));
        m_counts = {};
        m_total = 0;
        m_open = true;
        // A starbase fires its whole attack as one roll, with each class that has any attack
        // counted as one shot.
        if (shooter.IsStarbase()) {
            std::array<float, 3> attack{};
            for (int32_t c = 0; c < 3; ++c) {
                const auto k = static_cast<size_t>(c);
                attack[k] = static_cast<float>(shooter.GetAttack(c)) + bonus[k];
                m_counts[k] = attack[k] > 0.0f ? 1 : 0;
            }
            const int32_t roll = RollClassDamage(attack, m_pools[0], m_pools[1], m_pools[2], side.luck);
            m_total += roll;
            if (roll > 0 && Hit(shooter, roll) && !Kill(shooter, targets)) {
                return;
            }
        } else {
            std::array<bool, 3> first{true, true, true};
            for (CComponentDef* weapon : weapons) {
                if (weapon == nullptr) {
                    continue;
                }
                const auto k = static_cast<size_t>(std::clamp(weapon->GetWeaponClass(), 0, 2));
                m_open = true;
                ++m_counts[k];
                int32_t extra = 0;
                // The attack above the base value and the bonuses belong to the ship, so only the
                // first weapon of each class carries them. Attack 12, base 9 and bonus 1.5 give
                // that weapon 4 extra and the others none.
                if (first[k]) {
                    extra = static_cast<int32_t>(static_cast<float>(diff[k]) + bonus[k]);
                    first[k] = false;
                }
                const int32_t roll = RollWeaponDamage(weapon, extra, m_pools[0], m_pools[1], m_pools[2], side.luck);
                m_total += roll;
                if (roll > 0 && Hit(shooter, roll) && !Kill(shooter, targets)) {
                    return;
                }
            }
        }
        // The assist is rolled again for every ship that fires and may strike a new target if the
        // ship's own weapons destroyed the first one.
        if (m_target->nHitPoints > 0 && SumOf3(side.attackAssist) > 0.0f) {
            m_open = true;
            for (size_t k = 0; k < 3; ++k) {
                if (side.attackAssist[k] != 0.0f) {
                    ++m_counts[k];
                }
            }
            const int32_t roll = RollClassDamage(side.attackAssist, m_pools[0], m_pools[1], m_pools[2], side.luck);
            m_total += roll;
            if (roll > 0 && Hit(shooter, roll)) {
                Kill(shooter, targets);
                return;
            }
        }
        // Still closed when the last shot was a kill, which would otherwise be followed by an
        // empty entry. A ship that missed with everything is logged with a total of 0.
        if (m_open) {
            m_log.LogVolley(&shooter, m_target, m_total, 0, m_counts);
        }
    }

    classStarShip& m_log;
    FleetSide& m_a;
    FleetSide& m_d;
    classStarShip* m_target = nullptr;
    size_t m_targetIndex = 0;
    std::array<int32_t, 3> m_pools{};
    std::array<int32_t, 3> m_counts{};
    int32_t m_total = 0;
    bool m_open = false;
};
} // namespace

// Prepares both sides, fights the rounds, then settles experience, damage and the result. The log
// goes to the fleet on which this is called, whichever side it fights for.
int32_t CFleet::ResolveBattle(classStarShip* attacker, classStarShip* defender) {
    if (attacker == nullptr || defender == nullptr) {
        return kBattleAttackerSurvives;
    }
    attacker->ClearBattleLog();
    defender->ClearBattleLog();
    FleetSide a = MakeSide(attacker, false);
    FleetSide d = MakeSide(defender, true);
    bool warriorFirstStrike = HasWarriorFirstStrike(a.civ);
    if (a.order.empty() || d.order.empty()) {
        return kBattleBothSurvive;
    }
    for (FleetSide* side : {&a, &d}) {
        side->attackAssist = side->object->GetStarbaseAttackAssist();
        side->defenceAssist = side->object->GetStarbaseDefenseAssist();
        const float sum = SumOf3(side->defenceAssist);
        const int32_t aura = side->object->GetWraithAuraModifier();
        // The sum is taken before the loop, so every class gains the same amount: 6, 3, 1 with an
        // aura of 20 becomes 8, 5, 3.
        for (float& value : side->defenceAssist) {
            value += sum * static_cast<float>(aura) / 100.0f;
        }
    }
    int32_t attackA = 0;
    int32_t defenceA = 0;
    int32_t attackD = 0;
    int32_t defenceD = 0;
    PrepareMembers(a, true, attackA, defenceA);
    PrepareMembers(d, false, attackD, defenceD);
    if (a.civ != nullptr && d.civ != nullptr) {
        const int32_t courageA =
            a.civ->CalcCourageBonus(attackA, defenceA, attacker->nHitPoints, attackD, defenceD, defender->nHitPoints);
        const int32_t courageD =
            d.civ->CalcCourageBonus(attackD, defenceD, defender->nHitPoints, attackA, defenceA, attacker->nHitPoints);
        DebugMessage("***Attacker %s has courage bonus %ld\n***Defender %s has courage bonus %ld.", a.civ->name.c_str(),
                     static_cast<long>(courageA), d.civ->name.c_str(), static_cast<long>(courageD));
    }

    FleetBattle battle(*this, a, d);
    // If neither side has an armed ship no round is fought, and both keep the ships they came
    // with.
    if (!a.armed.empty() || !d.armed.empty()) {
        for (int32_t round = 1;; ++round) {
            if (round == 2) {
                LogSecondRound(attacker, defender);
            }
            if (round == kDecisionRound) {
                battle.DecideByRating();
                break;
            }
            battle.Volley(a, d, round == 1);
            const bool firstStrike = warriorFirstStrike;
            // With the first strike, defenders destroyed in round one are removed before they can
            // answer. Otherwise both volleys are fired before the dead of either side leave. The
            // flag is cleared below, so it holds for one round.
            if (firstStrike) {
                FleetBattle::RemoveDead(d);
            }
            battle.Volley(d, a, false);
            FleetBattle::RemoveDead(a);
            if (!firstStrike) {
                FleetBattle::RemoveDead(d);
            }
            warriorFirstStrike = false;
            // Tested before the alive counts, because Stalemate may bring a ship back and change
            // them.
            if (a.armed.empty() && d.armed.empty()) {
                battle.Stalemate();
                break;
            }
            if (a.alive <= 0 || d.alive <= 0) {
                break;
            }
        }
    }

    if (defender->IsOnTradeRoute() && defender->IsDestroyed()) {
        // Kill may already have counted the freighter, leaving -1; the tests below use <= 0 and
        // accept that.
        --d.alive;
        defender->nHitPoints = -1;
    }
    // From here the newest entry comes first. Finish searches from the end for the newest one, so
    // this must wait until the rounds are over.
    std::reverse(vecBattleLog.begin(), vecBattleLog.end());
    for (FleetSide* side : {&a, &d}) {
        const int32_t award = side == &a ? d.award : a.award;
        // Runs over the full member list, since ships removed during the battle also need their
        // bonuses back. Experience is the other side's starting strength and goes only to ships
        // with hit points left.
        for (classStarShip* member : side->members) {
            member->SetBonusesActive(1);
            if (member->nHitPoints > 0) {
                member->AddExperience(award);
            }
            // Judged by the maximum at the start of the battle, then set to the current one. If
            // that was 20 and is now 25, a ship with 20 damage is raised to 25 and does not seem
            // to have 5 left.
            if (member->nBattleStartMaxHitPoints - member->nDamage < 1) {
                member->nDamage = member->CalcMaxHitPoints();
            }
        }
    }
    // Checked first, so if both sides are wiped out the attacker counts as destroyed.
    if (a.alive <= 0) {
        attacker->nHitPoints = 0;
        return kBattleAttackerDestroyed;
    }
    if (d.alive <= 0) {
        defender->nHitPoints = 0;
        return kBattleAttackerSurvives;
    }
    return kBattleBothSurvive;
}
