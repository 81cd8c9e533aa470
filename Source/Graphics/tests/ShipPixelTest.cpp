// A shipped ship configuration put together and drawn off-screen on the OpenGL device through the
// real resource manager and content: the hull fills the middle, its components add pixels beside
// it, and the picture is written for people to look at.
#include "GraphicsPixelSupport.h"

#include "Graphics/ConstructionBeamGraphic.h"
#include "Graphics/DataBubbleGraphic.h"
#include "Graphics/EngineTrailGraphic.h"
#include "Graphics/FleetGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/HardPointNode.h"
#include "Graphics/MeshUtilities.h"
#include "Graphics/OffscreenScene.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipDamageIndicator.h"
#include "Graphics/ShipModelCache.h"
#include "Graphics/ShockwaveGraphic.h"
#include "Graphics/WeaponDefenseGraphic.h"
#include "Graphics/WeaponFireGraphic.h"

#include "Rendra/ResourceManager.h"

#include "Rules/ComponentDef.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include "Civs/Civilization.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/SmallGalaxy.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/Texture.h"

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

// Fixture that runs the tests from the content directory, so names such as Data/ShipCfg and
// ./Gfx/Race resolve there, while pictures go to a folder under the directory the run started in.
// SetUp swaps the resource manager and moves the working directory, and TearDown undoes both. The
// tests render through RenderPixels and judge the result by Lit, Brightness and Differing, so the
// checks are thresholds on pixel counts and not comparisons with stored images.
class ShipPixelTest : public graphicstest::MapPixelFixture {
protected:
    // The starting directory is saved before it is changed, and the content's files are registered
    // before the base SetUp runs. A failed ASSERT returns from here at once, so TearDown has to
    // cope with a half-finished set-up.
    void SetUp() override {
        // The content's own models and pictures in place of the fixture's in-memory ones.
        rendra::SetGlobalResourceManager(nullptr);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        previous = std::filesystem::current_path();
        // Built from the absolute starting directory, so it still points to the same folder once
        // the working directory has moved to the content.
        shots = previous / "graphics-shots";
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        MapPixelFixture::SetUp();
        ClearShipConfigCache();
    }
    // The drawing switches, ship caches, configuration registry and component definitions outlive
    // a single test, so they are put back here or they would leak into the next one. The scene is
    // let go before the resource manager is destroyed.
    void TearDown() override {
        CShipGraphic::Switches() = ShipGraphicSwitches();
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
        ClearComponentDefs();
        MapPixelFixture::TearDown();
        scene = nullptr;
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        // The path is still empty if SetUp stopped before saving it, and changing to an empty path
        // would throw.
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }
    // Counts the pixels that are not background. Alpha is ignored and the three channels are
    // summed: (10, 10, 10) gives 30 and does not count, (11, 10, 10) gives 31 and does. The margin
    // keeps nearly black pixels out of the count.
    int Lit(const std::vector<uint32_t>& pixels) {
        int n = 0;
        for (uint32_t p : pixels) {
            // The sums bind tighter than the comparison, and that binds tighter than the
            // conditional, so this adds 1 or 0 and not the channel sum itself.
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30 ? 1 : 0;
        }
        return n;
    }
    // WriteShot is run from the starting directory, which is the parent of the shots folder, and
    // the content directory is restored afterwards. Without the way back, later loads by relative
    // name would look in the wrong place.
    void Shot(const std::vector<uint32_t>& pixels, const std::string& name) {
        std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(shots.parent_path());
        WriteShot(pixels, name);
        std::filesystem::current_path(here);
    }

    // DE_Battleship from its configuration, the camera on it, lit from the viewer's side.
    CShipGraphic* Battleship() {
        // The returned pointer is borrowed: after the Release below it lives as long as the scene
        // keeps the node. The checks in here are EXPECT because ASSERT needs a function that
        // returns void, so a failed load is reported but the caller carries on.
        auto* ship = new CShipGraphic();
        ship->AddRef();
        ship->Init(scene);
        EXPECT_EQ(ship->LoadShipConfig("Data/ShipCfg/DE_Battleship.shipcfg"), gfx::kOk);
        gfx::Vec3 low, high;
        EXPECT_TRUE(ship->GetModelBounds(&low, &high));
        // Stored in the fixture, since tests use it later to project the ship's middle or to place
        // another camera.
        centre = gfx::Vec3((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
        const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
        // The camera's distance follows the longest side of the model. The offset has length
        // sqrt(0.81 + 0.49 + 1), about 1.5, so a ship 10 units long is seen from about 15 units
        // away and fills a similar share of the picture at another scale.
        LookAt(centre + gfx::Vec3(-0.9f, 0.7f, -1.0f) * size, centre);
        gfx::Vec3 light(-0.5f, 1.0f, -1.0f);
        ship->SetLightDirection(&light);
        scene->AddNode(ship);
        // The scene holds the ship; the test's own reference goes with the fixture.
        ship->Release();
        return ship;
    }
    // Sums the channels over the whole picture, so dimming shows even where the number of lit
    // pixels stays the same. A pixel adds at most 765, which leaves an int room for about 2.8
    // million white pixels.
    static int Brightness(const std::vector<uint32_t>& pixels) {
        int sum = 0;
        for (uint32_t p : pixels) {
            sum += static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
        }
        return sum;
    }
    // Pixels whose channels differ by more than the tolerance.
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
        int n = 0;
        // Pixels are compared index by index over the length of the first picture, so both must
        // have the same size.
        for (size_t i = 0; i < a.size(); ++i) {
            n += gfx::testing::NearColor(a[i], b[i], tolerance) ? 0 : 1;
        }
        return n;
    }

    // Stays empty until SetUp has saved the starting directory; TearDown reads that as nothing to
    // restore.
    std::filesystem::path previous;
    std::filesystem::path shots;
    // Set by Battleship(), in world units. A test that builds its ship by hand has to work out its
    // own.
    gfx::Vec3 centre;
};

} // namespace

// Draws the ship twice, first complete and then with its components detached, and compares how
// many pixels are lit. It builds the ship itself and keeps its own reference to the end, and its
// local centre hides the fixture's field.
TEST_F(ShipPixelTest, AConfiguredBattleshipDrawsItsHullAndComponents) {
    auto* ship = new CShipGraphic();
    ship->AddRef();
    ship->Init(scene);
    ASSERT_EQ(ship->LoadShipConfig("Data/ShipCfg/DE_Battleship.shipcfg"), gfx::kOk);
    ASSERT_FALSE(ship->GetPlacements().empty());
    gfx::Vec3 low, high;
    ASSERT_TRUE(ship->GetModelBounds(&low, &high));
    const gfx::Vec3 centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
    const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    const gfx::Vec3 eye = centre + gfx::Vec3(-0.9f, 0.7f, -1.0f) * size;
    LookAt(eye, centre);
    // Lit from the viewer's side: the light vector points towards the light.
    gfx::Vec3 light(-0.5f, 1.0f, -1.0f);
    ship->SetLightDirection(&light);
    scene->AddNode(ship);

    std::vector<uint32_t> whole = RenderPixels();
    Shot(whole, "ship-DE_Battleship");
    const gfx::Vec2 middle = Project(centre);
    EXPECT_GT(((At(whole, middle) >> 16) & 0xFF) + ((At(whole, middle) >> 8) & 0xFF) + (At(whole, middle) & 0xFF), 30u);
    // Kept as the reference for the bare hull further down. The camera and light stay as they are
    // between the two pictures, so a drop in the count comes from the detached components.
    const int withComponents = Lit(whole);
    EXPECT_GT(withComponents, 2000);
    // The corners stay background.
    EXPECT_EQ(whole[0] & 0x00FFFFFFu, 0u);
    // The rows lie one after another, so the last index is the corner diagonally opposite to index
    // 0. The mask drops alpha, which may differ without the colour being anything but black.
    EXPECT_EQ(whole[kSize * kSize - 1] & 0x00FFFFFFu, 0u);

    // The bare hull covers fewer pixels: the components are drawn too.
    std::vector<std::string> points;
    // The keys are copied out first, so that the detaching loop does not walk the placements while
    // they may be changing.
    for (const auto& [key, placement] : ship->GetPlacements()) {
        points.push_back(key);
    }
    for (const std::string& key : points) {
        ASSERT_TRUE(ship->DetachComponent(key));
    }
    std::vector<uint32_t> bare = RenderPixels();
    Shot(bare, "ship-DE_Battleship-bare-hull");
    EXPECT_LT(Lit(bare), withComponents);
    // The lower bound makes sure that the count fell because components went, not because the hull
    // vanished with them.
    EXPECT_GT(Lit(bare), 500);
    ship->Release();
}

