// Fleets on the map and engine trails: the ".fleet" reader and its edge cases, the formation
// kinds, members placed in their slots and shrunk when they share the tile, the bobbing that stops
// when the camera is far, the fleet factory's name, and the trail's points, fade and strips.
#include "Graphics/EngineTrailGraphic.h"
#include "Graphics/FleetFormation.h"
#include "Graphics/FleetGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/GraphicsUtilities.h"

#include "GraphicsTestSupport.h"
#include "LogCapture.h"

#include "Rendra/Camera.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/tests/SceneTestSupport.h"
#include "Rules/RulesLoader.h"
#include "TestSupport/RecordingModelHooks.h"

#include "Foundation/FileRegistry.h"
#include "Foundation/RuntimeRandom.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

constexpr const char* kHeader = "[VEKRAN2FLEETFORMATION]\n";

// The shipped formation files as the rules loader lists them.
class FleetFormationFilesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FileRegistry files;
        ASSERT_GT(files.AddFiles(HALVANE_CONTENT_DIR "/Data/FleetFormations/*.fleet", true, 0), 5u);
        LoadFleetFormations(files);
        LevelOfDetailDistance() = 800.0f;
    }
    void TearDown() override {
        ResetRulesLoader();
        LevelOfDetailDistance() = 800.0f;
    }

    // A bare node with a box of the half size around its origin.
    static CSceneNode* BoxNode(float half, const char* name) {
        auto* node = new CSceneNode();
        node->AddRef();
        CBoundBox box;
        box.Set(gfx::Vec3(-half, -half, -half), gfx::Vec3(half, half, half));
        node->SetLocalBounds(&box);
        node->SetName(name);
        return node;
    }
    static gfx::Vec3 Translation(ISceneNode* node) {
        const gfx::Matrix* m = node->GetLocalTransform(nullptr);
        return gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2));
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene{device.Get()};
};

} // namespace

TEST(FleetFormationTest, TheReaderTakesItsEdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        uint32_t slots;
    };
    const Case cases[] = {
        {"lower-case header", "[vekran2fleetformation]\n2\n1 1 2 3 0 0\n2 4 5 6 0 0\n", true, 2},
        {"no slots", std::string(kHeader) + "0\n", false, 0},
        {"negative count", std::string(kHeader) + "-3\n1 0 0 0 0 0\n", false, 0},
        {"other header", "[FLEET]\n1\n1 0 0 0 0 0\n", false, 0},
        {"header word too long", "[VEKRAN2FLEETFORMATION]" + std::string(60, 'X') + "\n1\n1 0 0 0 0 0\n", false, 0},
        {"only the slot number", std::string(kHeader) + "1\n7\n", true, 1},
        {"a line short", std::string(kHeader) + "3\n1 0 0 0 0 0\n2 1 1 1 0 0\n", false, 0},
        {"a count no text could hold", std::string(kHeader) + "2000000000\n1\n", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case& c : cases) {
        CFleetFormation formation;
        EXPECT_EQ(formation.LoadFromText(c.text), c.loads) << c.name;
        EXPECT_EQ(formation.SlotCount(), c.slots) << c.name;
        EXPECT_TRUE(formation.IsEmpty()) << c.name;
    }

    // Attributes 0 and -5 are stored as -1, 3 as 2; positions as written.
    CFleetFormation formation;
    ASSERT_TRUE(formation.LoadFromText(std::string(kHeader) + "2\n1 -40.5 2 -80 0 -5\n2 40 0 -80 3 1\nextra words"));
    const FleetFormationSlot* first = formation.GetSlot(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->position.x, -40.5f);
    EXPECT_FLOAT_EQ(first->position.z, -80.0f);
    EXPECT_EQ(first->attribute1, -1);
    EXPECT_EQ(first->attribute2, -1);
    EXPECT_EQ(formation.GetSlot(1)->attribute1, 2);
    EXPECT_EQ(formation.GetSlot(1)->attribute2, 0);
    EXPECT_EQ(formation.GetSlot(2), nullptr);

    // A failed load in the slot lines keeps no slots: nothing can be added beyond them.
    EXPECT_FALSE(formation.LoadFromText(std::string(kHeader) + "4\n1 0 0 0 0 0\n"));
    CSceneNode node;
    EXPECT_FALSE(formation.AddShip(nullptr, &node));
}

