// The planet terrain pictures: the colour rules (shadow, polar caps, the default ramp, equal
// thresholds, an empty scheme), the edge masks from the real pattern files, a tile's texels and the
// whole planet's sphere texture upside down against the surface's rows.
#include "GraphicsTestSupport.h"

#include "Graphics/PlanetTerrainGraphic.h"
#include "Graphics/TerrainColorScheme.h"

#include "Galaxy/HeightField.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"
#include "Rules/RulesLoader.h"

#include "Foundation/CoreRefCount.h"

#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

namespace {

// Level 0 of a sphere texture as ARGB, written as graphics-shots/NAME.png.
gfx::ArgbImage ReadSphereTexture(gfx::Texture* texture, const std::string& name) {
    gfx::ArgbImage image;
    image.width = 256;
    image.height = 128;
    image.pixels.resize(256 * 128);
    gfx::LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    for (uint32_t y = 0; y < 128; ++y) {
        gfx::DecodeRow(gfx::Format::R5G6B5, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                       image.pixels.data() + y * 256, 256);
    }
    texture->UnlockRect(0);
    std::vector<uint8_t> png;
    if (gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png) == gfx::kOk) {
        std::filesystem::create_directories("graphics-shots");
        std::ofstream("graphics-shots/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return image;
}

// A surface of 8 x 4 tiles, 32 samples a tile, every tile usable, the heights set by the test.
class PlanetTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearTerrainColorSchemes();
        surface = CoreRef<CPlanetSurface>(new CPlanetSurface());
        surface->SetRandomSeed(3);
        surface->Initialize(nullptr, 8, 4, 32);
        field = surface->GetHeightField();
        ASSERT_NE(field, nullptr);
        SetAllHeights(0.6f);
        for (int32_t x = 0; x < 8; ++x) {
            for (int32_t y = 0; y < 4; ++y) {
                surface->SetTerrain(x, y, kTerrainUsable);
            }
        }
    }
    void TearDown() override {
        ClearTerrainColorSchemes();
        ReleaseTerrainPatterns();
    }
    void SetAllHeights(float h) {
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                field->SetValue(x, y, h);
            }
        }
    }
    // Sets the heights of one tile's samples.
    void SetTileHeight(int32_t tileX, int32_t tileY, float h) {
        const int32_t across = field->GetWidth() / 8, down = field->GetHeight() / 4;
        for (int32_t y = tileY * down; y < (tileY + 1) * down; ++y) {
            for (int32_t x = tileX * across; x < (tileX + 1) * across; ++x) {
                field->SetValue(x, y, h);
            }
        }
    }
    static void LoadScheme(const std::string& xml) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(("<TerrainColorSchemes>" + xml + "</TerrainColorSchemes>").c_str()));
        LoadTerrainColorSchemes(document);
    }

    CoreRef<CPlanetSurface> surface;
    IHeightField* field = nullptr;
};

