// The civilization's culture share, read by the turn engine, and the home planet an event's new
// civilization settles.
#include "Civs/Civilization.h"

#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"

namespace {
constexpr int32_t kEventHomePopulation = 1000;
}

void classCivilization::UpdateCultureShare() {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        cultureShare = 0;
        return;
    }
    const CZocMap& zoc = mapper->GetZocMap();
    const int64_t across = zoc.GetTilesAcross();
    const int64_t down = zoc.GetTilesDown();
    if (across <= 0 || down <= 0) {
        cultureShare = 0;
        return;
    }
    int64_t own = 0;
    for (int32_t row = 0; row < down; ++row) {
        for (int32_t column = 0; column < across; ++column) {
            own += zoc.GetOwner(column, row) == slotIndex ? 1 : 0;
        }
    }
    cultureShare = static_cast<int32_t>(own * 100 / (across * down));
}

// A home for a civilization that an event brings into the game: the next planet of the galaxy's
// free-planet list (rebuilt first when asked), raised to the quality figure and settled by this
// civilization; null when no planet is free.
classPlanet* classCivilization::ChooseHomePlanet(int32_t quality, int32_t rebuild) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    classPlanet* planet = galaxy->TakeAvailablePlanet(rebuild, 0, 0);
    if (planet == nullptr) {
        return nullptr;
    }
    if (planet->GetQuality() < quality) {
        planet->SetQuality(quality);
    }
    galaxy->ColonizePlanet(planet, slotIndex, kEventHomePopulation);
    return planet;
}
