#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/event.h"
#include "protocol/netlib_tcp.h"
#include "protocol/progress_timing.h"
#include "protocol/receive_thread.h"

namespace tandrel {

// One logged-in session. Owned by its ClientHandle.
struct SessionState {
    std::shared_ptr<ControlLink> link = std::make_shared<ControlLink>();
    ReceiveThread receiver;
    std::uint32_t dataKey = 0;
    std::string hostAddress;  // dotted text of the resolved device address
    std::uint16_t port = 0;
    LocalBinding local;  // where the session's connections are tied on this side
    // Signalled while no request runs on the session; logout waits for it.
    Event idle{Event::Reset::Manual, true};
    ProgressTiming progressTiming;

    int controlFd() const { return link->socket.fd(); }
    bool receiving() const { return link->running.load(); }

    // Open data connections, so that a logout can wake a transfer blocked on one.
    void addDataConnection(int fd);
    void removeDataConnection(int fd);
    void shutDownDataConnections();

  private:
    std::mutex m_dataMutex;
    std::vector<int> m_dataConnections;
};

// Marks a request in progress on a session for as long as it lives.
class BusyScope {
  public:
    explicit BusyScope(Event& idle) : m_idle(idle) { m_idle.reset(); }
    ~BusyScope() { m_idle.set(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    Event& m_idle;
};

// The library's own access to a handle's private parts.
struct SessionAccess {
    static void fill(ClientHandle& handle, std::string_view host, int port,
                     std::string_view password, std::string_view userName);
    static void attach(ClientHandle& handle, std::unique_ptr<SessionState> session);
    static void end(ClientHandle& handle);
};

// The session of a handle, or null for a null handle or one without session.
inline SessionState* sessionOf(const ClientHandle* handle) {
    return handle ? handle->session() : nullptr;
}

}  // namespace tandrel