TEST_F(PlanetTerrainTest, ColourRulesFollowTheirEdgeCases) {
    // The default ramp at 0.5, before shadow and polar whitening.
    EXPECT_EQ(DefaultTerrainColor(0.5f, TerrainTexelLight{}), (TerrainRgb{0, 40, 180}));
    TerrainTexelLight shade;
    shade.shadow = 0.5f;
    EXPECT_EQ(DefaultTerrainColor(0.97f, shade), (TerrainRgb{127, 127, 127}));
    // Equal thresholds take the upper colour instead of dividing by zero.
    EXPECT_EQ(InterpolateTerrainColor({10, 20, 30}, 0.5f, {200, 100, 50}, 0.5f, 0.5f, TerrainTexelLight{}),
              (TerrainRgb{200, 100, 50}));
    // Polar whitening adds the truncated share of the way to white; the shadow scales last.
    TerrainTexelLight polar;
    polar.polar = 0.5f;
    polar.shadow = 0.5f;
    EXPECT_EQ(InterpolateTerrainColor({0, 0, 0}, 0, {100, 0, 201}, 1, 1, polar), (TerrainRgb{88, 63, 114}));
    // A scheme without a main list: black.
    TerrainColorScheme empty;
    EXPECT_EQ(SchemeTerrainColor(empty, 0, 0.5f, TerrainTexelLight{}), TerrainRgb{});
    EXPECT_EQ(PackTerrainRgb565({255, 255, 255}), 0xFFFF);
    EXPECT_EQ(PackTerrainRgb565({300, -5, 8}), 0xF801);

    // Extent 1, 32-texel tiles, 4 rows: 1 at the top, 2/33 at the first row's end, 0 inside, 31/33 at
    // the bottom; no extent, no whitening.
    EXPECT_FLOAT_EQ(TerrainPolarFactor(0, 0, 32, 4, 1), 1.0f);
    EXPECT_FLOAT_EQ(TerrainPolarFactor(0, 31, 32, 4, 1), 2.0f / 33);
    EXPECT_FLOAT_EQ(TerrainPolarFactor(1, 5, 32, 4, 1), 0.0f);
    EXPECT_FLOAT_EQ(TerrainPolarFactor(3, 0, 32, 4, 1), 0.0f);
    EXPECT_FLOAT_EQ(TerrainPolarFactor(3, 31, 32, 4, 1), 31.0f / 33);
    EXPECT_FLOAT_EQ(TerrainPolarFactor(0, 0, 32, 4, 0), 0.0f);

    // Throw 1, hardness 10: 0.03 below the western sample gives 0.7, 0.1 below the floor 0.4; the
    // first column looks round to the last.
    SetAllHeights(0.5f);
    field->SetValue(9, 2, 0.53f);
    EXPECT_NEAR(TerrainShadowFactor(*field, 10, 2, 0.5f, 1, 10), 0.7f, 1e-5f);
    field->SetValue(field->GetWidth() - 1, 2, 0.6f);
    EXPECT_FLOAT_EQ(TerrainShadowFactor(*field, 0, 2, 0.5f, 1, 10), 0.4f);
    EXPECT_FLOAT_EQ(TerrainShadowFactor(*field, 12, 2, 0.5f, 1, 10), 1.0f);
    EXPECT_NEAR(TerrainShadowFactor(*field, 11, 2, 0.5f, 2, 10), 0.7f, 1e-5f);
}

TEST_F(PlanetTerrainTest, OverridesBlendIntoTheMainRamp) {
    LoadScheme("<TerrainColorScheme><SchemeName>T</SchemeName>"
               "<ColorDef><Thresh>0</Thresh><RGBColor>0,0,0</RGBColor></ColorDef>"
               "<ColorDef><Thresh>1</Thresh><RGBColor>200,200,200</RGBColor></ColorDef>"
               "<Override><TerrainType>Usable</TerrainType><BlendFactor>0.5</BlendFactor>"
               "<ColorDef><Thresh>0.4</Thresh><RGBColor>0,100,0</RGBColor></ColorDef>"
               "<ColorDef><Thresh>0.6</Thresh><RGBColor>0,200,0</RGBColor></ColorDef></Override>"
               "</TerrainColorScheme>");
    const TerrainColorScheme* scheme = FindTerrainColorScheme("T");
    ASSERT_NE(scheme, nullptr);
    // Type 7 has no overrides: the main ramp.
    EXPECT_EQ(SchemeTerrainColor(*scheme, 7, 0.5f, TerrainTexelLight{}), (TerrainRgb{100, 100, 100}));
    // At 0.6 (on the last override): the blend of the ramp (121: every step truncates) and the override.
    EXPECT_EQ(SchemeTerrainColor(*scheme, 0, 0.6f, TerrainTexelLight{}), (TerrainRgb{60, 160, 60}));
    // Between the overrides: from the first override colour toward the blend at 0.6.
    EXPECT_EQ(SchemeTerrainColor(*scheme, 0, 0.5f, TerrainTexelLight{}), (TerrainRgb{25, 125, 25}));
    // Below them: from the ramp's black at 0 toward the blend at 0.4.
    EXPECT_EQ(SchemeTerrainColor(*scheme, 0, 0.2f, TerrainTexelLight{}), (TerrainRgb{10, 35, 10}));
}

