#pragma once

// Runs a program as a process of its own (argument vector, no shell) and collects its exit
// status and both output streams; for tests that need two tools at once or a tool that runs as
// another user.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tandrel::test {

struct ProgramResult {
    int status = -1;  // exit status; -1 when it could not start or was killed
    std::string out;
    std::string err;
};

class Program {
  public:
    explicit Program(const std::vector<std::string>& argv) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        if (::pipe2(err, O_CLOEXEC) != 0) {
            closeBoth(out);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        if (::posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    ~Program() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        closeFd(m_out);
        closeFd(m_err);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_pid > 0; }

    // Reads both streams until the program ends; kills it after `deadline`.
    ProgramResult finish(std::chrono::seconds deadline = std::chrono::seconds(60)) {
        ProgramResult result;
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (m_out >= 0 || m_err >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
            drain(fds[0], m_out, result.out);
            drain(fds[1], m_err, result.err);
        }
        if (m_pid <= 0) return result;
        if (m_out >= 0 || m_err >= 0) ::kill(m_pid, SIGKILL);
        int status = 0;
        if (::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        m_pid = -1;
        return result;
    }

  private:
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    static void closeBoth(int (&fds)[2]) {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    static void drain(const pollfd& p, int& fd, std::string& text) {
        if (fd < 0 || p.revents == 0) return;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else
            closeFd(fd);
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

inline ProgramResult runProgram(const std::vector<std::string>& argv) {
    Program program(argv);
    return program.finish();
}

// The words that make a command run as user and group 65534 without any capability: setpriv
// where this user namespace maps that id (tests running as real root), else a nested user
// namespace that maps our own id to it.
inline std::vector<std::string> asOrdinaryUser() {
    std::ifstream map("/proc/self/uid_map");
    long inside = 0, outside = 0, count = 0;
    bool mapped = false;
    while (map >> inside >> outside >> count)
        mapped = mapped || (65534 >= inside && 65534 < inside + count);
    if (mapped) return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    return {"unshare", "--user", "--map-user=65534", "--map-group=65534", "--"};
}

}  // namespace tandrel::test