// Draws one unchanged scene along the four combinations of two switches. The merged picture is
// compared with the mesh picture of the same lighting path; the effect and TnL pictures are not
// compared with each other, as they need not shade alike.
TEST_F(ShipPixelTest, EveryDrawingPathDrawsTheShipAndMergedBuffersMatchTheMeshes) {
    CShipGraphic* ship = Battleship();
    ASSERT_NE(ship->GetShipEffect(), nullptr);
    ASSERT_NE(ship->GetTnLEffect(), nullptr);
    struct PathCase {
        const char* name;
        bool tnl;
        bool merged;
    };
    // The order of the cases is relied on below: 0 and 1 are the effect pictures, 2 and 3 the TnL
    // ones, with the meshes first in both pairs.
    std::vector<std::vector<uint32_t>> pictures;
    for (const PathCase& c : {PathCase{"effect-meshes", false, false}, PathCase{"effect-merged", false, true},
                              PathCase{"tnl-meshes", true, false}, PathCase{"tnl-merged", true, true}}) {
        // Switches() gives access to state shared by the ships, so both values must be set before
        // the picture is drawn, and they stay in force until set again.
        CShipGraphic::Switches().forceTnL = c.tnl;
        CShipGraphic::Switches().useEnhancedRendering = c.merged;
        pictures.push_back(RenderPixels());
        Shot(pictures.back(), std::string("ship-path-") + c.name);
        EXPECT_GT(Lit(pictures.back()), 2000) << c.name;
        EXPECT_EQ(pictures.back()[0] & 0x00FFFFFFu, 0u) << c.name;
        const gfx::Vec2 middle = Project(centre);
        const uint32_t m = At(pictures.back(), middle);
        EXPECT_GT(((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF), 30u) << c.name;
    }
    // The merged buffers draw the same ship as the meshes one by one, within rounding.
    const int lit = Lit(pictures[0]);
    // Up to a fiftieth of the lit pixels may differ by more than 12: with 5000 lit pixels, fewer
    // than 100. This leaves room for edge pixels that round differently, while a missing or
    // misplaced part would exceed it.
    EXPECT_LT(Differing(pictures[0], pictures[1], 12), lit / 50);
    EXPECT_LT(Differing(pictures[2], pictures[3], 12), lit / 50);
    EXPECT_FALSE(ship->GetMerged().parts.empty());
}

// Changes one thing at a time on the same ship and measures it against the plain picture taken
// first. The steps build on each other, so a setting left behind by one step would show up in the
// next comparison.
TEST_F(ShipPixelTest, ColoursLogoHighlightFadeAndNoTexturesChangeWhatIsDrawn) {
    CShipGraphic* ship = Battleship();
    const std::vector<uint32_t> plain = RenderPixels();

    // The logo laid over every frame (simple path: the centred copy).
    ship->SetCivLogo("./Gfx/Race/", "RaceLogo03", ".png");
    ship->ResetLogoFrames();
    ASSERT_NE(ship->GetLogoTexture(), nullptr);
    // More than 200 pixels must move by more than 20, well above the tolerance of 12 used
    // elsewhere for pictures that should match.
    const std::vector<uint32_t> logo = RenderPixels();
    Shot(logo, "ship-logo-effect");
    EXPECT_GT(Differing(plain, logo, 20), 200);
    CShipGraphic::Switches().forceTnL = true;
    ship->SetCivLogo("./Gfx/Race/", "RaceLogo03", ".png");
    const std::vector<uint32_t> tnlLogo = RenderPixels();
    Shot(tnlLogo, "ship-logo-tnl");
    EXPECT_GT(Lit(tnlLogo), 2000);
    ship->SetCivLogo("", "", "");
    ship->SetLogoFrames({});
    CShipGraphic::Switches().forceTnL = false;

    // A highlighted weapon: everything else at a quarter of its colours.
    ASSERT_TRUE(ship->GetPlacements().count("W01"));
    D3DXFRAME_EX* point = ship->FindHardpointFrame("W01");
    ship->SetHighlight(point, ship->GetPlacements().at("W01").attached);
    for (bool merged : {false, true}) {
        CShipGraphic::Switches().useEnhancedRendering = merged;
        const std::vector<uint32_t> lit = RenderPixels();
        Shot(lit, merged ? "ship-highlight-merged" : "ship-highlight-meshes");
        // At a quarter of its colours a ship of brightness 3,000,000 falls to about 750,000, and
        // the limit here is 2,000,000. The gap leaves room for the highlighted weapon, which keeps
        // its full colours.
        EXPECT_LT(Brightness(lit), Brightness(plain) * 2 / 3) << merged;
        EXPECT_GT(Lit(lit), 500) << merged;
    }
    ship->SetHighlight(nullptr, nullptr);
    // Clearing the highlight must bring the plain picture back. The merged switch is still on from
    // the last pass of the loop, so this also holds across the change of drawing path.
    EXPECT_LT(Differing(plain, RenderPixels(), 12), Lit(plain) / 50);

    // Without textures the ship shows its three colours: colour 0 red makes the hull red.
    CShipGraphic::Switches().useEnhancedRendering = false;
    const gfx::Color red(1, 0, 0, 1);
    ship->SetColor(0, &red);
    for (bool tnl : {false, true}) {
        // The whole set of switches is reset before the two that matter are set, so nothing
        // carries over from the previous pass. Init is called again afterwards, so that the ship
        // is set up under the new values.
        CShipGraphic::Switches() = ShipGraphicSwitches();
        CShipGraphic::Switches().SetForceNoTex(true);
        CShipGraphic::Switches().forceTnL = tnl;
        ASSERT_EQ(ship->Init(scene), gfx::kOk);
        const std::vector<uint32_t> untextured = RenderPixels();
        Shot(untextured, tnl ? "ship-notex-tnl" : "ship-notex-effect");
        const uint32_t m = At(untextured, Project(centre));
        EXPECT_GT((m >> 16) & 0xFF, 40u) << tnl;
        // The green limit follows the red that was measured: with red at 120, green must stay
        // below 41. A grey or white hull would fail however bright it is, since its green equals
        // its red.
        EXPECT_LT((m >> 8) & 0xFF, ((m >> 16) & 0xFF) / 3 + 1) << tnl;
    }
}

// Follows one attached frame's matrix through phase, time and pause, then checks in pixels that
// the merged buffers take up the same pose. The matrix is updated when the ship is drawn, which is
// why a Render follows the FrameMove calls before the matrix is read.
TEST_F(ShipPixelTest, SpinningComponentsTurnWithTheBobPhaseUnlessPaused) {
    CShipGraphic* ship = Battleship();
    ASSERT_TRUE(ship->GetPlacements().count("W01"));
    // Taken by value, because the attach below replaces the component at this same hardpoint while
    // the old values are being passed in.
    const HardpointState w01 = ship->GetPlacements().at("W01");
    ASSERT_EQ(ship->AttachComponent("W01", w01.model, w01.scale, w01.yaw, w01.pitch, w01.roll, w01.component, 2, 1.0f),
              gfx::kOk);
    // Looked up after the attach, since the frame attached before it is no longer the one that is
    // drawn.
    D3DXFRAME_EX* spinning = ship->GetPlacements().at("W01").attached;
    const gfx::Matrix rest = spinning->TransformationMatrix;
    ship->SetBobPhase(0.5f);
    ship->FrameMove(0.0f);
    RenderPixels(); // the scene's own FrameMove(0) leaves nothing pending: no spin yet
    EXPECT_EQ(spinning->TransformationMatrix, rest);
    ship->FrameMove(0.25f); // bob phase 0.75: a quarter turn and a half, about y
    ship->Render(scene);
    gfx::Matrix expected, turn;
    // The angle is the phase times pi: 0.5 from SetBobPhase plus 0.25 from FrameMove gives 0.75
    // pi, which is 135 degrees.
    gfx::MatrixRotationY(&turn, 0.75f * static_cast<float>(M_PI));
    // The turn comes first and the saved matrix second, so the part turns about its own origin and
    // is then put in its place. The other order would swing it around the parent's origin.
    gfx::MatrixMultiply(&expected, &turn, &spinning->matSaved);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(spinning->TransformationMatrix(r, c), expected(r, c), 1e-4f) << r << c;
        }
    }
    const gfx::Matrix turned = spinning->TransformationMatrix;
    ship->SetPaused(true);
    // While paused the passing time must not reach the phase, so the matrix is compared for exact
    // equality and not within a tolerance.
    ship->FrameMove(0.25f);
    ship->Render(scene);
    EXPECT_EQ(spinning->TransformationMatrix, turned);

    // With merged buffers the spinning ship is drawn from them, filled again as its part turns:
    // the picture changes, and it is the picture the meshes drawn one by one give in that pose.
    ship->SetPaused(false);
    CShipGraphic::Switches().useEnhancedRendering = true;
    // Also fills the merged buffers for the current pose, which the assertion below depends on.
    const std::vector<uint32_t> before = RenderPixels();
    ASSERT_TRUE(ship->GetMerged().vertices) << "the merged path draws the spinning ship";
    const std::vector<uint32_t> after = RenderPixels(0.5f);
    Shot(after, "ship-spinning-merged");
    EXPECT_GT(Differing(before, after, 20), 20) << "the turned part is drawn where it turned to";
    CShipGraphic::Switches().useEnhancedRendering = false;
    // Drawn with no further time passing, so the part stands exactly where it stood in the picture
    // from the merged buffers.
    const std::vector<uint32_t> meshes = RenderPixels();
    EXPECT_LT(Differing(after, meshes, 12), Lit(meshes) / 50);
}

