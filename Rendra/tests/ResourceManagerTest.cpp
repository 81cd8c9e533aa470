// The process-wide resource manager: path keys and the file registry, the caches and their
// getters, flush, device loss and reset, the reports and resource tracking.
#include "SceneTestSupport.h"

#include "Rendra/ResourceManager.h"
#include "Rendra/ResourceTracking.h"

#include "Platform/Gfx/GfxMath.h"

#include "LogCapture.h"

#include <cstring>
#include <filesystem>

namespace {

using rendratest::DebugCapture;
using rendratest::WriteImage;

// Fixture for the manager that the whole process shares. A test reaches the same object in two
// ways, through the pointer kept here and through the exported functions, and may mix them. Since
// the manager outlives a single test, it is destroyed and made again around each one, so that
// caches and registered files start empty.
class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier test may have left a manager behind; it goes first, so that the next line
        // makes a new one.
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        // The getter hands out a reference, which TearDown gives back.
        manager = GetGlobalResourceManager();
        ASSERT_NE(manager, nullptr);
        device = rendratest::MakeNullDevice();
    }
    void TearDown() override {
        // Both references go here, the fixture's and the global one. Members are destroyed after
        // TearDown, so the device and the temporary folder still exist while the manager frees
        // what it cached.
        manager->Release();
        DestroyGlobalResourceManager();
    }
    // A folder inside the temporary one, made on the way.
    std::string Folder(const std::string& relative) {
        // create_directories makes missing parents and accepts a folder that is already there. The
        // path comes back without a trailing separator; callers add "/" themselves, because the
        // manager would otherwise cut off the last folder name.
        std::string path = temp.File(relative);
        std::filesystem::create_directories(path);
        return path;
    }

    CResourceManager* manager = nullptr;
    gfx::Ref<gfx::NullDevice> device;
    TempFolder temp;
};

TEST_F(ResourceManagerTest, PathKeysIgnoreDriveFoldersAboveTheBaseCaseAndSeparators) {
    manager->SetBaseDirectory("Gfx");
    // Three spellings of one file have to give one key: with a drive, relative, and with other
    // separators, case and extension. The number itself is pinned as well, so a change to the hash
    // fails here even if the spellings still agree with each other.
    EXPECT_EQ(manager->MakePathKey("C:\\Games\\Base\\Gfx\\Star05.png"), 5835340u);
    EXPECT_EQ(manager->MakePathKey("Gfx\\Star05.png"), 5835340u);
    EXPECT_EQ(manager->MakePathKey("/opt/halvane/gfx/star05.DDS"), 5835340u);
    // Each row says whether two paths share a key. Sharing is not general among image types: .png
    // and .dds count as one, while .png and .tga stay apart.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } kPairs[] = {
        {"Gfx\\a\\B.PNG", "Gfx/A/b.dds", true},
        {"Gfx\\x.png", "Gfx\\x.tga", false},
        {"Gfx\\x.gfx", "Gfx\\x.png", true}, // another extension's tag is the extension itself
        {"Gfx\\y.mdl", "Gfx\\y.x", true},
        {"Gfx\\e.fx", "Gfx\\e.FX", true},
        {"Gfx\\Ships\\hull.x", "Gfx\\Shipshull.x", true}, // separators do not count
        // The hash starts at the first GFX in the path, here the folder GFXPACK.
        {"\\data\\GFXPACK\\gfx\\a.png", "GFXPACK\\gfx\\a.png", true},
        {"\\data\\GFXPACK\\gfx\\a.png", "gfx\\a.png", false},
    };
    for (const auto& p : kPairs) {
        // Comparing with p.same makes the rows marked false fail when two keys collide.
        EXPECT_EQ(manager->MakePathKey(p.a) == manager->MakePathKey(p.b), p.same) << p.a << " / " << p.b;
    }
}

