#pragma once

#include <optional>
#include <string>

#include "core/translatable.h"
#include "core/ui_text.h"

// The checks a file passes before anything is sent with it, one function per kind of file.
// The window refuses a file with the text in a message box, the CLI before its search, and the
// runs on every row, so the three can never disagree. Each returns the refusal (a row status
// text, "失败，原因：..."), or nullopt for a file that may be sent. Only regular files pass:
// a FIFO or a device is refused without being read.
namespace tandrel {

inline constexpr const char* kStatusFileEmpty = TANDREL_TEXT("tandrel", "失败，原因：文件为空");
// %1: the file's size in bytes.
inline constexpr const char* kStatusConfigImageSize =
    TANDREL_TEXT("tandrel", "失败，原因：配置文件应为16184字节，此文件为%1字节");
inline constexpr const char* kStatusConfigImageTrailer =
    TANDREL_TEXT("tandrel", "失败，原因：配置文件的结尾标记不对，不是设备的配置文件");
// %1: the JSON reader's own words (in English), on one line.
inline constexpr const char* kStatusDefaultsNotJson =
    TANDREL_TEXT("tandrel", "失败，原因：文件不是有效的JSON（%1）");

enum class DefaultsUse { Import, Verify };

// A default-parameter file: readable and valid JSON. An import text too long for one datagram
// passes: the run reports it on every row, as no device can receive it.
std::optional<UiText> defaultsFileRefusal(const std::string& path, DefaultsUse use);

// A configuration image for import or verify: exactly 16184 bytes, ending in the trailer a
// device writes (its size at offset 16180).
std::optional<UiText> configImageRefusal(const std::string& path);

// An upgrade file: readable and not empty (a file that reports size 0, such as one under
// /proc, counts as empty), and a configuration backup no larger than the device check reads.
std::optional<UiText> upgradeFileRefusal(const std::string& path);

}  // namespace tandrel
