// The loopback server: one thread polls the listening socket and every open connection.
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace nettest {

struct LoopbackHttpServer::Client {
    int socket = -1;
    std::string input;
    bool hanging = false;
    bool closing = false;
};

namespace {
bool SendAll(int socket, const char* data, size_t size) {
    while (size > 0) {
        ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// The value of a header (name matched without case), empty when missing.
std::string HeaderValue(const std::string& headers, const char* name) {
    size_t nameLength = std::strlen(name);
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) {
            end = headers.size();
        }
        std::string line = headers.substr(start, end - start);
        if (line.size() > nameLength && line[nameLength] == ':' && ::strncasecmp(line.c_str(), name, nameLength) == 0) {
            size_t value = line.find_first_not_of(' ', nameLength + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        start = end + 2;
    }
    return {};
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) {
        return;
    }
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::Stop() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

std::vector<HttpRequest> LoopbackHttpServer::GetRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackHttpServer::Serve() {
    std::vector<std::unique_ptr<Client>> clients;
    while (!m_stop.load()) {
        std::vector<pollfd> polls;
        polls.push_back({m_listener, POLLIN, 0});
        for (const auto& client : clients) {
            polls.push_back({client->socket, POLLIN, 0});
        }
        if (::poll(polls.data(), polls.size(), 20) < 0 && errno != EINTR) {
            break;
        }
        if (polls[0].revents & POLLIN) {
            int socket = ::accept(m_listener, nullptr, nullptr);
            if (socket >= 0) {
                auto client = std::make_unique<Client>();
                client->socket = socket;
                clients.push_back(std::move(client));
                ++m_connections;
            }
        }
        for (size_t i = 1; i < polls.size(); ++i) {
            Client& client = *clients[i - 1];
            if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!ReadFrom(client)) {
                    client.closing = true;
                    continue;
                }
                AnswerReady(client);
            }
        }
        for (auto it = clients.begin(); it != clients.end();) {
            if ((*it)->closing) {
                ::close((*it)->socket);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& client : clients) {
        ::close(client->socket);
    }
}

bool LoopbackHttpServer::ReadFrom(Client& client) {
    char buffer[16384];
    ssize_t got = ::recv(client.socket, buffer, sizeof buffer, 0);
    if (got <= 0) {
        return false;
    }
    client.input.append(buffer, static_cast<size_t>(got));
    return true;
}

void LoopbackHttpServer::AnswerReady(Client& client) {
    while (!client.hanging && !client.closing) {
        // Anything but a request line (a secure handshake, say) gets the connection closed.
        if (!client.input.empty() && (client.input[0] < 'A' || client.input[0] > 'Z')) {
            client.closing = true;
            return;
        }
        size_t headerEnd = client.input.find("\r\n\r\n");
        if (headerEnd == std::string::npos) {
            return;
        }
        std::string head = client.input.substr(0, headerEnd + 2);
        size_t bodyLength = std::strtoul(HeaderValue(head, "Content-Length").c_str(), nullptr, 10);
        if (client.input.size() < headerEnd + 4 + bodyLength) {
            return;
        }
        HttpRequest request;
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        size_t space = requestLine.find(' ');
        size_t secondSpace = requestLine.find(' ', space + 1);
        request.method = requestLine.substr(0, space);
        request.path = requestLine.substr(space + 1, secondSpace - space - 1);
        request.headers = head.substr(lineEnd + 2);
        request.body = client.input.substr(headerEnd + 4, bodyLength);
        client.input.erase(0, headerEnd + 4 + bodyLength);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        }

        HttpReply reply = m_handler(request);
        if (reply.hang) {
            client.hanging = true;
            return;
        }
        std::string header = "HTTP/1.1 " + std::to_string(reply.status) + " Answer\r\nContent-Type: text/xml\r\n" +
                             "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        bool cut = reply.cutAfter < reply.body.size();
        size_t bodyBytes = cut ? reply.cutAfter : reply.body.size();
        if (!SendAll(client.socket, header.data(), header.size()) ||
            !SendAll(client.socket, reply.body.data(), bodyBytes) || cut) {
            client.closing = true;
        }
    }
}

} // namespace nettest
