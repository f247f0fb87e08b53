#pragma once

#include <chrono>
#include <cstdint>

namespace tandrel::sim {

// Ways a simulated camera misbehaves on the UDP side. The defaults describe a camera that
// follows the protocol.
struct UdpFaults {
    bool silent = false;           // answers nothing at all
    bool noSetNetworkAck = false;  // applies a set-network request but never acknowledges
    std::uint8_t setNetworkResult =
        0;                            // result of the 0x0852 answer; nonzero: refused, not applied
    bool shortSetNetworkAck = false;  // the 0x0852 answer announces 4 payload bytes but has none
    // Acknowledges a set-network request with result 0 but keeps its old values.
    bool ignoreSetNetwork = false;
    bool ignoreSerial = false;  // takes a new serial number without keeping it
    // After a reboot or a reset (UDP, or the factory reset over TCP) the camera answers
    // nothing on UDP for this long, as while it starts again.
    std::chrono::milliseconds silentAfterReboot{0};
    bool badJsonChecksum = false;              // JSON answers carry a wrong checksum
    bool jsonSilent = false;                   // JSON requests get no answer
    int repeat = 1;                            // every answer is sent this many times
    std::chrono::milliseconds answerDelay{0};  // every answer leaves this much later

    // Shape of the discovery answer: its cmd, the dataLen it announces (the payload is the
    // record cut or zero-padded to that length) and how many bytes the datagram has beyond
    // 16 + dataLen (negative: fewer). Anything but the defaults makes a malformed answer.
    std::uint32_t discoveryCmd = 0x4000;
    std::uint32_t discoveryDataLen = 472;
    int discoverySizeDelta = 0;

    // Flood: after each discovery request the answer is sent floodCount more times, one every
    // floodPeriod, which keeps a search waiting for more.
    int floodCount = 0;
    std::chrono::milliseconds floodPeriod{1000};
};

}  // namespace tandrel::sim
