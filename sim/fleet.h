#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "camera.h"

namespace tandrel::sim {

class UdpResponder;
class TcpCameraServer;

// A set of simulated cameras served from this process: one UDP responder on port 23451 for
// all of them, and per camera its TCP ports. Camera state is shared with the serving threads
// and guarded by one mutex; use withCamera() to read or change it.
class Fleet {
  public:
    Fleet();
    ~Fleet();
    Fleet(const Fleet&) = delete;
    Fleet& operator=(const Fleet&) = delete;

    int add(Camera camera);  // before or after start(); returns the camera's index
    int size() const;
    // Starts serving; false when a port could not be bound. Without withTcp only the UDP side
    // runs, which keeps a fleet of a thousand cameras cheap.
    bool start(bool withTcp = true);
    void stop();

    void withCamera(int index, const std::function<void(Camera&)>& fn);
    void forEachCamera(const std::function<void(int, Camera&)>& fn);

    UdpResponder* udp() { return m_udp.get(); }
    TcpCameraServer* tcp(int index);

  private:
    mutable std::mutex m_mutex;
    std::vector<Camera> m_cameras;
    std::unique_ptr<UdpResponder> m_udp;
    std::vector<std::unique_ptr<TcpCameraServer>> m_tcp;
    bool m_started = false;
    bool m_withTcp = true;
};

}  // namespace tandrel::sim