TEST_F(PlanetTerrainTest, EdgeMasksComeFromTheHigherNeighboursPatterns) {
    RegisterTerrainPatterns(HALVANE_CONTENT_DIR "/Gfx/Terrain");
    ASSERT_EQ(CountTerrainPatternFiles(), 16u);
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    std::vector<uint16_t> texels;
    // No layout: nothing made.
    EXPECT_FALSE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
    tile->SetLayout(32, 32, 32);
    auto maskSum = [&tile]() {
        int sum = 0;
        for (uint8_t m : tile->GetEdgeMask()) {
            sum += m;
        }
        return sum;
    };
    // Surrounded by its own type: no blending.
    ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
    EXPECT_EQ(maskSum(), 0);
    // Four higher neighbours of one other type: one kind-4 pattern.
    for (auto [x, y] : {std::pair{2, 0}, {3, 1}, {2, 2}, {1, 1}}) {
        surface->SetTerrain(x, y, kTerrainHighAltUnusable);
        SetTileHeight(x, y, 0.9f);
    }
    ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
    EXPECT_GT(maskSum(), 0);
    // Equal heights at the edges: the north and east neighbours do not blend, the south and west do.
    for (auto [x, y] : {std::pair{2, 0}, {3, 1}, {2, 2}, {1, 1}}) {
        SetTileHeight(x, y, 0.6f);
    }
    surface->SetTerrain(2, 2, kTerrainUsable);
    surface->SetTerrain(1, 1, kTerrainUsable);
    ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
    EXPECT_EQ(maskSum(), 0);
    surface->SetTerrain(2, 0, kTerrainUsable);
    surface->SetTerrain(3, 1, kTerrainUsable);
    surface->SetTerrain(2, 2, kTerrainHighAltUnusable);
    ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
    EXPECT_GT(maskSum(), 0);
    tile->Release();
}

// The rules loader registers the pattern folders at every load of the game data and releases the
// pictures when it clears the definitions: the next tile loads them afresh, once each.
TEST_F(PlanetTerrainTest, EveryLoadOfTheGameDataHoldsThePatternPicturesOnce) {
    const RulesFamilyReaders keep = RuleFamilyReaders();
    InstallTerrainColorSchemeReader();
    for (auto [x, y] : {std::pair{2, 0}, {3, 1}, {2, 2}, {1, 1}}) {
        surface->SetTerrain(x, y, kTerrainHighAltUnusable);
        SetTileHeight(x, y, 0.9f);
    }
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    tile->SetLayout(32, 32, 32);
    std::vector<uint16_t> texels;
    RuleFamilyReaders().terrainPictureFolder(HALVANE_CONTENT_DIR "/Gfx/Terrain");
    ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
    const std::vector<uint16_t> first = texels;
    const size_t loaded = CountLoadedTerrainPatterns();
    EXPECT_EQ(loaded, 16u);
    // The definitions cleared for the next load: the pictures go.
    RuleFamilyReaders().clearTerrainPictures();
    EXPECT_EQ(CountLoadedTerrainPatterns(), 0u);
    // The next load registers the folders again, twice over when two data roots share the folder.
    for (int load = 0; load < 2; ++load) {
        RuleFamilyReaders().terrainPictureFolder(HALVANE_CONTENT_DIR "/Gfx/Terrain");
        ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, 2, 1, "", texels));
        EXPECT_EQ(CountLoadedTerrainPatterns(), loaded);
        EXPECT_EQ(texels, first);
    }
    tile->Release();
    RuleFamilyReaders() = keep;
}

