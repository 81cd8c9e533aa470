// The game-mode record and its "Game" section image.
#include "Galaxy/GameModeInfo.h"

#include "Foundation/DebugLog.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"

namespace {
// A plain pointer that does not own the record: SetGameModeInfo overwrites it without deleting the
// previous one.
CGameModeInfo* g_gameModeInfo = nullptr;

// Images before this version end after the character id.
constexpr int32_t kVersionCharacterName = 18;

// Gives null for a value outside the four modes, so Save and Load test the result before logging
// it.
const char* ModeText(int32_t mode) {
    switch (mode) {
    case kGameModeNormal:
        return "Game mode is normal.";
    case kGameModeCampaign:
        return "Game mode is campaign.";
    case kGameModeRanked:
        return "game mode is larkmoor.";
    case kGameModeTournament:
        return "game mode is tournament.";
    default:
        return nullptr;
    }
}
} // namespace

CGameModeInfo::CGameModeInfo() = default;

CGameModeInfo::~CGameModeInfo() = default;

void CGameModeInfo::SetMode(int32_t mode) {
    // Stored before the galaxy check, so the mode is kept even when there is no galaxy to load
    // data into.
    m_mode = mode;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    // The argument is not the mode's own value: mode 2 loads data 1, while mode 3 loads data 3.
    switch (mode) {
    case kGameModeNormal:
        galaxy->LoadGameData(0);
        break;
    case kGameModeRanked:
        galaxy->LoadGameData(1);
        break;
    case kGameModeTournament:
        galaxy->LoadGameData(3);
        break;
    default:
        break;
    }
}

uint32_t CGameModeInfo::Save(MemBuffer& buffer) const {
    if (const char* text = ModeText(m_mode)) {
        DebugMessage("Saving: %s", text);
    }
    ImageWriter out(buffer);
    // Load reads the fields in this same order, so a change here needs a matching change and
    // version test there.
    const uint32_t start = out.BeginBlock();
    out.Int(m_mode);
    out.Text(m_userName);
    out.Int(m_characterId);
    out.Text(m_characterName);
    return out.EndBlock(start);
}

bool CGameModeInfo::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    ImageReader in(data, size);
    int32_t mode = 0;
    std::string userName;
    int32_t characterId = 0;
    std::string characterName;
    // Reading stops at the first field that fails, and the locals keep a partial read out of the
    // record.
    bool ok = in.Int(mode) && in.Text(userName) && in.Int(characterId);
    // A version 17 image leaves the local name empty, which then replaces any character name the
    // record held.
    if (ok && version >= kVersionCharacterName) {
        ok = in.Text(characterName);
    }
    // Set on failure too, before the early return.
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    if (!ok) {
        DebugError("Loading: the game mode record is cut short.");
        return false;
    }
    // Assigned directly, since SetMode would also load rule data.
    m_mode = mode;
    m_userName = userName;
    m_characterId = characterId;
    m_characterName = characterName;
    if (const char* text = ModeText(m_mode)) {
        DebugMessage("Loading: %s", text);
    }
    if (m_client != nullptr) {
        m_client->SetUserName(m_userName);
    }
    return true;
}

CGameModeInfo* GetGameModeInfo() {
    return g_gameModeInfo;
}

void SetGameModeInfo(CGameModeInfo* info) {
    g_gameModeInfo = info;
}

bool IsGameInProgress() {
    return g_gameModeInfo != nullptr && g_gameModeInfo->IsInGame();
}

// Tests the mode alone, so it can be true while IsGameInProgress is false.
bool IsLarkmoorGame() {
    return g_gameModeInfo != nullptr && g_gameModeInfo->GetMode() == kGameModeRanked;
}

bool IsTournamentGame() {
    return g_gameModeInfo != nullptr && g_gameModeInfo->GetMode() == kGameModeTournament;
}
