// How a computer civilization judges another: the relation target, the sum of nineteen factors
// each of which a personality may override (the weighing of the human player's forces is in
// HumanForces.cpp).
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Civs/Treaty.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/SuperAbilities.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace ai;

namespace {

constexpr int32_t kTargetLowest = 1;
constexpr int32_t kTargetHighest = 8;

// The relation level of one civilization toward another.
int32_t LevelToward(const classCivilization& from, const classCivilization& to) {
    return from.GetRelation(to.slotIndex);
}

// How much lower intelligence softens the military factor: 0 above 90 up to 3 at 10 or less.
uint32_t MilitarySoftness(int32_t intelligence) {
    // The inner division is whole, which makes steps: 61 to 90 gives 1, 11 to 60 gives 2. At 80
    // the quotient is 2, its root 1.41, and the result 1.
    const int32_t capped = std::clamp(intelligence, 0, 100);
    return static_cast<uint32_t>(std::floor(std::sqrt(static_cast<double>((100 - capped) / 10))));
}

// The four weakness bonuses both military factors begin with.
int32_t WeaknessBonus(uint32_t M, uint32_t Om, int32_t year) {
    // Each comparison adds 0 or 1, so the bonuses stack. With M 30, Om 100 and the year 2231 the
    // first three hold and the last fails (180 is not below 100), which gives 3.
    int32_t r = 0;
    r += Scaled(M, 1.5) < Om && year > 2228;
    r += 2 * M < Om && year > 2229;
    r += 3 * M < Om && year > 2230;
    r += 6 * M < Om && year > 2227;
    return r;
}

// The trade factor: routes at all, routes the other side runs too, and their share of the gross
// income above two bounds.
int32_t TradeFactor(classCivilization& civ, classCivilization* other, int32_t anyRoutes, int64_t lowShare,
                    int64_t highShare) {
    if (other == nullptr) {
        return 0;
    }
    // U is the value of the own routes and T adds the other side's, so T > U means that the other
    // side contributes something.
    const int64_t U = civ.GetRouteValueTo(other->slotIndex);
    const int64_t T = U + other->GetRouteValueTo(civ.slotIndex);
    // The added 1 keeps a gross income of 0 from dividing by zero. Routes worth 30 at an income of
    // 199 give 3000 / 200 = 15, above a bound of 5 but not above one of 15.
    const int64_t p = T * 100 / (static_cast<int64_t>(civ.grossIncome) + 1);
    int32_t r = 0;
    r += T != 0 ? anyRoutes : 0;
    r += T > U;
    r += p > lowShare;
    r += p > highShare;
    r += LevelToward(civ, *other) < 5 && T > U;
    return r;
}

} // namespace

// Factors that cancel out leave the middle value 5; positive sums push toward friendship, negative
// ones toward war. A sum of -7 ends at 1 and one of 6 at 8. The distance and militaristic factors
// each ask for a colony planet of their own, so they may measure different ones.
int32_t classCivilization::CalcRelationTarget(classCivilization* other) {
    int32_t sum = EvalMilitaryFactor(other);
    sum += EvalTradeFactor(other);
    sum += EvalEthicsFactor(other);
    sum += EvalDiplomacyFactor(other);
    sum += EvalFriendshipFactor(other);
    sum += EvalRacialFactor(other);
    sum += EvalMilitaristicFactor(other);
    sum += EvalInfluenceFactor(other);
    sum += EvalDistanceFactor(other);
    sum += EvalDealingsFactor(other);
    sum += EvalHelpFactor(other);
    sum += EvalIntelligenceFactor(other);
    sum += EvalOtherWarFactor(other);
    sum += EvalTrustFactor(other);
    sum += EvalFearFactor(other);
    sum += EvalTreatyFactor(other);
    sum += EvalGrudgeFactor(other);
    sum += EvalWarmongerFactor(other);
    sum += EvalAscensionFactor(other);
    return std::clamp(sum + 5, kTargetLowest, kTargetHighest);
}

