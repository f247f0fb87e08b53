#pragma once

namespace tandrel::sim {

// Ways a simulated camera misbehaves on its TCP control, data and telnet ports.
struct TcpFaults {
    bool noControlPort = false;  // nothing listens on the service port
};

}  // namespace tandrel::sim
