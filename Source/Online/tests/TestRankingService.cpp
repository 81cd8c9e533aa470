// The tests' ranking service: key, decryption and the answer of each method.
#include "TestRankingService.h"

#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <cstring>

namespace {
// Compared byte for byte, so another spacing or attribute order in the declaration is reported
// even though an XML parser would accept it.
constexpr const char* kEnvelopeStart = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RpcRequest><RpcMethod>";
// In characters: 72 of base64 carry 54 bytes, so the 128-byte ciphertext of a 1024-bit key takes
// 172 characters, in lines of 72, 72 and 28.
constexpr size_t kLineLength = 72;

// The decoder skips characters outside the base64 alphabet, so line feeds need not be stripped
// first. Malformed text gives fewer or other bytes rather than an error, which is why Decrypt
// checks the length of the result.
std::string DecodeBase64(const std::string& text) {
    std::string bytes;
    // Passing true pumps the whole text through within the constructor, so the bytes are complete
    // at the return. Each filter owns the one attached to it, so the two new objects need no
    // delete.
    CryptoPP::StringSource source(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
    return bytes;
}

// The data goes in unescaped, so that callers can pass markup such as character or tournament
// rows. Plain text holding "<" or "&" must be escaped before it gets here.
std::string Reply(bool success, const std::string& data) {
    return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RpcResponse><ResponseCode>") +
           (success ? "1" : "0") + "</ResponseCode><Data>" + data + "</Data></RpcResponse>";
}

std::string Header(const std::string& headers, const char* name) {
    size_t at = headers.find(std::string(name) + ": ");
    if (at == std::string::npos) {
        return {};
    }
    size_t start = at + std::strlen(name) + 2;
    // Without a closing line break find gives npos, and the huge count that results makes substr
    // take the rest of the text.
    return headers.substr(start, headers.find("\r\n", start) - start);
}
} // namespace

std::string TestRankingService::Base64OfNumber(const CryptoPP::Integer& number) {
    // The minimal size leaves out leading zero bytes: 65537 becomes the three bytes 01 00 01 and
    // the text "AQAB".
    std::vector<CryptoPP::byte> bytes(number.MinEncodedSize());
    number.Encode(bytes.data(), bytes.size());
    std::string text;
    CryptoPP::StringSource source(bytes.data(), bytes.size(), true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), false));
    return text;
}

// Defined here so that the header needs no RSA includes. The random pool is kept beside the key
// because decryption draws on it too, not just key generation.
struct TestRankingService::Keys {
    CryptoPP::AutoSeededRandomPool random;
    CryptoPP::InvertibleRSAFunction privateKey;
    size_t modulusBytes = 0;
};

TestRankingService::TestRankingService(unsigned keyBits)
    : m_keys(std::make_unique<Keys>()),
      m_server([this](const nettest::HttpRequest& request) { return Handle(request); }) {
    m_keys->privateKey.GenerateRandomWithKeySize(m_keys->random, keyBits);
    m_keys->modulusBytes = m_keys->privateKey.GetModulus().ByteCount();
    // PKCS #1 v1.5 padding takes at least 11 bytes of each block, so a 1024-bit key leaves 128 -
    // 11 = 117 bytes for plain text.
    m_maxPlainPiece = m_keys->modulusBytes - 11;
}

TestRankingService::~TestRankingService() {
    // The request handler captures this object and uses its keys, maps and mutex, so the server is
    // stopped before any of them is destroyed.
    m_server.Stop();
}

std::string TestRankingService::Url(const std::string& path) const {
    return m_server.Url(path);
}

// Changes the game's shared string table and does not restore the earlier entries. Handle treats
// both paths alike; the path is only recorded with the request.
void TestRankingService::InstallUrls() const {
    GameStrings().SetString("LarkmoorURLs", "LarkmoorPost", Url("/rpc/post").c_str());
    GameStrings().SetString("LarkmoorURLs", "TournamentPost", Url("/rpc/tournament").c_str());
}

