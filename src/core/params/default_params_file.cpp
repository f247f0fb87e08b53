#include "core/params/default_params_file.h"

#include "core/composed_texts.h"
#include "core/text_format.h"

#include <algorithm>
#include <cstdio>

#include "protocol/regular_file.h"

#include "core/status_texts.h"

namespace tandrel {

namespace {

// Size by seeking to the end, as the file's own length; -1 when the stream cannot seek.
long fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

}  // namespace

UiText defaultsTooLargeText(std::size_t maxText) {
    return UiText(composed::kDefaultsTooLarge, {std::to_string(maxText)});
}

std::variant<std::string, DefaultsFileError> readDefaultsFile(const std::string& path,
                                                              std::size_t maxText) {
    // Folders, FIFOs and devices are refused without waiting: they are no file to import.
    const FilePtr file = openRegularFile(path);
    if (!file) return DefaultsFileError{kStatusCannotOpenFile};
    const long size = fileSize(file.get());
    if (size < 0) return DefaultsFileError{kStatusUnknownCause};

    // Read in pieces and stop at the first NUL, so a large file whose text is short costs no
    // memory, and a long text is refused once it passes maxText.
    std::string text;
    char buffer[8192];
    std::size_t total = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        total += got;
        const char* end = std::find(buffer, buffer + got, '\0');
        text.append(buffer, static_cast<std::size_t>(end - buffer));
        if (text.size() > maxText) return DefaultsFileError{defaultsTooLargeText(maxText), true};
        if (end != buffer + got) return text;
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file.get()) || total < static_cast<std::size_t>(size)) {
        return DefaultsFileError{kStatusUnknownCause};
    }
    return text;
}

}  // namespace tandrel
