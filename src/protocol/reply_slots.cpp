#include "protocol/reply_slots.h"

#include <new>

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

bool ReplySlots::put(int slot, Message message) {
    if (!valid(slot)) return false;
    bool stored = false;
    {
        std::lock_guard lock(m_mutex);
        Slot& s = m_slots[slot];
        if (!s.waiting) return false;
        try {
            s.messages.push_back(std::move(message));
            stored = true;
        } catch (const std::bad_alloc&) {
            stored = false;
        }
        s.signalled = true;
    }
    m_changed.notify_all();
    return stored;
}

std::optional<Message> ReplySlots::take(int slot) {
    if (!valid(slot)) return std::nullopt;
    std::lock_guard lock(m_mutex);
    auto& messages = m_slots[slot].messages;
    if (messages.empty()) return std::nullopt;
    Message newest = std::move(messages.back());
    messages.clear();
    return newest;
}

std::size_t ReplySlots::storedCount(int slot) const {
    if (!valid(slot)) return 0;
    std::lock_guard lock(m_mutex);
    return m_slots[slot].messages.size();
}

ReplySlots::Wake ReplySlots::wait(int slot, std::chrono::milliseconds timeout) {
    if (!valid(slot)) return Wake::Timeout;
    std::unique_lock lock(m_mutex);
    Slot& s = m_slots[slot];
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
