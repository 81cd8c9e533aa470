// The lit-node mix-in, the ambient override and the shared helpers of the graphics classes.
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A node of the common shape: a scene node with the lit-node mix-in answering for both.
class LitTestNode : public CSceneNode, public CLitNode {
public:
    // The lit interface is answered here because CSceneNode does not offer it; other identifiers
    // go on to the scene node. The cast picks the ILitNode sub-object, whose address differs from
    // the node's start.
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        if (iid == IID_ILitNode) {
            return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
        }
        return CSceneNode::QueryInterface(iid, out);
    }
    // Both bases lead to reference counting calls, so these overrides send them to the one count
    // in CSceneNode, whichever interface pointer the caller holds.
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
};

class LitNodeTest : public ::testing::Test {
protected:
    // The ambient override is static and would otherwise carry over into the next test's nodes.
    void TearDown() override { CLitNode::ResetGlobalAmbient(); }
};

TEST_F(LitNodeTest, ANewNodeLightsFromAboveInWhiteWithNoAmbient) {
    LitTestNode node;
    gfx::Vec3 direction;
    node.GetLightDirection(&direction);
    EXPECT_EQ(direction, gfx::Vec3(0, -1, 0));
    gfx::Color colour;
    node.GetLightColor(&colour);
    EXPECT_EQ(colour, gfx::Color(1, 1, 1, 1));
    node.GetAmbientColor(&colour);
    EXPECT_EQ(colour, gfx::Color(0, 0, 0, 0));
}

TEST_F(LitNodeTest, TheDirectionIsStoredNormalisedWithWZero) {
    LitTestNode node;
    // Length 2, so normalising divides by 2 and gives (0, 1, 0); the fourth stored float stays 0.
    gfx::Vec3 up(0, 2, 0);
    node.SetLightDirection(&up);
    const float* stored = node.GetLightDirectionRef();
    EXPECT_FLOAT_EQ(stored[0], 0);
    EXPECT_FLOAT_EQ(stored[1], 1);
    EXPECT_FLOAT_EQ(stored[2], 0);
    EXPECT_FLOAT_EQ(stored[3], 0);
}

TEST_F(LitNodeTest, TheOverrideAnswersTheGlobalColourForEveryNodeUntilSwitchedOff) {
    LitTestNode a, b;
    gfx::Color red(1, 0, 0, 1), green(0, 1, 0, 1), grey(0.3f, 0.3f, 0.3f, 1);
    a.SetAmbientColor(&red);
    b.SetAmbientColor(&green);
    CLitNode::SetGlobalAmbient(&grey);
    EXPECT_TRUE(CLitNode::IsGlobalAmbientOn());
    gfx::Color out;
    EXPECT_EQ(*a.GetAmbientColor(&out), grey);
    EXPECT_EQ(*b.GetAmbientColor(&out), grey);
    // The raw float accessor has to follow the override too, not just the copying getter.
    EXPECT_FLOAT_EQ(b.GetAmbientColorRef()[0], 0.3f);
    a.SetAmbientColor(&green); // the node's own colour changes under the override
    EXPECT_EQ(*a.GetAmbientColor(&out), grey);
    CLitNode::SetGlobalAmbientOn(false);
    // The green set on a while the override was on shows now: the setter writes the node's own
    // colour even when it is masked.
    EXPECT_EQ(*a.GetAmbientColor(&out), green);
    EXPECT_EQ(*b.GetAmbientColor(&out), green);
    CLitNode::SetGlobalAmbientOn(true); // the colour is kept
    EXPECT_EQ(*a.GetAmbientColor(&out), grey);
}

TEST_F(LitNodeTest, TheNodeAnswersItsLitSubObjectAndRefusesUnknownIdentifiers) {
    // Made on the heap because the last Release destroys the node. The count starts at 0, is 1
    // after AddRef and 2 after a successful query.
    auto* node = new LitTestNode();
    node->AddRef();
    void* out = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_ILitNode, &out));
    // The caller casts the void pointer straight back to ILitNode, so it has to hold that
    // sub-object's address.
    EXPECT_EQ(out, static_cast<ILitNode*>(node));
    EXPECT_EQ(node->GetRefCount(), 2);
    static_cast<ILitNode*>(out)->Release();
    EXPECT_TRUE(node->QueryInterface(IID_ISceneNode, &out));
    node->Release();
    // A refused query must not add a reference, or the final Release would leave the node alive.
    EXPECT_FALSE(node->QueryInterface(IID_IColoredNode, &out));
    EXPECT_EQ(node->GetRefCount(), 1);
    node->Release();
}

TEST(GraphicsRandomRange, RunsFromAToBInTenThousandSteps) {
    GraphicsRandom().Seed(7);
    // With equal ends the span is 0, so any draw gives 2.
    EXPECT_FLOAT_EQ(RandomRange(2, 2), 2.0f);
    for (int i = 0; i < 200; ++i) {
        float r = RandomRange(0, 1);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        // A result in 0..1 is a whole number of ten-thousandths, so scaling by 10000 lands near an
        // integer; the tolerance absorbs float rounding.
        float steps = r * 10000.0f;
        EXPECT_NEAR(steps, std::round(steps), 0.01f) << r;
        // The first end may be the larger one; the span is then -2 and results run down from 5 to
        // 3.
        float down = RandomRange(5, 3);
        ASSERT_GE(down, 3.0f);
        ASSERT_LE(down, 5.0f);
    }
}

TEST(GraphicsRandomRange, DrawsFromTheGraphicsStreamWithTheRangeFormula) {
    GraphicsRandom().Seed(1234);
    // A second generator with the same seed stays in step only while RandomRange takes exactly one
    // draw per call.
    RuntimeRandom copy(1234);
    for (int i = 0; i < 10; ++i) {
        // The remainder runs from 0 to 10000, so both ends can be reached; 5000 would give -3 + 10
        // * 0.5 = 2.
        int32_t r = copy.Next() % 10001;
        EXPECT_FLOAT_EQ(RandomRange(-3, 7), -3.0f + 10.0f * static_cast<float>(r) * 0.0001f);
    }
}

TEST(GraphicsNameOrder, ComparesBytesBothWaysAndEqualNamesAnswerFalse) {
    CNameOrder up{true}, down{false};
    EXPECT_TRUE(up("Alpha", "Beta"));
    EXPECT_FALSE(up("Beta", "Alpha"));
    EXPECT_TRUE(down("Beta", "Alpha"));
    EXPECT_FALSE(down("Alpha", "Beta"));
    // Equal names answer false in both directions, as the strict ordering of standard sorts and
    // ordered containers requires.
    EXPECT_FALSE(up("Same", "Same"));
    EXPECT_FALSE(down("Same", "Same"));
    EXPECT_TRUE(up("Z", "a")); // bytes, not letters
}

TEST(GraphicsSwitchesTest, NoTextureForcesFixedFunctionAndOffLeavesIt) {
    GraphicsSwitches switches;
    switches.SetForceNoTex(true);
    EXPECT_TRUE(switches.forceTnL);
    switches.SetForceNoTex(false);
    // Turning the untextured switch off does not undo the fixed path it forced; that takes its own
    // SetForceTnL(false).
    EXPECT_TRUE(switches.forceTnL);
    switches.SetForceTnL(false);
    switches.SetForceNoTex(false);
    EXPECT_FALSE(switches.forceTnL);
}

} // namespace
