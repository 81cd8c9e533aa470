// A ranking service of the tests' own, on the loopback address with a free port and an RSA key
// made for it. It speaks the protocol: the key request in plain text, every later request
// encrypted in pieces that it decrypts and checks (piece sizes, base64 lines, separators), and
// an answer to each method from the accounts, characters and tournament rows the test gives it.
// Whatever it finds wrong with a request is kept in Problems().
#pragma once

#include "LoopbackHttpServer.h"
#include "Online/LarkmoorReplies.h"

#include <cryptopp/integer.h>
#include <pugixml.hpp>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct TestCharacter {
    int32_t id = 0;
    std::string name;
    // What the Data element of its GetCharacterData reply holds; "InvalidCharacter" answers that.
    std::string dataXml;
};

struct TestAccount {
    std::string user;
    std::string password;
    std::vector<TestCharacter> characters;
};

// One request as the service understood it.
struct ReceivedRequest {
    std::string method;
    std::string data; // the Data element's contents as sent
    bool encrypted = false;
    size_t pieces = 0;
    std::string agent;
    std::string path;
};

class TestRankingService {
public:
    explicit TestRankingService(unsigned keyBits = 1024);
    ~TestRankingService();

    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;
    // Points the "LarkmoorURLs" string table at this service.
    void InstallUrls() const;
    void Stop() { m_server.Stop(); }

    // --- what the test sets before an exchange
    std::vector<TestAccount> accounts;
    // Logins with base64 texts are refused (the plain form is accepted).
    bool refuseBase64Login = false;
    // Per method: failure Data texts answered, one per call, before the method answers normally.
    std::map<std::string, std::deque<std::string>> scriptedFailures;
    // Per method: the HTTP reply given instead of an answer (garbage, a huge body, a cut, a hang).
    std::map<std::string, nettest::HttpReply> rawReplies;
    // The key reply's Data text, when not the service's own key.
    std::string keyReplyData;
    // Per campaign: the rows of its score table.
    std::map<std::string, std::vector<LarkmoorTournamentScore>> tournaments;
    // Data text of a refused post; empty accepts it.
    std::string postFailure;

    // --- what the service saw
    std::vector<ReceivedRequest> Requests() const;
    std::vector<std::string> Methods() const;
    std::vector<std::string> Problems() const;
    // The report text of the last accepted or refused post.
    std::string LastReport() const;
    size_t GetMaxPlainPiece() const { return m_maxPlainPiece; }

    // A big-endian number in base64 on one line, as the service sends its key.
    static std::string Base64OfNumber(const CryptoPP::Integer& number);
    // A character's Data contents with the numbers, optional images and empire.
    static std::string CharacterXml(uint32_t score, uint32_t rank, uint32_t games, uint32_t morality, uint32_t avgdiff,
                                    const std::string& extra = std::string());

private:
    struct Keys;
    nettest::HttpReply Handle(const nettest::HttpRequest& request);
    std::string Answer(const ReceivedRequest& request, const pugi::xml_node& data);
    bool Decrypt(const std::string& body, std::string& plain, size_t& pieces);
    void Problem(const std::string& text);
    const TestAccount* AccountOfToken(const pugi::xml_node& data) const;

    std::unique_ptr<Keys> m_keys;
    size_t m_maxPlainPiece = 0;
    mutable std::mutex m_mutex;
    std::vector<ReceivedRequest> m_requests;
    std::vector<std::string> m_problems;
    std::map<std::string, const TestAccount*> m_tokens;
    int m_nextToken = 1;
    std::string m_lastReport;
    nettest::LoopbackHttpServer m_server;
};
