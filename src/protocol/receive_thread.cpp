/*
 * Runs a session's receive thread. It polls the control socket, reads each message whole under one
 * deadline, and files it into the slot of a waiting request. When reading ends, it closes the
 * slots so that waiting requests return at once, then sets the event that stop joins on.
 */
#include "protocol/receive_thread.h"

#include <cstdint>
#include <new>

#include "protocol/net/calls.h"
#include "protocol/packet_header.h"
#include "protocol/send_receive.h"
#include "protocol/slot_routing.h"
#include "protocol/waits.h"

namespace tandrel {
namespace {

enum class Read { Message, Idle, End };

Read readOneMessage(int fd, Message& message) {
    switch (net::waitReadable(fd, wait::kIdlePoll)) {
        case net::WaitResult::Timeout:
            return Read::Idle;
        case net::WaitResult::Error:
            return Read::End;
        case net::WaitResult::Ready:
            break;
    }
    // Once a message has begun, no pause in it may pass kReadGap and all of it must arrive
    // within one bound: a device that trickles bytes cannot keep the thread in one message.
    const Deadline deadline = deadlineIn(wait::kMessageLimit);
    std::uint8_t header[kHeaderSize];
    if (ReceiveAll(fd, header, kHeaderSize, deadline, wait::kReadGap) !=
        static_cast<long>(kHeaderSize))
        return Read::End;
    message.header = PacketHeader::decode(header);
    const auto length = static_cast<std::int32_t>(message.header.dataLen);
    // The length is read as a signed value, and a payload above kMaxPayload ends the thread
    // instead of growing a buffer.
    if (length > static_cast<std::int32_t>(kMaxPayload)) return Read::End;
    message.payload.clear();
    if (length > 0) {
        message.payload.resize(static_cast<std::size_t>(length));
        if (ReceiveAll(fd, message.payload.data(), message.payload.size(), deadline,
                       wait::kReadGap) != length)
            return Read::End;
    }
    return Read::Message;
}

}  // namespace

void runReceiveLoop(ControlLink& link) {
    const int fd = link.socket.fd();
    while (link.running.load()) {
        Message message;
        Read read;
        try {
            read = readOneMessage(fd, message);
        } catch (const std::bad_alloc&) {
            read = Read::End;
        }
        if (read == Read::End) break;
        if (read == Read::Idle) continue;
        // The routing gets each slot's waiting state; a message that maps to no slot is dropped
        // here.
        const int slot = routeToSlot(message.header.cmd, message.header.subCmd,
                                     [&](int s) { return link.slots.isWaiting(s); });
        if (slot != kNoSlot) link.slots.put(slot, std::move(message));
    }
    link.running = false;
    // Closing the slots before setting exited means every waiter has already been woken with
    // Closed by the time stop sees the thread end.
    link.slots.close();
    link.exited.set();
}

ReceiveThread::~ReceiveThread() {
    stop(std::chrono::seconds(6));
}

void ReceiveThread::start(std::shared_ptr<ControlLink> link) {
    m_link = std::move(link);
    m_link->running = true;
    // The thread holds its own copy of the shared pointer, which keeps the link alive if stop
    // detaches it.
    m_thread = std::thread([link = m_link] { runReceiveLoop(*link); });
}

void ReceiveThread::stop(std::chrono::milliseconds bound) {
    // Returns at once when the thread was never started or is already stopped, so the destructor's
    // call after an explicit stop does nothing.
    if (!m_link) return;
    m_link->running = false;
    net::shutdownBoth(m_link->socket.fd());
    if (m_thread.joinable()) {
        if (m_link->exited.wait(bound))
            m_thread.join();
        else
            m_thread.detach();
    }
    m_link.reset();
}

}  // namespace tandrel
