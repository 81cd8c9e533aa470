// Registry values through the game's helpers, on a store file of the test's own.
#include "Foundation/RegistryValues.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr const char* kKey = "Software\\Velmora\\Halvane";

// Each test gets a store file in a folder of its own, so no value passes from one test to the
// next. TearDown runs before m_dir is destroyed, so the registry has left the file before its
// folder object goes.
class RegistryValuesTest : public ::testing::Test {
protected:
    void SetUp() override { os::testing::SetRegistryFile(m_dir / "Registry.ini"); }
    void TearDown() override { os::testing::SetRegistryFile(""); }

    testutil::TempDir m_dir;
};

TEST_F(RegistryValuesTest, DwordsNeedAnExistingKeyAndFallBackToTheDefault) {
    uint32_t value = 0;
    EXPECT_FALSE(WriteRegistryDword(3, os::RegistryRoot::CurrentUser, kKey, "Version"));
    // A failed read still writes its target: it returns false and stores the default, 77.
    EXPECT_FALSE(ReadRegistryDword(&value, os::RegistryRoot::CurrentUser, kKey, "Version", 77));
    EXPECT_EQ(value, 77u);

    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, kKey));
    EXPECT_TRUE(WriteRegistryDword(3, os::RegistryRoot::CurrentUser, kKey, "Version"));
    // The value was written as "Version"; reading it as "version" shows that names match without
    // regard to case.
    EXPECT_TRUE(ReadRegistryDword(&value, os::RegistryRoot::CurrentUser, kKey, "version", 77));
    EXPECT_EQ(value, 3u);
}

TEST_F(RegistryValuesTest, StringsMustFitTheirBuffer) {
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, kKey));
    ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, kKey, "InstallPath", "/opt/halvane"));
    // The text has 12 characters and needs 13 bytes with its terminator. Size 13 just fits; size
    // 12 gives an empty string, not a shortened one.
    struct Case {
        uint32_t size;
        bool ok;
        const char* text;
    } cases[] = {{64, true, "/opt/halvane"}, {13, true, "/opt/halvane"}, {12, false, ""}, {1, false, ""}};
    for (const Case& c : cases) {
        char buffer[64];
        // Filled with a non-zero byte, so an empty result has to come from the call itself.
        std::memset(buffer, 'z', sizeof(buffer));
        EXPECT_EQ(ReadRegistryString(buffer, c.size, os::RegistryRoot::LocalMachine, kKey, "InstallPath"), c.ok)
            << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    char buffer[16] = "stale";
    EXPECT_FALSE(ReadRegistryString(buffer, sizeof(buffer), os::RegistryRoot::LocalMachine, "Software\\None", "X"));
    EXPECT_STREQ(buffer, "");
}

} // namespace
