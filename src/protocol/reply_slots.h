#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "protocol/message.h"

namespace tandrel {

// The 128 mailboxes of one session. The receive thread stores a message in a slot only while
// a request has marked that slot as waiting; the request sleeps on the slot's signal (an
// auto-reset event per slot) and then takes the newest message. Every slot shares one mutex
// per session; no operation holds it while it waits for anything but the condition.
//
// What a session holds is bounded, however fast a device sends: a slot keeps only its newest
// message (a request would take no other), and the messages of all slots together stay within
// kMaxHeldBytes. A message that would pass it makes room by dropping the oldest messages of the
// other slots; the new one is always kept, so the session stays usable.
class ReplySlots {
  public:
    static constexpr int kCount = 128;
    // Room for several full-size replies at once; the largest is 102416 bytes.
    static constexpr std::size_t kMaxHeldBytes = 1u << 20;

    enum class Wake { Signalled, Timeout, Closed };

    void setWaiting(int slot, bool waiting);
    bool isWaiting(int slot) const;

    // Stores the message in place of the slot's earlier one and signals the slot when the slot
    // is waiting; drops it otherwise. Returns whether it was stored.
    bool put(int slot, Message message);
    // The newest stored message, removed from the slot. Empty when nothing is stored.
    std::optional<Message> take(int slot);
    std::size_t storedCount(int slot) const;
    // Bytes held by the stored messages of every slot.
    std::size_t heldBytes() const;

    // Waits for the slot's signal and consumes it. Returns Closed without waiting once the
    // receive side has ended and nothing is signalled: no reply can come any more.
    Wake wait(int slot, std::chrono::milliseconds timeout);
    void clearSignal(int slot);

    // The receive side has ended: wakes every waiter.
    void close();

  private:
    struct Slot {
        bool waiting = false;
        bool signalled = false;
        std::optional<Message> message;
        std::uint64_t arrival = 0;  // orders the stored messages of all slots, oldest first
    };

    static bool valid(int slot) { return slot >= 0 && slot < kCount; }
    static std::size_t footprint(const Message& message);
    void discard(Slot& slot);
    void makeRoom(std::size_t bytes);

    std::size_t m_heldBytes = 0;
    std::uint64_t m_arrivals = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<Slot, kCount> m_slots{};
    bool m_closed = false;
};

}  // namespace tandrel
