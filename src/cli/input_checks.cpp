#include "input_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <variant>

#include "core/maintenance/page_files.h"
#include "core/maintenance/upgrade_runner.h"
#include "core/netconfig/device_requests.h"
#include "core/params/default_params_compare.h"
#include "core/params/default_params_file.h"
#include "core/text_helpers.h"

namespace tandrel::cli {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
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

std::string jsonFileProblem(const std::string& path, std::size_t maxText, bool tooLargeIsFine) {
    if (auto problem = readableFileProblem(path); !problem.empty()) return problem;
    const auto file = readDefaultsFile(path, maxText);
    if (const auto* error = std::get_if<DefaultsFileError>(&file)) {
        if (error->tooLarge && tooLargeIsFine) return {};
        if (error->tooLarge)
            return quoted(path) + " holds more than " + std::to_string(maxText) + " bytes of text";
        return quoted(path) + ": " + sourceText(error->rowText);
    }
    std::string errors;
    if (!parseJsonText(std::get<std::string>(file), &errors))
        return quoted(path) + " is not valid JSON: " + oneLine(errors);
    return {};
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
        fine = i % 3 == 2 ? text[i] == ':' : std::isxdigit(static_cast<unsigned char>(text[i]));
    }
    if (fine) return {};
    return quoted(text) +
           " is not a MAC address (six two-digit hexadecimal numbers with colons, e.g. "
           "00:12:31:00:00:01)";
}

std::string readableFileProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return quoted(path) + ": " + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return quoted(path) + " is a directory, not a file";
    // A FIFO or a device could block the reader forever; the runs read ordinary files only.
    if (!S_ISREG(info.st_mode)) return quoted(path) + " is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return quoted(path) + ": " + std::strerror(errno);
    ::close(fd);
    return {};
}

std::string upgradeFileProblem(const std::string& path) {
    if (auto problem = maintenanceFileProblem(path); !problem.empty()) return problem;
    struct stat info {};
    if (sendsAsConfigBackup(path) && ::stat(path.c_str(), &info) == 0 &&
        static_cast<std::uintmax_t>(info.st_size) > kMaxConfigBackupBytes) {
        return quoted(path) + " holds " + std::to_string(info.st_size) +
               " bytes; a .cfg file goes to a device only with at most " +
               std::to_string(kMaxConfigBackupBytes);
    }
    return {};
}

std::string maintenanceFileProblem(const std::string& path) {
    if (pagePathRefusal(path))
        return quoted(path) + " is longer than " + std::to_string(kMaxPagePathBytes) + " bytes";
    return readableFileProblem(path);
}

std::string defaultsImportFileProblem(const std::string& path) {
    return jsonFileProblem(path, kMaxImportText, true);
}

std::string defaultsVerifyFileProblem(const std::string& path) {
    return jsonFileProblem(path, kMaxVerifyText, false);
}

std::string serialTextProblem(const std::string& text) {
    if (!serialFits(text)) return sourceText(serialTooLongMessage(text));
    return {};
}

}  // namespace tandrel::cli
