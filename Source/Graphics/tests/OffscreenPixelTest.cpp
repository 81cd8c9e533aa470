// Thumbnails drawn off-screen on the OpenGL device: a planet's 64 x 64 picture, the node put back
// under its sector node with its matrix and light, and the refusals (no texture address, empty
// bounds).
#include "GraphicsPixelSupport.h"

#include "Graphics/GraphicsFactory.h"
#include "Graphics/OffscreenScene.h"
#include "Graphics/PlanetoidGraphic.h"

#include "Platform/Gfx/Texture.h"

#include <algorithm>

namespace {

// Draws a planet through the thumbnail functions and through COffscreenScene directly, then judges
// the result from the pixels read back and from the state of the node. The fixture registers the
// mesh and textures by name first, because the planets are created from "C03.png" and need it in
// place. Each test keeps raw pointers next to counted references, so the order of AddRef, AddChild
// and Release decides how long a node or texture lives.
class OffscreenPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 32, 16);
        resources.AddSolidTexture(device.Get(), "C03.png", 0xFF3070D0u);
        resources.AddSolidTexture(device.Get(), "PlanetHalo.png", 0x00000000u);
        sector = new CSceneNode();
        // The fixture's own reference keeps the node valid for a whole test, and TearDown gives it
        // back before the base fixture cleans up.
        sector->AddRef();
        sector->SetName("Sector_1_2");
        scene->AddNode(sector);
    }
    void TearDown() override {
        sector->Release();
        MapPixelFixture::TearDown();
    }

    // The texture's level 0 as ARGB pixels, and written as a shot.
    static std::vector<uint32_t> ReadTexture(gfx::Texture* texture, const std::string& shot) {
        gfx::SurfaceDesc desc;
        texture->GetLevelDesc(0, &desc);
        std::vector<uint32_t> pixels(static_cast<size_t>(desc.width) * desc.height);
        gfx::LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        for (uint32_t y = 0; y < desc.height; ++y) {
            // Source rows are stepped by the pitch in bytes, which may exceed the width of a row,
            // while the output is packed: at 64 pixels wide, row 2 starts at pixel 128.
            gfx::DecodeRow(desc.format, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           pixels.data() + static_cast<size_t>(y) * desc.width, desc.width);
        }
        texture->UnlockRect(0);
        gfx::ArgbImage image;
        image.width = desc.width;
        image.height = desc.height;
        image.pixels = pixels;
        std::vector<uint8_t> png;
        // The shot is only an aid for the eye: if encoding fails no file is written, and the
        // pixels are returned all the same.
        if (gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png) == gfx::kOk) {
            std::filesystem::create_directories("graphics-shots");
            std::ofstream("graphics-shots/" + shot + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        return pixels;
    }

    CSceneNode* sector = nullptr;
};

