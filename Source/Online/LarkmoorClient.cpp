// The ranking service's requests and the three exchanges built from them.
#include "Online/LarkmoorClient.h"

#include "Foundation/DebugLog.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Online/GameReport.h"
#include "Online/HttpPostClient.h"
#include "Online/OnlineHooks.h"
#include "Online/RsaTextEncryptor.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Paths.h"

#include <algorithm>

namespace {
// The separator between the encrypted pieces of a request.
constexpr char kPieceSeparator = '|';
// Retries of a failed request within an exchange, and the pause before each.
constexpr int kRequestRetries = 2;
constexpr uint32_t kRetryPauseMs = 100;
// Most of a raw reply the debug log gets.
constexpr size_t kMaxLoggedReply = 4096;

// A reply of exactly 4096 bytes is logged whole; a longer one is cut to its first 4096 bytes and
// marked with three dots.
std::string Logged(const std::string& reply) {
    return reply.size() > kMaxLoggedReply ? reply.substr(0, kMaxLoggedReply) + "..." : reply;
}

// Text inside an element: the characters XML gives a meaning to are escaped.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each input character is looked at once, so the ampersands of the added entities are not
        // escaped again. Quotes pass unchanged, which suits element text but would not do inside
        // an attribute value.
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// A character data section holding the text: a "]]>" inside it is split over two sections, so
// the text reads back unchanged and cannot close the section early.
std::string CdataSection(const std::string& text) {
    std::string out = "<![CDATA[";
    size_t start = 0;
    for (size_t end = text.find("]]>"); end != std::string::npos; end = text.find("]]>", start)) {
        // The cut falls between the brackets and the closing angle. For a]]>b the match is at 1,
        // so the first section takes the three characters a]] and start moves to 3, leaving >b for
        // the next section.
        out.append(text, start, end + 2 - start).append("]]><![CDATA[");
        start = end + 2;
    }
    out.append(text, start, std::string::npos).append("]]>");
    return out;
}

// Keeps the login token from outliving its exchange.
class TokenScope {
public:
    // The token is cleared on entry and again on each way out, early returns included. Only a
    // reference is held, so the string has to outlive the scope.
    explicit TokenScope(std::string& token) : m_token(token) { m_token.clear(); }
    ~TokenScope() { m_token.clear(); }
    TokenScope(const TokenScope&) = delete;
    TokenScope& operator=(const TokenScope&) = delete;

private:
    std::string& m_token;
};
} // namespace

LarkmoorClient::LarkmoorClient() = default;
LarkmoorClient::~LarkmoorClient() = default;

// ---------------------------------------------------------------------------------------------
// Results

bool LarkmoorClient::GetCredentials(LarkmoorCredentials& credentials) const {
    // The caller's structure is left untouched when nothing is stored.
    if (!m_hasCredentials) {
        return false;
    }
    credentials.userName = m_userName;
    credentials.password = m_password;
    return true;
}

void LarkmoorClient::SetUserName(const std::string& userName) {
    // Setting the stored name again must not cost the player the password, so nothing changes
    // here, not even m_hasCredentials after a failed login.
    if (userName == m_userName) {
        return;
    }
    m_userName = userName;
    m_password.clear();
    m_hasCredentials = true;
}

bool LarkmoorClient::GetCharacterIds(std::vector<int32_t>& ids) const {
    ids.clear();
    for (const LarkmoorCharacter& character : m_characters) {
        ids.push_back(character.id);
    }
    // The ids are filled in whatever the answer is, so a caller has to check it: after a failed
    // download the list may hold characters while the data do not count as ok.
    return m_playerDataOk;
}

bool LarkmoorClient::FindCharacter(int32_t id, LarkmoorCharacter& character) const {
    auto found = std::find_if(m_characters.begin(), m_characters.end(),
                              [id](const LarkmoorCharacter& candidate) { return candidate.id == id; });
    if (found == m_characters.end()) {
        return false;
    }
    character = *found;
    return true;
}

bool LarkmoorClient::GetTournamentScore(int32_t index, LarkmoorTournamentScore& row) const {
    // The sign is tested before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= GetTournamentScoreCount()) {
        return false;
    }
    row = m_tournamentScores[static_cast<size_t>(index)];
    return true;
}

// ---------------------------------------------------------------------------------------------
// Protocol

