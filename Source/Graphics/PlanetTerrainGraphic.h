// The planet surface's tile pictures: each tile's colours follow its heights through the planet's
// terrain colour scheme, darkened where higher ground lies just to the west, whitened toward the
// poles and softened at borders with tiles of other terrain by blending masks. The same generator
// paints a whole planet's sphere texture tile by tile.
#pragma once

#include "Graphics/TerrainColorScheme.h"

#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class IHeightField;
class IPlanetSurface;

namespace gfx {
class Device;
class IndexBuffer;
class Texture;
class VertexBuffer;
} // namespace gfx

// An 8-bit colour as the generator works with it: channels may be computed beyond 0-255 and are
// truncated toward zero at every step.
struct TerrainRgb {
    int32_t r = 0, g = 0, b = 0;
    bool operator==(const TerrainRgb&) const = default;
};

// The lighting of one texel: shadow factor s (1 fully lit), polar factor p (1 white), and the
// neighbouring terrain's weight w and colour n.
struct TerrainTexelLight {
    float shadow = 1, polar = 0, weight = 0;
    TerrainRgb neighbour;
};

// From the lower colour at threshold a to the upper one at u for height h, then the neighbour blend,
// the polar whitening and the shadow. Equal thresholds take the upper colour.
TerrainRgb InterpolateTerrainColor(const TerrainRgb& lower, float a, const TerrainRgb& upper, float u, float h,
                                   const TerrainTexelLight& light);
// The colour of a terrain type at height h in the scheme.
TerrainRgb SchemeTerrainColor(const TerrainColorScheme& scheme, int32_t type, float h, const TerrainTexelLight& light);
// The colour without a scheme.
TerrainRgb DefaultTerrainColor(float h, const TerrainTexelLight& light);
// 1, or 1 - (higher - h) x hardness (0.4 to 1) at the first of `throwCount` samples to the west that is
// higher; the column wraps round the field.
float TerrainShadowFactor(const IHeightField& field, int32_t sampleX, int32_t sampleY, float h, int32_t throwCount,
                          float hardness);
// 1 at the surface's first texel row falling to 0 at `extent` tile rows in, and the same rising over the
// last rows; 0 with no extent.
float TerrainPolarFactor(int32_t tileY, int32_t y, int32_t textureHeight, int32_t tilesDown, float extent);
// R5G6B5 of the colour's top 5, 6 and 5 bits (channels clamped to 0-255 first).
uint16_t PackTerrainRgb565(const TerrainRgb& colour);

// The blending masks: by pattern kind (1-4 sides) and side (0 north, 1 east, 2 south, 3 west), grey
// pictures at the tile size.
void RegisterTerrainPatterns(const std::string& folder);
void ReleaseTerrainPatterns();
// Files registered so far (the loaded pictures come on the first use).
size_t CountTerrainPatternFiles();
// The pattern pictures loaded (every kind and side together).
size_t CountLoadedTerrainPatterns();

class CPlanetTerrainGraphic : public CSceneNode {
public:
    CPlanetTerrainGraphic() = default;
    ~CPlanetTerrainGraphic() override;

    void SetLayout(int32_t textureWidth, int32_t textureHeight, int32_t scale);
    void SetTexelRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Below 0.00001 a thin border of lines, else a band of that width.
    void SetBorderWidth(float width);

    // Builds the tile's quad at its displayed place (the surface's flips and column offset), the border
    // and the texture (the planet's own picture when it names a valid one, else generated). kFail
    // without a layout or a surface; a second Init rewrites the buffers in place.
    gfx::Result Init(gfx::Device* device, IPlanetSurface* surface, int32_t tilesAcross, int32_t tilesDown,
                     int32_t tileX, int32_t tileY, const std::string& scheme, uint32_t carried0 = 0,
                     uint32_t carried1 = 0);
    void ReleaseResources();
    void SetBorderShown(bool shown) { m_borderShown = shown; }

    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;

    // The displayed column and row of the tile (after flips and the column offset).
    int32_t GetDisplayedColumn() const { return m_column; }
    int32_t GetDisplayedRow() const { return m_row; }
    gfx::Texture* GetTexture() const { return m_texture; }
    bool HasOwnPicture() const { return m_ownPicture; }

    // A one-level R5G6B5 texture of the tile in the scratch pool; kFail without a layout, a surface or
    // its height field, or outside the surface.
    gfx::Result GenerateTileTexture(gfx::Device* device, IPlanetSurface* surface, int32_t tilesAcross,
                                    int32_t tilesDown, int32_t tileX, int32_t tileY, const std::string& scheme,
                                    gfx::Texture** out);
    // The tile's colours as R5G6B5 texels, row by row (the texture's contents); false as above.
    // With the masks, only the texels of the marked columns and rows are worked out (the others are 0).
    bool GenerateTileTexels(IPlanetSurface* surface, int32_t tilesAcross, int32_t tilesDown, int32_t tileX,
                            int32_t tileY, const std::string& scheme, std::vector<uint16_t>& texels,
                            const std::vector<uint8_t>* neededColumns = nullptr,
                            const std::vector<uint8_t>* neededRows = nullptr);

    const std::vector<uint8_t>& GetEdgeMask() const { return m_edgeMask; }
    int32_t GetTextureWidth() const { return m_textureWidth; }
    int32_t GetTextureHeight() const { return m_textureHeight; }
    bool IsThickBorder() const { return m_thickBorder; }

    // The query picture and terrain name of the tile's type in its scheme (type 7 without a surface).
    std::string GetQueryPicture();
    std::string GetTerrainName();

    int GetPolyCount() override { return 0; }

private:
    gfx::Result WriteQuad();
    gfx::Result WriteBorder();
    gfx::Result MakeTexture(gfx::Device* device);
    void BuildEdgeMask(IPlanetSurface* surface, int32_t tilesAcross, int32_t tilesDown, int32_t tileX, int32_t tileY,
                       float xs, float ys);

    std::vector<uint8_t> m_edgeMask;
    int32_t m_textureWidth = 0, m_textureHeight = 0, m_scale = 0;
    int32_t m_texelRect[4] = {};
    bool m_thickBorder = false;
    float m_borderWidth = 0;
    IPlanetSurface* m_surface = nullptr;
    int32_t m_tileX = 0, m_tileY = 0;
    std::string m_scheme;
    std::string m_queryPicture, m_terrainName;
    gfx::Device* m_device = nullptr;
    int32_t m_tilesAcross = 0, m_tilesDown = 0;
    int32_t m_column = 0, m_row = 0;
    bool m_flipX = false, m_flipY = false, m_ownPicture = false;
    std::string m_ownPictureName;
    uint32_t m_carried[2] = {};
    gfx::VertexBuffer* m_quadVertices = nullptr;
    gfx::IndexBuffer* m_quadIndices = nullptr;
    gfx::VertexBuffer* m_borderVertices = nullptr;
    gfx::IndexBuffer* m_borderIndices = nullptr;
    gfx::Texture* m_texture = nullptr;
    bool m_borderReady = false, m_borderShown = false;
};

// The query picture of the tile's terrain type in the scheme (type 7 without a surface); empty when no
// scheme has that name.
std::string GetTerrainQueryPicture(IPlanetSurface* surface, int32_t tileX, int32_t tileY, const std::string& scheme);

// Paints the whole surface into a 256 x 128 R5G6B5 texture with its mip chain, rows upside down against
// the surface's. On failure *out is null (a half-made texture is released).
gfx::Result RenderPlanetSurfaceTexture(gfx::Device* device, IPlanetSurface* surface, gfx::Texture** out);
