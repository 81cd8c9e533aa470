// The map editor's graphics over the content folder: every file its graphics name is there (by the
// editor's own paths, whose expansion prefixes lead to the game's copy), each effect compiles on the
// OpenGL device with its technique and parameters, and the map bodies drawn off-screen: a planet
// lit from its star's side, the fixed-function sphere of a star, and an asteroid field against its
// stored picture. Screenshots go to graphics-shots/ in the working folder.
#include "GraphicsPixelSupport.h"

#include "MapEditorAsteroidFieldGraphic.h"
#include "MapEditorGraphicsFactory.h"
#include "MapEditorPaths.h"
#include "MapEditorScenery.h"
#include "MapEditorShipGraphics.h"
#include "MapObjectGraphics.h"
#include "MapObjects.h"

#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/StarGraphic.h"

#include "Rendra/ResourceManager.h"

#include "Rules/ShipDesignFile.h"

#include "Graphics/Starbox.h"

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/ImageCodec.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The file of a path below a folder, each component matched without regard to case (a folder may
// hold two names differing only in case: each is tried).
bool EditorFileExistsBelow(const fs::path& at, const std::string& rest) {
    // An empty remainder means every component has been matched, so `at` is the full path and only
    // its existence is left to check. "gfx/fx/star.fx" gets here after three steps down.
    if (rest.empty()) {
        return fs::exists(at);
    }
    const size_t slash = rest.find('/');
    const std::string part = rest.substr(0, slash);
    // The last component has no slash after it, so nothing is left over and the next call ends in
    // the exists check. A trailing slash leaves the same empty remainder.
    const std::string after = slash == std::string::npos ? "" : rest.substr(slash + 1);
    // A leading "." or a doubled slash names no folder entry, so it is skipped without descending.
    // The directory listing contains no "." entry, so matching it there would fail.
    if (part.empty() || part == ".") {
        return EditorFileExistsBelow(at, after);
    }
    std::error_code error;
    // With the error code passed in, a folder that can't be opened, or a path that is a file,
    // gives an empty range. The search then answers false instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(at, error)) {
        const std::string name = entry.path().filename().string();
        // The sizes are compared first because this form of std::equal reads as many characters
        // from `part` as `name` has. The casts to unsigned char are needed because tolower is
        // undefined for negative char values.
        const bool same =
            name.size() == part.size() && std::equal(name.begin(), name.end(), part.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        // A matching name whose subtree lacks the rest doesn't end the loop. With both "Gfx" and
        // "gfx" present, the second is still searched when the first doesn't hold the file.
        if (same && EditorFileExistsBelow(entry.path(), after)) {
            return true;
        }
    }
    return false;
}

// Takes a path relative to the content folder, with forward slashes. The folder is a build-time
// constant, so the answer doesn't depend on the working folder.
bool EditorContentFileExists(const std::string& relative) {
    return EditorFileExistsBelow(HALVANE_CONTENT_DIR, relative);
}

// Every file the editor's graphics of map objects name, by the folders they ask in.
std::vector<std::string> EditorGraphicsFiles() {
    std::vector<std::string> files;
    for (const char* fx : {"star.fx", "planet.fx", "satellite.fx", "ring.fx", "resource.fx"}) {
        files.push_back(std::string("./gfx/fx/") + fx);
    }
    files.push_back("./VornOriel/gfx/fx/asteroid.fx");
    files.push_back("./gfx/models/sphere.x");
    for (const char* kind : {"Invalid", "Influence", "Military", "Economy", "Morale", "Technology"}) {
        for (const std::string& name :
             {std::string("Resource_") + kind + ".X", std::string("Resource_") + kind + ".png",
              std::string("Starburst_Resource_") + kind + ".png"}) {
            files.push_back("./gfx/models/" + name);
        }
    }
    for (const char* name : {"AscensionAura.X", "AscensionAura.png", "Starburst_AscensionAura.png"}) {
        files.push_back(std::string("./Velmora/gfx/models/") + name);
    }
    // The asteroid models are numbered from 0 to 4, while the cloud pictures further down run from
    // 1 to 10.
    for (int i = 0; i < 5; ++i) {
        files.push_back("./VornOriel/gfx/models/Asteroid_" + std::to_string(i) + ".x");
    }
    files.push_back("./VornOriel/gfx/models/AsteroidDustCloud_0.png");
    files.push_back("./VornOriel/gfx/models/BumpMap.png");
    // Each star type needs three files: its texture, a second one under the same name with a
    // leading underscore, and its halo. Seven types give 21 paths.
    for (int32_t type = 0; type < kMapEditorStarTypes; ++type) {
        files.push_back(std::string("./gfx/Stars/") + MapEditorStarTexture(type));
        files.push_back(std::string("./gfx/Stars/_") + MapEditorStarTexture(type));
        files.push_back(std::string("./gfx/Stars/") + MapEditorStarHalo(type));
    }
    for (int32_t quality = 0; quality < kMapEditorPlanetQualities; ++quality) {
        files.push_back(std::string("./gfx/planets/") + MapEditorPlanetSurface(quality));
    }
    for (const char* name : {"M00.png", "R00.png", "Light_Noise.png", "PlanetHalo.png"}) {
        files.push_back(std::string("./gfx/planets/") + name);
    }
    for (int i = 1; i <= 10; ++i) {
        files.push_back("./gfx/planets/Clouds" + std::to_string(i) + ".png");
    }
    return files;
}

TEST(MapEditorContentFiles, EveryFileTheMapObjectGraphicsNameIsInTheContentFolder) {
    for (const std::string& file : EditorGraphicsFiles()) {
        // The editor's paths below its install folder lead into the one content folder.
        const std::string mapped = MapEditorDataPath("", file);
        // This one is an ASSERT because the next line cuts off the first 10 characters, the length
        // of "./Content/". Without that prefix the cut would drop part of the real path, or throw
        // on a shorter string.
        ASSERT_EQ(mapped.rfind("./Content/", 0), 0u) << file << " -> " << mapped;
        // An EXPECT lets the loop go on, so one run lists all the missing files. For
        // "./Content/gfx/models/sphere.x" the search gets "gfx/models/sphere.x".
        EXPECT_TRUE(EditorContentFileExists(mapped.substr(10))) << file << " -> " << mapped;
    }
}

// A 256 x 256 OpenGL device over the content folder's own files, entered as the game enters them.
class MapEditorContentPixelTest : public graphicstest::MapPixelFixture {
protected:
    // The order matters: the working folder changes first because "Gfx" and the "./gfx/..." paths
    // are relative to it, and the resource manager is ready before the base class sets up the
    // device and scene. The map states and `content` come last, since they need that device and
    // scene.
    void SetUp() override {
        previousFolder = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        // Clears any manager an earlier fixture left in the global slot, so that initialising
        // starts from none.
        rendra::SetGlobalResourceManager(nullptr);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        ResourceManagerSetBaseDirectory("Gfx");
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        MapPixelFixture::SetUp();
        // The editor's frame draws with the map's scene states, as the game's map view does.
        SetMapSceneStates(device.Get());
        content = scene->GetResourceManager();
    }
    // Undoes SetUp roughly in reverse. The star switches and the global ambient are process-wide,
    // so a test that changed them would otherwise alter the pictures of the tests after it.
    void TearDown() override {
        CStarGraphic::Switches() = GraphicsSwitches{};
        CLitNode::ResetGlobalAmbient();
        MapPixelFixture::TearDown();
        // The device keeps the textures last bound to its stages: unbound, the resource manager's
        // release is their last and it reports nothing held.
        if (device) {
            for (uint32_t stage = 0; stage < 8; ++stage) {
                device->SetTexture(stage, nullptr);
            }
        }
        DestroyGlobalResourceManager();
        // Comes last, so that everything released above still sees the content folder as the
        // working folder.
        fs::current_path(previousFolder);
    }
    // Hands the node over to the scene: the scene takes its own reference and the caller's is
    // given up. The tests go on using the raw pointer, which stays valid only while the scene
    // holds the node.
    void AddToScene(ISceneNode* node) {
        ASSERT_NE(node, nullptr);
        scene->AddNode(node);
        node->Release();
    }
    // WriteShot writes relative to the working folder, so the folder from before SetUp is entered
    // for the write and the content folder restored after it. Without the first step the pictures
    // would land among the content files, and without the second later relative loads would fail.
    void Shot(const std::vector<uint32_t>& pixels, const std::string& name) {
        const fs::path here = fs::current_path();
        fs::current_path(previousFolder);
        WriteShot(pixels, name);
        fs::current_path(here);
    }
    // The plain sum of red, green and blue, from 0 for black to 765 for white, with alpha ignored.
    // The thresholds in the tests are on this scale, not on 0 to 255.
    static int Brightness(uint32_t argb) {
        return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
    }

    // Set as the first step of SetUp. Both TearDown and Shot return to it.
    fs::path previousFolder;
    // Taken from the scene once the base SetUp has made it. The fixture doesn't release it.
    IResManager* content = nullptr;
};

// One effect file with what the graphics look up in it. `semantics` are found by the semantic
// attached to a parameter and `names` by the parameter's own name, so an entry in the wrong list
// fails even when the parameter exists.
struct EditorEffectCase {
    const char* folder;
    const char* file;
    const char* technique; // null: the first technique
    std::vector<const char*> semantics;
    std::vector<const char*> names;
};

// The star dialog's list and the star pictures are the game's star types, number for number: a
// star's Type in the map file names the same star in the editor and in the game.
TEST(MapEditorContentFiles, TheStarTypesAreTheGamesByTheirNumbers) {
    pugi::xml_document data;
    ASSERT_TRUE(data.load_file((std::string(HALVANE_CONTENT_DIR) + "/Data/English/StarTypes.xml").c_str()));
    // Cuts a path with either kind of slash down to its file name. Without a slash find_last_of
    // gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    auto base = [](const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); };
    // Marks the types met in the data file. The loop alone would pass on a file with no records or
    // with a type left out; the count at the end catches both. A type listed twice is compared
    // twice but counted once.
    std::vector<bool> seen(kMapEditorStarTypes, false);
    for (pugi::xml_node record : data.child("StarTypes").children("StarType")) {
        // A record without a Type reads as -1 and stops at the range check, before the value is
        // used as an index.
        const int32_t type = record.child("Type").text().as_int(-1);
        SCOPED_TRACE(type);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, kMapEditorStarTypes);
        seen[static_cast<size_t>(type)] = true;
        EXPECT_STREQ(MapEditorStarTypeName(type), record.child_value("DisplayName"));
        EXPECT_EQ(MapEditorStarTexture(type), base(record.child_value("Texture")));
        EXPECT_EQ(MapEditorStarHalo(type), base(record.child_value("Halo")));
        float colour[4] = {};
        // The colour is one text of four comma-separated numbers in the order red, green, blue,
        // alpha. Fewer than four parsed values stop the test, since the rest would stay 0 and be
        // compared as real ones.
        ASSERT_EQ(std::sscanf(record.child_value("F_StarColor"), "%f,%f,%f,%f", &colour[0], &colour[1], &colour[2],
                              &colour[3]),
                  4);
        const gfx::Color drawn = MapEditorStarColour(type);
        EXPECT_FLOAT_EQ(drawn.r, colour[0]);
        EXPECT_FLOAT_EQ(drawn.g, colour[1]);
        EXPECT_FLOAT_EQ(drawn.b, colour[2]);
        EXPECT_FLOAT_EQ(drawn.a, colour[3]);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kMapEditorStarTypes);
}

