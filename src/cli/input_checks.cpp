/*
 * Implements the command-line value checks: each returns an empty string when the value passes, or
 * the quoted value followed by the reason. The file checks build on one another.
 * readableFileProblem stats the path and opens it read-only. maintenanceFileProblem puts the
 * page-path length limit in front of that. The upgrade, configuration-image and defaults checks
 * run one of those first and consult the shared refusal functions last, so a filesystem problem is
 * reported before any problem with the content.
 */
#include "input_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/file_checks.h"
#include "core/maintenance/page_files.h"
#include "core/maintenance/upgrade_runner.h"
#include "core/netconfig/device_requests.h"
#include "core/text_helpers.h"

namespace tandrel::cli {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The shared check's refusal, after the path, or an empty text when there is none.
std::string refusalProblem(const std::string& path, const std::optional<UiText>& refusal) {
    return refusal ? quoted(path) + ": " + sourceText(*refusal) : std::string();
}

}  // namespace

std::string addressProblem(const std::string& text) {
    std::uint32_t value = 0;
    if (TextToIp(text, value)) return {};
    return quoted(text) + " is not a dotted IPv4 address (four numbers 0-255, e.g. 192.168.1.30)";
}

std::string macProblem(const std::string& text) {
    bool fine = text.size() == 17;
    for (std::size_t i = 0; fine && i < text.size(); ++i) {
        // Positions where i % 3 == 2 (2, 5, 8, 11, 14) must be colons, and every other position
        // must be a hex digit, so 17 characters give six pairs. The loop ends at the first
        // mismatch because it also tests fine. The cast to unsigned char keeps isxdigit defined
        // for bytes above 127.
        fine = i % 3 == 2 ? text[i] == ':' : std::isxdigit(static_cast<unsigned char>(text[i]));
    }
    if (fine) return {};
    return quoted(text) +
           " is not a MAC address (six two-digit hexadecimal numbers with colons, e.g. "
           "00:12:31:00:00:01)";
}

std::string readableFileProblem(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes; errno from the failed stat
    // supplies the message.
    if (::stat(path.c_str(), &info) != 0) return quoted(path) + ": " + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return quoted(path) + " is a directory, not a file";
    // A FIFO or a device could block the reader forever; the runs read ordinary files only.
    if (!S_ISREG(info.st_mode)) return quoted(path) + " is not a regular file";
    // O_NONBLOCK keeps the open itself from waiting. The descriptor is closed at once, so the
    // check only shows that this user may open the file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return quoted(path) + ": " + std::strerror(errno);
    ::close(fd);
    return {};
}

std::string upgradeFileProblem(const std::string& path) {
    if (auto problem = maintenanceFileProblem(path); !problem.empty()) return problem;
    struct stat info {};
    // Only files that sendsAsConfigBackup picks are held to the size limit. If this second stat
    // fails, the size check is skipped rather than reported.
    if (sendsAsConfigBackup(path) && ::stat(path.c_str(), &info) == 0 &&
        static_cast<std::uintmax_t>(info.st_size) > kMaxConfigBackupBytes) {
        return quoted(path) + " holds " + std::to_string(info.st_size) +
               " bytes; a .cfg file goes to a device only with at most " +
               std::to_string(kMaxConfigBackupBytes);
    }
    // The content check comes last, and its refusal is put after the quoted path.
    return refusalProblem(path, upgradeFileRefusal(path));
}

std::string configImageProblem(const std::string& path) {
    if (auto problem = maintenanceFileProblem(path); !problem.empty()) return problem;
    return refusalProblem(path, configImageRefusal(path));
}

std::string maintenanceFileProblem(const std::string& path) {
    // The length is judged before the file is touched, so an overlong path is reported even when
    // the file does not exist.
    if (pagePathRefusal(path))
        return quoted(path) + " is longer than " + std::to_string(kMaxPagePathBytes) + " bytes";
    return readableFileProblem(path);
}

std::string defaultsImportFileProblem(const std::string& path) {
    if (auto problem = readableFileProblem(path); !problem.empty()) return problem;
    return refusalProblem(path, defaultsFileRefusal(path, DefaultsUse::Import));
}

std::string defaultsVerifyFileProblem(const std::string& path) {
    if (auto problem = readableFileProblem(path); !problem.empty()) return problem;
    return refusalProblem(path, defaultsFileRefusal(path, DefaultsUse::Verify));
}

std::string serialTextProblem(const std::string& text) {
    // serialTooLongMessage supplies the whole message, without the quoted-value prefix the other
    // checks use.
    if (!serialFits(text)) return sourceText(serialTooLongMessage(text));
    return {};
}

}  // namespace tandrel::cli
