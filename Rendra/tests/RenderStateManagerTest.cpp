// The render-state manager on the recording device: saved states, the world-matrix stack and the
// derived matrices.
#include "SceneTestSupport.h"

#include "Rendra/RenderStateManager.h"

namespace {

using gfx::CallKind;
using gfx::RenderState;

// Fixture for the tests below. The manager is driven through its own calls, and the effect is read
// back from the recording device, so that a value kept in the manager but not sent on shows up as
// a difference. GoogleTest builds a new fixture for each test, so saved states and the matrix
// stack do not carry over.
class RenderStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = rendratest::MakeNullDevice();
        states.SetDevice(device.Get());
        // Whatever SetDevice did to the device is dropped here, so that the call lists below hold
        // what the test body caused.
        device->ClearCalls();
    }

    // Asks the device, not the manager. This is a GetRenderState call like the manager's own, so a
    // failure armed with FailNext has to be used up before it.
    uint32_t DeviceState(RenderState state) {
        uint32_t value = 0;
        device->GetRenderState(state, &value);
        return value;
    }
    gfx::Matrix DeviceWorld() {
        gfx::Matrix world;
        device->GetTransform(gfx::TransformState::World, &world);
        return world;
    }
    // The device calls made since the last look, only the setting ones.
    std::vector<std::string> Sets() {
        // Reads are left out, so a test may call DeviceState between two pushes without upsetting
        // the expected list.
        std::vector<std::string> out;
        for (const gfx::DeviceCall& call : device->Calls()) {
            if (call.kind == CallKind::SetRenderState || call.kind == CallKind::SetTextureStageState) {
                out.push_back(call.ToString());
            }
        }
        // Empties the whole recording, reads and transforms included, so the next call reports
        // from this point on.
        device->ClearCalls();
        return out;
    }

    // Declared before the manager and so destroyed after it: the fixture's reference keeps the
    // device alive until the manager is gone.
    gfx::Ref<gfx::NullDevice> device;
    CRenderStateManager states;
};

