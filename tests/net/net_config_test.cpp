/*
 * Checks the network-configuration steps against a simulated fleet: batch IP preview and apply,
 * batch serial preview and apply, and the single-device IP change with its address-in-use prompt.
 * Each test builds rows from the records discovery delivers and keeps a copy of each. It then
 * compares the record sent in the 0x4001 or 0x4010 datagram with that copy byte by byte, so any
 * change outside the intended fields fails. Prompts go through ScriptedPrompter, which appends to
 * an EventLog that the tests compare as a whole.
 */
#include <gtest/gtest.h>

#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/single_device.h"
#include "net_config_fakes.h"
#include "sim_fixture.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

// Offsets of the four set-IP fields: gateway, netmask, dhcp, ip.
bool inSetIpField(std::size_t offset) {
    // Half-open byte ranges 16 to 83 and 108 to 123 of the record; any other offset that differs
    // in a sent set-IP record fails the test.
    return (offset >= 16 && offset < 84) || (offset >= 108 && offset < 124);
}

// Compares all kDeviceInfoSize bytes and returns each differing index in ascending order; an empty
// result means the two records match.
std::vector<std::size_t> differingOffsets(const DeviceInfo& a, const DeviceInfo& b) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < kDeviceInfoSize; ++i)
        if (a.bytes()[i] != b.bytes()[i]) offsets.push_back(i);
    return offsets;
}

}  // namespace

class NetConfigOnFleet : public FleetTest {
  protected:
    // The working set holds each camera's record exactly as discovery delivers it.
    DeviceRows rowsForCameras(int count) {
        DeviceRows rows;
        for (int i = 0; i < count; ++i) {
            // This stored copy is the baseline that differingOffsets compares each sent record
            // against.
            m_discovered.push_back(camera(i).record);
            rows.addDevice(m_discovered.back());
        }
        return rows;
    }
    // Scans the camera's whole responder log and keeps the last record sent with cmd, or returns
    // nullopt if none was logged.
    std::optional<DeviceInfo> lastRecordSentTo(int cameraIndex, std::uint32_t cmd) {
        std::optional<DeviceInfo> record;
        for (const auto& entry : responder().log(cameraIndex))
            if (entry.cmd() == cmd) record = entry.record();
        return record;
    }

    // Shared by m_prompter and any ScriptedPrompter a test creates, so one log shows every
    // question asked.
    EventLog m_log;
    ScriptedPrompter m_prompter{m_log};
    std::vector<DeviceInfo> m_discovered;
};

TEST_F(NetConfigOnFleet, IpApplyChangesOnlyTheFourFieldsAndASilentDeviceIsNotDone) {
    addCameras(2);
    // Camera 1 still receives the datagram but never answers, so its row must end Failed rather
    // than Succeeded.
    m_fleet.withCamera(1, [](sim::Camera& c) { c.udpFaults.silent = true; });
    startFleet(false);
    DeviceRows rows = rowsForCameras(2);

    // Nothing answers in 192.168.1.0/24 inside the test namespace.
    ASSERT_TRUE(previewIpAddresses(rows, systemAddressProbe(), {ip("192.168.1.30"), true, false}));
    EXPECT_EQ(rows.previews(), (std::vector<std::string>{"192.168.1.30", "192.168.1.31"}));
    applyIpAddresses(rows, systemAddressProbe(), m_prompter, networkRecordSender(),
                     {ip("255.255.255.0"), ip("192.168.1.1"), true}, kAdapter);
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"成功", "已发送，设备无应答"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed}));

    // Both cameras, silent or not, must have received a set-IP record that differs from the
    // discovered one only inside the four fields.
    for (int i = 0; i < 2; ++i) {
        const auto sent = lastRecordSentTo(i, 0x4001);
        ASSERT_TRUE(sent) << "camera " << i;
        for (const std::size_t offset : differingOffsets(*sent, m_discovered[i]))
            EXPECT_TRUE(inSetIpField(offset)) << "camera " << i << " offset " << offset;
        EXPECT_EQ(sent->ip(), i == 0 ? "192.168.1.30" : "192.168.1.31");
        EXPECT_EQ(sent->netmask(), "255.255.255.0");
        EXPECT_EQ(sent->gateway(), "192.168.1.1");
        EXPECT_EQ(sent->dhcp(), 1);
    }
    EXPECT_EQ(camera(0).record.ip(), "192.168.1.30");  // the answering camera took it
}

TEST_F(NetConfigOnFleet, SerialRequestChangesOnlyTheSerialAndKeepsOldBytesAfterTheNul) {
    addCameras(3);
    startFleet(false);
    DeviceRows rows = rowsForCameras(3);
    ASSERT_EQ(m_discovered[0].serial(), "SN000001");

    ASSERT_TRUE(previewSerialNumbers(rows, m_prompter, "AB7"));
    ASSERT_TRUE(applySerialNumbers(rows, m_prompter, networkRecordSender(), kAdapter));
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>(3, "已发送（未确认）")));

    // The rows end as sent but unconfirmed, so the test polls until camera 2's serial datagram
    // appears in the log.
    ASSERT_TRUE(waitFor([&] { return lastRecordSentTo(2, 0x4010).has_value(); }));
    for (int i = 0; i < 3; ++i) {
        const auto sent = lastRecordSentTo(i, 0x4010);
        ASSERT_TRUE(sent) << "camera " << i;
        for (const std::size_t offset : differingOffsets(*sent, m_discovered[i]))
            EXPECT_TRUE(offset >= 196 && offset < 200) << "camera " << i << " offset " << offset;
        // Serials count up from the start value: AB7, AB8 and AB9 for cameras 0 to 2.
        EXPECT_EQ(sent->serial(), "AB" + std::to_string(7 + i));
    }
    // "AB7" and its NUL cover "SN00"; the old "0001" and its NUL follow unchanged.
    const auto first = lastRecordSentTo(0, 0x4010);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->bytes().data() + 200), 5),
              std::string("0001\0", 5));
    EXPECT_TRUE(waitFor([&] { return camera(0).record.serial() == "AB7"; }));
}

TEST_F(NetConfigOnFleet, SingleDeviceIpToAnAddressInUseAsksAndSendsOnYes) {
    addCameras(1);
    startFleet(false);
    DeviceRows rows = rowsForCameras(1);
    ScriptedPrompter prompter(m_log, {{true, false}});
    // 127.0.0.1 is this namespace's own address, so it answers the probe.
    EXPECT_EQ(confirmSingleIpChange(rows, systemAddressProbe(), prompter, networkRecordSender(),
                                    ip("127.0.0.1"), {ip("255.0.0.0"), ip("127.0.0.254"), false},
                                    kAdapter),
              SingleIpResult::Sent);
    EXPECT_EQ(m_log, (EventLog{"ask 127.0.1.1 -> 127.0.0.1"}));
    EXPECT_EQ(sourceText(rows.status(0).text), "成功（但该IP已被占用）");
    const auto sent = lastRecordSentTo(0, 0x4001);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->ip(), "127.0.0.1");
}
