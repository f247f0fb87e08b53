/*
 * Tests ReplySlots. A slot keeps a message only while it is marked waiting, and then only the
 * newest one. wait reports Signalled, Timeout or Closed, and take empties the slot. The total held
 * payload stays under kMaxHeldBytes by dropping the oldest messages of other slots. The auto-reset
 * and manual-reset Event that these waits use is checked at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "protocol/event.h"
#include "protocol/reply_slots.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;
using Wake = ReplySlots::Wake;

// dataLen is set from the payload, so the header agrees with what is stored.
Message message(std::uint32_t cmd, std::vector<std::uint8_t> payload = {}) {
    Message m;
    m.header.cmd = cmd;
    m.header.dataLen = static_cast<std::uint32_t>(payload.size());
    m.payload = std::move(payload);
    return m;
}

TEST(ReplySlots, StoresOnlyWhileWaiting) {
    ReplySlots slots;
    // A put to a slot that is not waiting is refused and leaves no signal.
    EXPECT_FALSE(slots.put(45, message(1)));
    EXPECT_EQ(slots.wait(45, 0ms), Wake::Timeout);
    slots.setWaiting(45, true);
    EXPECT_TRUE(slots.put(45, message(2)));
    EXPECT_EQ(slots.wait(45, 0ms), Wake::Signalled);
    EXPECT_EQ(slots.wait(45, 0ms), Wake::Timeout);  // the signal resets itself
    EXPECT_EQ(slots.take(45)->header.cmd, 2u);
    EXPECT_FALSE(slots.take(45));
    // Slot numbers below 0 or at kCount and above are refused.
    EXPECT_FALSE(slots.put(-1, message(3)));
    EXPECT_FALSE(slots.put(ReplySlots::kCount, message(3)));
}

TEST(ReplySlots, NewestMessageWinsAndOlderOnesAreDiscarded) {
    ReplySlots slots;
    slots.setWaiting(51, true);
    slots.put(51, message(1));
    slots.put(51, message(2));
    slots.put(51, message(3));
    // Each put replaces the slot's stored message, so the count never goes above one.
    EXPECT_EQ(slots.storedCount(51), 1u);  // the older two are gone already
    EXPECT_EQ(slots.take(51)->header.cmd, 3u);
    EXPECT_EQ(slots.storedCount(51), 0u);
    EXPECT_EQ(slots.heldBytes(), 0u);
}

TEST(ReplySlots, HeldBytesStayBoundedAndTheNewestMessageIsAlwaysKept) {
    ReplySlots slots;
    const std::vector<int> busy = {1, 34, 40, 45, 95};
    for (const int slot : busy) slots.setWaiting(slot, true);
    const std::vector<std::uint8_t> full(102400, 0xAB);
    for (std::uint32_t i = 0; i < 400; ++i) {
        const int slot = busy[i % busy.size()];
        ASSERT_TRUE(slots.put(slot, message(i, full)));
        ASSERT_LE(slots.heldBytes(), ReplySlots::kMaxHeldBytes);
        ASSERT_EQ(slots.storedCount(slot), 1u);
    }
    // Every slot fits here, so each keeps its newest message.
    for (std::size_t k = 0; k < busy.size(); ++k) {
        // The last five messages are 395 to 399, and message i went to busy[i % 5]. For k = 0 that
        // is slot busy[0], which is 1, holding message 395.
        const auto taken = slots.take(busy[(400 - busy.size() + k) % busy.size()]);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->header.cmd, 400 - busy.size() + k);
    }
    EXPECT_EQ(slots.heldBytes(), 0u);
}

TEST(ReplySlots, OverTheBoundTheOldestMessagesOfOtherSlotsMakeRoom) {
    ReplySlots slots;
    const std::vector<std::uint8_t> full(102400);
    // One 102400-byte message per slot is put in slot order, so the messages of the low slots are
    // the oldest and are dropped once the bound is passed.
    for (int slot = 0; slot < ReplySlots::kCount; ++slot) {
        slots.setWaiting(slot, true);
        slots.put(slot, message(static_cast<std::uint32_t>(slot), full));
    }
    EXPECT_LE(slots.heldBytes(), ReplySlots::kMaxHeldBytes);
    EXPECT_FALSE(slots.take(0));                   // the oldest went first
    EXPECT_EQ(slots.take(127)->header.cmd, 127u);  // the newest stays
    EXPECT_EQ(slots.take(126)->header.cmd, 126u);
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
    // copyPayload zero-fills past the three stored bytes. payloadU32(1) reads four little-endian
    // bytes from offset 1, so bytes 2 and 3 and two missing bytes give 0x0302.
    EXPECT_EQ(taken->payloadU32(1), 0x0302u);
}

TEST(ReplySlots, CloseWakesAWaiterButAStoredReplyStillComesFirst) {
    ReplySlots slots;
    slots.setWaiting(40, true);
    std::thread closer([&] {
        std::this_thread::sleep_for(20ms);
        slots.put(40, message(0x4009));
        // The reply is stored before close, so the waiter is woken by the signal, not by close.
        slots.close();
    });
    EXPECT_EQ(slots.wait(40, 5000ms), Wake::Signalled);
    closer.join();
    // After close, a wait ends at once with Closed instead of running its five-second timeout.
    EXPECT_EQ(slots.wait(1, 5000ms), Wake::Closed);
}

TEST(Event, AutoResetReleasesOneWaitManualResetStays) {
    Event automatic(Event::Reset::Auto);
    EXPECT_FALSE(automatic.wait(0ms));
    automatic.set();
    EXPECT_TRUE(automatic.wait(0ms));
    // An auto-reset event is cleared by the one wait it releases.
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
