// The HTTP layer against a loopback server: addresses, posts on a kept connection, and the
// failures a caller must be able to tell apart (refused, cancelled, timed out, too large, cut
// short).
#include "LoopbackHttpServer.h"
#include "Platform/Net/HttpSession.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace net;
using nettest::HttpReply;
using nettest::HttpRequest;
using nettest::LoopbackHttpServer;

namespace {
// Sends one body through a fresh request of the connection and reads the whole reply.
uint32_t PostOnce(Connection& connection, const std::string& path, const std::string& body, std::string& reply) {
    reply.clear();
    auto request = connection.OpenRequest("POST", path);
    uint32_t error = request->Send(body);
    if (error != kOk) {
        return error;
    }
    size_t available = 0;
    while (request->QueryDataAvailable(available) == kOk && available > 0) {
        std::string chunk(available, '\0');
        size_t read = 0;
        if (!request->Read(chunk.data(), chunk.size(), read) || read == 0) {
            break;
        }
        reply.append(chunk.data(), read);
    }
    return kOk;
}

// A server's handler that takes the request and never answers.
HttpReply NeverAnswer(const HttpRequest&) {
    HttpReply reply;
    reply.hang = true;
    return reply;
}
} // namespace

TEST(CrackUrl, SplitsHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        uint32_t error;
        const char* host;
        uint16_t port;
        const char* path;
        bool secure;
    };
    const Case cases[] = {
        {"http://ranking.example.net/rpc/post", kOk, "ranking.example.net", 80, "/rpc/post", false},
        {"HTTPS://ranking.example.net/rpc", kOk, "ranking.example.net", 443, "/rpc", true},
        {"http://127.0.0.1:8123/a?b=1#frag", kOk, "127.0.0.1", 8123, "/a?b=1", false},
        {"https://[::1]:9443/x", kOk, "[::1]", 9443, "/x", true},
        {"http://host.example", kOk, "host.example", 80, "/", false},
        {"http://host.example?q", kOk, "host.example", 80, "/?q", false},
        {"ftp://host.example/file", kErrorUnsupportedScheme, "", 0, "", false},
        {"file:///etc/passwd", kErrorUnsupportedScheme, "", 0, "", false},
        {"http://:80/path", kErrorBadUrl, "", 0, "", false},
        {"http://host:0/", kErrorBadUrl, "", 0, "", false},
        {"http://host:70000/", kErrorBadUrl, "", 0, "", false},
        {"http://host:12ab/", kErrorBadUrl, "", 0, "", false},
        {"http://user:secret@host/", kErrorBadUrl, "", 0, "", false},
        {"http://host/a b", kErrorBadUrl, "", 0, "", false},
        {"host.example/path", kErrorBadUrl, "", 0, "", false},
        {"", kErrorBadUrl, "", 0, "", false},
    };
    for (const Case& c : cases) {
        Url url;
        url.host = "unchanged";
        EXPECT_EQ(CrackUrl(c.url, url), c.error) << c.url;
        if (c.error == kOk) {
            EXPECT_EQ(url.host, c.host) << c.url;
            EXPECT_EQ(url.port, c.port) << c.url;
            EXPECT_EQ(url.path, c.path) << c.url;
            EXPECT_EQ(url.secure, c.secure) << c.url;
        } else {
            EXPECT_EQ(url.host, "unchanged") << c.url;
        }
    }
}

TEST(HttpSession, PostsOnTheAddressPortAndKeepsTheConnection) {
    LoopbackHttpServer server([](const HttpRequest& request) {
        HttpReply reply;
        reply.body = "echo:" + request.body;
        return reply;
    });
    ASSERT_TRUE(server.IsListening());
    Url url;
    ASSERT_EQ(CrackUrl(server.Url("/rpc/post"), url), kOk);
    Session session("Halvane test agent");
    uint32_t error = 1;
    auto connection = session.Connect(url, error);
    ASSERT_EQ(error, kOk);

    std::string big(100000, 'x'); // larger than one read chunk
    std::string reply;
    EXPECT_EQ(PostOnce(*connection, url.path, "<a>first</a>", reply), kOk);
    EXPECT_EQ(reply, "echo:<a>first</a>");
    EXPECT_EQ(PostOnce(*connection, url.path, big, reply), kOk);
    EXPECT_EQ(reply, "echo:" + big);

    auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/rpc/post");
    EXPECT_NE(requests[0].headers.find("User-Agent: Halvane test agent"), std::string::npos);
    EXPECT_EQ(requests[0].headers.find("Cookie"), std::string::npos);
    EXPECT_EQ(server.GetConnectionCount(), 1);
}

TEST(HttpSession, FailuresAreToldApart) {
    struct Case {
        const char* name;
        HttpReply reply;
        size_t limit;
        uint32_t error;
    };
    HttpReply cut;
    cut.body = std::string(5000, 'c');
    cut.cutAfter = 100;
    HttpReply large;
    large.body = std::string(5000, 'l');
    HttpReply fits;
    fits.body = std::string(4096, 'f');
    HttpReply serverError;
    serverError.status = 500;
    serverError.body = "oops";
    const Case cases[] = {
        {"cut short", cut, 1 << 20, kErrorConnectionLost},
        {"larger than the limit", large, 4096, kErrorReplyTooLarge},
        {"exactly the limit", fits, 4096, kOk},
        {"any status is a reply", serverError, 1 << 20, kOk},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server([&](const HttpRequest&) { return c.reply; });
        Url url;
        ASSERT_EQ(CrackUrl(server.Url(), url), kOk);
        Session session("agent");
        session.SetLimits({c.limit, nullptr});
        uint32_t error = 1;
        auto connection = session.Connect(url, error);
        std::string reply;
        EXPECT_EQ(PostOnce(*connection, "/", "body", reply), c.error) << c.name;
        if (c.error == kOk) {
            EXPECT_EQ(reply, c.reply.body) << c.name;
        } else {
            EXPECT_TRUE(reply.empty()) << c.name;
        }
    }
}

