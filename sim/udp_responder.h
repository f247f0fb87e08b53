#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "camera_record.h"
#include "protocol/net/socket.h"
#include "protocol/packet_header.h"

namespace tandrel::sim {

class Fleet;

// One UDP datagram the responder received, with the cameras it was meant for.
struct UdpLogEntry {
    std::chrono::system_clock::time_point time;
    std::string source;                  // "address:port" of the sender
    std::vector<std::uint8_t> datagram;  // the exact bytes received
    bool everyCamera = false;            // a discovery request, meant for all cameras
    std::vector<int> cameras;            // cameras whose MAC the request named

    std::uint32_t cmd() const;
    // The 472-byte record of a record-carrying command, or nullopt when the size is not 488.
    std::optional<CameraRecord> record() const;
    // JSON requests: the JSON text of the block (empty when absent).
    std::string jsonText() const;
};

// Serves the UDP side of every camera of a fleet from one socket on 0.0.0.0:23451: discovery,
// set network with its acknowledgement, the fire-and-forget record commands and the JSON
// exchanges. Each answer goes to the request's source address (or, for a camera that answers
// by broadcast, to 255.255.255.255 at the source's port) and leaves from the answering
// camera's own address where the system allows it. Answers are queued with send times, which
// spaces a large fleet's discovery answers the way separate devices would and makes delayed,
// repeated and flooding answers possible.
class UdpResponder {
  public:
    explicit UdpResponder(Fleet& fleet);
    ~UdpResponder();
    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    bool start();  // false when 0.0.0.0:23451 cannot be bound
    void stop();

    std::vector<UdpLogEntry> log() const;            // everything received, in order
    std::vector<UdpLogEntry> log(int camera) const;  // what reached one camera
    void clearLog();
    // Called on the serving thread for every datagram received (after it is logged).
    void setLogSink(std::function<void(const UdpLogEntry&)> sink);

  private:
    struct Outgoing {
        std::chrono::steady_clock::time_point due;
        sockaddr_in destination{};
        std::optional<in_addr> source;
        std::vector<std::uint8_t> bytes;
    };

    void run();
    void receiveAll();
    void sendDue();
    void handle(const std::uint8_t* data, std::size_t size, const sockaddr_in& from);
    void answerDiscovery(const sockaddr_in& from);
    std::vector<int> applyRecordCommand(std::uint32_t cmd, const CameraRecord& record,
                                        const sockaddr_in& from);
    std::vector<int> answerJson(std::uint32_t cmd, const std::uint8_t* payload, std::size_t size,
                                const sockaddr_in& from);
    // One answer of a camera: from its address `source`, to `to` or by broadcast.
    struct Sender {
        std::string source;
        bool broadcast = false;
    };
    void schedule(std::chrono::steady_clock::duration delay, int repeat, const sockaddr_in& to,
                  const Sender& sender, std::vector<std::uint8_t> bytes);

    Fleet& m_fleet;
    net::Socket m_socket;
    int m_wakeFd = -1;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    std::vector<Outgoing> m_queue;  // serving thread only; kept as a min-heap on `due`

    mutable std::mutex m_logMutex;
    std::vector<UdpLogEntry> m_log;
    std::function<void(const UdpLogEntry&)> m_sink;
};

}  // namespace tandrel::sim
