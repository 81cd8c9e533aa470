// The computer players' economic sliders: spending rate, spending shares, tax rate and espionage,
// each nudged a step at a time by threshold rules. The General's rules are written out whole; the
// Crazy, Diplomat, Dividez and MinorRace run the same four stages with their own constants, the
// KeshVarin keeps a short rule set that ignores income.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Planets/Colony.h"

#include <algorithm>

using namespace ai;

namespace {

// Turns one snapshot of a civilization's finances, standing and colonies into new slider values.
// RunBudget fills a BudgetView and hands it to SpendingRules, ShareRules, TaxRules and
// EspionageRules in that order. The stages write straight into the civilization, so a later one
// sees the spending rate an earlier one left, while the figures in the view stay as first taken.
// The family value picks the constants and branches inside the shared rules. The KeshVarin's
// ManageBudget uses none of these stages and sets its values itself.
enum class BudgetFamily { General, Crazy, Diplomat, Dividez, MinorRace };

// The share of own colonies with no improvement under construction, x 100; 100 without colonies.
uint32_t IdleColonyPercent(const classCivilization& civ) {
    uint32_t colonies = 0;
    uint32_t idle = 0;
    ForEachOwnColony(civ.slotIndex, [&](classColony& colony) {
        ++colonies;
        idle += colony.GetConstructionName().empty() ? 1u : 0u;
    });
    // Integer percent: 1 idle colony of 3 gives 33. The test for no colonies also keeps the
    // division from a zero divisor.
    return colonies == 0 ? 100u : idle * 100u / colonies;
}

struct BudgetView {
    int32_t income = 0;
    int32_t expenses = 0;
    int32_t net = 0;
    int32_t T = 0;
    int32_t I = 0;
    int32_t turn = 0;
    int32_t year = kFirstYear;
    uint32_t majors = 0;
    uint32_t rank = 0;
    uint32_t techRank = 0;
    uint32_t rating = 0;
    uint32_t tech = 0;
    uint32_t own = 0;
    uint32_t enemy = 0;
    uint32_t p = 0;
};

// The nudges stack, and each test reads the rate the line before it left. For the General on turn
// 60 with a gain, treasury 6000, intelligence 40 and rate 70, four rules add one each and the rate
// ends at 74. The order therefore matters as much as the thresholds.
void SpendingRules(classCivilization& civ, const BudgetView& v, BudgetFamily f) {
    const bool crazy = f == BudgetFamily::Crazy;
    const bool diplomat = f == BudgetFamily::Diplomat;
    const bool dividezLike = f == BudgetFamily::Dividez || f == BudgetFamily::MinorRace;
    int32_t& rate = civ.spendingRate;
    const bool gaining = v.income > v.expenses;
    const bool losing = v.income < v.expenses;
    const int32_t T = v.T;
    // The conditional picks one whole test per family, since && binds tighter than ?:. Crazy
    // ignores the treasury here, and Diplomat ignores the turn.
    if (crazy ? v.turn < 35 && v.I > 60 : diplomat ? v.I > 40 && T > 1000 : v.turn < 10 && v.I > 60 && T > 1500) {
        rate = 100;
    }
    if (gaining && T > 500 && rate < 100) {
        ++rate;
    } else if (losing && rate > 40 && T < 500) {
        --rate;
    }
    if (dividezLike) {
        // For the General alone, the first ten turns force full spending, but the low-treasury
        // rules below can still take a point or two off again.
        rate += gaining && T > 300 && rate < 100 && v.enemy != 0 ? 1 : 0;
    } else if (!crazy && !diplomat && v.turn < 10) {
        rate = 100;
    }
    // These two cuts add to the loss rule above: a losing General with treasury 400 and rate 95
    // goes to 94, 93 and then 92.
    rate -= T < 1000 && rate > 90 && losing ? 1 : 0;
    rate -= T < 500 && rate > 80 ? 1 : 0;
    if (diplomat) {
        rate += T > 2000 && rate < 100 ? 1 : 0;
    } else {
        rate += T > 10000 && rate < 98 ? 1 : 0;
    }
    rate += gaining && T > 1000 && rate < 98 ? 1 : 0;
    rate += gaining && T > 5000 && rate < 80 ? 1 : 0;
    if (T > 500 && rate < 25 && gaining) {
        rate = 25;
    }
    rate += T > 1000 && rate < 80 ? 1 : 0;
    if (T > 20000 && v.I > 45) {
        rate = 100;
    }
    // The debt steps come last so that they override every raise above, and the harsher ones
    // follow the milder. A losing General at rate 50 with treasury -50 drops to 49, 45 and then
    // 20; below -400 the rate becomes 5. The Dividez and MinorRace at -150 stop at 45, because
    // their cap of 20 starts only below -200.
    if (losing && rate > 5 && T < (dividezLike ? -100 : 0)) {
        rate -= 4;
    }
    if (T < (dividezLike ? -200 : 0) && rate > 20) {
        rate = 20;
    }
    if (T < -400) {
        rate = 5;
    }
}

// Running weights for the three arguments of SetSpendingShares, not held to a total of 100 here.
// They are unsigned, so a subtraction below zero would wrap to a huge share; each one in
// ShareRules is guarded by a test that the weight is large enough.
struct Weights {
    uint32_t m = 0;
    uint32_t s = 0;
    uint32_t r = 0;
};

Weights StartingWeights(const BudgetView& v, BudgetFamily f) {
    Weights w;
    const bool option = GameOption(0) != 0;
    switch (f) {
    case BudgetFamily::General:
        // The General returns at once because its 65 already contains the 25 that the option adds
        // for the other families after the switch.
        w = {v.turn >= 40 ? 35u : 30u, 30u, option ? 65u : 40u};
        return w;
    case BudgetFamily::Crazy:
        w = v.turn < 36 ? Weights{30, 20, 50} : Weights{50, 33, 30};
        break;
    case BudgetFamily::Diplomat:
        w = v.turn < 50 ? Weights{30, 40, 50} : Weights{40, 30, 35};
        break;
    default:
        w = v.turn < 50 ? Weights{30, 30, 80} : Weights{40, 30, 30};
        break;
    }
    w.r += option ? 25 : 0;
    return w;
}

// The spending shares (stage 3); the Dividez family's threat rule may also move the rates.
void ShareRules(classCivilization& civ, const BudgetView& v, BudgetFamily f, int32_t approval) {
    const bool general = f == BudgetFamily::General;
    const bool crazy = f == BudgetFamily::Crazy;
    const bool diplomat = f == BudgetFamily::Diplomat;
    const bool dividezLike = f == BudgetFamily::Dividez || f == BudgetFamily::MinorRace;
    Weights w = StartingWeights(v, f);
    uint32_t& m = w.m;
    uint32_t& s = w.s;
    uint32_t& r = w.r;
    const uint32_t tech = v.tech;
    // From here on the weights collect additions, and a few rules assign instead. An assignment
    // discards what was gathered before it, so moving a rule across one changes the result.
    if (v.enemy > 50) {
        m += 10;
        r += crazy ? 0 : 5;
        m += diplomat && civ.colonyTargetCount > 0 ? 20 : 0;
    }
    if (v.own < v.enemy) {
        const uint32_t w2 = general || crazy ? 20 : diplomat ? 15 : 10;
        const uint32_t w3 = general ? 10 : 15;
        const uint32_t w4 = general ? 5 : 10;
        // The rating bands overlap on purpose of the sums: at rating 40 the General gains 20 + 10
        // + 5 = 35 on m, and the Crazy 20 + 15 + 10 = 45.
        m += v.rating < 50 ? w2 : 0;
        if (v.rating < 100) {
            m += w3;
            r += 5;
        }
        if (v.rating < 150) {
            m += w4;
            r += general ? 0 : 5;
        }
        // The tech bands overlap as well. At tech 40 the General's s is set to 31 and then raised
        // twice to 33, so the assignment has to come before the increments.
        if (tech < 50) {
            if (general || dividezLike) {
                s = 31;
            } else {
                s += 1;
            }
            r += general ? 5 : 20;
        }
        if (tech < 100) {
            s += 1;
            r += general ? 5 : dividezLike ? 20 : 10;
        }
        if (tech < 150) {
            s += 1;
            r += dividezLike ? 20 : 5;
        }
        if (!diplomat && tech > 300) {
            r = 5;
        }
    }
    if (diplomat) {
        r = tech > 200 ? 20 : r;
        r = tech > 300 ? 15 : r;
    }
    if (v.enemy == 0) {
        s += 5;
        r += general || crazy ? 20 : 10;
        s += v.p < 20 ? (general || crazy ? 10 : diplomat ? 30 : 40) : 0;
        r += v.rating > 150 ? (general || diplomat ? 10 : 5) : 0;
        // Steps for r at tech below 200, 150, 100 and 50, which add up: with tech 120 the General
        // gains 15 + 15 = 30, with tech 40 all four, 60.
        const std::array<uint32_t, 4> steps = general ? std::array<uint32_t, 4>{15, 15, 10, 20}
                                              : crazy ? std::array<uint32_t, 4>{5, 5, 10, 5}
                                                      : std::array<uint32_t, 4>{5, 10, 10, 10};
        r += tech < 200 ? steps[0] : 0;
        r += tech < 150 ? steps[1] : 0;
        r += tech < 100 ? steps[2] : 0;
        r += tech < 50 ? steps[3] : 0;
        s += tech > 150 && v.turn > 50 && (!crazy || v.p < 50) ? 10 : 0;
    }
    r += v.rank == 1 && v.own > 100 ? 5 : 0;
    if (diplomat && civ.GetLowestRelation() >= 5 && m > 20 && v.rating > 80) {
        m -= 15;
        r += 30;
    }
    if (v.rating > 150 && v.own > 100 && v.own > v.enemy && tech < 150) {
        r += crazy ? 10 : diplomat ? 15 : 25;
    }
    r += tech < 100 ? (general || crazy ? 15 : 10) : 0;
    if (v.rank == 1 && v.own > 200 && 2 * v.enemy < v.own) {
        if (crazy) {
            m -= m > 10 ? 10 : 0;
        } else if (m > 20) {
            m -= 20;
        }
    }
    r += v.rating > 200 ? 5 : 0;
    if (v.rank == 1 && v.own > 200) {
        r += general ? 10 : 5;
        r += v.rating > 200 && v.enemy < 100 ? (general || diplomat ? 15 : 5) : 0;
    }
    // Late in the game, many idle colonies shrink s: a weight of 40 at 70 percent idle falls to 30
    // and then 20, and above 80 percent idle it becomes 1 whatever it was.
    if (v.p > 67 && v.turn > 150) {
        s -= s > 10 ? 10 : 0;
        s -= v.p > 50 && s > 10 ? 10 : 0;
        s = v.p > 80 ? 1 : s;
    }
    if (diplomat) {
        if (v.p < 20) {
            s += v.turn > 50 ? 25 : v.turn < 50 ? 15 : 0;
        }
    } else if (dividezLike) {
        s += v.p < 50 && v.turn > 50 ? 25 : 0;
        s += v.p < 20 && v.turn < 20 ? 25 : 0;
    } else {
        s += v.p < 20 && v.turn > 50 ? (crazy ? 5 : 15) : 0;
    }
    m += civ.colonyTargetCount > 0 ? 10 : 0;
    if (v.p == 0 && v.turn > 50) {
        s += diplomat ? 10 : 25;
    } else {
        r += general || crazy ? 25 : 10;
    }
    r += v.techRank > 1 ? 5 : 0;
    // The halving is in integers: with 5 majors the limit is 2, so a tech rank of 3 gets this
    // addition on top of the 5 above.
    r += v.techRank > v.majors / 2 ? (diplomat ? 5 : 7) : 0;
    if (dividezLike) {
        m += v.rank > 1 ? 7 : 0;
    }
    m += v.rank > v.majors / 2 ? 7 : 0;
    const int32_t threat = civ.threatLevel;
    if (general) {
        // The threat steps accumulate: a level of 60 gives the General 5 + 10 + 15 + 30 = 60.
        m += (threat > 0 ? 5 : 0) + (threat > 10 ? 10 : 0) + (threat > 30 ? 15 : 0) + (threat > 50 ? 30 : 0);
    } else if (crazy || diplomat) {
        m += (threat > 0 ? 5 : 0) + (threat > 10 ? 5 : 0) + (threat > 40 ? 15 : 0) + (threat > 60 ? 15 : 0);
        if (diplomat) {
            m += v.rating < 100 ? 15 : 0;
            m += v.rating < 60 ? 15 : 0;
        }
    } else {
        m += (threat > 0 ? 10 : 0) + (threat > 10 ? 20 : 0);
        // This moves the rates before TaxRules and EspionageRules run, so both work from the
        // raised values. The spending rate rises by 2, or by 1 when the treasury is -300 or lower,
        // and may pass 100 until RunBudget clamps it.
        if (threat > 30 && v.enemy > 200 && approval > 50) {
            ++civ.spendingRate;
            ++civ.taxRate;
            civ.spendingRate += v.T > -300 ? 1 : 0;
        }
        m += (threat > 25 ? 30 : 0) + (threat > 40 ? 40 : 0) + (threat > 60 ? 55 : 0);
    }
    const auto militarism = static_cast<uint32_t>(civ.tendencies[1]);
    m += militarism != 0 ? 2 * militarism : 0;
    // The cap comes before the alignment addition, so a MinorRace weight of 140 becomes 100 and
    // can still end at 110.
    if (f == BudgetFamily::MinorRace) {
        m = std::min(m, 100u);
    }
    if (dividezLike && civ.alignmentScore < 25) {
        m += 10;
    }
    // With no current research, r is cleared after all additions, so that none of them survives.
    if (civ.currentResearch == -1) {
        r = 0;
    }
    civ.SetSpendingShares(m, s, r);
}

// As with spending, the nudges stack on the live tax rate. A General in 2230 with approval 70,
// treasury 2000, intelligence 60, spending rate 80 and tax 38 gets two raises and ends at 40.
void TaxRules(classCivilization& civ, const BudgetView& v, BudgetFamily f, int32_t approval) {
    const bool general = f == BudgetFamily::General;
    const bool crazy = f == BudgetFamily::Crazy;
    const bool diplomat = f == BudgetFamily::Diplomat;
    const bool dividezLike = f == BudgetFamily::Dividez || f == BudgetFamily::MinorRace;
    int32_t& tax = civ.taxRate;
    const int32_t rate = civ.spendingRate;
    const int32_t A = approval;
    if (crazy && v.turn < 30) {
        tax = 33;
    }
    tax += A > 55 && v.T < 1000 && civ.spendingRate < 30 && tax < 45 && v.year >= (general ? 2229 : 2230) ? 1 : 0;
    if (general) {
        tax += A > 60 && v.year >= 2229 ? 1 : 0;
    } else if (dividezLike) {
        if (A > 65 && tax < 80) {
            ++tax;
            tax += A > 90 ? 1 : 0;
        }
    } else {
        tax += A > 65 ? 1 : 0;
    }
    tax -= A < 60 && tax > 39 ? 1 : 0;
    tax += A > 80 && rate < 100 && tax < 60 ? 1 : 0;
    tax += A > 90 && rate < 100 && tax < 70 ? 1 : 0;
    tax -= A < 60 && v.T > 1000 && rate > 95 && tax > (diplomat ? 33 : 30) ? 1 : 0;
    tax += A > 55 && rate < 100 && tax < 70 && v.year >= 2229 ? 1 : 0;
    if (general) {
        tax -= A < 54 && rate > 10 && tax > 10 ? 1 : 0;
    } else if (crazy) {
        tax -= A < 40 && rate > 10 && tax > 10 ? 1 : 0;
    } else if (diplomat) {
        tax -= A < 50 && rate > 50 && tax > 30 ? 1 : 0;
        tax -= A < 80 && tax > 69 ? 3 : 0;
    } else {
        tax -= A < 54 && rate > 80 && tax > 30 ? 1 : 0;
    }
    // Low intelligence caps the tax after all approval rules. The deep-debt rule follows the cap,
    // so it can still lift 40 to 41.
    if (v.I < 50 && tax > 40) {
        tax = 40;
    }
    tax += v.T < -1000 && tax < 55 ? 1 : 0;
}

void EspionageRules(classCivilization& civ, const BudgetView& v, BudgetFamily f) {
    const bool dividezLike = f == BudgetFamily::Dividez || f == BudgetFamily::MinorRace;
    const int32_t rate = civ.spendingRate;
    const int32_t spending = civ.GetEspionageSpending();
    // The test for spending above 0 matters because the setter takes an unsigned value, and -1
    // would wrap.
    if (v.net > 0 && rate > (dividezLike ? 95 : 80)) {
        civ.SetEspionageSpending(static_cast<uint32_t>(spending + 1));
    } else if ((v.T < 1000 || rate < 80) && spending > 0) {
        civ.SetEspionageSpending(static_cast<uint32_t>(spending - 1));
    }
    const int32_t agents = civ.CountAgentsOnOwnPlanets();
    if (agents > 0) {
        // Agents on own planets raise the spending on top of the step above: 7 agents add 2 for
        // the General, 2 for the Crazy and 3 for the others. The spending is read again because
        // that step may have changed it.
        const int32_t add = f == BudgetFamily::General ? agents / 3 : f == BudgetFamily::Crazy ? 2 : agents / 2;
        civ.SetEspionageSpending(static_cast<uint32_t>(std::max(civ.GetEspionageSpending() + add, 0)));
    }
}

// The highest spending and tax rate, in percent.
constexpr int32_t kMaxBudgetRate = 100;

int32_t RunBudget(classCivilization& civ, BudgetFamily f) {
    classGalaxy* galaxy = GetGalaxy();
    BudgetView v;
    v.income = civ.CalcTourismIncome() + civ.CalcTaxIncome() + civ.CalcTradeIncome();
    v.expenses = civ.CalcTotalExpenses();
    v.net = v.income - v.expenses;
    v.T = civ.treasury;
    v.I = civ.intelligence;
    v.turn = Turn();
    v.year = Year();
    v.majors = galaxy ? static_cast<uint32_t>(galaxy->CountLivingMajorCivilizations()) : 0;
    v.rank = static_cast<uint32_t>(civ.GetStatisticRank(0));
    v.techRank = static_cast<uint32_t>(civ.GetStatisticRank(8));
    v.rating = static_cast<uint32_t>(civ.GetMilitaryStrengthRating());
    v.tech = static_cast<uint32_t>(civ.GetRelativeTechScore());
    v.own = Might(&civ);
    v.enemy = static_cast<uint32_t>(civ.enemiesMight);
    v.p = IdleColonyPercent(civ);
    // The General leaves the stored percentage untouched; only the other families record it.
    if (f != BudgetFamily::General) {
        civ.idleColonyPercent = v.p;
    }
    SpendingRules(civ, v, f);
    // Read once, before the share and tax stages move the tax rate, so both judge the same
    // approval.
    const int32_t approval = civ.GetAverageApproval();
    ShareRules(civ, v, f, approval);
    TaxRules(civ, v, f, approval);
    // Both boosts can apply: a net of 150 takes a rate of 70 to 74, a net of 80 only to 72. They
    // must precede EspionageRules, which compares the spending rate with its thresholds.
    civ.spendingRate += civ.spendingRate < 80 && v.net > 50 ? 2 : 0;
    civ.spendingRate += civ.spendingRate < 80 && v.net > 100 ? 2 : 0;
    EspionageRules(civ, v, f);
    // The rates are percentages: rules applied turn after turn (and the tax rules without an upper
    // bound) could carry them past either end, so they are kept within 0-100.
    civ.spendingRate = std::clamp(civ.spendingRate, 0, kMaxBudgetRate);
    civ.taxRate = std::clamp(civ.taxRate, 0, kMaxBudgetRate);
    return 0;
}

constexpr int32_t kLogisticsAbilityIndex = 28;

} // namespace

