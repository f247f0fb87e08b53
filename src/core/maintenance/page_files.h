#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <vector>
#include "core/ui_text.h"

// File checks shared by the upgrade and the configuration import and verify. Paths are UTF-8.
namespace tandrel {

// The page keeps its paths in 260-byte GBK buffers: longer paths are refused with this text.
inline constexpr std::size_t kMaxPagePathBytes = 259;

// The refusal text for a path that does not fit, or nullopt when it fits.
std::optional<UiText> pagePathRefusal(const std::string& path);

// True when a regular file exists at the path.
bool pageFileExists(const std::string& path);

// Up to `limit` bytes from the start of the file; nullopt when it cannot be opened or read, or
// is no regular file (a FIFO or a device is refused without waiting on it).
std::optional<std::vector<std::uint8_t>> readFileStart(const std::string& path, std::size_t limit);

// The MD5 digest of the whole file as 32 upper-case hexadecimal digits; nullopt when the file
// cannot be read or is no regular file.
std::optional<std::string> md5OfFile(const std::string& path);

}  // namespace tandrel
