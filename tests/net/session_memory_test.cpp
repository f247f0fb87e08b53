#include <gtest/gtest.h>
#include <sys/resource.h>

#include <vector>

#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/packet_header.h"
#include "protocol/session_state.h"
#include "raw_peer.h"
#include "tcp_test_support.h"

namespace tandrel {
namespace {

using testing::RawPeer;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // their shadow memory and quarantine dwarf what is measured
#else
constexpr bool kSanitized = false;
#endif

constexpr int kFloodMessages = 2500;

// Peak resident memory of this process; ctest runs each test in a process of its own.
long peakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::vector<std::uint8_t> message(std::uint32_t cmd, std::uint32_t subCmd, std::size_t size,
                                  std::uint8_t fill) {
    auto bytes = RawPeer::header(cmd, subCmd, static_cast<std::uint32_t>(size));
    bytes.resize(bytes.size() + size, fill);
    return bytes;
}

// Answers the first read, then sends full-size messages for every slot the session keeps
// waiting on (the login reply's, the key's and the answered read's), then answers every read
// of the main-stream record until the client goes.
void flood(RawPeer& peer) {
    peer.read(16);
    peer.send(message(tcp::kGetParam, param::kVideoStandard, 144, 1));
    const std::vector<std::vector<std::uint8_t>> kinds = {
        message(tcp::kLogin, 0, kMaxPayload, 2),
        message(tcp::kDataKey, 0, kMaxPayload, 3),
        message(tcp::kGetParam, param::kVideoStandard, kMaxPayload, 4),
    };
    for (int i = 0; i < kFloodMessages; ++i) peer.send(kinds[static_cast<std::size_t>(i) % 3]);
    while (peer.read(16).size() == 16)
        peer.send(message(tcp::kGetParam, param::kMainStream, 16, 5));
}

TEST(SessionMemory, AFloodingDeviceCannotGrowTheTool) {
    RawPeer peer(flood);
    auto handle = NetLib_Login("127.0.0.1", RawPeer::kPort, "pw", "user");
    ASSERT_NE(handle, nullptr);
    std::uint8_t record[144];
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, record, sizeof record), 0);

    // The main-stream answer comes after the whole flood, so once it is here every flood
    // message has been received and filed.
    std::uint8_t stream[16] = {};
    ASSERT_TRUE(testing::waitFor(
        [&] {
            return NetLib_GetParam(handle.get(), param::kMainStream, stream, sizeof stream) == 0;
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(stream[0], 5);
    EXPECT_TRUE(handle->session()->receiving());
    EXPECT_LE(handle->session()->link->slots.heldBytes(), ReplySlots::kMaxHeldBytes);
    // The newest flood message of the answered read's slot is the one kept.
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, record, sizeof record), 0);
    EXPECT_EQ(record[0], 4);
    if (!kSanitized) {
        EXPECT_LT(peakResidentKiB(), 64 * 1024) << "after " << kFloodMessages << " messages";
    }
}

}  // namespace
}  // namespace tandrel
