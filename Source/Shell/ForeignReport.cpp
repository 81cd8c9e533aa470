// The foreign report's relations block: a table of the factors in their order, each with the
// values that show it and the strength word it takes.
#include "Shell/ForeignReport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rendra/ParticleEmitter.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/StarShip.h"

#include <string>
#include <utility>
#include <vector>

namespace {
// Builds the text of a foreign civilization report. BuildForeignReport picks a phrase by the
// observer's espionage level, gathers a ship line, planet lines, abilities, technologies and the
// relations block, then puts them in place of the bracketed names in the phrase. The relations
// block comes from a table: ReadRelationFactors fills a struct of numbers, and BuildFactorLines
// runs each table row's rule on one of them to choose a strength word or leave the row out. Ship,
// planet and phrase are picked at random, so two calls for the same pair can differ.
const char* const kReportTexts = "ForeignReportWnd";

// None is the signal to leave a row out, not a word to print; the other four each map to a text
// key in StrengthKey.
enum class Strength { None, Positive, Negative, VeryPositive, VeryNegative };

// The strength a value shows with, or None when the row does not show it.
using StrengthRule = Strength (*)(int32_t value);

// The outer test hides zero and above, the inner one splits the rest: 0 gives None, -1 and -2 give
// Negative, -3 gives VeryNegative.
Strength NegativeBelowZeroVeryBelowMinusTwo(int32_t v) {
    return v >= 0 ? Strength::None : (v < -2 ? Strength::VeryNegative : Strength::Negative);
}
Strength NegativeBelowZeroVeryBelowMinusOne(int32_t v) {
    return v >= 0 ? Strength::None : (v < -1 ? Strength::VeryNegative : Strength::Negative);
}
// Mirror of the rule above for the positive side: 0 gives None, 1 and 2 give Positive, 3 gives
// VeryPositive. Since the two never both answer for one value, a factor can be listed under both
// and still show at most once.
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
// Small negative values stay hidden here: -1 and -2 give None, and the row first shows at -3.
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

// The pointer to member lets one loop read any field of RelationFactors, so a further factor needs
// a field, its read in ReadRelationFactors and a row, but no new branch.
struct FactorRow {
    int32_t RelationFactors::*value;
    StrengthRule rule;
    const char* name;
};

// The order of rows is the order of lines in the report. A field may stand in several rows as long
// as their rules exclude each other: friendship 2 shows only as positive Factor_Friendship, -1
// only as Factor_Animosity, -2 only as very negative Factor_Friendship, and 0 not at all.
// Warmonger changes its name with its sign: -3 is very negative Factor_Warmonger, 2 is very
// positive Factor_Peaceful.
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

// Without a default label, a compiler can warn when a new strength has no case. The empty key for
// None is not reached from BuildFactorLines, which skips such rows first.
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

// The direction matters: each factor is asked of the target with the observer as argument, so
// swapping the two asks a different question.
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

// With military at -3 and all else 0, the result is one line: the FactorVeryNegative text,
// directly followed by the Factor_Military text and a newline. Nothing is put between the two, so
// any space has to come from the texts. All factors at 0 give an empty string.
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

// The level is read from the observer toward the target's slot, and its number forms the text key:
// level 3 looks up Relations_3. The heading for the factors is written even when no factor line
// follows.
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

namespace {
constexpr int32_t kShipPickSteps = 1000;
constexpr int32_t kShipPickChance = 10;
constexpr int32_t kReportAbilityCount = 38;
// Sizes the name and value arrays in BuildForeignReport, whose placeholder table reads entries 0
// and 1 by number; a change here has to be matched there.
constexpr int32_t kReportAbilitiesShown = 2;

// A ship of the target: the ship list is walked for a thousand steps, wrapping at its end; each of
// the target's ships is kept with a chance of one in ten, else the last one seen is the answer.
classStarShip* PickRandomShipOf(const classGalaxy& galaxy, int32_t slot) {
    classStarShip* seen = nullptr;
    QVLinkedList* node = galaxy.shipList;
    if (node == nullptr) {
        return nullptr;
    }
    // Every node costs a step, whoever owns it: a list of 200 ships is walked five times, which
    // gives a lone ship of the target five chances to be drawn. The bound also ends the walk when
    // the target has no ship at all.
    for (int32_t step = 0; step < kShipPickSteps; ++step) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetOwner() == slot && ship->IsDestroyed() == 0) {
            // Remembered before the draw, so a target with at least one living ship met on the
            // walk gets an answer even if every draw fails.
            seen = ship;
            if (RuntimeRand() % kShipPickChance == 1) {
                return ship;
            }
        }
        node = node->GetNext() != nullptr ? node->GetNext() : galaxy.shipList;
    }
    return seen;
}