TEST_F(MapEditorContentPixelTest, EachEffectCompilesWithItsTechniqueAndParameters) {
    const std::vector<EditorEffectCase> cases = {
        {"./gfx/fx/",
         "star.fx",
         nullptr,
         {"WorldViewProjection"},
         {"t", "Flame_Tex", "sunSize", "noiseSeed0", "noiseSeed1", "quality", "turbulence", "tint", "ColorShift"}},
        {"./gfx/fx/",
         "planet.fx",
         nullptr,
         {"ViewProjection", "World", "ViewInverse", "WorldInverseTranspose", "Time", "Ambient"},
         {"WorldPos", "diffuseTexture", "size", "lightDir", "lightColor", "population", "CloudTexture", "CloudTexture2",
          "CityLightNoiseTexture", "fCloudTime", "fDentPercent", "fTransparency"}},
        {"./gfx/fx/",
         "satellite.fx",
         nullptr,
         {"WorldViewProjection", "World", "WorldInverseTranspose", "Time", "Ambient"},
         {"diffuseTexture", "size", "lightDir", "lightColor", "vOrbitCenter", "fOrbit", "fPlanetSize",
          "fTransparency"}},
        {"./gfx/fx/",
         "ring.fx",
         nullptr,
         {"WorldViewProjection", "World", "WorldInverseTranspose", "Time", "Ambient"},
         {"diffuseTexture", "lightDir", "lightColor", "vOrbitCenter", "fOrbit", "fPlanetSize", "fTransparency"}},
        {"./gfx/fx/",
         "resource.fx",
         "textured",
         {"WorldViewProjection", "World"},
         {"time", "diffuseTexture", "materialEmissive"}},
        {"./VornOriel/gfx/fx/",
         "asteroid.fx",
         "BaseAndBump",
         {"World", "View", "ViewInverse", "WorldInverse", "Projection"},
         {"colMaterial", "texBase", "lightDir", "lightAmbient", "texBump", "Ks"}},
    };
    for (const EditorEffectCase& c : cases) {
        gfx::Effect* effect = content->GetEffect(device.Get(), c.folder, c.file, 1);
        ASSERT_NE(effect, nullptr) << c.file;
        gfx::EffectHandle technique =
            c.technique != nullptr ? effect->GetTechniqueByName(c.technique) : effect->GetTechnique(0);
        EXPECT_NE(technique, nullptr) << c.file;
        for (const char* semantic : c.semantics) {
            // The null first argument searches the effect's top-level parameters. Failures here
            // don't stop the loop, so one run reports every parameter an effect lacks.
            EXPECT_NE(effect->GetParameterBySemantic(nullptr, semantic), nullptr) << c.file << " : " << semantic;
        }
        for (const char* name : c.names) {
            EXPECT_NE(effect->GetParameterByName(nullptr, name), nullptr) << c.file << " " << name;
        }
        // planet.fx is the one effect whose number of passes is checked: two or three are
        // accepted.
        if (std::string(c.file) == "planet.fx") {
            gfx::TechniqueDesc desc;
            ASSERT_EQ(effect->GetTechniqueDesc(technique, &desc), gfx::kOk);
            EXPECT_GE(desc.passes, 2u);
            EXPECT_LE(desc.passes, 3u);
        }
        // GetEffect hands out a reference, which is given back at the end of each round, before
        // TearDown destroys the resource manager.
        effect->Release();
    }
}

