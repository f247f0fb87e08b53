/*
 * Simulates a camera's telnet console on one accepted connection. serveTelnet first copies the
 * camera's kernel command line and TCP faults through the server. It then steps a user, password
 * and shell state machine over lines that readLine takes one byte at a time, logging each line on
 * the server. In the shell, only reading the kernel command line gives output and any other word
 * gets a not-found reply. The faults can make the console take input without ever answering, leave
 * out the banner, or cut the upgrade partition from the command line.
 */
#include <sys/socket.h>

#include <string>

#include "camera.h"
#include "sim_io.h"
#include "tcp_camera.h"

namespace tandrel::sim {
namespace {

constexpr char kRootPassword[] = "vastrelomi";
constexpr char kPrompt[] = "\r\n# ";
constexpr unsigned char kIac = 0xFF;
constexpr unsigned char kSubBegin = 0xFA;
constexpr unsigned char kSubEnd = 0xF0;

// Reads one typed line, skipping telnet negotiation; nullopt when the connection ended.
std::optional<std::string> readLine(int fd) {
    std::string line;
    for (;;) {
        unsigned char c = 0;
        if (::recv(fd, &c, 1, 0) != 1) return std::nullopt;
        if (c == kIac) {
            unsigned char command = 0;
            if (::recv(fd, &command, 1, 0) != 1) return std::nullopt;
            if (command == kSubBegin) {
                // A subnegotiation is skipped up to its IAC SE pair. If the connection ends inside
                // it, the loop stops, and the next recv reports the end.
                unsigned char prev = 0;
                while (::recv(fd, &c, 1, 0) == 1 && !(prev == kIac && c == kSubEnd)) prev = c;
            } else if (command >= 0xFB) {  // WILL, WONT, DO, DONT carry an option byte
                if (::recv(fd, &c, 1, 0) != 1) return std::nullopt;
            }
            continue;
        }
        if (c == '\n') return line;
        // CR and NUL bytes are dropped, so both CR LF and CR NUL line ends give the bare text.
        if (c != '\r' && c != 0) line.push_back(static_cast<char>(c));
    }
}

bool say(int fd, const std::string& text) {
    return sendBytes(fd, text.data(), text.size());
}

std::string commandOutput(const std::string& line, const Camera& camera, const TcpFaults& faults) {
    if (line == "cat /proc/cmdline") {
        std::string cmdline = camera.kernelCmdline;
        if (faults.telnetNoUpgradeFlag) {
            const auto at = cmdline.find(",6M(upgrade)");
            // 12 is the length of the text that was found, so the whole partition entry is removed
            // and the rest of the line is kept.
            if (at != std::string::npos) cmdline.erase(at, 12);
        }
        return cmdline;
    }
    if (line.empty()) return {};
    // Only the first word is echoed, so "ls -l /" answers "-sh: ls: not found". An empty line gets
    // nothing but the next prompt.
    return "-sh: " + line.substr(0, line.find(' ')) + ": not found";
}

}  // namespace

void serveTelnet(TcpCameraServer& server, int fd) {
    // The session works on a copy taken once, at connection time. Later changes to the server's
    // camera are not seen by commands in this session.
    Camera camera;
    server.withCamera([&](Camera& c) {
        camera.kernelCmdline = c.kernelCmdline;
        camera.tcpFaults = c.tcpFaults;
    });
    const TcpFaults& faults = camera.tcpFaults;
    if (faults.telnetSilent) {
        // Silent console: it discards lines until the peer closes or the server stops, and sends
        // nothing at all, not even the negotiation.
        while (!server.stopping() && readLine(fd)) {
        }
        return;
    }
    // WILL ECHO, WILL SUPPRESS-GO-AHEAD, then the login prompt.
    if (!say(fd, "\xFF\xFB\x01\xFF\xFB\x03\r\n(none) login: ")) return;
    enum class State { User, Password, Shell } state = State::User;
    while (!server.stopping()) {
        const auto line = readLine(fd);
        if (!line) return;
        server.record([&](TcpCameraLog& log) { log.telnetLines.push_back(*line); });
        switch (state) {
            case State::User:
                // Any user name is accepted; only the password that follows is checked.
                state = State::Password;
                if (!say(fd, "Password: ")) return;
                break;
            case State::Password:
                if (*line != kRootPassword) {
                    // A wrong password goes back to asking for a user name, as a real login does.
                    state = State::User;
                    if (!say(fd, "\r\nLogin incorrect\r\n(none) login: ")) return;
                    break;
                }
                state = State::Shell;
                if (!say(fd, faults.telnetNoBanner
                                 ? kPrompt
                                 : "\r\n\r\nWelcome to HiLinux.\r\n" + std::string(kPrompt)))
                    return;
                break;
            case State::Shell:
                // "exit" ends the session with no reply; any failed send also ends it.
                if (*line == "exit") return;
                if (!say(fd, commandOutput(*line, camera, faults) + kPrompt)) return;
                break;
        }
    }
}

}  // namespace tandrel::sim