// Uses a separate text when the ship has no destination, because that text takes one argument
// fewer. The arguments have to keep the order the catalogue texts expect.
std::string ShipLine(const classGalaxy& galaxy, classCivilization& target) {
    classStarShip* ship = PickRandomShipOf(galaxy, target.GetSlot());
    if (ship == nullptr) {
        return GameString("ForeignPolicy", "Esp_InfoError");
    }
    std::string destination;
    ship->DescribeDestination(destination, true);
    const std::string& shortName = target.shortEmpireName;
    if (!destination.empty()) {
        return CatalogueText("ForeignPolicy", "Esp_LowShipInfo", shortName.c_str(), ship->GetName().c_str(),
                             ship->UpdateHitPoints(), ship->CalcMaxHitPoints(), destination.c_str());
    }
    return CatalogueText("ForeignPolicy", "Esp_LowShipInfoNoDest", shortName.c_str(), ship->GetName().c_str(),
                         ship->UpdateHitPoints(), ship->CalcMaxHitPoints());
}

// Sets both strings on every path. If no colony planet is found, or the planet has no colony, both
// get the same error text.
void PlanetLines(const classGalaxy& galaxy, classCivilization& target, std::string& low, std::string& middle) {
    classPlanet* planet = target.GetRandomColonyPlanet();
    classColony* colony = planet != nullptr ? galaxy.GetColonyByPlanetID(planet->GetId()) : nullptr;
    if (planet == nullptr || colony == nullptr) {
        low = middle = GameString("ForeignPolicy", "Esp_InfoError");
        return;
    }
    low = CatalogueText("ForeignPolicy", "Esp_LowPlanetInfo", planet->GetName().c_str(),
                        static_cast<int32_t>(colony->population), colony->GetApproval(),
                        colony->FullSocialProduction() + colony->FullMilitaryProduction());
    const classShipTypes* building = colony->FindBuildDesign();
    middle = CatalogueText("ForeignPolicy", "Esp_MidPlanetInfo", planet->GetName().c_str(),
                           planet->GetBaseInfluence() + planet->GetBonus(kPlanetBonusInfluence),
                           colony->CalcTaxRevenue(), building != nullptr ? building->GetName().c_str() : "");
}

// The view limit on the target's research costs: wider the closer the human player stands.
int32_t TechListLimit(const classGalaxy& galaxy, int32_t slot) {
    // The limit is exclusive: at relation 3 a technology costing 599 is listed and one costing 600
    // is not. Zero makes BuildForeignReport leave the list empty.
    switch (galaxy.GetRelationWithPlayer(slot)) {
    case 2:
        return 300;
    case 3:
        return 600;
    case 4:
        return 99999;
    default:
        return 0;
    }
}
} // namespace

std::string BuildForeignTechList(classCivilization& target, classCivilization& observer, int32_t limit) {
    classGalaxy* galaxy = GetGalaxy();
    CTechTree* tree = observer.GetTechTree();
    std::vector<std::string> names;
    // Possession is asked of the target, but name and cost come from the observer's tree. A null
    // galaxy or tree ends the loop before its first pass, which leads to the NoTechsKnown text.
    for (int32_t id = 0; galaxy != nullptr && tree != nullptr && id < galaxy->techCount; ++id) {
        const CTechTreeEntry* entry = tree->FindEntryByID(id, true);
        if (entry != nullptr && target.HasTech(id) && entry->cost < limit) {
            names.push_back(entry->displayName);
        }
    }
    if (names.empty()) {
        return GameString("SetupStrings", "NoTechsKnown");
    }
    std::string list = names.front();
    for (size_t i = 1; i < names.size(); ++i) {
        list += ", ";
        if (i + 1 == names.size()) {
            list += GameString("SetupStrings", "And");
            list += " ";
        }
        list += names[i];
    }
    return list;
}

