#pragma once

#include <cstdint>
#include <vector>

namespace tandrel::sim {

// Ways a simulated camera misbehaves on its TCP control, data and telnet ports.
struct TcpFaults {
    bool noControlPort = false;  // nothing listens on the service port

    // Control connection.
    bool noLoginReply = false;     // no 0x4001 reply; the key still follows
    bool loginRefused = false;     // the login reply carries result 1; the key still follows
    bool noKey = false;            // no 0x4009 data-link key after the login
    int paramReplyDelayMs = 0;     // parameter reads and writes are answered this late
    bool noParamReply = false;     // parameter reads and writes are never answered
    bool refuseWrites = false;     // parameter writes are answered with result 1
    bool oversizedReply = false;   // parameter reads answered with a header announcing 102401 bytes
    bool closeMidMessage = false;  // parameter reads answered with half a header, then closed
    bool noStatusReply = false;    // 0x080C is not answered

    // Data connection.
    int fileBeginBusyAnswers = 0;           // answer the file-begin request with 2 this many times
    std::uint32_t fileBeginExtraBytes = 0;  // payload bytes sent with a 0 answer to file-begin
    int fileBeginTrickleMs = 0;             // those bytes go one at a time, this far apart
    std::int64_t closeDataAfterBytes = -1;  // close once this many chunk bytes arrived
    int chunkDelayMs = 0;                   // pause after each chunk read: a slow link
    bool progressSilent = false;            // after the last chunk, send no progress at all
    std::vector<std::uint32_t> progressSequence{50, 100};
    int progressIntervalMs = 0;        // pause before each progress message
    bool progressRepeatsLast = false;  // after the sequence, repeat its last value for ever

    // Telnet console on port 23.
    bool telnetRefused = false;        // nothing listens on port 23
    bool telnetNoBanner = false;       // the shell prompt comes without its welcome banner
    bool telnetNoUpgradeFlag = false;  // the kernel command line lacks the upgrade partition
    bool telnetSilent = false;         // accepts the connection and never says anything
};

}  // namespace tandrel::sim
