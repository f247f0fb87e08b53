#pragma once

namespace tandrel::sim {

// Ways a simulated camera misbehaves on the UDP side.
struct UdpFaults {
    bool silent = false;  // answers nothing at all
};

}  // namespace tandrel::sim
