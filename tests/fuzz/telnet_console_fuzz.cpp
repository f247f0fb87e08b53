#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "core/maintenance/telnet_precheck.h"
#include "fuzz_input.h"
#include "protocol/net/socket.h"

// A camera's telnet console: the pre-check's dialogue against answers cut from the input at
// each 0x01 byte, one answer for each text the pre-check sends, then the console closes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tandrel;
    fuzz::Input input(data, size);
    std::vector<std::string_view> answers;
    while (!input.empty() && answers.size() < 8) answers.push_back(input.until('\x01'));

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
    std::thread console([&] {
        char request[256];
        for (const std::string_view answer : answers) {
            if (net::waitReadable(ends[1], std::chrono::seconds(2)) != net::WaitResult::Ready)
                break;
            if (::recv(ends[1], request, sizeof request, 0) <= 0) break;
            if (::send(ends[1], answer.data(), answer.size(), MSG_NOSIGNAL) < 0) break;
        }
        ::shutdown(ends[1], SHUT_RDWR);
    });
    TelnetLimits limits;
    limits.exchangeLimit = std::chrono::milliseconds(20);
    const int code = TelnetDialogue(ends[0], limits);
    ::shutdown(ends[0], SHUT_RDWR);  // ends the console's wait for a further request
    console.join();
    ::close(ends[0]);
    ::close(ends[1]);
    fuzz::require(code == kTelnetUpgradeFlagFound || code == kTelnetNoUpgradeFlag ||
                  code == kTelnetNoBanner || code == kTelnetSilent);
    return 0;
}
