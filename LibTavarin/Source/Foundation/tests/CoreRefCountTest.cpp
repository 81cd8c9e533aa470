// Counting, deletion on the last release and the interface query.
#include "Foundation/CoreRefCount.h"

#include <gtest/gtest.h>

namespace {

// The sixteen digits after the third group fill data4 in the order of the text, 01 23 45 67 89 ab
// cd ef, so the check of data4[7] below lands on a lower-case pair.
constexpr CoreGuid IID_ITestThing = CoreGuid::FromString("01234567-89AB-CDEF-0123-456789abcdef");

class ITestThing : public ICoreUnknown {
public:
    virtual int Answer() = 0;

protected:
    // Protected, so code holding an ITestThing pointer cannot delete it and has to go through
    // Release.
    ~ITestThing() = default;
};

// Sets the caller's flag from its destructor, which lets a test see the deletion without touching
// the dead object. The flag has to outlive the object.
class TestThing : public CoreRefCounted<ITestThing> {
public:
    explicit TestThing(bool* destroyed) : m_destroyed(destroyed) {}
    ~TestThing() override { *m_destroyed = true; }
    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_ITestThing, out); }
    int Answer() override { return 42; }

private:
    bool* m_destroyed;
};

TEST(CoreGuid, ParsesTheTextualForm) {
    EXPECT_EQ(IID_ICoreUnknown.data1, 0x2FF1584Du);
    EXPECT_EQ(IID_ICoreUnknown.data2, 0xDACFu);
    EXPECT_EQ(IID_ICoreUnknown.data3, 0x4B42u);
    const uint8_t tail[8] = {0xBE, 0x0C, 0xA9, 0x49, 0x0B, 0xAF, 0x4D, 0x02};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(IID_ICoreUnknown.data4[i], tail[i]) << i;
    }
    EXPECT_EQ(IID_ITestThing.data4[7], 0xEFu) << "lower-case digits read too";
    EXPECT_FALSE(IID_ITestThing == IID_ICoreUnknown);
}

TEST(CoreRefCount, LastReleaseDeletesThroughEitherBase) {
    bool destroyed = false;
    TestThing* thing = new TestThing(&destroyed);
    // A new object starts at 0, not 1, so nobody owns it until the first AddRef or CoreRef.
    EXPECT_EQ(thing->GetRefCount(), 0);
    EXPECT_EQ(thing->AddRef(), 1);
    ITestThing* asInterface = thing;
    EXPECT_EQ(asInterface->AddRef(), 2) << "the interface and the count share one number";
    EXPECT_EQ(static_cast<CCoreRefCount*>(thing)->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(asInterface->Release(), 0);
    EXPECT_TRUE(destroyed);
}

TEST(CoreRefCount, QueryInterfaceAnswersOnlyItsIdentifiers) {
    bool destroyed = false;
    CoreRef<TestThing> thing(new TestThing(&destroyed));
    ASSERT_EQ(thing->GetRefCount(), 1);

    // Starts non-null, so the check below shows that a refused query writes null.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_FALSE(thing->QueryInterface(CoreGuid::FromString("00000000-0000-0000-0000-000000000001"), &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(thing->GetRefCount(), 1);

    for (const CoreGuid& iid : {IID_ICoreUnknown, IID_ITestThing}) {
        ASSERT_TRUE(thing->QueryInterface(iid, &out));
        EXPECT_EQ(thing->GetRefCount(), 2);
        // A successful query has already added a reference for the caller. Adopt takes that one
        // over without adding another, and its release at the end of the pass brings the count
        // from 2 back to 1 for the next identifier.
        auto asked = CoreRef<ITestThing>::Adopt(static_cast<ITestThing*>(out));
        EXPECT_EQ(asked->Answer(), 42);
    }
    EXPECT_EQ(thing->GetRefCount(), 1);
    thing.Reset();
    EXPECT_TRUE(destroyed);
}

TEST(CoreRef, CopiesAndMovesKeepTheCountBalanced) {
    bool destroyed = false;
    TestThing* raw = new TestThing(&destroyed);
    {
        CoreRef<TestThing> a(raw);
        CoreRef<TestThing> b = a;
        EXPECT_EQ(raw->GetRefCount(), 2);
        CoreRef<TestThing> c = std::move(b);
        EXPECT_EQ(raw->GetRefCount(), 2);
        EXPECT_FALSE(b);
        a = c;
        EXPECT_EQ(raw->GetRefCount(), 2);
        // Detach empties c without releasing, so its reference has to be released by hand. After
        // that a holds the last one and deletes the object when the block ends.
        TestThing* detached = c.Detach();
        EXPECT_EQ(raw->GetRefCount(), 2);
        detached->Release();
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