TEST_F(PlanetTerrainTest, TheSphereTextureIsTheSurfaceUpsideDown) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    // Low water in the surface's first row, high ground in its last.
    for (int32_t x = 0; x < 8; ++x) {
        SetTileHeight(x, 0, 0.1f);
        SetTileHeight(x, 3, 0.9f);
    }
    gfx::Texture* texture = nullptr;
    EXPECT_EQ(RenderPlanetSurfaceTexture(device.Get(), nullptr, &texture), gfx::kFail);
    EXPECT_EQ(texture, nullptr);
    ASSERT_EQ(RenderPlanetSurfaceTexture(device.Get(), surface.Get(), &texture), gfx::kOk);
    ASSERT_NE(texture, nullptr);
    gfx::SurfaceDesc desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, 256u);
    EXPECT_EQ(desc.height, 128u);
    EXPECT_EQ(desc.format, gfx::Format::R5G6B5);
    EXPECT_GT(texture->GetLevelCount(), 1u);
    gfx::ArgbImage image = ReadSphereTexture(texture, "planet-sphere-texture");
    // The mip chain: each texel the mean of the four above it.
    gfx::LockedRect level0, level1;
    ASSERT_EQ(texture->LockRect(0, &level0, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    ASSERT_EQ(texture->LockRect(1, &level1, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    for (uint32_t y : {0u, 30u, 63u}) {
        auto texel0 = [&level0](uint32_t x, uint32_t row) {
            return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(level0.bits) + row * level0.pitch)[x];
        };
        const uint16_t quad[4] = {texel0(20, 2 * y), texel0(21, 2 * y), texel0(20, 2 * y + 1), texel0(21, 2 * y + 1)};
        uint32_t g = 0;
        for (uint16_t t : quad) {
            g += (t >> 5) & 0x3F;
        }
        const uint16_t mean =
            reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(level1.bits) + y * level1.pitch)[10];
        EXPECT_EQ((mean >> 5) & 0x3Fu, (g + 2) / 4) << y;
    }
    texture->UnlockRect(1);
    texture->UnlockRect(0);
    texture->Release();
    // The default ramp (no scheme; polar extent 0.5): the surface's last row (high, grey-white) is the
    // picture's top, its first row (deep water, blue) the bottom.
    const uint32_t top = image.pixels[20 * 256 + 128];
    const uint32_t bottom = image.pixels[110 * 256 + 128];
    EXPECT_GT((top >> 8) & 0xFF, 0x80u) << std::hex << top;
    EXPECT_GT(bottom & 0xFF, (bottom >> 8) & 0xFF) << std::hex << bottom;
    EXPECT_LT((bottom >> 16) & 0xFF, 0x40u) << std::hex << bottom;
}

TEST_F(PlanetTerrainTest, APlanetsOwnPictureIsTakenOnlyByAValidNameAndANegativeOffsetWraps) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    classPlanet planet;
    CoreRef<CPlanetSurface> owned(new CPlanetSurface());
    owned->SetRandomSeed(4);
    owned->Initialize(&planet, 8, 4, 32);
    owned->SetTerrainTileOffset(-3);
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    tile->SetLayout(32, 32, 32);
    struct Case {
        const char* file;
        bool taken;
    };
    const Case cases[] = {{"", false},
                          {"Home.png", true},
                          {"../../outside.png", false},
                          {"/etc/passwd", false},
                          {"C:\\Windows\\x.png", false},
                          {"Custom/Home.png", true}};
    for (const Case& c : cases) {
        planet.SetTextureFile(c.file);
        ASSERT_EQ(tile->Init(device.Get(), owned.Get(), 8, 4, 1, 2, ""), gfx::kOk) << c.file;
        EXPECT_EQ(tile->HasOwnPicture(), c.taken) << c.file;
        // Without a loadable picture the tile generates its own.
        EXPECT_NE(tile->GetTexture(), nullptr) << c.file;
    }
    // (1 - 3) wrapped into 0 to 7, not -2.
    EXPECT_EQ(tile->GetDisplayedColumn(), 6);
    EXPECT_EQ(tile->GetDisplayedRow(), 2);
    tile->Release();
}

