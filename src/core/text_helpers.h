#pragma once

#include <cstdint>
#include <string>

namespace tandrel {

// printf "%d" for width 0, "%0<width>d" otherwise: 7 -> "007", -5 -> "-05" for width 3. Every
// digit and pad character is kept, however wide.
std::string FormatNumber(std::int32_t value, std::int32_t width);

// Dotted text of a host-order IPv4 value, most significant byte first.
std::string IpToText(std::uint32_t value);

// Dotted text to a host-order value; false for anything but four decimal numbers 0..255.
bool TextToIp(const std::string& text, std::uint32_t& value);

// Splits a GBK path into base name (in place) and extension. The folder part ends at the last
// backslash or slash, found by whole characters so the second byte of a double-byte character
// never counts; the extension follows the last '.' of what remains.
void SplitFileName(std::string& path, std::string& extension);

}  // namespace tandrel
