// An espionage agent placed on a planet tile: whose it is, whose planet it watches, which planet
// and tile, and the name of the improvement on that tile. Civilizations keep them in two lists
// (their own agents abroad, and foreign agents on their planets).
#pragma once

#include <cstdint>
#include <string>

class classCivilization;
class classPlanet;

class classAgent {
public:
    classAgent() = default;
    // The improvement name null gives an empty name.
    classAgent(classCivilization* owner, classCivilization* target, classPlanet* planet, const char* improvementName,
               int32_t tileX, int32_t tileY);

    // Each index answers the pointer's own value when the pointer is set, else the stored index.
    int32_t GetOwnerIndex() const;
    int32_t GetTargetIndex() const;
    int32_t GetPlanetId() const;
    // Each resolves the pointer from the index (-1, and planet ids above 4999, give null).
    void SetOwnerIndex(int32_t slot);
    void SetTargetIndex(int32_t slot);
    void SetPlanetId(int32_t id);
    // Takes the planet and tile and the name of the improvement on that tile ("No Improvement"
    // without one or without planet).
    void SetTile(classPlanet* planet, int32_t x, int32_t y);
    // Pointers null, name empty, tile 0, 0.
    void Clear();

    classCivilization* owner = nullptr;
    int32_t ownerIndex = -1;
    classCivilization* target = nullptr;
    int32_t targetIndex = -1;
    std::string improvementName;
    classPlanet* planet = nullptr;
    int32_t planetId = -1;
    int32_t tileX = 0;
    int32_t tileY = 0;
};