namespace {

// A hull whose frame "Body" carries a unit box (every face wound both ways, so either culling
// shows it) and whose animation "Slide" moves that frame 4 units along x in one second (100
// ticks at 100 a second), looping.
std::string AnimatedHullModelText() {
    // One side of the box: its outward normal and the two axes that span it.
    struct Face {
        float n[3], u[3], v[3];
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    std::ostringstream positions, normals, uvs, indices;
    int vertex = 0;
    int triangle = 0;
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        for (int corner = 0; corner < 4; ++corner, ++vertex) {
            // The corners run around the square as (-,-), (+,-), (+,+), (-,+), so corners 0 and 2
            // are opposite and the square can be split along that diagonal.
            const float a = corner == 1 || corner == 2 ? 0.5f : -0.5f;
            const float b = corner >= 2 ? 0.5f : -0.5f;
            // The separator is written before an entry and left out before the first one, so the
            // list ends without a stray comma and the caller can add the closing semicolon.
            const char* gap = vertex > 0 ? ",\n" : "";
            positions << gap;
            normals << gap;
            uvs << gap;
            for (int k = 0; k < 3; ++k) {
                // Half a unit out along the normal, then half a unit along both axes. Corner 2 of
                // the first face becomes (0.5, 0.5, 0.5), so the box is centred on the frame's
                // origin and its middle moves exactly as the frame does.
                positions << face.n[k] * 0.5f + face.u[k] * a + face.v[k] * b << ";";
                normals << face.n[k] << ";";
            }
            uvs << (a + 0.5f) << ";" << (b + 0.5f) << ";";
        }
        // The first two triangles cover the square and the last two are the same ones with the
        // opposite winding.
        static constexpr int kTriangles[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};
        for (const auto& tri : kTriangles) {
            // Four vertices are written for a face, so face 2 starts at vertex 8 and its first
            // triangle is 8, 9, 10.
            indices << (triangle++ > 0 ? ",\n" : "") << "3;" << f * 4 + tri[0] << "," << f * 4 + tri[1] << ","
                    << f * 4 + tri[2] << ";";
        }
    }
    // Used twice in the text, for the mesh and for its normals, because the normals are written in
    // the same order as the positions.
    std::string faceList = indices.str();
    std::ostringstream x;
    // The number 24 stands for two things here: 6 faces with 4 vertices make 24 vertices, and 6
    // faces with 4 triangles make 24 triangles. If the box changes, the two counts have to be
    // adjusted separately.
    x << "xof 0303txt 0032\nAnimTicksPerSecond { 100; }\nFrame Body {\n"
      << " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
      << " Mesh BodyMesh {\n 24;\n"
      << positions.str() << ";\n 24;\n"
      << faceList << ";\n"
      << "  MeshNormals { 24;\n"
      << normals.str() << ";\n 24;\n"
      << faceList << "; }\n"
      << "  MeshTextureCoords { 24;\n"
      << uvs.str() << "; }\n"
      << "  MeshMaterialList { 1; 24; 0";
    // The material list needs one index per triangle. The first is already in the text above, so
    // 23 more are added.
    for (int i = 1; i < 24; ++i) {
        x << ",0";
    }
    // The two keys put the frame at x 0 at tick 0 and at x 4 at tick 100. With 100 ticks a second
    // it therefore moves one unit in a quarter of a second, the step the animation test counts in.
    x << ";;\n   Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;\n"
      << "    TextureFilename { \"rallypticon.png\"; } }\n  }\n }\n}\n"
      << "AnimationSet Slide {\n Animation {\n  { Body }\n"
      << "  AnimationKey { 2; 2; 0; 3; 0.0,0.0,0.0;;, 100; 3; 4.0,0.0,0.0;;; }\n }\n}\n";
    return x.str();
}

// The horizontal middle of the lit pixels.
float LitMiddleX(const std::vector<uint32_t>& pixels, uint32_t size) {
    // The average column of the lit pixels. The remainder of the index by the row length is the
    // column, and bright and dim pixels weigh the same once they pass the threshold.
    double sum = 0.0;
    int count = 0;
    for (uint32_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30) {
            sum += i % size;
            ++count;
        }
    }
    // No lit pixel gives -1, a column that cannot occur, so the caller can tell an empty picture
    // from one at the left edge.
    return count > 0 ? static_cast<float>(sum / count) : -1.0f;
}

} // namespace

