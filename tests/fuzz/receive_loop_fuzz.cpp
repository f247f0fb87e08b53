#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "fuzz_input.h"
#include "protocol/receive_thread.h"

// A device's byte stream on the control connection: the receive loop reads it through a
// socket pair until the device closes, filing messages into the slots the first bytes mark as
// waiting. Whatever arrives, the loop must end and the slots must stay within their bound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    fuzz::Input input(data, size);
    ControlLink link;
    for (int i = 0; i < 4; ++i) link.slots.setWaiting(input.byte() % ReplySlots::kCount, true);
    link.slots.setWaiting(1, true);
    link.slots.setWaiting(40, true);
    const std::string_view stream = input.rest();

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    link.socket = net::Socket(ends[0]);
    std::thread device([&] {
        std::size_t sent = 0;
        while (sent < stream.size()) {
            const ssize_t n =
                ::send(ends[1], stream.data() + sent, stream.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(ends[1], SHUT_WR);
    });
    link.running = true;
    runReceiveLoop(link);
    device.join();
    ::close(ends[1]);

    fuzz::require(!link.running.load());
    fuzz::require(link.slots.heldBytes() <= ReplySlots::kMaxHeldBytes);
    for (int slot = 0; slot < ReplySlots::kCount; ++slot)
        if (const auto message = link.slots.take(slot))
            fuzz::require(message->payload.size() <= kMaxPayload);
    return 0;
}
