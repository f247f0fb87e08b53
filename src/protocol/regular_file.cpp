/*
 * Opens a file for reading only when it is a regular file, and reports in `why` the reason a path
 * was refused.
 */
#include "protocol/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tandrel {
namespace {

// Sets the reason when one was asked for and gives the null result that every refusal returns.
FilePtr refuse(FileRefusal reason, FileRefusal* why) {
    if (why) *why = reason;
    return nullptr;
}

}  // namespace

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FilePtr openRegularFile(const std::string& path, FileRefusal* why) {
    if (why) *why = FileRefusal::None;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return refuse(FileRefusal::CannotOpen, why);
    if (!S_ISREG(info.st_mode)) return refuse(FileRefusal::NotRegular, why);
    // The type check before this open keeps a FIFO or device node from reaching it. O_NONBLOCK
    // covers a path swapped for one in between, and the fstat below refuses such a path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(FileRefusal::CannotOpen, why);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(FileRefusal::NotRegular, why);
    }
    // Regular files never block; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A failed fdopen does not take over the descriptor, so the descriptor is closed by hand.
    FilePtr file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return refuse(FileRefusal::CannotOpen, why);
    }
    return file;
}

}  // namespace tandrel