// A hull model that carries a keyframe animation plays it: the animated frame slides as the
// seconds pass, at the ship's animation speed, not while the ship is paused, and on each of the
// four drawing paths (the merged buffers are filled again where the frame moved to).
TEST_F(ShipPixelTest, AHullsKeyframeAnimationPlaysOnEveryDrawingPath) {
    // The process number keeps two runs at the same time from writing to, or deleting, each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halvane-hull-animation-" + std::to_string(getpid()));
    // Removed however the test ends. (Not a random name: the manager enters the files under the
    // part of their path from "Gfx" on, which a random name could also hold.)
    struct FolderRemoval {
        std::filesystem::path path;
        // Runs on an early return from a failed ASSERT as well. The overload with an error code is
        // used because an exception leaving a destructor would end the program.
        ~FolderRemoval() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removal{folder};
    std::filesystem::create_directories(folder / "Gfx" / "models");
    {
        // The surrounding block closes the stream, so the text is completely on disk before the
        // file is registered and loaded.
        std::ofstream file(folder / "Gfx" / "models" / "AnimatedHull.x");
        file << AnimatedHullModelText();
    }
    // Entered under the same names as the content's "./gfx/models/" files.
    ASSERT_EQ(ResourceManagerSetBaseDirectory("Gfx"), gfx::kOk);
    ASSERT_EQ(ResourceManagerRegisterFiles((folder / "Gfx").string().c_str(), "*.x"), gfx::kOk);

    auto* ship = new CShipGraphic();
    ship->AddRef();
    ship->Init(scene);
    // Effects of the ship's own in place of the shared ones; the paths below draw with them.
    gfx::Effect* shared = ship->GetShipEffect();
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(ship->ReloadEffects(), gfx::kOk);
    EXPECT_NE(ship->GetShipEffect(), nullptr);
    EXPECT_NE(ship->GetShipEffect(), shared);
    EXPECT_NE(ship->GetTnLEffect(), nullptr);
    ASSERT_EQ(ship->LoadModel("AnimatedHull.x"), gfx::kOk);
    ASSERT_NE(ship->GetAnimationController(), nullptr) << "the hull's animation is cloned for the ship";
    // The ship poses its own copy: the resource manager's frames stay where they were loaded.
    CResourceManager* manager = GetGlobalResourceManager();
    ASSERT_NE(manager, nullptr);
    D3DXFRAME_EX* cached =
        manager->GetFrameHierarchy(device.Get(), "./gfx/models/", "AnimatedHull.x", "./gfx/models/", ".dds", 1);
    // Gives back the reference that came with the manager's pointer. The fixture's manager lives
    // on until TearDown.
    manager->Release();
    ASSERT_NE(cached, nullptr);
    D3DXFRAME_EX* body = ship->GetRootFrame()->Find("Body", 0);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body, cached);
    scene->AddNode(ship);
    // From here on the scene keeps the ship alive and the pointer is borrowed.
    ship->Release();
    // Aimed at x 2, the middle of the slide from 0 to 4, so the box stays in view over its whole
    // way.
    LookAt(gfx::Vec3(2.0f, 3.0f, -8.0f), gfx::Vec3(2.0f, 0.0f, 0.0f));
    gfx::Vec3 light(0.0f, 1.0f, -1.0f);
    ship->SetLightDirection(&light);

    struct PathCase {
        const char* name;
        bool tnl;
        bool merged;
    };
    for (const PathCase& c : {PathCase{"effect-meshes", false, false}, PathCase{"effect-merged", false, true},
                              PathCase{"tnl-meshes", true, false}, PathCase{"tnl-merged", true, true}}) {
        SCOPED_TRACE(c.name);
        // The previous pass ends with the ship paused and at double speed, so both are put back
        // along with the switches.
        CShipGraphic::Switches().forceTnL = c.tnl;
        CShipGraphic::Switches().useEnhancedRendering = c.merged;
        ship->SetPaused(false);
        ship->SetAnimationSpeed(1.0f);
        // A fresh controller starts at its first key.
        ASSERT_EQ(ship->LoadModel("AnimatedHull.x"), gfx::kOk);
        // Loading the model again replaces the ship's frames, so the pointer from before the load
        // must not be used any more.
        body = ship->GetRootFrame()->Find("Body", 0);
        const std::vector<uint32_t> start = RenderPixels();
        // The fourth row of the matrix holds the position, and its first element is x. The
        // combined matrix is brought up to date by drawing, so it is read after RenderPixels.
        EXPECT_NEAR(body->matCombined(3, 0), 0.0f, 1e-4f);
        const float startX = LitMiddleX(start, kSize);
        ASSERT_GT(startX, 0.0f) << "the box is drawn";

        // A quarter of a second at 4 units a second makes 1 unit, and the next quarter brings it
        // to 2. RenderPixels moves the scene on by the given time before it draws.
        const std::vector<uint32_t> quarter = RenderPixels(0.25f);
        EXPECT_NEAR(body->matCombined(3, 0), 1.0f, 1e-3f);
        const std::vector<uint32_t> half = RenderPixels(0.25f);
        EXPECT_NEAR(body->matCombined(3, 0), 2.0f, 1e-3f);
        Shot(half, std::string("ship-hull-animation-") + c.name);
        const float quarterX = LitMiddleX(quarter, kSize);
        const float halfX = LitMiddleX(half, kSize);
        // Where one unit along x goes on the screen (its sign is the camera's).
        const float step = Project(gfx::Vec3(1, 0, 0)).x - Project(gfx::Vec3(0, 0, 0)).x;
        // The tolerances below are fractions of this step. If a unit covered less than a few
        // pixels, they would shrink to the size of rounding errors and the comparison would mean
        // little.
        ASSERT_GT(std::fabs(step), 5.0f);
        EXPECT_NEAR(quarterX - startX, step, std::fabs(step) * 0.25f) << "the drawn box moved one unit";
        EXPECT_NEAR(halfX - startX, Project(gfx::Vec3(2, 0, 0)).x - Project(gfx::Vec3(0, 0, 0)).x,
                    std::fabs(step) * 0.35f);

        // Twice the speed plays twice the time; a paused ship stands still.
        ship->SetAnimationSpeed(2.0f);
        // An eighth of a second at double speed plays a quarter of a second, one more unit, from 2
        // to 3.
        RenderPixels(0.125f);
        EXPECT_NEAR(body->matCombined(3, 0), 3.0f, 1e-3f);
        ship->SetPaused(true);
        // Had the animation gone on, half a second would have been played and the frame would have
        // passed the end at 4 and looped round to 1. Standing at 3 thus shows the pause, in the
        // matrix and in the picture.
        const std::vector<uint32_t> paused = RenderPixels(0.25f);
        EXPECT_NEAR(body->matCombined(3, 0), 3.0f, 1e-3f);
        EXPECT_NEAR(LitMiddleX(paused, kSize) - startX, 3.0f * step, std::fabs(step) * 0.5f)
            << "still drawn where it stopped";
    }
}

// First checks scale and strip frame without drawing, on two waves that differ in speed, and then
// draws a third wave along both paths. The strip depends on time alone, while the scale also
// depends on the speed.
TEST_F(ShipPixelTest, AShockWaveGrowsWithItsSpeedAndPlaysItsStripOnceInTheFirstSecond) {
    // A strip of 8 frames ("Exp_01.png") at speeds 1 and 2.
    gfx::Ref<CShockwaveGraphic> slow =
        gfx::Ref<CShockwaveGraphic>::Adopt(CreateShockwaveGraphic(scene, "shockwave01.X", "Exp_01.png", 1.0f));
    // Adopt takes over the reference that the create function returns, so the wave is released
    // when the test leaves its scope, also after a failed ASSERT.
    gfx::Ref<CShockwaveGraphic> fast =
        gfx::Ref<CShockwaveGraphic>::Adopt(CreateShockwaveGraphic(scene, "shockwave01.X", "Exp_01.png", 2.0f));
    ASSERT_GT(slow->GetPolyCount(), 0);
    ASSERT_NE(slow->GetBitstrip(), nullptr);
    ASSERT_EQ(slow->GetBitstrip()->GetFrameCount(), 8);
    fast->SetTextureName(nullptr); // keeps the picture
    for (CShockwaveGraphic* w : {slow.Get(), fast.Get()}) {
        // Half a second into a strip of 8 frames that lasts one second gives frame 4, for the slow
        // wave and the fast one alike.
        w->FrameMove(0.5f);
        EXPECT_EQ(w->GetBitstrip()->GetFrame(), 4);
    }
    EXPECT_FLOAT_EQ(fast->GetScale(), 2.0f * slow->GetScale());
    for (CShockwaveGraphic* w : {slow.Get(), fast.Get()}) {
        w->FrameMove(0.5f);
        // After a full second the count would reach 8, one past the last frame, so it is held at
        // 7. The further second below shows that the strip does not start over.
        EXPECT_EQ(w->GetBitstrip()->GetFrame(), 7);
        w->FrameMove(1.0f);
        EXPECT_EQ(w->GetBitstrip()->GetFrame(), 7);
    }
    // Paused: no growth, no frame change.
    slow->SetPaused(true);
    slow->FrameMove(1.0f);
    // The wave has run 0.5 + 0.5 + 1.0 seconds at speed 1, which gives 70. The paused second must
    // not add to that.
    EXPECT_FLOAT_EQ(slow->GetScale(), 70.0f);

    CShockwaveGraphic* wave = CreateShockwaveGraphic(scene, "shockwave01.X", "shockwave.png", 1.0f);
    LookAt(gfx::Vec3(0, 60, -40), gfx::Vec3(0, 0, 0));
    scene->AddNode(wave);
    wave->Release();
    for (bool tnl : {false, true}) {
        CShockwaveGraphic::Switches().forceTnL = tnl;
        // Init is repeated after the switch has changed, so that the wave takes up the path chosen
        // for this pass; UsesEffect confirms it below.
        wave->Init(scene);
        wave->FrameMove(0.3f);
        EXPECT_EQ(wave->UsesEffect(), !tnl);
        const std::vector<uint32_t> pixels = RenderPixels();
        Shot(pixels, tnl ? "shockwave-tnl" : "shockwave-effect");
        EXPECT_GT(Lit(pixels), 1000) << tnl;
        wave->SetPaused(true);
        // A paused wave is not drawn at all, unlike a paused ship, which stays visible. The pause
        // is lifted again before the next pass.
        EXPECT_EQ(Lit(RenderPixels()), 0) << tnl;
        wave->SetPaused(false);
    }
    // The shockwave has switches of its own. The fixture's TearDown above resets those of the
    // ship, so these are put back here.
    CShockwaveGraphic::Switches() = GraphicsSwitches();
}