TEST_F(ResourceManagerTest, LaterFoldersOverrideEarlierOnesAndSubFoldersAreRegistered) {
    // Both roots hold the same relative path, so the two files compete for one key. They are never
    // loaded, so a header line is enough content.
    for (const char* root : {"A", "B"}) {
        Folder(std::string(root) + "/Gfx/Ships");
        std::ofstream(temp.File(std::string(root) + "/Gfx/Ships/hull.x")) << "xof 0303txt 0032\n";
    }
    std::string a = temp.File("A"), b = temp.File("B");
    ASSERT_EQ(ResourceManagerSetBaseDirectory("Gfx"), gfx::kOk);
    ASSERT_EQ(ResourceManagerRegisterFiles(a.c_str(), "*.x"), gfx::kOk);
    ASSERT_EQ(ResourceManagerRegisterFiles(b.c_str(), "*.x"), gfx::kOk);
    const char* found = ResourceManagerFindFile("Gfx\\Ships\\hull.x");
    ASSERT_NE(found, nullptr);
    // The answer is built with backslashes below the registered root, whatever separators the test
    // used to make the folders.
    EXPECT_EQ(std::string(found), b + "\\Gfx\\Ships\\hull.x");
    EXPECT_EQ(ResourceManagerFileExists("Gfx\\Ships\\hull.x"), 1);
    // Registering A once more makes A win again: the latest registration counts, not the order in
    // which the folders first appeared.
    ResourceManagerRegisterFiles(a.c_str(), "*.x");
    // The lookup ignores case and separators, but the path returned has the spelling of the
    // registered file, not of the question.
    EXPECT_EQ(std::string(ResourceManagerFindFile("gfx/SHIPS/Hull.x")), a + "\\Gfx\\Ships\\hull.x");
    EXPECT_EQ(ResourceManagerFindFile("Gfx\\Ships\\keel.x"), nullptr);
    EXPECT_EQ(ResourceManagerFileExists("Gfx\\Ships\\keel.x"), 0);

    // An empty folder or an empty pattern is accepted with kOk and adds nothing, which the count
    // has to confirm because the result does not tell.
    size_t before = manager->RegisteredCount();
    EXPECT_EQ(ResourceManagerRegisterFiles("", "*.x"), gfx::kOk);
    EXPECT_EQ(ResourceManagerRegisterFiles(a.c_str(), ""), gfx::kOk);
    EXPECT_EQ(manager->RegisteredCount(), before);
}

// The folder is kept up to its last separator and the file name is put behind it. So
// "./gfx/models" becomes "./gfx/" and gives "./gfx/a.x", while "./gfx/models/" stays whole. An
// empty folder leaves a single backslash before the name.
TEST_F(ResourceManagerTest, FoldersLoseTheirLastComponentWithoutATrailingSeparator) {
    const struct {
        const char* folder;
        const char* file;
        const char* path;
    } kCases[] = {
        {"./gfx/models/", "a.x", "./gfx/models/a.x"},
        {"./gfx/models", "a.x", "./gfx/a.x"},
        {"Gfx\\", "Ships\\b.x", "Gfx\\Ships\\b.x"},
        {"", "c.png", "\\c.png"},
        {"C:\\Games\\Gfx\\", "d.png", "C:\\Games\\Gfx\\d.png"},
    };
    for (const auto& c : kCases) {
        std::string path;
        // The test creates none of these files and expects kFail, yet the path is filled in with
        // the name that was tried.
        EXPECT_EQ(manager->ResolvePath(c.folder, c.file, &path), gfx::kFail) << c.folder;
        EXPECT_EQ(path, c.path) << c.folder << " + " << c.file;
    }
}