// Each push saves the device's current value and then sets the new one. ZWriteEnable starts at 1,
// so the push of 0 saves 1 and the push of 7 saves 0; the two pops then write 0 and 1.
TEST_F(RenderStateManagerTest, PushesOfOneStateComeBackInReverseOrder) {
    ASSERT_EQ(DeviceState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(states.PushRenderState(RenderState::ZWriteEnable, 0), gfx::kOk);
    EXPECT_EQ(states.PushRenderState(RenderState::AlphaBlendEnable, 1), gfx::kOk);
    // The 7 differs from both earlier values and comes back unchanged, so the manager does not
    // reduce a state to on or off.
    EXPECT_EQ(states.PushRenderState(RenderState::ZWriteEnable, 7), gfx::kOk);
    EXPECT_EQ(DeviceState(RenderState::ZWriteEnable), 7u);

    // States are independent: the blend state can come back first.
    EXPECT_EQ(states.PopRenderState(RenderState::AlphaBlendEnable), gfx::kOk);
    EXPECT_EQ(states.PopRenderState(RenderState::ZWriteEnable), gfx::kOk);
    EXPECT_EQ(states.PopRenderState(RenderState::ZWriteEnable), gfx::kOk);
    EXPECT_EQ(Sets(), (std::vector<std::string>{
                          "SetRenderState(ZWriteEnable, 0)",
                          "SetRenderState(AlphaBlendEnable, 1)",
                          "SetRenderState(ZWriteEnable, 7)",
                          "SetRenderState(AlphaBlendEnable, 0)",
                          "SetRenderState(ZWriteEnable, 0)",
                          "SetRenderState(ZWriteEnable, 1)",
                      }));
    EXPECT_EQ(states.SavedCount(RenderState::ZWriteEnable), 0u);
}

TEST_F(RenderStateManagerTest, PopWithoutPushIsRefusedAndLeavesTheDevice) {
    // Refused for a state that was never pushed. The push and pop below empty the stack again, so
    // the second refusal covers a state that has been used before.
    EXPECT_EQ(states.PopRenderState(RenderState::Lighting), gfx::kInvalidArg);
    states.PushRenderState(RenderState::Lighting, 0);
    states.PopRenderState(RenderState::Lighting);
    // With the recording cleared, the empty list below shows that a refused pop makes no device
    // call at all, not even a read.
    device->ClearCalls();
    EXPECT_EQ(states.PopRenderState(RenderState::Lighting), gfx::kInvalidArg);
    EXPECT_TRUE(device->Calls().empty());
    EXPECT_EQ(DeviceState(RenderState::Lighting), 1u);
}

TEST_F(RenderStateManagerTest, FailedReadSavesNothingAndChangesNothing) {
    // The push needs the old value before it may set the new one. When that read fails, its error
    // is returned as it is and the push stops, since a saved entry would hold a value the device
    // never gave. The push uses up the armed failure, so DeviceState works again below.
    device->FailNext(CallKind::GetRenderState, gfx::kInvalidCall);
    EXPECT_EQ(states.PushRenderState(RenderState::Lighting, 0), gfx::kInvalidCall);
    EXPECT_EQ(states.SavedCount(RenderState::Lighting), 0u);
    EXPECT_EQ(DeviceState(RenderState::Lighting), 1u);
}

TEST_F(RenderStateManagerTest, MatrixPushesMultiplyOntoTheParentAndNullStartsFromWorld) {
    gfx::Matrix parent = rendratest::Translation(10, 0, 0);
    gfx::Matrix child = rendratest::Translation(0, 5, 0);
    ASSERT_EQ(states.PushMatrix(&parent), gfx::kOk);
    ASSERT_EQ(states.PushMatrix(&child), gfx::kOk);
    // The child's offset is added to the parent's: (10, 0, 0) and (0, 5, 0) give (10, 5, 0). The
    // manager's own top matrix and the device's World transform have to agree after a push.
    EXPECT_EQ(DeviceWorld(), rendratest::Translation(10, 5, 0));
    EXPECT_EQ(*states.GetWorldMatrix(), rendratest::Translation(10, 5, 0));

    // Null: drawn in world space even inside a transformed parent.
    ASSERT_EQ(states.PushMatrix(nullptr), gfx::kOk);
    EXPECT_EQ(DeviceWorld(), gfx::Matrix::Identity());
    ASSERT_EQ(states.PopMatrix(), gfx::kOk);
    EXPECT_EQ(DeviceWorld(), rendratest::Translation(10, 5, 0));
    ASSERT_EQ(states.PopMatrix(), gfx::kOk);
    ASSERT_EQ(states.PopMatrix(), gfx::kOk);
    EXPECT_EQ(DeviceWorld(), gfx::Matrix::Identity());
    // The depth counts the identity at the bottom, so 1 means that the three pushes have been
    // undone.
    EXPECT_EQ(states.MatrixDepth(), 1u);
    // The bottom of the stack is never popped.
    EXPECT_EQ(states.PopMatrix(), gfx::kFail);
}

TEST_F(RenderStateManagerTest, DerivedMatricesFollowPushesNotPops) {
    gfx::Matrix view = rendratest::Translation(0, 0, 50);
    gfx::Matrix projection;
    gfx::MatrixPerspectiveFovLH(&projection, gfx::kPi / 4, 1.0f, 1.0f, 1000.0f);
    // The inverse view is ready after this call alone; the matrices that involve the world are
    // checked after a push.
    states.SetViewProjection(&view, &projection);
    gfx::Matrix inverseView;
    gfx::MatrixInverse(&inverseView, nullptr, &view);
    EXPECT_TRUE(rendratest::MatrixNear(*states.GetInverseViewMatrix(), inverseView));

    gfx::Matrix world = rendratest::Translation(3, 4, 5);
    states.PushMatrix(&world);
    // World comes first and projection last. The projection is no plain translation, so its place
    // in the product matters.
    gfx::Matrix wvp = world * view * projection;
    EXPECT_TRUE(rendratest::MatrixNear(*states.GetWorldViewProjectionMatrix(), wvp));
    EXPECT_TRUE(rendratest::MatrixNear(*states.GetWorldViewMatrix(), world * view));
    EXPECT_TRUE(rendratest::MatrixNear(*states.GetInverseWorldMatrix(), rendratest::Translation(-3, -4, -5)));
    // The pop puts the world matrix back but does not work out the derived ones again. Code that
    // needs them for the parent has to push once more.
    states.PopMatrix();
    // Still those of the popped world until the next push.
    EXPECT_TRUE(rendratest::MatrixNear(*states.GetWorldViewProjectionMatrix(), wvp));
    EXPECT_EQ(*states.GetWorldMatrix(), gfx::Matrix::Identity());
}

TEST_F(RenderStateManagerTest, MatrixOperationsNeedADevice) {
    states.SetDevice(nullptr);
    gfx::Matrix m = rendratest::Translation(1, 2, 3);
    EXPECT_EQ(states.PushMatrix(&m), gfx::kFail);
    EXPECT_EQ(states.MatrixDepth(), 1u);
    EXPECT_EQ(states.PopMatrix(), gfx::kFail);
    // The 1 is the fixture's own reference, so after SetDevice(nullptr) the manager holds none.
    EXPECT_EQ(device->RefCount(), 1u);
}

// A shortcut makes three calls for its stage: the operation, then the first and the second
// argument. The expected list fixes that order too.
TEST_F(RenderStateManagerTest, StageShortcutsSetTheirStageOnly) {
    EXPECT_EQ(states.SetAlphaOperation(1, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse), gfx::kOk);
    EXPECT_EQ(states.SetColorOperation(0, gfx::texop::SelectArg2, gfx::texarg::Current, gfx::texarg::TFactor),
              gfx::kOk);
    EXPECT_EQ(Sets(), (std::vector<std::string>{
                          "SetTextureStageState(1, AlphaOp, 4)",
                          "SetTextureStageState(1, AlphaArg1, 2)",
                          "SetTextureStageState(1, AlphaArg2, 0)",
                          "SetTextureStageState(0, ColorOp, 3)",
                          "SetTextureStageState(0, ColorArg1, 1)",
                          "SetTextureStageState(0, ColorArg2, 3)",
                      }));
    // Stage 0 still has SelectArg1, so the Modulate given to stage 1 did not reach it.
    uint32_t stage0Alpha = 0;
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaOp, &stage0Alpha);
    EXPECT_EQ(stage0Alpha, gfx::texop::SelectArg1);
    // Device errors are not passed on.
    device->FailNext(CallKind::SetTextureStageState, gfx::kInvalidCall);
    // The result is kOk although the first of the three calls fails, so a caller cannot learn from
    // it whether the stage was set. The plain 2 and 1 are Texture and Current, as the list above
    // shows.
    EXPECT_EQ(states.SetColorOperation(0, gfx::texop::Modulate, 2, 1), gfx::kOk);
}

} // namespace