TEST(FleetFormationTest, AddingStopsAtTheCapacityOrALockAndMirrorTwiceRestores) {
    CFleetFormation formation;
    ASSERT_TRUE(formation.LoadFromText(std::string(kHeader) + "2\n1 -10 0 5 0 0\n2 30 0 -5 0 0\n"));
    CSceneNode a, b, c;
    EXPECT_TRUE(formation.AddShip(nullptr, &a));
    EXPECT_FALSE(formation.IsFull());
    EXPECT_TRUE(formation.AddShip(nullptr, &b));
    EXPECT_TRUE(formation.IsFull());
    EXPECT_FALSE(formation.AddShip(nullptr, &c));
    EXPECT_EQ(formation.GetShipNode(1), &b);
    EXPECT_EQ(formation.GetShipNode(2), nullptr);
    EXPECT_EQ(formation.GetLeaderNode(), &a);

    // With no node bounds the extents are the slot positions' spread, starting from 0.
    formation.UpdateExtents();
    const float minX = formation.GetMinX(), maxX = formation.GetMaxX();
    formation.Mirror();
    EXPECT_FLOAT_EQ(formation.GetSlot(0)->position.x, 10.0f);
    formation.Mirror();
    EXPECT_FLOAT_EQ(formation.GetSlot(0)->position.x, -10.0f);
    EXPECT_FLOAT_EQ(formation.GetMinX(), minX);
    EXPECT_FLOAT_EQ(formation.GetMaxX(), maxX);

    CFleetFormation locked;
    ASSERT_TRUE(locked.LoadFromText(std::string(kHeader) + "3\n1 0 0 0 0 0\n2 0 0 0 0 0\n3 0 0 0 0 0\n"));
    locked.Lock();
    EXPECT_TRUE(locked.IsFull());
    EXPECT_FALSE(locked.AddShip(nullptr, &a));
    // A new formation has no extents.
    CFleetFormation fresh;
    EXPECT_EQ(fresh.GetWidth(), 0.0f);
}

TEST_F(FleetFormationFilesFixture, KindsNameTheirFilesAndPositionsFollowTheFormationsMatrix) {
    CFleetFormation formation;
    EXPECT_FALSE(formation.SetFormation(0));
    EXPECT_FALSE(formation.SetFormation(8));
    EXPECT_FALSE(formation.SetFormation(42));
    EXPECT_EQ(formation.GetFormationType(), kFormationNone);
    struct Kind {
        int32_t type;
        uint32_t slots;
    };
    for (Kind kind : {Kind{1, 16}, Kind{2, 16}, Kind{7, 0}, Kind{3, 0}, Kind{4, 0}}) {
        ASSERT_TRUE(formation.SetFormation(kind.type)) << kind.type;
        EXPECT_EQ(formation.GetFormationType(), kind.type);
        if (kind.slots != 0) {
            EXPECT_EQ(formation.SlotCount(), kind.slots);
        }
    }
    // Type 6 draws a kind from 1 to 5.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(formation.SetFormation(kFormationRandom));
        EXPECT_GE(formation.GetFormationType(), 1);
        EXPECT_LE(formation.GetFormationType(), 5);
    }

    // Type 5 without mods is the vee; with mods a listed file.
    TempFolder folder;
    RecordingModelHooks hooks{folder.Path()};
    ScopedModelServices services{hooks.AsServices()};
    ASSERT_TRUE(formation.SetFormation(kFormationModPick));
    EXPECT_EQ(formation.SlotCount(), 16u);
    hooks.modsEnabled = true;
    EXPECT_TRUE(formation.SetFormation(kFormationModPick));
    EXPECT_GT(formation.SlotCount(), 0u);
    ResetRulesLoader();
    EXPECT_EQ(CFleetFormation::PickRandomFormationFile(), "std_vee_3");
    EXPECT_FALSE(formation.SetFormation(kFormationVee)) << "no list: no file";

    // The vee's second slot (-40, 0, -40) through a moved and scaled formation; the member keeps
    // its own scale.
    FileRegistry files;
    files.AddFiles(HALVANE_CONTENT_DIR "/Data/FleetFormations/*.fleet", true, 0);
    LoadFleetFormations(files);
    ASSERT_TRUE(formation.SetFormation(kFormationVee));
    formation.Scale(0.5f, 0.5f, 0.5f);
    CSceneNode* a = BoxNode(5, "a");
    CSceneNode* b = BoxNode(5, "b");
    gfx::Matrix shrink;
    gfx::MatrixScaling(&shrink, 0.7f, 0.7f, 0.7f);
    b->SetLocalTransform(&shrink);
    ASSERT_TRUE(formation.AddShip(nullptr, a));
    ASSERT_TRUE(formation.AddShip(nullptr, b));
    gfx::Matrix moved;
    gfx::MatrixTranslation(&moved, 100, 0, 7);
    formation.SetLocalTransform(&moved);
    EXPECT_FLOAT_EQ(formation.GetTranslationX(), 100.0f);
    formation.ApplyPositions();
    EXPECT_EQ(Translation(a), gfx::Vec3(100, 0, 7));
    EXPECT_EQ(Translation(b), gfx::Vec3(80, 0, -13));
    EXPECT_FLOAT_EQ((*b->GetLocalTransform(nullptr))(0, 0), 0.7f);
    // Extents from the members' boxes where they stand.
    formation.UpdateExtents();
    // The running box starts at the formation's origin.
    EXPECT_FLOAT_EQ(formation.GetWidth(), 105.0f);
    EXPECT_FLOAT_EQ(formation.GetDepth(), 12.0f + 16.5f);
    a->Release();
    b->Release();
}