// Draws the ship before, during and after the damage effects. The last picture must match the
// first again, which shows that clearing removes the effects and leaves the ship itself alone.
TEST_F(ShipPixelTest, ADamagedShipSmokesAtItsHardpoints) {
    CShipGraphic* ship = Battleship();
    const std::vector<uint32_t> whole = RenderPixels();
    // Supplies the damage reading directly, so the indicator works without a ship of the game
    // behind it.
    struct Damaged : CShipDamageIndicator {
        explicit Damaged(IScene* scene) : CShipDamageIndicator(nullptr, scene) {}
        DamageState ReadShip() const override { return {80, 100}; }
    } indicator(scene);
    indicator.SetOwnerColor(0x3060FF);
    // Six updates at times 0, 3, 6, 9, 12 and 15, and one new effect from each, which makes the
    // six that are expected below.
    for (int i = 0; i < 6; ++i) {
        indicator.Update(ship, i * 3, false);
    }
    ASSERT_EQ(indicator.GetEffects().size(), 6u);
    // Thirty steps of 0.05 make 1.5 seconds, in which the effects can develop in frame-sized steps
    // before they are drawn.
    for (int i = 0; i < 30; ++i) {
        scene->FrameMove(0.05f);
    }
    const std::vector<uint32_t> damaged = RenderPixels();
    Shot(damaged, "ship-damaged");
    EXPECT_GT(Differing(whole, damaged, 20), 100);
    indicator.Clear(true);
    EXPECT_LT(Differing(whole, RenderPixels(), 12), Lit(whole) / 50);
}

namespace {

// A thumbnail's 64 x 64 pixels, written as a shot beside the others.
std::vector<uint32_t> ReadShipThumbnail(gfx::Texture* texture, const std::filesystem::path& shots,
                                        const std::string& name) {
    // The size is read from the texture and not assumed. The checks are EXPECT because the
    // function returns a value, so a wrong size is reported and the pixels are still read at the
    // real size.
    gfx::SurfaceDesc desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.width, kThumbnailSize);
    EXPECT_EQ(desc.height, kThumbnailSize);
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.width) * desc.height);
    gfx::LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    for (uint32_t y = 0; y < desc.height; ++y) {
        // Source rows are stepped by the pitch, which may be larger than the row's own bytes,
        // while the result is packed without gaps. DecodeRow brings the texture's format to the
        // 32-bit layout used by the pixel checks.
        gfx::DecodeRow(desc.format, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                       pixels.data() + static_cast<size_t>(y) * desc.width, desc.width);
    }
    texture->UnlockRect(0);
    gfx::ArgbImage image;
    image.width = desc.width;
    image.height = desc.height;
    image.pixels = pixels;
    std::vector<uint8_t> png;
    // The picture is only for people to look at, so a failed encoding writes no file and does not
    // fail the test.
    if (gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png) == gfx::kOk) {
        std::filesystem::create_directories(shots);
        std::ofstream(shots / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return pixels;
}

} // namespace

// Ship thumbnails from a hull model file and from a configuration: a picture of the ship in the
// middle of a transparent square, the ship released afterwards; a ship that cannot be made gives
// no picture.
TEST_F(ShipPixelTest, ShipThumbnailsShowTheShipOnATransparentSquare) {
    // Brings the three ways of making a thumbnail to one form: draw into the given texture pointer
    // and report success. That lets one loop apply the same checks to them.
    struct Case {
        const char* shot;
        std::function<bool(gfx::Texture**)> render;
    };
    // The component definitions have to be read first, because the design below is put together by
    // looking its parts up by name.
    for (const char* file : {"Data/English/XR2Types.xml", "Data/English/XR2Ships.xml"}) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(file)) << file;
        ReadComponentFile(document, false);
    }
    classShipTypes design;
    for (const char* name : {"MediumHull", "LumenBeam", "ParticleBeam", "FusionThruster"}) {
        ASSERT_EQ(design.AddComponent(FindComponentDef(name)), 1) << name;
    }
    const Case cases[] = {
        {"ship-thumbnail-design",
         [this, &design](gfx::Texture** t) {
             return RenderShipDesignThumbnail(device.Get(), &design, "DE", 3, 0xFFD08020u, 0xFF2040A0u, false,
                                              "./Gfx/Race/", "RaceLogo03", ".png", t);
         }},
        {"ship-thumbnail-model",
         [this](gfx::Texture** t) {
             return RenderShipModelThumbnail(device.Get(), "Hull_Medium", "DE", 0xFFC03030u, 0xFF3050C0u, false, t,
                                             "./Gfx/Race/", "RaceLogo03", ".png", true);
         }},
        {"ship-thumbnail-config",
         [this](gfx::Texture** t) {
             return RenderShipConfigThumbnail(device.Get(), "Battleship", "DE", 0xFF30A040u, 0xFFD0D0D0u, true, t,
                                              false, "./Gfx/Race/", "RaceLogo03", ".png");
         }},
    };
    // Comes before the configuration case is drawn, since that one names its ship by design and
    // prefix and not by a file path.
    RegisterShipConfigFolders(false, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        gfx::Texture* thumbnail = nullptr;
        ASSERT_TRUE(c.render(&thumbnail));
        ASSERT_NE(thumbnail, nullptr);
        const std::vector<uint32_t> pixels = ReadShipThumbnail(thumbnail, shots, c.shot);
        // The caller owns the texture. Its pixels have been copied out by now, so the checks below
        // do not need it.
        thumbnail->Release();
        int drawn = 0;
        for (uint32_t p : pixels) {
            drawn += (p >> 24) != 0 ? 1 : 0;
        }
        // The ship covers a good part of the square and leaves its corners clear.
        EXPECT_GT(drawn, static_cast<int>(pixels.size() / 10));
        EXPECT_LT(drawn, static_cast<int>(pixels.size()));
        EXPECT_EQ(pixels.front() >> 24, 0u);
        EXPECT_GT(Lit(pixels), 0);
        // Lit for the picture: the ship's faces show in its colours, not near black.
        int64_t level = 0;
        for (uint32_t p : pixels) {
            if ((p >> 24) != 0) {
                level += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        }
        // The mean over the three channels of the drawn pixels: 1000 pixels with a level of
        // 180,000 give 60. Clear pixels are left out because they would pull the mean down for
        // small ships. The test for zero is needed since the EXPECT above does not stop the test.
        const int64_t meanLevel = drawn > 0 ? level / (3 * drawn) : 0;
        EXPECT_GT(meanLevel, 40) << "the drawn pixels' mean level";
    }

    gfx::Texture* none = nullptr;
    // A hull name without a model must return false and leave the pointer null, so the caller has
    // nothing to release.
    EXPECT_FALSE(RenderShipModelThumbnail(device.Get(), "NoSuchHull", "DE", 0, 0, false, &none, nullptr, nullptr,
                                          nullptr, false));
    EXPECT_FALSE(RenderShipConfigThumbnail(device.Get(), "NoSuchDesign", "QQ", 0, 0, false, &none, false, nullptr,
                                           nullptr, nullptr));
    EXPECT_EQ(none, nullptr);
}

