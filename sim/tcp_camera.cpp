#include "tcp_camera.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "camera.h"
#include "fleet.h"
#include "param_defaults.h"
#include "protocol/codes.h"

namespace tandrel::sim {

TcpCameraServer::TcpCameraServer(Fleet& fleet, int index)
    : m_fleet(fleet), m_index(index), m_random(std::random_device{}()) {}

TcpCameraServer::~TcpCameraServer() {
    stop();
}

bool TcpCameraServer::start() {
    std::string address;
    std::uint16_t port = 0;
    TcpFaults faults;
    bool telnet = true;
    withCamera([&](Camera& camera) {
        // Records a test did not set itself get their defaults.
        for (auto& [type, bytes] : defaultParamRecords()) camera.params.try_emplace(type, bytes);
        address = camera.address;
        port = static_cast<std::uint16_t>(camera.record.port());
        faults = camera.tcpFaults;
        telnet = camera.telnetEnabled;
    });
    m_wake = net::Socket(::eventfd(0, EFD_CLOEXEC));
    bool ok = m_wake.valid();
    if (!faults.noControlPort) ok = listen(address, port, Port::Control) && ok;
    ok = listen(address, static_cast<std::uint16_t>(port + 1), Port::Data) && ok;
    if (telnet && !faults.telnetRefused) ok = listen(address, kTelnetPort, Port::Telnet) && ok;
    // Without its wake descriptor or a port the server could not be stopped or would serve
    // half a camera: it starts no thread and keeps nothing open.
    if (!ok) {
        m_listeners.clear();
        m_wake.close();
        return false;
    }
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

bool TcpCameraServer::listen(const std::string& address, std::uint16_t port, Port role) {
    const auto ip = net::parseIpv4(address);
    if (!ip) return false;
    net::Socket socket = net::Socket::tcp();
    const int one = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in local = net::makeAddress(*ip, port);
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(socket.fd(), 64) != 0)
        return false;
    m_listeners.emplace_back(std::move(socket), role);
    return true;
}

void TcpCameraServer::acceptLoop() {
    std::vector<pollfd> fds;
    for (const auto& [socket, role] : m_listeners) fds.push_back({socket.fd(), POLLIN, 0});
    fds.push_back({m_wake.fd(), POLLIN, 0});
    while (!m_stopping) {
        // Blocks until a client connects or stop() writes the eventfd: no busy waiting.
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds.back().revents != 0) break;
        for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            net::Socket client(::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC));
            if (client) serve(m_listeners[i].second, std::move(client));
        }
        reapFinished();
    }
}

void TcpCameraServer::serve(Port role, net::Socket socket) {
    const timeval timeout{10, 0};  // a client that stalls mid-message is dropped
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // Answers are small and go out one by one; none should wait for a delayed ACK.
    const int one = 1;
    ::setsockopt(socket.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(m_connectionsMutex);
    Connection& c = m_connections.emplace_back();
    c.socket = std::move(socket);
    c.done = std::make_shared<std::atomic<bool>>(false);
    c.thread = std::thread([this, role, connection = &c] {
        const int fd = connection->socket.fd();
        if (role == Port::Control)
            serveControl(*this, fd);
        else if (role == Port::Data)
            serveData(*this, fd);
        else
            serveTelnet(*this, fd);
        // Closed (not only shut down) at once, so a client still sending gets a reset.
        std::lock_guard lock(m_connectionsMutex);
        connection->socket.close();
        *connection->done = true;
    });
}

void TcpCameraServer::reapFinished() {
    std::list<Connection> finished;
    {
        std::lock_guard lock(m_connectionsMutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            auto next = std::next(it);
            if (it->done->load()) finished.splice(finished.end(), m_connections, it);
            it = next;
        }
    }
    for (auto& c : finished) c.thread.join();
}

void TcpCameraServer::stop() {
    {
        std::lock_guard lock(m_stateMutex);  // so that no pause() misses the signal
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    if (m_wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(m_wake.fd(), &one, sizeof one);
    }
    if (m_acceptThread.joinable()) m_acceptThread.join();
    m_listeners.clear();
    {
        std::lock_guard lock(m_connectionsMutex);
        for (auto& c : m_connections)
            if (c.socket) ::shutdown(c.socket.fd(), SHUT_RDWR);
    }
    // No new connections arrive once the accept thread is gone, so the list is stable here;
    // the threads take the mutex only to close their own socket.
    for (auto& c : m_connections) c.thread.join();
    std::lock_guard lock(m_connectionsMutex);
    m_connections.clear();
}

TcpCameraLog TcpCameraServer::log() const {
    std::lock_guard lock(m_stateMutex);
    return m_log;
}

void TcpCameraServer::withCamera(const std::function<void(Camera&)>& fn) {
    m_fleet.withCamera(m_index, fn);
}

void TcpCameraServer::record(const std::function<void(TcpCameraLog&)>& fn) {
    std::lock_guard lock(m_stateMutex);
    fn(m_log);
}

std::uint32_t TcpCameraServer::issueKey() {
    std::lock_guard lock(m_stateMutex);
    const std::uint32_t key = m_random();
    m_keys.insert(key);
    return key;
}

bool TcpCameraServer::keyIssued(std::uint32_t key) const {
    std::lock_guard lock(m_stateMutex);
    return m_keys.count(key) != 0;
}

int TcpCameraServer::takeBusyAnswer() {
    std::lock_guard lock(m_stateMutex);
    return m_busyAnswers++;
}

bool TcpCameraServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_stateMutex);
    return !m_stopSignal.wait_for(lock, duration, [this] { return m_stopping.load(); });
}

}  // namespace tandrel::sim