TEST_F(FleetFormationFilesFixture, AFleetPlacesItsMembersAndShrinksThemOnlyWhenTheyShare) {
    scene->GetCamera()->SetDistance(100.0f, true);
    CSceneNode* ships[3] = {BoxNode(10, "Ship_DE_1"), BoxNode(10, "Ship_DE_2"), BoxNode(10, "Ship_DE_3")};

    // One member keeps its size and stands at the lead offset (half its box's low z).
    CFleetGraphic* one = CreateFleetGraphic(scene.scene, 0, 1, 2, 3, ships[0], nullptr, nullptr, "Home");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetChildCount(), 1);
    EXPECT_EQ(one->GetLeader(), ships[0]);
    EXPECT_FLOAT_EQ((*ships[0]->GetLocalTransform(nullptr))(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(Translation(ships[0]).z, one->GetFormation()->GetDepth() * 0.5f - 5.0f);
    EXPECT_EQ(Translation(one), gfx::Vec3(250, 0, 350));
    EXPECT_EQ(std::string(one->GetName()).rfind("Fleet_Ship_DE_1_(null)_(null)_Home_", 0), 0u) << one->GetName();
    one->Release();

    // Three members share the tile at 0.7 in the vee's first three slots, a quarter spread.
    CFleetGraphic* three = CreateFleetGraphic(scene.scene, 0, 1, 2, 3, ships[0], ships[1], ships[2], "Fleet");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetChildCount(), 3);
    EXPECT_EQ(three->GetFormation()->GetFormationType(), kFormationVee3);
    for (CSceneNode* ship : ships) {
        EXPECT_FLOAT_EQ((*ship->GetLocalTransform(nullptr))(0, 0), 0.7f);
        EXPECT_EQ(ship->GetParent(), three);
    }
    // The lead offset is half the first member's own low z (its box before the shrink).
    const float shift = three->GetFormation()->GetDepth() * 0.5f - 5.0f;
    EXPECT_NEAR(Translation(ships[1]).x - Translation(ships[0]).x, -10.0f, 1e-4f);
    EXPECT_NEAR(Translation(ships[2]).x - Translation(ships[0]).x, 10.0f, 1e-4f);
    EXPECT_NEAR(Translation(ships[0]).z, shift, 1e-4f);
    EXPECT_NEAR(Translation(ships[1]).z, shift - 10.0f, 1e-4f);

    // Bobbing: each member on its own phase while the camera is near.
    three->FrameMove(0.5f);
    for (int i = 0; i < 3; ++i) {
        const float expected = 0.5f * std::sin(three->GetBobClock() * 0.8f + three->GetBobPhase(i));
        EXPECT_NEAR(Translation(three->GetChild(i)).y, expected, 1e-5f) << i;
    }
    // Far away the members freeze where they are, while the clock still runs.
    const gfx::Vec3 frozen = Translation(ships[1]);
    const float clock = three->GetBobClock();
    LevelOfDetailDistance() = 50.0f;
    three->FrameMove(0.5f);
    EXPECT_EQ(Translation(ships[1]), frozen);
    EXPECT_FLOAT_EQ(three->GetBobClock(), clock + 0.5f);
    // A fourth child bobs too, on the last member's phase, without reading past the phases.
    LevelOfDetailDistance() = 800.0f;
    CSceneNode* extra = BoxNode(1, "extra");
    three->AddChild(extra);
    three->FrameMove(0.1f);
    EXPECT_NEAR(Translation(extra).y, 0.5f * std::sin(three->GetBobClock() * 0.8f + three->GetBobPhase(2)), 1e-5f);
    extra->Release();
    // Hidden: nothing moves, not even the clock.
    three->SetHidden(true);
    three->FrameMove(1.0f);
    EXPECT_FLOAT_EQ(three->GetBobClock(), clock + 0.6f);
    three->Release();

    // Two members take the ranks; none leaves the fleet empty with no leader.
    CFleetGraphic* two = CreateFleetGraphic(scene.scene, 0, 0, 0, 0, nullptr, ships[1], ships[2], nullptr);
    EXPECT_EQ(two->GetFormation()->GetFormationType(), kFormationRanks);
    EXPECT_EQ(two->GetLeader(), ships[1]);
    EXPECT_EQ(std::string(two->GetName()).rfind("Fleet_(null)_Ship_DE_2_Ship_DE_3_(null)_", 0), 0u);
    two->Release();
    CFleetGraphic* none = CreateFleetGraphic(scene.scene, 0, 0, 0, 0, nullptr, nullptr, nullptr, "x");
    EXPECT_EQ(none->GetChildCount(), 0);
    EXPECT_EQ(none->GetLeader(), nullptr);
    none->Release();
    for (CSceneNode* ship : ships) {
        EXPECT_EQ(ship->Release(), 0);
    }
}

