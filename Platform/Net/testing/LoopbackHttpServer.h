// A small HTTP/1.1 server on 127.0.0.1 with a free port, for tests: it answers each request
// with what the test's handler returns, keeps connections open between requests, and can hold
// an answer back (a slow peer), cut it short or close at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct HttpRequest {
    std::string method;
    std::string path;
    std::string headers; // the header lines as received
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string body;
    // Never answer: the connection stays silent until the client gives up or the server stops.
    bool hang = false;
    // Send only this many bytes of the body (the header still announces all of it), then close.
    size_t cutAfter = static_cast<size_t>(-1);
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False when no socket could be bound.
    bool IsListening() const { return m_listener >= 0; }
    uint16_t GetPort() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path = "/") const;
    // Stops serving and closes every socket; the port then refuses connections.
    void Stop();

    int GetConnectionCount() const { return m_connections.load(); }
    // The requests received so far, in order.
    std::vector<HttpRequest> GetRequests() const;

private:
    struct Client;
    void Serve();
    bool ReadFrom(Client& client);
    void AnswerReady(Client& client);

    Handler m_handler;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<HttpRequest> m_requests;
    std::thread m_thread;
};

} // namespace nettest