TEST_F(ResourceManagerTest, MissingImageIsRetriedWithTheAlternateExtension) {
    // The dot in the folder name is deliberate bait: cutting the full path at its first dot would
    // ruin the folder.
    std::string gfx = Folder("gfx.v2") + "/";
    // Each image has its own colour, so the pixel read further down tells which file was loaded.
    WriteImage(gfx + "Star05.dds", 0xFF0000FFu);
    WriteImage(gfx + "Fleet.16.dds", 0xFF00FF00u);
    WriteImage(gfx + "Fleet.dds", 0xFFFF0000u);
    // GetTexture returns a reference that the caller owns. Adopt takes it over without adding
    // another, which would leave the texture alive after the test.
    gfx::Ref<gfx::Texture> star =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "Star05.png", ".dds", 1));
    ASSERT_TRUE(star);
    ASSERT_EQ(manager->Textures().size(), 1u);
    // The entry is filed under the name that was really loaded. The failed .png leaves no entry,
    // hence the size of 1.
    EXPECT_EQ(manager->Textures().begin()->first, gfx + "Star05.dds");
    // Asked again, the .png misses and the retry finds the cached .dds.
    gfx::Ref<gfx::Texture> again =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "Star05.png", ".dds", 0));
    EXPECT_EQ(again.Get(), star.Get());
    // With the load flag 0 nothing is loaded, even under the other name.
    EXPECT_EQ(manager->GetTexture(device.Get(), gfx.c_str(), "Fleet.16.png", ".dds", 0), nullptr);
    // The name is cut at the first dot of the file name (Fleet.16.png tries Fleet.dds), never at a
    // dot of its folder.
    std::string root = temp.Path() + "/";
    // Here the dotted folder is part of the file argument, so the cut has to look behind the last
    // separator: "gfx.v2/Fleet.16.png" turns into "gfx.v2/Fleet.dds".
    gfx::Ref<gfx::Texture> fleet = gfx::Ref<gfx::Texture>::Adopt(
        manager->GetTexture(device.Get(), root.c_str(), "gfx.v2/Fleet.16.png", ".dds", 1));
    ASSERT_TRUE(fleet);
    gfx::LockedRect locked;
    fleet->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly);
    // The first pixel is that of Fleet.dds; Fleet.16.dds would have given 0xFF00FF00.
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 0xFFFF0000u);
    fleet->UnlockRect(0);
    EXPECT_EQ(manager->GetTexture(device.Get(), gfx.c_str(), "Nothing.png", ".dds", 1), nullptr);
}

TEST_F(ResourceManagerTest, FlushFreesOnlyWhatTheCacheAloneHolds) {
    std::string gfx = Folder("Gfx") + "/";
    WriteImage(gfx + "a.png", 0xFF112233u);
    // A plain pointer is used here because the test counts the references and releases them one by
    // one.
    gfx::Texture* held = manager->GetTexture(device.Get(), gfx.c_str(), "a.png", "", 1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->RefCount(), 2u); // the cache's and ours
    manager->Flush();
    // With load flag 0 this is purely a question to the cache, so getting the texture shows that
    // it survived the flush.
    gfx::Texture* cached = manager->GetTexture(device.Get(), gfx.c_str(), "a.png", "", 0);
    EXPECT_EQ(cached, held);
    // The lookup had raised the count to 3. This release and the next bring it down to 1, the
    // cache's own, and so the second flush may free the texture.
    cached->Release();
    held->Release();
    manager->Flush();
    EXPECT_EQ(manager->GetTexture(device.Get(), gfx.c_str(), "a.png", "", 0), nullptr);
    gfx::Ref<gfx::Texture> reloaded =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "a.png", "", 1));
    EXPECT_TRUE(reloaded);
    // After a fresh load the count is again 2, one for the cache and one for the caller.
    EXPECT_EQ(reloaded->RefCount(), 2u);
}

TEST_F(ResourceManagerTest, ACachedTextureAnswersOnlyItsOwnDeviceAndAnotherLoadsItsOwn) {
    std::string gfx = Folder("Gfx") + "/";
    WriteImage(gfx + "icon.png", 0xFF112233u);
    gfx::Ref<gfx::Texture> first =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "icon.png", "", 1));
    ASSERT_TRUE(first);
    gfx::Ref<gfx::NullDevice> second = rendratest::MakeNullDevice();
    // Without loading, the first device's texture is no answer for the second.
    EXPECT_EQ(manager->GetTexture(second.Get(), gfx.c_str(), "icon.png", "", 0), nullptr);
    gfx::Ref<gfx::Texture> own =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(second.Get(), gfx.c_str(), "icon.png", "", 1));
    ASSERT_TRUE(own);
    EXPECT_NE(own.Get(), first.Get());
    // The hub identifies the device that made a texture, so this checks that the new one really
    // belongs to the second device.
    EXPECT_EQ(own->OwnerHub(), second->Hub().get());
    // The new texture took over the cache entry for this path. The cache dropped its reference to
    // the old one, whose count falls from 2 to 1, and the first texture now lives on through its
    // holder alone.
    EXPECT_EQ(first->RefCount(), 1u) << "the cache gave the first device's texture back";
    EXPECT_EQ(own->RefCount(), 2u);
    gfx::Ref<gfx::Texture> again =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(second.Get(), gfx.c_str(), "icon.png", "", 0));
    EXPECT_EQ(again.Get(), own.Get());
}

