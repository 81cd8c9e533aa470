// The processes that carry the program into a game and between games: the game screens made once,
// a galaxy built in the background while the player still chooses, the built galaxy turned into a
// running game, all of it at once from the preferences (quick start), and loading and saving.
#pragma once

#include "Foundation/Process.h"

#include <cstdint>
#include <string>

constexpr int32_t kGameInitializeProcessType = 3;
constexpr int32_t kNewGameProcessType = 13;
constexpr int32_t kLoadGameProcessType = 14;
constexpr int32_t kSaveGameProcessType = 15;

class CGameInitializeProcess : public CProcess {
public:
    CGameInitializeProcess() : CProcess(kGameInitializeProcessType) {}
    void OnUpdate(int32_t elapsedMs) override;
};

class CCreateGalaxyProcess : public CProcess {
public:
    CCreateGalaxyProcess() : CProcess(kNewGameProcessType) {}
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;

private:
    uint32_t m_waitCounter = 0;
};

// The processes that show the loading screen close it as they end.
class CLoadingScreenProcess : public CProcess {
public:
    using CProcess::CProcess;
    void Kill() override;
};

class CCreateNewGameProcess : public CLoadingScreenProcess {
public:
    CCreateNewGameProcess() : CLoadingScreenProcess(kNewGameProcessType) {}
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
};

class CQuickCreateNewGameProcess : public CProcess {
public:
    CQuickCreateNewGameProcess() : CProcess(kNewGameProcessType) {}
    void OnUpdate(int32_t elapsedMs) override;
};

class CLoadGameProcess : public CLoadingScreenProcess {
public:
    // The music turns to event music and fades as soon as a load is asked for.
    CLoadGameProcess();
    // A null folder empties the stored one; a null name means the autosave.
    void SetArguments(const char* folder, const char* name);
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetFileName() const { return m_name; }

private:
    std::string m_name;
    std::string m_folder;
};

class CSaveGameProcess : public CLoadingScreenProcess {
public:
    CSaveGameProcess() : CLoadingScreenProcess(kSaveGameProcessType) {}
    // A null name saves as the autosave, whatever the flag passed.
    void SetArguments(const char* folder, const char* name, int32_t autosave);
    void OnInitialize() override;
    void OnUpdate(int32_t elapsedMs) override;
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetFileName() const { return m_name; }
    int32_t IsAutosave() const { return m_autosave; }

private:
    std::string m_name;
    std::string m_folder;
    int32_t m_autosave = 0;
};

// Reads the quick start's galaxy, race and opponent choices from the preferences into the setup.
struct NewGameSetup;
void ReadQuickStartSetup(NewGameSetup& setup);
