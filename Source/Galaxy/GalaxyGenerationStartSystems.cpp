// The start systems of a new game: their bonus counts gathered and handed out again among their
// planets, their three asteroid fields, and the pirates, who need no home.
#include "Galaxy/Galaxy.h"

#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Rules/CivilizationRules.h"

#include <algorithm>
#include <vector>

namespace {
// Evens out the reserved start systems and sets up the pirate civilization. Bonuses travel through
// a pool of kind numbers, one entry per bonus: collecting empties the planets into the pool, and
// handing out deals it back to the better planets of the same stars. Collecting has to run first,
// since it zeroes the counts that handing out raises again. Topping up a star's asteroid fields
// and creating the pirates do not touch the pool.
struct StartBonusRecipient {
    classPlanet* planet = nullptr;
    int32_t capacity = 0;
};

constexpr int32_t kLibraryBonusKind = 9;
constexpr int32_t kMineBonusKind = 10;
constexpr int32_t kMinorCivType = 5;
constexpr int32_t kPirateSlot = 26;
constexpr int32_t kPiratePersonality = 6;
constexpr int32_t kWarRelation = 1;

} // namespace

// A planet with two bonuses of kind 0 and one of kind 3 adds 0, 0, 3 to the pool. Planets give up
// their counts whether active or not, although inactive ones get none back.
std::vector<int32_t> classGalaxy::CollectStartSystemBonuses() {
    std::vector<int32_t> pool;
    for (const classStar* star : reservedStartStars) {
        if (star == nullptr) {
            continue;
        }
        for (int32_t position = 0; position < kStarOrbitSlots; ++position) {
            classPlanet* planet = star->GetPlanet(position);
            if (planet == nullptr) {
                continue;
            }
            for (int32_t kind = 0; kind < kTerrainMixCount; ++kind) {
                // A negative count is raised to 0, because converted to size_t it would ask for an
                // enormous number of entries.
                pool.insert(pool.end(), static_cast<size_t>(std::max(planet->GetTerrainMix(kind), 0)), kind);
                planet->SetTerrainMix(kind, 0);
            }
        }
    }
    // The pool is used up from its back, so without the shuffle the bonuses would leave grouped by
    // planet and kind.
    ShuffleWithRuntimeRand(pool);
    return pool;
}

// Deals one bonus per recipient per round. Whatever finds no taker, because capacity ran out or
// the round was refused, stays in the caller's pool.
void classGalaxy::HandOutStartSystemBonuses(std::vector<int32_t>& pool) {
    std::vector<StartBonusRecipient> recipients;
    for (const classStar* star : reservedStartStars) {
        if (star == nullptr) {
            continue;
        }
        for (int32_t position = 0; position < kStarOrbitSlots; ++position) {
            classPlanet* planet = star->GetPlanet(position);
            if (planet != nullptr && planet->IsActive() && planet->GetQuality() >= 5) {
                // Quality doubles as the limit: a planet of quality 8 takes at most 8 bonuses and
                // then leaves the list.
                recipients.push_back({planet, planet->GetQuality()});
            }
        }
    }
    size_t at = 0;
    size_t refusalsInRow = 0;
    while (!pool.empty() && !recipients.empty()) {
        // Each later round gets a new order; the first follows the order of stars and orbits.
        if (at >= recipients.size()) {
            ShuffleWithRuntimeRand(recipients);
            at = 0;
        }
        const int32_t kind = pool.back();
        StartBonusRecipient& recipient = recipients[at];
        const bool refused = (kind == kMineBonusKind && recipient.planet->GetTerrainMix(kLibraryBonusKind) == 1) ||
                             (kind == kLibraryBonusKind && recipient.planet->GetTerrainMix(kMineBonusKind) == 1);
        if (refused) {
            // Every recipient refusing in turn would pass the bonus round for ever.
            if (recipients.size() == 1 || ++refusalsInRow >= recipients.size()) {
                break;
            }
            // The refused bonus stays at the back of the pool and is offered to the next
            // recipient.
            ++at;
            continue;
        }
        refusalsInRow = 0;
        recipient.planet->SetTerrainMix(kind, recipient.planet->GetTerrainMix(kind) + 1);
        pool.pop_back();
        // Erasing moves the next recipient into this index, so the index advances only when nobody
        // is removed.
        if (--recipient.capacity <= 0) {
            recipients.erase(recipients.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            ++at;
        }
    }
}

void classGalaxy::CompleteStartSystemFields(classStar* star) {
    if (star == nullptr) {
        return;
    }
    int32_t present = 0;
    for (const CAsteroidField* field : asteroidFields) {
        // A destroyed field does not count towards the three, though its entry still blocks a
        // table slot in the search below.
        present += field != nullptr && !field->IsDestroyed() && field->GetStarId() == star->GetId() ? 1 : 0;
    }
    const int32_t missing = 3 - present;
    if (missing <= 0) {
        return;
    }
    // The group takes the first run of free table slots long enough for it.
    int32_t first = 0;
    // The length check comes first so that any_of never reads past the table. With 2 missing and
    // slots 0 and 2 taken, the starts 0, 1 and 2 fail and the group goes to slots 3 and 4.
    while (first + missing <= kMaxAsteroidFields &&
           std::any_of(asteroidFields.begin() + first, asteroidFields.begin() + first + missing,
                       [](const CAsteroidField* field) { return field != nullptr; })) {
        ++first;
    }
    // Without a long enough run nothing is created, not even part of the group.
    if (first + missing > kMaxAsteroidFields) {
        return;
    }
    const std::string name = star->GetName() + " " + GameString("Common", "AsteroidField");
    CreateAsteroidFieldGroup(star, first, name.c_str(), missing, present);
}

void classGalaxy::CreatePirates() {
    const char* name = GameString("MinorRaces", "Pirates");
    classCivilization* civ = CreateCivilization(name, kPirateSlot, kPiratePersonality, nullptr);
    ICivilizationRules* rules = RulesModelLink().CivilizationRules(civ);
    if (rules == nullptr) {
        return;
    }
    CivilizationRace& race = rules->Race();
    race.raceID = kPirateSlot;
    race.civType = kMinorCivType;
    race.name = name;
    race.displayName = name;
    // CivilizationOfRace finds the pirates through this entry, so it takes the slot the rules
    // report.
    raceSlot[kPirateSlot] = rules->GetSlot();
    // The relation is set towards every other slot, whether or not a civilization sits in it.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (slot != rules->GetSlot()) {
            rules->SetRelation(slot, kWarRelation);
        }
    }
}