TEST_F(ResourceManagerTest, DeviceLossReportsWhatOthersHoldAndResetMakesEverythingAgain) {
    std::string gfx = Folder("Gfx") + "/";
    WriteImage(gfx + "held.png", 0xFF112233u);
    WriteImage(gfx + "free.png", 0xFF445566u);
    gfx::Ref<gfx::Texture> held =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "held.png", "", 1));
    // Released at once, so the cache alone holds free.png and the report below should not mention
    // it.
    manager->GetTexture(device.Get(), gfx.c_str(), "free.png", "", 1)->Release();
    // Capturing starts after the loads, so the text compared below comes from the invalidation
    // alone.
    DebugCapture debug;
    ASSERT_EQ(InvalidateGlobalResourceManager(device.Get()), gfx::kOk);
    // The count is taken after the cache has let go: the 1 left is the reference in held.
    EXPECT_EQ(debug.Text(), "Leaked Object with name " + gfx + "held.png Ref Count: 1\n");
    // The cache gives no texture between loss and reset, yet it must remember the names, because
    // the reset loads both files again without being asked.
    EXPECT_EQ(manager->GetTexture(device.Get(), gfx.c_str(), "free.png", "", 0), nullptr);
    ASSERT_EQ(RestoreGlobalResourceManager(device.Get()), gfx::kOk);
    gfx::Ref<gfx::Texture> remade =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "held.png", "", 0));
    ASSERT_TRUE(remade);
    // The reset makes a new texture and does not repair the old one. Code that kept a pointer
    // across the loss has to fetch the texture again.
    EXPECT_NE(remade.Get(), held.Get());
    EXPECT_EQ(remade->RefCount(), 2u);
    EXPECT_EQ(held->RefCount(), 1u);
    gfx::Ref<gfx::Texture> other =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), gfx.c_str(), "free.png", "", 0));
    EXPECT_TRUE(other);
}

TEST_F(ResourceManagerTest, ExportsWithoutAManagerAnswerTheirDefaults) {
    EXPECT_EQ(ResourceManagerPreloadMeshes(device.Get()), gfx::kFail); // nothing registered
    // The fixture's reference is given up along with the global one, so that no manager is left
    // for the calls below.
    manager->Release();
    DestroyGlobalResourceManager();
    DebugCapture debug;
    // Flushing without a manager succeeds and merely writes a line. It makes no manager either,
    // since the exports after it still answer with their defaults.
    EXPECT_EQ(FlushGlobalResourceManager(), gfx::kOk);
    EXPECT_EQ(debug.Text(), "FlushGlobalResourceManager called, but no global resource manager exists\n");
    EXPECT_EQ(ResourceManagerPreloadMeshes(device.Get()), gfx::kFail);
    EXPECT_EQ(ResourceManagerSetBaseDirectory("Gfx"), gfx::kFail);
    EXPECT_EQ(ResourceManagerRegisterFiles(temp.Path().c_str(), "*.png"), gfx::kFail);
    // Without a manager the name comes back as it was given, so the caller can still try to open
    // it. With a manager, an unregistered file gives null instead.
    EXPECT_STREQ(ResourceManagerFindFile("Gfx\\a.png"), "Gfx\\a.png");
    EXPECT_EQ(GetTextureFromGlobalResourceManager(device.Get(), "Gfx\\", "a.png", "", 1), nullptr);
    EXPECT_EQ(InvalidateGlobalResourceManager(device.Get()), gfx::kOk);
    EXPECT_EQ(RestoreGlobalResourceManager(device.Get()), gfx::kOk);
    // The getter makes a manager when there is none. Without this line TearDown would call Release
    // through the old pointer.
    manager = GetGlobalResourceManager(); // made again, for the fixture to release
    ASSERT_NE(manager, nullptr);
}

