// A new game on a custom map: the map's objects read through the rules link's map readers, the
// map's owners matched with the civilizations of the setup, their planets handed over, and the
// map's planets that nobody plays released.
#include "Galaxy/Galaxy.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Rules/CivilizationRules.h"
#include "Rules/CustomMapRules.h"

#include <algorithm>

namespace {
constexpr int32_t kCustomMapAnomalySetting = 4;
} // namespace

bool classGalaxy::CreateCustomMap(const std::string& path) {
    ICustomMapRules* maps = RulesModelLink().CustomMaps();
    if (maps == nullptr) {
        DebugError("Custom map %s: no map reader is installed.", path.c_str());
        return false;
    }
    int32_t sectors = -1;
    int32_t sizeIndex = -1;
    if (!maps->ReadSize(path, sectors, sizeIndex)) {
        DebugError("Custom map %s: its size cannot be read.", path.c_str());
        return false;
    }
    // The star reader sizes the galaxy and logs the map's name and size.
    if (!maps->LoadStars(*this, path) || !maps->LoadPlanets(*this, path)) {
        return false;
    }
    DistributePlanetBonuses(5);
    maps->LoadResources(*this, path);
    maps->LoadAscensionCrystals(*this, path);
    maps->LoadAsteroidFields(*this, path);
    const std::string localized = LocalizedCustomMapPath(path);
    if (!localized.empty()) {
        maps->ApplyDisplayNames(*this, localized, false);
    }
    anomalySetting = kCustomMapAnomalySetting;
    CreateAnomalies();

    // The owners as the map gave them, before any planet changes hands.
    mapPlanetOwners.assign(static_cast<size_t>(std::clamp(planetCount, 0, kMaxPlanets)), -1);
    for (size_t id = 0; id < mapPlanetOwners.size(); ++id) {
        if (const classPlanet* planet = planets[id]) {
            mapPlanetOwners[id] = planet->GetOwner();
        }
    }
    return true;
}

std::array<int32_t, kMaxMajorCivs> classGalaxy::MatchMapOwners() const {
    // The map's owners of major planets, each matched once.
    std::array<bool, kMaxMajorCivs> unmatched{};
    for (int32_t owner : mapPlanetOwners) {
        if (owner >= 0 && owner < kMaxMajorCivs) {
            unmatched[static_cast<size_t>(owner)] = true;
        }
    }
    std::array<int32_t, kMaxMajorCivs> ownerOfSlot;
    ownerOfSlot.fill(-1);
    IRulesModelLink& link = RulesModelLink();
    const auto raceOf = [&](int32_t slot) {
        ICivilizationRules* rules = link.CivilizationRules(civs[static_cast<size_t>(slot)]);
        return rules != nullptr ? rules->Race().raceID : -1;
    };
    // First a civilization whose race id is a map owner plays that owner...
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const int32_t race = raceOf(slot);
        if (race >= 0 && race < kMaxMajorCivs && unmatched[static_cast<size_t>(race)]) {
            unmatched[static_cast<size_t>(race)] = false;
            ownerOfSlot[static_cast<size_t>(slot)] = race;
        }
    }
    // ...then every other civilization the lowest owner still unmatched.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (raceOf(slot) == -1 || ownerOfSlot[static_cast<size_t>(slot)] != -1) {
            continue;
        }
        const auto free = std::find(unmatched.begin(), unmatched.end(), true);
        if (free == unmatched.end()) {
            break;
        }
        *free = false;
        ownerOfSlot[static_cast<size_t>(slot)] = static_cast<int32_t>(free - unmatched.begin());
    }
    return ownerOfSlot;
}

classPlanet* classGalaxy::TakeMapStartPlanet() {
    for (size_t id = 0; id < mapPlanetOwners.size(); ++id) {
        classPlanet* planet = planets[id];
        if (planet != nullptr && planet->IsActive() && !planet->IsColonised() && planet->GetOwner() == -1 &&
            planet->GetHomeworldFlag() != 0) {
            planet->SetHomeworld(0, 0);
            return planet;
        }
    }
    return nullptr;
}

void classGalaxy::ReleaseUnplayedMapPlanets() {
    for (size_t id = 0; id < mapPlanetOwners.size(); ++id) {
        classPlanet* planet = planets[id];
        if (planet == nullptr || planet->IsColonised()) {
            continue;
        }
        if (planet->GetOwner() != -1 || planet->GetHomeworldFlag() != 0) {
            planet->SetHomeworld(0, 0);
            planet->SetOwner(-1);
        }
    }
}

std::string classGalaxy::LocalizedCustomMapPath(const std::string& path) const {
    IGameFolders& folders = GameFolders();
    const std::string language = folders.GetLanguageDataFolder();
    if (language == folders.GetDefaultLanguageDataFolder()) {
        return {};
    }
    // A campaign's maps lie in the default language's folder; other maps below the data root.
    const std::string from = campaign != nullptr ? folders.GetDefaultLanguageDataFolder() : folders.GetDataFolderRoot();
    const size_t at = from.empty() ? std::string::npos : path.find(from);
    if (at == std::string::npos) {
        return {};
    }
    std::string localized = path;
    localized.replace(at, from.size(), language);
    return localized;
}

void classGalaxy::CreateCustomMapShips(const std::string& path, const std::array<int32_t, kMaxMajorCivs>& ownerOfSlot) {
    ICustomMapRules* maps = RulesModelLink().CustomMaps();
    if (maps == nullptr) {
        return;
    }
    IRulesModelLink& link = RulesModelLink();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const int32_t owner = ownerOfSlot[static_cast<size_t>(slot)];
        if (owner >= 0 && link.CivilizationRules(civs[static_cast<size_t>(slot)]) != nullptr) {
            maps->LoadShips(*this, path, slot, owner);
        }
    }
    const std::string localized = LocalizedCustomMapPath(path);
    if (!localized.empty()) {
        maps->ApplyDisplayNames(*this, localized, true);
    }
}
