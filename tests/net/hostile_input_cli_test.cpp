/*
 * Runs the CLI against simulated cameras whose record texts hold control characters, formula
 * prefixes or a non-dotted address, or whose file argument is a FIFO. It then checks the printed
 * output. Tab-separated output must keep one line per row and a fixed tab count, with escape,
 * newline and tab written as visible escapes. CSV output must prefix formula-like cells with an
 * apostrophe. Non-regular files and unusable addresses must be refused with no login on the
 * camera. The two helpers split output into lines and count tabs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli_runner.h"
#include "csv_reader.h"
#include "non_regular_files.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

using namespace tandrel;
using tandrel::test::CliResult;
using tandrel::test::Fifo;
using tandrel::test::FleetTest;
using tandrel::test::runCli;
using ::testing::HasSubstr;

namespace {

// getline drops each newline, and a trailing newline adds no empty last line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

std::size_t tabs(const std::string& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
}

class HostileCli : public FleetTest {};

TEST_F(HostileCli, DeviceTextsCannotForgeRowsOrSteerTheTerminal) {
    addCameras(2);
    m_fleet.withCamera(0, [](sim::Camera& c) {
        // Escape sequences that would clear the screen and move the cursor if printed raw.
        c.record.setRawText(sim::CameraRecord::kModel, "\x1b[2J\x1b[H");
        c.record.setRawText(sim::CameraRecord::kVersion, "V1\n099\tFAKE\tROW");
    });
    startFleet();
    // The device list (10 columns) and the selected list (8 columns) of a verb.
    const std::pair<std::vector<std::string>, std::size_t> runs[] = {
        {{"--adapter", kAdapter, "search"}, 9},
        {{"--adapter", kAdapter, "param-get", "0"}, 7},
    };
    for (const auto& [args, tabCount] : runs) {
        const CliResult r = runCli(args);
        const auto out = lines(r.out);
        // Header plus two cameras is 3 lines; a raw newline from the version text would make 4.
        ASSERT_EQ(out.size(), 3u) << r.out;
        for (const auto& line : out) EXPECT_EQ(tabs(line), tabCount) << line;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        // The escape bytes appear as the four visible characters \x1b, kept inside their own
        // column.
        EXPECT_THAT(out[1], HasSubstr("\t\\x1b[2J\\x1b[H\t"));
        EXPECT_THAT(out[1], HasSubstr("\tV1\\n099\\tFAKE\\tROW\t"));
    }
}

// A device text that a spreadsheet would run as a formula reaches the CSV as plain text; the
// terminal and JSON show it as it is.
TEST_F(HostileCli, DeviceTextsCannotRunAsSpreadsheetFormulas) {
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) {
        c.record.setRawText(sim::CameraRecord::kModel, "=HYPERLINK(\"http://x\")");
        c.record.setRawText(sim::CameraRecord::kSerial, "@SUM(A1)");
    });
    startFleet();
    const CliResult csv = runCli({"--adapter", kAdapter, "--csv", "search"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto table = readSeparated(csv.out);
    ASSERT_EQ(table.size(), 2u);
    // Column 1 is the model and column 8 the serial, as in the search header. Each gets a leading
    // apostrophe in CSV.
    EXPECT_EQ(table[1][1], "'=HYPERLINK(\"http://x\")");
    EXPECT_EQ(table[1][8], "'@SUM(A1)");
    const CliResult text = runCli({"--adapter", kAdapter, "search"});
    // Plain text output keeps the model unchanged.
    EXPECT_THAT(text.out, HasSubstr("\t=HYPERLINK(\"http://x\")\t"));
}

TEST_F(HostileCli, FilesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    addCameras(1);
    startFleet();
    // No writer ever opens this FIFO, so a program that opened it for reading would block.
    Fifo fifo("hostile.json");
    for (const char* verb :
         {"defaults-verify", "defaults-import", "upgrade", "config-import", "config-verify"}) {
        CliResult r{};
        EXPECT_TRUE(fifo.runWithoutBlocking([&] {
            r = runCli({"--adapter", kAdapter, verb, fifo.path()});
        })) << verb;
        // Refused while the command line is read, before any search.
        EXPECT_EQ(r.status, 2) << verb;
        EXPECT_THAT(r.err, HasSubstr("is not a regular file")) << verb;
    }
    CliResult md5{};
    // md5 takes no adapter but refuses the FIFO the same way.
    EXPECT_TRUE(fifo.runWithoutBlocking([&] { md5 = runCli({"md5", fifo.path()}); }));
    EXPECT_EQ(md5.status, 2);
    EXPECT_THAT(md5.err, HasSubstr("is not a regular file"));
    EXPECT_EQ(m_fleet.tcp(0)->log().logins, 0);
}

// A record whose address is another spelling of the camera's own: a resolver would reach it.
TEST_F(HostileCli, ARecordAddressThatIsNoDottedIpv4IsNeverConnected) {
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) {
        c.record.setRawText(sim::CameraRecord::kIp, "2130706689");  // 127.0.1.1 as one number
    });
    startFleet();
    const CliResult r = runCli({"--adapter", kAdapter, "param-get", "0"});
    // The record's address is not used for a connection: status 1, the cannot-connect text in the
    // row, and no login on the camera.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("失败，原因：无法连接设备"));
    EXPECT_EQ(m_fleet.tcp(0)->log().logins, 0);
}

}  // namespace
