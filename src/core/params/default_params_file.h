#pragma once

#include "core/ui_text.h"

#include <cstddef>
#include <string>
#include <variant>

// Reading the default-parameter file: the bytes up to the first NUL are the text, taken as
// they are (no change of encoding).
namespace tandrel {

// The largest text one JSON datagram carries: 65507 bytes of UDP payload minus the 16-byte
// header and the 64-byte JSON block.
inline constexpr std::size_t kMaxImportText = 65507 - 16 - 64;
// The largest text a verify holds; verify sends nothing, but a file must still fit in memory.
inline constexpr std::size_t kMaxVerifyText = 16u << 20;

struct DefaultsFileError {
    UiText rowText;         // what every row's status shows
    bool tooLarge = false;  // the text is longer than the reader's maxText
};

// The file's text, or the per-row failure text: the file cannot be opened, it is shorter than
// its size (or a read fails), or its text is longer than maxText (read no further than that).
std::variant<std::string, DefaultsFileError> readDefaultsFile(const std::string& path,
                                                              std::size_t maxText);

// The per-row text for a text longer than maxText.
UiText defaultsTooLargeText(std::size_t maxText);

}  // namespace tandrel
