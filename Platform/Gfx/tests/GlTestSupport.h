// A small off-screen OpenGL device for pixel tests, and helpers to draw and read pixels back.
#pragma once

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace gfx::testing {

// Pre-transformed vertex with colour and one texture coordinate set.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kScreenVertexFvf = fvf::XyzRhw | fvf::Diffuse | fvf::Tex1;

// A quad covering pixels [left, right) x [top, bottom) under the pixel-centre convention, as a
// triangle strip in the order bottom-left, top-left, bottom-right, top-right.
inline std::vector<ScreenVertex> ScreenQuad(float left, float top, float right, float bottom, uint32_t color) {
    return {{left - 0.5f, bottom - 0.5f, 0, 1, color, 0, 1},
            {left - 0.5f, top - 0.5f, 0, 1, color, 0, 0},
            {right - 0.5f, bottom - 0.5f, 0, 1, color, 1, 1},
            {right - 0.5f, top - 0.5f, 0, 1, color, 1, 0}};
}

class GlDeviceFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 64;

    void SetUp() override {
        // Pixel tests never need a display; an environment that chose a driver keeps it.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GlDeviceParams params;
        params.present.backBufferWidth = kSize;
        params.present.backBufferHeight = kSize;
        params.present.backBufferFormat = Format::A8R8G8B8;
        params.present.multisampleType = multisampleType;
        params.hidden = true;
        params.debug = true;
        std::string error;
        Result r = GlDevice::Create(params, device.Out(), &error);
        // No GL device means the pixel tests cannot run: that is a failure, never a skip.
        ASSERT_EQ(r, kOk) << "The OpenGL device could not be created: " << error;
    }

    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->GlErrorCount(), 0u);
        }
    }

    // The pixels of a render target as ARGB, read through a system-memory copy.
    std::vector<uint32_t> ReadTarget(Surface* target) {
        Ref<Surface> copy;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(target->Width(), target->Height(), Format::A8R8G8B8,
                                                      Pool::SystemMem, copy.Out()),
                  kOk);
        EXPECT_EQ(device->GetRenderTargetData(target, copy.Get()), kOk);
        std::vector<uint32_t> pixels(static_cast<size_t>(target->Width()) * target->Height());
        LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, lock::ReadOnly), kOk);
        for (uint32_t y = 0; y < target->Height(); ++y) {
            DecodeRow(Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                      pixels.data() + y * target->Width(), target->Width());
        }
        copy->UnlockRect();
        return pixels;
    }

    std::vector<uint32_t> ReadBackBuffer() {
        Ref<Surface> back;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), kOk);
        return ReadTarget(back.Get());
    }

    void DrawScreenQuad(const std::vector<ScreenVertex>& quad) {
        ASSERT_EQ(device->SetFVF(kScreenVertexFvf), kOk);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), kOk);
    }

    // Pre-transformed quads draw unlit and untextured unless a test says otherwise.
    void PlainState() {
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, cull::None);
        device->SetTexture(0, nullptr);
    }

    Ref<Texture> MakeTexture(uint32_t w, uint32_t h, Format format, const std::vector<uint32_t>& argb) {
        Ref<Texture> tex;
        EXPECT_EQ(device->CreateTexture(w, h, 1, 0, format, Pool::Managed, tex.Out()), kOk);
        LockedRect locked;
        EXPECT_EQ(tex->LockRect(0, &locked, nullptr, 0), kOk);
        for (uint32_t y = 0; y < h; ++y) {
            EncodeRow(format, argb.data() + y * w, static_cast<uint8_t*>(locked.bits) + y * locked.pitch, w);
        }
        tex->UnlockRect(0);
        return tex;
    }

    Ref<GlDevice> device;
    // Samples per pixel the device is made with; a test sets it before SetUp.
    uint32_t multisampleType = 0;
};

// Channels within a tolerance of each other.
inline ::testing::AssertionResult NearColor(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char buf[96];
            snprintf(buf, sizeof buf, "colour 0x%08X, expected 0x%08X within %d", actual, expected, tolerance);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace gfx::testing
