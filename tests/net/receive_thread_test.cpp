/*
 * Drives the client's TCP session against RawPeer, a scripted peer that reads and writes exact
 * bytes. The tests check the login block layout, the payload-size bound, and how the receive
 * thread ends on malformed, stalled or trickled input. Each test gives the peer a script, logs in
 * through loginToPeer, and issues NetLib_GetParam calls. It then watches session()->receiving()
 * turn false once the thread has given up.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <vector>

#include "protocol/codes.h"
#include "protocol/net/socket.h"
#include "protocol/netlib_tcp.h"
#include "protocol/packet_header.h"
#include "protocol/session_state.h"
#include "raw_peer.h"
#include "tcp_test_support.h"

namespace tandrel {
namespace {

using testing::RawPeer;
using testing::waitFor;

ClientHandlePtr loginToPeer() {
    return NetLib_Login("127.0.0.1", RawPeer::kPort, "pw", "user");
}

// Answers one parameter read with a payload of `length` bytes (announcing `announced`).
void answerRead(RawPeer& peer, std::uint32_t announced, std::size_t length) {
    // The request must be a bare 16-byte header with zero length. The reply announces `announced`
    // bytes but carries `length` pattern bytes, so the two sizes can be set independently.
    const auto request = peer.read(16);
    ASSERT_EQ(request, RawPeer::header(tcp::kGetParam, param::kVideoStandard, 0));
    auto reply = RawPeer::header(tcp::kGetParam, param::kVideoStandard, announced);
    const auto payload = testing::patternBytes(length);
    reply.insert(reply.end(), payload.begin(), payload.end());
    peer.send(reply);
}

TEST(ReceiveThread, LoginRequestIsExactOnTheWire) {
    RawPeer peer([](RawPeer&) {});
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    const auto block = peer.loginBlock();
    // 100 bytes = 16-byte header + the 84-byte body the header announces.
    ASSERT_EQ(block.size(), 100u);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 16),
              RawPeer::header(tcp::kLogin, 0, 84));
    // The password starts right after the header (offset 16), and the user name starts 24 bytes
    // into the body (offset 40).
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 16)), "pw");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 40)), "user");
    EXPECT_EQ(handle->session()->dataKey, 0x12345678u);
}

TEST(ReceiveThread, LargestPayloadIsAcceptedAndOneMoreByteEndsTheThread) {
    RawPeer peer([](RawPeer& p) {
        // The first answer is exactly kMaxPayload and must be accepted. The second is one byte
        // over and must end the thread.
        answerRead(p, kMaxPayload, kMaxPayload);
        answerRead(p, kMaxPayload + 1, kMaxPayload + 1);
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);

    std::vector<std::uint8_t> out(kMaxPayload);
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out.data(), out.size()), 0);
    EXPECT_EQ(out, testing::patternBytes(kMaxPayload));
    // The thread is still running after the largest legal payload, so the next request really goes
    // to the peer.
    EXPECT_TRUE(handle->session()->receiving());

    // The oversized reply makes this request fail with -1, and the thread stops shortly after.
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out.data(), out.size()), -1);
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
}

TEST(ReceiveThread, StalledHalfHeaderEndsTheThread) {
    RawPeer peer([](RawPeer& p) {
        p.read(16);
        // Only 10 of the 16 header bytes arrive, and then the peer goes silent.
        p.send(std::vector<std::uint8_t>(10, 0));
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    std::uint8_t out[144];
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out, sizeof out), -1);
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
}

// One byte every 500 ms: each comes well within the socket's receive time-out, but a message
// must arrive whole within its bound, so the thread gives up on it instead of being held.
TEST(ReceiveThread, AMessageTrickledByteByByteEndsTheThread) {
    RawPeer peer([](RawPeer& p) {
        auto message = RawPeer::header(tcp::kGetParam, param::kVideoStandard, 144);
        message.resize(message.size() + 144);
        // 16 header bytes plus 144 payload bytes, sent one at a time at 500 ms each. The loop
        // stops early once the client closes the socket.
        for (const std::uint8_t byte : message) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (::send(p.fd(), &byte, 1, MSG_NOSIGNAL) != 1) return;
        }
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    // 160 bytes take 80 s to trickle in; the thread must have ended long before.
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }, std::chrono::seconds(30)));
}

TEST(ReceiveThread, Type16436IsAnsweredByCode) {
    RawPeer peer([](RawPeer& p) {
        // Type 16436 goes out as an ordinary parameter read, but its answer comes under a
        // different command with a 2-byte payload.
        EXPECT_EQ(p.read(16), RawPeer::header(tcp::kGetParam, 16436, 0));
        auto reply = RawPeer::header(tcp::kType16436Reply, 0, 2);
        reply.insert(reply.end(), {0x34, 0x12});
        p.send(reply);
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    std::uint8_t out[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // The four bytes preset to 0xFF come back as 0x1234 read as a 32-bit little-endian value, so
    // the upper two bytes must have been zeroed.
    ASSERT_EQ(NetLib_GetParam(handle.get(), 16436, out, sizeof out), 0);
    EXPECT_EQ(readLe32(out), 0x1234u);
}

TEST(ReceiveThread, LogoutOfADeadSessionReturns) {
    RawPeer peer([](RawPeer& p) {
        p.read(16);
        // The peer shuts the connection right after it reads the request, so the read gets no
        // answer.
        p.shutDown();
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    std::uint8_t out[16];
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, out, sizeof out), -1);
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
    // Logout of a session whose thread has already ended still reports 0.
    EXPECT_EQ(NetLib_Logout(std::move(handle)), 0);
}

}  // namespace
}  // namespace tandrel