int32_t classAICivilization_General::ManageBudget() {
    return RunBudget(*this, BudgetFamily::General);
}
int32_t classAICivilization_Crazy::ManageBudget() {
    return RunBudget(*this, BudgetFamily::Crazy);
}
int32_t classAICivilization_Diplomat::ManageBudget() {
    return RunBudget(*this, BudgetFamily::Diplomat);
}
int32_t classAICivilization_Dividez::ManageBudget() {
    return RunBudget(*this, BudgetFamily::Dividez);
}
int32_t classAICivilization_MinorRace::ManageBudget() {
    return RunBudget(*this, BudgetFamily::MinorRace);
}

int32_t classAICivilization_KeshVarin::ManageBudget() {
    // Refilled on each call before anything reads it, so the rules below start from a full
    // treasury whatever was spent.
    treasury = 20000;
    if (Year() >= 2232) {
        SetAssignedAbility(kLogisticsAbilityIndex, 10);
    }
    uint32_t colonies = 0;
    uint32_t idle = 0;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        ++colonies;
        idle += colony.GetConstructionName().empty() ? 1u : 0u;
    });
    // The extra 1 avoids a zero divisor and lowers the percentage: 4 colonies, all idle, give 400
    // / 5 = 80. More than 90 therefore needs at least 11 colonies. With no idle colony the result
    // is 0 and the second share is 100.
    const uint32_t q = idle * 100u / (colonies + 1u);
    SetSpendingShares(50, q == 0 ? 100u : q > 90 ? 30u : 50u, 0);
    const int32_t approval = GetAverageApproval();
    if (approval > 50 && treasury < 1000 && spendingRate < 30 && taxRate < 45) {
        ++taxRate;
    } else if (approval < 60 && treasury > 1000 && spendingRate > 95 && taxRate > 30) {
        --taxRate;
    }
    // The cap follows the tax test above, which thus still sees the uncapped rate.
    spendingRate = std::min(spendingRate, 40);
    treasury = std::max(treasury, 500);
    if (treasury < -1000 && taxRate < 55) {
        ++taxRate;
    } else if (treasury > 0 && taxRate > 40) {
        --taxRate;
    }
    return 0;
}
