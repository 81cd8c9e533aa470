// The HTTP layer over libcurl: one multi handle and one easy handle per connection, so that the
// transport is reused between requests and a transfer can be watched for the cancel flag.
#include "Platform/Net/HttpSession.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>

namespace net {
namespace {
// How long one wait for network activity lasts before the cancel flag is looked at again.
constexpr int kPollMilliseconds = 50;
// The most one QueryDataAvailable announces, as a socket read would.
constexpr size_t kReadChunkBytes = 64 * 1024;

// The libcurl functions this layer calls. The library is opened with the first session or check,
// not at the program's start: it and the libraries it brings (TLS, name lookup, compression)
// took a large share of a start that never goes near the network.
struct CurlFunctions {
    // The decltype expressions take only the types from the curl header and call nothing, so the
    // program needs no link to the library.
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_reset) easyReset = nullptr;
    // Calls through this pointer bypass the type checks of curl's own macro. The value is a
    // variadic argument, so it must have exactly the type the option expects: 1L for a long,
    // curl_off_t for the _LARGE options.
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// libcurl opened and initialised once for the process; null when it cannot be loaded.
const CurlFunctions* Curl() {
    // The static is initialised once even when several threads arrive together. A failure is kept
    // as well: after a null the library is not tried again. On success neither the table nor the
    // library is released, so the pointers hold until the process ends.
    static const CurlFunctions* const functions = []() -> const CurlFunctions* {
        // The soname libcurl has kept through its whole current interface.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        auto* f = new CurlFunctions();
        bool complete = true;
        // Takes the target type from the slot itself, and one missing symbol makes the whole table
        // unusable; callers therefore need to check only the table, not its entries.
        const auto find = [library, &complete](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            complete = complete && slot != nullptr;
        };
        find(f->globalInit, "curl_global_init");
        find(f->easyInit, "curl_easy_init");
        find(f->easyCleanup, "curl_easy_cleanup");
        find(f->easyReset, "curl_easy_reset");
        find(f->easySetopt, "curl_easy_setopt");
        find(f->easyGetinfo, "curl_easy_getinfo");
        find(f->easyPerform, "curl_easy_perform");
        find(f->multiInit, "curl_multi_init");
        find(f->multiCleanup, "curl_multi_cleanup");
        find(f->multiAddHandle, "curl_multi_add_handle");
        find(f->multiRemoveHandle, "curl_multi_remove_handle");
        find(f->multiPerform, "curl_multi_perform");
        find(f->multiInfoRead, "curl_multi_info_read");
        find(f->multiPoll, "curl_multi_poll");
        find(f->slistAppend, "curl_slist_append");
        find(f->slistFreeAll, "curl_slist_free_all");
        // The test of complete comes first, so globalInit is not called through a null pointer.
        if (!complete || f->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            delete f;
            return nullptr;
        }
        return f;
    }();
    return functions;
}

// Independent of the locale, unlike isalpha.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char above 0x7F can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Folds libcurl's many codes into the few this layer reports; what is not listed becomes an
// internal error. A write refused by WriteReply also ends up there, which is why Send looks at the
// sink's flag afterwards.
uint32_t ErrorOfCurl(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return kOk;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kErrorUnsupportedScheme;
    case CURLE_URL_MALFORMAT:
        return kErrorBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kErrorHostNotFound;
    case CURLE_COULDNT_CONNECT:
        return kErrorCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return kErrorTimeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
        return kErrorSecureChannel;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return kErrorConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING:
        return kErrorBadReply;
    case CURLE_OUT_OF_MEMORY:
        return kErrorOutOfHandles;
    case CURLE_FILESIZE_EXCEEDED:
        return kErrorReplyTooLarge;
    default:
        return kErrorInternal;
    }
}

// Collects the reply body up to the limit.
struct ReplySink {
    // Points at the request's own reply string; the sink does not own it and lives only as long as
    // one Send.
    std::string* reply = nullptr;
    size_t limit = 0;
    // Tells a refusal by the limit from other failures, as libcurl reports only that the write
    // failed.
    bool overflowed = false;
};

// libcurl calls this for each piece of the body as it arrives. A reply of exactly limit bytes is
// accepted; a piece that would go past it is refused whole, and the earlier pieces stay until Send
// clears them.
size_t WriteReply(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    size_t bytes = size * count;
    if (sink->reply->size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0; // refusing the bytes ends the transfer
    }
    sink->reply->append(data, bytes);
    return bytes;
}
} // namespace

