/*
 * Builds a device's web address from checked text and fills that address into a browser command
 * line.
 */
#include "core/search/browser_command.h"

#include "core/text_helpers.h"

namespace tandrel {

std::optional<std::string> deviceWebAddress(const std::string& ip, const std::string& port) {
    std::uint32_t address = 0;
    if (!TextToIp(ip, address)) return std::nullopt;
    // At most five digits keeps the accumulated value below 100000, so it cannot overflow before
    // the range check; e.g. "65536" parses, then fails at the check below.
    if (port.empty() || port.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return "http://" + IpToText(address) + ":" + std::to_string(value);
}

std::string browserCommandLine(const std::string& command, const std::string& address) {
    const std::size_t placeholder = command.find("%1");
    if (placeholder == std::string::npos) return command + " " + address;
    std::string line = command;
    line.replace(placeholder, 2, address);
    return line;
}

}  // namespace tandrel