TEST(FleetGraphicTest, ColoursAndInterfaces) {
    auto* fleet = new CFleetGraphic();
    fleet->AddRef();
    const gfx::Color red(1, 0, 0, 1);
    EXPECT_EQ(fleet->SetColor(2, &red), gfx::kOk);
    EXPECT_EQ(fleet->SetColor(3, &red), gfx::kInvalidArg);
    EXPECT_EQ(fleet->SetColor(0, nullptr), gfx::kPointer);
    gfx::Color out;
    EXPECT_EQ(fleet->GetColor(2, &out), &out);
    EXPECT_EQ(out, red);
    EXPECT_EQ(*fleet->GetColor(5, nullptr), gfx::Color());
    EXPECT_EQ(fleet->GetColorCount(), 3);
    for (const CoreGuid& iid : {IID_IColoredNode, IID_ILitNode, IID_CFleetGraphic}) {
        void* answer = nullptr;
        EXPECT_TRUE(fleet->QueryInterface(iid, &answer));
        ASSERT_NE(answer, nullptr);
        fleet->Release();
    }
    // Without a formation file the member is attached but the empty formation names no leader.
    ResetRulesLoader();
    auto* ship = new CSceneNode();
    ship->AddRef();
    fleet->SetMembers(ship, nullptr, nullptr);
    EXPECT_EQ(fleet->GetChildCount(), 1);
    EXPECT_EQ(fleet->GetLeader(), nullptr);
    EXPECT_EQ(fleet->Release(), 0);
    EXPECT_EQ(ship->Release(), 0);
}

