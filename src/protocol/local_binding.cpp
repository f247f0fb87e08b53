/*
 * Ties a TCP socket to the adapter a LocalBinding names: by interface name when one is given,
 * otherwise by the adapter's IPv4 address. The address is also the fallback when the interface
 * option is refused with EPERM.
 */
#include "protocol/local_binding.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "protocol/net/socket.h"

namespace tandrel {
namespace {

bool bindAddress(int fd, const std::string& address) {
    // Nothing to bind counts as success.
    if (address.empty()) return true;
    const auto parsed = net::parseIpv4(address);
    if (!parsed) return false;
    const sockaddr_in local = net::makeAddress(*parsed, 0);
    // Port 0 leaves the source port to the system.
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

}  // namespace

bool bindLocal(int fd, const LocalBinding& binding) {
    if (binding.interfaceName.empty()) return bindAddress(fd, binding.address);
    const std::string& name = binding.interfaceName;
    if (::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, name.c_str(),
                     static_cast<socklen_t>(name.size())) == 0)
        return true;
    // EPERM: a kernel older than 5.7 keeps the option to privileged users.
    return errno == EPERM && bindAddress(fd, binding.address);
}

}  // namespace tandrel
