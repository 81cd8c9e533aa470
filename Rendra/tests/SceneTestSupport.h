// Helpers of the scene library's tests: a recording null device, nodes that write what is done to
// them into a shared journal, and a resource manager that hands out textures made in memory.
#pragma once

#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace rendratest {

inline gfx::Ref<gfx::NullDevice> MakeNullDevice(uint32_t width = 640, uint32_t height = 480) {
    gfx::PresentParams params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    gfx::Ref<gfx::NullDevice> device;
    EXPECT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
    return device;
}

// A null device inside BeginScene, for tests that draw without a scene's bracketing.
inline gfx::Ref<gfx::NullDevice> MakeDrawingDevice() {
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    EXPECT_EQ(device->BeginScene(), gfx::kOk);
    return device;
}

// What happened to the nodes, in order: "A.Render", "B.PreRender", "C.~", ...
using Journal = std::vector<std::string>;

// A base node that writes each walk call into a journal and can be made to fail.
class JournalNode : public CSceneNode {
public:
    JournalNode(Journal* journal, const char* name) : m_journal(journal) { SetName(name); }
    ~JournalNode() override { Note("~"); }

    gfx::Result FrameMove(float) override { return Note("FrameMove", frameMoveResult); }
    gfx::Result PreRender(IScene* scene) override {
        Note("PreRender");
        return gfx::Failed(preRenderResult) ? preRenderResult : CSceneNode::PreRender(scene);
    }
    gfx::Result Render(IScene* scene) override {
        if (gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr) {
            // What the device holds while the node draws.
            device->GetTransform(gfx::TransformState::World, &worldAtRender);
            device->GetRenderState(gfx::RenderState::ZWriteEnable, &zWriteAtRender);
            device->GetRenderState(gfx::RenderState::AlphaBlendEnable, &blendAtRender);
            device->GetRenderState(gfx::RenderState::SrcBlend, &srcBlendAtRender);
            device->GetRenderState(gfx::RenderState::DestBlend, &destBlendAtRender);
        }
        return Note("Render", renderResult);
    }
    gfx::Result PostRender(IScene* scene) override {
        Note("PostRender");
        return CSceneNode::PostRender(scene);
    }
    gfx::Result InvalidateDeviceObjects(IScene*) override { return Note("Invalidate"); }
    gfx::Result RestoreDeviceObjects(IScene*) override { return Note("Restore"); }
    gfx::Matrix* GetWorldTransform(gfx::Matrix* out) override {
        Note("World");
        return CSceneNode::GetWorldTransform(out);
    }
    int GetPolyCount() override { return polyCount; }

    gfx::Result frameMoveResult = gfx::kOk;
    gfx::Result preRenderResult = gfx::kOk;
    gfx::Result renderResult = gfx::kOk;
    int polyCount = 0;
    gfx::Matrix worldAtRender;
    uint32_t zWriteAtRender = 0, blendAtRender = 0, srcBlendAtRender = 0, destBlendAtRender = 0;

private:
    gfx::Result Note(const char* what, gfx::Result r = gfx::kOk) {
        m_journal->push_back(std::string(GetName()) + "." + what);
        return r;
    }
    Journal* m_journal;
};

// Makes a journal node holding the caller's first reference.
inline JournalNode* NewNode(Journal* journal, const char* name) {
    auto* node = new JournalNode(journal, name);
    node->AddRef();
    return node;
}

// The journal entries of one kind of call, in order ("Render" gives "A.Render", "B.Render", ...).
inline std::vector<std::string> Only(const Journal& journal, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& entry : journal) {
        if (entry.size() > what.size() && entry.compare(entry.size() - what.size(), what.size(), what) == 0 &&
            entry[entry.size() - what.size() - 1] == '.') {
            out.push_back(entry);
        }
    }
    return out;
}

inline CBoundBox Box(gfx::Vec3 lo, gfx::Vec3 hi) {
    CBoundBox box;
    box.Set(lo, hi);
    return box;
}