// Starts from the bonuses for being weaker, then subtracts a point for each test of superiority
// that holds. The other side's might is raised by a tenth first, so a narrow lead does not count
// as one.
int32_t classCivilization::EvalMilitaryFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const uint32_t M = Might(this);
    const uint32_t Om = Scaled(Might(other), 1.1);
    const uint32_t E = CalcEnemyMight();
    const bool f = M < E;
    // Larger maps delay hostility: 12 sectors across give w = 4, so a test for years after 2227 +
    // w first holds in 2232.
    const int32_t w = SectorsAcross() / 3;
    const uint32_t k = MilitarySoftness(intelligence);
    const int32_t year = Year();
    int32_t r = WeaknessBonus(M, Om, year);
    // A civilization this small gains from its weakness but takes no deductions, whatever the
    // other's might.
    if (M < 30) {
        return r;
    }
    const bool targetIsOther = warTargetSlot == other->slotIndex;
    // With M 220, Om 100, the year 2232, w 4, high intelligence and no stronger enemies, the first
    // three deductions hold and r is -3. A militaryRating above 2 then softens it to -2.
    r -= M > Om && year > 2227;
    r -= !f && k < 2 && Scaled(Om, 1.5) < M && year > 2229;
    r -= M > 2 * Om && year > 2231;
    r -= !f && k < 3 && M > 3 * Om && year > 2229;
    r -= M > 4 * Om && year > 2229;
    r -= M > 5 * Om && year > 2227 + w;
    r -= !f && k < 3 && M > 3 * Om && year > 2228 + w;
    r -= Scaled(Om, 1.5) < M && year > 2230 + w && Scaled(M, 0.8) > E + Om;
    r -= Scaled(Om, 1.8) < M && year > 2231 + w && Scaled(M, 0.8) > E + Om;
    r -= M > 2 * Om && year > 2232 + w;
    r -= M > 8 * Om && year > 2228 + w;
    r -= k < 3 && M > 9 * Om && year > 2230 + w;
    r -= M > 5 * Om && year > 2231 + w;
    // Both deductions need a civilization that its enemies do not outmatch, and the second applies
    // only against its chosen war target.
    if (!f) {
        r -= k < 1 && M > 3 * Om && year > 2229 + w;
        r -= M > Om && year > 2229 + w && targetIsOther;
    }
    // The order matters, as each step sees the result of the one before. An r of -4 with
    // intelligence above 100 drops to -9, while an r of -8 with intelligence 50 is held at -5.
    if (militaryRating > 2 && r < -2) {
        r += 1;
    }
    if (r < -3 && intelligence > 100) {
        r -= 5;
    }
    if (r < -5 && intelligence < 60) {
        r = -5;
    }
    return r;
}

// Differs from the base rule in taking the other's might unscaled, in adding a point when its own
// enemies outmatch it, and in having no corrections at the end.
int32_t classAICivilization_Diplomat::EvalMilitaryFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const uint32_t M = Might(this);
    const uint32_t Om = Might(other);
    const uint32_t E = CalcEnemyMight();
    const bool f = M < E;
    const int32_t w = SectorsAcross() / 3;
    const uint32_t k = MilitarySoftness(intelligence);
    const int32_t year = Year();
    int32_t r = WeaknessBonus(M, Om, year);
    r += f;
    if (M < 30) {
        return r;
    }
    r -= !f && k < 2 && M > 2 * Om && year > 2229;
    r -= M > 5 * Om && year > 2229;
    r -= !f && k < 3 && M > 3 * Om && year > 2229;
    r -= M > 2 * Om && year > 2229;
    r -= M > 3 * Om && year > 2227 + w;
    r -= !f && k < 3 && M > 3 * Om && year > 2228 + w;
    r -= M > 8 * Om && year > 2228 + w;
    r -= k < 3 && M > 9 * Om && year > 2230 + w;
    r -= M > 5 * Om && year > 2231 + w;
    if (!f) {
        r -= k < 1 && M > 3 * Om && year > 2229 + w;
        r -= M > Om && year > 2229 + w && warTargetSlot == other->slotIndex;
    }
    return r;
}

