/*
 * Exercises set-ip and set-sn against two simulated cameras and reads each outcome in three
 * places: the tab-separated rows the tool prints, the requests the responder logged, and the
 * records the cameras now hold. printedColumn pulls one cell from every printed row, and the
 * fixture's sent pulls one record field from every logged request with a given command code.
 * Together they let each test compare what was previewed with what was sent and what was stored.
 * Cases cover address allocation over the working set, addresses already in use, serial numbering,
 * a single selected device, subnet checks and rows that follow the cameras' answers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

#include "cli_runner.h"
#include "protocol/codes.h"
#include "sim_fixture.h"

using namespace tandrel;
using tandrel::test::CliResult;
using tandrel::test::FleetTest;
using tandrel::test::runCli;
using ::testing::HasSubstr;

namespace {

// Column `column` of every row of the printed selected list (the header line left out).
std::vector<std::string> printedColumn(const std::string& out, int column) {
    std::vector<std::string> texts;
    std::istringstream stream(out);
    std::string line;
    // The first line is the header and is discarded before the row loop.
    std::getline(stream, line);
    while (std::getline(stream, line)) {
        std::istringstream cells(line);
        std::string cell;
        // The empty body only advances: getline runs up to column + 1 times, so cell ends on the
        // wanted column. Column 6, for instance, takes seven reads.
        for (int i = 0; i <= column && std::getline(cells, cell, '\t'); ++i) {
        }
        texts.push_back(cell);
    }
    return texts;
}

}  // namespace

class CliNetConfig : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(2);
        startFleet(false);
    }
    // A pointer to a CameraRecord getter lets one helper collect either the ip or the serial of
    // each logged request. Entries with the right code but no record are skipped.
    std::vector<std::string> sent(std::uint32_t cmd,
                                  std::string (sim::CameraRecord::*field)() const) {
        std::vector<std::string> values;
        for (const auto& entry : responder().log())
            if (entry.cmd() == cmd && entry.record())
                values.push_back(((*entry.record()).*field)());
        return values;
    }
};

TEST_F(CliNetConfig, SetIpPreviewsAndAppliesOnTheWorkingSet) {
    const CliResult r = runCli({"--adapter", kAdapter, "set-ip", "--start", "192.168.1.254",
                                "--mask", "255.255.255.0", "--gateway", "192.168.1.1", "--dhcp"});
    // The subnet's broadcast address is never handed out: the second row is left unset.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(printedColumn(r.out, 6), (std::vector<std::string>{"192.168.1.254", ""}));
    EXPECT_EQ(printedColumn(r.out, 7), (std::vector<std::string>{"成功，已确认", "未设置"}));
    EXPECT_EQ(sent(udp::kSetNetwork, &sim::CameraRecord::ip),
              std::vector<std::string>{"192.168.1.254"});
    // --dhcp reached the first camera's stored record along with the address.
    EXPECT_EQ(camera(0).record.dhcp(), 1);
}

TEST_F(CliNetConfig, ConflictsSkipWithoutATerminalUnlessToldToContinue) {
    // All of 127.0.0.0/8 answers on the namespace's loopback.
    const std::vector<std::string> args{"--adapter", kAdapter,        "set-ip",    "--start",
                                        "127.0.0.1", "--mask",        "255.0.0.0", "--gateway",
                                        "127.0.0.1", "--no-skip-used"};
    // Without --on-conflict, both rows are left unset and no set-network request is sent.
    const CliResult skipped = runCli(args);
    EXPECT_EQ(skipped.status, 1);
    EXPECT_EQ(printedColumn(skipped.out, 7), (std::vector<std::string>{"未设置", "未设置"}));
    EXPECT_TRUE(sent(udp::kSetNetwork, &sim::CameraRecord::ip).empty());

    auto continuing = args;
    continuing.insert(continuing.end(), {"--on-conflict", "continue"});
    const CliResult r = runCli(continuing);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printedColumn(r.out, 7),
              (std::vector<std::string>(2, "成功，已确认（但该IP已被占用）")));
    EXPECT_EQ(sent(udp::kSetNetwork, &sim::CameraRecord::ip),
              (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
}

TEST_F(CliNetConfig, SetSnNumbersTheWorkingSetAndRefusesTooLongTexts) {
    const CliResult r = runCli({"--adapter", kAdapter, "set-sn", "--start", "SN0099"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Numbering continues from the start text and keeps its four digits: SN0099 is followed by
    // SN0100.
    EXPECT_EQ(printedColumn(r.out, 6), (std::vector<std::string>{"SN0099", "SN0100"}));
    // The serial command does not wait for the device, so its datagrams may still be on the way.
    ASSERT_TRUE(test::waitFor(
        [&] { return sent(udp::kSetSerial, &sim::CameraRecord::serial).size() == 2; }));
    EXPECT_EQ(sent(udp::kSetSerial, &sim::CameraRecord::serial),
              (std::vector<std::string>{"SN0099", "SN0100"}));

    // The log is cleared so the emptiness check below sees only the refused run.
    responder().clearLog();
    const CliResult tooLong =
        runCli({"--adapter", kAdapter, "set-sn", "--start", std::string(62, 'A') + "9"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_THAT(tooLong.err, HasSubstr("63"));
    EXPECT_TRUE(sent(udp::kSetSerial, &sim::CameraRecord::serial).empty());
}

TEST_F(CliNetConfig, OneSelectedDeviceStandsForTheSingleDeviceDialogs) {
    const std::string second = camera(1).record.mac();
    // The single-device dialog sends the text exactly as typed: no numbering.
    const CliResult serial =
        runCli({"--adapter", kAdapter, "--select", second, "set-sn", "--start", "CAM-A"});
    EXPECT_EQ(serial.status, 0) << serial.err;
    ASSERT_TRUE(
        test::waitFor([&] { return !sent(udp::kSetSerial, &sim::CameraRecord::serial).empty(); }));
    // Selecting one device sends "CAM-A" unchanged, where a batch would have numbered it.
    EXPECT_EQ(sent(udp::kSetSerial, &sim::CameraRecord::serial), std::vector<std::string>{"CAM-A"});

    const CliResult refused =
        runCli({"--adapter", kAdapter, "--select", second, "set-ip", "--start", "0.5.6.0", "--mask",
                "255.255.255.0", "--gateway", "0.5.6.1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("IP地址不正确"));
    EXPECT_TRUE(sent(udp::kSetNetwork, &sim::CameraRecord::ip).empty());
}

// Starts no device may hold are refused before the search, with DHCP too; a gateway of
// 0.0.0.0 is no gateway and passes.
TEST_F(CliNetConfig, StartAddressAndGatewayFollowTheSubnet) {
    // The four starts are the /24 broadcast, the same broadcast with DHCP, the /24 network
    // address, and a start under a 31-bit mask. Each must end with status 2 and the "nothing sent"
    // message.
    const std::vector<std::vector<std::string>> refused{
        {"--start", "192.168.1.255", "--mask", "255.255.255.0", "--gateway", "192.168.1.1"},
        {"--start", "192.168.1.255", "--mask", "255.255.255.0", "--gateway", "0.0.0.0", "--dhcp"},
        {"--start", "192.168.1.0", "--mask", "255.255.255.0", "--gateway", "192.168.1.1"},
        {"--start", "10.0.0.4", "--mask", "255.255.255.254", "--gateway", "0.0.0.0"},
    };
    for (const auto& options : refused) {
        std::vector<std::string> args{"--adapter", kAdapter, "set-ip"};
        args.insert(args.end(), options.begin(), options.end());
        const CliResult r = runCli(args);
        // options[1] is the start address, which labels the failing case.
        EXPECT_EQ(r.status, 2) << options[1];
        EXPECT_THAT(r.err, HasSubstr("未发送任何设置")) << options[1];
    }
    EXPECT_TRUE(sent(udp::kSetNetwork, &sim::CameraRecord::ip).empty());

    const CliResult noGateway =
        runCli({"--adapter", kAdapter, "set-ip", "--start", "192.168.1.253", "--mask",
                "255.255.255.0", "--gateway", "0.0.0.0", "--no-skip-used"});
    EXPECT_EQ(noGateway.status, 0) << noGateway.err;
    EXPECT_EQ(sent(udp::kSetNetwork, &sim::CameraRecord::ip),
              (std::vector<std::string>{"192.168.1.253", "192.168.1.254"}));
    EXPECT_EQ(camera(1).record.gateway(), "0.0.0.0");
}

// Without the second search (--no-verify) a row reads "成功" only when its camera
// acknowledged: a refusal and a missing answer both fail the row, its "ok" and the exit status.
TEST_F(CliNetConfig, SetIpRowsFollowTheCamerasAnswers) {
    // Camera 0 answers set-network with result 1 and camera 1 never acknowledges. With --no-verify
    // these answers alone decide the rows.
    m_fleet.withCamera(0, [](sim::Camera& c) { c.udpFaults.setNetworkResult = 1; });
    m_fleet.withCamera(1, [](sim::Camera& c) { c.udpFaults.noSetNetworkAck = true; });
    const CliResult batch =
        runCli({"--adapter", kAdapter, "--no-verify", "set-ip", "--start", "192.168.1.20", "--mask",
                "255.255.255.0", "--gateway", "192.168.1.1"});
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_EQ(printedColumn(batch.out, 7),
              (std::vector<std::string>{"失败，设备拒绝", "已发送，设备无应答"}));

    // Each camera is then run alone with --json. The output must be a one-element array whose "ok"
    // is a boolean and false.
    for (int index : {0, 1}) {
        const CliResult single =
            runCli({"--json", "--no-verify", "--adapter", kAdapter, "--select",
                    camera(index).record.mac(), "set-ip", "--start", "192.168.1.30", "--mask",
                    "255.255.255.0", "--gateway", "192.168.1.1"});
        EXPECT_EQ(single.status, 1) << single.err;
        Json::Value doc;
        std::istringstream in(single.out);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr))
            << single.out;
        ASSERT_EQ(doc.size(), 1u) << single.out;
        EXPECT_TRUE(doc[0]["ok"].isBool()) << single.out;
        EXPECT_FALSE(doc[0]["ok"].asBool()) << single.out;
    }
}
