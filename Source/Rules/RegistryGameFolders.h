// The program's folders: the install path and language from the settings store, the
// preferences file and the mod folder in the user's game folder, which it creates with its
// standard subfolders. The shell installs these in the services record; the loader tests that
// check the folder logic install them too.
#pragma once

#include "Core/ModelHooks.h"

#include <memory>
#include <string>

class RegistryGameFolders : public IGameFolders {
public:
    RegistryGameFolders();
    ~RegistryGameFolders() override;

    // The installation's key in the settings store.
    static const char* GetRegistryKey();
    // "<user folder>\Prefs.ini".
    std::string GetPrefsPath();
    // The first expansion's user folder name, with which stored paths of that folder are recognised.
    static std::string GetPreviousUserFolderName();

    IniSettings& Preferences() override;
    std::string GetBaseGamePath() override;
    std::string GetLanguage() override;
    std::string GetUserGameFolder() override;
    std::string GetModFolder() override;
    // The next GetModFolder reads GameOptions/ModsDir again (the mods browser changed it).
    void ForgetModFolder() { m_modFolderBuilt = false; }
    // "<user folder>\ships", or "<user folder>\Larkmoor\ships" in ranked online and tournament games.
    std::string GetShipDesignFolder() override;
    std::string GetShipTemplateFolder() override;
    // "<user folder>\ShipStyles" (GetShipStyleFolder).
    std::string GetUserShipStyleFolder() override;
    std::string GetShipStyleFolder() { return GetUserShipStyleFolder(); }
    // Whether the language was set to another than English (and its folders exist).
    bool IsNonEnglish() { return GetLanguage() != "English"; }

private:
    std::unique_ptr<IniSettings> m_preferences;
    std::string m_baseGamePath;
    std::string m_language;
    std::string m_modFolder;
    std::string m_userFolder;
    bool m_modFolderBuilt = false;
};

// Makes the mod folder ready: creates it with its standard subfolders and writes a default mod
// description when it has none.
void PrepareModFolder(const std::string& folder);
// The mod folder of GameOptions/ModsDir (the base game's "Mods\Default" when empty, then stored),
// made ready with its tree. Empty (logged) when the stored folder is longer than a path may be.
std::string BuildModFolderTree(IniSettings& preferences, const std::string& baseGamePath);

// The longest folder path the preferences may name.
constexpr size_t kMaxFolderPath = 260;
