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

    IniSettings& Preferences() override;
    std::string GetBaseGamePath() override;
    std::string GetLanguage() override;
    std::string GetUserGameFolder() override;
    std::string GetModFolder() override;

private:
    std::unique_ptr<IniSettings> m_preferences;
    std::string m_baseGamePath;
    std::string m_language;
    std::string m_modFolder;
    std::string m_userFolder;
};

// Makes the mod folder ready: creates it with its standard subfolders and writes a default mod
// description when it has none.
void PrepareModFolder(const std::string& folder);
