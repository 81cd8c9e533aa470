// The tile overlay and the pulsing highlight: the size check, the colour written and read back, the
// draw order of the four pictures, the pulse with and without bounce, and a period of 0.
#include "GraphicsTestSupport.h"

#include "Graphics/OverlayGraphic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives COverlayGraphic and CHighlightGraphic on a null device, which records its calls and
// states so that the tests can inspect them. The fixture registers four white pictures by name,
// and a test that wants a missing one asks for a name outside that set. An overlay needs a size
// before Init, and pictures are set by slot before Render. The highlight adds a pulse that
// FrameMove advances and that shows in the alpha of its colour.
class OverlayGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Base.png", "Icon1.png", "Icon2.png", "Base2.png"}) {
            resources.AddSolidTexture(device.Get(), name, 0xFFFFFFFFu);
        }
    }
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
};

TEST_F(OverlayGraphicTest, InitNeedsASizeAndTheColourReadsBackFromTheVertices) {
    auto* overlay = new COverlayGraphic();
    overlay->AddRef();
    EXPECT_EQ(overlay->Init(scene.scene, 110, 0, 100, 0), gfx::kFail);
    // One zero side is enough to fail, not just an unset size. The colour still reads 0 afterwards
    // because no vertices have been made.
    overlay->SetSize(32, 0);
    EXPECT_EQ(overlay->Init(scene.scene, 110, 0, 100, 0), gfx::kFail);
    EXPECT_EQ(overlay->GetColor(), 0u);
    overlay->SetSize(32, 16);
    EXPECT_EQ(overlay->Init(nullptr, 110, 0, 100, 0), gfx::kFail);
    ASSERT_EQ(overlay->Init(scene.scene, 110, 0, 100, 0), gfx::kOk);
    // Init takes alpha, red, green, blue, and the colour packs them in that order from the top
    // byte: 110 is 0x6E and 100 is 0x64, giving 0x6E006400.
    EXPECT_EQ(overlay->GetColor(), 0x6E006400u);
    overlay->SetColor(255, 255, 255, 255);
    EXPECT_EQ(overlay->GetColor(), 0xFFFFFFFFu);
    void* queried = nullptr;
    ASSERT_TRUE(overlay->QueryInterface(IID_IOverlayGraphic, &queried));
    EXPECT_EQ(static_cast<IOverlayGraphic*>(queried)->GetWidth(), 32);
    // Two references are held here, one from AddRef and one from QueryInterface, so two releases
    // are needed.
    overlay->Release();
    overlay->Release();
}

TEST_F(OverlayGraphicTest, PicturesAreDrawnBaseFirstIconSecondBaseSecondIcon) {
    auto* overlay = new COverlayGraphic();
    overlay->AddRef();
    overlay->SetSize(30, 30);
    ASSERT_EQ(overlay->Init(scene.scene, 255, 255, 255, 255), gfx::kOk);
    struct Case {
        const char* names[4];
        // The pictures drawn, by their slot.
        std::vector<int> slots;
    };
    // Slots count the arguments of SetTextures, but the second base is drawn before the second
    // icon, hence 0, 1, 3, 2. Empty, null and unregistered names all leave their slot out of the
    // drawing.
    const Case cases[] = {{{"Base.png", "", nullptr, ""}, {0}},
                          {{"Base.png", "Icon1.png", "Icon2.png", "Base2.png"}, {0, 1, 3, 2}},
                          {{"", "Missing.png", "Icon2.png", ""}, {2}}};
    // One overlay serves all the cases, so each SetTextures must also clear what the case before
    // it set.
    for (const Case& c : cases) {
        overlay->SetTextures(c.names[0], c.names[1], c.names[2], c.names[3]);
        device->ClearCalls();
        ASSERT_EQ(overlay->Render(scene.scene), gfx::kOk);
        std::vector<const void*> drawn, expected;
        const void* onStage0 = nullptr;
        // A draw call does not name its picture, so the last texture set on stage 0 is remembered
        // and credited to the next draw.
        for (const gfx::DeviceCall& call : device->Calls()) {
            if (call.kind == gfx::CallKind::SetTexture && call.a == 0) {
                onStage0 = call.object;
            } else if (call.kind == gfx::CallKind::DrawIndexedPrimitive) {
                drawn.push_back(onStage0);
            }
        }
        for (int slot : c.slots) {
            expected.push_back(overlay->GetPicture(slot));
        }
        EXPECT_EQ(drawn, expected) << c.names[0];
    }
    // What the last case leaves behind: slot 1 held Icon1.png in the case before and must now be
    // null, since Missing.png was not found.
    EXPECT_EQ(overlay->GetBaseTextureName(), "");
    EXPECT_NE(overlay->GetPicture(2), nullptr);
    EXPECT_EQ(overlay->GetPicture(1), nullptr);
    overlay->Release();
}

