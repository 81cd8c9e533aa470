// Planets and stars for the screens' own scenes, drawn as the galaxy map draws them.
#include "Graphics/PlanetSceneGraphic.h"

#include "Civs/Civilization.h"
#include "Core/Limits.h"
#include "Foundation/Helpers.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/StarGraphic.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {
// An unowned planet of this quality or more is tinted, as on the map.
constexpr int32_t kRichScenePlanetQuality = 18;
// The map's cloud levels stop at 10.
constexpr int32_t kMostCloudLevel = 10;
// Population, in millions, at which the city lights are brightest.
constexpr float kPopulationLightScale = 0.0001f;
// A fleet's single model is fitted to the map's fleet size.
constexpr float kSceneFleetModelSize = 100.0f;
// A fleet shows up to three members.
constexpr uint32_t kFleetShownMembers = 3;

// Gives the sphere at most one satellite. A moon comes before a ring, so a planet that has both
// shows only its moon, and a picture name that is not a plain file name leaves the satellite out.
void AddMoonOrRing(IScene* scene, const classPlanet& planet, ISceneNode* sphere, const PlanetSceneLook& look) {
    const gfx::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const float r = look.radius;
    ISceneNode* satellite = nullptr;
    if (planet.HasMoon() != 0) {
        const std::string moon = planet.GetMoonTextureName();
        if (IsPlainFileName(moon)) {
            // The moon is sized from the sphere: with the default radius of 30 the lengths passed
            // are 7.5 (a quarter) and 60 (twice the radius).
            satellite = CreateOrbiterGraphic(scene, 0.0f, r * 0.25f, r * 2.0f, r, moon.c_str(), look.lightDirection,
                                             white, 0.0f, 0.0f);
        }
    } else if (planet.HasRing() != 0) {
        const std::string ring = planet.GetRingTextureName();
        if (IsPlainFileName(ring)) {
            satellite =
                CreateRingGraphic(scene, planet.GetRingValue(0), planet.GetRingValue(1), 0.0f, planet.GetRingValue(2),
                                  ring.c_str(), look.lightDirection, white, r, 0.0f, 0.0f);
        }
    }
    if (satellite == nullptr) {
        return;
    }
    // The identity transform puts the satellite at the sphere's own centre, whatever place the
    // factory gave it.
    gfx::Matrix identity = gfx::Matrix::Identity();
    satellite->SetLocalTransform(&identity);
    sphere->AddChild(satellite);
    // The factory's reference is given up once the satellite hangs under the sphere, so this
    // function keeps no hold on it.
    satellite->Release();
}
} // namespace

std::string PlanetSceneTextureName(const classPlanet& planet) {
    const char* own = planet.GetTextureFile();
    if (own != nullptr && own[0] != '\0') {
        // The graphic reads it from the planets' folder, or from the game folder it names.
        return IsSafeDataPath(own) ? std::string(own) : std::string();
    }
    char name[32];
    // The clamp keeps the name within the pictures that exist: a quality of 40 gives
    // "Class_36.png" and a negative one "Class_0.png".
    std::snprintf(name, sizeof(name), "Class_%d.png", std::clamp(planet.GetQuality(), 0, kPlanetClassPictures - 1));
    return name;
}