// Being outmatched in existing wars raises the relation toward others. With M 100 and E 210 the
// first two tests give 2, as 210 is above 200 but not above 500.
int32_t classCivilization::EvalOtherWarFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const uint32_t E = CalcEnemyMight();
    const uint32_t M = Might(this);
    int32_t r = 0;
    if (Scaled(M, 0.9) < E) {
        r = 1;
    }
    r += E > 2 * M;
    r += E > 5 * M;
    const int32_t rel = LevelToward(*this, *other);
    const bool targetIsOther = warTargetSlot == other->slotIndex;
    if (rel <= 5) {
        const int32_t s = GetMilitaryStrengthRating();
        // Inside this block a civilization already being fought does not profit from the points
        // for enemy might, only from those for low strength.
        if (rel != kRelationWar) {
            r += E > 100;
            r += Scaled(M, 0.5) < E;
        }
        r += s < 50;
        if (rel != kRelationWar) {
            r += Scaled(Might(other) + E, 1.3) > M;
        }
        r += s < 25;
        r += !targetIsOther;
    }
    r -= targetIsOther;
    const classCivilization* human = HumanCivilization();
    if (!IsHuman(other) && human != nullptr) {
        const int32_t h = human->civsEliminated;
        // A conquering human player brings well-aligned computer civilizations closer: with four
        // eliminations and both alignments at 50 or more, all three tests hold and add 3.
        if (alignmentScore >= 50 && other->alignmentScore >= 50) {
            r += (h > 1) + (h > 2) + (h > 3);
        }
        r += h > 4;
    }
    // Only the upper end is capped; a negative result passes through.
    return std::min(r, 5);
}

int32_t classCivilization::EvalTradeFactor(classCivilization* other) {
    return TradeFactor(*this, other, 1, 5, 15);
}

// Any route is worth 2 instead of 1 here, but the share of income must exceed 10 and 33 percent
// instead of 5 and 15.
int32_t classAICivilization_Diplomat::EvalTradeFactor(classCivilization* other) {
    return TradeFactor(*this, other, 2, 10, 33);
}

// The own alignment picks one of three bands, and in the middle one, 40 to 60, only a B below 40
// matters. For A 70 against a stronger B of 20 in 2231, relation 5, r goes to -1, then -2, then
// loses 1 + 1 more and ends at -4.
int32_t classCivilization::EvalEthicsFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const int32_t A = alignmentScore;
    const int32_t B = other->alignmentScore;
    const int32_t year = Year();
    const int32_t rel = LevelToward(*this, *other);
    const bool stronger = Might(this) > Might(other);
    int32_t r = 0;
    if (A > 60) {
        if (B < 60) {
            r = -1;
        }
        if (B > 60) {
            r += 1 + (year > 2235) + (year > 2233) + (year > 2231);
        }
        r -= B < 40;
        if (B < 25) {
            r -= stronger;
            r -= 1 + (year > 2230) + (year > 2232) + (year > 2235) + (year > 2237);
        }
        if (rel > 5) {
            r -= (B < 60) + (B < 40);
        }
        if (rel < 5) {
            r += (B > 40) + (B > 60 ? 2 : 0);
            r -= other->civsEliminated > 0;
        }
    } else if (A < 40) {
        if (B > 60) {
            r = stronger ? -2 : -1;
        }
        r -= B > 40;
        r += B < 40;
        r -= B > 25;
        if (stronger && B > 25 && other->raceID == 3) {
            r -= (year > 2230) + (year > 2233) + (year > 2235);
        }
        if (B > 60) {
            r -= (year > 2232) + (year > 2229) + (year > 2230) + (year > 2233) + (year > 2237);
        }
        r -= rel > 5 && B > 60;
    } else if (B < 40) {
        r = stronger ? -2 : -1;
        if (stronger) {
            r -= (year > 2232) + (year > 2235);
        }
    }
    return r;
}

// The range is -2 to 2, with more patience for losses than for gains: 6 already gives 2, but -6
// gives only -1 and it takes -11 to reach -2.
int32_t classCivilization::EvalDealingsFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const int32_t d = dealingsBalance[static_cast<size_t>(other->slotIndex)];
    return (d > 0) + (d > 5) - (d < 0) - (d < -10);
}

int32_t classCivilization::EvalHelpFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const float h = helpReceived[static_cast<size_t>(other->slotIndex)];
    return (h > 0.0f) + (h > 1.0f);
}

