// The client of the online ranking service: it logs the player in, downloads the player's
// characters with their statistics and images, downloads tournament score tables and posts the
// report of a finished ranked game. Each exchange is a short series of XML remote procedure
// calls by HTTP POST; every call but the first is encrypted with the server's RSA key, which the
// first call fetches. Exchanges run on a worker thread (see LarkmoorProcesses.h); the screens
// read the results on the main thread once the exchange has ended.
#pragma once

#include "Galaxy/GameModeInfo.h"
#include "Online/LarkmoorReplies.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HttpPostClient;
class RsaTextEncryptor;
struct GameReportFacts;

// The result of an exchange.
enum LarkmoorResult : int32_t {
    kLarkmoorSuccess = 0,
    kLarkmoorNoConnection = 1,
    kLarkmoorLoginRefused = 2,
    kLarkmoorTokenExpired = 3,
    kLarkmoorNoCharacters = 5,
    kLarkmoorTimeout = 6,
    kLarkmoorUnusableData = 7,
    kLarkmoorInvalidCharacter = 8,
    kLarkmoorNegativeScore = 9,
    kLarkmoorGameExists = 14,
    kLarkmoorDatabaseError = 15,
    kLarkmoorFailure = 16,
    kLarkmoorNoData = 17,
    // The player cancelled the exchange while it ran (no code of the service).
    kLarkmoorCancelled = 18,
};

// The exit code of a worker thread that its process ended after the time limit.
constexpr int32_t kLarkmoorThreadTimedOut = 258;

struct LarkmoorCredentials {
    std::string userName;
    std::string password;
};

// Fills the facts of the game to post; false when there is no game to report.
using GameReportSource = std::function<bool(GameReportFacts&)>;

class LarkmoorClient : public IOnlineAccount {
public:
    // The largest reply taken from the service: character replies carry images.
    static constexpr size_t kDefaultReplyLimit = 8u << 20;
    // Most tournament rows room is made for in advance.
    static constexpr uint32_t kMaxReservedTournamentRows = 1000;

    LarkmoorClient();
    ~LarkmoorClient();
    LarkmoorClient(const LarkmoorClient&) = delete;
    LarkmoorClient& operator=(const LarkmoorClient&) = delete;

    // --- results, read on the main thread after an exchange
    bool HasPlayerData() const { return m_playerDataOk; }
    bool HasCharacters() const { return m_charactersAvailable; }
    // False when no credentials are stored.
    bool GetCredentials(LarkmoorCredentials& credentials) const;
    // A name other than the stored one is taken, the password forgotten and the client counts as
    // holding credentials (so the login screen offers the name).
    void SetUserName(const std::string& userName) override;
    const std::string& GetUserName() const { return m_userName; }
    // The downloaded characters' ids in download order; answers whether the player data are ok.
    bool GetCharacterIds(std::vector<int32_t>& ids) const;
    bool FindCharacter(int32_t id, LarkmoorCharacter& character) const;
    int32_t GetTournamentScoreCount() const { return static_cast<int32_t>(m_tournamentScores.size()); }
    bool GetTournamentScore(int32_t index, LarkmoorTournamentScore& row) const;
    bool HasTournamentData() const { return m_tournamentDataOk; }
    const std::string& GetTournamentCampaign() const { return m_tournamentCampaign; }
    // The result of refreshing the player data after the last successful post.
    int32_t GetRefreshAfterPostResult() const { return m_refreshAfterPostResult; }

    // --- exchanges, on a worker thread; each answers a LarkmoorResult
    int32_t DownloadPlayerData(const LarkmoorCredentials& credentials);
    int32_t DownloadTopTournaments(const std::string& campaign, uint32_t count);
    // Logs in, builds the game report (which also files it) and posts it; a successful post then
    // refreshes the player data. The post's own result is answered: a refresh that fails is
    // logged and kept in GetRefreshAfterPostResult.
    int32_t PostGame(const LarkmoorCredentials& credentials);