void BuildForeignReport(classCivilization* target, classCivilization* observer, std::string& output) {
    // Cleared before the checks, so an early return leaves no text from an earlier call.
    output.clear();
    classGalaxy* galaxy = GetGalaxy();
    if (target == nullptr || target->IsDead() || observer == nullptr || galaxy == nullptr) {
        return;
    }
    std::string topic;
    FormatString(topic, "Foreign_Descriptions_Esp%lu",
                 static_cast<uint32_t>(observer->GetEspionageLevel(target->GetSlot())));
    const CTopicPhrase* phrase =
        FindConversationPhrase(topic.c_str(), observer->raceID, target->raceID, observer->alignmentScore);
    // Without a phrase the text is empty, and so is the finished report, as there are no
    // placeholders to fill.
    std::string text = phrase != nullptr ? phrase->GetRandomText(GraphicsRandom()) : std::string();

    const std::string shipLine = ShipLine(*galaxy, *target);
    std::string lowPlanet;
    std::string midPlanet;
    PlanetLines(*galaxy, *target, lowPlanet, midPlanet);

    std::string abilityNames[kReportAbilitiesShown];
    std::string abilityValues[kReportAbilitiesShown];
    // Takes the first two non-zero bonuses in index order, negative ones included: with bonuses at
    // 4, 9 and 20, only 4 and 9 are shown. Unfilled entries stay empty, so their placeholders
    // vanish from the text.
    for (int32_t index = 0, found = 0; index < kReportAbilityCount && found < kReportAbilitiesShown; ++index) {
        const int32_t bonus = target->GetAbilityBonus(index);
        if (bonus != 0) {
            std::string key;
            FormatString(key, "Ability%lu", static_cast<uint32_t>(index));
            abilityNames[found] = GameString("Abilities", key.c_str());
            abilityValues[found] = std::to_string(bonus);
            ++found;
        }
    }
    const int32_t limit = TechListLimit(*galaxy, target->GetSlot());
    const std::string techList = limit > 0 ? BuildForeignTechList(*target, *observer, limit) : std::string();

    // The description carries the relations block once: after the description when the phrase
    // names it, else where the phrase puts the relations.
    const std::string relations = BuildRelationsBlock(*target, *observer);
    const std::string described = target->description + "\n\n" + relations;
    const bool hasDescription = text.find("[RaceDescription]") != std::string::npos;
    const bool hasTheirs = !hasDescription && text.find("[TheirRaceDescription]") != std::string::npos;
    // Once the description carries the block, [RaceRelations] becomes a bare newline, which keeps
    // the block from appearing twice.
    const std::string relationsFill = hasDescription || hasTheirs ? std::string("\n") : relations;
    classPlanet* home = target->GetCapitalPlanet(0);
    const std::string homeName = home != nullptr ? home->GetName() : GameString("Common", "NotApplicable");
    std::string researching;
    bool knowsResearch = false;
    if (CTechTree* tree = observer->GetTechTree()) {
        if (const CTechTreeEntry* entry = tree->FindEntryByID(target->currentResearch, true)) {
            researching = entry->displayName;
            knowsResearch = true;
        }
    }
    // Holds pointers to the strings, so all of them must outlive the pass below. A null
    // placeholder switches its row off: with the current research unknown, [TechnologyName] stays
    // in the text as written.
    const std::pair<const char*, const std::string*> fills[] = {
        {hasDescription ? "[RaceDescription]" : "[TheirRaceDescription]", &described},
        {"[RaceRelations]", &relationsFill},
        {"[TheirEmpireName]", &target->displayName},
        {"[TheirLeaderName]", &target->raceLeader},
        {"[TheirShortCivName]", &target->shortEmpireName},
        {"[TheirHomeworld]", &homeName},
        {"[LowShipInfo]", &shipLine},
        {"[LowPlanetInfo]", &lowPlanet},
        {"[MidPlanetInfo]", &midPlanet},
        {"[Ability1Name]", &abilityNames[0]},
        {"[Ability1Value]", &abilityValues[0]},
        {"[Ability2Name]", &abilityNames[1]},
        {"[Ability2Value]", &abilityValues[1]},
        {"[TechList]", &techList},
        {knowsResearch ? "[TechnologyName]" : nullptr, &researching},
    };
    // One forward pass: a filled-in name that itself holds a placeholder is never read again.
    std::string assembled;
    assembled.reserve(text.size() + described.size() + relations.size());
    for (size_t at = 0; at < text.size();) {
        bool matched = false;
        if (text[at] == '[') {
            for (const auto& [placeholder, value] : fills) {
                if (placeholder != nullptr &&
                    text.compare(at, std::char_traits<char>::length(placeholder), placeholder) == 0) {
                    assembled += *value;
                    at += std::char_traits<char>::length(placeholder);
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            // A bracket that starts no known placeholder is copied like any other character, and
            // the step forward keeps the loop moving.
            assembled += text[at++];
        }
    }
    text = std::move(assembled);
    output = std::move(text);
}
