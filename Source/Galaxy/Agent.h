// An espionage agent standing on a tile of a foreign planet: who placed it, on whom, on which
// planet and tile, and the name of the improvement it watches. The civilizations keep these
// records in their lists of placed and hostile agents; the lists that hold them destroy them.
#pragma once

#include <cstdint>
#include <string>

class classCivilization;
class classPlanet;

class classAgent {
public:
    classAgent() = default;
    // The improvement name empty for null.
    classAgent(classCivilization* owner, classCivilization* target, classPlanet* planet, const char* improvementName,
               int32_t x, int32_t y);

    // Each index answers its object's own slot or id when the object is known, else the index stored.
    int32_t GetOwnerIndex() const;
    int32_t GetTargetIndex() const;
    int32_t GetPlanetId() const;
    // Setting an index resolves its object (-1, or a planet id above 4999, gives none).
    void SetOwnerIndex(int32_t slot);
    void SetTargetIndex(int32_t slot);
    void SetPlanetId(int32_t id);
    // The planet and tile; the name becomes that of the improvement on the tile, "No Improvement"
    // without one or without a planet.
    void SetTile(classPlanet* planet, int32_t x, int32_t y);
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
