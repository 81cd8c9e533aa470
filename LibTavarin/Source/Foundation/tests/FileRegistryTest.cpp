// File registries over folders the tests lay out.
#include "Foundation/FileRegistry.h"

#include "Foundation/tests/LogCapture.h"
#include "Platform/Os/Paths.h"
#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FileRegistryTest : public ::testing::Test {
protected:
    // Of the entries in Base/Sfx only Click.wav and Boom.wav are files that match *.wav;
    // Folder.wav matches by name but is a folder. The Mod file differs from Click.wav only in
    // letter case, so both produce the same registry name. Write returns the path on disk, which
    // the tests compare with later.
    void SetUp() override {
        m_baseClick = m_dir.Write("Base/Sfx/Click.wav", "base click");
        m_baseBoom = m_dir.Write("Base/Sfx/Boom.wav", "base boom");
        m_dir.Write("Base/Sfx/Notes.txt", "not a sound");
        m_dir.Write("Base/Sfx/Folder.wav/inside.wav", "a folder named like a sound");
        m_modClick = m_dir.Write("Mod/sfx/click.WAV", "mod click");
    }

    // The masks as the game writes them: backslashes, another letter case than on disk.
    std::string BaseMask() const { return m_dir.Path() + "\\base\\SFX\\*.wav"; }
    std::string ModMask() const { return m_dir.Path() + "\\MOD\\Sfx\\*.Wav"; }

    LogCapture m_log;
    testutil::TempDir m_dir;
    std::string m_baseClick, m_baseBoom, m_modClick;
};

TEST_F(FileRegistryTest, LaterFolderReplacesOnlyWithTheReplaceFlag) {
    for (bool replace : {true, false}) {
        FileRegistry sounds;
        EXPECT_EQ(sounds.AddFiles(BaseMask(), replace, 1), 2u) << "folders matching the mask are left out";
        // The result is 1 in both rounds, although without replace the registry keeps the base
        // file. It counts the files that matched, not the entries that changed.
        EXPECT_EQ(sounds.AddFiles(ModMask(), replace, 1), 1u);
        EXPECT_EQ(sounds.CountOfType(1), 2u);
        for (const char* name : {"click", "CLICK", "Click"}) {
            const char* path = sounds.FindPath(name, 1);
            ASSERT_NE(path, nullptr) << name;
            // The stored path has the mask's backslashes and letter case, so it is resolved to the
            // spelling on disk before the comparison.
            EXPECT_EQ(os::ResolvePath(path), replace ? m_modClick : m_baseClick) << name << " replace=" << replace;
        }
        EXPECT_EQ(os::ResolvePath(sounds.FindPath("boom", 1)), m_baseBoom);
        EXPECT_EQ(sounds.FindPath("click", 2), nullptr) << "another tag holds nothing";
        // The stored path keeps the caller's spelling of the folder.
        EXPECT_EQ(std::string(sounds.FindPath("boom", 1)), m_dir.Path() + "\\base\\SFX\\Boom.wav");
    }
}

TEST_F(FileRegistryTest, TagsKeepTheirOrderAndTheAllTypesTagSeesEverything) {
    FileRegistry registry;
    // The tags are added out of order, 4, 2, 2, 9, so the results below come from sorting by tag
    // and not from the order of the calls.
    registry.AddEntry("HULL", "/b/hull4", 4, false);
    registry.AddEntry("HULL", "/b/hull2", 2, false);
    registry.AddEntry("ENGINE", "/b/engine2", 2, false);
    registry.AddEntry("ARMOR", "/b/armor9", 9, false);

    uint32_t tag = 0;
    EXPECT_STREQ(registry.FindPathAnyType("hull", &tag), "/b/hull2");
    EXPECT_EQ(tag, 2u) << "the lowest tag is searched first";
    EXPECT_STREQ(registry.FindPath("HULL", FileRegistry::kAllTypes), "/b/hull2");
    EXPECT_EQ(registry.FindPathAnyType("missing", &tag), nullptr);
    EXPECT_EQ(registry.CountOfType(FileRegistry::kAllTypes), 4u);
    EXPECT_EQ(registry.CountOfType(2), 2u);

    std::vector<std::string> order;
    // The walk goes by tag first and by order of adding within a tag, which puts hull2 before
    // engine2 under tag 2.
    for (auto [it, end] = registry.BeginOfType(FileRegistry::kAllTypes); it != end; ++it) {
        order.push_back(it->second.path);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"/b/hull2", "/b/engine2", "/b/hull4", "/b/armor9"}));

    // Replacing within a tag appends the new entry after the others of that tag.
    registry.AddEntry("HULL", "/mod/hull2", 2, true);
    // The range is fetched after the change, because replacing removed the old HULL entry of tag
    // 2. That leaves engine2 first and the new hull2 behind it.
    auto [first, end] = registry.BeginOfType(2);
    EXPECT_EQ(first->second.path, "/b/engine2");
    EXPECT_EQ(std::next(first)->second.path, "/mod/hull2");
    EXPECT_EQ(registry.CountOfType(4), 1u) << "other tags keep their entry of that name";

    // With names unique across the registry, a replacement may move the name to another tag.
    registry.uniquePerType = false;
    // ARMOR was held under tag 9. With uniquePerType off, the replacement removes it there and
    // adds it under tag 1, where with the flag on both would have stayed.
    registry.AddEntry("ARMOR", "/mod/armor1", 1, true);
    EXPECT_EQ(registry.CountOfType(9), 0u);
    EXPECT_STREQ(registry.FindPathAnyType("armor", &tag), "/mod/armor1");
    EXPECT_EQ(tag, 1u);
    registry.AddEntry("ENGINE", "/mod/engine7", 7, false);
    EXPECT_EQ(registry.CountOfType(7), 0u) << "without replace the first registration anywhere stays";
}