TEST_F(ResourceManagerTest, EffectsGetTheTexturesTheirAnnotationsNameOrMake) {
    std::string fx = Folder("Gfx/fx") + "/";
    WriteImage(fx + "skin.png", 0xFF808080u);
    // Five texture parameters cover the cases: a 2D file, a 2D texture made by a function, a cube
    // with a file name, a volume whose file is missing, and a volume made by a function with its
    // size given.
    std::ofstream(fx + "Test.fx") << R"(
texture2D Skin < string Name = "skin.png"; >;
texture2D Spot < string function = "Glow"; >;
textureCUBE Sky < string type = "cube"; string name = "skin.png"; >;
texture3D Cloud < string ResourceName = "missing.dds"; string type = "volume"; >;
texture3D Fog < string function = "Noise"; string type = "volume"; int width = 8; int height = 4; int depth = 2; >;
glsl V { void main() { gl_Position = aPosition; } }
glsl F { out vec4 o; void main() { o = texture(Skin, vec2(0.5)); } }
technique T { pass P { vertex = V; fragment = F; } }
)";
    // GetEffect hands out one shared object per file, so values set on it are seen by all its
    // users. GetEffectInstance makes a separate one at each call, different from the shared one
    // too.
    gfx::Ref<gfx::Effect> shared =
        gfx::Ref<gfx::Effect>::Adopt(manager->GetEffect(device.Get(), fx.c_str(), "Test.fx", 1));
    ASSERT_TRUE(shared);
    gfx::Ref<gfx::Effect> same =
        gfx::Ref<gfx::Effect>::Adopt(manager->GetEffect(device.Get(), fx.c_str(), "Test.fx", 1));
    EXPECT_EQ(same.Get(), shared.Get());
    gfx::Ref<gfx::Effect> one =
        gfx::Ref<gfx::Effect>::Adopt(manager->GetEffectInstance(device.Get(), fx.c_str(), "Test.fx"));
    gfx::Ref<gfx::Effect> two =
        gfx::Ref<gfx::Effect>::Adopt(manager->GetEffectInstance(device.Get(), fx.c_str(), "Test.fx"));
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.Get(), two.Get());
    EXPECT_NE(one.Get(), shared.Get());

    // Returns an empty reference when the effect has no texture in that slot, which is what the
    // two EXPECT_FALSE lines rely on.
    auto texture = [&](const char* name) {
        gfx::Ref<gfx::BaseTexture> t;
        shared->GetTexture(shared->GetParameterByName(nullptr, name), t.Out());
        return t;
    };
    // Load flag 0 finds the image in the cache because making the effect loaded it. Both must be
    // the same object, not two copies of one file.
    gfx::Ref<gfx::Texture> skin =
        gfx::Ref<gfx::Texture>::Adopt(manager->GetTexture(device.Get(), fx.c_str(), "skin.png", "", 0));
    EXPECT_EQ(texture("Skin").Get(), skin.Get());
    gfx::Ref<gfx::BaseTexture> spot = texture("Spot");
    ASSERT_TRUE(spot);
    // The cast relies on Spot being declared as texture2D in the effect text above.
    auto* spot2d = static_cast<gfx::Texture*>(spot.Get());
    // Spot gives no width or height, so it gets 64 by 64. The full chain 64, 32, 16, 8, 4, 2, 1
    // makes the 7 levels checked below.
    EXPECT_EQ(spot2d->Width(), 64u);
    EXPECT_EQ(spot2d->Height(), 64u);
    EXPECT_EQ(spot2d->GetFormat(), gfx::Format::A8R8G8B8);
    EXPECT_EQ(spot2d->GetLevelCount(), 7u);
    EXPECT_FALSE(texture("Sky"));   // a cube with a name loads nothing
    EXPECT_FALSE(texture("Cloud")); // a volume that cannot be loaded leaves the slot empty
    gfx::Ref<gfx::BaseTexture> fog = texture("Fog");
    ASSERT_TRUE(fog);
    gfx::VolumeDesc desc;
    static_cast<gfx::VolumeTexture*>(fog.Get())->GetLevelDesc(0, &desc);
    // These sizes come from Fog's own annotations, width 8 and depth 2.
    EXPECT_EQ(desc.width, 8u);
    EXPECT_EQ(desc.depth, 2u);
}

