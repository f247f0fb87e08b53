#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "protocol/event.h"
#include "protocol/reply_slots.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;
using Wake = ReplySlots::Wake;

Message message(std::uint32_t cmd, std::vector<std::uint8_t> payload = {}) {
    Message m;
    m.header.cmd = cmd;
    m.header.dataLen = static_cast<std::uint32_t>(payload.size());
    m.payload = std::move(payload);
    return m;
}

TEST(ReplySlots, StoresOnlyWhileWaiting) {
    ReplySlots slots;
    EXPECT_FALSE(slots.put(45, message(1)));
    EXPECT_EQ(slots.wait(45, 0ms), Wake::Timeout);
    slots.setWaiting(45, true);
    EXPECT_TRUE(slots.put(45, message(2)));
    EXPECT_EQ(slots.wait(45, 0ms), Wake::Signalled);
    EXPECT_EQ(slots.wait(45, 0ms), Wake::Timeout);  // the signal resets itself
    EXPECT_EQ(slots.take(45)->header.cmd, 2u);
    EXPECT_FALSE(slots.take(45));
    EXPECT_FALSE(slots.put(-1, message(3)));
    EXPECT_FALSE(slots.put(ReplySlots::kCount, message(3)));
}

TEST(ReplySlots, NewestMessageWinsAndOlderOnesAreDiscarded) {
    ReplySlots slots;
    slots.setWaiting(51, true);
    slots.put(51, message(1));
    slots.put(51, message(2));
    slots.put(51, message(3));
    EXPECT_EQ(slots.storedCount(51), 3u);
    EXPECT_EQ(slots.take(51)->header.cmd, 3u);
    EXPECT_EQ(slots.storedCount(51), 0u);
}

TEST(ReplySlots, StoredMessageKeepsOnlyItsPayload) {
    ReplySlots slots;
    slots.setWaiting(45, true);
    slots.put(45, message(1, {1, 2, 3}));
    const auto taken = slots.take(45);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->payload.size(), 3u);
    std::uint8_t out[6] = {9, 9, 9, 9, 9, 9};
    taken->copyPayload(out, sizeof out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6),
              (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(taken->payloadU32(1), 0x0302u);
}

TEST(ReplySlots, CloseWakesAWaiterButAStoredReplyStillComesFirst) {
    ReplySlots slots;
    slots.setWaiting(40, true);
    std::thread closer([&] {
        std::this_thread::sleep_for(20ms);
        slots.put(40, message(0x4009));
        slots.close();
    });
    EXPECT_EQ(slots.wait(40, 5000ms), Wake::Signalled);
    closer.join();
    EXPECT_EQ(slots.wait(1, 5000ms), Wake::Closed);
}

TEST(Event, AutoResetReleasesOneWaitManualResetStays) {
    Event automatic(Event::Reset::Auto);
    EXPECT_FALSE(automatic.wait(0ms));
    automatic.set();
    EXPECT_TRUE(automatic.wait(0ms));
    EXPECT_FALSE(automatic.wait(0ms));

    Event manual(Event::Reset::Manual, true);
    EXPECT_TRUE(manual.wait(0ms));
    EXPECT_TRUE(manual.wait(0ms));
    manual.reset();
    EXPECT_FALSE(manual.wait(0ms));

    std::thread setter([&] { manual.set(); });
    EXPECT_TRUE(manual.wait(5000ms));
    setter.join();
}

}  // namespace
}  // namespace tandrel
