// Culture defection: a planet or mining base deep inside a foreign culture is warned, and on a
// later pass may defect to the civilization whose culture holds its tile. Runs on the culture
// worker; what it shows the player is queued through the worker's hooks.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"

#include <algorithm>

namespace {
constexpr int32_t kFirstDefectionYear = 2228;
constexpr float kPressureRatio = 4.0f;
constexpr int32_t kBasePressure = 2;
constexpr int32_t kDefectionOdds = 15;
constexpr int32_t kMiningBaseDefectionOdds = 17;
// The culture form of a planet's change of owner.
constexpr int32_t kCultureOwnerChange = 7;

bool IsMajor(const classCivilization* civ) {
    return civ != nullptr && civ->civType == kCivTypeMajor;
}

// An improvement on the surface works unless an agent stands on its tile.
bool WorksWithoutAgent(IPlanetImprovement* improvement) {
    if (improvement == nullptr) {
        return false;
    }
    IPlanetSurface* surface = improvement->GetSurface();
    const SurfacePos pos = improvement->GetPosition();
    return surface == nullptr || !surface->HasAgent(pos.x, pos.y);
}

bool IsProtected(classPlanet& planet) {
    IPlanetSurface* surface = planet.GetSurfaceInterface();
    return surface != nullptr && WorksWithoutAgent(surface->FindImprovement("ReeducationCenter", -1));
}

int32_t PressureOf(const classCivilization& presser) {
    IPlanetImprovement* center = presser.FindOwnedObjectByName("MindControlCenter");
    if (center == nullptr || !WorksWithoutAgent(center)) {
        return kBasePressure;
    }
    return std::min(center->GetAbilityAmount(0) + 2, 100);
}

void ShowOnMap(const std::string& text, const char* tag, const XRObject& object) {
    const Vec3& at = object.GetPosition();
    PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), text, tag, true,
                                   static_cast<float>(static_cast<int32_t>(at.x)),
                                   static_cast<float>(static_cast<int32_t>(at.y)), -1.0f);
}

int32_t ControllerOf(const XRObject& object) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr ? galaxy->GetZocOwner(object.GetTileX(), object.GetTileY()) : -1;
}

void RunPlanetDefection(classGalaxy& galaxy, classPlanet& planet) {
    const int32_t human = g_currentPlayer;
    const int32_t ownerSlot = planet.GetOwner();
    classCivilization* owner = galaxy.GetCivilization(ownerSlot);
    const float ratio = planet.GetLocalInfluence();
    if (!IsMajor(owner)) {
        return;
    }
    if (ratio <= kPressureRatio || IsProtected(planet)) {
        planet.SetDefectionWarning(0);
        return;
    }
    const int32_t presserSlot = ControllerOf(planet);
    classCivilization* presser = presserSlot >= 0 ? galaxy.GetCivilization(presserSlot) : nullptr;
    if (presser == nullptr) {
        return;
    }
    const int32_t pressure = PressureOf(*presser);
    const std::string name = planet.GetName();
    if (planet.GetDefectionWarning() != 0 && RuntimeRand() % std::max(pressure + kDefectionOdds, 1) == 1) {
        std::string text;
        if (ownerSlot == human) {
            FormatString(text, GameString("SocialNews", "Defection"), name.c_str(), turn::CivNameOf(presser).c_str());
        } else {
            FormatString(text, GameString("SocialNews", "Defection_Alien"), name.c_str(),
                         turn::CivNameOf(owner).c_str(), turn::CivNameOf(presser).c_str());
        }
        if (presserSlot == human) {
            std::string gain;
            FormatString(gain, GameString("SocialNews", "Defection_Alien"), name.c_str(),
                         turn::CivNameOf(owner).c_str(), turn::CivNameOf(presser).c_str());
            PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), gain, "", false, 0, 0, 0);
        } else {
            ShowOnMap(text, "invasion", planet);
        }
        planet.ChangeOwner(presserSlot, 0, 1, kCultureOwnerChange);
        return;
    }
    if (ownerSlot == human) {
        if (RuntimeRand() % 10 < 4) {
            const bool show = planet.GetDefectionWarning() == 0 || RuntimeRand() % 5 == 0;
            if (show) {
                std::string text;
                const std::string humanName = turn::CivNameOf(galaxy.GetCivilization(human));
                FormatString(text, GameString("SocialNews", "Defection_Warning"), name.c_str(),
                             turn::CivNameOf(presser).c_str(), humanName.c_str());
                ShowOnMap(text, "spy", planet);
            }
            planet.SetDefectionWarning(1);
        }
    } else {
        planet.SetDefectionWarning(1);
    }
}

