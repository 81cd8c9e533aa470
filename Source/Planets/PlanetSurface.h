// A planet's tile surface as the planet object drives it: set-up, the generated mark, the seed,
// the drawing flips, the tile grid's usable tiles and the surface's own saved image, which the
// planet nests in its own. The surface's content (terrain, improvements, agents) is built with
// the planets and colonies; until then a surface keeps a plain grid of tile states and gives a
// loaded image back byte for byte.
#pragma once

#include "Foundation/CoreRefCount.h"

#include <cstdint>
#include <string>
#include <vector>

class IPlanetImprovement;
class MemBuffer;
class classPlanet;

// {6A0C1E4B-2F57-4E0A-9B3D-3C1F7A52D9E1}
inline constexpr CoreGuid IID_IPlanetSurface = CoreGuid::FromString("6A0C1E4B-2F57-4E0A-9B3D-3C1F7A52D9E1");

constexpr int32_t kSurfaceColumns = 12;
constexpr int32_t kSurfaceRows = 6;

class IPlanetSurface : public ICoreUnknown {
public:
    virtual void GetGridSize(int32_t& columns, int32_t& rows) const = 0;
    // 0 usable, -1 unusable; -1 outside the grid.
    virtual int32_t GetTileState(int32_t column, int32_t row) const = 0;

protected:
    ~IPlanetSurface() = default;
};

class CPlanetSurface : public CoreRefCounted<IPlanetSurface> {
public:
    CPlanetSurface();

    bool QueryInterface(const CoreGuid& iid, void** out) override;

    // Sets the surface up for the planet and generates its tiles.
    void Setup(classPlanet* planet, int32_t columns, int32_t rows, int32_t value);
    int32_t IsGenerated() const { return m_generated; }
    // Releases what stands on the tiles; the planet calls it before it lets go of the surface.
    void Shutdown();

    // Appends the surface's length-prefixed image and answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length field).
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version, classPlanet* planet);

    void GetGridSize(int32_t& columns, int32_t& rows) const override;
    int32_t GetTileState(int32_t column, int32_t row) const override;
    void SetTileState(int32_t column, int32_t row, int32_t state);
    // Whether an improvement stands on the tile (none until improvements exist).
    bool HasImprovementAt(int32_t column, int32_t row) const;
    // The improvement on the tile; null for none or outside the grid (built with the surfaces).
    IPlanetImprovement* GetImprovement(int32_t column, int32_t row) const;
    int32_t GetImprovementCount() const { return 0; }
    // Swaps the initial colony improvement for a capital city (on) or back.
    void SetCapitalCity(int32_t on) { m_capitalCity = on; }
    int32_t HasCapitalCity() const { return m_capitalCity; }

    uint32_t GetRandomSeed() const { return m_randomSeed; }
    void SetRandomSeed(uint32_t seed) { m_randomSeed = seed; }
    void SetFlipVertical(uint8_t flag) { m_flipVertical = flag; }
    uint8_t GetFlipVertical() const { return m_flipVertical; }
    void SetFlipHorizontal(uint8_t flag) { m_flipHorizontal = flag; }
    uint8_t GetFlipHorizontal() const { return m_flipHorizontal; }
    void SetTileOffset(int32_t offset) { m_tileOffset = offset; }
    int32_t GetTileOffset() const { return m_tileOffset; }

private:
    ~CPlanetSurface() override = default;
    bool InGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }

    classPlanet* m_planet = nullptr;
    uint32_t m_randomSeed = 0;
    int32_t m_generated = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<int32_t> m_tileStates;
    int32_t m_capitalCity = 0;
    uint8_t m_flipVertical = 0;
    uint8_t m_flipHorizontal = 0;
    int32_t m_tileOffset = 0;
    // An image this surface could not read itself, written back unchanged.
    std::vector<uint8_t> m_foreignImage;
};