// A design's large picture (the quick project dialog's) is drawn for a civilization: in its ship
// style and colours, with its logo. The logo changes the picture; another hull colour does too.
TEST_F(ShipPixelTest, ADesignsPictureShowsItsCivilizationsColoursAndLogo) {
    for (const char* file : {"Data/English/XR2Types.xml", "Data/English/XR2Ships.xml"}) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(file)) << file;
        ReadComponentFile(document, false);
    }
    classShipTypes design;
    for (const char* name : {"MediumHull", "LumenBeam", "ParticleBeam", "FusionThruster"}) {
        ASSERT_EQ(design.AddComponent(FindComponentDef(name)), 1) << name;
    }
    RegisterShipConfigFolders(false, "");
    std::unique_ptr<classGalaxy> galaxy;
    // An ASSERT inside the helper returns from the helper alone. This wrapper ends the test as
    // well, so the galaxy is not used when it could not be made.
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    CPropertyBucket styleRecord;
    styleRecord.AddProperty("Name", "Picture Style");
    styleRecord.AddProperty("Prefix", "DE");
    CShipStyle style;
    style.ReadProperties(styleRecord);
    classCivilization& civ = PlaceCivilization(*galaxy, 1);
    // The civilization keeps a plain pointer to a local object. It is taken out again before the
    // galaxy is destroyed and the style goes out of scope.
    civ.shipStyle = &style;
    civ.baseColor = 0xFFD08020u;
    civ.trimColor = 0xFF2040A0u;
    civ.engineColor = 0xFF20E040u;
    civ.logo = "Gfx\\Race\\RaceLogo03.png";
    gfx::Texture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(kThumbnailSize, kThumbnailSize, 1, gfx::usage::RenderTarget, gfx::Format::A8R8G8B8,
                                    gfx::Pool::Default, &target),
              gfx::kOk);
    // The same target is drawn into for the three pictures. The pixels are copied out at once, so
    // an earlier result is not lost when the next one is drawn.
    const auto picture = [&](const char* shot) {
        EXPECT_TRUE(RenderShipDesignPicture(device.Get(), &design, 1, target));
        return ReadShipThumbnail(target, shots, shot);
    };
    const std::vector<uint32_t> full = picture("ship-design-picture");
    civ.logo.clear();
    const std::vector<uint32_t> noLogo = picture("ship-design-picture-nologo");
    // The logo is put back before the colour changes, so this picture differs from the full one in
    // the hull colour alone.
    civ.logo = "Gfx\\Race\\RaceLogo03.png";
    civ.baseColor = 0xFF3060E0u;
    const std::vector<uint32_t> otherHull = picture("ship-design-picture-hull");
    EXPECT_GT(Lit(full), static_cast<int>(full.size() / 10));
    EXPECT_GT(Differing(full, noLogo, 12), 0) << "the ship carries the civilization's logo";
    EXPECT_GT(Differing(full, otherHull, 12), 0) << "the hull takes the civilization's colour";
    target->Release();
    civ.shipStyle = nullptr;
    DestroySmallGalaxy(galaxy);
}

TEST_F(ShipPixelTest, AFleetOfThreeStandsInItsVeeAndAnEngineTrailGlowsBehindAShip) {
    FileRegistry formations;
    ASSERT_GT(formations.AddFiles("Data/FleetFormations/*.fleet", true, 0), 0u);
    LoadFleetFormations(formations);
    // The test keeps its own references to the members beside the fleet's use of them. It reads
    // their positions after the draw and releases them after the fleet.
    CShipGraphic* members[3] = {};
    const char* configs[3] = {"Data/ShipCfg/DE_Battleship.shipcfg", "Data/ShipCfg/DE_Battleship.shipcfg",
                              "Data/ShipCfg/DE_Battleship.shipcfg"};
    const gfx::Color colours[3] = {{0.2f, 0.8f, 0.3f, 1}, {0.9f, 0.3f, 0.2f, 1}, {0.3f, 0.4f, 0.9f, 1}};
    for (int i = 0; i < 3; ++i) {
        members[i] = new CShipGraphic();
        members[i]->AddRef();
        members[i]->Init(scene);
        ASSERT_EQ(members[i]->LoadShipConfig(configs[i]), gfx::kOk);
        members[i]->FitToSize(12.0f, false);
        members[i]->SetCentered(true);
        members[i]->SetColor(0, &colours[i]);
        gfx::Vec3 light(-0.5f, 1.0f, -1.0f);
        members[i]->SetLightDirection(&light);
    }
    CFleetGraphic* fleet = CreateFleetGraphic(scene, 0, 0, 0, 0, members[0], members[1], members[2], "Shot");
    ASSERT_NE(fleet, nullptr);
    scene->AddNode(fleet);
    LookAt(gfx::Vec3(50, 45, 5), gfx::Vec3(50, 0, 45));
    const std::vector<uint32_t> pixels = RenderPixels();
    Shot(pixels, "fleet-three");
    // Each member shows where its place projects, the leader ahead of the other two.
    gfx::Matrix world;
    for (CShipGraphic* member : members) {
        member->GetWorldTransform(&world);
        // The fourth row of the world matrix is the place the fleet gave the member. Projecting it
        // tells where on the picture that ship should be.
        const gfx::Vec2 at = Project(gfx::Vec3(world(3, 0), world(3, 1), world(3, 2)));
        int lit = 0;
        // Looks at a square of 7 x 7 pixels around the place, 49 in total, and wants more than 10
        // of them lit. A single pixel could fall into a gap between parts of the ship.
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const uint32_t p = At(pixels, gfx::Vec2(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)));
                lit += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30 ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 10) << member->GetName();
    }
    EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0u);
    // The fleet leaves the scene before the trail is added, as its ships would otherwise light
    // pixels in the second picture.
    scene->GetRoot()->RemoveChild(fleet);
    fleet->Release();
    for (CShipGraphic* member : members) {
        member->Release();
    }

    // A trail along a curve on the map plane, seen from above: orange, brightest at its head.
    CEngineTrailGraphic* trail = CreateEngineTrailGraphic(scene, 20, 12.0f, gfx::Color(1.0f, 0.6f, 0.1f, 1.0f));
    trail->Reset();
    // Dividing by 19 makes the 20 points run from t = 0 to t = 1 inclusive, so x goes from -60 to
    // 60. The last point added is the head of the trail.
    for (int i = 0; i < 20; ++i) {
        const float t = static_cast<float>(i) / 19.0f;
        trail->AddPoint(gfx::Vec3(-60.0f + 120.0f * t, 0.0f, 25.0f * std::sin(t * 3.0f)), gfx::Vec3(0, 0, 1),
                        gfx::Vec3(0, 1, 0));
    }
    scene->AddNode(trail);
    // The eye stands one unit off the vertical, which keeps the view direction from running
    // exactly along the y axis.
    LookAt(gfx::Vec3(0, 150, -1), gfx::Vec3(0, 0, 0));
    const std::vector<uint32_t> glow = RenderPixels();
    Shot(glow, "engine-trail");
    // Repeats the curve used for the points, so a given t lands on the trail itself. The two
    // formulas have to be changed together.
    auto brightness = [&](float t) {
        const gfx::Vec2 at = Project(gfx::Vec3(-60.0f + 120.0f * t, 0.0f, 25.0f * std::sin(t * 3.0f)));
        const uint32_t p = At(glow, at);
        return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    };
    EXPECT_GT(brightness(0.95f), brightness(0.2f));
    EXPECT_GT(brightness(0.95f), 30);
    EXPECT_EQ(glow[0] & 0x00FFFFFFu, 0u);
    scene->GetRoot()->RemoveChild(trail);
    trail->Release();
    ResetRulesLoader();
}

