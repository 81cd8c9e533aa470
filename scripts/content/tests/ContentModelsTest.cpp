// The generated models, ship configurations and effects as the game loads them: every model through
// the resource manager (files registered as the game's initialisation registers "Gfx"), the hardpoint
// frames each hull promises, every configuration's hardpoints against its hull, and every effect
// compiled on the off-screen device, with a sphere drawn through the planet and star effects.
#include "ContentTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"
#include "Rendra/FrameRecords.h"
#include "Rendra/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where a screenshot of this file's tests goes; the folder is made here, since these tests may be the
// first of the build to write one.
std::string ContentModelShotPath(const std::string& name) {
    // Missing parent folders are made too, and a folder that already exists is no error, so each
    // shot can go through here.
    fs::create_directories(HALVANE_SHOTS_DIR);
    return std::string(HALVANE_SHOTS_DIR) + "/" + name;
}

// The unsigned char parameter keeps tolower defined for bytes above 127. The content mixes ".x"
// and ".X", so extensions are lowered before they are compared.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The size test has to come first: for a text shorter than the ending the subtraction would wrap
// round and compare would throw. For "Version" and "_Yaw" the comparison starts at 7 - 4 = 3 and
// finds "sion".
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The model files of a content folder, sorted.
std::vector<std::string> ModelFiles(const std::string& folder) {
    // The names come back without their folder and in their own spelling; only the comparison of
    // the extension is lowered. Subfolders are not entered, and a missing folder throws.
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(ContentDir() + "/" + folder)) {
        std::string name = entry.path().filename().string();
        if (Lower(entry.path().extension().string()) == ".x") {
            out.push_back(name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Visits a frame, then everything below it, then its next sibling. Siblings are taken by the loop
// and children by recursion, so the call depth follows the depth of the tree and not its width.
// The siblings of the frame passed in are visited as well, and a null frame visits nothing.
void Walk(D3DXFRAME_EX* frame, const std::function<void(D3DXFRAME_EX*)>& visit) {
    for (; frame != nullptr; frame = frame->Sibling()) {
        visit(frame);
        Walk(frame->Child(), visit);
    }
}

// Finds the frames that only mark a place, which is how the tests recognise hardpoints: no child,
// no mesh container, and a name. The names are copied, in the order of Walk.
std::vector<std::string> LeavesWithoutMesh(D3DXFRAME_EX* root) {
    std::vector<std::string> out;
    Walk(root, [&](D3DXFRAME_EX* f) {
        // The name is tested because a std::string cannot be made from a null pointer.
        if (f->Child() == nullptr && f->Container() == nullptr && f->Name != nullptr) {
            out.push_back(f->Name);
        }
    });
    return out;
}

// The hull rows of the model table: Model, weapon hardpoints, drive hardpoints, engine points.
struct HullRow {
    const char* model;
    // Compared with the number of leaf frames whose names begin with W, P and E.
    int w, p, e;
};
// Each row is combined with each prefix below: 13 rows by 14 prefixes are 182 files, such as
// "DE_Hull_Tiny.x". The model count in the first test writes 13 * 14 out, so a new row or prefix
// has to be added there too.
constexpr HullRow kHulls[] = {
    {"Hull_Tiny", 6, 3, 1},          {"Hull_Small", 12, 4, 2},          {"Hull_Cargo", 8, 4, 2},
    {"Hull_Medium", 16, 5, 2},       {"Hull_Large", 26, 4, 3},          {"Hull_Huge", 40, 4, 4},
    {"Hull_Gigantic", 48, 6, 5},     {"Hull_Starbase_Large", 12, 2, 1}, {"Forerunner_Small", 12, 3, 2},
    {"Forerunner_Medium", 18, 3, 2}, {"Forerunner_Large", 28, 4, 3},    {"Forerunner_Huge", 40, 5, 4},
    {"Monster_Medium", 10, 2, 1},
};
constexpr const char* kPrefixes[] = {"S0", "DE", "DV", "KV", "RE", "RR", "VA",
                                     "VL", "VR", "ZC", "ZE", "ZK", "ZR", "ZZ"};

// Gives each test a new global resource manager, an off-screen device and the content folder as
// current folder, and undoes all of it afterwards, since the manager and the folder belong to the
// whole process.
class ContentModels : public ::testing::Test {
protected:
    void SetUp() override {
        // A manager left by an earlier test goes first, so that nothing it registered or cached
        // can answer for this one.
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        manager = GetGlobalResourceManager();
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        // Set only after the assertions above. If one of them ends SetUp early the path stays
        // empty, which TearDown takes to mean that there is no folder to restore.
        previous = fs::current_path();
        fs::current_path(ContentDir());
        // As the game's initialisation registers its relative "Gfx" folder.
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            // "Gfx" is relative, so this has to follow the change to the content folder.
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so the manager may still be null. The
        // reference held here is released before the global manager is destroyed.
        if (manager != nullptr) {
            manager->Release();
        }
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            fs::current_path(previous);
        }
    }
    // Loads a model with its textures looked for in the model's own folder. The tests do not
    // release the frames they get, so these must not be used after the manager is gone.
    D3DXFRAME_EX* Hierarchy(const std::string& folder, const std::string& file) {
        return manager->GetFrameHierarchy(device.Get(), folder.c_str(), file.c_str(), folder.c_str(), ".dds", 1);
    }

    CResourceManager* manager = nullptr;
    gfx::Ref<gfx::NullDevice> device;
    fs::path previous;
};

TEST_F(ContentModels, EveryModelLoadsWithNormalsTexCoordsTexturesAndItsBudget) {
    // Counts over all three folders and has to come out at exactly 32 + 182 + 52 + 5 + 1 + 3 =
    // 275, so a model too many is noticed as well as a missing one.
    int count = 0;
    // The folders on disk and as the game names them (the file layer matches without regard to case).
    for (auto [disk, folder] : {std::pair{"Gfx/models", "./gfx/models/"}, std::pair{"Gfx/weapons", "./gfx/weapons/"},
                                std::pair{"Gfx/explosions", "./gfx/explosions/"}}) {
        for (const std::string& name : ModelFiles(disk)) {
            ++count;
            // The folder is asked for in the game's spelling and the file as it is spelled on
            // disk.
            D3DXFRAME_EX* root = Hierarchy(folder, name);
            ASSERT_NE(root, nullptr) << folder << name;
            uint32_t faces = 0;
            int containers = 0;
            // An assertion that fails in this lambda returns from the lambda only, so the walk
            // goes on with the next frame; the failure is recorded all the same.
            Walk(root, [&](D3DXFRAME_EX* f) {
                if (f->Name != nullptr) {
                    EXPECT_EQ(std::string(f->Name).find('|'), std::string::npos) << name << ": " << f->Name;
                }
                // A frame can carry several mesh containers, chained through Next.
                for (D3DXMESHCONTAINER_EX* c = f->Container(); c != nullptr; c = c->Next()) {
                    ++containers;
                    gfx::Mesh* mesh = c->MeshData.pMesh;
                    ASSERT_NE(mesh, nullptr) << name;
                    // Summed over all frames, for the budget and for the comparison with the
                    // single mesh below.
                    faces += mesh->GetNumFaces();
                    EXPECT_TRUE(mesh->GetFVF() & gfx::fvf::Normal) << name;
                    // The number of texture coordinate sets is a field within the format bits.
                    // Masked out it can be compared as a number, so a mesh with two sets passes as
                    // well.
                    EXPECT_GE(mesh->GetFVF() & gfx::fvf::TexCountMask, gfx::fvf::Tex1) << name;
                    for (uint32_t i = 0; i < c->NumMaterials; ++i) {
                        // Found beside the model, or (the battle models' strips) in the explosions folder.
                        const char* texture = c->pMaterials[i].pTextureFilename;
                        // A material need not name a texture. One that does must have it loaded,
                        // or the file must lie in the explosions folder; that relative path works
                        // because the content folder is current.
                        if (texture != nullptr) {
                            EXPECT_TRUE(c->pTextures[i] != nullptr ||
                                        fs::exists(std::string("Gfx/explosions/") + texture))
                                << name << " names the missing texture " << texture;
                        }
                    }
                }
            });
            EXPECT_GT(containers, 0) << name;
            // The small budget is for names that begin with "S0_" and are no hull:
            // "S0_Hull_Tiny.x" falls to the branch with 2,000 faces, as does a name with any other
            // beginning.
            if (name.rfind("S0_", 0) == 0 && name.find("Hull") == std::string::npos &&
                name.find("Forerunner_") == std::string::npos && name.find("Monster_") == std::string::npos) {
                EXPECT_LE(faces, 300u) << name;
            } else {
                EXPECT_LE(faces, 2000u) << name;
            }
            uint32_t materials = 0;
            // The second way to load a model gives one mesh for the whole file. Its face count has
            // to equal the sum over the frames, so a frame lost in either way shows up here.
            gfx::Ref<gfx::Mesh> mesh =
                gfx::Ref<gfx::Mesh>::Adopt(manager->GetMesh(device.Get(), folder, name.c_str(), 1, &materials));
            ASSERT_TRUE(mesh) << name;
            EXPECT_EQ(mesh->GetNumFaces(), faces) << name;
        }
    }
    // 32 map and battle models, 182 hulls, 52 components, 5 weapon effects (2 electrical bolts, the
    // shot in flight, the defence sphere and the terror star's beam), the explosions' shock wave and
    // the 3 mining base stations.
    EXPECT_EQ(count, 32 + 13 * 14 + 52 + 5 + 1 + 3);
}

// Builds the names of 26 models: 2 written out, 13 anomalies, 5 asteroids and 6 resources. Each
// has to give an animation controller with at least one set.
TEST_F(ContentModels, AnimatedModelsCarryTheirAnimationSets) {
    std::vector<std::string> animated = {"rallypticon.x", "AscensionAura.X"};
    for (int i = 0; i <= 12; ++i) {
        // The number is padded to two digits: 0 gives "Anomaly00.X" and 12 gives "Anomaly12.X".
        animated.push_back("Anomaly" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".X");
    }
    for (int i = 0; i < 5; ++i) {
        animated.push_back("Asteroid_" + std::to_string(i) + ".x");
    }
    for (const char* kind : {"Invalid", "Influence", "Military", "Economy", "Morale", "Technology"}) {
        animated.push_back(std::string("Resource_") + kind + ".X");
    }
    for (const std::string& name : animated) {
        // The model is loaded first because the clone call below gets only the folder and the
        // name, with no device to load it on. Both calls have to use the same folder and name.
        ASSERT_NE(Hierarchy("./gfx/models/", name), nullptr) << name;
        gfx::Ref<gfx::AnimationController> controller;
        ASSERT_EQ(manager->CloneAnimationController(controller.Out(), "./gfx/models/", name.c_str()), gfx::kOk) << name;
        EXPECT_GE(controller->GetNumAnimationSets(), 1u) << name;
        // The asteroids also need a frame named "L0", besides their animation.
        if (name.rfind("Asteroid_", 0) == 0) {
            EXPECT_NE(Hierarchy("./gfx/models/", name)->Find("L0", 0), nullptr) << name;
        }
    }
}

// Sorts each hull's leaf frames without a mesh by their names and compares the counts with the
// table. The counts are exact, so a hardpoint too many fails like one too few.
TEST_F(ContentModels, EveryHullHasTheHardpointsItsTableRowPromises) {
    for (const char* prefix : kPrefixes) {
        for (const HullRow& row : kHulls) {
            std::string file = std::string(prefix) + "_" + row.model + ".x";
            D3DXFRAME_EX* root = Hierarchy("./gfx/models/", file);
            ASSERT_NE(root, nullptr) << file;
            int w = 0, p = 0, e = 0, l0 = 0, other = 0;
            for (const std::string& name : LeavesWithoutMesh(root)) {
                // Matched as a whole name and before the first letters are looked at; each hull
                // must have exactly one.
                if (name == "L0") {
                    ++l0;
                } else if (name[0] == 'W') {
                    ++w;
                } else if (name[0] == 'P') {
                    ++p;
                } else if (name[0] == 'E' && name.find("E0") != std::string::npos) {
                    // An E is not enough, the name must also contain "E0". A leaf that begins with
                    // E but lacks it is counted as other, and fails the test.
                    ++e;
                } else {
                    ++other;
                }
            }
            EXPECT_EQ(w, row.w) << file;
            EXPECT_EQ(p, row.p) << file;
            EXPECT_EQ(e, row.e) << file;
            EXPECT_EQ(l0, 1) << file;
            // With this at zero a hull can have no stray marker frame: each leaf without a mesh is
            // one of the four kinds.
            EXPECT_EQ(other, 0) << file;
        }
    }
}

// Reads each configuration and checks that what it mounts fits its hull: the hardpoint is a leaf
// frame of the hull, it is used once, and the model named for it exists.
TEST_F(ContentModels, EveryConfigurationPlacesRealModelsOnFreeLeafFramesOfItsHull) {
    // A hardpoint's settings are stored beside it under its own name with one of these endings. A
    // key with such an ending is therefore not counted as a hardpoint itself.
    static const char* const kSuffixes[] = {"_Scale",     "_Yaw",           "_Pitch",         "_Roll",
                                            "_Component", "_AnimationType", "_AnimationSpeed"};
    int files = 0;
    for (const char* folder : {"Data/ShipCfg", "Data/ShipTemplates"}) {
        for (const auto& entry : fs::directory_iterator(ContentDir() + "/" + folder)) {
            if (Lower(entry.path().extension().string()) != ".shipcfg") {
                continue;
            }
            ++files;
            const std::string file = entry.path().filename().string();
            IniSettings ini(entry.path().string());
            // Comes before the questions about sections and keys; only the first section of a file
            // is looked at.
            ini.ReadAllSections();
            ASSERT_GE(ini.GetSectionCount(), 1u) << file;
            const std::string section = ini.GetSectionName(0);
            const std::string hull = ini.GetString(section, "BASE_HULL", "");
            D3DXFRAME_EX* root = Hierarchy("./gfx/models/", hull);
            ASSERT_NE(root, nullptr) << file << " names the hull " << hull;
            // The frames a part may be mounted on; the keys of the file are checked against this
            // list.
            std::vector<std::string> leaves = LeavesWithoutMesh(root);
            // The values in one reading of the file (the profile reader parses the file on every
            // lookup, which for some 12,000 values under the sanitizers costs a minute).
            std::map<std::string, std::string> values;
            {
                std::ifstream in(entry.path());
                for (std::string line; std::getline(in, line);) {
                    // getline removes only the line feed, so a file with Windows line ends would
                    // leave a carriage return on each value and the comparisons below would fail.
                    if (!line.empty() && line.back() == '\r') {
                        line.pop_back();
                    }
                    // Splits at the first equals sign, so a value may contain more of them.
                    // "W=a=b" gives the key "W" and the value "a=b". Lines without one, such as
                    // section headings, are passed over, and spaces are kept.
                    if (size_t eq = line.find('='); eq != std::string::npos) {
                        // emplace keeps the first value when a key comes again.
                        values.emplace(line.substr(0, eq), line.substr(eq + 1));
                    }
                }
            }
            std::set<std::string> used;
            int hardpoints = 0;
            // A pair of iterators over the section's entries; the second part of each entry is the
            // key's name.
            auto keys = ini.GetSectionKeys(section);
            for (auto it = keys.first; it != keys.second; ++it) {
                const std::string& key = it->second;
                // What is left after the version, the hull and the settings is taken as a
                // hardpoint, so a new kind of key would have to be added here, or it would be
                // reported as no leaf frame.
                if (key == "Version" || key == "BASE_HULL" ||
                    std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                                [&](const char* suffix) { return EndsWith(key, suffix); })) {
                    continue;
                }
                ++hardpoints;
                EXPECT_NE(std::find(leaves.begin(), leaves.end(), key), leaves.end())
                    << file << ": " << key << " is no leaf frame of " << hull;
                // insert answers false for a name already in the set, which means two entries for
                // the same hardpoint.
                EXPECT_TRUE(used.insert(key).second) << file << ": " << key << " twice";
                const std::string model = values[key];
                EXPECT_TRUE(fs::exists("Gfx/models/" + model)) << file << ": " << model;
                // The subscript gives an empty string for a key that is absent, so a missing
                // component fails the same way as an empty one.
                EXPECT_FALSE(values[key + "_Component"].empty()) << file << ": " << key;
                // Compared as text, so "1.0" would fail although the number is the same.
                EXPECT_EQ(values[key + "_Scale"], "1.000000") << file << ": " << key;
            }
            // A mining base's station carries nothing; every ship's has its parts.
            if (file.find("MiningBase") == std::string::npos) {
                EXPECT_GT(hardpoints, 0) << file;
            }
        }
    }
    // The exact total over both folders. It also guards the loop itself, which would pass without
    // a single check if no file matched the extension.
    EXPECT_EQ(files, 820);
}

// The effects on the off-screen GL device.
class ContentEffects : public ContentScreenFixture {
protected:
    void SetUp() override {
        // The picture is 128 pixels square; the pixel positions, the copies of the back buffer and
        // the cells in the tests below are all worked out for that size.
        Open(128, 128);
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        manager = GetGlobalResourceManager();
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
    }
    void TearDown() override {
        if (manager != nullptr) {
            manager->Release();
        }
        DestroyGlobalResourceManager();
        // The base class closes last, so the manager and what it has cached are gone before the
        // screen is taken down.
        ContentScreenFixture::TearDown();
    }
    // The manager caches effects, so a later call can give the same object with the parameters it
    // was left with. That is why the tests that draw take their textures off again.
    gfx::Ref<gfx::Effect> Effect(const char* name) {
        return gfx::Ref<gfx::Effect>::Adopt(manager->GetEffect(device.Get(), "./gfx/fx/", name, 1));
    }
    // The colour of the back buffer at a pixel, 0xAARRGGBB.
    uint32_t Pixel(gfx::Surface* copy, int x, int y) {
        // The surface has to have 32 bits a pixel, and the position must lie inside it. It is
        // locked and released for each pixel, so no lock is left behind between calls.
        gfx::LockedRect locked;
        // An expectation and not an assertion, since an assertion returns without a value and
        // cannot stand in a method that returns one.
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        uint32_t value = 0;
        // Rows are pitch bytes apart, which may be more than width * 4: pixel (2, 3) starts at 3 *
        // pitch + 8.
        std::memcpy(&value, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
        copy->UnlockRect();
        return value;
    }

    CResourceManager* manager = nullptr;
};

// An empty list means that nothing of that kind is looked up. The pass count is compared for the
// first technique only; named ones may have any number.
struct EffectRow {
    const char* file;
    std::vector<const char*> techniques; // named techniques the graphics ask for
    std::vector<const char*> names;      // parameters looked up by name
    std::vector<const char*> semantics;  // parameters looked up by semantic
    uint32_t passes;                     // passes of the first technique
};

// For each effect, looks up the parameters by name and by semantic, then runs its techniques
// through their passes without drawing anything.
TEST_F(ContentEffects, EveryEffectCompilesAndOffersItsTechniquesAndParameters) {
    const std::vector<EffectRow> rows = {
        {"star.fx",
         {},
         {"t", "Flame_Tex", "Noise_Tex", "sunSize", "noiseSeed0", "noiseSeed1", "quality", "turbulence", "tint",
          "ColorShift"},
         {"WorldViewProjection", "World", "View", "Projection"},
         1},
        {"planet.fx",
         {},
         {"WorldPos", "diffuseTexture", "size", "lightDir", "lightColor", "population", "CloudTexture", "CloudTexture2",
          "CityLightNoiseTexture", "fCloudTime", "fDentPercent", "fTransparency"},
         {"ViewProjection", "World", "ViewInverse", "WorldInverseTranspose", "Time", "Ambient"},
         3},
        {"ring.fx",
         {},
         {"diffuseTexture", "lightDir", "lightColor", "vOrbitCenter", "fOrbit", "fPlanetSize", "fTransparency"},
         {"WorldViewProjection", "World", "WorldInverseTranspose", "Time", "Ambient"},
         1},
        {"satellite.fx",
         {},
         {"diffuseTexture", "size", "lightDir", "lightColor", "vOrbitCenter", "fOrbit", "fPlanetSize", "fTransparency"},
         {"WorldViewProjection", "World", "WorldInverseTranspose", "Time", "Ambient"},
         1},
        {"resource.fx",
         {"LitAndTextured", "textured"},
         {"time", "materialDiffuse", "diffuseTexture", "lightDir", "lightColor", "materialEmissive"},
         {"WorldViewProjection", "World"},
         1},
        {"asteroid.fx",
         {"BaseAndBump"},
         {"colMaterial", "texBase", "lightDir", "lightAmbient", "texBump", "Ks"},
         {"World", "View", "ViewInverse", "WorldInverse", "Projection"},
         1},
        {"shockwave.fx", {}, {"texDiffuse", "WorldViewProj", "fTransparency"}, {}, 1},
        {"ship.fx",
         {},
         {"colMaterial", "colEngine", "texBase", "lightDir", "lightAmbient", "texLight", "texBump", "texCivLogo",
          "bApplyCivLogo", "fTransparency", "specularIntensity"},
         {"World", "View", "ViewInverse", "WorldInverse", "Projection"},
         3},
        {"shipTnL.fx",
         {"noTex", "techTexturedLogo"},
         {"tex0", "tex1", "tex2", "lightDir", "colAmbient", "colMat"},
         {},
         1},
    };
    for (const EffectRow& row : rows) {
        gfx::Ref<gfx::Effect> effect = Effect(row.file);
        ASSERT_TRUE(effect) << row.file;
        for (const char* name : row.names) {
            EXPECT_NE(effect->GetParameterByName(nullptr, name), nullptr) << row.file << ": " << name;
        }
        for (const char* semantic : row.semantics) {
            EXPECT_NE(effect->GetParameterBySemantic(nullptr, semantic), nullptr) << row.file << ": " << semantic;
        }
        // The first technique is taken by its index and must stay at position 0, because the pass
        // count below is compared when t is 0.
        std::vector<gfx::EffectHandle> techniques = {effect->GetTechnique(0)};
        for (const char* name : row.techniques) {
            techniques.push_back(effect->GetTechniqueByName(name));
            // A technique that is missing is reported here but stays in the list as null; the loop
            // below skips it, so the others are still tried.
            EXPECT_NE(techniques.back(), nullptr) << row.file << ": " << name;
        }
        // Every pass of every technique links its programs on the device.
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        for (size_t t = 0; t < techniques.size(); ++t) {
            if (techniques[t] == nullptr) {
                continue;
            }
            ASSERT_EQ(effect->SetTechnique(techniques[t]), gfx::kOk) << row.file;
            uint32_t passes = 0;
            // Begin fills in the number of passes. The calls have to nest: scene, effect, pass,
            // and closed in the reverse order.
            ASSERT_EQ(effect->Begin(&passes, 0), gfx::kOk) << row.file;
            if (t == 0) {
                EXPECT_EQ(passes, row.passes) << row.file;
            }
            for (uint32_t p = 0; p < passes; ++p) {
                EXPECT_EQ(effect->BeginPass(p), gfx::kOk) << row.file << " pass " << p;
                EXPECT_EQ(effect->EndPass(), gfx::kOk) << row.file;
            }
            EXPECT_EQ(effect->End(), gfx::kOk) << row.file;
        }
        ASSERT_EQ(device->EndScene(), gfx::kOk);
        // Asks for errors that GL recorded although each call above reported success.
        EXPECT_EQ(device->GlErrorCount(), 0u) << row.file;
    }
}

// Draws the same sphere once with each effect, reads the picture back and compares a few pixels:
// bright near the middle, still dark in two corners.
TEST_F(ContentEffects, ASphereDrawnWithThePlanetAndStarEffectsShowsLitPixels) {
    uint32_t materials = 0;
    gfx::Ref<gfx::Mesh> sphere =
        gfx::Ref<gfx::Mesh>::Adopt(manager->GetMesh(device.Get(), "./gfx/models/", "sphere.x", 1, &materials));
    ASSERT_TRUE(sphere);
    gfx::Matrix world, view, projection, viewProjection, all;
    // The sphere stays at the origin. The identity is its own inverse transpose, which is why the
    // same matrix can be given for both semantics below; a world with uneven scaling would need
    // its own.
    gfx::MatrixIdentity(&world);
    gfx::Vec3 eye(0.0f, 0.0f, -4.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    gfx::MatrixLookAtLH(&view, &eye, &at, &up);
    // The eye is 4 units away, so the view reaches 4 * tan(0.4), about 1.69 units, above and below
    // the origin. With 64 pixels for that, one unit there is about 38 pixels.
    gfx::MatrixPerspectiveFovLH(&projection, 0.8f, 1.0f, 0.5f, 20.0f);
    // Products run in the order in which they are applied to a point: world, then view, then
    // projection.
    gfx::MatrixMultiply(&viewProjection, &view, &projection);
    gfx::MatrixMultiply(&all, &world, &viewProjection);
    for (const char* file : {"planet.fx", "star.fx"}) {
        gfx::Ref<gfx::Effect> effect = Effect(file);
        ASSERT_TRUE(effect) << file;
        // One list of matrices serves both effects. The table above asks star.fx for View and
        // planet.fx for ViewProjection, so a semantic that an effect lacks is passed over.
        auto set = [&](const char* semantic, const gfx::Matrix& m) {
            gfx::EffectHandle h = effect->GetParameterBySemantic(nullptr, semantic);
            if (h != nullptr) {
                effect->SetMatrix(h, &m);
            }
        };
        set("World", world);
        set("WorldInverseTranspose", world);
        set("View", view);
        set("Projection", projection);
        set("ViewProjection", viewProjection);
        set("WorldViewProjection", all);
        gfx::Vec4 light(0.0f, 0.0f, 1.0f, 0.0f); // from the viewer into the scene: the visible side is lit
        effect->SetVector(effect->GetParameterByName(nullptr, "lightDir"), &light);
        // The table lists size for planet.fx and sunSize for star.fx. Both are set for either
        // file, and the results are not checked.
        effect->SetFloat(effect->GetParameterByName(nullptr, "size"), 1.0f);
        effect->SetFloat(effect->GetParameterByName(nullptr, "sunSize"), 1.0f);
        // The planet's surface as the planet graphic gives it.
        gfx::Ref<gfx::Texture> surface = gfx::Ref<gfx::Texture>::Adopt(
            manager->GetTexture(device.Get(), "./gfx/planets/", "PlanetOceanic_01.png", ".dds", 1));
        // Only an effect that has this parameter needs the picture, so a texture that failed to
        // load ends the test only there.
        if (gfx::EffectHandle h = effect->GetParameterByName(nullptr, "diffuseTexture"); h != nullptr) {
            ASSERT_TRUE(surface);
            effect->SetTexture(h, surface.Get());
        }
        ASSERT_EQ(effect->SetTechnique(effect->GetTechnique(0)), gfx::kOk);

        // Clears to opaque black and the greatest depth. The corner checks below rely on this
        // colour being left where the sphere does not reach.
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        uint32_t passes = 0;
        ASSERT_EQ(effect->Begin(&passes, 0), gfx::kOk);
        // Only the first pass is drawn, although planet.fx has three.
        ASSERT_EQ(effect->BeginPass(0), gfx::kOk);
        ASSERT_EQ(sphere->DrawSubset(0), gfx::kOk);
        effect->EndPass();
        effect->End();
        ASSERT_EQ(device->EndScene(), gfx::kOk);
        EXPECT_EQ(device->GlErrorCount(), 0u) << file;

        // The back buffer is copied into a surface in system memory that can be locked. The copy
        // has to match it in size and format.
        gfx::Ref<gfx::Surface> back, copy;
        ASSERT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        ASSERT_EQ(
            device->CreateOffscreenPlainSurface(128, 128, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
            gfx::kOk);
        ASSERT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        // Saved before the pixels are compared, so a failed check leaves its picture to look at.
        // The effect's file name is kept whole: "Sphere_planet.fx.png".
        EXPECT_EQ(gfx::SaveSurfaceToFile(ContentModelShotPath(std::string("Sphere_") + file + ".png"),
                                         gfx::ImageFileFormat::Png, copy.Get(), nullptr),
                  gfx::kOk);
        // Adds red, green and blue, 0 to 765, and leaves alpha out; the cleared background
        // 0xFF000000 therefore gives 0.
        auto brightness = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
        for (auto [x, y] : {std::pair{64, 64}, std::pair{54, 60}, std::pair{72, 70}}) {
            EXPECT_GT(brightness(Pixel(copy.Get(), x, y)), 60u) << file << " at " << x << "," << y;
        }
        // The corners must still be background, so an effect that floods the whole picture fails
        // although the middle is bright.
        for (auto [x, y] : {std::pair{2, 2}, std::pair{125, 125}}) {
            EXPECT_LT(brightness(Pixel(copy.Get(), x, y)), 10u) << file << " at " << x << "," << y;
        }
        // The cached effect lets go of the texture before the manager goes.
        if (gfx::EffectHandle h = effect->GetParameterByName(nullptr, "diffuseTexture"); h != nullptr) {
            effect->SetTexture(h, nullptr);
        }
    }
}

// Draws one ship as its configuration puts it together (the hull, and each component's model at
// its hardpoint frame) through ship.fx, into the build's shots folder; the hull covers the middle.
TEST_F(ContentEffects, AConfiguredShipDrawsThroughTheShipEffect) {
    for (const char* config : {"DE_Battleship.shipcfg", "ZK_ColonyShip.shipcfg", "S0_Ossenian_Huge.shipcfg"}) {
        IniSettings ini(ContentDir() + "/Data/ShipCfg/" + config);
        ini.ReadAllSections();
        const std::string section = ini.GetSectionName(0);
        D3DXFRAME_EX* hull = manager->GetFrameHierarchy(
            device.Get(), "./gfx/models/", ini.GetString(section, "BASE_HULL", "").c_str(), "./gfx/models/", ".dds", 1);
        ASSERT_NE(hull, nullptr) << config;
        gfx::Matrix identity;
        gfx::MatrixIdentity(&identity);
        // Works out the combined matrix of each frame. It has to come before the drawing, which
        // reads these matrices, and before a part is placed by its hardpoint's matrix.
        hull->UpdateHierarchy(&identity);
        gfx::Ref<gfx::Effect> effect = Effect("ship.fx");
        ASSERT_TRUE(effect);
        gfx::Matrix view, projection;
        // The eye is about 37.6 units from the origin, so the view reaches about 15.9 units up and
        // down and one unit there takes about 4 pixels.
        gfx::Vec3 eye(-22.0f, 16.0f, -26.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        gfx::MatrixLookAtLH(&view, &eye, &at, &up);
        gfx::MatrixPerspectiveFovLH(&projection, 0.8f, 1.0f, 1.0f, 200.0f);
        effect->SetMatrix(effect->GetParameterBySemantic(nullptr, "View"), &view);
        effect->SetMatrix(effect->GetParameterBySemantic(nullptr, "Projection"), &projection);
        gfx::Vec4 light(0.6f, -0.5f, 0.6f, 0.0f);
        effect->SetVector(effect->GetParameterByName(nullptr, "lightDir"), &light);
        // Looked up once for the whole ship, since both are set again for each mesh container.
        gfx::EffectHandle world = effect->GetParameterBySemantic(nullptr, "World");
        gfx::EffectHandle base = effect->GetParameterByName(nullptr, "texBase");

        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        uint32_t passes = 0;
        ASSERT_EQ(effect->Begin(&passes, 0), gfx::kOk);
        ASSERT_EQ(effect->BeginPass(0), gfx::kOk);
        // Draws a hierarchy with its frames moved by place: first the frame's own matrix, then
        // place. The hull uses the identity, a part the matrix of its hardpoint.
        auto draw = [&](D3DXFRAME_EX* root, const gfx::Matrix& place) {
            Walk(root, [&](D3DXFRAME_EX* f) {
                for (D3DXMESHCONTAINER_EX* c = f->Container(); c != nullptr; c = c->Next()) {
                    gfx::Matrix m;
                    gfx::MatrixMultiply(&m, &f->matCombined, &place);
                    effect->SetMatrix(world, &m);
                    // One texture serves the whole container, that of its first material; a
                    // container without materials gets none.
                    effect->SetTexture(base, c->NumMaterials > 0 ? c->pTextures[0] : nullptr);
                    // Parameters set inside a running pass reach the device only with this call;
                    // without it the mesh would be drawn with the matrix and texture of the one
                    // before.
                    effect->CommitChanges();
                    // A container without materials still has its subset 0 drawn, hence the
                    // minimum of one.
                    for (uint32_t i = 0; i < std::max(c->NumMaterials, 1u); ++i) {
                        c->MeshData.pMesh->DrawSubset(i);
                    }
                }
            });
        };
        draw(hull, identity);
        int components = 0;
        auto keys = ini.GetSectionKeys(section);
        for (auto it = keys.first; it != keys.second; ++it) {
            // The hull's own frame names pick out the hardpoints: a key such as "Version", or one
            // ending in "_Scale", finds no frame and is skipped, so the list of endings from the
            // configuration test is not needed here.
            D3DXFRAME_EX* point = hull->Find(it->second.c_str(), 0);
            if (point == nullptr || it->second == "BASE_HULL") {
                continue;
            }
            D3DXFRAME_EX* part =
                manager->GetFrameHierarchy(device.Get(), "./gfx/models/",
                                           ini.GetString(section, it->second, "").c_str(), "./gfx/models/", ".dds", 1);
            ASSERT_NE(part, nullptr) << config << ": " << it->second;
            // The part stays in its own space and its place is applied only while drawing. The
            // same model can then be used at several hardpoints without one place carrying over to
            // the next.
            part->UpdateHierarchy(&identity);
            // The hardpoint's matrix alone places the part; the scale and angle settings of the
            // configuration are not read here.
            draw(part, point->matCombined);
            ++components;
        }
        // The cached effect would otherwise go on holding the last texture after this ship.
        effect->SetTexture(base, nullptr);
        effect->EndPass();
        effect->End();
        ASSERT_EQ(device->EndScene(), gfx::kOk);
        EXPECT_EQ(device->GlErrorCount(), 0u);
        EXPECT_GT(components, 0) << config;

        gfx::Ref<gfx::Surface> back, copy;
        ASSERT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        ASSERT_EQ(
            device->CreateOffscreenPlainSurface(128, 128, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
            gfx::kOk);
        ASSERT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        EXPECT_EQ(gfx::SaveSurfaceToFile(ContentModelShotPath(std::string("Ship_") + config + ".png"),
                                         gfx::ImageFileFormat::Png, copy.Get(), nullptr),
                  gfx::kOk);
        uint32_t lit = 0;
        for (int y = 40; y < 88; ++y) {
            for (int x = 40; x < 88; ++x) {
                uint32_t c = Pixel(copy.Get(), x, y);
                // The comparison applies to the whole sum, so each pixel adds 1 when its three
                // colours together exceed 60, and otherwise 0.
                lit += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 60 ? 1 : 0;
            }
        }
        // The middle square has 48 * 48 = 2,304 pixels, and more than an eighth of them, 288, must
        // be lit.
        EXPECT_GT(lit, 48u * 48u / 8) << config;
    }
}

// The map bodies' models in a row through resource.fx ("LitAndTextured"), into the shots folder:
// each one covers lit pixels round its place.
TEST_F(ContentEffects, MapModelsDrawLitThroughTheResourceEffect) {
    // The position in this list decides the place in the picture: the first four fill the upper
    // row, the others the lower one, and the first four are also scaled down.
    const char* const kModels[] = {"Anomaly00.X",  "Anomaly01.X",         "Anomaly02.X",     "Anomaly03.X",
                                   "Asteroid_0.x", "Resource_Military.X", "AscensionAura.X", "rallypticon.x"};
    gfx::Ref<gfx::Effect> effect = Effect("resource.fx");
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("LitAndTextured")), gfx::kOk);
    gfx::Matrix view, projection, viewProjection, identity;
    gfx::MatrixIdentity(&identity);
    gfx::Vec3 eye(0.0f, 3.0f, -16.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    gfx::MatrixLookAtLH(&view, &eye, &at, &up);
    // A parallel projection shows each model at the same scale wherever it stands: 17 units over
    // 128 pixels, about 7.5 pixels a unit.
    gfx::MatrixOrthoLH(&projection, 17.0f, 17.0f, 1.0f, 50.0f);
    gfx::MatrixMultiply(&viewProjection, &view, &projection);
    gfx::Vec4 light(0.4f, -0.5f, 0.7f, 0.0f);
    effect->SetVector(effect->GetParameterByName(nullptr, "lightDir"), &light);
    gfx::EffectHandle wvp = effect->GetParameterBySemantic(nullptr, "WorldViewProjection");
    gfx::EffectHandle world = effect->GetParameterBySemantic(nullptr, "World");
    gfx::EffectHandle texture = effect->GetParameterByName(nullptr, "diffuseTexture");

    device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), gfx::kOk);
    ASSERT_EQ(effect->BeginPass(0), gfx::kOk);
    for (int i = 0; i < 8; ++i) {
        D3DXFRAME_EX* root =
            manager->GetFrameHierarchy(device.Get(), "./gfx/models/", kModels[i], "./gfx/models/", ".dds", 1);
        ASSERT_NE(root, nullptr) << kModels[i];
        gfx::Matrix place, m, all;
        // Columns are 4 units apart, about 30 pixels, with centres near x = 19, 49, 79 and 109,
        // one in each cell of 32. The rows come out near y = 42 and 90, inside the two bands
        // counted below.
        gfx::MatrixTranslation(&place, -6.0f + 4.0f * (i % 4), i < 4 ? 3.0f : -3.5f, 0.0f);
        if (i < 4) {
            // The anomalies are made at map size (the model table's 25 map units a unit): shrunk
            // back into their cell.
            gfx::Matrix shrink, shrunk;
            // Scaling has to come before the move. The other way round the offset would shrink
            // too, 3 units to 0.12, and the anomalies would pile up in the middle. A model 50
            // units across becomes 2 units, about 15 pixels.
            gfx::MatrixScaling(&shrink, 1.0f / 25.0f, 1.0f / 25.0f, 1.0f / 25.0f);
            gfx::MatrixMultiply(&shrunk, &shrink, &place);
            place = shrunk;
        }
        // Here the place goes into the frames' combined matrices, so these are already the world
        // matrices. Each model is drawn right after its update.
        root->UpdateHierarchy(&place);
        Walk(root, [&](D3DXFRAME_EX* f) {
            for (D3DXMESHCONTAINER_EX* c = f->Container(); c != nullptr; c = c->Next()) {
                m = f->matCombined;
                gfx::MatrixMultiply(&all, &m, &viewProjection);
                // The effect takes the world matrix and the full product separately, so both have
                // to be set for each container.
                effect->SetMatrix(world, &m);
                effect->SetMatrix(wvp, &all);
                effect->SetTexture(texture, c->NumMaterials > 0 ? c->pTextures[0] : nullptr);
                effect->CommitChanges();
                // Draws the first subset only; a container with more materials shows just that
                // part.
                c->MeshData.pMesh->DrawSubset(0);
            }
        });
    }
    // Takes the last model's texture off the cached effect before the test ends.
    effect->SetTexture(texture, nullptr);
    effect->EndPass();
    effect->End();
    ASSERT_EQ(device->EndScene(), gfx::kOk);
    EXPECT_EQ(device->GlErrorCount(), 0u);

    gfx::Ref<gfx::Surface> back, copy;
    ASSERT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(128, 128, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
              gfx::kOk);
    ASSERT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
    EXPECT_EQ(
        gfx::SaveSurfaceToFile(ContentModelShotPath("MapModels.png"), gfx::ImageFileFormat::Png, copy.Get(), nullptr),
        gfx::kOk);
    for (int i = 0; i < 8; ++i) {
        // The model's cell: 32 pixels wide, the upper or the lower half of the picture.
        int x0 = 32 * (i % 4), y0 = i < 4 ? 16 : 70;
        uint32_t lit = 0;
        for (int y = y0; y < y0 + 40; ++y) {
            for (int x = x0; x < x0 + 32; ++x) {
                uint32_t c = Pixel(copy.Get(), x, y);
                lit += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 60 ? 1 : 0;
            }
        }
        // A cell has 32 * 40 = 1,280 pixels, and 21 bright ones are enough, so a thin model passes
        // while one that is missing or unlit does not.
        EXPECT_GT(lit, 20u) << kModels[i];
    }
}

} // namespace
