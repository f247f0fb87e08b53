/*
 * Checks a device's console before an upgrade. It connects over TCP with a bounded wait, then runs
 * a fixed dialogue in which each step sends a line and collects the answer until a prompt
 * character arrives, the answer reaches its cap or the exchange's time runs out. The dialogue logs
 * in when asked, checks for a shell banner, reads the kernel command line and maps what it finds
 * to one of the result codes. TelnetDialogue takes any open descriptor, so it can be run apart
 * from the connection step.
 */
#include "core/maintenance/telnet_precheck.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

#include "protocol/net/socket.h"

namespace tandrel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReceivePiece = 20480;
constexpr const char* kRootPassword = "vastrelomi";

// Loops until every byte is sent: EINTR retries, and 0 or any other error gives false.
// MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Connects with a bounded wait, then leaves the socket blocking with a 3-s receive time-out.
net::Socket connectConsole(const std::string& ip, const TelnetLimits& limits,
                           const LocalBinding& local) {
    const auto address = net::parseIpv4(ip);
    if (!address) return {};
    net::Socket socket = net::Socket::tcp();
    if (!socket || !bindLocal(socket.fd(), local)) return {};
    // The socket is made non-blocking only so that connect can be bounded by waitWritable.
    // SO_ERROR then tells whether the connection succeeded, and the original flags are restored
    // afterwards.
    const int flags = ::fcntl(socket.fd(), F_GETFL);
    ::fcntl(socket.fd(), F_SETFL, flags | O_NONBLOCK);
    const sockaddr_in peer = net::makeAddress(*address, limits.port);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS) return {};
        if (net::waitWritable(socket.fd(), limits.connectLimit) != net::WaitResult::Ready)
            return {};
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return {};
    }
    ::fcntl(socket.fd(), F_SETFL, flags);
    const timeval receiveTimeout{3, 0};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &receiveTimeout, sizeof receiveTimeout);
    return socket;
}

bool contains(const std::string& text, const char* needle) {
    return text.find(needle) != std::string::npos;
}

}  // namespace

TelnetAnswer TelnetExchange(int fd, std::string_view text, const TelnetLimits& limits) {
    TelnetAnswer answer;
    if (text.empty() || fd < 0) return answer;
    if (!sendAll(fd, text)) return answer;
    const auto deadline = Clock::now() + limits.exchangeLimit;
    std::string piece(kReceivePiece, '\0');
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The time left is worked out again on each pass, so the whole exchange stays within
        // exchangeLimit. On time-out the text collected so far is kept and marked timedOut.
        if (left.count() <= 0 || net::waitReadable(fd, left) == net::WaitResult::Timeout) {
            answer.timedOut = true;
            return answer;
        }
        const ssize_t n = ::recv(fd, piece.data(), piece.size(), 0);
        // EAGAIN can come from the socket's 3-s receive time-out; the loop retries until the
        // deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // A closed connection or an error gives an empty answer that is not timedOut, so the
        // dialogue goes on but finds none of its texts.
        if (n <= 0) return TelnetAnswer{};
        // Only the bytes before the first NUL count, as text.
        const std::size_t length = ::strnlen(piece.data(), static_cast<std::size_t>(n));
        const std::string_view received(piece.data(), length);
        // The room left under the cap: for example, a cap of 30720 and 30000 bytes kept leaves
        // 720.
        const std::size_t room = limits.answerCap - std::min(limits.answerCap, answer.text.size());
        answer.text.append(received.substr(0, room));
        // Looks for the prompt character in the whole piece just received, including bytes cut by
        // the cap.
        if (received.find_first_of(":#") != std::string_view::npos) return answer;
        if (answer.text.size() >= limits.answerCap) return answer;
    }
}

int TelnetPrecheck(const std::string& ip, const TelnetLimits& limits, const LocalBinding& local) {
    const net::Socket console = connectConsole(ip, limits, local);
    if (!console) return kTelnetNoConnection;
    return TelnetDialogue(console.fd(), limits);
}

int TelnetDialogue(int fd, const TelnetLimits& limits) {
    // Each step looks only at the answer to the text sent last.
    std::string current;
    // Replaces `current` with each answer and returns false only on a time-out.
    const auto exchange = [&](std::string_view text) {
        TelnetAnswer answer = TelnetExchange(fd, text, limits);
        current = std::move(answer.text);
        return !answer.timedOut;
    };
    // These fixed bytes are sent first, and the answer to them decides whether a login is needed.
    static constexpr char kNegotiation[] = {'\xFF', '\xFD', '\x03', '\xFF', '\xFB', '\x18'};
    if (!exchange(std::string_view(kNegotiation, sizeof kNegotiation))) return kTelnetSilent;
    // The user name and password are sent only when the last answer asks for them; otherwise
    // `current` keeps the earlier answer for the banner check.
    if (contains(current, "login") && !exchange("root\n")) return kTelnetSilent;
    if (contains(current, "Password") && !exchange(std::string(kRootPassword) + "\n"))
        return kTelnetSilent;
    if (!contains(current, "Welcome to HiLinux") && !contains(current, "fh-linux"))
        return kTelnetNoBanner;
    if (!exchange("cat /proc/cmdline\n")) return kTelnetSilent;
    // The upgrade flag is looked for only in the answer to the command-line request.
    return contains(current, "6M(upgrade)") ? kTelnetUpgradeFlagFound : kTelnetNoUpgradeFlag;
}

}  // namespace tandrel
