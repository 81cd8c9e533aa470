// The star at the centre of a star system: the planets of its five orbit slots, which of them are
// colonised, its star type and the values that shape its graphic; naming of the system and its
// saved image.
#pragma once

#include "Galaxy/XRObject.h"

#include <array>
#include <cstdint>
#include <string>

class MemBuffer;
class classPlanet;

constexpr int32_t kStarOrbitSlots = 5;

// 0 gives "0", 1-10 the roman numerals, anything else the decimal number.
std::string FormatRomanNumeral(int32_t value);

class classStar : public XRObject {
public:
    // Draws the four random appearance values from the runtime generator.
    classStar();
    ~classStar() override;

    // Files the star in the sector map's star bucket.
    void UpdateSector() override;

    // The planet of an orbit slot 0-4; null for an empty slot.
    classPlanet* GetPlanet(int32_t slot) const;
    // The first of the five planets whose name equals the text exactly.
    classPlanet* FindPlanetByName(const char* name) const;
    int32_t HasColony() const;
    int32_t CountColonies() const;
    int32_t CountActivePlanets() const;
    int32_t CountHabitablePlanets() const;
    // The planet of highest effective quality (ties keep the earlier slot); null when all are 0.
    classPlanet* GetBestPlanet() const;

    const std::string& GetBaseName() const { return m_baseName; }
    // How many of the galaxy's asteroid fields belong to this star's system.
    int32_t CountAsteroidFields() const;
    // The star type's texture and halo file names; null when no star type has the star's id.
    const char* GetTextureName() const;
    const char* GetHaloName() const;
    // The star type's star and light colours (r, g, b, a); white when no star type has the id.
    std::array<float, 4> GetStarColour() const;
    std::array<float, 4> GetLightColour() const;
    // The names of the civilizations owning mining bases on the system's asteroid fields, in the
    // fields' order, joined like GetColonyOwnersText.
    void GetMiningBaseOwnersText(std::string& text) const;
    // The names of the civilizations owning the colonised planets, joined with ", " (an empty
    // text takes the first name).
    void GetColonyOwnersText(std::string& text) const;
    // Names the star (the base name only when still empty), its planets "<name> <numeral of the
    // slot>" and keeps their base names.
    void SetNameAndPlanets(const std::string& name);
    // The same, replacing the base names too.
    void RenameAll(const std::string& name);
    // A terror star's end: deselected, destroyed, inactive and out of the star bucket.
    void Destroy();

    int32_t GetPlanetId(int32_t slot) const { return slot >= 0 && slot < kStarOrbitSlots ? m_planetIds[slot] : -1; }
    void SetPlanetId(int32_t slot, int32_t id);
    int32_t GetColonisedId(int32_t slot) const {
        return slot >= 0 && slot < kStarOrbitSlots ? m_colonisedIds[slot] : -1;
    }
    void SetColonisedId(int32_t slot, int32_t id);
    // Puts a planet id in the next free slot; false when all five are taken.
    bool AddPlanetId(int32_t id);
    int32_t GetPlanetCount() const { return m_planetCount; }
    int32_t GetStarType() const { return m_starType; }
    void SetStarType(int32_t type) { m_starType = type; }
    float GetRotationSpeed() const { return m_rotationSpeed; }
    void SetRotationSpeed(float speed) { m_rotationSpeed = speed; }
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    float GetPattern() const { return m_pattern; }
    float GetDensity() const { return m_density; }
    void SetPattern(float pattern) { m_pattern = pattern; }
    void SetDensity(float density) { m_density = density; }
    float GetAppearance3() const { return m_appearance3; }
    float GetAppearance4() const { return m_appearance4; }
    // The name of the predefined star system the star was given at generation; empty for a
    // generated system (not saved: only generation reads it).
    const std::string& GetCustomSystemName() const { return m_customSystemName; }
    void SetCustomSystemName(const std::string& name) { m_customSystemName = name; }

    // One length-prefixed chunk: the base image, then the star's own fields.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length field), repairing names, size and speed; false
    // when the image is malformed or cut short.
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    friend struct StarImageLayout;
    void NamePlanets(bool replaceBaseNames);
    // The system's asteroid fields, in table order, take the star's name and a number from 1.
    void NameAsteroidFields();

    std::string m_baseName;
    std::array<int32_t, kStarOrbitSlots> m_colonisedIds;
    std::array<int32_t, kStarOrbitSlots> m_planetIds;
    int32_t m_starType = 0;
    int32_t m_planetCount = 0;
    float m_rotationSpeed = 0.0f;
    float m_size = 0.0f;
    float m_pattern = 0.0f;
    float m_density = 0.0f;
    float m_appearance3 = 0.0f;
    float m_appearance4 = 0.0f;
    std::string m_customSystemName;
};
