#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "protocol/message.h"

namespace tandrel {

// The 128 mailboxes of one session. The receive thread stores a message in a slot only while
// a request has marked that slot as waiting; the request sleeps on the slot's signal (an
// auto-reset event per slot) and then takes the newest message. Every slot shares one mutex
// per session; no operation holds it while it waits for anything but the condition.
class ReplySlots {
  public:
    static constexpr int kCount = 128;

    enum class Wake { Signalled, Timeout, Closed };

    void setWaiting(int slot, bool waiting);
    bool isWaiting(int slot) const;

    // Stores the message and signals the slot when the slot is waiting; drops it otherwise.
    // Returns whether it was stored. An entry that cannot be allocated is dropped, but the
    // slot is still signalled so that the waiting request finds the list empty.
    bool put(int slot, Message message);
    // The newest stored message; older ones are discarded. Empty when nothing is stored.
    std::optional<Message> take(int slot);
    std::size_t storedCount(int slot) const;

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
        std::vector<Message> messages;  // empty vectors cost no allocation
    };

    static bool valid(int slot) { return slot >= 0 && slot < kCount; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<Slot, kCount> m_slots{};
    bool m_closed = false;
};

}  // namespace tandrel