// The texts are literals, so the caller neither frees them nor has to copy them, and an unknown
// code still gets a text instead of null.
const char* ErrorText(uint32_t code) {
    switch (code) {
    case kOk:
        return "success";
    case kErrorOutOfHandles:
        return "out of handles or memory";
    case kErrorTimeout:
        return "the operation timed out";
    case kErrorInternal:
        return "internal error";
    case kErrorBadUrl:
        return "the address is not valid";
    case kErrorUnsupportedScheme:
        return "the address's scheme is not http or https";
    case kErrorHostNotFound:
        return "the host name could not be resolved";
    case kErrorCancelled:
        return "the transfer was cancelled";
    case kErrorCannotConnect:
        return "the connection to the server failed";
    case kErrorConnectionLost:
        return "the connection was closed before the reply was complete";
    case kErrorSecureChannel:
        return "the secure channel could not be established";
    case kErrorBadReply:
        return "the server's reply is not HTTP";
    case kErrorReplyTooLarge:
        return "the server's reply is larger than allowed";
    default:
        return "unknown error";
    }
}

// Splits an address into scheme, host, port and path, cutting from the left: scheme first, then
// everything up to the path, then the port out of that. After the scheme, the text
// host:8080?x=1#top gives port 8080 and path /?x=1. Only success writes to out.
uint32_t CrackUrl(std::string_view url, Url& out) {
    size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        return kErrorBadUrl;
    }
    for (char c : url) {
        // Spaces, control characters and DEL are refused anywhere in the address, line breaks
        // included. The cast matters where char is signed: bytes above 0x7F would be negative and
        // count as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return kErrorBadUrl;
        }
    }
    std::string scheme = Lower(url.substr(0, colon));
    // This comes before the comparison with http and https so that the errors differ: ftp is an
    // unsupported scheme, while h2 is not a valid address because of its digit.
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) { return IsAsciiLetter(c); })) {
        return kErrorBadUrl;
    }
    if (scheme != "http" && scheme != "https") {
        return kErrorUnsupportedScheme;
    }
    std::string_view rest = url.substr(colon + 3);
    // A query or fragment may follow the host without a slash, so any of the three characters ends
    // the host part.
    size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    // The npos case needs its own branch, since substr throws when it starts past the end.
    std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    if (authority.find('@') != std::string_view::npos) {
        return kErrorBadUrl; // credentials inside an address are not taken
    }
    // A fragment is meant for the client and is not sent. If nothing else was there, the path is
    // now empty and becomes a slash further down.
    if (size_t hash = path.find('#'); hash != std::string_view::npos) {
        path = path.substr(0, hash);
    }

    Url parts;
    parts.scheme = scheme;
    parts.secure = scheme == "https";
    parts.port = parts.secure ? 443 : 80;
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // A bracketed IPv6 host contains colons of its own, so the port is looked for only after the
    // closing bracket. The brackets stay part of the host because the address is later put
    // together again from host and port.
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return kErrorBadUrl;
        }
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            // After the bracket only a port may follow.
            if (after.front() != ':') {
                return kErrorBadUrl;
            }
            port = after.substr(1);
            hasPort = true;
        }
    } else if (size_t portColon = authority.find(':'); portColon != std::string_view::npos) {
        // Splits at the first colon; a second one ends up in the port text and is refused there as
        // not a number.
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
        hasPort = true;
    }
    if (hasPort) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // Requiring the number to reach the end of the text refuses 80x, and from_chars takes no
        // plus sign or space. An empty port, 0 and 65536 are refused too, so the cast below cannot
        // cut anything off.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
            return kErrorBadUrl;
        }
        parts.port = static_cast<uint16_t>(value);
    }
    // Reached, for instance, when only a port was given.
    if (host.empty()) {
        return kErrorBadUrl;
    }
    parts.host = std::string(host);
    parts.path = path.empty() ? "/" : std::string(path);
    // The path is never empty here and starts with a slash or a question mark; the latter gets its
    // slash, so ?x=1 becomes /?x=1.
    if (parts.path.front() == '?') {
        parts.path.insert(parts.path.begin(), '/');
    }
    // Assigned last, so a refused address leaves the caller's value untouched.
    out = std::move(parts);
    return kOk;
}

// ---------------------------------------------------------------------------------------------

