/*
 * Keeps a process-wide set of held addresses under one mutex. A lease constructor blocks on the
 * condition variable until its address leaves the set, then inserts it. The destructor erases the
 * address and wakes waiters.
 */
#include "core/address_lease.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace tandrel {
namespace {

struct HeldAddresses {
    std::mutex mutex;
    std::condition_variable released;
    std::set<std::string> held;
};

HeldAddresses& heldAddresses() {
    static HeldAddresses state;
    return state;
}

}  // namespace

AddressLease::AddressLease(std::string address) : m_address(std::move(address)) {
    HeldAddresses& state = heldAddresses();
    std::unique_lock lock(state.mutex);
    state.released.wait(lock, [&] { return !state.held.contains(m_address); });
    state.held.insert(m_address);
}

AddressLease::~AddressLease() {
    HeldAddresses& state = heldAddresses();
    {
        std::lock_guard lock(state.mutex);
        state.held.erase(m_address);
    }
    // notify_all, because waiters wait on different addresses and a single wakeup could reach one
    // whose address is still held.
    state.released.notify_all();
}

}  // namespace tandrel
