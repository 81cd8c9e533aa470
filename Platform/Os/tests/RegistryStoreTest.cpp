// The per-user settings store in a file of the test's own.
#include "Platform/Os/RegistryStore.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh folder, so no key or value carries over to the next. TearDown runs before
// m_dir is destroyed, so the store's path is changed while the folder still exists.
class RegistryStoreTest : public ::testing::Test {
protected:
    // This only names the file; the first test relies on nothing being written until a key is
    // created.
    void SetUp() override { os::testing::SetRegistryFile(m_dir / "Registry.ini"); }
    void TearDown() override { os::testing::SetRegistryFile(""); }

    testutil::TempDir m_dir;
};

constexpr const char* kKey = "Software\\Velmora\\Halvane";

// A value can be written only below a key that was created before; the refused write must not
// create the key as a side effect.
TEST_F(RegistryStoreTest, ValuesNeedAnExistingKey) {
    EXPECT_FALSE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, kKey, "Version", 3));
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, kKey));
    EXPECT_EQ(m_dir.EntryCount(), 0u) << "a refused write creates no store";

    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, kKey));
    // Creating the full key also creates the keys above it, and they are found without regard to
    // case.
    EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "software\\velmora"));
    // The two roots are separate: a key under one does not show under the other.
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kKey));
    EXPECT_TRUE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, kKey, "Version", 3));
}

TEST_F(RegistryStoreTest, RoundTripsNumbersAndTextsWithoutRegardToCase) {
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, kKey));
    // The number lies above the signed 32-bit range, so a store that went through a signed integer
    // could lose it.
    ASSERT_TRUE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, kKey, "Version", 0xFFFFFFFEu));
    // Outer blanks and quotes belong to the text and must come back unchanged.
    ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::CurrentUser, kKey, "InstallPath", " \"/opt/game\" "));
    ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::CurrentUser, kKey, "", "default"));

    uint32_t number = 0;
    std::string text;
    // Forward slashes, a slash at the end and other letter case all lead to the same key.
    EXPECT_TRUE(os::RegistryReadDword(os::RegistryRoot::CurrentUser, "SOFTWARE/velmora/HALVANE/", "version", number));
    EXPECT_EQ(number, 0xFFFFFFFEu);
    EXPECT_TRUE(os::RegistryReadString(os::RegistryRoot::CurrentUser, kKey, "installpath", text));
    EXPECT_EQ(text, " \"/opt/game\" ");
    EXPECT_TRUE(os::RegistryReadString(os::RegistryRoot::CurrentUser, kKey, "", text));
    EXPECT_EQ(text, "default");

    // A value of the other kind, or a missing one, leaves the target alone.
    number = 7;
    text = "kept";
    EXPECT_FALSE(os::RegistryReadDword(os::RegistryRoot::CurrentUser, kKey, "InstallPath", number));
    EXPECT_FALSE(os::RegistryReadString(os::RegistryRoot::CurrentUser, kKey, "Version", text));
    EXPECT_FALSE(os::RegistryReadString(os::RegistryRoot::CurrentUser, kKey, "Missing", text));
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(text, "kept");

    // Writing again replaces.
    ASSERT_TRUE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, kKey, "VERSION", 5));
    EXPECT_TRUE(os::RegistryReadDword(os::RegistryRoot::CurrentUser, kKey, "Version", number));
    // "VERSION" replaced the value written as "Version" and did not add a second one.
    EXPECT_EQ(number, 5u);
}

// Line breaks in a text, "=" or a lone "@" as a value name, and "]" in a key name are refused with
// false. The key exists beforehand, so the refused writes cannot be blamed on a missing key.
TEST_F(RegistryStoreTest, RefusesNamesAndTextsThatWouldBreakTheStore) {
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, kKey));
    EXPECT_FALSE(os::RegistryWriteString(os::RegistryRoot::CurrentUser, kKey, "Name", "two\nlines"));
    EXPECT_FALSE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, kKey, "a=b", 1));
    EXPECT_FALSE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, kKey, "@", 1));
    EXPECT_FALSE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, "Bad]Key"));
}

TEST_F(RegistryStoreTest, DeletingAKeyRemovesItsSubkeysOnly) {
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, "Software\\A\\B"));
    // "Software\AB" starts with the same characters as "Software\A" but is its sibling, so
    // deletion must compare whole key names and not bare prefixes.
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::CurrentUser, "Software\\AB"));
    ASSERT_TRUE(os::RegistryWriteDword(os::RegistryRoot::CurrentUser, "Software\\A\\B", "x", 1));
    EXPECT_TRUE(os::RegistryDeleteKey(os::RegistryRoot::CurrentUser, "software\\a"));
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "Software\\A\\B"));
    EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "Software\\AB"));
    // The parent of the deleted key stays.
    EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "Software"));
}

} // namespace