struct Connection::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // libcurl keeps the pointer to this list without copying it, so the list has to outlive the
    // transfers that use it.
    curl_slist* headers = nullptr;
    // Made only once libcurl is loaded.
    const CurlFunctions& curl = *Curl();
    // The easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
    // for. The null checks let this run on a half-built set, as when Connect fails midway;
    // slistFreeAll takes null itself.
    ~Handles() {
        if (multi != nullptr && easy != nullptr) {
            curl.multiRemoveHandle(multi, easy);
        }
        if (easy != nullptr) {
            curl.easyCleanup(easy);
        }
        if (multi != nullptr) {
            curl.multiCleanup(multi);
        }
        curl.slistFreeAll(headers);
    }
};

Session::Session(std::string agent) : m_agent(std::move(agent)) {}

Session::~Session() = default;

// Tries to reach the server without sending a request, on a handle of its own. The call blocks,
// with the connect timeout as its bound, and the cancel flag is read once before it starts.
uint32_t CheckConnection(const Url& target, const TransferLimits& limits) {
    if (target.host.empty() || target.port == 0 || (target.scheme != "http" && target.scheme != "https")) {
        return kErrorBadUrl;
    }
    if (limits.cancel != nullptr && limits.cancel->load()) {
        return kErrorCancelled;
    }
    const CurlFunctions* curl = Curl();
    if (curl == nullptr) {
        return kErrorInternal;
    }
    CURL* easy = curl->easyInit();
    if (easy == nullptr) {
        return kErrorOutOfHandles;
    }
    const std::string url = target.scheme + "://" + target.host + ":" + std::to_string(target.port) + "/";
    curl->easySetopt(easy, CURLOPT_URL, url.c_str());
    curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
    // its other threads.
    curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Ends the transfer once the connection stands, for https including the TLS handshake.
    curl->easySetopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    const uint32_t result = ErrorOfCurl(curl->easyPerform(easy));
    curl->easyCleanup(easy);
    return result;
}

// Nothing goes over the network yet: this checks the target and prepares the handles, and the
// server is first contacted by Send. The error is set on every way out, to kOk on success.
std::unique_ptr<Connection> Session::Connect(const Url& target, uint32_t& error) {
    if (target.host.empty() || target.port == 0 || (target.scheme != "http" && target.scheme != "https")) {
        error = kErrorBadUrl;
        return nullptr;
    }
    const CurlFunctions* curl = Curl();
    // This has to come before Handles is made, because its curl member dereferences the same
    // pointer.
    if (curl == nullptr) {
        error = kErrorInternal;
        return nullptr;
    }
    auto handles = std::make_unique<Connection::Handles>();
    handles->multi = curl->multiInit();
    handles->easy = curl->easyInit();
    // No "Expect: 100-continue" pause before larger bodies.
    handles->headers = curl->slistAppend(nullptr, "Expect:");
    // Returning here destroys the handles object, which releases whichever parts were created.
    if (handles->multi == nullptr || handles->easy == nullptr || handles->headers == nullptr) {
        error = kErrorOutOfHandles;
        return nullptr;
    }
    error = kOk;
    return std::unique_ptr<Connection>(new Connection(*this, target, std::move(handles)));
}

Connection::Connection(Session& session, const Url& target, std::unique_ptr<Handles> handles)
    : m_session(session), m_target(target), m_handles(std::move(handles)) {}

Connection::~Connection() = default;

// The path is brought to start with a slash: an empty one becomes / and a/b becomes /a/b. Send
// appends it directly after the port.
std::unique_ptr<Request> Connection::OpenRequest(std::string_view verb, std::string_view path) {
    std::string fullPath(path.empty() ? std::string_view("/") : path);
    if (fullPath.front() != '/') {
        fullPath.insert(fullPath.begin(), '/');
    }
    return std::unique_ptr<Request>(new Request(*this, std::string(verb), fullPath));
}

Request::Request(Connection& connection, std::string verb, std::string path)
    : m_connection(connection), m_verb(std::move(verb)), m_path(std::move(path)) {}

Request::~Request() = default;