// A frame, placed at (4, 5, 6), with a two-triangle mesh that has normals but no texture
// coordinates, one textured material, and an animation set that moves it.
const char kModel[] = R"(xof 0303txt 0032
Frame Hull {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;; }
 Mesh {
  4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 1; 0;0;-1;; 2; 3;0,0,0;, 3;0,0,0;; }
  MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "hull.png"; } } }
 }
}
AnimationSet Idle { Animation { { Hull } AnimationKey { 2; 1; 0; 3; 1.0, 2.0, 3.0;;; } } }
)";

TEST_F(ResourceManagerTest, FrameHierarchiesComeWithTangentFramesTexturesAndAnimations) {
    std::string models = Folder("Gfx/Models") + "/";
    std::string textures = Folder("Gfx/Textures") + "/";
    std::ofstream(models + "hull.x") << kModel;
    // The model's material names hull.png, but only hull.dds is written, so the texture has to be
    // found through the alternate extension.
    WriteImage(textures + "hull.dds", 0xFF00FF00u);
    D3DXFRAME_EX* root =
        manager->GetFrameHierarchy(device.Get(), models.c_str(), "hull.x", textures.c_str(), ".dds", 1);
    ASSERT_NE(root, nullptr);
    // Load flag 0 returns the very same root: the hierarchy is shared, not copied, so a change to
    // its frames is seen by everyone who asked for this file.
    EXPECT_EQ(manager->GetFrameHierarchy(device.Get(), models.c_str(), "hull.x", textures.c_str(), ".dds", 0), root);
    D3DXMESHCONTAINER_EX* c = root->Container();
    ASSERT_NE(c, nullptr);
    gfx::Mesh* mesh = c->MeshData.pMesh;
    EXPECT_EQ(mesh->GetFVF(), 0x140312u);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    ASSERT_EQ(c->NumMaterials, 1u);
    EXPECT_NE(c->pTextures[0], nullptr); // hull.png, found as hull.dds
    // No texture coordinates: s and t were read from the position, so the tangent follows x.
    void* data = nullptr;
    mesh->LockVertexBuffer(gfx::lock::ReadOnly, &data);
    float tangent[3];
    // The tangent is three floats at byte 32 of the first vertex. It is copied out while the
    // buffer is locked, since the pointer is not to be used after the unlock.
    std::memcpy(tangent, static_cast<uint8_t*>(data) + 32, 12);
    mesh->UnlockVertexBuffer();
    // The model's square lies in the xy plane and s was taken from x, so the tangent has length 1
    // along x.
    EXPECT_NEAR(tangent[0], 1.0f, 1e-5f);

    IAnimationCollection* collection = nullptr;
    // Takes neither a device nor a load flag; here it answers for the hull.x loaded above. The
    // collection comes with a reference that the test has to release.
    ASSERT_EQ(manager->GetAnimationCollection(&collection, models.c_str(), "hull.x"), gfx::kOk);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetSetCount(), 1u);
    EXPECT_STREQ(collection->GetSetName(0), "Idle");
    collection->Release();
    gfx::Ref<gfx::AnimationController> controller;
    ASSERT_EQ(manager->CloneAnimationController(controller.Out(), models.c_str(), "hull.x"), gfx::kOk);
    EXPECT_EQ(controller->GetNumAnimationSets(), 1u);
    // Playing the animation moves the shared frame; its saved matrix keeps the pose as loaded.
    ASSERT_EQ(controller->SetTrackEnable(0, true), gfx::kOk);
    // Advancing by no time at all still applies the key at time 0, provided that the track has
    // been enabled. It places the frame at (1, 2, 3) instead of (4, 5, 6).
    ASSERT_EQ(controller->AdvanceTime(0.0), gfx::kOk);
    // Row 3 holds the translation, so element (3, 1) is y: 2 from the animation, where the file
    // had 5.
    EXPECT_FLOAT_EQ(root->TransformationMatrix(3, 1), 2.0f);
    gfx::Matrix loaded;
    gfx::MatrixTranslation(&loaded, 4, 5, 6);
    EXPECT_EQ(root->matSaved, loaded);
    // A clone is refused for a model name that was not loaded before.
    EXPECT_EQ(manager->CloneAnimationController(controller.Out(), models.c_str(), "other.x"), gfx::kFail);

    uint32_t materials = 0;
    // The same file read as a plain mesh keeps just the position and normal it came with; the
    // tangent data belongs to the mesh in the hierarchy. The material count comes back through the
    // last argument, which may be null, as the next test shows.
    gfx::Ref<gfx::Mesh> plain =
        gfx::Ref<gfx::Mesh>::Adopt(manager->GetMesh(device.Get(), models.c_str(), "hull.x", 1, &materials));
    ASSERT_TRUE(plain);
    EXPECT_EQ(materials, 1u);
    EXPECT_EQ(plain->GetFVF(), gfx::fvf::Xyz | gfx::fvf::Normal);
}