int32_t LarkmoorClient::MapResultCode(int32_t code) {
    // Network errors, reply codes and a thread's exit code all arrive in one int32_t. The network
    // range is tested first, and the sign test keeps negative codes out of the unsigned cast.
    if (code >= 0 && net::IsNetworkError(static_cast<uint32_t>(code))) {
        return kLarkmoorNoConnection;
    }
    switch (code) {
    case kReplyOk:
        return kLarkmoorSuccess;
    case kReplyNoMatch:
        return kLarkmoorLoginRefused;
    case kReplyBadToken:
        return kLarkmoorTokenExpired;
    case kReplyNoCharacters:
        return kLarkmoorNoCharacters;
    // This is a worker thread's exit code and not something a reply carries, so an exit code can
    // be put through the same mapping.
    case kLarkmoorThreadTimedOut:
        return kLarkmoorTimeout;
    case kReplyUnusableData:
        return kLarkmoorUnusableData;
    case kReplyInvalidCharacter:
        return kLarkmoorInvalidCharacter;
    case kReplyScoreLessThanZero:
        return kLarkmoorNegativeScore;
    case kReplyGameExists:
        return kLarkmoorGameExists;
    case kReplyErrorInsertingGame:
        return kLarkmoorDatabaseError;
    case kReplyNoData:
        return kLarkmoorNoData;
    // kReplyUnrecognised and kReplyNoGameReport have no case of their own, so they reach the
    // caller as the general failure.
    default:
        return kLarkmoorFailure;
    }
}

// Both texts go in exactly as given, with no escaping and no conversion to the character set the
// prolog names. The data must therefore be finished XML already; text from outside goes through
// XmlEscaped or CdataSection first.
std::string LarkmoorClient::BuildRequest(const std::string& method, const std::string& data) {
    std::string request = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RpcRequest><RpcMethod>";
    request += method;
    request += "</RpcMethod>";
    if (!data.empty()) {
        request += "<Data>";
        request += data;
        request += "</Data>";
    }
    request += "</RpcRequest>";
    return request;
}

// Answers a client even when the address is missing or cannot be split, so callers use the pointer
// without a null test. The problem is logged here, and the exchange then ends with the error of
// its first Post.
std::unique_ptr<HttpPostClient> LarkmoorClient::MakeHttpClient(const char* urlKey) {
    const char* url = GameStrings().GetString("LarkmoorURLs", urlKey, true, false);
    if (url == nullptr || *url == '\0') {
        DebugError("LarkmoorClient: the string table \"LarkmoorURLs\" has no address \"%s\".", urlKey);
    }
    auto http = std::make_unique<HttpPostClient>(OnlineHooks().GetAppName(), url ? url : "");
    if (url != nullptr && *url != '\0' && http->GetHostName().empty()) {
        DebugError("LarkmoorClient: the address \"%s\" of \"%s\" is not an http or https address.", url, urlKey);
    }
    http->SetReplyLimit(m_replyLimit);
    // The HTTP client keeps a pointer to this object's flag, which is how RequestStop reaches a
    // transfer in progress. It must not outlive this object; the exchanges hold it in a local
    // pointer.
    http->SetCancelFlag(&m_stopRequested);
    return http;
}

// The token is text the server sent, so it is escaped before it is placed in XML again.
std::string LarkmoorClient::TokenElement() const {
    return "<token>" + XmlEscaped(m_token) + "</token>";
}

bool LarkmoorClient::PauseBeforeRetry() {
    constexpr uint32_t kStepMs = 10;
    // The pause is slept in short steps so that a stop is noticed early: 100 ms in steps of 10
    // gives ten checks, and the return below checks once more after the last sleep.
    for (uint32_t waited = 0; waited < kRetryPauseMs; waited += kStepMs) {
        if (IsStopRequested()) {
            return false;
        }
        os::Sleep(kStepMs);
    }
    return !IsStopRequested();
}