// Runs the whole exchange and returns when it is over, with the reply body held in memory for
// QueryDataAvailable and Read. The result speaks of the transport only: a 404 from the server is
// still kOk, with the number kept in m_status.
uint32_t Request::Send(std::string_view body) {
    // The old reply goes first, so that any early return leaves the request unsent and empty
    // rather than showing the previous answer.
    m_reply.clear();
    m_readPosition = 0;
    m_sent = false;
    m_status = 0;

    const Url& target = m_connection.m_target;
    const TransferLimits& limits = m_connection.m_session.GetLimits();
    if (limits.cancel != nullptr && limits.cancel->load()) {
        return kErrorCancelled;
    }
    Connection::Handles& handles = *m_connection.m_handles;
    CURL* easy = handles.easy;
    const CurlFunctions& curl = handles.curl;

    std::string host = target.host;
    std::string url = target.scheme + "://" + host + ":" + std::to_string(target.port) + m_path;
    // libcurl gets a pointer to this local, which is valid because the easy handle leaves the
    // multi handle before the function returns.
    ReplySink sink{&m_reply, limits.maxReplyBytes, false};

    // Clears the options of the previous request. Open connections are kept by the multi handle,
    // so a later request can still reuse one.
    curl.easyReset(easy);
    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_USERAGENT, m_connection.m_session.GetAgent().c_str());
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, handles.headers);
    // All verbs take libcurl's POST path, body included; for others than POST only the word in the
    // request line is replaced. Null restores the default word.
    curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, m_verb == "POST" ? nullptr : m_verb.c_str());
    curl.easySetopt(easy, CURLOPT_POST, 1L);
    // The body is not copied, so it must stay alive until the transfer ends, which holds as Send
    // does not return before. The explicit size is needed because a string_view has no terminator
    // and may contain zero bytes.
    curl.easySetopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &sink);
    // Refuses a reply whose announced length is too large before its body is read; WriteReply
    // covers replies that announce none.
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
    // Redirects are not followed; the caller sees the 3xx status itself.
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));

    if (curl.multiAddHandle(handles.multi, easy) != CURLM_OK) {
        return kErrorInternal;
    }
    // Stays the answer when the loop is left because libcurl's multi interface failed.
    uint32_t result = kErrorInternal;
    bool done = false;
    while (!done) {
        int running = 0;
        // Each round moves the transfer on, collects finished messages, looks at the cancel flag
        // and then sleeps until there is activity or 50 milliseconds have passed, so a cancel is
        // noticed soon even on a silent connection.
        if (curl.multiPerform(handles.multi, &running) != CURLM_OK) {
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl.multiInfoRead(handles.multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                // The code is taken out at once, as the message does not survive removal of the
                // handle.
                result = ErrorOfCurl(message->data.result);
                done = true;
            }
        }
        if (done) {
            break;
        }
        // Looked at after the messages, so a transfer that has just finished counts as finished
        // even if the flag is set by then.
        if (limits.cancel != nullptr && limits.cancel->load()) {
            result = kErrorCancelled;
            break;
        }
        if (curl.multiPoll(handles.multi, nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            break;
        }
    }
    // Every way out of the loop comes through here; the handle must be free again before the next
    // Send can add it.
    curl.multiRemoveHandle(handles.multi, easy);

    // Replaces the internal error that the refused write was mapped to.
    if (sink.overflowed) {
        result = kErrorReplyTooLarge;
    }
    if (result != kOk) {
        // A partial body is not left behind for the caller.
        m_reply.clear();
        return result;
    }
    // libcurl writes a long through this pointer, so the variable cannot be the narrower type of
    // m_status.
    long status = 0;
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    m_status = static_cast<int32_t>(status);
    m_sent = true;
    return kOk;
}

uint32_t Request::QueryDataAvailable(size_t& bytes) const {
    bytes = 0;
    if (!m_sent) {
        return kErrorInternal;
    }
    // The position never passes the end, so the subtraction cannot wrap. A reply of 100000 bytes
    // announces 65536, then 34464 once those are read, then 0 with kOk, which marks the end.
    bytes = std::min(kReadChunkBytes, m_reply.size() - m_readPosition);
    return kOk;
}

// Copies the next part of the stored reply and moves the position on. One call may take more than
// QueryDataAvailable announced, as only size and the rest of the reply limit it. At the end it
// answers false with read at 0, the same as for a request not sent.
bool Request::Read(char* buffer, size_t size, size_t& read) {
    read = 0;
    if (!m_sent || buffer == nullptr || size == 0 || m_readPosition >= m_reply.size()) {
        return false;
    }
    read = std::min(size, m_reply.size() - m_readPosition);
    std::copy_n(m_reply.data() + m_readPosition, read, buffer);
    m_readPosition += read;
    return true;
}

} // namespace net
