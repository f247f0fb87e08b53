#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "protocol/event.h"
#include "protocol/net/socket.h"
#include "protocol/reply_slots.h"

namespace tandrel {

// What the caller's thread and the receive thread of one session share. The receive thread
// holds its own reference, so the link outlives a thread that is slow to end.
struct ControlLink {
    net::Socket socket;
    std::atomic<bool> running{false};
    ReplySlots slots;
    Event exited{Event::Reset::Manual};  // signalled as the receive thread's last act
};

// Reads every message of the control connection and files it into its reply slot. Ends on
// a closed or failing connection, a stalled message (the socket's receive time-out), a
// payload above 102400 bytes, or when `running` is cleared.
void runReceiveLoop(ControlLink& link);

// Owns the session's receive thread.
class ReceiveThread {
  public:
    ReceiveThread() = default;
    ReceiveThread(const ReceiveThread&) = delete;
    ReceiveThread& operator=(const ReceiveThread&) = delete;
    ~ReceiveThread();

    void start(std::shared_ptr<ControlLink> link);
    // Clears running and shuts the socket down, which ends any wait of the thread at once,
    // then joins it. A thread that has not ended within `bound` is left to finish on its own
    // (it keeps the link alive); it is never killed.
    void stop(std::chrono::milliseconds bound);

  private:
    std::shared_ptr<ControlLink> m_link;
    std::thread m_thread;
};

}  // namespace tandrel
