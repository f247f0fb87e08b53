#include <gtest/gtest.h>

#include "core/search/browser_command.h"

using namespace tandrel;

// One row of the command table. `PrintTo` prints only `name`, so a failing case is reported by its
// name rather than by its raw strings.
struct CommandCase {
    const char* name;
    const char* command;
    const char* expected;
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class BrowserCommandLine : public ::testing::TestWithParam<CommandCase> {};

// Every case uses the same address, so `expected` only shows where the address lands and what
// around it is kept.
TEST_P(BrowserCommandLine, PutsTheAddressIn) {
    EXPECT_EQ(browserCommandLine(GetParam().command, "http://192.168.1.88:80"),
              GetParam().expected);
}

// Only the first `%1` is replaced, and quotes around it stay. Without a placeholder a space and
// the address are appended, so an empty command yields a leading space.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrowserCommandLine,
    ::testing::Values(CommandCase{"QuotedPlaceholderKeepsQuotes", R"("C:\b\browser.exe" -- "%1")",
                                  R"("C:\b\browser.exe" -- "http://192.168.1.88:80")"},
                      CommandCase{"TextAfterPlaceholderStaysAfter",
                                  R"(browser.exe %1 --new-window)",
                                  R"(browser.exe http://192.168.1.88:80 --new-window)"},
                      CommandCase{"OnlyFirstPlaceholderReplaced", "b.exe %1 %1",
                                  "b.exe http://192.168.1.88:80 %1"},
                      CommandCase{"NoPlaceholderAppendsSpaceAndAddress", R"("C:\b\iexplore.exe")",
                                  R"("C:\b\iexplore.exe" http://192.168.1.88:80)"},
                      CommandCase{"EmptyCommand", "", " http://192.168.1.88:80"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ports from 1 to 65535 are accepted, and leading zeros in either part are dropped in the result.
TEST(DeviceWebAddress, BuildsFromDottedAddressAndDecimalPort) {
    EXPECT_EQ(deviceWebAddress("192.168.1.88", "80"), "http://192.168.1.88:80");
    EXPECT_EQ(deviceWebAddress("127.0.1.1", "65535"), "http://127.0.1.1:65535");
    // Written back canonically, so a leading zero can never be read as octal.
    EXPECT_EQ(deviceWebAddress("010.0.0.1", "0080"), "http://10.0.0.1:80");
}

// Port 0 and 65536 mark both ends of the range. The other entries carry extra characters, a
// missing octet or a name instead of an address.
TEST(DeviceWebAddress, RefusesAnythingElse) {
    const std::pair<const char*, const char*> bad[] = {
        {"192.168.1.88", ""},       {"192.168.1.88", "0"},
        {"192.168.1.88", "65536"},  {"192.168.1.88", "-80"},
        {"192.168.1.88", "80 "},    {"192.168.1.88", "8o"},
        {"192.168.1.88", "123456"}, {"", "80"},
        {"host.example", "80"},     {"1.2.3", "80"},
        {"1.2.3.256", "80"},        {"1.2.3.4;rm -rf ~", "80"},
        {"1.2.3.4/x", "80"},        {"1.2.3.4", "80/../x"},
        {"1.2.3.4", "80?x=1"},
    };
    // Each refusal is reported with its IP and port pair, so a failure names the offending input.
    for (const auto& [ip, port] : bad)
        EXPECT_FALSE(deviceWebAddress(ip, port).has_value()) << ip << " / " << port;
}
