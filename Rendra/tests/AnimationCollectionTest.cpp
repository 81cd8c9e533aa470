// The animation collection: sets read from ".x" files the tests write, frames bound by name, poses
// applied at times with and without looping.
#include "SceneTestSupport.h"

#include "Rendra/AnimationCollection.h"

#include "LogCapture.h"

#include <cmath>

namespace {

// Frames Arm and Leg; sets Walk then Run. Walk moves Arm from x 0 to 4 between ticks 0 and 100 and
// turns Leg with a single identity key; Run's keys end at 4800.
const char kWalkRun[] = R"(xof 0303txt 0032
Frame Body { Frame Arm { } Frame Leg { } }
AnimationSet Walk {
 Animation { { Arm } AnimationKey { 2; 2; 0; 3; 0,0,0;;, 100; 3; 4,0,0;;; } }
 Animation { { Leg } AnimationKey { 0; 1; 10; 4; 1,0,0,0;;; } }
}
AnimationSet Run {
 Animation { { Arm } AnimationKey { 2; 2; 0; 3; 0,0,0;;, 4800; 3; 4800,0,0;;; } }
}
)";

class AnimationCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File("walkrun.x");
        folder.Write("walkrun.x", kWalkRun);
        collection = new CAnimationCollection();
        collection->AddRef();
        root = new D3DXFRAME_EX();
        root->Name = CopyRecordText("Body");
        root->pFrameFirstChild = new D3DXFRAME_EX();
        arm()->Name = CopyRecordText("ARM"); // bound without regard to case
        arm()->pFrameSibling = new D3DXFRAME_EX();
        leg()->Name = CopyRecordText("Leg");
    }
    void TearDown() override {
        collection->Release();
        root->Destroy();
    }
    D3DXFRAME_EX* arm() { return root->Child(); }
    D3DXFRAME_EX* leg() { return root->Child()->Sibling(); }
    float ArmX() { return arm()->TransformationMatrix(3, 0); }

    TempFolder folder;
    std::string path;
    CAnimationCollection* collection = nullptr;
    D3DXFRAME_EX* root = nullptr;
};

TEST_F(AnimationCollectionTest, SetsComeBackInReverseFileOrder) {
    ASSERT_TRUE(collection->LoadFromFile(path.c_str()));
    EXPECT_EQ(collection->GetSetCount(), 2u);
    EXPECT_STREQ(collection->GetSetName(0), "Run");
    EXPECT_STREQ(collection->GetSetName(1), "Walk");
    EXPECT_EQ(collection->GetSetName(2), nullptr);
    // Loading again starts from nothing.
    ASSERT_TRUE(collection->LoadFromFile(path.c_str()));
    EXPECT_EQ(collection->GetSetCount(), 2u);
    EXPECT_FALSE(collection->LoadFromFile(folder.File("missing.x").c_str()));
    EXPECT_EQ(collection->GetSetCount(), 0u);
}

TEST_F(AnimationCollectionTest, PosesInterpolateWrapAndHold) {
    ASSERT_TRUE(collection->LoadFromFile(path.c_str()));
    collection->BindFrames(root);
    const struct {
        const char* set;
        uint32_t time;
        int loop;
        float x;
    } kCases[] = {
        {"walk", 25, 0, 1.0f},                                  // a quarter of the way from 0 to 4
        {"Walk", 100, 0, 4.0f},                                 // exactly at a key
        {"Walk", 500, 0, 4.0f},                                 // past the end without looping: held at the end
        {"Walk", 202, 1, 0.0f},                                 // 202 mod 101
        {"Run", 6000, 1, 1199.0f},                              // 6000 mod 4801
        {"Run", 6000, 0, 4800.0f}, {nullptr, 2400, 0, 2400.0f}, // no name: the file's last set
    };
    for (const auto& c : kCases) {
        arm()->TransformationMatrix = gfx::Matrix::Identity();
        collection->Apply(c.set, c.time, c.loop);
        EXPECT_NEAR(ArmX(), c.x, 1e-3f) << (c.set != nullptr ? c.set : "null") << " at " << c.time;
    }
    // Leg's single rotation key (w, x, y, z = 1, 0, 0, 0) is the identity at every time.
    leg()->TransformationMatrix = rendratest::Translation(9, 9, 9);
    for (uint32_t time : {0u, 10u, 60u}) {
        collection->Apply("Walk", time, 0);
        EXPECT_TRUE(rendratest::MatrixNear(leg()->TransformationMatrix, gfx::Matrix::Identity())) << time;
    }
    // A set that does not exist changes nothing.
    arm()->TransformationMatrix = rendratest::Translation(3, 3, 3);
    collection->Apply("Swim", 10, 0);
    EXPECT_EQ(ArmX(), 3.0f);
}

TEST_F(AnimationCollectionTest, KeyCountsAreCheckedAgainstTheData) {
    // The file gives the key template a shape of its own: its counts say more than its data holds.
    folder.Write("short.x", R"(xof 0303txt 0032
template AnimationKey {
 <10DD46A8-775B-11CF-8F52-0040333594A3>
 DWORD keyType;
 DWORD nKeys;
 array DWORD raw[6];
}
Frame Arm { }
AnimationSet Cut { Animation { { Arm } AnimationKey { 2; 1000; 0, 3, 0, 0, 0, 100;; } } }
AnimationSet Wide { Animation { { Arm } AnimationKey { 2; 1; 50, 1000000, 0, 0, 0, 0;; } } }
)");
    rendratest::DebugCapture debug;
    ASSERT_TRUE(collection->LoadFromFile(folder.File("short.x").c_str()));
    EXPECT_EQ(collection->GetSetCount(), 2u);
    // Cut: the first key fits (time 0, three values); the second ends past the data and goes.
    const CAnimationCollection::AnimationSet& cut = collection->Sets()[1];
    ASSERT_EQ(cut.animations.size(), 1u);
    EXPECT_EQ(cut.animations[0].translation.size(), 1u);
    // Wide: a key claiming a million values reads none of them.
    EXPECT_TRUE(collection->Sets()[0].animations[0].translation.empty());
    EXPECT_NE(debug.Text().find("reaches past the data"), std::string::npos) << debug.Text();
}

} // namespace
