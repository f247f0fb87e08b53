/*
 * Checks a chosen file before it is sent. Each public check first requires a readable regular file
 * and then applies its own test. A defaults file must parse as JSON within a length limit, and a
 * configuration image must be exactly one config block carrying the marker. An upgrade file must
 * not be empty and, when sent as a configuration backup, must stay within a size limit. Each check
 * returns the row status text of the refusal, or nullopt.
 */
#include "core/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <variant>

#include "core/maintenance/config_block.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "core/maintenance/upgrade_runner.h"
#include "core/params/default_params_compare.h"
#include "core/params/default_params_file.h"
#include "core/status_texts.h"

namespace tandrel {
namespace {

// The size of a regular file this user may read; nullopt for anything else. Opened without
// blocking, so a FIFO swapped in after the check cannot hold the caller.
std::optional<std::uintmax_t> readableSize(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file passes; anything that is not regular,
    // including a FIFO or a device node, is refused before any open.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Opening only proves read permission; the descriptor is closed at once and the size comes
    // from the earlier stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return static_cast<std::uintmax_t>(info.st_size);
}

// The reader's message spans lines ("* Line 1, Column 2\n  Syntax error: ..."): one line here.
std::string oneLine(const std::string& text) {
    std::string joined;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        if (!joined.empty()) joined += "; ";
        joined += line.substr(first, last - first + 1);
    }
    return joined;
}

// The path fits the page's buffer and names a readable regular file of `size` bytes.
std::optional<UiText> pageFileRefusal(const std::string& path, std::uintmax_t& size) {
    if (auto refusal = pagePathRefusal(path)) return refusal;
    const auto found = readableSize(path);
    if (!found) return UiText(kStatusCannotOpenFile);
    size = *found;
    return std::nullopt;
}

}  // namespace

std::optional<UiText> defaultsFileRefusal(const std::string& path, DefaultsUse use) {
    if (!readableSize(path)) return UiText(kStatusCannotOpenFile);
    const std::size_t maxText = use == DefaultsUse::Import ? kMaxImportText : kMaxVerifyText;
    const auto file = readDefaultsFile(path, maxText);
    if (const auto* error = std::get_if<DefaultsFileError>(&file)) {
        // An import text over the limit is let through, since the run reports it on each row; a
        // verify file over its limit is refused with the reader's row text.
        if (error->tooLarge && use == DefaultsUse::Import) return std::nullopt;
        return error->rowText;
    }
    std::string errors;
    if (!parseJsonText(std::get<std::string>(file), &errors))
        return UiText(kStatusDefaultsNotJson, {TextArg(oneLine(errors))});
    return std::nullopt;
}

std::optional<UiText> configImageRefusal(const std::string& path) {
    std::uintmax_t size = 0;
    if (auto refusal = pageFileRefusal(path, size)) return refusal;
    // A file of the wrong size is refused before it is read, with its size quoted in the message.
    if (size != kConfigBlockSize)
        return UiText(kStatusConfigImageSize, {TextArg(std::to_string(size))});
    const auto bytes = readFileStart(path, kConfigBlockSize);
    if (!bytes || bytes->size() != kConfigBlockSize) return UiText(kStatusCannotOpenFile);
    ConfigBlock block{};
    std::copy(bytes->begin(), bytes->end(), block.begin());
    if (!hasConfigMarker(block)) return UiText(kStatusConfigImageTrailer);
    return std::nullopt;
}

std::optional<UiText> upgradeFileRefusal(const std::string& path) {
    std::uintmax_t size = 0;
    if (auto refusal = pageFileRefusal(path, size)) return refusal;
    if (size == 0) return UiText(kStatusFileEmpty);
    if (sendsAsConfigBackup(path) && size > kMaxConfigBackupBytes)
        return UiText(maintenance_text::kConfigFileTooLarge);
    return std::nullopt;
}

}  // namespace tandrel
