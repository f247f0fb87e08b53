// Placeholder until the TCP session lands.
#include "protocol/netlib_tcp.h"

namespace tandrel {
struct SessionState {};
ClientHandle::ClientHandle() = default;
ClientHandle::~ClientHandle() = default;
bool ClientHandle::loggedIn() const { return false; }
int ClientHandle::active() const { return 0; }
void ClientHandle::setActive(int) {}
void ClientHandle::setProgressCallback(ProgressCallback) {}
void ClientHandle::setFileTag(std::optional<std::string>) {}
ClientHandlePtr NetLib_Login(std::string_view, int, std::string_view, std::string_view) {
    return nullptr;
}
int NetLib_Logout(ClientHandlePtr) { return 0; }
int NetLib_GetParam(ClientHandle*, std::uint32_t, void*, std::size_t) { return -1; }
int NetLib_SetParam(ClientHandle*, std::uint32_t, const void*, std::size_t) { return -1; }
int NetLib_SendCommand(ClientHandle*, std::uint32_t, std::uint32_t, int, const void*,
                       std::size_t) {
    return -1;
}
int NetLib_Restart(ClientHandle*) { return -1; }
int NetLib_FactoryReset(ClientHandle*) { return -1; }
int NetLib_CheckStatus(ClientHandle*) { return -1; }
int NetLib_SendFile(ClientHandle*, const std::string&) { return 0; }
int NetLib_ImportConfig(ClientHandle*, const std::string&) { return -1; }
int NetLib_CheckParam(ClientHandle*, std::uint32_t, const void*) { return -1; }
}  // namespace tandrel