TEST(HttpSession, AClosedPortAndAnUnknownHostAreNetworkErrors) {
    Url closed;
    {
        LoopbackHttpServer server([](const HttpRequest&) { return HttpReply(); });
        ASSERT_EQ(CrackUrl(server.Url(), closed), kOk);
    }
    Session session("agent");
    uint32_t error = 1;
    auto connection = session.Connect(closed, error);
    std::string reply;
    uint32_t refused = PostOnce(*connection, "/", "body", reply);
    EXPECT_EQ(refused, kErrorCannotConnect);
    EXPECT_TRUE(IsNetworkError(refused));
    EXPECT_FALSE(IsNetworkError(kErrorReplyTooLarge));

    Url unknown;
    ASSERT_EQ(CrackUrl("http://no-such-host.invalid/", unknown), kOk);
    auto nowhere = session.Connect(unknown, error);
    EXPECT_EQ(PostOnce(*nowhere, "/", "body", reply), kErrorHostNotFound);
}

// The connection check: a listening host takes a connection; a closed port, an unknown host and
// a raised cancel flag are told as the transfers tell them.
TEST(HttpSession, TheConnectionCheckConnectsToTheHostOrSaysWhyNot) {
    Url closed;
    {
        LoopbackHttpServer server([](const HttpRequest&) { return HttpReply(); });
        ASSERT_TRUE(server.IsListening());
        Url open;
        ASSERT_EQ(CrackUrl(server.Url("/rpc"), open), kOk);
        EXPECT_EQ(CheckConnection(open, TransferLimits()), kOk);
        for (int i = 0; i < 100 && server.GetConnectionCount() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(server.GetConnectionCount(), 1) << "the check connected";
        EXPECT_TRUE(server.GetRequests().empty()) << "and sent nothing";
        ASSERT_EQ(CrackUrl(server.Url(), closed), kOk);
        std::atomic<bool> cancelled{true};
        TransferLimits limits;
        limits.cancel = &cancelled;
        EXPECT_EQ(CheckConnection(open, limits), kErrorCancelled);
    }
    EXPECT_EQ(CheckConnection(closed, TransferLimits()), kErrorCannotConnect);
    Url unknown;
    ASSERT_EQ(CrackUrl("http://no-such-host.invalid/", unknown), kOk);
    EXPECT_EQ(CheckConnection(unknown, TransferLimits()), kErrorHostNotFound);
    EXPECT_EQ(CheckConnection(Url(), TransferLimits()), kErrorBadUrl);
}

TEST(HttpSession, TheCancelFlagStopsAWaitingTransfer) {
    LoopbackHttpServer server(NeverAnswer);
    Url url;
    ASSERT_EQ(CrackUrl(server.Url(), url), kOk);
    std::atomic<bool> cancel{false};
    Session session("agent");
    session.SetLimits({1 << 20, &cancel});
    uint32_t error = 1;
    auto connection = session.Connect(url, error);

    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    std::string reply;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PostOnce(*connection, "/", "body", reply), kErrorCancelled);
    canceller.join();
    // Well before any time-out of the system: the flag ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // A set flag refuses the next transfer at once.
    EXPECT_EQ(PostOnce(*connection, "/", "body", reply), kErrorCancelled);
}

TEST(HttpSession, ASilentServerAndAConnectionNeverTakenEndInATimeout) {
    // A server that takes the request and never answers: the overall limit ends the wait.
    LoopbackHttpServer server(NeverAnswer);
    Url url;
    ASSERT_EQ(CrackUrl(server.Url(), url), kOk);
    Session session("agent");
    TransferLimits limits;
    limits.totalTimeoutMs = 300;
    session.SetLimits(limits);
    uint32_t error = 1;
    auto connection = session.Connect(url, error);
    std::string reply;
    EXPECT_EQ(PostOnce(*connection, "/", "body", reply), kErrorTimeout);
    EXPECT_EQ(server.GetRequests().size(), 1u);

    // A listener whose queue is full drops every further handshake: the connect limit ends it,
    // with no overall limit set.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // One connection fills a queue of length 0; it is never accepted.
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Url full;
    ASSERT_EQ(CrackUrl("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", full), kOk);
    limits.totalTimeoutMs = 0;
    limits.connectTimeoutMs = 300;
    session.SetLimits(limits);
    auto waiting = session.Connect(full, error);
    EXPECT_EQ(PostOnce(*waiting, "/", "body", reply), kErrorTimeout);
    ::close(filler);
    ::close(listener);
}

TEST(HttpSession, HttpsIsSpokenToAnHttpsAddress) {
    // The loopback server speaks plain HTTP: a secure request to it must fail, not fall back.
    LoopbackHttpServer server([](const HttpRequest&) { return HttpReply(); });
    Url url;
    ASSERT_EQ(CrackUrl("https://127.0.0.1:" + std::to_string(server.GetPort()) + "/", url), kOk);
    Session session("agent");
    uint32_t error = 1;
    auto connection = session.Connect(url, error);
    std::string reply;
    uint32_t result = PostOnce(*connection, "/", "body", reply);
    EXPECT_TRUE(IsNetworkError(result)) << result;
    EXPECT_TRUE(server.GetRequests().empty());
}
