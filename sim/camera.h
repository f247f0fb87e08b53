#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "camera_record.h"
#include "tcp_faults.h"
#include "udp_faults.h"

namespace tandrel::sim {

// One simulated camera: the record it answers discovery with, its parameter records by type,
// its JSON parameters, its telnet configuration and the faults it is told to show.
struct Camera {
    CameraRecord record;  // ip, mac, port, ... as discovery reports them
    std::string address;  // address its TCP ports listen on (127.0.0.x or a veth address)
    // Every UDP answer goes to 255.255.255.255 (at the requester's port) instead of to the
    // requester: what a camera outside the PC's subnet does, having no route back.
    bool answerByBroadcast = false;
    std::map<std::uint32_t, std::vector<std::uint8_t>> params;
    std::string json = "{}";
    std::string kernelCmdline = "mem=64M console=ttyAMA0 mtdparts=hi_sfc:1M(boot),6M(upgrade)";
    bool telnetEnabled = true;
    std::array<std::int32_t, 6> clock{};  // year..second last set by the UDP time command
    UdpFaults udpFaults;
    TcpFaults tcpFaults;
    // Until then the camera is starting again after a reboot or reset and answers no UDP.
    std::chrono::steady_clock::time_point restartingUntil{};

    // Starts the silence of udpFaults.silentAfterReboot, if any.
    void restart() {
        restartingUntil = std::chrono::steady_clock::now() + udpFaults.silentAfterReboot;
    }
    // Answers nothing on UDP now: told to be silent, or starting again.
    bool udpSilent() const {
        return udpFaults.silent || std::chrono::steady_clock::now() < restartingUntil;
    }
};

// A camera with plausible defaults: index 0 gets 127.0.1.1, MAC 00:12:31:00:00:01, ...
Camera makeCamera(int index, std::uint16_t servicePort = 9060);

}  // namespace tandrel::sim