// A model file missing or cut short is named once on the debug output, however often it is asked
// for, and nothing is drawn from it.
TEST_F(ResourceManagerTest, AModelThatCannotBeReadIsNamedOnce) {
    std::string models = Folder("Gfx/Models") + "/";
    // Forty characters keep the header and the opening of the frame but stop within the word
    // FrameTransformMatrix, so the file looks like a model at first and then breaks off.
    std::ofstream(models + "cut.x") << std::string(kModel).substr(0, 40);
    DebugCapture capture;
    for (const char* file : {"missing.x", "cut.x"}) {
        // Each file is asked for four times, twice as a mesh and twice as a hierarchy, and one
        // line is expected in all. So both getters have to share the memory of what was already
        // named.
        for (int32_t ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(manager->GetMesh(device.Get(), models.c_str(), file, 1, nullptr), nullptr) << file;
            EXPECT_EQ(manager->GetFrameHierarchy(device.Get(), models.c_str(), file, models.c_str(), ".dds", 1),
                      nullptr)
                << file;
        }
        const std::string line = std::string(file) + " is missing or damaged; it is not drawn.";
        const size_t at = capture.Text().find(line);
        EXPECT_NE(at, std::string::npos) << capture.Text();
        // The search goes on one character after the first hit, so any second copy of the line
        // would be found.
        EXPECT_EQ(capture.Text().find(line, at + 1), std::string::npos) << "named more than once";
    }
}

TEST_F(ResourceManagerTest, ReportsListWhatIsLoaded) {
    std::string report = temp.File("in-use.txt");
    // With nothing loaded the totals are still written for each kind, as zeros.
    OutputResourcesInUse(report.c_str());
    EXPECT_EQ(TempFolder::ReadFile(report), "Total Textures: 0\nTotal Surfaces: 0\nTotal Volume Textures: 0\n"
                                            "Total Mesh Containers: 0\nTotal Effects: 0\nTotal Frames: 0\n"
                                            "Total Meshes: 0\nTotal Resources in use: 0\n");
    std::string gfx = Folder("Gfx") + "/";
    WriteImage(gfx + "a.png", 0xFF112233u);
    // The texture is released at once, yet the report lists it: being in the cache counts as in
    // use, even if nobody else holds it.
    manager->GetTexture(device.Get(), gfx.c_str(), "a.png", "", 1)->Release();
    OutputResourcesInUse(report.c_str());
    std::string text = TempFolder::ReadFile(report);
    // Only the part before the next total is compared. The names of a kind come first, then its
    // total.
    EXPECT_EQ(text.substr(0, text.find("Total Surfaces")), "Texture: " + gfx + "a.png\nTotal Textures: 1\n");
    EXPECT_NE(text.find("Total Resources in use: 1\n"), std::string::npos);
}

