// The galaxy the planet image readers load into, shared by their fuzz target and the seed maker so
// that the improvement keys of the seeds are the keys the target knows: a small improvement
// database, and eight planets of which the even ones are colonised.
#pragma once

#include "Galaxy/Galaxy.h"
#include "Model/ModelReset.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"

#include <cstdint>
#include <memory>

namespace fuzz {

// What the reader of the input is; the input's last byte chooses it.
enum class PlanetImage : uint8_t { Surface, Improvement, Database, Colony, ColoniesSection, PlanetTypesSection, Count };

inline constexpr const char* kPlanetImageRecords =
    "<?xml version=\"1.0\"?><PlanetImprovements>"
    "<Improvement><S_InternalName>Farm</S_InternalName><S_Name>Farm</S_Name><Cost>30</Cost><Food>3</Food>"
    "<PlacementLimit>2</PlacementLimit></Improvement>"
    "<Improvement><S_InternalName>ResearchLab</S_InternalName><S_Name>Lab</S_Name><Cost>45</Cost>"
    "<Research>3</Research><F_Yield>1.5</F_Yield></Improvement>"
    "<Improvement><S_InternalName>BasicStarport</S_InternalName><S_Name>Starport</S_Name><Cost>60</Cost>"
    "<S_UpgradeTarget>UpgradedStarport</S_UpgradeTarget></Improvement>"
    "<Improvement><S_InternalName>Spices</S_InternalName><S_Name>Spices</S_Name><S_Type>Trade</S_Type>"
    "<SpecialID>7</SpecialID><G_Factory>2842E675-AA49-46F4-86D6-54F95F15322A</G_Factory></Improvement>"
    "</PlanetImprovements>";

inline constexpr int32_t kPlanetImagePlanets = 8;

class PlanetImagesWorld {
public:
    PlanetImagesWorld() {
        ResetModelState();
        SetGalaxy(&m_galaxy);
        m_galaxy.improvementDb = new CPlanetImpDatabase();
        m_galaxy.improvementDb->LoadFromText(kPlanetImageRecords, false);
        for (int32_t id = 0; id < kPlanetImagePlanets; ++id) {
            auto* planet = new classPlanet();
            planet->SetId(id);
            planet->SetQuality(4 + id);
            m_galaxy.planets[static_cast<size_t>(id)] = planet;
        }
        m_galaxy.planetCount = kPlanetImagePlanets;
        Reset();
    }
    ~PlanetImagesWorld() {
        m_galaxy.KillGalaxy();
        SetGalaxy(nullptr);
        ResetModelState();
    }

    // Back to the state every input starts from: the even planets colonised, no colony records.
    void Reset() {
        for (int32_t id = 0; id < kPlanetImagePlanets; ++id) {
            m_galaxy.planets[static_cast<size_t>(id)]->SetColonised(id % 2 == 0 ? 1 : 0);
            delete m_galaxy.colonies[static_cast<size_t>(id)];
            m_galaxy.colonies[static_cast<size_t>(id)] = nullptr;
        }
    }

    classGalaxy& Galaxy() { return m_galaxy; }
    CPlanetImpDatabase& Database() { return *m_galaxy.improvementDb; }

private:
    classGalaxy m_galaxy;
};

} // namespace fuzz
