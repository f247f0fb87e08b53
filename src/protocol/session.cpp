/*
 * Logs a client into a device over a TCP control connection and ends the session again.
 * NetLib_Login validates the inputs, connects, sends an 84-byte login block and starts the receive
 * thread. It then waits on reply slots for a login reply and a data-link key; only after both
 * arrive is the SessionState attached to the handle. SessionAccess::end, called from the handle's
 * destructor and from NetLib_Logout, sends a logout, shuts down data connections, stops the
 * receiver and waits for the idle event before dropping the session.
 */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "protocol/codes.h"
#include "protocol/net/calls.h"
#include "protocol/netlib_tcp.h"
#include "protocol/packet_header.h"
#include "protocol/send_receive.h"
#include "protocol/session_state.h"
#include "protocol/waits.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;

// These are the reply slots for the login answer and the data-link key. Both are marked waiting
// before the login request is sent.
constexpr int kLoginReplySlot = 1;
constexpr int kDataKeySlot = 40;
constexpr std::size_t kHostField = 16;
constexpr std::size_t kNameField = 24;
constexpr std::size_t kLoginBlockSize = 84;

// The check is strictly less than the width, so a zero byte always follows the text. For example,
// a 15-character host fits a 16-byte field, but a 16-character host does not.
bool fitsField(std::string_view text, std::size_t field) {
    return text.size() < field;
}

// Layout: the password is at 0 and the user name at 24, each at most 23 bytes and zero-padded by
// the value-initialised array. Local year, month (1-12), day, hour, minute and second follow as
// little-endian 32-bit words at offsets 60 to 80.
std::array<std::uint8_t, kLoginBlockSize> loginBlock(std::string_view password,
                                                     std::string_view userName) {
    std::array<std::uint8_t, kLoginBlockSize> block{};
    std::memcpy(block.data(), password.data(), password.size());
    std::memcpy(block.data() + 24, userName.data(), userName.size());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r writes into the caller's struct, so concurrent logins do not share one static
    // result.
    localtime_r(&now, &local);
    writeLe32(block.data() + 60, static_cast<std::uint32_t>(local.tm_year + 1900));
    writeLe32(block.data() + 64, static_cast<std::uint32_t>(local.tm_mon + 1));
    writeLe32(block.data() + 68, static_cast<std::uint32_t>(local.tm_mday));
    writeLe32(block.data() + 72, static_cast<std::uint32_t>(local.tm_hour));
    writeLe32(block.data() + 76, static_cast<std::uint32_t>(local.tm_min));
    writeLe32(block.data() + 80, static_cast<std::uint32_t>(local.tm_sec));
    return block;
}

