/*
 * Checks where the game's folders come from, both with a settings store behind them and without
 * one. The fixture points the registry file and the user folder variable into a temporary folder
 * before each test and undoes this afterwards, so the machine's own settings stay out of play. One
 * test writes the install entries first and then asks RegistryGameFolders, which also creates
 * folders and saves a preference; the other uses the default folders and expects an untouched
 * disk.
 */
#include "Rules/RegistryGameFolders.h"

#include "Core/ModelHooks.h"
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "LogCapture.h"
#include "Platform/Os/Paths.h"
#include "Platform/Os/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kInstallKey = "SOFTWARE\\Quillon\\Corvath.net\\Vekran2";

// The settings store and the user folder pointed into a temporary folder.
class RegistryGameFoldersFixture : public ::testing::Test {
protected:
    void SetUp() override {
        os::testing::SetRegistryFile(folder.File("registry.ini"));
        const char* previous = std::getenv("HALVANE_USER_DIR");
        // Copied at once, because the setenv call below may invalidate the pointer that getenv
        // returned. An unset variable is kept as an empty text, which TearDown takes as the sign
        // to unset it again.
        m_previousUserDir = previous ? previous : "";
        ::setenv("HALVANE_USER_DIR", folder.File("user").c_str(), 1);
    }
    void TearDown() override {
        if (m_previousUserDir.empty()) {
            ::unsetenv("HALVANE_USER_DIR");
        } else {
            ::setenv("HALVANE_USER_DIR", m_previousUserDir.c_str(), 1);
        }
        os::testing::SetRegistryFile("");
    }

    // As a member it is created before SetUp and removed after TearDown, so the redirected paths
    // are valid for the whole test.
    TempFolder folder;

private:
    std::string m_previousUserDir;
};

} // namespace

// The program's folders follow the settings store and make the user and mod folders ready.
TEST_F(RegistryGameFoldersFixture, FoldersComeFromTheSettingsStoreAndAreMadeReady) {
    const std::string base = folder.File("install");
    ASSERT_TRUE(os::RegistryCreateKey(os::RegistryRoot::LocalMachine, kInstallKey));
    ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, kInstallKey, "Path", base));
    // No data folders exist for this language, so the stored value is passed over and English is
    // answered.
    ASSERT_TRUE(os::RegistryWriteString(os::RegistryRoot::LocalMachine, kInstallKey, "Language", "Vodadoda"));

    RegistryGameFolders folders;
    ModelServices record;
    record.folders = &folders;
    // Installs the record for this scope. It is declared after the folders and the record, so it
    // is destroyed before them.
    ScopedModelServices services{record};
    EXPECT_EQ(&GameFolders(), &folders);
    EXPECT_EQ(folders.GetBaseGamePath(), base);
    EXPECT_EQ(folders.GetLanguage(), "English") << "a language without its data folders is not taken";

    const std::string user = folders.GetUserGameFolder();
    EXPECT_EQ(user, folder.File("user"));
    for (const char* sub : {"Larkmoor", "CustomMaps", "Backup"}) {
        EXPECT_TRUE(std::filesystem::is_directory(user + "/" + sub)) << sub;
    }

    const std::string mod = folders.GetModFolder();
    EXPECT_EQ(mod, base + "\\Mods\\Default");
    EXPECT_TRUE(os::FolderExists(mod + "\\Data\\Techs"));
    EXPECT_TRUE(os::FolderExists(mod + "\\Gfx\\Terrain"));
    // Opens the file separately, which proves that the mod folder has reached the disk and not
    // just the memory of the folders object.
    IniSettings written(user + "/Prefs.ini");
    EXPECT_EQ(written.GetString("GameOptions", "ModsDir", ""), mod)
        << "the chosen mod folder is kept in the preferences";
    EXPECT_EQ(folders.GetShipDesignFolder(), user + "\\ships");
}

// Without the shell's folders the model answers the standard relative folders and writes nothing.
TEST_F(RegistryGameFoldersFixture, DefaultFoldersTouchNoDisk) {
    // An empty record names no folders, so GameFolders answers with the defaults.
    ScopedModelServices services{ModelServices{}};
    IGameFolders& folders = GameFolders();
    EXPECT_EQ(folders.GetBaseGamePath(), "..");
    EXPECT_EQ(folders.GetLanguageDataFolder(), "./Data/English/");
    for (const std::string& path :
         {folders.GetUserGameFolder(), folders.GetModFolder(), folders.GetShipDesignFolder(),
          folders.GetShipTemplateFolder(), folders.GetUserShipStyleFolder(), folders.GetCustomRaceFilePath("Zerar")}) {
        EXPECT_EQ(path, "");
    }
    EXPECT_FALSE(folders.Preferences().SetInt("GameOptions", "EnableMods", 1)) << "preferences are kept in memory";
    EXPECT_FALSE(folders.ModsEnabled());
    // The variable still points to this folder, so it would exist if one of the calls above had
    // created it.
    EXPECT_FALSE(std::filesystem::exists(folder.File("user")));
}
