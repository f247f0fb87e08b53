#include "core/record/record_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "core/record/record_texts.h"

namespace tandrel {
namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

UiText failure(const std::filesystem::path& path, int error) {
    return UiText(record_text::kWriteFailed, {path.string(), std::strerror(error)});
}

// Writes all of `text` with one append; a short write is continued.
std::optional<int> writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

// Moves a full file aside when the line would take it past the cap. An empty file is never
// moved: a line longer than the cap goes into a file of its own.
std::optional<int> rotateIfFull(const std::filesystem::path& folder, std::size_t lineSize,
                                std::uintmax_t cap) {
    const std::filesystem::path current = folder / kRunsFileName;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(current, error);
    if (error || size == 0 || size + lineSize <= cap) return std::nullopt;
    const std::filesystem::path old = folder / kOldRunsFileName;
    if (::rename(current.c_str(), old.c_str()) != 0) return errno;
    return std::nullopt;
}

std::optional<UiText> appendLine(const std::string& line, const std::filesystem::path& folder,
                                 std::uintmax_t cap) {
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    if (created) return failure(folder, created.value());
    // The lock on the folder orders appends and moves of tools running at once.
    const Descriptor lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0) return failure(folder, errno);
    if (const auto error = rotateIfFull(folder, line.size(), cap)) {
        return failure(folder / kOldRunsFileName, *error);
    }
    const std::filesystem::path path = folder / kRunsFileName;
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (file.get() < 0) return failure(path, errno);
    if (const auto error = writeAll(file.get(), line)) return failure(path, *error);
    return std::nullopt;
}

}  // namespace

std::filesystem::path defaultRecordFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "tandrel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "state" / "tandrel";
    }
    return {};
}

std::optional<UiText> appendRunRecord(const RunRecord& record, const std::filesystem::path& folder,
                                      std::uintmax_t cap) noexcept {
    try {
        if (folder.empty()) return UiText(record_text::kNoFolder);
        return appendLine(runRecordLine(record) + "\n", folder, cap);
    } catch (const std::exception& error) {
        return UiText(record_text::kWriteFailed, {folder.string(), error.what()});
    }
}

}  // namespace tandrel