bool setControlOptions(int fd) {
    const int one = 1;
    // Both time-outs are 3 seconds. The first three options must succeed, while a failure of
    // TCP_NODELAY does not fail the login.
    const timeval timeout{3, 0};
    if (net::setOption(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) return false;
    // The send time-out also bounds the blocking connect below.
    if (net::setOption(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) return false;
    if (net::setOption(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) return false;
    net::setOption(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
}

// Waits for the login reply (tolerating its absence) and then for the data-link key.
std::optional<std::uint32_t> awaitLogin(ReplySlots& slots) {
    // A missing login reply is tolerated and the wait moves on to the key. Only a reply that did
    // arrive with a non-zero result refuses the login.
    if (slots.wait(kLoginReplySlot, wait::kReply) == ReplySlots::Wake::Signalled) {
        const auto reply = slots.take(kLoginReplySlot);
        if (reply && reply->header.result != 0) return std::nullopt;
    }
    if (slots.wait(kDataKeySlot, wait::kReply) != ReplySlots::Wake::Signalled) return std::nullopt;
    const auto key = slots.take(kDataKeySlot);
    if (!key || key->header.result != 0) return std::nullopt;
    // The key is the first 32-bit word of the key reply's payload.
    return key->payloadU32(0);
}

}  // namespace

ClientHandle::ClientHandle() = default;

ClientHandle::~ClientHandle() {
    // A handle that was never attached has no session, so end returns at once.
    SessionAccess::end(*this);
}

bool ClientHandle::loggedIn() const {
    return m_loggedIn.load() != 0;
}
int ClientHandle::active() const {
    return m_active.load();
}
void ClientHandle::setActive(int value) {
    m_active = value;
}
void ClientHandle::abandon() {
    m_active = 0;
    // Clearing active and shutting down the data sockets lets a running transfer stop. The control
    // link and the login stay in place.
    if (m_session) m_session->shutDownDataConnections();
}
void ClientHandle::setProgressCallback(ProgressCallback callback) {
    m_progressCallback = std::move(callback);
}
void ClientHandle::setFileTag(std::optional<std::string> tag) {
    m_fileTag = std::move(tag);
}
void ClientHandle::setSentCallback(SentCallback callback) {
    m_sentCallback = std::move(callback);
}

void SessionAccess::fill(ClientHandle& handle, std::string_view host, int port,
                         std::string_view password, std::string_view userName) {
    handle.m_host = host;
    handle.m_port = port;
    handle.m_password = password;
    handle.m_userName = userName;
}

void SessionAccess::attach(ClientHandle& handle, std::unique_ptr<SessionState> session) {
    handle.m_session = std::move(session);
    handle.m_loggedIn = 1;
}

void SessionAccess::end(ClientHandle& handle) {
    SessionState* session = handle.m_session.get();
    if (session == nullptr) return;
    // The logout is sent on a best-effort basis; its result is not checked.
    SendRequest(session->controlFd(), tcp::kLogout, 0, nullptr, 0);
    handle.m_active = 0;
    session->shutDownDataConnections();
    // The data connections are shut first so that blocked transfers can return, and the session is
    // freed only after the receiver has stopped and idle has been signalled or has timed out.
    session->receiver.stop(wait::kReceiverStop);
    session->idle.wait(wait::kIdleAtLogout);
    handle.m_session.reset();
    handle.m_loggedIn = 0;
}

void SessionState::addDataConnection(int fd) {
    std::lock_guard lock(m_dataMutex);
    m_dataConnections.push_back(fd);
}

void SessionState::removeDataConnection(int fd) {
    std::lock_guard lock(m_dataMutex);
    // This erases every entry equal to fd.
    std::erase(m_dataConnections, fd);
}

void SessionState::shutDownDataConnections() {
    std::lock_guard lock(m_dataMutex);
    // The descriptors are only shut down, not erased from the list or closed here.
    for (const int fd : m_dataConnections) net::shutdownBoth(fd);
}

void setProgressTiming(ClientHandle& handle, ProgressTiming timing) {
    // Does nothing for a handle without a session.
    if (SessionState* session = handle.session()) session->progressTiming = timing;
}

ClientHandlePtr NetLib_Login(std::string_view host, int port, std::string_view password,
                             std::string_view userName, const LocalBinding& local) {
    // Accepts only ports 1 to 65535.
    if (host.empty() || port <= 0 || port > 0xFFFF) return nullptr;
    if (!fitsField(host, kHostField) || !fitsField(password, kNameField) ||
        !fitsField(userName, kNameField))
        return nullptr;
    auto handle = std::make_unique<ClientHandle>();
    SessionAccess::fill(*handle, host, port, password, userName);

    net::Socket socket = net::Socket::tcp();
    if (!socket || !setControlOptions(socket.fd()) || !bindLocal(socket.fd(), local))
        return nullptr;
    // Device addresses are dotted IPv4 texts only: a host name never reaches a resolver.
    const auto address = net::parseIpv4(host);
    // Any text that is not dotted IPv4 fails the login here.
    if (!address) return nullptr;
    const sockaddr_in peer = net::makeAddress(*address, static_cast<std::uint16_t>(port));
    if (net::connectTo(socket.fd(), peer) != 0) return nullptr;
    if (net::waitWritable(socket.fd(), wait::kWritable) != net::WaitResult::Ready) return nullptr;

    auto session = std::make_unique<SessionState>();
    session->hostAddress = net::addressText(*address);
    session->port = static_cast<std::uint16_t>(port);
    session->local = local;
    session->link->socket = std::move(socket);
    ReplySlots& slots = session->link->slots;
    // Arming the slots before the request goes out lets the receiver route even an immediate reply
    // to them.
    slots.setWaiting(kLoginReplySlot, true);
    slots.setWaiting(kDataKeySlot, true);
    const auto block = loginBlock(password, userName);
    // If this send fails, the function returns before the receiver has been started.
    if (SendRequest(session->controlFd(), tcp::kLogin, 0, block.data(), block.size()) != 0)
        return nullptr;

    // The handle is marked active before the receiver starts, and stays so while the login replies
    // are awaited.
    handle->setActive(1);
    session->receiver.start(session->link);
    const auto key = awaitLogin(slots);
    if (!key) {
        // On this failure path the receiver is stopped before the session is destroyed on return.
        session->receiver.stop(wait::kReceiverStop);
        return nullptr;
    }
    session->dataKey = *key;
    // Only a complete login attaches the session and sets loggedIn.
    SessionAccess::attach(*handle, std::move(session));
    return handle;
}

int NetLib_Logout(ClientHandlePtr handle) {
    if (handle) SessionAccess::end(*handle);
    return kNetLibOk;
}

}  // namespace tandrel
