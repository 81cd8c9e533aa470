// The random event's amounts and the effects of the player's answer.
#include "Turn/RandomEventChoice.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/RandomEvent.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The attribute number selects the kind of effect: 1-10 change a planet bonus, 100-137 an ability
// whose index is the number minus 100 (105 reaches ability 5), and 200 money. With another number
// the amount has no effect, while population, alignment and the story entry are still handled.
constexpr int32_t kFirstAbilityAttribute = 100;
constexpr int32_t kLastAbilityAttribute = 137;
constexpr int32_t kMoneyAttribute = 200;
constexpr int32_t kUsableTilesAttribute = 4;

// What one answer brings.
struct ChosenAnswer {
    int32_t amount = 0;
    int32_t populationChange = 0;
    int32_t attribute = 0;
    // Wanted alignment change before the limit; stays 0 for the neutral answer.
    int32_t shift = 0;
};

// Gives 0 to bound - 1. A bound of 0 or less returns 0 without taking a draw, which also keeps the
// modulo from dividing by zero; abs folds a negative remainder back, so -7 with bound 5 gives 2.
int32_t DrawBelow(const std::function<int32_t()>& draw, int32_t bound) {
    return bound > 0 ? std::abs(draw() % bound) : 0;
}

// The colony whose population an answer changes: the event planet's, else the concerned
// civilization's capital.
classColony* ColonyForPopulation(classPlanet* planet, classCivilization* civ) {
    if (planet != nullptr) {
        // A planet without a colony gives null here; the capital is not tried in its place, so the
        // population change is then dropped.
        return planet->GetColony();
    }
    classPlanet* capital = civ != nullptr ? civ->GetCapitalPlanet(0) : nullptr;
    return capital != nullptr ? capital->GetColony() : nullptr;
}
} // namespace

int32_t PlanetBonusOfEventAttribute(int32_t attribute) {
    // Attribute n changes the bonus whose event kind is n (the planet's bonus table).
    static constexpr int32_t kBonusOfAttribute[11] = {-1,
                                                      kPlanetBonusMorale,
                                                      kPlanetBonusGrowth,
                                                      kPlanetBonusProduction,
                                                      kBonusUsableTiles,
                                                      kPlanetBonusEconomy,
                                                      kPlanetBonusStarshipQuality,
                                                      kPlanetBonusInfluence,
                                                      kPlanetBonusStarshipHP,
                                                      kPlanetBonusResearch,
                                                      9};
    // The range test comes before the lookup because the table has just 11 entries; attribute 4
    // gives the usable tiles bonus, 0 and 11 give -1.
    return attribute >= 1 && attribute <= 10 ? kBonusOfAttribute[attribute] : -1;
}

// The evil amount has to be drawn before the neutral one, which may be capped by it and may even
// raise it. A value of 0 leaves its amount at 0 and takes no draw.
RandomEventAmounts DrawRandomEventAmounts(const classRandomEvent& event, const std::function<int32_t()>& draw) {
    RandomEventAmounts amounts;
    if (event.goodValue != 0) {
        // A goodValue of 5 draws 0-4 and so gives -1 to -5; its sign does not matter.
        amounts.good = -1 - DrawBelow(draw, std::abs(event.goodValue));
    }
    if (event.evilValue != 0) {
        // A negative range draws from its size.
        amounts.evil = DrawBelow(draw, std::abs(event.evilValue)) + 1;
    }
    if (event.neutralValue != 0) {
        if (event.neutralAttribute == event.evilAttribute && event.neutralValue > 0) {
            // Between 1 and one below the evil amount, so the middle answer stays the milder one.
            const int32_t top = std::min(amounts.evil - 1, event.neutralValue);
            // With evil 4 and neutralValue 10, top is 3 and the result 1-3. With evil 1, top is 0
            // and the fallback below takes over.
            amounts.neutral = top >= 1 ? 1 + DrawBelow(draw, top) : 0;
            if (amounts.neutral == 0) {
                amounts.neutral = 1;
                // Neutral has just become 1, so an evil amount of 1 would equal it. It is raised
                // to 2 where the event's range allows that; with an evilValue of 1 both stay at 1.
                if (amounts.evil == 1 && event.evilValue > 1) {
                    amounts.evil = 2;
                }
            }
        } else {
            // Here the neutral amount is independent of the evil one and takes the sign of its
            // range: -6 gives -1 to -6.
            amounts.neutral = DrawBelow(draw, std::abs(event.neutralValue)) + 1;
            if (event.neutralValue < 0) {
                amounts.neutral = -amounts.neutral;
            }
        }
    }
    return amounts;
}