TEST_F(MapEditorContentPixelTest, APlanetLitFromMinusXIsBrighterOnThatSide) {
    SetMapEditorAmbient();
    // Star on tile (0, 2), planet on tile (3, 2): the light travels +x, so the planet's -x side is lit.
    CPlanetoidGraphic* planet =
        CreatePlanetoidGraphicFromFile(scene, 0, 0, 3, 2, 0, 60, MapEditorPlanetSurface(10), 0, 2, 0, 0, 0, 0);
    AddToScene(planet);
    ASSERT_TRUE(planet->HasTechnique());
    // A tile is 100 units wide, so tile (3, 2) has its centre at x 350, z 250. The eye is one unit
    // off the vertical in z, because a view straight along the y axis leaves a look-at with y as
    // its up direction undefined.
    LookAt({350, 400, 251}, {350, 0, 250});
    const std::vector<uint32_t> px = RenderPixels();
    Shot(px, "mapeditor-planet-lit-from-minus-x");
    // Both samples lie 35 units from the centre along x, so they differ only in which side faces
    // the star. The lit one must lead by more than 60 of the 765 possible.
    const int litSide = Brightness(At(px, Project({350 - 35, 0, 250})));
    const int farSide = Brightness(At(px, Project({350 + 35, 0, 250})));
    EXPECT_GT(litSide, farSide + 60) << litSide << " " << farSide;
    EXPECT_EQ(Brightness(At(px, Project({350, 0, 250 + 150}))), 0) << "nothing beyond the halo";
}

