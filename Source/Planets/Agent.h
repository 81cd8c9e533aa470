// An espionage agent placed on a planet tile, as the civilizations keep it: who placed it, whom it
// works against, the planet and tile, and the improvement standing there. Each reference is kept
// as a pointer and as an index; a set index resolves the pointer, and an index read answers the
// pointer's own value while the pointer is set.
#pragma once

#include <cstdint>
#include <string>

class classCivilization;
class classPlanet;

class classAgent {
public:
    classAgent() = default;
    // A null improvement name leaves the name empty.
    classAgent(classCivilization* owner, classCivilization* target, classPlanet* planet, const char* improvement,
               int32_t tileX, int32_t tileY);

    int32_t GetOwnerIndex() const;
    int32_t GetTargetIndex() const;
    int32_t GetPlanetId() const;
    // -1 gives null; the others the galaxy's civilization of that slot.
    void SetOwnerIndex(int32_t slot);
    void SetTargetIndex(int32_t slot);
    // -1 and ids above 4999 give null.
    void SetPlanetId(int32_t id);
    // The planet and tile, with the name of the improvement standing there ("No Improvement"
    // without one or without planet).
    void SetTile(classPlanet* planet, int32_t x, int32_t y);
    // Pointers null, name empty, tile (0, 0).
    void Clear();
    // The name of the improvement the agent watches, when the one on its tile is replaced.
    void SetImprovementName(const std::string& name) { m_improvementName = name; }

    classCivilization* GetOwner() const { return m_owner; }
    classCivilization* GetTarget() const { return m_target; }
    classPlanet* GetPlanet() const { return m_planet; }
    const std::string& GetImprovementName() const { return m_improvementName; }
    int32_t GetTileX() const { return m_tileX; }
    int32_t GetTileY() const { return m_tileY; }

private:
    classCivilization* m_owner = nullptr;
    int32_t m_ownerIndex = -1;
    classCivilization* m_target = nullptr;
    int32_t m_targetIndex = -1;
    std::string m_improvementName;
    classPlanet* m_planet = nullptr;
    int32_t m_planetId = -1;
    int32_t m_tileX = 0;
    int32_t m_tileY = 0;
};