// Checks where the balls are at two moments, both where they should be and where they should not,
// and then that the shot ends and disappears by itself.
TEST_F(ShipPixelTest, TheDefaultShotFliesItsBallsFromTheWeaponToTheTarget) {
    CWeaponFire* fire = CreateWeaponFire(scene, "Miniballs.x", false, 1, 30, 30);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->GetController(), nullptr) << "the shot is animated";
    fire->SetLength(100.0f);
    fire->SetEndTime(1.0f);
    fire->SetPaused(false);
    fire->SetHidden(false);
    scene->AddNode(fire);
    LookAt(gfx::Vec3(50, 120, -50), gfx::Vec3(50, 0, 0));
    // The three balls leave a tenth of a second apart and fly for 0.8 s: at 0.3 s they lie at
    // 37.5, 25 and 12.5, at 0.7 s at 87.5, 75 and 62.5.
    fire->FrameMove(0.3f);
    const std::vector<uint32_t> early = RenderPixels();
    Shot(early, "weapon-fire-early");
    // Time adds up: 0.3 and 0.4 seconds make the 0.7 of the second picture.
    fire->FrameMove(0.4f);
    const std::vector<uint32_t> late = RenderPixels();
    Shot(late, "weapon-fire-late");
    // Searches 17 x 17 pixels around a point on the line of fire, since a ball is small and need
    // not cover the exact pixel. The threshold of 60 is higher than in Lit, so faint pixels do not
    // count as a ball.
    auto litNear = [&](const std::vector<uint32_t>& pixels, float x) {
        const gfx::Vec2 at = Project(gfx::Vec3(x, 0, 0));
        int lit = 0;
        for (int dy = -8; dy <= 8; ++dy) {
            for (int dx = -8; dx <= 8; ++dx) {
                const uint32_t p = At(pixels, gfx::Vec2(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)));
                lit += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 60 ? 1 : 0;
            }
        }
        return lit;
    };
    EXPECT_GT(Lit(early), 20);
    EXPECT_GT(litNear(early, 25.0f), 0);
    EXPECT_EQ(litNear(early, 87.5f), 0);
    EXPECT_GT(litNear(late, 87.5f), 0);
    // At 0.7 seconds the last ball is already at 62.5, so the place at 25 has to be dark again.
    EXPECT_EQ(litNear(late, 25.0f), 0);
    // This brings the time to 1.7 seconds, past the end time of 1.0. The shot is still in the
    // scene, so the empty picture shows that a finished shot draws nothing.
    fire->FrameMove(1.0f);
    EXPECT_TRUE(fire->IsFinished());
    EXPECT_EQ(Lit(RenderPixels()), 0);
    scene->GetRoot()->RemoveChild(fire);
    fire->Release();
}

TEST_F(ShipPixelTest, AShieldLightsUpAroundTheHitOnTheShip) {
    CShipGraphic* ship = Battleship();
    gfx::Vec3 low, high;
    ASSERT_TRUE(ship->GetModelBounds(&low, &high));
    const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    const float size = extent * 0.55f;
    // The camera moves back to 1.6 times the distance used by Battleship(), to make room around
    // the ship for the shield.
    LookAt(centre + gfx::Vec3(-0.9f, 0.7f, -1.0f) * extent * 1.6f, centre);
    CWeaponDefense* shield =
        CreateWeaponDefense(scene, "Defense_Sphere.x", "shield_texture.png", 1.0f, size, nullptr, ship);
    ASSERT_NE(shield->GetMesh(), nullptr);
    ship->AddChild(shield);
    // Taken with the shield already attached, so the difference from the later picture is the
    // effect of the hit and not of the shield's presence.
    const std::vector<uint32_t> before = RenderPixels();
    // A shot from the camera's side at the ship's middle.
    gfx::Vec3 world, local;
    // Gives the impact twice: the local point is what AddHit takes, and the world point is what
    // can be projected onto the picture.
    shield->FindImpact(centre + gfx::Vec3(-0.9f, 0.7f, -1.0f) * size * 4.0f, centre, &world, &local);
    shield->FrameMove(0.25f);
    shield->AddHit(local);
    const std::vector<uint32_t> lit = RenderPixels();
    Shot(lit, "defense-shield-hit");
    EXPECT_GT(Differing(before, lit, 20), 100);
    // Away from the hit the ship shows through unchanged.
    EXPECT_EQ(lit[0], before[0]);
    // The brightest change lies near the impact.
    const gfx::Vec2 at = Project(world);
    int near = 0;
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            const gfx::Vec2 p(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy));
            // The window of 25 x 25 pixels may reach over the edge if the impact projects close to
            // it, so positions outside the picture are skipped.
            if (p.x >= 0 && p.y >= 0 && p.x < kSize && p.y < kSize) {
                near += gfx::testing::NearColor(At(before, p), At(lit, p), 20) ? 0 : 1;
            }
        }
    }
    EXPECT_GT(near, 20);
    shield->FrameMove(0.5f);
    shield->AddHit(local);
    Shot(RenderPixels(), "defense-shield-faded");
    ship->RemoveChild(shield);
    shield->Release();
}

TEST_F(ShipPixelTest, ADataBubbleLinksAScreenCornerToTheComponentOverTheShip) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file("Data/English/XR2Types.xml"));
    ReadComponentFile(document, false);
    CShipGraphic* ship = Battleship();
    // Takes the first placement that has a model attached and a known definition. The bubble needs
    // both: the definition for its content and the ship's part to point at.
    const CComponentDef* component = nullptr;
    for (const auto& [key, placement] : ship->GetPlacements()) {
        if (placement.attached != nullptr && GetComponentDef(placement.component.c_str()) != nullptr) {
            component = GetComponentDef(placement.component.c_str());
            break;
        }
    }
    ASSERT_NE(component, nullptr);
    CDataBubbleGraphic* bubble = CreateComponentDataBubbleGraphic(scene, {24, 24}, component, ship);
    ASSERT_NE(bubble, nullptr);
    scene->AddNode(bubble);
    const std::vector<uint32_t> pixels = RenderPixels();
    Shot(pixels, "data-bubble");
    // The ribbon runs from the corner towards the component: lit near the corner's point.
    int nearCorner = 0;
    for (int y = 16; y < 40; ++y) {
        for (int x = 16; x < 40; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
            nearCorner += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300 ? 1 : 0;
        }
    }
    EXPECT_GT(nearCorner, 3);
    // The end marker's picture is a soft dot blended over the scene, not a solid square: the
    // corners of its square stay dark while its middle is lit.
    const auto brightness = [&](int x, int y) {
        const uint32_t p = pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
        return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    };
    // These two points lie 20 pixels above the marker's middle and 20 to its left and right. A
    // solid square would light them like the middle; a soft dot leaves them dark.
    EXPECT_LT(brightness(4, 4), 150);
    EXPECT_LT(brightness(44, 4), 150);
    EXPECT_GT(brightness(24, 24), 300);
    scene->GetRoot()->RemoveChild(bubble);
    bubble->Release();
}

TEST_F(ShipPixelTest, AConstructionBeamIsAConeOfRingsWideningDownwards) {
    CConstructionBeamGraphic* beam =
        CreateConstructionBeamGraphic(scene, 25, 0.3f, 1.0f, 10.0f, 60.0f, gfx::Color(0.3f, 1.0f, 0.4f, 1.0f));
    ASSERT_NE(beam, nullptr);
    gfx::Matrix top;
    gfx::MatrixTranslation(&top, 0, 30, 0);
    beam->SetLocalTransform(&top);
    scene->AddNode(beam);
    LookAt(gfx::Vec3(0, 40, -90), gfx::Vec3(0, 0, 0));
    beam->FrameMove(0.5f);
    const std::vector<uint32_t> pixels = RenderPixels();
    Shot(pixels, "construction-beam");
    // Rings near the bottom are wider than near the top.
    auto litRow = [&](const gfx::Vec3& at) {
        const gfx::Vec2 p = Project(at);
        int lit = 0;
        for (uint32_t x = 0; x < kSize; ++x) {
            // The row is clamped to 0 to 255, so a point that projects above or below the picture
            // reads the nearest edge row and not memory outside it.
            const uint32_t c = pixels[static_cast<size_t>(std::clamp(p.y, 0.0f, 255.0f)) * kSize + x];
            lit += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 40 ? 1 : 0;
        }
        return lit;
    };
    EXPECT_GT(Lit(pixels), 200);
    // Equality is allowed, because a single row can cut a ring or pass between two, and its count
    // is a rough measure of the width.
    EXPECT_GE(litRow(gfx::Vec3(0, -25, 0)), litRow(gfx::Vec3(0, 25, 0)));
    scene->GetRoot()->RemoveChild(beam);
    beam->Release();
}

