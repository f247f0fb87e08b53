// Every value the command line names is checked before the search: a refused one ends the
// run with status 2 and a message that names the value and the reason, and not one datagram
// leaves the tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "protocol/codes.h"
#include "protocol/udp_socket.h"
#include "sim_fixture.h"

namespace tandrel {
namespace {

using test::CliResult;
using test::runCli;
using ::testing::HasSubstr;

// One refused command line: its arguments and every substring that standard error must hold. Both
// lists go through expand, so "{dir}" may appear in the expected text as well as in the arguments.
struct RefusedCase {
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    std::vector<std::string> said;  // what the message must contain
};

// Fixture with two simulated cameras and a scratch folder of malformed files that the refused
// cases point at.
class CliInputChecks : public test::FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(2);
        startFleet(false);
        // The folder name carries the process id, so two copies of the test binary running at once
        // do not share or delete each other's files.
        m_dir =
            std::filesystem::temp_directory_path() / ("cli_input_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // 20001 bytes is one more than the 20000 that the big.cfg case expects the message to name
        // next to the file's own size.
        write("big.cfg", std::string(20001, 'c'));
        write("broken.json", "{\"a\": 1,,}");
        write("empty.img", "");
        write("junk.cfg", std::string(100, 'j'));
        std::string unmarked(16184, 'c');  // the right size, without the device's trailer
        write("unmarked.cfg", unmarked);
        ::mkfifo((m_dir / "fifo.img").c_str(), 0600);
    }
    // The fleet is stopped first and the folder removed afterwards; remove_all also deletes the
    // fifo made in SetUp.
    void TearDown() override {
        FleetTest::TearDown();
        std::filesystem::remove_all(m_dir);
    }
    // The ofstream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before the next one is written.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    // Only the first "{dir}" in each argument is replaced, and 5 is the length of "{dir}". The
    // vector is taken by value, so the case list itself stays unexpanded.
    std::vector<std::string> expand(std::vector<std::string> args) const {
        for (std::string& arg : args)
            if (const auto at = arg.find("{dir}"); at != std::string::npos)
                arg.replace(at, 5, m_dir.string());
        return args;
    }