// Nearness counts against the other civilization, distance in its favor. At distance 12 in 2231
// with intelligence 70, the second and third tests give -2. At distance 45 with a relation below 5
// the result is 1 + 4 = 5, before the range check.
int32_t classCivilization::EvalDistanceFactor(classCivilization* other) {
    classGalaxy* galaxy = GetGalaxy();
    if (other == nullptr || galaxy == nullptr) {
        return 0;
    }
    classPlanet* planet = other->GetRandomColonyPlanet();
    const int32_t year = Year();
    if (planet == nullptr || year <= 2227 || intelligence <= 40) {
        return 0;
    }
    const uint32_t e =
        static_cast<uint32_t>(galaxy->GetDistanceFromCivilization(slotIndex, planet->GetTileX(), planet->GetTileY()));
    const int32_t rel = LevelToward(*this, *other);
    int32_t r = 0;
    r -= e < 8;
    r -= e < 15;
    r -= e < 15 && year > 2230 && intelligence > 60;
    r += e > 30;
    r += e > 236;
    if (rel < 5) {
        r += (e > 15) + (e > 30 ? 2 : 0) + (e > 40) + (e > 60 ? 2 : 0);
    }
    // If the relation is already below 5 and the strongest ship cannot reach the other's colony,
    // two points are added.
    classStarShip* strongest = FindStrongestShip(0);
    classPlanet* first = strongest ? other->FindPlanetInColonyGroup(0) : nullptr;
    if (first != nullptr && rel < 5 &&
        !strongest->IsPositionInRange(static_cast<int32_t>(first->GetPosition().x),
                                      static_cast<int32_t>(first->GetPosition().y), false)) {
        r += 2;
    }
    return r;
}

// Counts the own colonies lying in the other's zone of control, and the alignment gap decides the
// sign. Four such colonies give 2 at a gap of 20 and -2 at a gap of 70; a gap of exactly 30 gives
// 0.
int32_t classCivilization::EvalInfluenceFactor(classCivilization* other) {
    classGalaxy* galaxy = GetGalaxy();
    if (other == nullptr || galaxy == nullptr) {
        return 0;
    }
    int32_t Z = 0;
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        classPlanet* planet = colony.planet;
        if (planet != nullptr && galaxy->GetZocOwner(planet->GetTileX(), planet->GetTileY()) == other->slotIndex) {
            ++Z;
        }
    });
    if (Z <= 0) {
        return 0;
    }
    const int32_t D = std::abs(alignmentScore - other->alignmentScore);
    int32_t r = 0;
    r += D < 30;
    r += Z > 3 && D < 30;
    r -= D > 30;
    r -= Z > 3 && D > 60;
    return r;
}

// Only subtracts, and the higher the tendency, the more tests hold. With t 6, the year 2231,
// superior might and distance 9, the result is -2, then -3 for distance and -2 for year, together
// -7.
int32_t classCivilization::EvalMilitaristicFactor(classCivilization* other) {
    classGalaxy* galaxy = GetGalaxy();
    if (other == nullptr || galaxy == nullptr) {
        return 0;
    }
    const int32_t t = tendencies[1];
    const int32_t year = Year();
    int32_t r = 0;
    r -= year > 2227 && t > 2;
    r -= year > 2228 && t > 3;
    classPlanet* planet = other->GetRandomColonyPlanet();
    if (planet != nullptr && year > 2229 && intelligence > 45 && Might(this) > Might(other) &&
        Might(this) > static_cast<uint32_t>(enemiesMight)) {
        const uint32_t d = static_cast<uint32_t>(
            galaxy->GetDistanceFromCivilization(slotIndex, planet->GetTileX(), planet->GetTileY()));
        r -= d < 10 && t > 3;
        r -= d < 15 && t > 4;
        r -= d < 20 && t > 5;
        if (d < 30) {
            r -= (year > 2229 && t > 4) + (year > 2230 && t > 5) + (year > 2231 && t > 6);
        }
    }
    return r;
}

int32_t classCivilization::EvalRacialFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    if (raceID == 4 && other->raceID == 1) {
        return Year() > 2229 ? -2 : -1;
    }
    if (raceID == 1 && other->raceID == 4) {
        return -1;
    }
    return 0;
}

// Without a recorded peaceTurn, c is 0 and t is simply the current turn. On turn 310 with relation
// 6 and fewer than two eliminations by the other, that gives 1 + 2 + 1 = 4.
int32_t classCivilization::EvalFriendshipFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const int32_t c = peaceTurn[static_cast<size_t>(other->slotIndex)];
    const int32_t t = std::abs(Turn() - c);
    const int32_t year = Year();
    const int32_t rel = LevelToward(*this, *other);
    int32_t r = 0;
    if (rel < 5) {
        r -= (year > 2232) + (year > 2234);
    }
    // The test of c against 0 keeps the early turns of a game from counting as a fresh peace.
    r -= c != 0 && t < 52;
    r += t > 200;
    if (t > 250 && other->civsEliminated < 2) {
        r += 1 + (rel < 7);
    }
    r += (t > 300) + (t > 400) + (t > 500) + (t > 600);
    return r;
}

