/*
 * Tests the NetLib TCP session API against one simulated camera. The tests cover login input
 * checks, parameter reads and writes, commands sent without waiting for an answer, status checks,
 * config import, and how failures and broken connections show up. SimCameraTest provides login(),
 * the camera's log and stored parameters, and faults(), which changes the camera's behaviour
 * between calls. Each test checks both the NetLib return value and what the camera itself
 * recorded, which separates a request refused locally from one the camera rejected.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/packet_header.h"
#include "protocol/session_state.h"
#include "special_files.h"
#include "tcp_test_support.h"

namespace tandrel {
namespace {

using testing::SimCameraTest;
using testing::waitFor;

class Session : public SimCameraTest {};

TEST_F(Session, LogsInReadsWritesAndLogsOut) {
    // login() uses an empty password and the user "admin", the values the block checks below
    // expect.
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->loggedIn());
    EXPECT_EQ(handle->active(), 1);

    // The camera logs only the 84-byte body, so offsets here are relative to the body: the
    // password is at 0 and the user at 24.
    const auto block = cameraLog().lastLoginBlock;
    ASSERT_EQ(block.size(), 84u);
    EXPECT_EQ(block[0], 0);  // empty password
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 24)), "admin");
    // Bytes 48 to 59 must be zero. Little-endian fields follow at 60 (current year), 64 (month,
    // counting from 1) and 72 (at most 23).
    for (int i = 48; i < 60; ++i) EXPECT_EQ(block[i], 0) << i;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(readLe32(block.data() + 60), static_cast<std::uint32_t>(local.tm_year + 1900));
    EXPECT_EQ(readLe32(block.data() + 64), static_cast<std::uint32_t>(local.tm_mon + 1));
    EXPECT_LE(readLe32(block.data() + 72), 23u);

    std::uint8_t stream[16] = {};
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, stream, sizeof stream), 0);
    EXPECT_EQ(readLe16(stream + 4), 8);  // 1080P by default
    // Changes the main-stream field, then confirms that the camera's own stored record holds 29.
    writeLe16(stream + 4, 29);
    ASSERT_EQ(NetLib_SetParam(handle.get(), param::kMainStream, stream, sizeof stream), 0);
    EXPECT_EQ(readLe16(param(param::kMainStream).data() + 4), 29);

    EXPECT_EQ(NetLib_Logout(std::move(handle)), 0);
    // The logout reaches the camera asynchronously, so the test polls for it.
    EXPECT_TRUE(waitFor([&] { return cameraLog().logouts == 1; }));
}

TEST_F(Session, ShortReplyLeavesZerosPastThePayload) {
    // The camera holds only 100 bytes for this type.
    withCamera([](sim::Camera& c) { c.params[param::kVideoStandard].assign(100, 0xAB); });
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    // The buffer is pre-filled with 0xCC, so zeros past byte 100 show that the client cleared the
    // rest of the buffer.
    std::vector<std::uint8_t> out(144, 0xCC);
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out.data(), out.size()), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 100),
              std::vector<std::uint8_t>(100, 0xAB));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 100, out.end()),
              std::vector<std::uint8_t>(44, 0));
}

TEST_F(Session, TypesOutsideTheTableAreRefusedWithoutTraffic) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    std::uint8_t buffer[64] = {};
    EXPECT_EQ(NetLib_SetParam(handle.get(), 4147, buffer, sizeof buffer), -1);  // read only
    EXPECT_EQ(NetLib_SetParam(handle.get(), 16436, buffer, sizeof buffer), -1);
    // 4121 cannot be read, and the last call asks for one byte more than kMaxPayload. Both are
    // refused before sending.
    EXPECT_EQ(NetLib_GetParam(handle.get(), 4121, buffer, sizeof buffer), -1);
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, buffer, kMaxPayload + 1), -1);
    // A request that does go out afterwards proves the refused ones were not merely late.
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, buffer, 16), 0);
    const auto log = cameraLog();
    // Only the final read reached the camera.
    EXPECT_EQ(log.paramReads, std::vector<std::uint32_t>{param::kMainStream});
    EXPECT_TRUE(log.paramWrites.empty());
}

TEST_F(Session, EveryOperationRefusesAMissingHandle) {
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(NetLib_GetParam(nullptr, param::kMainStream, buffer, sizeof buffer), -1);
    EXPECT_EQ(NetLib_SetParam(nullptr, param::kMainStream, buffer, sizeof buffer), -1);
    EXPECT_EQ(NetLib_SendCommand(nullptr, 0x400A, 4102, 51, buffer, sizeof buffer), -1);
    EXPECT_EQ(NetLib_Restart(nullptr), -1);
    EXPECT_EQ(NetLib_FactoryReset(nullptr), -1);
    EXPECT_EQ(NetLib_CheckStatus(nullptr), -1);
    // Unlike the others, SendFile and Logout report 0 for a null handle.
    EXPECT_EQ(NetLib_SendFile(nullptr, "/etc/hostname"), 0);
    EXPECT_EQ(NetLib_ImportConfig(nullptr, "/etc/hostname"), -1);
    EXPECT_EQ(NetLib_CheckParam(nullptr, param::kVideoStandard, buffer), -1);
    EXPECT_EQ(NetLib_Logout(nullptr), 0);
}

TEST_F(Session, CommandsWithoutReplyReturnAtOnceAndReachTheCamera) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    // Both commands return at once, and the camera logs them afterwards.
    EXPECT_EQ(NetLib_Restart(handle.get()), 0);
    EXPECT_EQ(NetLib_FactoryReset(handle.get()), 0);
    EXPECT_TRUE(waitFor([&] {
        const auto log = cameraLog();
        return log.restarts == 1 && log.factoryResets == 1;
    }));
    // With the camera gone they still report success: nothing is awaited.
    m_fleet.stop();
    EXPECT_EQ(NetLib_Restart(handle.get()), 0);
    EXPECT_EQ(NetLib_FactoryReset(handle.get()), 0);
}

TEST_F(Session, StatusCheckSetsActive) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    // Clears the flag first, so the check must set it back.
    handle->setActive(0);
    EXPECT_EQ(NetLib_CheckStatus(handle.get()), 1);
    EXPECT_EQ(handle->active(), 1);
    EXPECT_EQ(cameraLog().statusChecks, 1);
}

TEST_F(Session, UnansweredStatusCheckClearsActive) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    // Without a reply, the check returns 0 and clears active.
    faults([](sim::TcpFaults& f) { f.noStatusReply = true; });
    EXPECT_EQ(NetLib_CheckStatus(handle.get()), 0);
    EXPECT_EQ(handle->active(), 0);
}

TEST_F(Session, CheckParamReadsTheDescriptionAndAccepts) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    std::uint8_t record[144] = {};
    // The camera sees a read of the description record, not of the type passed in, and the call
    // still returns 0.
    EXPECT_EQ(NetLib_CheckParam(handle.get(), param::kVideoStandard, record), 0);
    EXPECT_EQ(cameraLog().paramReads, std::vector<std::uint32_t>{param::kDeviceDescription});
}

TEST_F(Session, ReplyFaultsFailTheRequest) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    std::uint8_t record[16] = {};

    faults([](sim::TcpFaults& f) { f.refuseWrites = true; });
    // A refused write fails the call.
    EXPECT_EQ(NetLib_SetParam(handle.get(), param::kMainStream, record, sizeof record), -1);

    faults([](sim::TcpFaults& f) {
        f.refuseWrites = false;
        // A 300 ms delay is still within the wait, so the read succeeds.
        f.paramReplyDelayMs = 300;
    });
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, record, sizeof record), 0);

    faults([](sim::TcpFaults& f) {
        f.paramReplyDelayMs = 0;
        f.noParamReply = true;
    });
    // With no reply at all, both the read and the write fail.
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, record, sizeof record), -1);
    EXPECT_EQ(NetLib_SetParam(handle.get(), param::kMainStream, record, sizeof record), -1);
}

// Faults that break the connection end the receive thread; every later request fails and a
// logout of the dead session still completes.
struct BreakingFault {
    const char* name;
    void (*apply)(sim::TcpFaults&);
    // Lets gtest print the case by its name.
    friend void PrintTo(const BreakingFault& c, std::ostream* os) { *os << c.name; }
};

class BrokenConnection : public SimCameraTest,
                         public ::testing::WithParamInterface<BreakingFault> {};

TEST_P(BrokenConnection, EndsTheSession) {
    auto handle = login();
    ASSERT_NE(handle, nullptr);
    // The fault is applied after login, so it hits the next reply.
    faults(GetParam().apply);
    std::uint8_t record[16] = {};
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, record, sizeof record), -1);
    // The broken reply ends the receive thread. Every later request must fail.
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
    EXPECT_EQ(NetLib_SetParam(handle.get(), param::kMainStream, record, sizeof record), -1);
    // Either the send fails (-1) or nothing answers (0): never a healthy status.
    EXPECT_LE(NetLib_CheckStatus(handle.get()), 0);
    // Logout of the dead session still completes with 0.
    EXPECT_EQ(NetLib_Logout(std::move(handle)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenConnection,
    ::testing::Values(
        BreakingFault{"OversizedDataLen", [](sim::TcpFaults& f) { f.oversizedReply = true; }},
        BreakingFault{"ClosedMidMessage", [](sim::TcpFaults& f) { f.closeMidMessage = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Letting the handle go out of scope is enough to send the logout.
TEST_F(Session, DestroyingTheHandleLogsOut) {
    {
        auto handle = login();
        ASSERT_NE(handle, nullptr);
    }
    EXPECT_TRUE(waitFor([&] { return cameraLog().logouts == 1; }));
}

struct LoginCase {
    const char* name;
    void (*faults)(sim::TcpFaults&);
    const char* host;
    std::string password;
    std::string user;
    bool loggedIn;
    int attemptsSeen;  // login requests the camera received
    friend void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }
};

void noFault(sim::TcpFaults&) {}

class Login : public SimCameraTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(Login, Outcome) {
    const LoginCase& c = GetParam();
    // Faults are set before the login so they shape the camera's answers to it.
    faults(c.faults);
    auto handle = NetLib_Login(c.host, kPort, c.password, c.user);
    EXPECT_EQ(handle != nullptr, c.loggedIn);
    if (handle) {
        EXPECT_NE(handle->session(), nullptr);
    }
    // Zero attempts means the client refused the input before connecting.
    EXPECT_EQ(cameraLog().logins, c.attemptsSeen);
}

// Per the cases, a missing login reply still logs in once the key arrives, but a refusal fails
// even if a key arrives. The host must be at most 15 characters, and a 24-character password or
// user name is too long.
INSTANTIATE_TEST_SUITE_P(
    Cases, Login,
    ::testing::Values(
        LoginCase{"Accepted", noFault, "127.0.1.1", "", "admin", true, 1},
        LoginCase{"WrongUser", noFault, "127.0.1.1", "", "guest", false, 1},
        LoginCase{"ReplyMissingButKeyArrives", [](sim::TcpFaults& f) { f.noLoginReply = true; },
                  "127.0.1.1", "", "admin", true, 1},
        LoginCase{"RefusedDespiteKey", [](sim::TcpFaults& f) { f.loginRefused = true; },
                  "127.0.1.1", "", "admin", false, 1},
        LoginCase{"NoKey", [](sim::TcpFaults& f) { f.noKey = true; }, "127.0.1.1", "", "admin",
                  false, 1},
        LoginCase{"NobodyListening", noFault, "127.0.1.2", "", "admin", false, 0},
        LoginCase{"EmptyHost", noFault, "", "", "admin", false, 0},
        LoginCase{"HostTooLong", noFault, "127.000.001.0001", "", "admin", false, 0},
        // Other spellings of the camera's own address: a resolver would connect to it, but
        // only a dotted IPv4 text is a device address.
        LoginCase{"IntegerSpelling", noFault, "2130706689", "", "admin", false, 0},
        LoginCase{"ShortSpelling", noFault, "127.0.257", "", "admin", false, 0},
        LoginCase{"HexSpelling", noFault, "0x7f.0.1.1", "", "admin", false, 0},
        LoginCase{"OctalSpelling", noFault, "127.0.1.01", "", "admin", false, 0},
        LoginCase{"HostName", noFault, "localhost", "", "admin", false, 0},
        LoginCase{"PasswordTooLong", noFault, "127.0.1.1", std::string(24, 'p'), "admin", false, 0},
        LoginCase{"UserTooLong", noFault, "127.0.1.1", "", std::string(24, 'u'), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, PortOutOfRangeIsRefused) {
    EXPECT_EQ(NetLib_Login(kAddress, 0, "", "admin"), nullptr);
    EXPECT_EQ(NetLib_Login(kAddress, -1, "", "admin"), nullptr);
    // 65536 + kPort would equal kPort if cut to 16 bits, so it must be refused rather than
    // wrapped.
    EXPECT_EQ(NetLib_Login(kAddress, 65536 + kPort, "", "admin"), nullptr);
    // None of the three ports led to a login request.
    EXPECT_EQ(cameraLog().logins, 0);
}

TEST_F(Session, ImportConfigWritesAValidImageAndRefusesOthers) {
    std::vector<std::uint8_t> image = testing::patternBytes(kConfigImageSize);
    // A valid image ends with its own size as a 32-bit little-endian value. The wrongly marked
    // copy ends with the size minus one.
    writeLe32(image.data() + kConfigImageSize - 4, kConfigImageSize);
    const testing::TempFile good(image, "good.cfg");
    writeLe32(image.data() + kConfigImageSize - 4, kConfigImageSize - 1);
    const testing::TempFile wrongMarker(image, "wrong.cfg");

    auto handle = login();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(NetLib_ImportConfig(handle.get(), wrongMarker.path()), -1);
    EXPECT_EQ(NetLib_ImportConfig(handle.get(), "/nonexistent/x.cfg"), -1);
    // A 255-character path is refused.
    EXPECT_EQ(NetLib_ImportConfig(handle.get(), "/" + std::string(254, 'a')), -1);
    // Neither a device node nor a FIFO without writer is read, nor waited on.
    EXPECT_EQ(NetLib_ImportConfig(handle.get(), "/dev/zero"), -1);
    test::Fifo fifo("import.cfg");
    // runWithoutBlocking reports whether the call returned without waiting for a writer to open
    // the FIFO.
    EXPECT_TRUE(fifo.runWithoutBlocking(
        [&] { EXPECT_EQ(NetLib_ImportConfig(handle.get(), fifo.path()), -1); }));
    // None of the refused imports sent a write.
    EXPECT_TRUE(cameraLog().paramWrites.empty());

    EXPECT_EQ(NetLib_ImportConfig(handle.get(), good.path()), 0);
    // Restores the valid marker in the local buffer so it matches what the good file held, then
    // compares that with the camera's stored record.
    writeLe32(image.data() + kConfigImageSize - 4, kConfigImageSize);
    EXPECT_EQ(param(param::kConfigImage), image);
}

}  // namespace
}  // namespace tandrel