TEST_F(MapEditorContentPixelTest, AStarWithoutItsEffectDrawsTheFixedFunctionSphereAtItsSize) {
    // Set before the node is made, so that the star is built without its effect. The switch is
    // static and outlives the node; TearDown puts it back to its default.
    CStarGraphic::Switches().SetForceTnL(true);
    CXRStar star;
    star.SetPosition(0, 0);
    star.SetType(4);
    star.SetSize(40);
    star.SetName("Sun");
    CStarGraphic* node = CreateStarNode(scene, star);
    AddToScene(node);
    EXPECT_FALSE(node->HasTechnique());
    ASSERT_NE(node->GetSphere(), nullptr);
    // The halo stays out of this picture: the sphere alone.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        node->GetChild(i)->SetHidden(true);
    }
    // Full white ambient light, so the sphere's brightness doesn't depend on the direction of a
    // light.
    device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
    LookAt({50, 300, 51}, {50, 0, 50});
    const std::vector<uint32_t> px = RenderPixels();
    Shot(px, "mapeditor-star-fixed-function");
    // Textured and lit across the disc of radius 40, nothing beyond it.
    for (const gfx::Vec3& inside : {gfx::Vec3(50 + 20, 0, 50), gfx::Vec3(50 - 30, 0, 50), gfx::Vec3(50, 0, 50 + 30)}) {
        EXPECT_GT(Brightness(At(px, Project(inside))), 90) << inside.x << "," << inside.z;
    }
    EXPECT_EQ(Brightness(At(px, Project({50 + 55, 0, 50}))), 0) << "outside it";
}

