// The POST client over our HTTP layer.
#include "Online/HttpPostClient.h"

#include "Platform/Net/HttpSession.h"

// Sends request bodies to one address by POST and gathers each reply into a string. SetUrl splits
// the address into the parts Post works from; a split that fails in the constructor shows up only
// later, as kErrorBadUrl from Post, because the host is still empty. The first Post opens the
// session and connection, and later posts reuse them until SetUrl takes a new address or the
// object is destroyed.
HttpPostClient::HttpPostClient(const std::string& agentName, const std::string& url)
    : m_agentName(agentName), m_replyLimit(net::TransferLimits().maxReplyBytes) {
    SetUrl(url);
}

HttpPostClient::~HttpPostClient() {
    Close();
}

void HttpPostClient::Close() {
    // The connection goes before the session that made it.
    m_connection.reset();
    m_session.reset();
}

uint32_t HttpPostClient::SetUrl(const std::string& url) {
    net::Url parts;
    uint32_t error = net::CrackUrl(url, parts);
    if (error != net::kOk) {
        return error;
    }
    m_url = url;
    m_hostName = parts.host;
    m_urlPath = parts.path;
    m_port = parts.port;
    m_secure = parts.secure;
    Close();
    return net::kOk;
}

uint32_t HttpPostClient::Post(const std::string& body, std::string& reply) {
    reply.clear();
    if (m_hostName.empty()) {
        return net::kErrorBadUrl; // the address never split
    }
    if (!m_connection) {
        net::Url target;
        target.scheme = m_secure ? "https" : "http";
        target.secure = m_secure;
        target.host = m_hostName;
        target.port = m_port;
        target.path = m_urlPath;
        uint32_t error = net::kOk;
        if (!m_session) {
            // The host must take a connection before a session is opened for it.
            net::TransferLimits limits;
            limits.cancel = m_cancel;
            error = net::CheckConnection(target, limits);
            if (error != net::kOk) {
                return error;
            }
            m_session = std::make_unique<net::Session>(m_agentName);
        }
        // A failed connect keeps the session, so the next Post skips the check above and only
        // connects again.
        m_connection = m_session->Connect(target, error);
        if (!m_connection) {
            return error;
        }
    }
    // Set on each post, so a limit or flag changed between posts also reaches a connection already
    // open.
    m_session->SetLimits({m_replyLimit, m_cancel});

    std::unique_ptr<net::Request> request = m_connection->OpenRequest("POST", m_urlPath);
    uint32_t error = request->Send(body);
    if (error != net::kOk) {
        return error;
    }
    size_t available = 0;
    if (request->QueryDataAvailable(available) != net::kOk) {
        return net::kOk; // sent, but nothing to read: an empty reply
    }
    std::string buffer;
    while (available > 0) {
        buffer.resize(available);
        size_t read = 0;
        if (!request->Read(buffer.data(), buffer.size(), read) || read == 0) {
            break;
        }
        // A read may bring fewer bytes than were announced, so only the count it reports is
        // appended.
        reply.append(buffer.data(), read);
        if (request->QueryDataAvailable(available) != net::kOk) {
            break;
        }
    }
    return net::kOk;
}