// kReplyOk means only that a reply came and was parsed. The service may still have refused the
// request, so callers test reply.succeeded as well and take the service's code from
// reply.dataText.
int32_t LarkmoorClient::Call(const RsaTextEncryptor* encryptor, HttpPostClient& http, const char* method,
                             const std::string& data, LarkmoorReply& reply, std::string* rawReply) {
    std::string envelope = BuildRequest(method, data);
    std::string body;
    if (encryptor == nullptr) {
        body = std::move(envelope);
    } else if (!encryptor->Encrypt(body, envelope, kPieceSeparator)) {
        DebugError("LarkmoorClient: the %s request could not be encrypted.", method);
        // A request that cannot be encrypted is given up here and does not go out in clear.
        return kReplyUnusableData;
    }
    std::string raw;
    uint32_t error = http.Post(body, raw);
    if (error != net::kOk) {
        DebugMessage("LarkmoorClient: %s failed: %s (%u).", method, net::ErrorText(error), error);
        return static_cast<int32_t>(error);
    }
    bool parsed = ParseLarkmoorReply(raw, reply);
    if (!parsed) {
        DebugError("LarkmoorClient: the reply to %s is not XML:\n%s", method, Logged(raw).c_str());
    }
    // The raw text is handed over even when it did not parse, so that RequestServerKey can log it.
    // It is moved away, so any use of raw belongs above this point.
    if (rawReply != nullptr) {
        *rawReply = std::move(raw);
    }
    return parsed ? kReplyOk : kReplyUnrecognised;
}

// ---------------------------------------------------------------------------------------------
// Requests

int32_t LarkmoorClient::RequestServerKey(HttpPostClient& http, std::unique_ptr<RsaTextEncryptor>& encryptor) {
    // The encryptor is set exactly when the answer is kReplyOk; every other way out leaves it
    // null. Callers rely on this and dereference it after checking the code alone.
    encryptor.reset();
    LarkmoorReply reply;
    std::string raw;
    int32_t code = Call(nullptr, http, "InitRequestData", std::string(), reply, &raw);
    // A reply that is not XML goes on to the end of the method, where its text is logged and the
    // answer becomes kReplyUnusableData. Other failures of the call are passed back as they are.
    if (code != kReplyOk && code != kReplyUnrecognised) {
        return code;
    }
    std::string modulus;
    std::string exponent;
    if (code == kReplyOk && reply.succeeded && SplitServerKey(reply.dataText, modulus, exponent)) {
        encryptor = std::make_unique<RsaTextEncryptor>(modulus, exponent);
        if (encryptor->IsValid()) {
            return kReplyOk;
        }
        // A key text may split into two parts and still not give a usable key, so the object is
        // dropped again before the failure is answered.
        encryptor.reset();
    }
    DebugMessage("getServerEncryptionKey:\nLarkmoor Server Error:\n%s", Logged(raw).c_str());
    return kReplyUnusableData;
}

int32_t LarkmoorClient::LoginOnce(const RsaTextEncryptor& encryptor, HttpPostClient& http,
                                  const LarkmoorCredentials& credentials, bool base64) {
    m_token.clear();
    std::string data;
    // Base64 output is plain ASCII whatever bytes the name and password hold, so the declared
    // character set cannot affect it. The attribute tells the server which form it is reading.
    if (base64) {
        data = "<u base64=\"1\">" +
               CdataSection(Base64EncodeBytes(credentials.userName.data(), credentials.userName.size())) +
               "</u><p base64=\"1\">" +
               CdataSection(Base64EncodeBytes(credentials.password.data(), credentials.password.size())) + "</p>";
    } else {
        data = "<u>" + CdataSection(credentials.userName) + "</u><p>" + CdataSection(credentials.password) + "</p>";
    }
    LarkmoorReply reply;
    int32_t code = Call(&encryptor, http, "LarkmoorLogin", data, reply);
    if (code == kReplyOk && reply.succeeded) {
        // The token and the credentials are stored together, and only after the service has
        // accepted them. The later calls send this token, and PostGameCodes logs in again with the
        // stored name and password for its refresh.
        m_token = reply.dataText;
        m_userName = credentials.userName;
        m_password = credentials.password;
        m_hasCredentials = true;
        return kReplyOk;
    }
    // A failure of any kind, a lost connection included, makes GetCredentials answer false, though
    // the name and password of the last good login stay in their members.
    m_hasCredentials = false;
    return code != kReplyOk ? code : ParseReplyCode(reply.dataText);
}

int32_t LarkmoorClient::Login(const RsaTextEncryptor& encryptor, HttpPostClient& http,
                              const LarkmoorCredentials& credentials, bool base64) {
    int32_t code = LoginOnce(encryptor, http, credentials, base64);
    // A refusal of the base64 form is tried once more with the texts as they are.
    bool replied = code != kReplyOk && !net::IsNetworkError(static_cast<uint32_t>(code)) &&
                   code != static_cast<int32_t>(net::kErrorReplyTooLarge);
    // Network errors and oversized replies say nothing about the base64 form, so they end the
    // login here; other failures, such as a reply that did not parse, lead to the second attempt.
    // LoginOnce resets the token and the credentials flag, so the last attempt alone decides both.
    if (base64 && replied) {
        code = LoginOnce(encryptor, http, credentials, false);
    }
    return code;
}

