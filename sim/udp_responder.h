#pragma once

namespace tandrel::sim {

class Fleet;

// Answers the UDP side of the protocol for every camera of a fleet (placeholder).
class UdpResponder {
public:
    explicit UdpResponder(Fleet& fleet) : fleet_(fleet) {}
    bool start() { return true; }
    void stop() {}

private:
    [[maybe_unused]] Fleet& fleet_;
};

}  // namespace tandrel::sim