// Drawn with its effect, a star shows the colour of its type's texture: the channel the texture
// leads with leads on the disc too, by a clear margin.
TEST_F(MapEditorContentPixelTest, AStarShowsTheColourOfItsTypesTexture) {
    const struct {
        int32_t type;
        int channel; // the leading one: 16 red, 8 green, 0 blue
        const char* name;
    } cases[] = {{4, 0, "Blue Giant"}, {0, 16, "Red Dwarf"}, {1, 16, "Orange Dwarf"}, {6, 16, "Crimson Giant"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CXRStar star;
        star.SetPosition(0, 0);
        star.SetType(c.type);
        star.SetSize(40);
        star.SetName(c.name);
        CStarGraphic* node = CreateStarNode(scene, star);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->HasTechnique());
        // The halo hangs under the star as a child node and would add its own colour to the
        // samples, so the children are hidden before drawing.
        for (int i = 0; i < node->GetChildCount(); ++i) {
            node->GetChild(i)->SetHidden(true);
        }
        scene->AddNode(node);
        LookAt({50, 300, 51}, {50, 0, 50});
        const std::vector<uint32_t> px = RenderPixels();
        Shot(px, std::string("mapeditor-star-") + c.name);
        // Takes this star out of the scene so the next one is drawn alone. The test has kept its
        // own reference, so the node lives until the Release at the end of the round.
        scene->GetRoot()->RemoveChild(node);
        // Summed over a ring of the disc, away from the bright core.
        int sums[3] = {};
        for (const gfx::Vec3& at : {gfx::Vec3(50 + 25, 0, 50), gfx::Vec3(50 - 25, 0, 50), gfx::Vec3(50, 0, 50 + 25),
                                    gfx::Vec3(50, 0, 50 - 25)}) {
            const uint32_t argb = At(px, Project(at));
            for (int k = 0; k < 3; ++k) {
                // Index k maps to shift 16 - 8 * k: 0 is red at 16, 1 is green at 8 and 2 is blue
                // at 0. The same relation turned round finds the leading channel, so blue with
                // channel 0 gives (16 - 0) / 8 = 2.
                sums[k] += static_cast<int>((argb >> (16 - 8 * k)) & 0xFF);
            }
        }
        const int lead = sums[(16 - c.channel) / 8];
        for (int k = 0; k < 3; ++k) {
            if (16 - 8 * k != c.channel) {
                // The sums cover four samples, so a lead of 4 * 30 = 120 means an average lead of
                // 30 per sample in that channel.
                EXPECT_GT(lead, sums[k] + 4 * 30) << "red " << sums[0] << " green " << sums[1] << " blue " << sums[2];
            }
        }
        node->Release();
    }
}

