#pragma once

#include <optional>
#include <string>

namespace tandrel {

// The web address of a device, "http://" + ip + ":" + port, built only from a valid dotted IPv4
// address and a decimal port 1..65535 (written back in canonical form, so "010.0.0.1" becomes
// 10.0.0.1); nullopt for anything else.
std::optional<std::string> deviceWebAddress(const std::string& ip, const std::string& port);

// A browser's registered command line with the address put in: the first "%1" is replaced by
// the address (quotes around it and text after it stay); a command without "%1" gets a space
// and the address appended.
std::string browserCommandLine(const std::string& command, const std::string& address);

}  // namespace tandrel
