// The game-mode record: what kind of game is set up or played (normal, campaign, ranked online,
// tournament), whether one is in progress, and the online account and character the player uses.
// It owns the online ranking client, which the online library attaches (the model knows of it only
// the account name it hands on after a load). The saved game keeps it as its "Game" section.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MemBuffer;

// What the record asks of the online client it owns.
class IOnlineAccount {
public:
    virtual ~IOnlineAccount() = default;
    // The account name a loaded game brings.
    virtual void SetUserName(const std::string& userName) = 0;
};

enum GameMode : int32_t {
    kGameModeNormal = 0,
    kGameModeCampaign = 1,
    kGameModeRanked = 2,
    kGameModeTournament = 3,
};

class CGameModeInfo {
public:
    CGameModeInfo();
    ~CGameModeInfo();
    CGameModeInfo(const CGameModeInfo&) = delete;
    CGameModeInfo& operator=(const CGameModeInfo&) = delete;

    // Stores the mode; with a galaxy the rule data of that kind of game is loaded (a campaign
    // keeps what is loaded).
    void SetMode(int32_t mode);
    // Stores the mode alone: for a loaded game, which brings its own rule data.
    void SetModeWithoutData(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    void SetInGame(bool inGame) { m_inGame = inGame; }
    bool IsInGame() const { return m_inGame; }
    // Whether play is paused (the pause key, and between the reset for a new game and the opening
    // of its game screen). Not part of the saved image.
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    void SetUserName(const std::string& name) { m_userName = name; }
    const std::string& GetUserName() const { return m_userName; }
    void SetCharacterName(const std::string& name) { m_characterName = name; }
    std::string GetCharacterName() const { return m_characterName; }
    void SetCharacterId(int32_t id) { m_characterId = id; }
    int32_t GetCharacterId() const { return m_characterId; }
    // The online client the record owns; null until one is attached.
    IOnlineAccount* GetClient() { return m_client.get(); }
    void SetClient(std::unique_ptr<IOnlineAccount> client) { m_client = std::move(client); }

    // Appends the "Game" section image as a length-prefixed chunk; answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads the image (the bytes after its length word) of a saved game of that version; stores
    // the bytes read. The user name is handed to the client. False when cut short.
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

private:
    bool m_inGame = false;
    bool m_paused = false;
    int32_t m_mode = kGameModeNormal;
    std::unique_ptr<IOnlineAccount> m_client;
    std::string m_userName;
    std::string m_characterName;
    int32_t m_characterId = 0;
};

// The one record of the run (null before the shell makes it and after shutdown).
CGameModeInfo* GetGameModeInfo();
void SetGameModeInfo(CGameModeInfo* info);
// False without a record.
bool IsGameInProgress();
bool IsLarkmoorGame();
bool IsTournamentGame();
