// Placeholder until the UDP exchange lands.
#include "protocol/netlib_udp.h"

namespace tandrel {
int NetLib_Startup() { return 0; }
std::string localAddress() { return "0.0.0.0"; }
void setLocalAddress(std::string_view) {}
int NetLib_UdpSetNetwork(std::string_view, const DeviceRecordBytes&) { return -1; }
int NetLib_UdpCommand(std::string_view, std::uint32_t, const DeviceRecordBytes&) { return -1; }
std::optional<std::string> NetLib_UdpSetJson(std::string_view, std::string_view) { return {}; }
std::optional<std::string> NetLib_UdpGetJson(std::string_view) { return {}; }
std::uint32_t jsonChecksum(std::string_view) { return 0; }
}  // namespace tandrel