    // --- settings
    void SetReportSource(GameReportSource source) { m_reportSource = std::move(source); }
    void SetReplyLimit(size_t bytes) { m_replyLimit = bytes; }
    // Asks a running exchange to stop: the transfer in progress and any wait end at once, and the
    // exchange returns. The request stays until cleared, which an exchange's starter does.
    void RequestStop() { m_stopRequested = true; }
    void ClearStopRequest() { m_stopRequested = false; }
    bool IsStopRequested() const { return m_stopRequested.load(); }

    // --- protocol
    // Network errors, reply codes and internal codes turned into results.
    static int32_t MapResultCode(int32_t code);
    // The request envelope of a method with its data text (no Data element when it is empty).
    static std::string BuildRequest(const std::string& method, const std::string& data);

private:
    // One call: the envelope built, encrypted when there is an encryptor, posted and parsed. 0 with
    // the reply, a network error, or kReplyUnrecognised for a reply that is not XML.
    int32_t Call(const RsaTextEncryptor* encryptor, HttpPostClient& http, const char* method, const std::string& data,
                 LarkmoorReply& reply, std::string* rawReply = nullptr);
    int32_t RequestServerKey(HttpPostClient& http, std::unique_ptr<RsaTextEncryptor>& encryptor);
    // Logs in (with base64 texts when asked; a refused base64 login is tried once in plain text).
    int32_t Login(const RsaTextEncryptor& encryptor, HttpPostClient& http, const LarkmoorCredentials& credentials,
                  bool base64);
    int32_t LoginOnce(const RsaTextEncryptor& encryptor, HttpPostClient& http, const LarkmoorCredentials& credentials,
                      bool base64);
    int32_t RequestCharacters(const RsaTextEncryptor& encryptor, HttpPostClient& http);
    int32_t RequestCharacterData(const RsaTextEncryptor& encryptor, HttpPostClient& http);
    int32_t RequestTopTournaments(const RsaTextEncryptor& encryptor, HttpPostClient& http, const std::string& campaign,
                                  uint32_t count);
    int32_t RequestPostGame(const RsaTextEncryptor& encryptor, HttpPostClient& http, const std::string& report);
    // The server key, then the login with base64 texts.
    int32_t OpenSession(HttpPostClient& http, std::unique_ptr<RsaTextEncryptor>& encryptor,
                        const LarkmoorCredentials& credentials);
    // The exchanges with their internal codes.
    int32_t DownloadPlayerDataCodes(const LarkmoorCredentials& credentials);
    int32_t PostGameCodes(const LarkmoorCredentials& credentials);

    std::unique_ptr<HttpPostClient> MakeHttpClient(const char* urlKey);
    std::string TokenElement() const;
    // Waits between retries; false when a stop was requested.
    bool PauseBeforeRetry();

    bool m_hasCredentials = false;
    std::string m_userName;
    std::string m_password;
    bool m_playerDataOk = false;
    bool m_charactersAvailable = false;
    bool m_tournamentDataOk = false;
    std::string m_tournamentCampaign;
    std::vector<LarkmoorCharacterHeader> m_characterHeaders;
    std::vector<LarkmoorCharacter> m_characters;
    std::vector<LarkmoorTournamentScore> m_tournamentScores;

    // Lives only inside one exchange.
    std::string m_token;
    int32_t m_refreshAfterPostResult = kLarkmoorSuccess;
    GameReportSource m_reportSource;
    size_t m_replyLimit = kDefaultReplyLimit;
    std::atomic<bool> m_stopRequested{false};
};

// The game-mode record's online client; null without a record or a client.
LarkmoorClient* GetGameModeOnlineClient(CGameModeInfo* info);
// Gives the record a new online client, which the record owns; answers it.
LarkmoorClient& AttachOnlineClient(CGameModeInfo& info);