TEST_F(FileRegistryTest, NamesFollowTheFlags) {
    struct Case {
        bool upper;
        bool drop;
        const char* path;
        const char* name; // null: nothing is added
    } cases[] = {
        {true, true, "Data\\Ships\\Scout.shipcfg", "SCOUT"},
        {true, false, "Data/Ships/Scout.shipcfg", "SCOUT.SHIPCFG"},
        {false, true, "Data/Ships/Scout.shipcfg", "Scout"},
        {true, true, "Data/ReadMe", "ReadMe"}, // no extension: the case stays
        {true, true, "Data/archive.tar.gz", "ARCHIVE.TAR"},
        {true, true, "Data/.hidden", nullptr},
    };
    for (const Case& c : cases) {
        FileRegistry registry;
        // The flags shape the name at the moment a file is added, so they have to be set before
        // AddFile. Only the last extension is dropped, which turns archive.tar.gz into
        // ARCHIVE.TAR. For .hidden nothing is left in front of the dot, so AddFile returns false
        // and adds no entry.
        registry.upperCaseNames = c.upper;
        registry.dropExtension = c.drop;
        EXPECT_EQ(registry.AddFile(c.path, false, 1), c.name != nullptr) << c.path;
        if (c.name != nullptr) {
            ASSERT_EQ(registry.CountOfType(1), 1u);
            EXPECT_EQ(registry.BeginOfType(1).first->second.name, c.name) << c.path;
        }
    }
}

TEST_F(FileRegistryTest, MasksThatMatchNothingAreLogged) {
    FileRegistry registry;
    EXPECT_EQ(registry.AddFiles("", false, 1), 0u);
    std::string mask = m_dir.Path() + "\\Base\\Sfx\\*.ogg";
    EXPECT_EQ(registry.AddFiles(mask, false, 1), 0u);
    EXPECT_EQ(registry.AddFiles(m_dir.Path() + "/NoFolder/*.wav", false, 1), 0u);
    std::string log = m_log.Text();
    // The message has to quote the mask as the caller wrote it, backslashes included. For the
    // empty mask and the missing folder only the count of 0 is checked.
    EXPECT_NE(log.find("Debug Message:  No files found matching mask " + mask), std::string::npos) << log;
}

TEST_F(FileRegistryTest, DeletingATypeRemovesItsFilesFromDisk) {
    FileRegistry registry;
    registry.AddFiles(BaseMask(), false, 1);
    // The mod file goes under its own tag, so both click files stay registered and deleting tag 2
    // can be told apart from tag 1.
    registry.AddFiles(ModMask(), false, 2);
    registry.AddEntry("GONE", m_dir / "never-existed.wav", 2, false);
    // Copied before the deletion. The copy has its own entries but refers to the same files, so
    // afterwards it still lists click.WAV, which is gone from disk.
    FileRegistry copy = registry;

    registry.DeleteFilesOfType(2);
    EXPECT_FALSE(os::FileExists(m_modClick));
    EXPECT_TRUE(os::FileExists(m_baseClick));
    EXPECT_EQ(registry.CountOfType(2), 0u) << "an entry whose file could not be deleted goes as well";
    EXPECT_EQ(copy.CountOfType(2), 2u) << "a copy keeps its own entries";

    // Lookups ignore letter case but removal does not. The name was stored as CLICK, so "click"
    // removes nothing.
    registry.RemoveByName("click", 1);
    EXPECT_EQ(registry.CountOfType(1), 2u) << "removal compares names exactly";
    // Removing an entry leaves its file alone, so the deletion of all types below reaches only
    // Boom.wav.
    registry.RemoveByName("CLICK", 1);
    EXPECT_EQ(registry.CountOfType(1), 1u);
    registry.DeleteFilesOfType(FileRegistry::kAllTypes);
    EXPECT_EQ(registry.CountOfType(FileRegistry::kAllTypes), 0u);
    EXPECT_FALSE(os::FileExists(m_baseBoom));
    EXPECT_TRUE(os::FileExists(m_baseClick)) << "its entry was removed before";
}

} // namespace