int32_t LarkmoorClient::RequestCharacters(const RsaTextEncryptor& encryptor, HttpPostClient& http) {
    // Emptied before the call, so a retry does not list the same characters twice.
    m_characterHeaders.clear();
    LarkmoorReply reply;
    int32_t code = Call(&encryptor, http, "GetCharacters", TokenElement(), reply);
    if (code != kReplyOk) {
        return code;
    }
    if (!reply.succeeded) {
        DebugMessage("getPlayerData: GetCharacters request failed.  RPC error code: %s", reply.dataText.c_str());
        return ParseReplyCode(reply.dataText);
    }
    for (pugi::xml_node child : reply.data.children()) {
        pugi::xml_attribute id = child.attribute("id");
        // Text between the elements and elements without an id are passed over. An id above the
        // signed range wraps: 4294967295 is kept as -1, and RequestCharacterData casts it back to
        // unsigned when it writes the request.
        if (child.type() == pugi::node_element && id) {
            m_characterHeaders.push_back(
                {static_cast<int32_t>(std::strtoul(id.value(), nullptr, 10)), ElementText(child)});
        }
    }
    return kReplyOk;
}

int32_t LarkmoorClient::RequestCharacterData(const RsaTextEncryptor& encryptor, HttpPostClient& http) {
    // Emptied on each call, because after a new login the whole list is asked for again and would
    // otherwise hold duplicates.
    m_characters.clear();
    std::string imageFolder = GameFolders().GetUserGameFolder() + "/Larkmoor";
    os::CreateFolders(imageFolder);
    int32_t result = kReplyOk;
    for (const LarkmoorCharacterHeader& header : m_characterHeaders) {
        // There is one request for each character, so a stop is looked for before each of them.
        if (IsStopRequested()) {
            return static_cast<int32_t>(net::kErrorCancelled);
        }
        std::string data = TokenElement() + "<c>" + std::to_string(static_cast<uint32_t>(header.id)) + "</c>";
        LarkmoorReply reply;
        result = Call(&encryptor, http, "GetCharacterData", data, reply);
        if (result != kReplyOk) {
            continue; // this character stays out; the others are still asked for
        }
        if (!reply.succeeded) {
            result = ParseReplyCode(reply.dataText);
            // The remaining requests would carry the same token, so the loop ends here.
            // DownloadPlayerDataCodes reacts to this code with a new login and another call.
            if (result == kReplyBadToken) {
                DebugMessage("getCharacterData: Aborting character data collection: Login token expired?");
                return result;
            }
            if (result == kReplyInvalidCharacter) {
                DebugMessage("getCharacterData: Invalid character ID %u requested.  Character will be unavailable.",
                             static_cast<uint32_t>(header.id));
                // Without this reset, an invalid id at the end of the list would become the answer
                // for the whole download.
                result = kReplyOk;
            }
            continue;
        }
        LarkmoorCharacter character;
        if (ReadCharacter(reply.data, header, m_userName, imageFolder, character)) {
            m_characters.push_back(std::move(character));
        } else {
            // Result stays kReplyOk here, so one incomplete character does not by itself fail a
            // download that brought others.
            DebugMessage("getCharacterData:");
            DebugMessage("Incomplete character data sent for character %s (%d).  Character will be unavailable.",
                         header.name.c_str(), header.id);
        }
    }
    // An empty header list also ends here: the loop does not run, result is still kReplyOk, and
    // the answer becomes kReplyUnusableData.
    if (m_characters.empty() && result == kReplyOk) {
        DebugMessage("getCharacterData: Larkmoor server didn't return any valid characters.");
        return kReplyUnusableData;
    }
    return result;
}

