// A minimal HTTP POST client on one address: the session and the connection to the address's
// host and port stay open for further posts on the same object.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace net {
class Connection;
class Session;
} // namespace net

class HttpPostClient {
public:
    // Stores both and splits the address; nothing goes over the network yet.
    HttpPostClient(const std::string& agentName, const std::string& url);
    ~HttpPostClient();
    HttpPostClient(const HttpPostClient&) = delete;
    HttpPostClient& operator=(const HttpPostClient&) = delete;

    // Splits an "http://" or "https://" address into host, port and path: 0, or the error of the
    // split with nothing changed. On success an open connection and session are closed.
    uint32_t SetUrl(const std::string& url);
    // Posts the body and collects the reply: 0, or the error code of the step that failed (the
    // network range 12001-12156, or net::kErrorReplyTooLarge). Never retries.
    uint32_t Post(const std::string& body, std::string& reply);

    // The largest reply taken, and the flag that stops a post in progress.
    void SetReplyLimit(size_t bytes) { m_replyLimit = bytes; }
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    const std::string& GetUrl() const { return m_url; }
    const std::string& GetHostName() const { return m_hostName; }
    const std::string& GetUrlPath() const { return m_urlPath; }
    uint16_t GetPort() const { return m_port; }
    bool IsSecure() const { return m_secure; }

private:
    void Close();

    std::string m_agentName;
    std::string m_url;
    std::string m_hostName;
    std::string m_urlPath;
    uint16_t m_port = 0;
    bool m_secure = false;
    size_t m_replyLimit;
    const std::atomic<bool>* m_cancel = nullptr;
    std::unique_ptr<net::Session> m_session;
    std::unique_ptr<net::Connection> m_connection;
};