std::vector<ReceivedRequest> TestRankingService::Requests() const {
    // The handler appends to the list under the same mutex, so the test gets a copy that later
    // requests cannot change.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<std::string> TestRankingService::Methods() const {
    std::vector<std::string> methods;
    for (const ReceivedRequest& request : Requests()) {
        methods.push_back(request.method);
    }
    return methods;
}

std::vector<std::string> TestRankingService::Problems() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_problems;
}

std::string TestRankingService::LastReport() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastReport;
}

// Takes m_mutex, which is not recursive: a caller that already holds it would deadlock. Handle and
// Answer therefore keep their own locks in small blocks that end before any call to this.
void TestRankingService::Problem(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_problems.push_back(text);
}

std::string TestRankingService::CharacterXml(uint32_t score, uint32_t rank, uint32_t games, uint32_t morality,
                                             uint32_t avgdiff, const std::string& extra) {
    return "<char><score>" + std::to_string(score) + "</score><rank>" + std::to_string(rank) + "</rank><games>" +
           std::to_string(games) + "</games><morality>" + std::to_string(morality) + "</morality><avgdiff>" +
           std::to_string(avgdiff) + "</avgdiff>" + extra + "</char>";
}

// Every piece: base64 in lines of 72 with a line feed after each and at the end, a ciphertext of
// the modulus length, and a plain text of the largest piece length (the last may be shorter).
bool TestRankingService::Decrypt(const std::string& body, std::string& plain, size_t& pieces) {
    CryptoPP::RSAES_PKCS1v15_Decryptor decryptor(m_keys->privateKey);
    std::vector<std::string> texts;
    size_t start = 0;
    // Splits at each bar: "A\n|B\n" gives two pieces, a body without a bar gives one, and a bar at
    // the very end adds an empty piece that is reported below.
    for (size_t bar = body.find('|');; bar = body.find('|', start)) {
        texts.push_back(body.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    pieces = texts.size();
    plain.clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        // Faults of layout are only noted and decryption goes on, so one request can show several
        // of them. Only a wrong ciphertext length or a failed decryption ends the work, since no
        // plain text can follow.
        if (text.empty() || text.back() != '\n') {
            Problem("piece " + std::to_string(i) + " does not end with a line feed");
        }
        size_t lineStart = 0;
        while (lineStart < text.size()) {
            size_t lineEnd = text.find('\n', lineStart);
            size_t length = (lineEnd == std::string::npos ? text.size() : lineEnd) - lineStart;
            // A line is the last when its line feed ends the piece. With lines of 72 and 28
            // characters the piece has 102, the second line feed is at 101, and so only the first
            // line must be exactly 72 long.
            bool last = lineEnd == std::string::npos || lineEnd + 1 == text.size();
            if (length > kLineLength || (!last && length != kLineLength) || length == 0) {
                Problem("piece " + std::to_string(i) + " has a line of " + std::to_string(length) + " characters");
            }
            if (lineEnd == std::string::npos) {
                break;
            }
            lineStart = lineEnd + 1;
        }
        std::string cipher = DecodeBase64(text);
        if (cipher.size() != m_keys->modulusBytes) {
            Problem("piece " + std::to_string(i) + " is " + std::to_string(cipher.size()) + " bytes");
            return false;
        }
        std::vector<CryptoPP::byte> out(decryptor.MaxPlaintextLength(cipher.size()));
        CryptoPP::DecodingResult result = decryptor.Decrypt(
            m_keys->random, reinterpret_cast<const CryptoPP::byte*>(cipher.data()), cipher.size(), out.data());
        if (!result.isValidCoding) {
            Problem("piece " + std::to_string(i) + " does not decrypt");
            return false;
        }
        bool lastPiece = i + 1 == texts.size();
        // With 117 as the largest piece, an envelope of 250 bytes has to arrive as 117, 117 and
        // 16. Other splits still decrypt and are joined, but are noted.
        if ((!lastPiece && result.messageLength != m_maxPlainPiece) || result.messageLength == 0 ||
            result.messageLength > m_maxPlainPiece) {
            Problem("piece " + std::to_string(i) + " holds " + std::to_string(result.messageLength) + " bytes");
        }
        plain.append(reinterpret_cast<const char*>(out.data()), result.messageLength);
    }
    return true;
}

nettest::HttpReply TestRankingService::Handle(const nettest::HttpRequest& http) {
    ReceivedRequest request;
    request.agent = Header(http.headers, "User-Agent");
    request.path = http.path;
    std::string envelope;
    // Base64 has no "<", so this start tells a plain envelope from an encrypted body.
    if (http.body.rfind("<?xml", 0) == 0) {
        envelope = http.body;
    } else {
        request.encrypted = true;
        try {
            // A request that fails here, or is not XML below, leaves an entry in Problems() but
            // none in Requests().
            if (!Decrypt(http.body, envelope, request.pieces)) {
                return {200, Reply(false, "CannotDecrypt")};
            }
        } catch (const CryptoPP::Exception& error) {
            Problem(std::string("decryption failed: ") + error.what());
            return {200, Reply(false, "CannotDecrypt")};
        }
    }
    // "</RpcRequest>" has 13 characters. The size test comes before the compare because size() -
    // 13 would wrap around for a shorter text.
    if (envelope.rfind(kEnvelopeStart, 0) != 0 || envelope.size() < 13 ||
        envelope.compare(envelope.size() - 13, 13, "</RpcRequest>") != 0) {
        Problem("envelope not as the protocol writes it: " + envelope.substr(0, 120));
    }
    pugi::xml_document document;
    if (!document.load_string(envelope.c_str())) {
        Problem("envelope is not XML");
        return {200, Reply(false, "BadRequest")};
    }
    // pugixml answers a missing child with an empty node and empty text, so no null checks are
    // needed. The nodes point into the document, which must outlive the call to Answer.
    pugi::xml_node root = document.child("RpcRequest");
    request.method = root.child("RpcMethod").text().get();
    pugi::xml_node data = root.child("Data");
    // Cut from the raw text rather than the parsed tree, to keep the bytes as sent. For
    // "<Data>ab</Data>" the start is 0 and the end 8, so 8 - 0 - 6 = 2 characters are taken from
    // position 6.
    size_t dataStart = envelope.find("<Data>");
    size_t dataEnd = envelope.rfind("</Data>");
    if (dataStart != std::string::npos && dataEnd != std::string::npos && dataEnd > dataStart) {
        request.data = envelope.substr(dataStart + 6, dataEnd - dataStart - 6);
    }
    // Equality catches both wrong cases: an encrypted key request and any other method in plain
    // text. The request is still answered.
    if (request.encrypted == (request.method == "InitRequestData")) {
        Problem(request.method + (request.encrypted ? " came encrypted" : " came in plain text"));
    }
    {
        // The block releases the lock before the answer is made, because Answer takes it again for
        // a posted report.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    // Comes before the scripted failures and is not used up: each call of the method gets the same
    // reply.
    if (auto raw = rawReplies.find(request.method); raw != rawReplies.end()) {
        return raw->second;
    }
    if (auto script = scriptedFailures.find(request.method);
        script != scriptedFailures.end() && !script->second.empty()) {
        std::string failure = script->second.front();
        // Each call uses up one failure; once the queue is empty, the method falls through to its
        // normal answer.
        script->second.pop_front();
        return {200, Reply(false, failure)};
    }
    return {200, Answer(request, data)};
}

const TestAccount* TestRankingService::AccountOfToken(const pugi::xml_node& data) const {
    // A missing token reads as an empty string, which is never a key here because every issued
    // token starts with "T".
    auto found = m_tokens.find(data.child("token").text().get());
    return found == m_tokens.end() ? nullptr : found->second;
}

std::string TestRankingService::Answer(const ReceivedRequest& request, const pugi::xml_node& data) {
    const std::string& method = request.method;
    if (method == "InitRequestData") {
        if (!keyReplyData.empty()) {
            return Reply(true, keyReplyData);
        }
        // The comma is not in the base64 alphabet, so it separates modulus and exponent without
        // doubt.
        return Reply(true, Base64OfNumber(m_keys->privateKey.GetModulus()) + "," +
                               Base64OfNumber(m_keys->privateKey.GetPublicExponent()));
    }
    if (method == "LarkmoorLogin") {
        auto read = [](pugi::xml_node field) {
            // A text may come in several character data sections.
            std::string text;
            for (pugi::xml_node part : field.children()) {
                text += part.value();
            }
            return std::strcmp(field.attribute("base64").value(), "1") == 0 ? DecodeBase64(text) : text;
        };
        bool base64 = std::strcmp(data.child("u").attribute("base64").value(), "1") == 0;
        std::string user = read(data.child("u"));
        std::string password = read(data.child("p"));
        for (const TestAccount& account : accounts) {
            if (account.user == user && account.password == password && !(base64 && refuseBase64Login)) {
                std::string token = "T" + std::to_string(m_nextToken++);
                // Keeps the address of an element of accounts, so that vector must not grow or
                // shrink after a login. Tokens from earlier logins stay valid.
                m_tokens[token] = &account;
                return Reply(true, token);
            }
        }
        return Reply(false, "NoMatch");
    }
    if (method == "GetTopTournaments") {
        auto found = tournaments.find(data.child("campaign").text().get());
        // A missing count reads as 0 and gives a successful reply without rows; a count above the
        // table's size gives the whole table.
        size_t count = std::strtoul(data.child("count").text().get(), nullptr, 10);
        if (found == tournaments.end() || found->second.empty()) {
            return Reply(false, "NoData");
        }
        std::string rows;
        for (size_t i = 0; i < found->second.size() && i < count; ++i) {
            const LarkmoorTournamentScore& row = found->second[i];
            rows += "<rank>" + std::to_string(row.rank) + "</rank><score>" + std::to_string(row.score) +
                    "</score><campaign>" + row.campaign + "</campaign><char id=\"" + std::to_string(row.characterId) +
                    "\">" + row.characterName + "</char><tournamentscore/>";
        }
        return Reply(true, rows);
    }
    // The methods above need no login. From here on a token is required, so even an unknown method
    // gets "BadToken" without one.
    const TestAccount* account = AccountOfToken(data);
    if (account == nullptr) {
        return Reply(false, "BadToken");
    }
    if (method == "GetCharacters") {
        if (account->characters.empty()) {
            return Reply(false, "NoCharacters");
        }
        std::string list;
        for (const TestCharacter& character : account->characters) {
            list += "<c id=\"" + std::to_string(character.id) + "\">" + character.name + "</c>";
        }
        return Reply(true, list);
    }
    if (method == "GetCharacterData") {
        int32_t id = std::atoi(data.child("c").text().get());
        for (const TestCharacter& character : account->characters) {
            if (character.id == id) {
                return character.dataXml == "InvalidCharacter" ? Reply(false, "InvalidCharacter")
                                                               : Reply(true, character.dataXml);
            }
        }
        return Reply(false, "InvalidCharacter");
    }
    if (method == "PostGame") {
        // Skips the 8 characters of "</token>", so the report is all the raw data after the token,
        // markup included.
        std::string report = request.data.substr(request.data.find("</token>") + 8);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lastReport = report;
        }
        return postFailure.empty() ? Reply(true, "Posted") : Reply(false, postFailure);
    }
    Problem("unknown method " + method);
    return Reply(false, "UnknownMethod");
}