gfx::Color PlanetSceneColour(const classPlanet& planet) {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t owner = planet.GetOwner();
    // The owner number is range checked before it indexes the civilization table, and an owner
    // whose slot is empty counts as no owner, so the planet falls through to the colours by
    // quality.
    if (galaxy != nullptr && owner >= 0 && owner < kMaxCivs && galaxy->civs[static_cast<size_t>(owner)] != nullptr) {
        return CivilizationColour(owner);
    }
    return planet.GetQuality() >= kRichScenePlanetQuality ? gfx::Color{1.0f, 0.75f, 0.75f, 1.0f}
                                                          : gfx::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

ISceneNode* CreatePlanetSceneGraphic(IScene* scene, const classPlanet& planet, const PlanetSceneLook& look) {
    if (scene == nullptr) {
        return nullptr;
    }
    const std::string texture = PlanetSceneTextureName(planet);
    if (texture.empty()) {
        return nullptr;
    }
    // The light level grows with the population and stops at 1: a population of 2500 gives 0.25,
    // and 10000 or more gives the full 1.
    const float population = std::min(static_cast<float>(planet.GetPopulation()) * kPopulationLightScale, 1.0f);
    CPlanetoidGraphic* sphere =
        CreatePlanetoidGraphicFromFile(scene, 0, 0, 1, 0, 0.0f, look.radius, texture.c_str(), 0, 0, population,
                                       std::min(planet.GetQuality(), kMostCloudLevel), 0, 0);
    if (sphere == nullptr) {
        return nullptr;
    }
    // The factory stood it at a map tile, lit from a star on the next tile.
    gfx::Matrix centred = gfx::Matrix::Identity();
    // Replaces the factory's map place with the origin. The light direction is set again for the
    // same reason, since the factory worked it out for a map tile.
    sphere->SetLocalTransform(&centred);
    sphere->SetLightDirection(&look.lightDirection);
    const gfx::Color colour = PlanetSceneColour(planet);
    sphere->SetColor(0, &colour);
    // A planet without a star keeps the light colour the factory gave it.
    if (const classStar* star = planet.GetStar()) {
        const std::array<float, 4> light = star->GetLightColour();
        const gfx::Color lightColour{light[0], light[1], light[2], light[3]};
        sphere->SetLightColor(&lightColour);
    }
    if (look.moonAndRing) {
        AddMoonOrRing(scene, planet, sphere, look);
    }
    // The factory's reference passes to the caller, who has to release the sphere.
    return sphere;
}

CStarGraphic* CreatePlanetSceneStar(IScene* scene, const classStar& star, float size, const gfx::Color& colour) {
    const char* texture = star.GetTextureName();
    const char* glow = star.GetHaloName();
    if (scene == nullptr || texture == nullptr || glow == nullptr) {
        return nullptr;
    }
    // The zeros stand for the map tile and offsets, which a screen's own scene does not use. The
    // transform set below then puts the star at the origin.
    CStarGraphic* graphic =
        CreateStarGraphic(scene, 0, 0, 0, 0, star.GetRotationSpeed(), size, texture, glow, star.GetPattern(),
                          star.GetDensity(), star.GetAppearance3(), 0.0f, colour);
    if (graphic == nullptr) {
        return nullptr;
    }
    gfx::Matrix origin = gfx::Matrix::Identity();
    graphic->SetLocalTransform(&origin);
    return graphic;
}

// Tries three sources in turn and stops at the first design found: the ship's own, then for a
// fleet its first three shown members, then the galaxy's list by design name. The cast to CFleet
// relies on IsFleet being true only for fleets.
const classShipTypes* PlanetSceneShipDesign(classStarShip& ship) {
    if (const classShipTypes* design = ship.GetDesign()) {
        return design;
    }
    if (ship.IsFleet()) {
        for (uint32_t i = 0; i < kFleetShownMembers; ++i) {
            classStarShip* member = static_cast<CFleet&>(ship).GetDisplayShip(i);
            if (member != nullptr && member->GetDesign() != nullptr) {
                return member->GetDesign();
            }
        }
    }
    classGalaxy* galaxy = GetGalaxy();
    const std::string name = ship.GetDesignName();
    // An empty name is not looked up, so a ship without a design name gives null here.
    return galaxy != nullptr && !name.empty() ? galaxy->FindShipType(name.c_str(), 1, -1) : nullptr;
}

CShipGraphic* CreatePlanetSceneShip(IScene* scene, classStarShip& ship) {
    // A null scene skips the search altogether, so one test below covers both a missing scene and
    // a missing design.
    const classShipTypes* design = scene != nullptr ? PlanetSceneShipDesign(ship) : nullptr;
    if (design == nullptr) {
        return nullptr;
    }
    classGalaxy* galaxy = GetGalaxy();
    const classCivilization* owner = galaxy != nullptr ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    const char* style = owner != nullptr ? owner->GetShipStylePrefix() : nullptr;
    // A ship whose owner is unknown, or has no style prefix, is built from the "S0" parts.
    CShipGraphic* model =
        CreateShipGraphicFromDesign(scene, 0, 0, design, style != nullptr ? style : "S0", ship.GetId(), false);
    if (model == nullptr) {
        return nullptr;
    }
    // Only fleets are scaled to a fixed size and centred; a single ship keeps the size its design
    // gives.
    if (ship.IsFleet()) {
        model->FitToSize(kSceneFleetModelSize, false);
        model->SetCentered(true);
    }
    gfx::Matrix origin = gfx::Matrix::Identity();
    model->SetLocalTransform(&origin);
    const gfx::Color colour = CivilizationColour(ship.GetOwner());
    model->SetColor(0, &colour);
    return model;
}
