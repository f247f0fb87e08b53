/*
 * Holds the cameras and the servers that answer for them: one UDP responder for the whole fleet
 * and, when started with TCP, one TCP server per camera index. The mutex guards the camera list,
 * the server list and both flags. Serving threads reach the cameras through withCamera and
 * forEachCamera, which hold the mutex while the callback runs.
 */
#include "fleet.h"

#include "tcp_camera.h"
#include "udp_responder.h"

namespace tandrel::sim {

Fleet::Fleet() = default;

Fleet::~Fleet() {
    stop();
}

int Fleet::add(Camera camera) {
    std::unique_lock lock(m_mutex);
    m_cameras.push_back(std::move(camera));
    const int index = static_cast<int>(m_cameras.size()) - 1;
    if (!m_started || !m_withTcp) return index;
    // The lock is released while the new server starts, because the server is given this fleet and
    // may lock it.
    lock.unlock();
    auto server = std::make_unique<TcpCameraServer>(*this, index);
    server->start();
    lock.lock();
    m_tcp.push_back(std::move(server));
    return index;
}

int Fleet::size() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_cameras.size());
}

bool Fleet::start(bool withTcp) {
    // Without TCP the count is zero, so no TCP server is made.
    const int count = withTcp ? size() : 0;
    {
        std::lock_guard lock(m_mutex);
        m_withTcp = withTcp;
    }
    m_udp = std::make_unique<UdpResponder>(*this);
    bool ok = m_udp->start();
    // Stops at the first camera whose ports cannot be had (taken, or no descriptor left), so a
    // failed start ends at once and leaves nothing running.
    for (int i = 0; ok && i < count; ++i) {
        auto server = std::make_unique<TcpCameraServer>(*this, i);
        ok = server->start();
        std::lock_guard lock(m_mutex);
        m_tcp.push_back(std::move(server));
    }
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
    }
    // A failed start still marks the fleet as started first, and stop() then tears down the
    // responder and every server made so far.
    if (!ok) stop();
    return ok;
}

void Fleet::stop() {
    if (m_udp) m_udp->stop();
    std::vector<std::unique_ptr<TcpCameraServer>> servers;
    {
        std::lock_guard lock(m_mutex);
        servers.swap(m_tcp);
        m_started = false;
    }
    // The servers are moved out of the list under the lock and then stopped outside it.
    for (auto& server : servers) server->stop();
    m_udp.reset();
}

void Fleet::withCamera(int index, const std::function<void(Camera&)>& fn) {
    std::lock_guard lock(m_mutex);
    fn(m_cameras.at(static_cast<std::size_t>(index)));
}

void Fleet::forEachCamera(const std::function<void(int, Camera&)>& fn) {
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_cameras.size(); ++i) fn(static_cast<int>(i), m_cameras[i]);
}

TcpCameraServer* Fleet::tcp(int index) {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(index) < m_tcp.size()
               ? m_tcp[static_cast<std::size_t>(index)].get()
               : nullptr;
}

}  // namespace tandrel::sim
