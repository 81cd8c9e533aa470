// The map notices that asteroid fields, mining bases and planets hold until the start of the
// player's turn, and the start of the ships' turn.
#include "Galaxy/Galaxy.h"

#include "Core/ModelHooks.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"

// Sends the notices that fields, bases and planets have been holding. TakePending gates each one,
// and FlushGraphicUpdates returns how many map notices it sent, while the planet pass returns
// nothing. The two ship-turn methods only pass on to the civilization and computer ship passes.
int32_t classGalaxy::FlushGraphicUpdates() {
    int32_t sent = 0;
    for (size_t index = 0; index < asteroidFields.size(); ++index) {
        if (CAsteroidField* field = asteroidFields[index]; field != nullptr && field->TakePending(kObjectInfoPending)) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, field);
            ++sent;
        }
        // Shares the field's index, so miningBases needs at least as many entries as
        // asteroidFields; a null field does not stop its base.
        CAsteroidFieldMiningBase* base = miningBases[index];
        if (base == nullptr) {
            continue;
        }
        if (base->TakePending(kObjectBonusLinesPending)) {
            MapViewHooks().UpdateMapBonusLines(base);
            ++sent;
        }
        // Tested apart from the bonus lines, so one base can add 2 to the count.
        if (base->TakePending(kObjectGraphicsPending)) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, base);
            ++sent;
        }
    }
    return sent;
}

void classGalaxy::FlushPlanetInfoUpdates() {
    // Bounded by both planetCount and the array's kMaxPlanets.
    for (int32_t id = 0; id < planetCount && id < kMaxPlanets; ++id) {
        if (classPlanet* planet = planets[static_cast<size_t>(id)];
            planet != nullptr && planet->TakePending(kObjectInfoPending)) {
            planet->NotifyInfoChanged();
        }
    }
}

void classGalaxy::BeginPlayerShipTurns(int32_t slot) {
    BeginCivilizationShipsTurn(slot);
}

void classGalaxy::BeginComputerShipTurns() {
    BeginComputerShipsTurn();
}
