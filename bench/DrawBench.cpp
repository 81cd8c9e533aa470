// Lit 12-triangle cubes, each with its own world matrix, drawn off-screen at 1024 x 768 on the
// OpenGL device: from the caller's memory (every draw copies its vertices) and from static vertex
// and index buffers that stay on the device.
#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/GlDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace gfx;

// Compares two ways of drawing the same 3000 cubes, with everything but the draw call shared.
// MakeDevice opens a hidden device, CubeField builds the geometry and sets camera, light and
// material on it, and Frame runs the timed loop, calling back once per cube. The device must come
// before the field, whose constructor sets state that stays in force for all frames. The constant
// below exists for its initializer, which selects SDL's offscreen driver during static
// initialization unless the environment already names one.
const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

// The field order has to match kCubeFvf, position then normal, and the struct's size is used as
// the vertex stride.
struct CubeVertex {
    float x, y, z, nx, ny, nz;
};
constexpr uint32_t kCubeFvf = fvf::Xyz | fvf::Normal;

// 24 vertices (4 per face, each with the face's normal) and 36 indices.
void MakeCube(std::vector<CubeVertex>* vertices, std::vector<uint16_t>* indices) {
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        Vec3 normal(n[f][0], n[f][1], n[f][2]);
        // Rotating the components of an axis normal gives a perpendicular axis, and the cross
        // product gives the third. For normal (1,0,0), u is (0,0,1) and v is (0,-1,0), so the
        // first corner lands at (1,1,-1).
        Vec3 u(normal.y, normal.z, normal.x), v;
        Vec3Cross(&v, &normal, &u);
        // Taken before the face's vertices are added, so the indices can be offset by it: the
        // third face starts at 8 and gets 8, 9, 10, 8, 10, 11.
        auto base = static_cast<uint16_t>(vertices->size());
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            Vec3 p = normal + u * c[0] + v * c[1];
            vertices->push_back({p.x, p.y, p.z, normal.x, normal.y, normal.z});
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
            indices->push_back(static_cast<uint16_t>(base + i));
        }
    }
}

// Returns an empty reference on failure, after printing the reason; callers test for it and skip.
Ref<GlDevice> MakeDevice() {
    GlDeviceParams p;
    p.present.backBufferWidth = 1024;
    p.present.backBufferHeight = 768;
    p.hidden = true;
    Ref<GlDevice> device;
    std::string error;
    if (GlDevice::Create(p, device.Out(), &error) != kOk) {
        fprintf(stderr, "The OpenGL device could not be created: %s\n", error.c_str());
    }
    return device;
}

// A 60 x 50 grid of cubes in front of a perspective camera, one light, one material.
struct CubeField {
    explicit CubeField(Device* device) {
        MakeCube(&vertices, &indices);
        for (int i = 0; i < kCubes; ++i) {
            Matrix scale, spin, move;
            MatrixScaling(&scale, 0.4f, 0.4f, 0.4f);
            MatrixRotationYawPitchRoll(&spin, 0.01f * static_cast<float>(i), 0.02f * static_cast<float>(i), 0.0f);
            // Centres the grid on the origin: columns run from -29.5 to 29.5 and rows from -24.5
            // to 24.5. Cube 61 sits at (-28.5, -23.5).
            MatrixTranslation(&move, static_cast<float>(i % 60) - 29.5f, static_cast<float>(i / 60) - 24.5f, 0.0f);
            // Scale and spin come before the move, so each cube turns about its own centre and not
            // about the origin.
            worlds.push_back(scale * spin * move);
        }
        Matrix view, projection;
        Vec3 eye(0, 0, -60), at(0, 0, 0), up(0, 1, 0);
        MatrixLookAtLH(&view, &eye, &at, &up);
        // A 45 degree view from 60 units away shows about 24.9 units up and down and 33.1 to each
        // side, which takes in every cube's centre.
        MatrixPerspectiveFovLH(&projection, 0.7853982f, 1024.0f / 768.0f, 1.0f, 200.0f);
        device->SetTransform(TransformState::View, &view);
        device->SetTransform(TransformState::Projection, &projection);
        Light light;
        light.type = LightType::Directional;
        light.diffuse = Color(1, 1, 1, 1);
        light.direction = Vec3(0.3f, -0.5f, 1.0f);
        device->SetLight(0, &light);
        device->LightEnable(0, true);
        Material material;
        material.diffuse = material.ambient = Color(0.8f, 0.6f, 0.2f, 1.0f);
        device->SetMaterial(&material);
        device->SetRenderState(RenderState::Ambient, 0xFF202020u);
        device->SetFVF(kCubeFvf);
    }
    // Must stay equal to 60 x 50, the grid the translation above assumes.
    static constexpr int kCubes = 3000;
    std::vector<CubeVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Matrix> worlds;
};

// Sets the world matrix before calling draw, so a callback only has to issue its draw call.
void Frame(GlDevice* device, benchmark::State& state, const std::function<void(const Matrix&)>& draw,
           const CubeField& field) {
    for (auto _ : state) {
        device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        for (const Matrix& world : field.worlds) {
            device->SetTransform(TransformState::World, &world);
            draw(world);
        }
        device->EndScene();
        device->Present();
        // Waiting inside the loop charges a frame's queued drawing to that frame.
        device->Finish();
    }
    // The draw count is a total over the run, so it is divided by the iterations; the max avoids
    // dividing by zero.
    state.counters["glDraws/frame"] =
        static_cast<double>(device->GlDrawCount()) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_LitCubesFromMemory(benchmark::State& state) {
    Ref<GlDevice> device = MakeDevice();
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    CubeField field(device.Get());
    Frame(
        device.Get(), state,
        [&](const Matrix&) {
            device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 24, 12, field.indices.data(),
                                           Format::Index16, field.vertices.data(), sizeof(CubeVertex));
        },
        field);
}
// Uses wall time, because rendering work may run outside the calling thread.
BENCHMARK(BM_LitCubesFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LitCubesFromStaticBuffers(benchmark::State& state) {
    Ref<GlDevice> device = MakeDevice();
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    CubeField field(device.Get());
    Ref<VertexBuffer> vb;
    Ref<IndexBuffer> ib;
    // One cube is enough for all draws: 24 vertices of 24 bytes make 576 bytes, and 36 indices
    // make 72.
    auto vbBytes = static_cast<uint32_t>(field.vertices.size() * sizeof(CubeVertex));
    auto ibBytes = static_cast<uint32_t>(field.indices.size() * sizeof(uint16_t));
    device->CreateVertexBuffer(vbBytes, usage::WriteOnly, kCubeFvf, Pool::Managed, vb.Out());
    device->CreateIndexBuffer(ibBytes, usage::WriteOnly, Format::Index16, Pool::Managed, ib.Out());
    void* bytes = nullptr;
    // As in Direct3D, offset 0 with size 0 locks the whole buffer, which the copy below fills
    // completely.
    vb->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, field.vertices.data(), vbBytes);
    vb->Unlock();
    ib->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, field.indices.data(), ibBytes);
    ib->Unlock();
    // Bound once before the loop; Frame binds nothing else, so the buffers serve every draw.
    device->SetStreamSource(0, vb.Get(), 0, sizeof(CubeVertex));
    device->SetIndices(ib.Get());
    Frame(
        device.Get(), state,
        [&](const Matrix&) { device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 24, 0, 12); }, field);
}
BENCHMARK(BM_LitCubesFromStaticBuffers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
