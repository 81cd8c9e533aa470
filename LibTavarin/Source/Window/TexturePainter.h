// Every window draws its images through a texture painter: for each visual state the textures of
// one image (large images cut into pieces of at most 256 x 256, each a texture of its own) drawn over
// a shared list of pre-transformed quads covering the window. It colours and fades its quads per
// state, slices an image in three along either axis so that end caps stay unscaled while the middle
// stretches, and answers the pixel hit test of irregular windows. Images come from loose files, from
// the window's layout package, or from an existing texture; the texture cache shares them by name.
#pragma once

#include "Window/MWin.h"

#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/Texture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class EditFieldDef;

struct PainterVertex {
    float x = 0, y = 0, z = 0, rhw = 1.0f;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0, v = 0;
};
static_assert(sizeof(PainterVertex) == 28, "painter vertices are 28 bytes");
// XYZRHW | DIFFUSE | TEX1.
constexpr uint32_t kPainterVertexFvf = 0x144;

// Tiling words as the layout definition carries them.
struct PainterTiling {
    int32_t tileStartX = 0, tileStartY = 0, tileEndX = 0, tileEndY = 0;
    int32_t threeSliceX = 0, threeSliceY = 0, tileX = 0, tileY = 0;
    int32_t spare1 = 0, spare2 = 0, scale = 0;
};

struct QuadRequest {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<PainterVertex>* vertices = nullptr;
    bool relative = false;
    uint32_t state = 1;
    bool explicitRect = false;
    int32_t* carryX = nullptr;
    int32_t* carryY = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    int32_t textureWidth = 0, textureHeight = 0;
};

// Image states: 1 normal, 2 pressed, 3 hovered, 4 disabled, 6 and up the numbered images.
namespace painterstate {
enum : uint32_t { None = 0, Normal = 1, Down = 2, Over = 3, Hide = 4, FirstNumbered = 6 };
}
namespace paintermask {
enum : uint32_t { Normal = 0x1, Down = 0x2, Over = 0x4, Hide = 0x8, Numbered = 0x10 };
}

class TexturePainter {
public:
    // Largest side of one piece texture.
    static constexpr int32_t kPieceSize = 256;

    TexturePainter();
    ~TexturePainter();
    TexturePainter(const TexturePainter&) = delete;
    TexturePainter& operator=(const TexturePainter&) = delete;

    void SetName(const char* name);
    const std::string& GetName() const { return m_name; }
    // Images are read from this layout package first (null: loose files only).
    void SetPackage(const char* packagePath);
    void CopyTiling(const EditFieldDef& def);
    void SetTiling(const PainterTiling& tiling) { m_tiling = tiling; }
    const PainterTiling& GetTiling() const { return m_tiling; }
    void SetRect(const WindowRect& rect);
    const WindowRect& GetRect() const { return m_rect; }
    // Loads every state image of a layout object; the state mask comes back through mask.
    void SetFromDefinition(gfx::Device* device, const EditFieldDef& def, uint32_t* mask);

    void SetImage(gfx::Device* device, const char* fileName, uint32_t state, bool addToCache);
    void SetTexture(gfx::Device* device, const char* name, gfx::Texture* texture, uint32_t state, bool addToCache);
    void Reload();
    void Clear();
    void Reset();