// The overlay modulates on stage 0 while it draws and leaves the stage's operations as it found
// them, so a later object that relies on them is not drawn with the overlay's.
TEST_F(OverlayGraphicTest, DrawingLeavesStageZeroOperationsAsItFoundThem) {
    auto* overlay = new COverlayGraphic();
    overlay->AddRef();
    overlay->SetSize(30, 30);
    ASSERT_EQ(overlay->Init(scene.scene, 255, 255, 255, 255), gfx::kOk);
    // With a picture in slot 0 Render really draws; with none there would be no stage states to
    // put back.
    overlay->SetTextures("Base.png", "", "", "");
    const std::pair<gfx::TextureStageState, uint32_t> before[] = {
        {gfx::TextureStageState::ColorOp, gfx::texop::SelectArg1},
        {gfx::TextureStageState::ColorArg1, gfx::texarg::Diffuse},
        {gfx::TextureStageState::ColorArg2, gfx::texarg::Current},
        {gfx::TextureStageState::AlphaOp, gfx::texop::Disable},
        {gfx::TextureStageState::AlphaArg1, gfx::texarg::Diffuse},
        {gfx::TextureStageState::AlphaArg2, gfx::texarg::Current}};
    for (const auto& [state, value] : before) {
        device->SetTextureStageState(0, state, value);
    }
    ASSERT_EQ(overlay->Render(scene.scene), gfx::kOk);
    for (const auto& [state, value] : before) {
        uint32_t now = 0;
        device->GetTextureStageState(0, state, &now);
        EXPECT_EQ(now, value) << static_cast<int>(state);
    }
    overlay->Release();
}

TEST_F(OverlayGraphicTest, TheHighlightPulsesUpAndRestartsOrBouncesAndAZeroPeriodStays) {
    auto* cursor = new CHighlightGraphic();
    cursor->AddRef();
    cursor->SetSize(32, 32);
    ASSERT_EQ(cursor->Init(scene.scene, 110, 255, 255, 255), gfx::kOk);

    cursor->SetPulse(250, 100, 2.0f, false);
    // Without bounce a period covers the climb only: (250 - 100) / 2 = 75 alpha steps a second.
    EXPECT_FLOAT_EQ(cursor->GetRate(), 75.0f);
    // Too short for one step: only the accumulator moves.
    cursor->FrameMove(0.01f);
    EXPECT_EQ(cursor->GetAlpha(), 110);
    EXPECT_NEAR(cursor->GetAccumulator(), 0.75f, 1e-5f);
    cursor->FrameMove(1.0f); // 75.75 steps: 185
    EXPECT_EQ(cursor->GetAlpha(), 185);
    // 185 + 75 = 260 passes the top, and the alpha goes to exactly 100, not to 100 plus the
    // excess.
    cursor->FrameMove(1.0f); // past 250: starts again at the bottom
    EXPECT_EQ(cursor->GetAlpha(), 100);
    EXPECT_EQ(cursor->GetColor() >> 24, 100u);

    cursor->SetPulse(250, 100, 2.0f, true);
    // With bounce the same period covers the way up and back, 2 * 150 / 2 = 150 steps a second.
    EXPECT_FLOAT_EQ(cursor->GetRate(), 150.0f);
    // 100 + 1.2 * 150 = 280 is held at 250 and the rate turns negative. The next move would reach
    // 250 - 180 = 70, so it is held at 100 and the rate turns positive again.
    cursor->FrameMove(1.2f); // 280: turns at the top
    EXPECT_EQ(cursor->GetAlpha(), 250);
    EXPECT_LT(cursor->GetRate(), 0);
    cursor->FrameMove(1.2f); // falls below 100: turns at the bottom
    EXPECT_EQ(cursor->GetAlpha(), 100);
    EXPECT_GT(cursor->GetRate(), 0);

    // A period of zero or less gives a rate of 0 instead of a division by zero or a backward
    // pulse, so the alpha stays at the 100 reached above.
    for (float period : {0.0f, -1.0f}) {
        cursor->SetPulse(250, 100, period, true);
        EXPECT_EQ(cursor->GetRate(), 0.0f);
        cursor->FrameMove(5);
        EXPECT_EQ(cursor->GetAlpha(), 100);
    }
    cursor->Release();
}

} // namespace
