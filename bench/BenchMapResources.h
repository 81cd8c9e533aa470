// A resource manager for the map benchmarks: pictures and one sphere mesh made in memory.
#pragma once

#include "Rendra/ResManager.h"

#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/Texture.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

namespace benchsupport {

using namespace gfx;

// The models and pictures the map benchmarks ask for, made in memory: one sphere for every mesh and a
// plain 4 x 4 picture for each file named.
class BenchMapResources : public CoreRefCounted<IResManager> {
public:
    // Makes everything up front, so the getters only look up and hand out. A name listed twice
    // keeps the later texture.
    BenchMapResources(Device* device, std::initializer_list<const char*> files) {
        m_sphere = MakeSphere(device, 24, 12);
        for (const char* file : files) {
            Ref<Texture> texture;
            device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Out());
            LockedRect locked;
            texture->LockRect(0, &locked, nullptr, 0);
            for (int y = 0; y < 4; ++y) {
                // The pitch is in bytes and may exceed the 16 bytes of four pixels, so the row
                // offset is added before the cast to pixels.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
                for (int x = 0; x < 4; ++x) {
                    // In A8R8G8B8 order this is alpha 0x80, red 0xC0, green 0xA0 and blue 0x60,
                    // about half transparent.
                    row[x] = 0x80C0A060u;
                }
            }
            texture->UnlockRect(0);
            m_textures[file] = texture;
        }
    }
    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_IResManager, out); }
    Result RestoreDeviceObjects(Device*) override { return kOk; }
    Result InvalidateDeviceObjects(Device*) override { return kOk; }
    Result GetImageInfo(ImageInfo*, const char*, const char*, const char*) override { return kFail; }
    // Reports success but stores nothing, so GetTexture still finds only the names given to the
    // constructor.
    Result AddTexture(Device*, const char*, const char*, const char*, Texture*) override { return kOk; }
    // Only the file name selects the picture, and it must match the constructor's spelling
    // exactly. A null name is replaced first because a std::string key cannot be built from null.
    Texture* GetTexture(Device*, const char*, const char* file, const char*, int) override {
        auto it = m_textures.find(file != nullptr ? file : "");
        if (it == m_textures.end()) {
            return nullptr;
        }
        // The caller receives a reference of its own to release, while the map keeps the one that
        // holds the texture alive.
        it->second->AddRef();
        return it->second.Get();
    }
    Surface* GetSurface(Device*, const char*, uint32_t, uint32_t, Format, int) override { return nullptr; }
    VolumeTexture* GetVolumeTexture(Device*, const char*, const char*, const char*, int) override { return nullptr; }
    Texture* GetTextureFromResource(Device*, const ModuleResources*, const char*, int) override { return nullptr; }
    Effect* GetEffect(Device*, const char*, const char*, int) override { return nullptr; }
    Effect* GetEffectInstance(Device*, const char*, const char*) override { return nullptr; }
    // Ignores the name and leaves the uint32_t output unwritten. All callers share one mesh, so a
    // change made through one pointer shows up for the others.
    Mesh* GetMesh(Device*, const char*, const char*, int, uint32_t*) override {
        m_sphere->AddRef();
        return m_sphere.Get();
    }
    D3DXFRAME_EX* GetFrameHierarchy(Device*, const char*, const char*, const char*, const char*, int) override {
        return nullptr;
    }
    Result CloneAnimationController(AnimationController**, const char*, const char*) override { return kFail; }
    Result GetAnimationCollection(IAnimationCollection**, const char*, const char*) override { return kFail; }

private:
    // Builds a unit sphere as a grid of (slices + 1) by (stacks + 1) vertices with two triangles
    // per cell. With 24 slices and 12 stacks that is 325 vertices and 576 triangles.
    static Ref<Mesh> MakeSphere(Device* device, int slices, int stacks) {
        // The field order and the 32-byte size must match the Xyz, Normal and Tex1 flags passed to
        // CreateFVF, because the buffer is written through this struct.
        struct V {
            float x, y, z, nx, ny, nz, u, v;
        };
        Ref<Mesh> mesh;
        Mesh::CreateFVF(static_cast<uint32_t>(slices * stacks * 2), static_cast<uint32_t>((slices + 1) * (stacks + 1)),
                        meshflag::Managed, fvf::Xyz | fvf::Normal | fvf::Tex1, device, mesh.Out());
        void* bits = nullptr;
        mesh->LockVertexBuffer(0, &bits);
        auto* v = static_cast<V*>(bits);
        for (int j = 0; j <= stacks; ++j) {
            float theta = 3.1415927f * static_cast<float>(j) / static_cast<float>(stacks);
            // Runs to slices inclusive: the last column repeats the first one's position, so u can
            // reach 1 there instead of wrapping back to 0.
            for (int i = 0; i <= slices; ++i) {
                float phi = 6.2831855f * static_cast<float>(i) / static_cast<float>(slices);
                // With radius 1 the position is also the normal, so the same three values fill
                // both. At j = 6 of 12, theta is a quarter turn and ny is about 0, the equator.
                float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
                *v++ = {nx, ny, nz, nx, ny, nz, static_cast<float>(i) / slices, static_cast<float>(j) / stacks};
            }
        }
        mesh->UnlockVertexBuffer();
        mesh->LockIndexBuffer(0, &bits);
        auto* index = static_cast<uint16_t*>(bits);
        for (int j = 0; j < stacks; ++j) {
            for (int i = 0; i < slices; ++i) {
                // a is the cell's corner on the upper ring and b the one below it, a full row of
                // slices + 1 further on. For j = 1, i = 2 they are 27 and 52, giving triangles 27,
                // 28, 52 and 52, 28, 53. Indices are 16-bit, so a finer grid must stay within
                // 65,536 vertices.
                auto a = static_cast<uint16_t>(j * (slices + 1) + i), b = static_cast<uint16_t>(a + slices + 1);
                for (uint16_t k : {a, static_cast<uint16_t>(a + 1), b, b, static_cast<uint16_t>(a + 1),
                                   static_cast<uint16_t>(b + 1)}) {
                    *index++ = k;
                }
            }
        }
        mesh->UnlockIndexBuffer();
        return mesh;
    }

    Ref<Mesh> m_sphere;
    std::map<std::string, Ref<Texture>> m_textures;
};

} // namespace benchsupport
