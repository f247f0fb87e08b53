#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace tandrel::test {

// A FIFO in the temporary folder, removed at the end of the test. Nothing ever writes to it,
// so a reader that opens or reads it blocks. run() calls a function with a guard: should the
// call still be running after `patience`, the guard opens the FIFO's other end and closes it
// again, which ends the reader's wait, and run() reports that the call blocked. A blocking
// reader so fails its test instead of hanging it.
class Fifo {
  public:
    explicit Fifo(const std::string& name = "fifo")
        : m_path(std::filesystem::temp_directory_path() /
                 (std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove(m_path);
        ::mkfifo(m_path.c_str(), 0600);
    }
    ~Fifo() { std::filesystem::remove(m_path); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    std::string path() const { return m_path.string(); }

    // True when `call` returned on its own, false when the guard had to release it.
    template <typename Call>
    bool runWithoutBlocking(Call&& call,
                            std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool released = false;
        std::thread guard([&] {
            std::unique_lock lock(mutex);
            while (!finished) {
                if (done.wait_for(lock, patience, [&] { return finished; })) break;
                released = true;
                // A writer that comes and goes gives the reader end-of-file.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        });
        call();
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_all();
        guard.join();
        return !released;
    }

  private:
    std::filesystem::path m_path;
};

}  // namespace tandrel::test
