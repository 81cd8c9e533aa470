// Paths written the game's way resolved on a case-sensitive disk, folders, wildcards and the
// temporary-file helpers.
#include "Platform/Os/Paths.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {
// A folder of its own for each test, so the letter case found on disk is exactly what Touch wrote.
// The destructor removes it with its contents.
class TempTree {
public:
    TempTree() {
        // mkdtemp fills in the six X's in place, so it gets the string's own writable buffer, and
        // root takes the finished name.
        std::string pattern = (fs::temp_directory_path() / "halvane-os-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
    }
    ~TempTree() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Touch(const std::string& relative, const std::string& content = "x") {
        fs::path p = fs::path(root) / relative;
        // An output stream creates no folders, so the parents are made first.
        fs::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the content is on disk when
        // Touch returns.
        std::ofstream(p) << content;
    }
    std::string root;
};
} // namespace

TEST(Paths, ResolvesBackslashesAndLetterCase) {
    TempTree tree;
    tree.Touch("Data/English/TechTree.xml", "tech");
    struct Case {
        std::string asked;
        std::string found;
    } cases[] = {
        {"\\data\\english\\techtree.XML", "/Data/English/TechTree.xml"},
        {"/DATA/English\\TechTree.xml", "/Data/English/TechTree.xml"},
        {"/Data/English/Missing.xml", "/Data/English/Missing.xml"},
        {"/data/NOPE/TechTree.xml", "/Data/NOPE/TechTree.xml"}, // kept as given from the first miss on
    };
    // The root goes before both sides, so a case spells only the part below it. For
    // "/data/NOPE/TechTree.xml", "data" becomes "Data", then NOPE is not found and the rest stays
    // as asked.
    for (const Case& c : cases) {
        EXPECT_EQ(os::ResolvePath(tree.root + c.asked), tree.root + c.found) << c.asked;
    }
    FILE* file = os::OpenFile(tree.root + "\\DATA\\english\\techtree.xml", "rb");
    ASSERT_NE(file, nullptr);
    // Five zeroed bytes with four read leave a terminator for the string comparison.
    char text[5] = {};
    EXPECT_EQ(std::fread(text, 1, 4, file), 4u);
    std::fclose(file);
    EXPECT_STREQ(text, "tech");
    EXPECT_TRUE(os::FileExists(tree.root + "/data/english/TECHTREE.xml"));
    // A folder is not a file, even when its path resolves.
    EXPECT_FALSE(os::FileExists(tree.root + "/data/english"));
    EXPECT_TRUE(os::FolderExists(tree.root + "/data/english"));
}

TEST(Paths, CreatesFoldersAndDeletesFiles) {
    TempTree tree;
    EXPECT_TRUE(os::CreateFolders(tree.root + "\\My Games\\Saves"));
    EXPECT_TRUE(fs::is_directory(tree.root + "/My Games/Saves"));
    // Success here covers a folder that already exists, found without regard to case.
    EXPECT_TRUE(os::CreateFolders(tree.root + "/my games/saves")) << "an existing folder in another case";
    tree.Touch("My Games/Saves/a.sav");
    EXPECT_TRUE(os::DeleteFile(tree.root + "/MY GAMES/saves/A.SAV"));
    EXPECT_FALSE(fs::exists(tree.root + "/My Games/Saves/a.sav"));
    // The file is already gone, so a second delete reports failure.
    EXPECT_FALSE(os::DeleteFile(tree.root + "/My Games/Saves/a.sav"));
}

