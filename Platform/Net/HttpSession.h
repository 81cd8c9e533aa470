// Our small HTTP layer: a session with an agent name, a connection to one host that stays open
// for further requests, and requests that send a body and hand back the reply in reads. Built
// on libcurl. Every failure is a number: 0 success, the network failures lie in 12001-12156, so
// callers can tell "no connection" from other failures by the range alone.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace net {

constexpr uint32_t kOk = 0;
// Network failures (the range 12001-12156).
constexpr uint32_t kErrorFirstNetwork = 12001;
constexpr uint32_t kErrorOutOfHandles = 12001;
constexpr uint32_t kErrorTimeout = 12002;
constexpr uint32_t kErrorInternal = 12004;
constexpr uint32_t kErrorBadUrl = 12005;
constexpr uint32_t kErrorUnsupportedScheme = 12006;
constexpr uint32_t kErrorHostNotFound = 12007;
constexpr uint32_t kErrorCancelled = 12017;
constexpr uint32_t kErrorCannotConnect = 12029;
constexpr uint32_t kErrorConnectionLost = 12030;
constexpr uint32_t kErrorSecureChannel = 12045;
constexpr uint32_t kErrorBadReply = 12152;
constexpr uint32_t kErrorLastNetwork = 12156;
// The reply grew past the limit set for it: the peer sent more than any answer may hold.
constexpr uint32_t kErrorReplyTooLarge = 12201;

// True for the codes of the network range.
constexpr bool IsNetworkError(uint32_t code) {
    return code >= kErrorFirstNetwork && code <= kErrorLastNetwork;
}
// A short English text for a code, for the debug log.
const char* ErrorText(uint32_t code);

// The parts of an "http://" or "https://" address. The port is the address's own, else 80 for
// http and 443 for https; the path keeps its query and is "/" when the address has none.
struct Url {
    std::string scheme;
    std::string host;
    uint16_t port = 0;
    std::string path;
    bool secure = false;
};

// Splits an address: kOk, kErrorBadUrl (no host, a bad port, blanks or control characters) or
// kErrorUnsupportedScheme (anything but http and https). The out parts change only on success.
uint32_t CrackUrl(std::string_view url, Url& out);

// What every transfer of a session obeys: the largest reply it takes, a flag that, once set,
// stops a transfer in progress within about 50 ms (kErrorCancelled), and how long it may take: a
// peer that has not taken the connection within the connect time, or a request not answered whole
// within the overall time, ends with kErrorTimeout. A game never waits on a silent server for
// longer than that. An overall time of 0 is no limit; a connect time of 0 is the HTTP library's
// own (five minutes).
struct TransferLimits {
    size_t maxReplyBytes = 8u << 20;
    const std::atomic<bool>* cancel = nullptr;
    uint32_t connectTimeoutMs = 15000;
    uint32_t totalTimeoutMs = 60000;
};

class Connection;
class Request;

// Whether the host of the address takes a connection now (a connection is made and closed again,
// through TLS for https): kOk, or the error that kept it (a host not found, a refused or timed-out
// connection, the cancel flag already raised).
uint32_t CheckConnection(const Url& target, const TransferLimits& limits);

class Session {
public:
    explicit Session(std::string agent);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A connection to the host and port of the address, or null with the error.
    std::unique_ptr<Connection> Connect(const Url& target, uint32_t& error);

    const std::string& GetAgent() const { return m_agent; }
    void SetLimits(const TransferLimits& limits) { m_limits = limits; }
    const TransferLimits& GetLimits() const { return m_limits; }

private:
    std::string m_agent;
    TransferLimits m_limits;
};

// One host; the transport stays open between requests when the peer allows it.
class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A request with the verb ("POST") for the path; nothing is sent yet. Cookies are never
    // stored or sent and no authentication is attempted.
    std::unique_ptr<Request> OpenRequest(std::string_view verb, std::string_view path);

private:
    friend class Session;
    friend class Request;
    struct Handles;
    Connection(Session& session, const Url& target, std::unique_ptr<Handles> handles);

    Session& m_session;
    Url m_target;
    std::unique_ptr<Handles> m_handles;
};

class Request {
public:
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Sends the body and receives the whole reply; kOk or the failure. A reply with any HTTP
    // status counts as received.
    uint32_t Send(std::string_view body);
    // How many reply bytes the next read can give (0 when all were read); kOk, or kErrorInternal
    // before a successful send.
    uint32_t QueryDataAvailable(size_t& bytes) const;
    // Copies up to size reply bytes; false when there was nothing to read.
    bool Read(char* buffer, size_t size, size_t& read);
    // The reply's HTTP status, 0 before a reply.
    int32_t GetStatus() const { return m_status; }

private:
    friend class Connection;
    Request(Connection& connection, std::string verb, std::string path);

    Connection& m_connection;
    std::string m_verb;
    std::string m_path;
    std::string m_reply;
    size_t m_readPosition = 0;
    bool m_sent = false;
    int32_t m_status = 0;
};

} // namespace net
