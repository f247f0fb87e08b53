#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace tandrel::bench {

// The device side of a benchmark in a child process, so that its memory and threads do not
// count against the client's figures. Forked before the parent starts any thread.
class DeviceSide {
  public:
    // `serve` runs in the child: it starts serving, calls ready(), and must keep serving until
    // waitForParent() returns.
    explicit DeviceSide(const std::function<void(DeviceSide&)>& serve) {
        int ready[2];
        int stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0) std::exit(2);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            m_readyFd = ready[1];
            m_stopFd = stop[0];
            serve(*this);
            std::_Exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        m_stopFd = stop[1];
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) {
            std::fprintf(stderr, "device side failed to start\n");
            std::exit(2);
        }
        ::close(ready[0]);
    }
    ~DeviceSide() {
        if (m_pid > 0) {
            ::close(m_stopFd);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    void ready() {
        const char byte = 'r';
        [[maybe_unused]] const auto n = ::write(m_readyFd, &byte, 1);
    }
    void waitForParent() {
        char byte;
        while (::read(m_stopFd, &byte, 1) > 0) {
        }
    }

  private:
    pid_t m_pid = -1;
    int m_readyFd = -1;
    int m_stopFd = -1;
};

// Resident and peak resident memory of this process, in KiB.
inline long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}
inline long residentKiB() {
    return statusKiB("VmRSS");
}
inline long peakResidentKiB() {
    return statusKiB("VmHWM");
}
// Starts a new peak measurement from the current resident size.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace tandrel::bench