// Tests picking first with rays that hit and miss the ship as a whole, then with a ray aimed at
// one known triangle, and carries the picked frame on into the highlight.
TEST_F(ShipPixelTest, APickedComponentMeshIsHighlightedWithItsHardpoint) {
    CShipGraphic* ship = Battleship();
    const std::vector<uint32_t> plain = RenderPixels(); // the combined matrices are set by the draw
    const gfx::Vec3 eye = centre + gfx::Vec3(-0.9f, 0.7f, -1.0f) * 1000.0f;
    gfx::Vec3 inward = centre - eye;
    gfx::Vec3Normalize(&inward, &inward);
    // A ray at the ship meets some mesh; the same ray turned away meets none.
    EXPECT_NE(ship->PickMeshFrame(eye, inward), nullptr);
    EXPECT_EQ(ship->PickMeshFrame(eye, -inward), nullptr);
    // A ray without a direction meets nothing and must give null, not a random frame.
    EXPECT_EQ(ship->PickMeshFrame(eye, gfx::Vec3(0, 0, 0)), nullptr);

    // A ray that starts just before a face of W01's component meets that component's frame first.
    ASSERT_TRUE(ship->GetPlacements().count("W01"));
    FrameList componentFrames;
    CollectMeshFrames(ship->GetPlacements().at("W01").attached, componentFrames);
    ASSERT_FALSE(componentFrames.empty());
    D3DXFRAME_EX* target = componentFrames.front();
    gfx::Mesh* mesh = target->Container()->MeshData.pMesh;
    ASSERT_NE(mesh, nullptr);
    void* bytes = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(0, &bytes), gfx::kOk);
    gfx::Vec3 corner[3];
    for (int i = 0; i < 3; ++i) {
        // The position is at the start of a vertex, so its bytes are copied from there. The
        // corners are found through the index buffer: indices 0, 1 and 2 are the first triangle.
        std::memcpy(&corner[i],
                    static_cast<uint8_t*>(bytes) +
                        size_t{mesh->IndexAt(static_cast<uint32_t>(i))} * mesh->GetNumBytesPerVertex(),
                    sizeof(gfx::Vec3));
    }
    mesh->UnlockVertexBuffer();
    const gfx::Vec3 middle = (corner[0] + corner[1] + corner[2]) * (1.0f / 3.0f);
    gfx::Vec3 onFace;
    // Takes the triangle's middle from the mesh's own space to the world. The combined matrix is
    // valid because the ship was drawn at the start of the test.
    gfx::Vec3TransformCoord(&onFace, &middle, &target->matCombined);
    gfx::Vec3 way = onFace - eye;
    gfx::Vec3Normalize(&way, &way);
    // Starts 0.01 units in front of the face and not at the eye, since the hull or another
    // component could lie in between and be met first.
    D3DXFRAME_EX* picked = ship->PickMeshFrame(onFace - way * 0.01f, way);
    ASSERT_EQ(picked, target);
    ASSERT_NE(ship->GetHardpointPathOfFrame(picked), nullptr);
    EXPECT_STREQ(ship->GetHardpointPathOfFrame(picked), "W01");

    // Given just the picked frame, the ship finds the hardpoint itself, and the next checks
    // confirm that it is W01.
    ship->SetHighlight(picked);
    EXPECT_EQ(ship->GetHighlightHardpoint(), ship->FindHardpointFrame("W01"));
    EXPECT_EQ(ship->GetHighlightFrame(), picked);
    const std::vector<uint32_t> lit = RenderPixels();
    Shot(lit, "ship-picked-highlight");
    EXPECT_LT(Brightness(lit), Brightness(plain) * 2 / 3);
    // A frame of the hull itself names no hardpoint; null clears.
    ship->SetHighlight(ship->GetRootFrame());
    EXPECT_EQ(ship->GetHighlightHardpoint(), nullptr);
    ship->SetHighlight(nullptr);
    EXPECT_EQ(ship->GetHighlightFrame(), nullptr);
    EXPECT_LT(Differing(plain, RenderPixels(), 12), Lit(plain) / 50);
}

TEST_F(ShipPixelTest, HardpointMarkersShowRedAtEachHardpointAndAnswerThePick) {
    CShipGraphic* ship = Battleship();
    const std::vector<uint32_t> plain = RenderPixels();
    FrameList hardpoints;
    ship->GetHardpointFrames(hardpoints);
    ASSERT_FALSE(hardpoints.empty());
    auto* markers = new CHardPointNode();
    markers->AddRef();
    markers->SetName("hps");
    EXPECT_EQ(markers->GetPolyCount(), 0);
    // Without a mesh there is nothing to meet, so the pick answers null and the polygon count is
    // 0.
    EXPECT_EQ(markers->Pick(centre, gfx::Vec3(0, 0, 1)), nullptr); // no model yet
    EXPECT_EQ(markers->CreateMesh(device.Get(), scene), gfx::kOk);
    ASSERT_NE(markers->GetMesh(), nullptr);
    EXPECT_GT(markers->GetPolyCount(), 0);
    markers->SetFrames(hardpoints);
    ship->AddChild(markers);
    const std::vector<uint32_t> marked = RenderPixels();
    Shot(marked, "hardpoint-markers");
    int redder = 0;
    for (size_t i = 0; i < marked.size(); ++i) {
        const int r = static_cast<int>((marked[i] >> 16) & 0xFF), g = static_cast<int>((marked[i] >> 8) & 0xFF);
        const int r0 = static_cast<int>((plain[i] >> 16) & 0xFF), g0 = static_cast<int>((plain[i] >> 8) & 0xFF);
        // Compares how far red exceeds green before and after. Red 100 and green 90 turning into
        // 140 and 80 goes from 10 to 60 and counts. A pixel that merely gets brighter in both
        // channels does not, nor does a part of the hull that was red before.
        redder += r - g > r0 - g0 + 20 ? 1 : 0;
    }
    EXPECT_GT(redder, 20);

    // A ray through one hardpoint meets its marker; one beside the ship meets none.
    D3DXFRAME_EX* point = hardpoints.front();
    const gfx::Vec3 at(point->matCombined(3, 0), point->matCombined(3, 1), point->matCombined(3, 2));
    // Leaves a single marker, so another hardpoint above or below on the same vertical line cannot
    // answer the ray instead.
    markers->SetFrames({point});
    EXPECT_EQ(markers->Pick(at + gfx::Vec3(0, 1000, 0), gfx::Vec3(0, -1, 0)), point);
    EXPECT_EQ(markers->Pick(at + gfx::Vec3(0, 1000, 0), gfx::Vec3(0, 1, 0)), nullptr);
    // The same downward ray moved 5000 units aside, which passes the marker and meets nothing.
    EXPECT_EQ(markers->Pick(at + gfx::Vec3(5000, 1000, 0), gfx::Vec3(0, -1, 0)), nullptr);
    // Device loss lets the model go; the reset takes it again.
    markers->InvalidateDeviceObjects(scene);
    EXPECT_EQ(markers->GetMesh(), nullptr);
    // The restore brings the mesh back without a new CreateMesh call, so the caller does not have
    // to set the markers up again.
    markers->RestoreDeviceObjects(scene);
    EXPECT_NE(markers->GetMesh(), nullptr);
    ship->RemoveChild(markers);
    markers->Release();
}