int32_t LarkmoorClient::RequestTopTournaments(const RsaTextEncryptor& encryptor, HttpPostClient& http,
                                              const std::string& campaign, uint32_t count) {
    // No token is sent with this request, which is why its exchange fetches the server key but
    // does not log in.
    std::string data =
        "<campaign>" + CdataSection(campaign) + "</campaign>\n<count>" + std::to_string(count) + "</count>";
    LarkmoorReply reply;
    int32_t code = Call(&encryptor, http, "GetTopTournaments", data, reply);
    if (code != kReplyOk) {
        return code;
    }
    if (!reply.succeeded) {
        code = ParseReplyCode(reply.dataText);
        if (code == kReplyBadToken) {
            DebugMessage("getTopTournamentData: Aborting score data collection: Login token expired?");
        } else if (code == kReplyNoData) {
            DebugMessage("getTopTournamentData: No Data");
            // Having no scores counts as success with an empty table, which also keeps the caller
            // from retrying.
            return kReplyOk;
        }
        return code;
    }
    for (pugi::xpath_node found : reply.document.select_nodes("//Data")) {
        pugi::xml_node data = found.node();
        // The search finds Data elements at any depth. One that holds only text has no rows to
        // offer and is skipped.
        if (data.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; })) {
            // The walker works on the member itself, which is not cleared here;
            // DownloadTopTournaments empties it before each attempt.
            CTournamentScoreDataXMLWalker walker(m_tournamentScores);
            data.traverse(walker);
        }
    }
    return kReplyOk;
}

int32_t LarkmoorClient::RequestPostGame(const RsaTextEncryptor& encryptor, HttpPostClient& http,
                                        const std::string& report) {
    LarkmoorReply reply;
    std::string raw;
    // The report follows the token unescaped, so it has to be XML already. The raw reply is asked
    // for only to log it when the service refuses the game.
    int32_t code = Call(&encryptor, http, "PostGame", TokenElement() + report, reply, &raw);
    if (code != kReplyOk) {
        return code;
    }
    if (reply.succeeded) {
        return kReplyOk;
    }
    DebugMessage("PostGameToServer: Post failed.  RPC error code: %s", reply.dataText.c_str());
    DebugMessage("Raw response from Server:");
    DebugMessage("%s", Logged(raw).c_str());
    return ParseReplyCode(reply.dataText);
}

// ---------------------------------------------------------------------------------------------
// Exchanges

int32_t LarkmoorClient::OpenSession(HttpPostClient& http, std::unique_ptr<RsaTextEncryptor>& encryptor,
                                    const LarkmoorCredentials& credentials) {
    int32_t code = RequestServerKey(http, encryptor);
    // Login needs the encryptor, so it runs only after the key request has succeeded. The
    // encryptor stays with the caller, who uses it for the rest of the exchange.
    return code != kReplyOk ? code : Login(*encryptor, http, credentials, true);
}

int32_t LarkmoorClient::DownloadPlayerData(const LarkmoorCredentials& credentials) {
    // Codes are mapped once, at this outer edge. PostGameCodes calls the inner method and maps its
    // code itself; mapping twice would read a result as if it were a reply code.
    return MapResultCode(DownloadPlayerDataCodes(credentials));
}

int32_t LarkmoorClient::DownloadPlayerDataCodes(const LarkmoorCredentials& credentials) {
    TokenScope token(m_token);
    std::unique_ptr<HttpPostClient> http = MakeHttpClient("LarkmoorPost");
    std::unique_ptr<RsaTextEncryptor> encryptor;
    int32_t code = OpenSession(*http, encryptor, credentials);
    // A failure up to this point leaves the characters and both flags of the previous download as
    // they were.
    if (code != kReplyOk) {
        return code;
    }

    code = RequestCharacters(*encryptor, *http);
    // Every failure is tried again, even the answer that there are no characters. At most three
    // requests go out, with a pause before the second and the third.
    for (int retry = 0; code != kReplyOk && retry < kRequestRetries; ++retry) {
        if (!PauseBeforeRetry()) {
            return static_cast<int32_t>(net::kErrorCancelled);
        }
        code = RequestCharacters(*encryptor, *http);
    }
    if (code != kReplyOk) {
        // An account without characters is a valid state: HasPlayerData becomes true and
        // HasCharacters false, though the code is still answered. Any other failure turns both
        // flags off and leaves the old characters in their list.
        m_playerDataOk = code == kReplyNoCharacters;
        if (m_playerDataOk) {
            m_characters.clear(); // the account has none now
        }
        m_charactersAvailable = m_playerDataOk && !m_characters.empty();
        return code;
    }

    code = RequestCharacterData(*encryptor, *http);
    // Only a refused token is retried, since a new login can cure it. The character headers
    // fetched above are kept, so the list itself is not requested again.
    for (int retry = 0; code == kReplyBadToken && retry < kRequestRetries; ++retry) {
        if (!PauseBeforeRetry()) {
            return static_cast<int32_t>(net::kErrorCancelled);
        }
        int32_t login = Login(*encryptor, *http, credentials, true);
        if (login != kReplyOk) {
            return login;
        }
        code = RequestCharacterData(*encryptor, *http);
    }
    m_playerDataOk = code == kReplyOk || code == kReplyNoCharacters;
    m_charactersAvailable = m_playerDataOk && !m_characters.empty();
    return code;
}