int32_t ApplyRandomEventChoice(classGalaxy& galaxy, const classRandomEvent& event, classPlanet* planet, int32_t choice,
                               const RandomEventAmounts& amounts) {
    ChosenAnswer answer;
    switch (choice) {
    case kEventChoiceGood:
        // The division is done in integers before the weight applies: a good amount of -25 with
        // weight 3 gives -2 * 3 = -6, so the shift is 7. Amounts below 10 in size shift by 1
        // whatever the weight.
        answer = {amounts.good, event.goodPopChange, event.goodAttribute,
                  std::abs(amounts.good / 10 * event.moralityWeight) + 1};
        break;
    case kEventChoiceNeutral:
        answer = {amounts.neutral, event.neutralPopChange, event.neutralAttribute, 0};
        break;
    case kEventChoiceEvil:
        // Mirror of the good answer: an amount of 25 with weight 3 gives a shift of -7.
        answer = {amounts.evil, event.evilPopChange, event.evilAttribute,
                  -1 - std::abs(amounts.evil / 10 * event.moralityWeight)};
        break;
    default:
        // An unknown answer leaves before any effect or story entry.
        DebugMessage("Random event %s: no answer %d", event.internalName.c_str(), choice);
        return 0;
    }
    classCivilization* civ = planet != nullptr ? galaxy.GetCivilization(planet->GetOwner()) : nullptr;
    if (civ == nullptr) {
        // The human player also stands in when the planet's owner has no civilization. The result
        // can still be null, hence the checks further down.
        civ = HumanCivilization();
    }

    const int32_t bonus = PlanetBonusOfEventAttribute(answer.attribute);
    if (bonus >= 0) {
        // A planet value needs the planet: an event without one changes no planet.
        if (planet != nullptr) {
            // Quality has to be read before the bonus is set, since just the difference is passed
            // on: from 8 to 11 adjusts the usable tiles by 3.
            const int32_t before = answer.attribute == kUsableTilesAttribute ? planet->GetEffectiveQuality() : 0;
            planet->SetBonus(bonus, planet->GetBonus(bonus) + answer.amount);
            if (answer.attribute == kUsableTilesAttribute) {
                const int32_t change = planet->GetEffectiveQuality() - before;
                if (change != 0) {
                    planet->AdjustUsableTiles(change);
                }
            }
        }
    } else if (answer.attribute >= kFirstAbilityAttribute && answer.attribute <= kLastAbilityAttribute) {
        if (civ != nullptr) {
            civ->AddAbilityBonus(answer.attribute - kFirstAbilityAttribute, answer.amount);
        }
    } else if (answer.attribute == kMoneyAttribute) {
        if (civ != nullptr) {
            civ->AddMoney(answer.amount);
            InterfaceHooks().RequestMainScreenStatusRefresh();
        }
    }

    if (answer.populationChange != 0) {
        if (classColony* colony = ColonyForPopulation(planet, civ)) {
            // Summed in 64 bits and floored at 0: population 3 with a change of -5 gives 0, where
            // a direct unsigned conversion of -2 would wrap to a huge number.
            const int64_t population = static_cast<int64_t>(colony->population) + answer.populationChange;
            colony->SetPopulation(static_cast<uint32_t>(std::max<int64_t>(population, 0)));
        }
    }

    const int32_t shift = std::clamp(answer.shift, -kEventShiftLimit, kEventShiftLimit);
    if (civ != nullptr) {
        civ->AddAlignmentScore(shift);
    }

    if (galaxy.storyGenerator != nullptr) {
        CStoryEvent* story = nullptr;
        if (planet != nullptr) {
            story = new CStoryEvent(kStoryRandomEventOnPlanet, galaxy.turn, planet->GetTileX(), planet->GetTileY());
            story->AddPlayer(planet->GetOwner(), -1);
        } else {
            story = new CStoryEvent(kStoryRandomEvent, galaxy.turn, -1, -1);
            story->AddPlayer(civ != nullptr ? civ->slotIndex : -1, -1);
        }
        // The order is part of the entry: first the answer, then the shift after the limit, then
        // the event's name and, with a planet, the planet's name.
        story->AddNumber(choice, -1);
        story->AddNumber(shift, -1);
        story->AddText(event.internalName, -1);
        if (planet != nullptr) {
            story->AddText(planet->GetName(), -1);
        }
        galaxy.storyGenerator->AddEvent(story);
    }
    return shift;
}