    std::filesystem::path m_dir;
};

TEST_F(CliInputChecks, RefusedValuesStopBeforeAnythingIsSent) {
    const std::vector<std::string> ip{"set-ip", "--mask", "255.255.255.0", "--gateway",
                                      "192.168.1.1"};
    // Appends options to a set-ip line whose mask and gateway are valid. The start address is then
    // the only value that can be refused.
    const auto setIp = [&](std::vector<std::string> more) {
        std::vector<std::string> args = ip;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::vector<RefusedCase> cases{
        {{"upgrade", "{dir}/absent.img"}, {"absent.img", "No such file or directory"}},
        {{"upgrade", "{dir}"}, {"{dir}", "is a directory"}},
        {{"upgrade", "{dir}/fifo.img"}, {"fifo.img", "is not a regular file"}},
        {{"upgrade", "{dir}/big.cfg"}, {"big.cfg", "20001", "20000"}},
        {{"upgrade", "{dir}/empty.img"}, {"empty.img", "文件为空"}},
        {{"upgrade", "/proc/version"}, {"/proc/version", "文件为空"}},  // size 0, yet it reads
        {{"config-import", "{dir}/absent.cfg"}, {"absent.cfg", "No such file or directory"}},
        {{"config-verify", "{dir}"}, {"{dir}", "is a directory"}},
        {{"config-import", "{dir}/junk.cfg"}, {"junk.cfg", "16184", "100"}},
        {{"config-verify", "{dir}/unmarked.cfg"}, {"unmarked.cfg", "结尾标记"}},
        {{"defaults-import", "{dir}/broken.json"}, {"broken.json", "不是有效的JSON", "Line 1"}},
        {{"defaults-verify", "{dir}/broken.json"}, {"broken.json", "不是有效的JSON"}},
        {{"defaults-verify", "{dir}/absent.json"}, {"absent.json", "No such file or directory"}},
        {setIp({"--start", "192.168.1.300"}), {"--start", "192.168.1.300", "dotted IPv4"}},
        {{"set-ip", "--start", "192.168.1.30", "--mask", "255.255.255", "--gateway", "192.168.1.1"},
         {"--mask", "255.255.255", "dotted IPv4"}},
        {{"set-ip", "--start", "192.168.1.30", "--mask", "255.0.255.0", "--gateway", "192.168.1.1"},
         {"--mask", "255.0.255.0", "不是连续的1后接连续的0"}},
        {{"set-ip", "--start", "192.168.1.30", "--mask", "255.255.255.0", "--gateway",
          "192.168.2.1"},
         {"--gateway", "192.168.2.1", "不在新IP地址192.168.1.30的子网"}},
        {setIp({"--start", "0.0.0.0"}), {"--start", "0.0.0.0", "IP地址不正确"}},
        {{"--select", "00:12:31:00:00:01", "set-sn", "--start", ""}, {"--start", "SN号不能为空"}},
        {{"--select", "00:12:31:00:00", "search"}, {"--select", "00:12:31:00:00", "MAC"}},
        {{"--adapter", "127.0.0", "search"}, {"--adapter", "127.0.0", "dotted IPv4"}},
        {{"sarch"}, {"unknown command \"sarch\"", "search", "set-ip", "defaults-verify"}},
    };
    // For each case, the run must exit with status 2, print nothing on standard output, and name
    // each expected substring on standard error. The label is the first and last argument so that
    // a failure shows which case broke; for "sarch" both are the same word.
    for (const RefusedCase& c : cases) {
        const auto args = expand(c.args);
        const CliResult r = runCli(args);
        const std::string name = args.front() + " " + args.back();
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.out, "") << name;
        for (const std::string& said : expand(c.said)) EXPECT_THAT(r.err, HasSubstr(said)) << name;
    }

    // A search made now must be the first thing the cameras hear: datagrams are delivered in
    // order, so anything an earlier run sent would be logged before it.
    ASSERT_EQ(runCli({"--adapter", kAdapter, "search"}).status, 0);
    // The search request may still be in flight after the run exits, so the log is polled. Only
    // after that are its entries checked.
    ASSERT_TRUE(test::waitFor([&] { return !responder().log().empty(); }));
    for (const auto& entry : responder().log()) EXPECT_EQ(entry.cmd(), udp::kSearch);
    // If any refused run above had sent something, it would show here as a non-search entry or as
    // more than three entries.
    EXPECT_EQ(responder().log().size(), 3u);  // that search's three requests
}

// Binding fails in two ways: first with an address held by no interface, then with the tool's port
// already bound on the loopback adapter.
TEST_F(CliInputChecks, BindErrorNamesTheAddressTheReasonAndWhereToLook) {
    const CliResult absent = runCli({"--adapter", "10.9.9.9", "search"});
    EXPECT_EQ(absent.status, 2);
    EXPECT_THAT(absent.err, HasSubstr("socket bind error: cannot bind UDP 10.9.9.9:23452 "
                                      "(Cannot assign requested address)"));
    EXPECT_THAT(absent.err, HasSubstr("ip -4 addr"));

    // holder keeps UDP port 23452 bound on kAdapter until the test ends, so the tool's own bind
    // gets "Address already in use".
    const ToolSocket holder = openToolSocket(kAdapter);
    const CliResult busy = runCli({"--adapter", kAdapter, "search"});
    EXPECT_EQ(busy.status, 2);
    EXPECT_THAT(busy.err, HasSubstr("127.0.0.1:23452 (Address already in use)"));
    EXPECT_THAT(busy.err, HasSubstr("another instance of the tool hold UDP port 23452"));
    // Even a failed bind prints no rows.
    EXPECT_EQ(busy.out, "");
}

}  // namespace
}  // namespace tandrel