// Compares the two diplomacy bonuses, a for this civilization and b for the other. The more
// skilled side has its own view lowered, while the less skilled one is won over.
int32_t classCivilization::EvalDiplomacyFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const uint32_t a = static_cast<uint32_t>(GetAbilityBonus(kAbilityDiplomacy));
    const uint32_t b = static_cast<uint32_t>(other->GetAbilityBonus(kAbilityDiplomacy));
    const int32_t rel = LevelToward(*this, *other);
    const int32_t year = Year();
    int32_t r = 0;
    if (rel < 5) {
        r += (Scaled(a, 1.5) < b) + (2 * a < b);
    }
    r -= rel > 5 && raceID != 0 && a > 2 * b;
    r -= a > 2 * b && year > 2227;
    r -= rel > 4 && raceID != 0 && a > 3 * b && year > 2228;
    r += Scaled(a, 1.75) < b && year > 2230;
    r += Scaled(a, 1.25) < b && year > 2227;
    r += 3 * a < b && year > 2232;
    r += 5 * a < b && year > 2234;
    // The cap comes before the Diplomat bonus, so an intelligent civilization can still reach 6
    // toward a Diplomat.
    if (intelligence >= 80 && r > 3) {
        r = 3;
    }
    if (other->GetSuperAbility() == kSuperAbilityDiplomat) {
        r += 3;
    }
    return r;
}

int32_t classCivilization::EvalIntelligenceFactor(classCivilization*) {
    return (intelligence < 30) + (intelligence < 20 && Year() > 2229);
}

// Concerns the human player alone; toward others it is 0. It starts from AssessHumanThreat and
// subtracts for superior might and for intelligence above 65, with one more point when both hold.
int32_t classCivilization::EvalTrustFactor(classCivilization* other) {
    if (other == nullptr || !IsHuman(other) || intelligence <= 15) {
        return 0;
    }
    int32_t r = AssessHumanThreat();
    const bool stronger = Might(this) > Might(other);
    r -= other->HasTechNamed("Galactic Understanding");
    r -= stronger;
    r -= stronger && statistics[4] > other->statistics[4];
    r -= intelligence > 65;
    r -= intelligence > 65 && stronger;
    return r;
}

int32_t classCivilization::EvalFearFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const int32_t n = other->civsEliminated;
    const int32_t rel = LevelToward(*this, *other);
    // C needs a stronger other side with an alignment under 50. With five eliminations, C true and
    // a relation of 6 or less, the deductions are 1 + 1 + 1 + 1 + 2 = 6; without C only the
    // relation test remains.
    const bool C = rel <= 7 && Might(other) > Might(this) && other->alignmentScore < 50;
    int32_t r = 0;
    r -= n > 1 && C;
    r -= n > 2 && C;
    r -= n > 2 && rel <= 6;
    r -= n > 3 && C;
    r -= n > 4 && C ? 2 : 0;
    return r;
}

// Either kind of treaty adds 3 once, however many there are, so the result is 0, 3 or 6.
int32_t classCivilization::EvalTreatyFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    int32_t r = 0;
    r += CountTreatiesFrom(kTreatyShareResearch, other, true) > 0 ? 3 : 0;
    r += CountTreatiesFrom(kTreatyShareEconomy, other, true) > 0 ? 3 : 0;
    return r;
}

// Each threshold passed costs a point: a grudge of 2.6 passes four of them and gives -4.
int32_t classCivilization::EvalGrudgeFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    const float g = grudge[static_cast<size_t>(other->slotIndex)];
    return -((g > 1.0f) + (g > 1.5f) + (g > 2.0f) + (g > 2.5f) + (g > 2.8f) + (g > 3.0f));
}

// Depends on this civilization alone, so it shifts its view of everyone equally: 25 gives 1, 30 to
// 50 gives 0, and 96 gives -4.
int32_t classCivilization::EvalWarmongerFactor(classCivilization*) {
    const int32_t a = aggression;
    return (a < 30) - (a > 50) - (a > 70) - (a > 90) - (a > 95);
}

// The steps grow quickly: with all other factors at zero, three crystals already bring 5 - 5 = 0,
// which CalcRelationTarget lifts to the lowest level, 1. Counts outside 1 to 5 have no effect.
int32_t classCivilization::EvalAscensionFactor(classCivilization* other) {
    if (other == nullptr) {
        return 0;
    }
    switch (other->CountAscensionCrystals()) {
    case 1:
        return -1;
    case 2:
        return -3;
    case 3:
        return -5;
    case 4:
        return -9;
    case 5:
        return -12;
    default:
        return 0;
    }
}
