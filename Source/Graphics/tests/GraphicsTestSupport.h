// Helpers of the graphics tests.
#pragma once

#include "Graphics/MeshUtilities.h"

#include "Rendra/FrameRecords.h"
#include "Rendra/tests/SceneTestSupport.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/GfxMath.h"

#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/NullDevice.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace graphicstest {

// The last recorded call of a kind, as its line ("" when there is none).
inline std::string LastCall(const gfx::NullDevice& device, gfx::CallKind kind) {
    std::string line;
    for (const gfx::DeviceCall& call : device.Calls()) {
        if (call.kind == kind) {
            line = call.ToString();
        }
    }
    return line;
}

// A latitude-longitude sphere of the radii (x, y, z), position, normal and one texture pair,
// attribute 0.
inline gfx::Ref<gfx::Mesh> MakeSphereMesh(gfx::Device* device, gfx::Vec3 radii, int slices = 16, int stacks = 8) {
    struct SphereVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const uint32_t vertexCount = static_cast<uint32_t>((slices + 1) * (stacks + 1));
    const uint32_t faceCount = static_cast<uint32_t>(slices * stacks * 2);
    gfx::Ref<gfx::Mesh> mesh;
    EXPECT_EQ(gfx::Mesh::CreateFVF(faceCount, vertexCount, gfx::meshflag::Managed,
                                   gfx::fvf::Xyz | gfx::fvf::Normal | gfx::fvf::Tex1, device, mesh.Out()),
              gfx::kOk);
    void* bits = nullptr;
    EXPECT_EQ(mesh->LockVertexBuffer(0, &bits), gfx::kOk);
    auto* v = static_cast<SphereVertex*>(bits);
    for (int j = 0; j <= stacks; ++j) {
        float theta = 3.1415927f * static_cast<float>(j) / static_cast<float>(stacks);
        for (int i = 0; i <= slices; ++i) {
            float phi = 6.2831855f * static_cast<float>(i) / static_cast<float>(slices);
            float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
            *v++ = {nx * radii.x,
                    ny * radii.y,
                    nz * radii.z,
                    nx,
                    ny,
                    nz,
                    static_cast<float>(i) / static_cast<float>(slices),
                    static_cast<float>(j) / static_cast<float>(stacks)};
        }
    }
    mesh->UnlockVertexBuffer();
    EXPECT_EQ(mesh->LockIndexBuffer(0, &bits), gfx::kOk);
    auto* index = static_cast<uint16_t*>(bits);
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            auto a = static_cast<uint16_t>(j * (slices + 1) + i), b = static_cast<uint16_t>(a + slices + 1);
            *index++ = a;
            *index++ = static_cast<uint16_t>(a + 1);
            *index++ = b;
            *index++ = b;
            *index++ = static_cast<uint16_t>(a + 1);
            *index++ = static_cast<uint16_t>(b + 1);
        }
    }
    mesh->UnlockIndexBuffer();
    return mesh;
}

// A model of one frame holding the mesh, one material per texture given (a null texture leaves
// that material without one), offset from its root frame by the translation.
inline D3DXFRAME_EX* MakeModelFrames(gfx::Mesh* mesh, std::initializer_list<gfx::Texture*> textures,
                                     gfx::Vec3 offset = {0, 0, 0}) {
    auto* root = new D3DXFRAME_EX();
    auto* frame = new D3DXFRAME_EX();
    gfx::MatrixTranslation(&frame->TransformationMatrix, offset.x, offset.y, offset.z);
    root->pFrameFirstChild = frame;
    auto* container = new D3DXMESHCONTAINER_EX();
    container->MeshData.pMesh = mesh;
    mesh->AddRef();
    container->NumMaterials = static_cast<uint32_t>(textures.size());
    container->pMaterials = new gfx::ExtendedMaterial[textures.size()];
    container->pTextures = new gfx::Texture*[textures.size()];
    uint32_t i = 0;
    for (gfx::Texture* texture : textures) {
        container->pMaterials[i].MatD3D.diffuse = gfx::Color(1, 1, 1, 1);
        container->pTextures[i] = texture;
        if (texture != nullptr) {
            texture->AddRef();
        }
        ++i;
    }
    frame->pMeshContainer = container;
    return root;
}

// A resource manager that also hands out meshes, effects, model hierarchies (which it owns) and
// their animation controllers (a clone for each caller), entered by file name.
class ModelResManager : public rendratest::FakeResManager {
public:
    ~ModelResManager() {
        for (auto& [name, root] : frames) {
            root->Destroy();
        }
    }
    D3DXFRAME_EX* GetFrameHierarchy(gfx::Device*, const char* folder, const char* file, const char*, const char*,
                                    int) override {
        frameLookups.push_back(std::string(folder != nullptr ? folder : "") + (file != nullptr ? file : ""));
        auto it = frames.find(file != nullptr ? file : "");
        if (it == frames.end()) {
            return nullptr;
        }
        // As the real manager does on loading: the first hand-out keeps the pose the test built.
        if (posed.insert(it->second).second) {
            FrameList all;
            CollectAllFrames(it->second, all);
            for (D3DXFRAME_EX* frame : all) {
                frame->matSaved = frame->TransformationMatrix;
            }
        }
        return it->second;
    }
    gfx::Result CloneAnimationController(gfx::AnimationController** out, const char*, const char* file) override {
        auto it = controllers.find(file != nullptr ? file : "");
        if (out == nullptr || it == controllers.end()) {
            return gfx::kFail;
        }
        gfx::AnimationController* c = it->second.Get();
        return c->CloneAnimationController(c->GetMaxNumAnimationOutputs(), c->GetMaxNumAnimationSets(),
                                           c->GetMaxNumTracks(), c->GetMaxNumEvents(), out);
    }
    gfx::Mesh* GetMesh(gfx::Device*, const char*, const char* file, int, uint32_t*) override {
        auto it = meshes.find(file != nullptr ? file : "");
        if (it == meshes.end()) {
            return nullptr;
        }
        it->second->AddRef();
        return it->second.Get();
    }
    gfx::Effect* GetEffect(gfx::Device*, const char*, const char* file, int) override {
        auto it = effects.find(file != nullptr ? file : "");
        if (it == effects.end()) {
            return nullptr;
        }
        it->second->AddRef();
        return it->second.Get();
    }

    std::map<std::string, gfx::Ref<gfx::Mesh>> meshes;
    std::map<std::string, gfx::Ref<gfx::Effect>> effects;
    std::map<std::string, D3DXFRAME_EX*> frames;
    // Folder and file of every hierarchy asked for.
    std::vector<std::string> frameLookups;
    std::map<std::string, gfx::Ref<gfx::AnimationController>> controllers;
    // The hierarchies handed out at least once.
    std::set<const D3DXFRAME_EX*> posed;
};

// Installs a model resource manager as the process-wide one for the life of the object.
using ModelResInstall = rendratest::BasicResManagerInstall<ModelResManager>;

} // namespace graphicstest
