#pragma once

#include <cerrno>
#include <cstdint>

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <set>

#include "protocol/net/calls.h"

namespace tandrel::test {

// A CallHook that counts the tool's socket calls by kind and misbehaves on one of them: the
// n-th call of a kind fails (or moves a single byte), or every send and receive moves a single
// byte. Only calls on sockets the tool opened while the hook was installed count, so an
// in-process simulator, whose sockets were opened before, is left alone. It also keeps the set
// of the tool's sockets still open, to find leaks.
class FaultHook final : public net::CallHook {
  public:
    static constexpr std::size_t kKinds = 7;
    using Counts = std::array<int, kKinds>;

    enum class Mode { Count, Fail, Short, AllShort };

    FaultHook(Mode mode = Mode::Count, net::Call target = net::Call::Socket, int ordinal = 0)
        : m_mode(mode), m_target(target), m_ordinal(ordinal) {
        net::setCallHook(this);
    }
    ~FaultHook() override { net::setCallHook(nullptr); }
    FaultHook(const FaultHook&) = delete;
    FaultHook& operator=(const FaultHook&) = delete;

    std::optional<net::CallFault> before(net::Call call, int fd) override {
        std::lock_guard lock(m_mutex);
        if (call != net::Call::Socket && m_open.count(fd) == 0) return std::nullopt;
        const int count = ++m_counts[static_cast<std::size_t>(call)];
        const bool moves = call == net::Call::Send || call == net::Call::Receive;
        if (m_mode == Mode::AllShort && moves) return net::CallFault{0, 1};
        if (call != m_target || count != m_ordinal) return std::nullopt;
        if (m_mode == Mode::Fail) {
            m_triggered = true;
            return net::CallFault{ECONNRESET, SIZE_MAX};
        }
        if (m_mode == Mode::Short && moves) {
            m_triggered = true;
            return net::CallFault{0, 1};
        }
        return std::nullopt;
    }
    void opened(int fd) override {
        std::lock_guard lock(m_mutex);
        m_open.insert(fd);
    }
    void closed(int fd) override {
        std::lock_guard lock(m_mutex);
        m_open.erase(fd);
    }

    Counts counts() const {
        std::lock_guard lock(m_mutex);
        return m_counts;
    }
    bool triggered() const {
        std::lock_guard lock(m_mutex);
        return m_triggered;
    }
    std::size_t openSockets() const {
        std::lock_guard lock(m_mutex);
        return m_open.size();
    }

  private:
    const Mode m_mode;
    const net::Call m_target;
    const int m_ordinal;
    mutable std::mutex m_mutex;
    Counts m_counts{};
    std::set<int> m_open;
    bool m_triggered = false;
};

inline const char* callName(net::Call call) {
    static constexpr const char* kNames[] = {"socket", "setsockopt", "connect", "poll",
                                             "send",   "recv",       "shutdown"};
    return kNames[static_cast<std::size_t>(call)];
}

}  // namespace tandrel::test