TEST_F(OffscreenPixelTest, APlanetThumbnailShowsThePlanetAndPutsItBackUnderItsSector) {
    CPlanetoidGraphic* planet = CreatePlanetoidGraphicFromFile(scene, 1, 2, 4, 5, 0, 60, "C03.png", 0, 5, 0, 0, 0, 0);
    ASSERT_NE(planet, nullptr);
    sector->AddChild(planet);
    // The sector holds the planet from here on, so the pointer stays usable without the creation
    // reference.
    planet->Release();
    // Taken before the first thumbnail and compared for exact equality afterwards, so a slightly
    // changed matrix or light fails too.
    gfx::Matrix placed;
    planet->GetLocalTransform(&placed);
    gfx::Vec3 lightBefore;
    gfx::Color colourBefore, ambientBefore;
    planet->GetLightDirection(&lightBefore);
    planet->GetLightColor(&colourBefore);
    planet->GetAmbientColor(&ambientBefore);

    gfx::Texture* thumbnail = nullptr;
    ASSERT_TRUE(RenderMapObjectThumbnail(device.Get(), planet, &thumbnail));
    ASSERT_NE(thumbnail, nullptr);
    gfx::SurfaceDesc desc;
    thumbnail->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, kThumbnailSize);
    EXPECT_EQ(desc.height, kThumbnailSize);
    EXPECT_EQ(desc.pool, gfx::Pool::Managed);
    std::vector<uint32_t> px = ReadTexture(thumbnail, "thumbnail-planet");
    // The planet fills the middle (opaque), lit on the side its thumbnail light comes from.
    uint32_t centre = px[32 * 64 + 32], brightest = 0;
    int opaque = 0;
    for (uint32_t p : px) {
        opaque += (p >> 24) == 0xFF ? 1 : 0;
        // Only the low byte, blue, is compared: it is the strongest channel of the planet's
        // texture, 0xD0, and the limit of 0xA0 below is about three quarters of that.
        brightest = std::max(brightest, p & 0xFF);
    }
    EXPECT_EQ(centre >> 24, 0xFFu);
    // Of 4096 pixels, 900 to 2048 may be opaque, which for a disc means a radius of roughly 17 to
    // 25 pixels: neither a speck nor a picture filled to its edges.
    EXPECT_GT(opaque, 900);
    EXPECT_LT(opaque, 64 * 64 / 2);
    EXPECT_GT(brightest, 0xA0u);
    // The corners show the transparent clear colour.
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[63 * 64 + 63], 0u);
    thumbnail->Release();

    EXPECT_EQ(planet->GetParent(), sector);
    EXPECT_EQ(sector->GetChildCount(), 1);
    gfx::Matrix after;
    EXPECT_EQ(*planet->GetLocalTransform(&after), placed);
    gfx::Vec3 lightAfter;
    gfx::Color colourAfter, ambientAfter;
    planet->GetLightDirection(&lightAfter);
    planet->GetLightColor(&colourAfter);
    planet->GetAmbientColor(&ambientAfter);
    EXPECT_EQ(lightAfter, lightBefore);
    EXPECT_EQ(colourAfter, colourBefore);
    EXPECT_EQ(ambientAfter, ambientBefore);

    // The plain thumbnail into a texture the caller gives, copied to a managed one.
    gfx::Texture* given = nullptr;
    ASSERT_EQ(device->CreateTexture(kThumbnailSize, kThumbnailSize, 1, gfx::usage::RenderTarget, gfx::Format::A8R8G8B8,
                                    gfx::Pool::Default, &given),
              gfx::kOk);
    gfx::Texture* before = given;
    // The extra reference keeps the first texture alive during the call, so a new texture cannot
    // get the same address and the pointer comparison stays meaningful.
    before->AddRef();
    ASSERT_TRUE(RenderThumbnail(device.Get(), planet, &given));
    EXPECT_NE(given, before);
    before->Release();
    std::vector<uint32_t> plain = ReadTexture(given, "thumbnail-planet-plain");
    EXPECT_EQ(plain[32 * 64 + 32] >> 24, 0xFFu) << std::hex << plain[32 * 64 + 32];
    EXPECT_EQ(plain[0], 0u);
    given->Release();
    EXPECT_EQ(planet->GetParent(), sector);
}

TEST_F(OffscreenPixelTest, ARenderTargetWithoutACopyComesBackAsItWentIn) {
    // This planet is never given a parent, so the test keeps the creation reference to the end and
    // a null parent is the state to come back to.
    CPlanetoidGraphic* planet = CreatePlanetoidGraphicFromFile(scene, 0, 0, 0, 0, 0, 60, "C03.png", 0, 0, 0, 0, 0, 0);
    ASSERT_NE(planet, nullptr);
    COffscreenScene offscreen;
    ASSERT_EQ(offscreen.Init(device.Get(), 0xFF000000u), gfx::kOk);
    gfx::Texture* target = nullptr;
    ASSERT_EQ(
        device->CreateTexture(32, 32, 1, gfx::usage::RenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default, &target),
        gfx::kOk);
    // A borrowed pointer, used only to compare: the pool asked for is the one the target already
    // has, so the same texture must come back.
    gfx::Texture* same = target;
    EXPECT_EQ(offscreen.RenderNode(planet, 32, &target, gfx::Pool::Default, 200, {0, 0, -1}, {0, 0, 0}), gfx::kOk);
    EXPECT_EQ(target, same);
    // The eye on the target: refused, nothing drawn, the node left where it was.
    EXPECT_EQ(offscreen.RenderNode(planet, 32, &target, gfx::Pool::Default, 0, {0, 0, -1}, {0, 0, 0}),
              gfx::kInvalidArg);
    EXPECT_EQ(offscreen.RenderNode(planet, 32, nullptr, gfx::Pool::Default, 200, {0, 0, -1}, {0, 0, 0}),
              gfx::kInvalidArg);
    EXPECT_EQ(planet->GetParent(), nullptr);
    target->Release();

    // No bounds: no thumbnail, and no texture made.
    auto* empty = new CSceneNode();
    empty->AddRef();
    gfx::Texture* none = nullptr;
    // All three entry points must leave the pointer null, for a node without bounds and for a null
    // node alike, so there is nothing to release afterwards.
    EXPECT_FALSE(RenderNodeThumbnail(offscreen, empty, &none));
    EXPECT_FALSE(RenderMapObjectThumbnail(device.Get(), empty, &none));
    EXPECT_FALSE(RenderThumbnail(device.Get(), nullptr, &none));
    EXPECT_EQ(none, nullptr);
    empty->Release();
    planet->Release();
}

} // namespace
