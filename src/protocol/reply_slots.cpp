/*
 * Implements the per-session mailboxes. The receive thread puts messages in; request threads mark
 * a slot as waiting, wait on its signal and take its message. Every step runs under one mutex, and
 * one condition variable is notified on each change.
 */
#include "protocol/reply_slots.h"

namespace tandrel {

void ReplySlots::setWaiting(int slot, bool waiting) {
    if (!valid(slot)) return;
    std::lock_guard lock(m_mutex);
    m_slots[slot].waiting = waiting;
}

bool ReplySlots::isWaiting(int slot) const {
    if (!valid(slot)) return false;
    std::lock_guard lock(m_mutex);
    return m_slots[slot].waiting;
}

std::size_t ReplySlots::footprint(const Message& message) {
    // Counts the payload's capacity rather than its size, because the capacity is what the stored
    // vector holds.
    return sizeof(Message) + message.payload.capacity();
}

void ReplySlots::discard(Slot& slot) {
    if (!slot.message) return;
    m_heldBytes -= footprint(*slot.message);
    slot.message.reset();
}

// Drops the oldest stored messages until `bytes` more fit under the bound.
void ReplySlots::makeRoom(std::size_t bytes) {
    // The loop stops once nothing is held, so a single message larger than the bound is still
    // stored.
    while (m_heldBytes > 0 && m_heldBytes + bytes > kMaxHeldBytes) {
        Slot* oldest = nullptr;
        for (Slot& s : m_slots)
            if (s.message && (!oldest || s.arrival < oldest->arrival)) oldest = &s;
        if (!oldest) return;
        discard(*oldest);
    }
}

bool ReplySlots::put(int slot, Message message) {
    if (!valid(slot)) return false;
    {
        std::lock_guard lock(m_mutex);
        Slot& s = m_slots[slot];
        if (!s.waiting) return false;
        // The slot's earlier message is dropped before making room, so makeRoom never picks this
        // slot and the new message is always kept. Example: with 1,000,000 bytes held and a
        // full-size reply arriving (102,400 payload bytes plus the Message object), the oldest
        // messages of other slots go until the total fits under 1,048,576.
        discard(s);
        const std::size_t bytes = footprint(message);
        makeRoom(bytes);
        s.message = std::move(message);
        s.arrival = ++m_arrivals;
        m_heldBytes += bytes;
        s.signalled = true;
    }
    m_changed.notify_all();
    return true;
}

std::optional<Message> ReplySlots::take(int slot) {
    if (!valid(slot)) return std::nullopt;
    std::lock_guard lock(m_mutex);
    Slot& s = m_slots[slot];
    if (!s.message) return std::nullopt;
    m_heldBytes -= footprint(*s.message);
    std::optional<Message> newest = std::move(s.message);
    s.message.reset();
    return newest;
}

std::size_t ReplySlots::storedCount(int slot) const {
    if (!valid(slot)) return 0;
    std::lock_guard lock(m_mutex);
    return m_slots[slot].message ? 1 : 0;
}

std::size_t ReplySlots::heldBytes() const {
    std::lock_guard lock(m_mutex);
    return m_heldBytes;
}

ReplySlots::Wake ReplySlots::wait(int slot, std::chrono::milliseconds timeout) {
    if (!valid(slot)) return Wake::Timeout;
    std::unique_lock lock(m_mutex);
    Slot& s = m_slots[slot];
    // The predicate guards against spurious wakeups. A signal set before the wait began is still
    // seen, because the flag stays set until a wait consumes it.
    m_changed.wait_for(lock, timeout, [&] { return s.signalled || m_closed; });
    if (s.signalled) {
        s.signalled = false;
        return Wake::Signalled;
    }
    return m_closed ? Wake::Closed : Wake::Timeout;
}

void ReplySlots::clearSignal(int slot) {
    if (!valid(slot)) return;
    std::lock_guard lock(m_mutex);
    m_slots[slot].signalled = false;
}

void ReplySlots::close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

}  // namespace tandrel