    void SetState(uint32_t state);
    uint32_t GetState() const { return m_state; }
    void SetStateColor(uint32_t color, uint32_t state);
    void SetStateRGB(uint8_t red, uint8_t green, uint8_t blue, uint32_t state);
    void SetAlpha(uint8_t alpha);
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue);
    void SetTintARGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetTint(uint32_t color, bool keepAlpha);
    bool GetStateColor(uint32_t state, uint32_t* color) const;

    void AddQuad(int32_t left, int32_t top, int32_t right, int32_t bottom, float uLeft, float vTop, float uRight,
                 float vBottom);
    static void AddQuadTo(int32_t left, int32_t top, int32_t right, int32_t bottom, float uLeft, float vTop,
                          float uRight, float vBottom, std::vector<PainterVertex>& vertices, uint32_t color);
    int32_t BuildQuads(const QuadRequest& request);

    // Draws the current state; kFail without any texture.
    gfx::Result Render(gfx::Device* device);
    gfx::Result RenderQuads(gfx::Device* device, uint32_t state, const std::vector<PainterVertex>& vertices,
                            int32_t quadCount);
    int32_t HitTestPixel(int32_t x, int32_t y);

    // Inspection.
    size_t TextureCount(uint32_t state) const { return m_textures.count(state); }
    size_t TextureCount() const { return m_textures.size(); }
    gfx::Texture* GetTexture(uint32_t state, size_t index) const;
    const std::vector<int32_t>& QuadCounts() const { return m_quadCounts; }
    const std::vector<PainterVertex>& Vertices() const { return m_vertices; }
    bool IsSingleTexture() const { return m_singleTexture; }
    uint32_t GetStateMask() const { return m_stateMask; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetImageWidth() const { return m_imageWidthOut; }
    int32_t GetImageHeight() const { return m_imageHeightOut; }
    const char* GetImageName(uint32_t state) const;

private:
    std::string ResolveImageName(const char* name);
    gfx::Result GetImageInfo(const std::string& name, gfx::ImageInfo* info);
    gfx::Result LoadTexture(gfx::Device* device, const std::string& name, gfx::Texture** out);
    gfx::Result CreatePieceTexture(gfx::Device* device, const std::string& name, const gfx::ImageInfo& info, int32_t x,
                                   int32_t y, int32_t pieceWidth, int32_t pieceHeight, const std::string& pieceFile,
                                   gfx::Texture** out);
    bool ReadPackageFile(const std::string& name, std::vector<uint8_t>* bytes);
    std::string PieceFileName(const std::string& imageName) const;
    void Recolor();
    void DrawQuads(gfx::Device* device, const std::vector<PainterVertex>& vertices, size_t first, size_t count);
    int32_t PainterWidth() const { return m_rect.right - m_rect.left; }
    int32_t PainterHeight() const { return m_rect.bottom - m_rect.top; }

    bool m_singleTexture = false;
    std::string m_resolved;
    uint32_t m_textureCounter = 0;
    uint32_t m_state = 1;
    std::map<uint32_t, std::string> m_imageNames;
    std::map<uint32_t, int32_t> m_imageWidths, m_imageHeights;
    std::multimap<uint32_t, gfx::Ref<gfx::Texture>> m_textures;
    std::vector<int32_t> m_quadCounts;
    std::map<uint32_t, uint32_t> m_colors;
    std::vector<PainterVertex> m_vertices;
    uint32_t m_stateMask = 0;
    std::string m_package;
    int32_t m_imageWidth = 0, m_imageHeight = 0;
    int32_t m_imageWidthOut = 0, m_imageHeightOut = 0;
    int32_t m_rows = 1, m_columns = 1;
    WindowRect m_rect;
    bool m_initialised = false;
    std::string m_pieceFolder;
    PainterTiling m_tiling;
    std::string m_name;
};

// Maps an image name to the full path of a registered resource file (the scene library's resource
// manager registers them); names it does not know are used as they stand. Null restores that.
using ResourceFileFinder = std::function<std::string(const char* name)>;
void SetResourceFileFinder(ResourceFileFinder finder);
// The path of a resource file: the finder's answer, else the name itself when such a file exists;
// empty when it cannot be found.
std::string ResolveResourceFile(const char* name);

// Piece files: cut pieces are read from and written to a folder of DDS files.
void SetForceTextureUpdate(bool force);
// Turning saving off also turns the force switch on.
void SetSaveTileTextures(bool save);
// Stores the folder as the default piece folder only when it exists; whether it exists.
bool SetTileTextureFolder(const char* folder);
