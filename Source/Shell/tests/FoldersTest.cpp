// The folders: the mod folder tree, ship folders by game mode, the settings store's key.
#include "ShellTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Rules/RegistryGameFolders.h"
#include "Shell/Preferences.h"
#include "Platform/Os/RegistryStore.h"
#include "Shell/TavarinAppHooks.h"

#include <filesystem>

namespace {

// Checks how folder paths follow from the settings file, the game mode and the registry, and that
// the folders appear on disk. ModeFolders answers the virtual GetGameMode from a plain field, so a
// test can switch the mode of one object between calls. The tests work inside UserFolder(); those
// that depend on relative paths change the process's current folder and put it back at the end.
class ModeFolders : public RegistryGameFolders {
public:
    int32_t mode = 0;
    int32_t GetGameMode() override { return mode; }
};

TEST_F(ShellTest, AnEmptyModsDirIsReplacedByTheBaseGamesDefaultAndStored) {
    IniSettings prefs(UserFolder() + "/Prefs.ini");
    std::string folder = BuildModFolderTree(prefs, UserFolder() + "/base");
    EXPECT_EQ(folder, UserFolder() + "/base\\Mods\\Default");
    // Read through a second IniSettings, which shows that the value reached the file and is not
    // merely held by prefs.
    EXPECT_EQ(IniSettings(UserFolder() + "/Prefs.ini").GetString("GameOptions", "ModsDir", ""), folder);
    for (const char* sub : {"Data/Techs", "Data/Campaigns", "Gfx/Improvements/query", "Movies/techs", "Event Music"}) {
        EXPECT_TRUE(std::filesystem::is_directory(UserFolder() + "/base/Mods/Default/" + sub)) << sub;
    }
    EXPECT_TRUE(std::filesystem::exists(UserFolder() + "/base/Mods/Default/ModDescription.xml"));
}

TEST_F(ShellTest, AModsDirLongerThanAPathIsRefusedNotCut) {
    IniSettings prefs(UserFolder() + "/Prefs.ini");
    std::string tooLong = UserFolder() + "/" + std::string(300, 'm');
    prefs.SetString("GameOptions", "ModsDir", tooLong);
    // Empty means refused. An overlong setting is not replaced by the default folder, as an empty
    // one is.
    EXPECT_EQ(BuildModFolderTree(prefs, ".."), "");
    // Nothing is made under the cut name either.
    EXPECT_FALSE(std::filesystem::exists(tooLong.substr(0, kMaxFolderPath)));
    EXPECT_TRUE(m_log.Contains("not used"));
}

TEST_F(ShellTest, ShipFoldersFollowTheGameMode) {
    ModeFolders folders;
    const std::string user = folders.GetUserGameFolder();
    EXPECT_EQ(user, UserFolder());
    EXPECT_EQ(folders.GetShipDesignFolder(), user + "\\ships");
    // The mode is asked on each call, so the same object now answers with another design folder;
    // modes 2 and 3 share it.
    folders.mode = 2;
    EXPECT_EQ(folders.GetShipDesignFolder(), user + "\\Larkmoor\\ships");
    folders.mode = 3;
    EXPECT_EQ(folders.GetShipDesignFolder(), user + "\\Larkmoor\\ships");
    // The mode is still 3 here: templates, styles and preferences stay directly under the user
    // folder, and only the design folder moves.
    EXPECT_EQ(folders.GetShipTemplateFolder(), user + "\\shiptemplates");
    EXPECT_EQ(folders.GetShipStyleFolder(), user + "\\ShipStyles");
    EXPECT_EQ(folders.GetPrefsPath(), user + "\\Prefs.ini");
    EXPECT_EQ(GetPrefsPath(), user + "\\Prefs.ini");
    EXPECT_EQ(RegistryGameFolders::GetPreviousUserFolderName(), "\\XR2VornOriel");
    EXPECT_STREQ(RegistryGameFolders::GetRegistryKey(), "SOFTWARE\\Quillon\\Corvath.net\\Vekran2");
    // Without a registry key the base game is the parent folder.
    EXPECT_EQ(folders.GetFirstExpansionPath(), "..\\VornOriel");
    for (const char* sub : {"Larkmoor", "CustomMaps", "Backup"}) {
        EXPECT_TRUE(std::filesystem::is_directory(user + "/" + sub)) << sub;
    }
}

TEST_F(ShellTest, ShellAccessorsAnswerFromTheShellsState) {
    // The flag tells where counting starts: index 0 with true and index 1 with false both give
    // 'A'.
    EXPECT_EQ(LetterForIndex(0, true), 'A');
    EXPECT_EQ(LetterForIndex(1, false), 'A');
    EXPECT_EQ(GameAppHooks().GetDevice(), nullptr);
    // The start directory must not follow the current one, so it is read before and after a move
    // to another folder.
    std::string start = GameAppHooks().GetStartDirectory();
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(UserFolder());
    EXPECT_EQ(GameAppHooks().GetStartDirectory(), start);
    std::filesystem::current_path(here);
    MakeDevice();
    EXPECT_NE(GameAppHooks().GetDevice(), nullptr);
    EXPECT_EQ(GameAppHooks().GetScreenSize().width, kWidth);
    EXPECT_EQ(GameAppHooks().GetSampleRate(), 44100u);
    EXPECT_EQ(GetWindowTitle(), "Vekran2 v1.91 Velmora of the Ossen ");
}

} // namespace

namespace {

TEST_F(ShellTest, TheRegistryLanguageMustBeAPlainFolderNameWithBothDataFolders) {
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(UserFolder());
    // French gets both data folders, German only the first, so German falls back to English.
    for (const char* folder : {"Data/French", "LarkmoorData/French", "Data/German"}) {
        std::filesystem::create_directories(folder);
    }
    struct Case {
        const char* registry;
        const char* language;
    };
    const Case cases[] = {
        {"French", "French"},
        // A name that climbs through folders names the same folders but is no plain name.
        {"French/../French", "English"},
        // Its data folder exists but not its online data folder.
        {"German", "English"},
        {"", "English"},
    };
    // The key is made once; each round then overwrites its Language value.
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, RegistryGameFolders::GetRegistryKey()));
    for (const Case& c : cases) {
        ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, RegistryGameFolders::GetRegistryKey(),
                                            "Language", c.registry));
        // A new object for each case, so that no language kept from an earlier round can answer.
        RegistryGameFolders folders;
        EXPECT_EQ(folders.GetLanguage(), c.language) << c.registry;
        // Must agree with the language chosen, not the one asked for: a refused "German" counts as
        // English.
        EXPECT_EQ(folders.IsNonEnglish(), std::string(c.language) != "English") << c.registry;
    }
    // The current folder belongs to the whole process, so later tests would otherwise run from the
    // user folder.
    std::filesystem::current_path(here);
}

} // namespace
