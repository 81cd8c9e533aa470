// Reading a 10,000-triangle ".x" model (positions, normals, texture coordinates, one material) in
// text and in binary form, as a mesh and as a frame hierarchy with tangent frames.
#include "Rendra/ResourceManager.h"

#include "Platform/Gfx/MeshLoader.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/XFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace gfx;

// A 100 x 50 grid of quads (10,000 triangles) rippled in z, in text form.
std::string GridModel() {
    // The constants count quads, so each row and column has one more vertex: 101 x 51 = 5,151
    // vertices and 100 x 50 x 2 = 10,000 triangles. The counts written below must agree with the
    // loops that follow them.
    constexpr int kW = 100, kH = 50;
    std::string s = "xof 0303txt 0032\nFrame Grid {\n Mesh {\n  " + std::to_string((kW + 1) * (kH + 1)) + ";\n";
    char buf[96];
    for (int y = 0; y <= kH; ++y) {
        for (int x = 0; x <= kW; ++x) {
            // The remainder runs from 0 to 10, so z stays between 0 and 0.5; x = 1, y = 1 gives 10
            // and a z of 0.5. A comma follows every vertex but the last, where a semicolon closes
            // the array.
            std::snprintf(buf, sizeof buf, "  %.4f;%.4f;%.4f;%s\n", x * 0.1, y * 0.1, 0.05 * ((x * 7 + y * 3) % 11),
                          (x == kW && y == kH) ? ";" : ",");
            s += buf;
        }
    }
    s += "  " + std::to_string(kW * kH * 2) + ";\n";
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Vertices are numbered row by row, so c lies one row beyond a: for x = 0, y = 1 the
            // corners are a = 101, b = 102, c = 202, d = 203. The two triangles share the edge a-d
            // and wind the same way, facing -z like the normal written below.
            int a = y * (kW + 1) + x, b = a + 1, c = a + kW + 1, d = c + 1;
            bool last = x == kW - 1 && y == kH - 1;
            std::snprintf(buf, sizeof buf, "  3;%d,%d,%d;,\n  3;%d,%d,%d;%s\n", a, c, d, a, d, b, last ? ";" : ",");
            s += buf;
        }
    }
    // One normal serves the whole grid, yet the format still wants a face entry for each triangle,
    // so the face count is repeated and every index is 0.
    s += "  MeshNormals { 1; 0;0;-1;; " + std::to_string(kW * kH * 2) + ";\n";
    for (int i = 0; i < kW * kH * 2; ++i) {
        s += i + 1 < kW * kH * 2 ? "  3;0,0,0;,\n" : "  3;0,0,0;;\n";
    }
    s += "  }\n  MeshTextureCoords { " + std::to_string((kW + 1) * (kH + 1)) + ";\n";
    for (int y = 0; y <= kH; ++y) {
        for (int x = 0; x <= kW; ++x) {
            // Dividing by the quad counts makes both coordinates run from exactly 0 to 1; the
            // conversion to double keeps the integer division from giving 0 everywhere but the far
            // edge.
            std::snprintf(buf, sizeof buf, "  %.4f;%.4f;%s\n", x / double(kW), y / double(kH),
                          (x == kW && y == kH) ? ";" : ",");
            s += buf;
        }
    }
    s += "  }\n  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 10; 0;0;0;; 0;0;0;; } }\n }\n}\n";
    return s;
}

// Parses the text and saves its first top-level object in binary. GridModel writes a single
// top-level frame with the mesh inside it, so child 0 is the whole model. The text declares no
// templates of its own, which is why the standard ones are registered before it is parsed.
std::vector<uint8_t> AsBinary(const std::string& text) {
    Ref<XFile> reader;
    XFile::Create(reader.Out());
    reader->RegisterStandardTemplates();
    Ref<XFileEnumObject> objects;
    reader->CreateEnumObjectFromMemory(text.data(), text.size(), objects.Out());
    Ref<XFileData> frame;
    objects->GetChild(0, frame.Out());
    std::vector<uint8_t> binary;
    reader->Save({frame.Get()}, XFormat::Binary, false, &binary);
    return binary;
}

Ref<NullDevice> Device() {
    Ref<NullDevice> device;
    NullDevice::Create(PresentParams(), device.Out());
    device->SetRecording(false);
    return device;
}

void LoadMesh(benchmark::State& state, const void* data, size_t size) {
    Ref<NullDevice> device = Device();
    for (auto _ : state) {
        // Declared inside the loop, so each pass loads into an empty reference and lets go of its
        // mesh at the end; that release is part of the measured time.
        Ref<Mesh> mesh;
        if (Failed(LoadMeshFromXInMemory(data, size, meshflag::Managed, device.Get(), nullptr, nullptr, nullptr,
                                         nullptr, mesh.Out()))) {
            state.SkipWithError("the model did not load");
            return;
        }
        benchmark::DoNotOptimize(mesh->GetNumFaces());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_LoadMeshText(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the model is then built once, outside the timed loop.
    static const std::string text = GridModel();
    LoadMesh(state, text.data(), text.size());
}
BENCHMARK(BM_LoadMeshText)->Unit(benchmark::kMillisecond);

void BM_LoadMeshBinary(benchmark::State& state) {
    static const std::vector<uint8_t> binary = AsBinary(GridModel());
    LoadMesh(state, binary.data(), binary.size());
}
BENCHMARK(BM_LoadMeshBinary)->Unit(benchmark::kMillisecond);

// Through the resource manager: the hierarchy with its mesh sorted, tangent frames mended in, and
// the animation collection read.
void BM_LoadFrameHierarchyBinary(benchmark::State& state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "halvane-model-bench";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> binary = AsBinary(GridModel());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(folder / "grid.x", std::ios::binary)
        .write(reinterpret_cast<const char*>(binary.data()), static_cast<std::streamsize>(binary.size()));
    Ref<NullDevice> device = Device();
    std::string path = folder.string() + "/";
    for (auto _ : state) {
        // A new global manager for each pass keeps a hierarchy held by the previous one from
        // answering the request. Tearing down and setting up the manager are therefore timed too.
        DestroyGlobalResourceManager();
        InitializeGlobalResourceManager();
        CResourceManager* manager = GetGlobalResourceManager();
        D3DXFRAME_EX* root = manager->GetFrameHierarchy(device.Get(), path.c_str(), "grid.x", path.c_str(), "", 1);
        if (root == nullptr) {
            state.SkipWithError("the model did not load");
        }
        manager->Release();
    }
    DestroyGlobalResourceManager();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadFrameHierarchyBinary)->Unit(benchmark::kMillisecond);

} // namespace
