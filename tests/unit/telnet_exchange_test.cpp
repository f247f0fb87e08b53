/*
 * Drives TelnetExchange over a connected Unix socket pair, with one end standing in for the tool
 * and the other for a device console. Each test writes what the console says, sometimes from a
 * second thread, then checks the answer text, the timedOut flag and what the tool sent.
 * TelnetLimits bounds the wait through exchangeLimit and the answer size through answerCap.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <thread>

#include "core/maintenance/telnet_precheck.h"
#include "protocol/net/socket.h"

using namespace tandrel;
using namespace std::chrono_literals;

namespace {

// The tool's end and the console's end of a connected stream pair.
struct ConsolePair {
    net::Socket tool, console;
    ConsolePair() {
        int fds[2];
        // A local stream pair: bytes sent on one end arrive on the other without any network.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        tool = net::Socket(fds[0]);
        console = net::Socket(fds[1]);
    }
    void say(const std::string& bytes) const {
        ASSERT_EQ(::send(console.fd(), bytes.data(), bytes.size(), 0),
                  static_cast<ssize_t>(bytes.size()));
    }
    std::string heard() const {
        char buffer[256];
        // MSG_DONTWAIT makes this read return at once, so heard() gives an empty string when
        // nothing was sent instead of blocking the test.
        const ssize_t n = ::recv(console.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
};

TelnetLimits shortLimits() {
    TelnetLimits limits;
    // 200 ms keeps the cases that run into the limit short.
    limits.exchangeLimit = 200ms;
    return limits;
}

TEST(TelnetExchange, CollectsPiecesUntilAPromptCharacter) {
    ConsolePair pair;
    pair.say("Welcome ");
    // The second piece comes 20 ms after the call starts, so the first read alone would lack the
    // ending "# ".
    std::thread later([&] {
        std::this_thread::sleep_for(20ms);
        pair.say("to the shell\n# ");
    });
    const TelnetAnswer answer = TelnetExchange(pair.tool.fd(), "root\n");
    later.join();
    EXPECT_FALSE(answer.timedOut);
    EXPECT_EQ(answer.text, "Welcome to the shell\n# ");
    EXPECT_EQ(pair.heard(), "root\n");
}

TEST(TelnetExchange, BytesAfterANulNeitherCountNorEndTheExchange) {
    ConsolePair pair;
    // The explicit length 8 keeps the NUL and the ':' and '#' after it. The answer stops at
    // "login", and because neither later character counts, the exchange runs to the limit.
    pair.say(std::string("login\0:#", 8));
    const TelnetAnswer answer = TelnetExchange(pair.tool.fd(), "x", shortLimits());
    EXPECT_TRUE(answer.timedOut);
    EXPECT_EQ(answer.text, "login");
}

TEST(TelnetExchange, SilentConsoleEndsAtTheLimit) {
    ConsolePair pair;
    pair.say("no prompt here");
    const TelnetAnswer answer = TelnetExchange(pair.tool.fd(), "root\n", shortLimits());
    EXPECT_TRUE(answer.timedOut);
    EXPECT_EQ(answer.text, "no prompt here");
}

TEST(TelnetExchange, LongAnswerWithoutPromptIsCutAtTheCap) {
    ConsolePair pair;
    TelnetLimits limits = shortLimits();
    // 10 blocks of 4096 bytes make 40960, more than the 30720 cap. The answer is therefore cut at
    // exactly the cap and does not count as a timeout.
    limits.answerCap = 30720;
    std::thread flood([&] {
        const std::string block(4096, 'a');
        for (int i = 0; i < 10; ++i) pair.say(block);
    });
    const TelnetAnswer answer = TelnetExchange(pair.tool.fd(), "cat\n", limits);
    flood.join();
    EXPECT_FALSE(answer.timedOut);
    EXPECT_EQ(answer.text.size(), 30720u);
}

TEST(TelnetExchange, ClosedConnectionOrNothingToSendGivesAnEmptyAnswer) {
    ConsolePair pair;
    pair.say("partial");
    // With the console end closed, the answer is empty even though "partial" was sent beforehand.
    pair.console.close();
    EXPECT_EQ(TelnetExchange(pair.tool.fd(), "root\n").text, "");
    // An empty command, and below it an invalid descriptor of -1, also give an empty answer.
    EXPECT_EQ(TelnetExchange(pair.tool.fd(), "").text, "");
    EXPECT_EQ(TelnetExchange(-1, "root\n").text, "");
}

}  // namespace
