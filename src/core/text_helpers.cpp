/*
 * Small text conversions: zero-padded integers, IPv4 values to and from dotted text, and splitting
 * a GBK path into base name and extension. The path split scans bytes and steps over both bytes of
 * each GBK double-byte character. A trail byte that equals a slash or a dot is therefore never
 * taken for one.
 */
#include "core/text_helpers.h"

#include <cstdio>

namespace tandrel {
namespace {

bool isGbkLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// Position of the last occurrence of any of the ASCII characters in `targets`, scanning by
// GBK characters; npos when there is none.
std::size_t findLastAscii(const std::string& text, const char* targets) {
    std::size_t found = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte in the last position has no trail byte, so it is read as a single byte.
        if (isGbkLeadByte(c) && i + 1 < text.size()) {
            ++i;  // skip the trail byte
            continue;
        }
        for (const char* t = targets; *t; ++t)
            if (text[i] == *t) found = i;
    }
    return found;
}

}  // namespace

std::string FormatNumber(std::int32_t value, std::int32_t width) {
    // Sized by a first dry run, so a wide padding keeps every digit instead of being cut.
    const auto format = [&](char* out, std::size_t size) {
        return width == 0 ? std::snprintf(out, size, "%d", value)
                          : std::snprintf(out, size, "%0*d", width, value);
    };
    // snprintf with a null buffer returns the length it would write: value 7 with width 3 gives 3,
    // and the second call then writes "007" and its terminator into 4 bytes.
    const int length = format(nullptr, 0);
    // A negative length means snprintf failed; to_string is the fallback.
    if (length <= 0) return std::to_string(value);
    std::string text(static_cast<std::size_t>(length), '\0');
    format(text.data(), text.size() + 1);
    return text;
}

std::string IpToText(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", (value >> 24) & 0xFF, (value >> 16) & 0xFF,
                  (value >> 8) & 0xFF, value & 0xFF);
    return buffer;
}

bool TextToIp(const std::string& text, std::uint32_t& value) {
    std::uint32_t result = 0;
    int parts = 0;
    std::size_t i = 0;
    while (parts < 4) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
        std::uint32_t part = 0;
        std::size_t digits = 0;
        // Reading at most four digits keeps part from overflowing on a long run; a fourth digit
        // then fails the check below, and so does a value such as 256.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            part = part * 10 + static_cast<std::uint32_t>(text[i] - '0');
            ++i;
            ++digits;
        }
        if (part > 255 || digits > 3) return false;
        result = result << 8 | part;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
    }
    if (i != text.size()) return false;
    value = result;
    return true;
}

void SplitFileName(std::string& path, std::string& extension) {
    const std::size_t slash = findLastAscii(path, "\\/");
    // Without a slash the whole path is the file name.
    if (slash != std::string::npos) path = path.substr(slash + 1);
    const std::size_t dot = findLastAscii(path, ".");
    // With no dot the extension is empty and the name stays as it is; "a.tar.gz" splits into
    // "a.tar" and "gz".
    if (dot == std::string::npos) {
        extension.clear();
        return;
    }
    extension = path.substr(dot + 1);
    path.resize(dot);
}

}  // namespace tandrel
