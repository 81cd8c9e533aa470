// The foreign report's relations block: a table of the factors in their order, each with the
// values that show it and the strength word it takes.
#include "Shell/ForeignReport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"

namespace {
const char* const kReportTexts = "ForeignReportWnd";

enum class Strength { None, Positive, Negative, VeryPositive, VeryNegative };

// The strength a value shows with, or None when the row does not show it.
using StrengthRule = Strength (*)(int32_t value);

Strength NegativeBelowZeroVeryBelowMinusTwo(int32_t v) {
    return v >= 0 ? Strength::None : (v < -2 ? Strength::VeryNegative : Strength::Negative);
}
Strength NegativeBelowZeroVeryBelowMinusOne(int32_t v) {
    return v >= 0 ? Strength::None : (v < -1 ? Strength::VeryNegative : Strength::Negative);
}
Strength PositiveAboveZeroVeryAboveTwo(int32_t v) {
    return v <= 0 ? Strength::None : (v > 2 ? Strength::VeryPositive : Strength::Positive);
}
Strength PositiveAboveZeroVeryAboveOne(int32_t v) {
    return v <= 0 ? Strength::None : (v > 1 ? Strength::VeryPositive : Strength::Positive);
}
Strength SignOfNonZero(int32_t v) {
    return v == 0 ? Strength::None : (v > 0 ? Strength::Positive : Strength::Negative);
}
Strength NegativeBelowZero(int32_t v) {
    return v < 0 ? Strength::Negative : Strength::None;
}
Strength PositiveAboveZero(int32_t v) {
    return v > 0 ? Strength::Positive : Strength::None;
}
Strength NegativeBelowMinusTwo(int32_t v) {
    return v < -2 ? Strength::Negative : Strength::None;
}
// Friendship below zero: exactly -1 is animosity, lower is very negative friendship.
Strength FriendshipVeryNegative(int32_t v) {
    return v < -1 ? Strength::VeryNegative : Strength::None;
}
Strength FriendshipAnimosity(int32_t v) {
    return v == -1 ? Strength::Negative : Strength::None;
}

struct FactorRow {
    int32_t RelationFactors::*value;
    StrengthRule rule;
    const char* name;
};

const FactorRow kFactorRows[] = {
    {&RelationFactors::ascension, &NegativeBelowZeroVeryBelowMinusOne, "Factor_Ascension"},
    {&RelationFactors::military, &NegativeBelowZeroVeryBelowMinusTwo, "Factor_Military"},
    {&RelationFactors::treaty, &PositiveAboveZeroVeryAboveTwo, "Factor_Treaty"},
    {&RelationFactors::grudge, &NegativeBelowZeroVeryBelowMinusTwo, "Factor_Grudge"},
    {&RelationFactors::help, &PositiveAboveZeroVeryAboveTwo, "Factor_Help"},
    {&RelationFactors::military, &PositiveAboveZeroVeryAboveTwo, "Factor_Military"},
    {&RelationFactors::trade, &PositiveAboveZeroVeryAboveTwo, "Factor_Trade"},
    {&RelationFactors::ethics, &SignOfNonZero, "Factor_Ethics"},
    {&RelationFactors::diplomacy, &SignOfNonZero, "Factor_Diplomacy"},
    {&RelationFactors::influence, &NegativeBelowZero, "Factor_Influence"},
    {&RelationFactors::distance, &NegativeBelowZero, "Factor_Distance"},
    {&RelationFactors::otherWar, &PositiveAboveZero, "Factor_OtherWar"},
    {&RelationFactors::militaristic, &NegativeBelowZero, "Factor_Militaristic"},
    {&RelationFactors::racial, &NegativeBelowZero, "Factor_Racial"},
    {&RelationFactors::trust, &NegativeBelowMinusTwo, "Factor_Trust"},
    {&RelationFactors::friendship, &PositiveAboveZeroVeryAboveTwo, "Factor_Friendship"},
    {&RelationFactors::friendship, &FriendshipAnimosity, "Factor_Animosity"},
    {&RelationFactors::friendship, &FriendshipVeryNegative, "Factor_Friendship"},
    {&RelationFactors::warmonger, &NegativeBelowZeroVeryBelowMinusTwo, "Factor_Warmonger"},
    {&RelationFactors::warmonger, &PositiveAboveZeroVeryAboveOne, "Factor_Peaceful"},
    {&RelationFactors::fear, &NegativeBelowZeroVeryBelowMinusTwo, "Factor_Fear"},
};

const char* StrengthKey(Strength s) {
    switch (s) {
    case Strength::Positive:
        return "FactorPositive";
    case Strength::Negative:
        return "FactorNegative";
    case Strength::VeryPositive:
        return "FactorVeryPositive";
    case Strength::VeryNegative:
        return "FactorVeryNegative";
    case Strength::None:
        break;
    }
    return "";
}
} // namespace

RelationFactors ReadRelationFactors(classCivilization& target, classCivilization& observer) {
    RelationFactors f;
    f.ascension = target.EvalAscensionFactor(&observer);
    f.military = target.EvalMilitaryFactor(&observer);
    f.treaty = target.EvalTreatyFactor(&observer);
    f.grudge = target.EvalGrudgeFactor(&observer);
    f.help = target.EvalHelpFactor(&observer);
    f.trade = target.EvalTradeFactor(&observer);
    f.ethics = target.EvalEthicsFactor(&observer);
    f.diplomacy = target.EvalDiplomacyFactor(&observer);
    f.influence = target.EvalInfluenceFactor(&observer);
    f.distance = target.EvalDistanceFactor(&observer);
    f.otherWar = target.EvalOtherWarFactor(&observer);
    f.militaristic = target.EvalMilitaristicFactor(&observer);
    f.racial = target.EvalRacialFactor(&observer);
    f.trust = target.EvalTrustFactor(&observer);
    f.friendship = target.EvalFriendshipFactor(&observer);
    f.warmonger = target.EvalWarmongerFactor(&observer);
    f.fear = target.EvalFearFactor(&observer);
    // Evaluated with the others and not shown.
    target.EvalDealingsFactor(&observer);
    target.EvalIntelligenceFactor(&observer);
    return f;
}

std::string BuildFactorLines(const RelationFactors& factors) {
    std::string lines;
    for (const FactorRow& row : kFactorRows) {
        const Strength strength = row.rule(factors.*(row.value));
        if (strength == Strength::None) {
            continue;
        }
        lines += GameString(kReportTexts, StrengthKey(strength));
        lines += GameString(kReportTexts, row.name);
        lines += "\n";
    }
    return lines;
}

std::string BuildRelationsBlock(classCivilization& target, classCivilization& observer) {
    std::string levelKey;
    FormatString(levelKey, "Relations_%lu", static_cast<uint32_t>(observer.GetRelation(target.GetSlot())));
    std::string block = GameString(kReportTexts, "RelationsStatus");
    block += "\n";
    block += GameString("ForeignPolicy", levelKey.c_str());
    block += "\n\n";
    block += GameString(kReportTexts, "Factors");
    block += "\n";
    block += BuildFactorLines(ReadRelationFactors(target, observer));
    return block;
}