TEST(ResourceTracking, ListsTheTrackedResourcesStillAlive) {
    // The list of trackers belongs to the process, so it is emptied here and again at the end to
    // keep other tests apart.
    InitResourceTracking();
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    auto texture = [&] {
        gfx::Ref<gfx::Texture> t;
        device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t.Out());
        return t;
    };
    gfx::Ref<gfx::Texture> a = texture(), b = texture(), c = texture();
    EXPECT_EQ(TrackResource(nullptr, "none"), gfx::kInvalidArg);
    ASSERT_EQ(TrackResource(a.Get(), "Hull"), gfx::kOk);
    ASSERT_EQ(TrackResource(b.Get(), "Engine"), gfx::kOk);
    ASSERT_EQ(TrackResource(c.Get(), nullptr), gfx::kOk);
    // A line has a number, the name and a reference count; a null name is shown as empty. The test
    // owns one reference to each texture, yet 3 is listed, so the figure is not simply the number
    // of outside holders.
    EXPECT_EQ(TrackedResourcesReport(), "LeakedResources:\n\t#0 Hull, 3\n\t#1 Engine, 3\n\t#2 , 3\n");
    b.Reset(); // its tracker dies with it
    gfx::Ref<gfx::Texture> d = texture();
    // A name of 300 characters has to appear whole, so the report may not cut it to a fixed
    // length.
    std::string longName(300, 'n');
    ASSERT_EQ(TrackResource(d.Get(), longName.c_str()), gfx::kOk);
    // The number follows from how many trackers were alive when the resource was added. With Hull
    // and the unnamed one left, the new texture becomes #2 as well, so numbers are not unique.
    EXPECT_EQ(TrackedResourcesReport(), "LeakedResources:\n\t#0 Hull, 3\n\t#2 , 3\n\t#2 " + longName + ", 3\n");
    // Tracking again replaces the first tracker.
    ASSERT_EQ(TrackResource(a.Get(), "Hull again"), gfx::kOk);
    EXPECT_EQ(TrackedResourcesReport(), "LeakedResources:\n\t#2 , 3\n\t#2 " + longName + ", 3\n\t#3 Hull again, 3\n");
    DebugCapture debug;
    // The dump flushes the global manager before it lists anything. With the manager destroyed,
    // that flush writes a known line, which the expected text can include.
    DestroyGlobalResourceManager();
    DumpTrackedResources();
    EXPECT_EQ(debug.Text(),
              "FlushGlobalResourceManager called, but no global resource manager exists\n" + TrackedResourcesReport());
    // The list is emptied although a, c and d are still alive: this forgets trackers and does not
    // wait for their resources.
    InitResourceTracking();
    EXPECT_EQ(TrackedResourcesReport(), "LeakedResources:\n");
}

TEST(ResourceTracking, ReleaseReportsObjectsOthersStillHold) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    for (bool keep : {true, false}) {
        gfx::Texture* texture = nullptr;
        device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &texture);
        // The count goes from 1 to 3. ReleaseAndReport takes one away and reports the 2 that
        // remain.
        texture->AddRef();
        texture->AddRef();
        // A plain copy of the pointer, which adds no reference.
        gfx::Texture* cache = texture;
        DebugCapture debug;
        ReleaseAndReport(texture, "Gfx\\a.png", &cache, keep);
        EXPECT_EQ(debug.Text(), "Leaked Object with name Gfx\\a.png Ref Count: 2\n");
        // While others still hold the object, the last argument decides: true leaves the cache
        // pointer as it is, false sets it to null.
        EXPECT_EQ(cache, keep ? texture : nullptr);
        // Leaves one reference, so the next ReleaseAndReport gives up the last one. Then nothing
        // is reported and the cache pointer becomes null even with keep set, since it would point
        // to a destroyed object.
        texture->Release();
        debug.Clear();
        // Set again because the pass with keep false has cleared it.
        cache = texture;
        ReleaseAndReport(texture, "Gfx\\a.png", &cache, keep);
        EXPECT_EQ(debug.Text(), "");
        EXPECT_EQ(cache, nullptr);
    }
}

} // namespace
