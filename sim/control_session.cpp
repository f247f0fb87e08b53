/*
 * Serves one camera's control connection, reading requests until the client logs out, a read fails
 * or the server stops. It answers logins, parameter reads and writes, status checks, restarts and
 * factory resets from the camera's state, and adds each of these to the server log. Each handler
 * copies the camera's TCP faults through withCamera before acting, so a fault changed meanwhile
 * takes effect on the next request. A login hands out a key through issueKey, and the data
 * connection checks that key later.
 */
#include <chrono>

#include "camera.h"
#include "protocol/codes.h"
#include "sim_io.h"
#include "tcp_camera.h"

namespace tandrel::sim {
namespace {

constexpr std::uint32_t kType16436 = 16436;

TcpFaults faultsOf(TcpCameraServer& server) {
    TcpFaults faults;
    server.withCamera([&](Camera& camera) { faults = camera.tcpFaults; });
    return faults;
}

// Accepts the login when the password is the record's netmask text and the user name its
// gateway text: those are what the tool sends.
void answerLogin(TcpCameraServer& server, int fd, const Incoming& login) {
    // The payload holds the password in its first 24 bytes and the user name in the next 24.
    const std::string password = fieldText(login.payload, 0, 24);
    const std::string user = fieldText(login.payload, 24, 24);
    bool accepted = false;
    TcpFaults faults;
    server.withCamera([&](Camera& camera) {
        faults = camera.tcpFaults;
        accepted = password == camera.record.rawText(CameraRecord::kNetmask) &&
                   user == camera.record.rawText(CameraRecord::kGateway);
    });
    server.record([&](TcpCameraLog& log) {
        ++log.logins;
        log.controlEvents.push_back("login");
        log.lastLoginBlock = login.payload;
    });
    // The result is 0 only when both texts match and loginRefused is off. With loginRefused the
    // reply says refused, yet the key below is still sent.
    if (!faults.noLoginReply)
        sendMessage(fd, tcp::kLogin, 0, accepted && !faults.loginRefused ? 0 : 1);
    if ((accepted || faults.loginRefused) && !faults.noKey) {
        std::vector<std::uint8_t> key(4);
        writeLe32(key.data(), server.issueKey());
        sendMessage(fd, tcp::kDataKey, 0, 0, key);
    }
}

// Applies the reply faults shared by reads and writes; false when no reply goes out.
bool replyAllowed(TcpCameraServer& server, const TcpFaults& faults) {
    if (faults.noParamReply) return false;
    // A delayed reply is dropped when pause returns false.
    if (faults.paramReplyDelayMs > 0)
        return server.pause(std::chrono::milliseconds(faults.paramReplyDelayMs));
    return true;
}

// Returns false when the connection is to be closed.
bool answerRead(TcpCameraServer& server, int fd, std::uint32_t type) {
    server.record([&](TcpCameraLog& log) { log.paramReads.push_back(type); });
    const TcpFaults faults = faultsOf(server);
    // A suppressed reply keeps the connection open; returning true leaves the client waiting for
    // an answer that never comes.
    if (!replyAllowed(server, faults)) return true;
    const std::uint32_t cmd = type == kType16436 ? tcp::kType16436Reply : tcp::kGetParam;
    if (faults.oversizedReply) {
        PacketHeader header;
        header.cmd = cmd;
        header.subCmd = type;
        // A header that announces one byte more than kMaxPayload and is followed by no payload.
        header.dataLen = kMaxPayload + 1;
        const auto bytes = header.encode();
        return sendBytes(fd, bytes.data(), bytes.size());
    }
    if (faults.closeMidMessage) {
        PacketHeader header;
        header.cmd = cmd;
        header.subCmd = type;
        const auto bytes = header.encode();
        // Half a header is sent, then the false return closes the connection, so the client is
        // left with a cut message.
        sendBytes(fd, bytes.data(), bytes.size() / 2);
        return false;
    }
    std::optional<std::vector<std::uint8_t>> record;
    server.withCamera([&](Camera& camera) {
        if (auto it = camera.params.find(type); it != camera.params.end()) record = it->second;
    });
    // A type the camera holds no record for gets result 1 and no payload.
    if (!record) return sendMessage(fd, cmd, type, 1);
    return sendMessage(fd, cmd, type, 0, *record);
}

bool answerWrite(TcpCameraServer& server, int fd, const Incoming& request) {
    const std::uint32_t type = request.header.subCmd;
    server.record([&](TcpCameraLog& log) { log.paramWrites.push_back(type); });
    const TcpFaults faults = faultsOf(server);
    // The write is stored before any reply delay, so a later read sees it even when this reply is
    // dropped.
    if (!faults.refuseWrites)
        server.withCamera([&](Camera& camera) { camera.params[type] = request.payload; });
    if (!replyAllowed(server, faults)) return true;
    return sendMessage(fd, tcp::kSetParam, type, faults.refuseWrites ? 1 : 0);
}

}  // namespace

void serveControl(TcpCameraServer& server, int fd) {
    while (!server.stopping()) {
        const auto request = readMessage(fd);
        if (!request) return;
        bool keepOpen = true;
        switch (request->header.cmd) {
            case tcp::kLogin:
                answerLogin(server, fd, *request);
                break;
            case tcp::kLogout:
                server.record([](TcpCameraLog& log) {
                    ++log.logouts;
                    log.controlEvents.push_back("logout");
                });
                // Logout ends the session without a reply.
                return;
            case tcp::kGetParam:
                keepOpen = answerRead(server, fd, request->header.subCmd);
                break;
            case tcp::kSetParam:
                keepOpen = answerWrite(server, fd, *request);
                break;
            case tcp::kRestart:
                server.record([](TcpCameraLog& log) {
                    ++log.restarts;
                    log.controlEvents.push_back("restart");
                });
                // Restart and factory reset both start the UDP silence of silentAfterReboot, and
                // neither one changes the stored parameters.
                server.withCamera([](Camera& camera) { camera.restart(); });
                break;
            case tcp::kFactoryReset:
                server.record([](TcpCameraLog& log) { ++log.factoryResets; });
                server.withCamera([](Camera& camera) { camera.restart(); });
                break;
            case tcp::kStatus:
                server.record([](TcpCameraLog& log) { ++log.statusChecks; });
                if (!faultsOf(server).noStatusReply) keepOpen = sendMessage(fd, tcp::kStatus, 0, 0);
                break;
            default:
                break;  // unknown requests go unanswered, as on the device
        }
        if (!keepOpen) return;
    }
}

}  // namespace tandrel::sim