// The pattern must cover the whole name, without regard to case: "*.xml" refuses
// "TechTree.xml.bak". A "?" takes exactly one character, a "*" any run including none. In "a*b*c"
// against "aXXbYYc" the stars take "XX" and "YY"; without the final c there is no match.
TEST(Paths, WildcardsMatchLikeADirectorySearch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.xml", "TechTree.XML", true},
        {"*.xml", "TechTree.xml.bak", false},
        {"C0*.png", "c017.png", true},
        {"C0*.png", "C1.png", false},
        {"?.str", "a.str", true},
        {"?.str", "ab.str", false},
        {"*", "", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
}

TEST(Paths, ListsFoldersInByteOrder) {
    TempTree tree;
    for (const char* name : {"b.xml", "A.xml", "c.txt", "a2.XML"}) {
        tree.Touch(std::string("Data/") + name);
    }
    // A folder whose name fits the pattern must be missing from the file list and present in the
    // folder list.
    fs::create_directories(tree.root + "/Data/sub.xml");
    auto files = os::FindFiles(tree.root + "\\data\\*.xml");
    // Capitals sort before small letters: 'A' is 65, 'a' 97 and 'b' 98, so "A.xml" precedes
    // "a2.XML".
    EXPECT_EQ(files, (std::vector<std::string>{"A.xml", "a2.XML", "b.xml"}));
    auto folders = os::ListFolder(tree.root + "/Data", "*", os::ListKind::Folders);
    EXPECT_EQ(folders, (std::vector<std::string>{"sub.xml"}));
    EXPECT_TRUE(os::FindFiles(tree.root + "/absent/*.xml").empty());
}

TEST(Paths, UserFolderFollowsTheEnvironment) {
    ::setenv("HALVANE_DOCUMENTS_DIR", "/tmp/docs", 1);
    ::unsetenv("HALVANE_USER_DIR");
    EXPECT_EQ(os::DocumentsFolder(), "/tmp/docs");
    // With no user folder set, the path is built below the documents folder.
    EXPECT_EQ(os::UserFolder(), "/tmp/docs/My Games/XR2VelmoraOssen");
    ::setenv("HALVANE_USER_DIR", "/tmp/user", 1);
    // The user variable wins although the documents variable is still set. Both are unset at the
    // end because the environment is shared by the whole process.
    EXPECT_EQ(os::UserFolder(), "/tmp/user");
    ::unsetenv("HALVANE_USER_DIR");
    ::unsetenv("HALVANE_DOCUMENTS_DIR");
}

namespace {

TEST(Paths, MixedCaseBackslashPathFindsTheFileOnDisk) {
    testutil::TempDir dir;
    std::string real = dir.Write("Data/Sfx/Click.WAV", "RIFF");
    std::string asWritten = dir.Path() + "\\data\\SFX\\click.wav";
    EXPECT_EQ(os::ResolvePath(asWritten), real);
    EXPECT_TRUE(os::FileExists(asWritten));
    FILE* file = os::OpenFile(asWritten, "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The size is that of the four bytes of "RIFF"; a missing file answers -1 below, which keeps
    // it apart from an empty one.
    EXPECT_EQ(os::FileSize(asWritten), 4);
    // A missing file keeps the rest of its path as given below the folders that were found.
    EXPECT_EQ(os::ResolvePath(dir.Path() + "\\DATA\\sfx\\New.wav"), dir.Path() + "/Data/Sfx/New.wav");
    EXPECT_EQ(os::FileSize(dir.Path() + "/Data/Sfx/New.wav"), -1);
}

// The path is cut at its last separator of either kind, which is dropped unless it is the root
// itself. A bare name answers ".".
TEST(Paths, FolderOfPath) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"Data\\Sfx\\Click.wav", "Data\\Sfx"}, {"a/b/c.txt", "a/b"}, {"c.txt", "."}, {"/c.txt", "/"}, {"a\\", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::FolderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(Paths, UniqueFilesAreDistinctAndRenameReplaces) {
    testutil::TempDir dir;
    std::set<std::string> names;
    // The files stay in place, so each call has to find a name not yet taken.
    for (int i = 0; i < 5; ++i) {
        std::string path = os::CreateUniqueFile(dir.Path(), "tmp-", ".tmp");
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(os::FileExists(path));
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        names.insert(path);
    }
    // The set drops duplicates, so five entries prove five different names.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_TRUE(os::CreateUniqueFile(dir / "missing", "x", "").empty());

    std::string target = dir.Write("Target.txt", "old");
    std::string source = dir.Write("source.txt", "new");
    EXPECT_TRUE(os::RenameFile(source, dir / "TARGET.TXT"));
    // Read under its old spelling, the target holds the new text: the rename replaced "Target.txt"
    // and did not add a "TARGET.TXT" beside it.
    EXPECT_EQ(testutil::TempDir::Read(target), "new");
    EXPECT_FALSE(os::FileExists(source));
}

} // namespace