TEST(EngineTrailTest, PointsFillThenDropTheOldestAndTheStripsWidenTowardsTheShip) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene{device.Get()};
    CEngineTrailGraphic* trail = CreateEngineTrailGraphic(scene.scene, 20, 10.0f, gfx::Color(1, 0.5f, 0, 1));
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->IsTransparent());
    EXPECT_TRUE(trail->IsFading()) << "fading until the first reset";
    EXPECT_EQ(trail->GetMaterial().ambient, gfx::Color(1, 0.5f, 0, 1));
    trail->Reset();
    EXPECT_FALSE(trail->IsFading());
    const gfx::Vec3 across(1, 0, 0), up(0, 1, 0);

    // Two points build nothing: the block stays cleared.
    trail->AddPoint({0, 0, 0}, across, up);
    trail->AddPoint({0, 0, 10}, across, up);
    trail->FrameMove(0.1f);
    EXPECT_EQ(trail->GetBuiltCount(), 0);
    for (const LITCOLOREDVERTEX& v : trail->GetVertices()) {
        EXPECT_EQ(v.color, 0u);
    }

    for (int i = 2; i < 25; ++i) {
        trail->AddPoint({0, 0, 10.0f * static_cast<float>(i)}, across, up);
    }
    ASSERT_EQ(trail->GetCount(), 20);
    EXPECT_FLOAT_EQ(trail->GetPositions().front().z, 50.0f);
    EXPECT_FLOAT_EQ(trail->GetPositions().back().z, 240.0f);
    // The newest point's second direction is the first turned a quarter about z.
    EXPECT_NEAR(trail->GetAcrossB().back().x, 0.0f, 1e-6f);
    EXPECT_NEAR(trail->GetAcrossB().back().y, 1.0f, 1e-6f);
    EXPECT_EQ(trail->GetPolyCount(), 152);

    trail->FrameMove(0.1f);
    ASSERT_EQ(trail->GetBuiltCount(), 20);
    const auto& v = trail->GetVertices();
    // Point i sits at half = i / n x width / 2 across; strip 0 runs (p - a, p + b).
    const int i = 10;
    EXPECT_FLOAT_EQ(v[2 * i].x, -2.5f);
    EXPECT_FLOAT_EQ(v[2 * i + 1].y, 2.5f);
    EXPECT_FLOAT_EQ(v[2 * i].z, 150.0f);
    // Strip 2 starts at 2 x 2n and runs (p + a, p - b).
    EXPECT_FLOAT_EQ(v[2 * 40 + 2 * i].x, 2.5f);
    EXPECT_FLOAT_EQ(v[2 * 40 + 2 * i + 1].y, -2.5f);
    // The oldest point is transparent, the newest near the peak; colour 0.75 of the trail's.
    EXPECT_EQ(v[0].color >> 24, 0u);
    EXPECT_NEAR(static_cast<float>(v[2 * 19].color >> 24) / 255.0f, 0.25f * 19 / 20, 0.01f);
    EXPECT_EQ((v[0].color >> 16) & 0xFF, 191u);
    CBoundBox bounds;
    trail->GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Lo().z, 50.0f);
    EXPECT_FLOAT_EQ(bounds.Hi().z, 240.0f);

    // Four strips of 2n - 2 triangles each, from their own first vertices.
    device->ClearCalls();
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    EXPECT_EQ(trail->Render(scene.scene), gfx::kOk);
    device->EndScene();
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 4u);
    EXPECT_EQ(graphicstest::LastCall(*device, gfx::CallKind::DrawPrimitiveUP), "DrawPrimitiveUP(TriangleStrip, 38, 16)");
    trail->Release();
}

TEST(EngineTrailTest, AFadeDoublesTheNewestPointThenHidesTheTrailAfterTwoSeconds) {
    CEngineTrailGraphic* trail = CreateEngineTrailGraphic(nullptr, 20, 10.0f, gfx::Color(1, 1, 1, 1));
    trail->Reset();
    for (int i = 0; i < 4; ++i) {
        trail->AddPoint({0, 0, static_cast<float>(i)}, {1, 0, 0}, {0, 1, 0});
    }
    trail->FrameMove(0);
    const uint32_t before = trail->GetVertices()[2 * 3].color >> 24;
    trail->StartFade();
    trail->FrameMove(0);
    EXPECT_FLOAT_EQ(trail->GetPeakAlpha(), 0.5f);
    const uint32_t during = trail->GetVertices()[2 * 3].color >> 24;
    EXPECT_NEAR(static_cast<float>(during), 2.0f * static_cast<float>(before), 1.0f);
    trail->FrameMove(2.0f);
    EXPECT_FLOAT_EQ(trail->GetPeakAlpha(), 0.0f);
    EXPECT_FALSE(trail->IsHidden());
    trail->FrameMove(0.01f);
    EXPECT_TRUE(trail->IsHidden());
    // Reset brings it back, empty and shown.
    trail->Reset();
    EXPECT_FALSE(trail->IsHidden());
    EXPECT_FALSE(trail->IsFading());
    EXPECT_EQ(trail->GetCount(), 0);
    EXPECT_EQ(trail->GetPolyCount(), 0);
    trail->Release();

    // A capacity of 1 keeps no arrays: points are ignored and nothing is drawn.
    CEngineTrailGraphic* tiny = CreateEngineTrailGraphic(nullptr, 1, 10.0f, gfx::Color(1, 1, 1, 1));
    tiny->AddPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(tiny->GetCount(), 0);
    EXPECT_TRUE(tiny->GetVertices().empty());
    tiny->Release();
}