void RunMiningBaseDefection(classGalaxy& galaxy, CAsteroidFieldMiningBase& base, int32_t index) {
    const int32_t human = g_currentPlayer;
    const int32_t ownerSlot = base.GetOwner();
    classCivilization* owner = galaxy.GetCivilization(ownerSlot);
    const float ratio = owner != nullptr ? owner->GetInfluencePressure(base.GetTileY(), base.GetTileX(), 0) : 0.0f;
    if (!IsMajor(owner)) {
        return;
    }
    if (ratio <= kPressureRatio) {
        base.SetDefectionWarning(false);
        return;
    }
    const int32_t presserSlot = ControllerOf(base);
    classCivilization* presser = presserSlot >= 0 ? galaxy.GetCivilization(presserSlot) : nullptr;
    if (presser == nullptr) {
        return;
    }
    const std::string name = base.GetName();
    if (base.HasDefectionWarning() && galaxy.IsAsteroidFieldTargeted(index) == 0 &&
        RuntimeRand() % kMiningBaseDefectionOdds == 1) {
        std::string text;
        if (ownerSlot == human) {
            FormatString(text, GameString("SocialNews", "Defection_MiningBase"), name.c_str(),
                         turn::CivNameOf(presser).c_str());
        } else {
            FormatString(text, GameString("SocialNews", "Defection_MiningBase_Alien"), name.c_str(),
                         turn::CivNameOf(owner).c_str(), turn::CivNameOf(presser).c_str());
        }
        if (presserSlot == human) {
            std::string gain;
            FormatString(gain, GameString("SocialNews", "Defection_MiningBase_Alien"), name.c_str(),
                         turn::CivNameOf(owner).c_str(), turn::CivNameOf(presser).c_str());
            PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), gain, "", false, 0, 0, 0);
        } else {
            ShowOnMap(text, "invasion", base);
        }
        base.SetOwner(presserSlot);
        base.SetTargetPlanet(base.ChooseTargetPlanet(presserSlot));
        base.SetDefectionWarning(false);
        if (CAsteroidField* field = galaxy.GetAsteroidField(base.GetAsteroidFieldId())) {
            field->SetOwner(presserSlot);
        }
        return;
    }
    if (ownerSlot == human) {
        if (RuntimeRand() % 10 < 4) {
            if (!base.HasDefectionWarning() || RuntimeRand() % 5 == 0) {
                std::string text;
                const std::string humanName = turn::CivNameOf(galaxy.GetCivilization(human));
                FormatString(text, GameString("SocialNews", "Defection_MiningBase_Warning"), name.c_str(),
                             turn::CivNameOf(presser).c_str(), humanName.c_str());
                ShowOnMap(text, "spy", base);
            }
            base.SetDefectionWarning(true);
        }
    } else {
        base.SetDefectionWarning(true);
    }
}
} // namespace

void classGalaxy::RunCultureDefections() {
    if (year < kFirstDefectionYear) {
        return;
    }
    const int32_t count = std::clamp(planetCount, 0, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->GetOwner() >= 0) {
            RunPlanetDefection(*this, *planet);
        }
    }
    const int32_t bases = std::clamp(asteroidFieldCount, 0, kMaxAsteroidFields);
    for (int32_t index = 0; index < bases; ++index) {
        CAsteroidFieldMiningBase* base = miningBases[static_cast<size_t>(index)];
        if (base != nullptr && base->IsActive() && base->GetOwner() >= 0) {
            RunMiningBaseDefection(*this, *base, index);
        }
    }
}