// Each coordinate within the tolerance of the expected one.
inline void ExpectVecNear(const gfx::Vec3& actual, const gfx::Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Texture names of the six sky box faces, in the order CreateSkybox takes them.
inline const char* const kSkyboxFaces[6] = {"Front.png", "Back.png", "Right.png", "Left.png", "Top.png", "Bottom.png"};

inline gfx::Matrix Translation(float x, float y, float z) {
    gfx::Matrix m;
    gfx::MatrixTranslation(&m, x, y, z);
    return m;
}

inline ::testing::AssertionResult MatrixNear(const gfx::Matrix& actual, const gfx::Matrix& expected,
                                             float tolerance = 1e-4f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (std::fabs(actual(r, c) - expected(r, c)) > tolerance) {
                return ::testing::AssertionFailure()
                       << "element (" << r << "," << c << ") is " << actual(r, c) << ", expected " << expected(r, c);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A resource manager with textures entered by file name; lookups it could not answer are counted.
class FakeResManager : public CoreRefCounted<IResManager> {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_IResManager, out); }
    gfx::Result RestoreDeviceObjects(gfx::Device*) override { return gfx::kOk; }
    gfx::Result InvalidateDeviceObjects(gfx::Device*) override { return gfx::kOk; }
    gfx::Result GetImageInfo(gfx::ImageInfo* out, const char*, const char* file, const char*) override {
        auto it = m_textures.find(file);
        if (it == m_textures.end() || out == nullptr) {
            return gfx::kFail;
        }
        out->width = it->second->Width();
        out->height = it->second->Height();
        out->format = it->second->GetFormat();
        return gfx::kOk;
    }
    gfx::Result AddTexture(gfx::Device*, const char*, const char* file, const char*, gfx::Texture* texture) override {
        m_textures[file] = gfx::Ref<gfx::Texture>::Share(texture);
        return gfx::kOk;
    }
    gfx::Texture* GetTexture(gfx::Device*, const char* folder, const char* file, const char* alternate,
                             int load) override {
        lookups.push_back(std::string(folder != nullptr ? folder : "") + "|" + (file != nullptr ? file : "") + "|" +
                          (alternate != nullptr ? alternate : "") + "|" + std::to_string(load));
        auto it = m_textures.find(file != nullptr ? file : "");
        if (it == m_textures.end()) {
            return nullptr;
        }
        it->second->AddRef();
        return it->second.Get();
    }
    gfx::Surface* GetSurface(gfx::Device*, const char*, uint32_t, uint32_t, gfx::Format, int) override {
        return nullptr;
    }
    gfx::VolumeTexture* GetVolumeTexture(gfx::Device*, const char*, const char*, const char*, int) override {
        return nullptr;
    }
    gfx::Texture* GetTextureFromResource(gfx::Device*, const gfx::ModuleResources*, const char*, int) override {
        return nullptr;
    }
    gfx::Effect* GetEffect(gfx::Device*, const char*, const char*, int) override { return nullptr; }
    gfx::Effect* GetEffectInstance(gfx::Device*, const char*, const char*) override { return nullptr; }
    gfx::Mesh* GetMesh(gfx::Device*, const char*, const char*, int, uint32_t*) override { return nullptr; }
    D3DXFRAME_EX* GetFrameHierarchy(gfx::Device*, const char*, const char*, const char*, const char*, int) override {
        return nullptr;
    }
    gfx::Result CloneAnimationController(gfx::AnimationController**, const char*, const char*) override {
        return gfx::kFail;
    }
    gfx::Result GetAnimationCollection(IAnimationCollection**, const char*, const char*) override { return gfx::kFail; }
    gfx::Texture* Find(const std::string& file) const {
        auto it = m_textures.find(file);
        return it == m_textures.end() ? nullptr : it->second.Get();
    }

    std::vector<std::string> lookups;

private:
    std::map<std::string, gfx::Ref<gfx::Texture>> m_textures;
};

// Installs a fake resource manager (FakeResManager or a test's own kind of it) as the process-wide
// one for the life of the object.
template <class Manager> class BasicResManagerInstall {
public:
    BasicResManagerInstall() : manager(new Manager()) {
        manager->AddRef();
        rendra::SetGlobalResourceManager(manager);
    }
    ~BasicResManagerInstall() {
        rendra::SetGlobalResourceManager(nullptr);
        manager->Release();
    }
    BasicResManagerInstall(const BasicResManagerInstall&) = delete;
    BasicResManagerInstall& operator=(const BasicResManagerInstall&) = delete;

    // A texture of one colour entered under the file name.
    void AddSolidTexture(gfx::Device* device, const char* file, uint32_t argb, uint32_t size = 4) {
        gfx::Ref<gfx::Texture> texture;
        ASSERT_EQ(device->CreateTexture(size, size, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, texture.Out()),
                  gfx::kOk);
        gfx::LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), gfx::kOk);
        for (uint32_t y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            for (uint32_t x = 0; x < size; ++x) {
                row[x] = argb;
            }
        }
        texture->UnlockRect(0);
        manager->AddTexture(device, "", file, "", texture.Get());
    }

    Manager* manager;
};
using ResManagerInstall = BasicResManagerInstall<FakeResManager>;

// A scene on a device, ended the two-step way when the test ends.
class SceneHolder {
public:
    explicit SceneHolder(gfx::Device* device) : scene(CreateScene(device)) {}
    ~SceneHolder() {
        if (scene != nullptr) {
            scene->ReleaseDeviceObjects();
            scene->Destroy();
        }
    }
    SceneHolder(const SceneHolder&) = delete;
    SceneHolder& operator=(const SceneHolder&) = delete;
    IScene* operator->() const { return scene; }

    IScene* scene;
};

} // namespace rendratest

#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Os/DebugOutput.h"

#include <fstream>

namespace rendratest {

// What is written to the debugger output while the object lives.
class DebugCapture {
public:
    DebugCapture() {
        os::SetDebugOutputSink([this](std::string_view text) { m_text += text; });
    }
    ~DebugCapture() { os::SetDebugOutputSink({}); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    std::string m_text;
};

// Writes a PNG (or, by extension, DDS) image of one colour, width x height.
inline void WriteImage(const std::string& path, uint32_t argb, uint32_t width = 4, uint32_t height = 4) {
    gfx::ArgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, argb);
    std::vector<uint8_t> bytes;
    bool dds = path.size() > 4 && path.compare(path.size() - 4, 4, ".dds") == 0;
    gfx::EncodeImage(dds ? gfx::ImageFileFormat::Dds : gfx::ImageFileFormat::Png, image, true, &bytes);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace rendratest
