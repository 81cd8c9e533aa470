// The battle content the game ships: every model loads through the mesh loader, every explosion
// strip is a row of square frames, and every battle sound is there.
#include "Platform/Gfx/MeshLoader.h"
#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Checks the shipped assets straight from the directory named by HALVANE_CONTENT_DIR, the one
// thing the tests share. Models are really loaded, but on a null device, so no graphics hardware
// is needed. Strips have just the first 24 bytes of the PNG read, without decoding pixels, and
// sounds are tested for existence alone.
const std::string kContent = HALVANE_CONTENT_DIR;

// Width and height from a PNG's header.
bool PngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    // A file that can't be opened or is shorter than 24 bytes fails here, and width and height
    // keep the caller's values.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    // PNG integers are big-endian: bytes 00 00 02 80 give 0x280, which is 640.
    auto be = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               header[at + 3];
    };
    // The 8-byte signature and the IHDR chunk's length and type, 4 bytes each, come first, so the
    // width starts at byte 16.
    width = be(16);
    height = be(20);
    return true;
}
} // namespace

TEST(BattleContent, ModelsLoadThroughTheMeshLoader) {
    gfx::Ref<gfx::NullDevice> device;
    ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
    for (const char* name : {"Defense_Sphere.x", "Miniballs.x", "shockwave01.X"}) {
        gfx::Ref<gfx::Mesh> mesh;
        uint32_t materials = 0;
        ASSERT_EQ(gfx::LoadMeshFromX(kContent + "/Gfx/models/" + name, gfx::meshflag::Managed, device.Get(), nullptr,
                                     nullptr, nullptr, &materials, mesh.Out()),
                  gfx::kOk)
            << name;
        EXPECT_GT(mesh->GetNumFaces(), 0u) << name;
        EXPECT_EQ(materials, 1u) << name;
    }
}

TEST(BattleContent, ExplosionStripsAreRowsOfSquareFrames) {
    std::vector<std::string> strips = {"explosion01.png", "exp_01.png"};
    for (int i = 1; i <= 13; ++i) {
        // Pads to two digits: 9 gives Exp_09.png, 10 gives Exp_10.png.
        strips.push_back("Exp_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
    }
    for (const std::string& name : strips) {
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(PngSize(kContent + "/Gfx/explosions/" + name, width, height)) << name;
        EXPECT_GT(height, 0u) << name;
        EXPECT_EQ(width % height, 0u) << name;
        // A strip of 1024 by 64 holds 16 frames; a single square picture gives 1 and fails.
        EXPECT_GT(width / height, 1u) << name;
    }
}

TEST(BattleContent, EveryBattleSoundIsShipped) {
    for (const char* name : {"BATTLE_DEFAULT_EXPLOSION", "BATTLE_DEFAULT_EXPLOSION_1", "BATTLE_DEFAULT_EXPLOSION_2",
                             "BATTLE_DEFAULT_EXPLOSION_3", "BATTLE_DEFAULT_EXPLOSION_4", "BATTLE_DEFAULT_EXPLOSION_5",
                             "BATTLE_STARBASE_EXPLOSION", "BATTLE_MININGBASE_EXPLOSION", "BATTLE_DEFAULT_ATTACK",
                             "BATTLE_DEFAULT_DEFLECT", "invasion_laser_attack"}) {
        EXPECT_TRUE(std::filesystem::exists(kContent + "/Sfx/" + name + ".wav")) << name;
    }
}
