// The library's identity exports and the ownership of what its factories make.
#include "SceneTestSupport.h"

#include "Rendra/3DQuad.h"
#include "Rendra/BSplineMotionPath.h"
#include "Rendra/BackgroundNode.h"
#include "Rendra/MotionPath.h"
#include "Rendra/Rendra.h"
#include "Rendra/Skybox.h"

#include <functional>

namespace {

// The exported variable is read before and after objects are made and assigned, because neither
// may change it.
TEST(Rendra, IdentityExports) {
    EXPECT_EQ(fnRendra(), 42);
    EXPECT_EQ(nRendra, 0);
    CRendra a, b;
    a = b;
    EXPECT_EQ(nRendra, 0);
}

TEST(Rendra, FactoryObjectsComeWithOneReferenceAndGoWithIt) {
    auto device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene(device.Get());
    // The test writes no image files, so the factories have to return an object whether or not its
    // images can be loaded.
    const char* faces = "Face.png";
    struct Case {
        const char* name;
        // The common base type lets one loop count the references of quite different objects.
        std::function<ICoreUnknown*()> make;
    };
    const Case cases[] = {
        {"quad", [] { return Create3DQuad(); }},
        {"motion path", [] { return CreateMotionPath(); }},
        {"spline path", [] { return CreateBSplineMotionPath(); }},
        {"background",
         [&] {
             return CreateBackground(scene.scene, {0, 0, 8, 8}, "Gfx", "Back.png");
         }},
        {"sky box", [&] { return CreateSkybox(scene.scene, 10, "Gfx", faces, faces, faces, faces, faces, faces); }},
        {"background without a scene",
         [] {
             return CreateBackground(nullptr, {0, 0, 8, 8}, "Gfx", "Back.png");
         }},
    };
    for (const Case& c : cases) {
        ICoreUnknown* object = c.make();
        ASSERT_NE(object, nullptr) << c.name;
        // AddRef returns the new count, so 2 means that the factory handed over exactly one
        // reference. The two releases then give 1 and 0.
        EXPECT_EQ(object->AddRef(), 2) << c.name;
        EXPECT_EQ(object->Release(), 1) << c.name;
        EXPECT_EQ(object->Release(), 0) << c.name; // deleted by that release (the leak check sees it)
    }
}

TEST(Rendra, ANodeInAParentOutlivesItsCreatorsReference) {
    // The nodes write to the journal when they are destroyed, so it is declared first and outlives
    // them.
    rendratest::Journal journal;
    rendratest::JournalNode* parent = rendratest::NewNode(&journal, "Parent");
    ISceneNode* background = CreateBackground(nullptr, {0, 0, 8, 8}, nullptr, nullptr);
    rendratest::JournalNode* child = rendratest::NewNode(&journal, "Child");
    parent->AddChild(background);
    parent->AddChild(child);
    // Created with 1 and raised to 2 by AddChild, the background keeps the parent's reference
    // after this release.
    EXPECT_EQ(background->Release(), 1);
    EXPECT_EQ(child->Release(), 1);
    EXPECT_TRUE(journal.empty());
    // The parent's reference is the child's last one, so the child is destroyed inside this call
    // and its pointer must not be used afterwards.
    EXPECT_EQ(parent->RemoveChild(child), gfx::kOk);
    EXPECT_EQ(journal, (rendratest::Journal{"Child.~"}));
    EXPECT_EQ(parent->Release(), 0); // takes the background with it
}

} // namespace