int32_t LarkmoorClient::DownloadTopTournaments(const std::string& campaign, uint32_t count) {
    TokenScope token(m_token);
    std::unique_ptr<HttpPostClient> http = MakeHttpClient("TournamentPost");
    std::unique_ptr<RsaTextEncryptor> encryptor;
    // The old table goes before anything is sent. A failed exchange therefore leaves no rows, with
    // HasTournamentData false and the new campaign name already set.
    m_tournamentScores.clear();
    m_tournamentDataOk = false;
    m_tournamentCampaign = campaign;
    int32_t code = RequestServerKey(*http, encryptor);
    if (code != kReplyOk) {
        return MapResultCode(code);
    }
    // The caller's count is not trusted for memory: 5000 reserves room for 1000 rows. The full
    // count still goes to the server, and the vector can grow past the reserve.
    m_tournamentScores.reserve(std::min(count, kMaxReservedTournamentRows));
    code = RequestTopTournaments(*encryptor, *http, campaign, count);
    for (int retry = 0; code != kReplyOk && retry < kRequestRetries; ++retry) {
        if (!PauseBeforeRetry()) {
            return MapResultCode(static_cast<int32_t>(net::kErrorCancelled));
        }
        m_tournamentScores.clear();
        code = RequestTopTournaments(*encryptor, *http, campaign, count);
    }
    m_tournamentDataOk = code == kReplyOk;
    return MapResultCode(code);
}

int32_t LarkmoorClient::PostGame(const LarkmoorCredentials& credentials) {
    return MapResultCode(PostGameCodes(credentials));
}

int32_t LarkmoorClient::PostGameCodes(const LarkmoorCredentials& credentials) {
    std::string report;
    {
        // This block is an exchange of its own. Its client, key and token are gone before the
        // refresh below opens a second exchange on the same m_token.
        TokenScope token(m_token);
        std::unique_ptr<HttpPostClient> http = MakeHttpClient("LarkmoorPost");
        std::unique_ptr<RsaTextEncryptor> encryptor;
        int32_t code = OpenSession(*http, encryptor, credentials);
        if (code != kReplyOk) {
            return code;
        }
        GameReportFacts facts;
        // The facts are asked for only after the login has succeeded, so a refused login writes no
        // report.
        if (!m_reportSource || !m_reportSource(facts)) {
            DebugError("PostGameToServer: there is no game report to post.");
            return kReplyNoGameReport;
        }
        WriteGameReport(facts, report);
        code = RequestPostGame(*encryptor, *http, report);
        // A failed post is answered at once, without the retries the downloads make, and no
        // refresh follows.
        if (code != kReplyOk) {
            return code;
        }
    }
    // The game is posted whatever the refresh brings.
    LarkmoorCredentials stored{m_userName, m_password};
    // The refresh logs in again with the credentials the login above has stored. They are passed
    // as a copy, because that login assigns the same members. The result is kept in mapped form,
    // ready to compare with the LarkmoorResult values.
    m_refreshAfterPostResult = MapResultCode(DownloadPlayerDataCodes(stored));
    if (m_refreshAfterPostResult != kLarkmoorSuccess) {
        DebugMessage("PostGameToServer: the game was posted; refreshing the player data failed with result %d.",
                     m_refreshAfterPostResult);
    }
    // A stop or an error during the refresh does not change this answer, since the game itself has
    // been accepted.
    return kReplyOk;
}

LarkmoorClient* GetGameModeOnlineClient(CGameModeInfo* info) {
    // The cast also gives null when the record's client is of another class.
    return info != nullptr ? dynamic_cast<LarkmoorClient*>(info->GetClient()) : nullptr;
}

LarkmoorClient& AttachOnlineClient(CGameModeInfo& info) {
    auto client = std::make_unique<LarkmoorClient>();
    // The reference is taken before the move, which leaves the local pointer empty. It is valid
    // only as long as the record keeps this client.
    LarkmoorClient& attached = *client;
    info.SetClient(std::move(client));
    return attached;
}