// The share of pixels whose red, green or blue differs by more than the tolerance (the stored
// picture keeps no alpha).
double ShareOfDifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
    size_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int x = static_cast<int>((a[i] >> shift) & 0xFF), y = static_cast<int>((b[i] >> shift) & 0xFF);
            // The limit is exclusive: with a tolerance of 40, a difference of 40 still counts as
            // equal and 41 does not. The break makes a pixel count once even when several channels
            // differ.
            if (std::abs(x - y) > tolerance) {
                ++different;
                break;
            }
        }
    }
    // The share is taken of the first picture's size, with at least 1 as divisor so that empty
    // input gives 0. Only the common length is compared, so callers check that the sizes agree
    // first.
    return static_cast<double>(different) / static_cast<double>(std::max<size_t>(a.size(), 1));
}

TEST_F(MapEditorContentPixelTest, AnAsteroidFieldLooksAsItsStoredPicture) {
    SetMapEditorAmbient();
    CXRStar sun;
    sun.SetPosition(0, 2);
    CXRAsteroidField field;
    field.SetStar(&sun);
    field.SetPosition(0, 0);
    // The number of asteroids and the seed belong to the stored picture. Changing either, or the
    // camera below, calls for a new picture.
    field.SetNumAsteroids(15);
    field.SetRandomSeed(7);
    field.SetName("Belt");
    CMapEditorAsteroidFieldGraphic* node = CreateAsteroidFieldNode(scene, field);
    AddToScene(node);
    ASSERT_EQ(node->GetAsteroids().size(), 15u);
    LookAt({50, 70, 120}, {50, 0, 50});
    const std::vector<uint32_t> px = RenderPixels();
    // Written before the stored picture is opened, so the shot exists even when the test stops
    // because there is none to compare with.
    Shot(px, "mapeditor-asteroid-field");
    const std::string stored =
        std::string(HALVANE_SOURCE_DIR) + "/Tools/Tessaro/Graphics/tests/images/asteroid-field.png";
    std::ifstream in(stored, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no stored picture at " << stored << "; the shot is in graphics-shots/";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::DecodedImage decoded;
    ASSERT_EQ(gfx::DecodeImage(bytes.data(), bytes.size(), &decoded), gfx::kOk);
    ASSERT_FALSE(decoded.levels.empty());
    const gfx::ArgbImage& image = decoded.levels[0];
    // The size has to match before the comparison, which pairs pixels by index alone; another
    // width would shift every row.
    ASSERT_EQ(image.width, kSize);
    ASSERT_EQ(image.height, kSize);
    // Of 256 x 256 = 65536 pixels, at most 1310 may differ by more than 40 in a channel. This
    // leaves room for small differences in rasterising.
    EXPECT_LT(ShareOfDifferentPixels(px, image.pixels, 40), 0.02);
    // The comparison alone would also pass if both pictures were black. More than 2000 lit pixels,
    // about 3 percent of the picture, show that something was drawn.
    int lit = 0;
    for (uint32_t p : px) {
        lit += Brightness(p) > 30 ? 1 : 0;
    }
    EXPECT_GT(lit, 2000) << "asteroids and clouds are drawn";
}

TEST_F(MapEditorContentPixelTest, EveryMapObjectKindShowsInOneSector) {
    SetMapEditorAmbient();
    RegisterShipConfigFolders(false, "");
    SectorGridTable grids;
    // One sector of 15 x 15 tiles. Every object below has coordinates under 15, so all of them
    // belong to sector (0, 0) and grids[0][0] is the right parent for each.
    ASSERT_EQ(CreateMapEditorGrids(scene, 1, 1, 15, grids), gfx::kOk);
    CStarbox* sky = CreateMapEditorStarbox(scene);
    AddToScene(sky);
    CXRStar sun;
    sun.SetPosition(2, 2);
    sun.SetType(4);
    sun.SetSize(50);
    sun.SetName("Sun");
    CXRPlanet planet;
    planet.SetPosition(5, 2);
    planet.SetStar(&sun);
    planet.SetQuality(10);
    planet.SetSize(40);
    planet.SetName("Terra");
    auto moon = std::make_unique<CXRSatellite>();
    moon->SetSatelliteKind(CXRSatellite::kMoon);
    moon->SetSatelliteSize(10);
    moon->SetOrbit(70);
    // The link back to the planet is set before the move, because `moon` is null once the planet
    // owns the satellite.
    moon->SetPlanet(&planet);
    planet.SetSatellite(std::move(moon));
    CXRResource resource;
    resource.SetPosition(2, 5);
    resource.SetType(3);
    CXRAscensionCrystal crystal;
    crystal.SetPosition(5, 5);
    CXRAsteroidField field;
    field.SetPosition(8, 3);
    field.SetStar(&sun);
    field.SetNumAsteroids(15);
    field.SetRandomSeed(3);
    CXRShip ship;
    ship.SetPosition(8, 6);
    ship.SetShipStyle(0);
    ship.SetModel("Battleship");
    const std::vector<const CXRMapObject*> objects = {&sun, &planet, &resource, &crystal, &field, &ship};
    for (const CXRMapObject* object : objects) {
        ISceneNode* node = CreateMapObjectNode(scene, *object);
        ASSERT_NE(node, nullptr) << object->GetName();
        // Standing under the sector's grid, as the editor's frame hangs them.
        grids[0][0]->AddChild(node);
        // The grid keeps its own reference after AddChild, so the one CreateMapObjectNode returned
        // is given up here.
        node->Release();
    }
    LookAt({500, 900, 100}, {500, 0, 420});
    const std::vector<uint32_t> px = RenderPixels();
    Shot(px, "mapeditor-every-object-kind");
    for (const CXRMapObject* object : objects) {
        // The centre of the object's tile in world units: the planet on tile (5, 2) is looked for
        // at (550, 0, 250).
        const gfx::Vec2 at = Project({(object->GetX() + 0.5f) * 100, 0, (object->GetY() + 0.5f) * 100});
        int brightest = 0;
        // Searches the 13 x 13 pixels around the projected centre for the brightest one, since an
        // object need not cover that exact pixel; a field of separate asteroids can leave it dark.
        // The clamp keeps the samples inside the picture, from 0 to 255.
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const gfx::Vec2 q(std::clamp(at.x + static_cast<float>(dx), 0.0f, kSize - 1.0f),
                                  std::clamp(at.y + static_cast<float>(dy), 0.0f, kSize - 1.0f));
                brightest = std::max(brightest, Brightness(At(px, q)));
            }
        }
        EXPECT_GT(brightest, 120) << "object at " << object->GetX() << "," << object->GetY();
    }
    // The grids, the ship caches and the ship registry were filled by this test and are not part
    // of the fixture's TearDown, so they are emptied here while the device and the resource
    // manager still exist.
    ClearSectorGrids(grids);
    ClearMapEditorShipCaches();
    ResetShipConfigRegistry();
}

} // namespace