// A tile draws with z-testing and culling off, clamped addressing and stage 0 modulating, and leaves
// each of those as it found them, so the next object drawn is not drawn with the tile's.
TEST_F(PlanetTerrainTest, DrawingATileLeavesTheDeviceStatesAsItFoundThem) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene{device.Get()};
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    tile->SetLayout(32, 32, 32);
    ASSERT_EQ(tile->Init(device.Get(), surface.Get(), 8, 4, 2, 1, ""), gfx::kOk);
    tile->SetBorderShown(true);
    const std::pair<gfx::TextureStageState, uint32_t> stageBefore[] = {
        {gfx::TextureStageState::ColorOp, gfx::texop::SelectArg1},
        {gfx::TextureStageState::ColorArg1, gfx::texarg::Diffuse},
        {gfx::TextureStageState::ColorArg2, gfx::texarg::Current}};
    const std::pair<gfx::RenderState, uint32_t> renderBefore[] = {{gfx::RenderState::CullMode, gfx::cull::Clockwise},
                                                                  {gfx::RenderState::ZEnable, 1}};
    const std::pair<gfx::SamplerState, uint32_t> samplerBefore[] = {
        {gfx::SamplerState::AddressU, gfx::texaddress::Mirror}, {gfx::SamplerState::AddressV, gfx::texaddress::Wrap}};
    for (const auto& [state, value] : stageBefore) {
        device->SetTextureStageState(0, state, value);
    }
    for (const auto& [state, value] : renderBefore) {
        device->SetRenderState(state, value);
    }
    for (const auto& [state, value] : samplerBefore) {
        device->SetSamplerState(0, state, value);
    }
    ASSERT_EQ(tile->Render(scene.scene), gfx::kOk);
    for (const auto& [state, value] : stageBefore) {
        uint32_t now = 0;
        device->GetTextureStageState(0, state, &now);
        EXPECT_EQ(now, value) << "stage state " << static_cast<int>(state);
    }
    for (const auto& [state, value] : renderBefore) {
        uint32_t now = 0;
        device->GetRenderState(state, &now);
        EXPECT_EQ(now, value) << "render state " << static_cast<int>(state);
    }
    for (const auto& [state, value] : samplerBefore) {
        uint32_t now = 0;
        device->GetSamplerState(0, state, &now);
        EXPECT_EQ(now, value) << "sampler state " << static_cast<int>(state);
    }
    tile->Release();
}

TEST_F(PlanetTerrainTest, AGeneratedSurfaceInTheShippedSchemeShowsItsRampAndBlends) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(HALVANE_CONTENT_DIR "/Data/English/TerrainColorSchemes.xml"));
    LoadTerrainColorSchemes(document);
    RegisterTerrainPatterns(HALVANE_CONTENT_DIR "/Gfx/Terrain");
    CoreRef<CPlanetSurface> generated(new CPlanetSurface());
    generated->SetRandomSeed(11);
    generated->Initialize(nullptr, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
    ASSERT_NE(generated->GetHeightField(), nullptr);
    const std::string scheme = generated->GetColorSchemeName().empty() ? "Temperate" : generated->GetColorSchemeName();
    // The scheme the surface names, else the temperate one, through a tile of the planet window's size.
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    tile->SetLayout(32, 32, 32);
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    gfx::Texture* tileTexture = nullptr;
    ASSERT_EQ(tile->GenerateTileTexture(device.Get(), generated.Get(), kSurfaceColumns, kSurfaceRows, 3, 2, scheme,
                                        &tileTexture),
              gfx::kOk);
    gfx::SurfaceDesc desc;
    tileTexture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.format, gfx::Format::R5G6B5);
    EXPECT_EQ(desc.pool, gfx::Pool::Scratch);
    tileTexture->Release();
    EXPECT_FALSE(tile->GetQueryPicture().empty());
    tile->Release();

    gfx::Texture* texture = nullptr;
    ASSERT_EQ(RenderPlanetSurfaceTexture(device.Get(), generated.Get(), &texture), gfx::kOk);
    gfx::ArgbImage image = ReadSphereTexture(texture, "planet-sphere-generated");
    texture->Release();
    std::set<uint32_t> colours(image.pixels.begin(), image.pixels.end());
    EXPECT_GT(colours.size(), 200u);
}

} // namespace
