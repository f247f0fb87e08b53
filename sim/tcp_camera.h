#pragma once

namespace tandrel::sim {

class Fleet;

// Serves one camera's control, data and telnet ports (placeholder).
class TcpCameraServer {
public:
    TcpCameraServer(Fleet& fleet, int index) : fleet_(fleet), index_(index) {}
    bool start() { return true; }
    void stop() {}

private:
    [[maybe_unused]] Fleet& fleet_;
    [[maybe_unused]] int index_;
};

}  // namespace tandrel::sim
