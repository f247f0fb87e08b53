/*
 * Checks how devices whose MAC appears more than once in a discovery list are handled.
 * markSharedMacs sets the sharedMac flag on each FoundDevice, and the batch and single-device
 * commands then refuse any row carrying that flag. The second test builds rows with a flagged
 * device, sometimes adds an unflagged one, runs each operation against a recording sender, and
 * reads back the row statuses and what was sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/found_device.h"
#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/single_device.h"
#include "core/status_texts.h"
#include "net_config_fakes.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

TEST(SharedMacs, EveryRecordOfAMacHeardTwiceIsMarkedWhateverItsCase) {
    // Each case pairs the MACs of a discovery list with the sharedMac flag each record should end
    // with. The second case shows that letter case is ignored: 0a and 0A mark each other, while 02
    // stays unmarked.
    const struct {
        std::vector<std::string> macs;
        std::vector<bool> marked;
    } cases[] = {
        {{"00:12:31:00:00:01", "00:12:31:00:00:02"}, {false, false}},
        {{"00:12:31:00:00:0a", "00:12:31:00:00:02", "00:12:31:00:00:0A"}, {true, false, true}},
        {{"00:12:31:00:00:01", "00:12:31:00:00:01", "00:12:31:00:00:01"}, {true, true, true}},
    };
    for (const auto& c : cases) {
        std::vector<FoundDevice> devices;
        for (std::size_t i = 0; i < c.macs.size(); ++i)
            devices.push_back(
                FoundDevice{makeRecord("10.0.0." + std::to_string(10 + i), c.macs[i])});
        markSharedMacs(devices);
        std::vector<bool> marked;
        for (const FoundDevice& device : devices) marked.push_back(device.sharedMac);
        // Streaming the list size names the failing case in the message.
        EXPECT_EQ(marked, c.marked) << c.macs.size();
    }
}

// Every request that names its device by MAC is refused for a row whose MAC another listed
// device has: that row reads the refusal and nothing goes out for it; the other row is served.
TEST(SharedMacs, CommandsByMacAreRefusedForTheirRowsOnly) {
    using Operation = std::function<void(DeviceRows&, RecordingSender&, EventLog&)>;
    const NetworkSettings settings{ip("255.255.255.0"), ip("10.0.0.1"), false};
    const struct {
        const char* name;
        bool bothRows;  // false: the operation serves one row, the shared one
        Operation run;
    } operations[] = {
        {"batch addresses", true,
         [&](DeviceRows& rows, RecordingSender& sender, EventLog& log) {
             // Each row gets a previewed target address before applyIpAddresses runs with them in
             // place.
             rows.setPreview(0, UiText::verbatim("10.0.0.30"));
             rows.setPreview(1, UiText::verbatim("10.0.0.31"));
             // The probe is scripted with no answers at all.
             ScriptedProbe probe(log, {});
             ScriptedPrompter prompter(log);
             applyIpAddresses(rows, probe, prompter, sender, settings, "127.0.0.1");
         }},
        {"batch serial numbers", true,
         [](DeviceRows& rows, RecordingSender& sender, EventLog& log) {
             ScriptedPrompter prompter(log);
             // ASSERT_TRUE inside the lambda returns only from the lambda, so the checks after run
             // still execute for this operation.
             ASSERT_TRUE(previewSerialNumbers(rows, prompter, "SN7"));
             applySerialNumbers(rows, prompter, sender, "127.0.0.1");
         }},
        {"one address", false,
         [&](DeviceRows& rows, RecordingSender& sender, EventLog& log) {
             ScriptedProbe probe(log, {});
             ScriptedPrompter prompter(log);
             confirmSingleIpChange(rows, probe, prompter, sender, ip("10.0.0.30"), settings, "");
         }},
        {"one serial number", false,
         [](DeviceRows& rows, RecordingSender& sender, EventLog& log) {
             ScriptedPrompter prompter(log);
             confirmSingleSerialChange(rows, prompter, sender, "SN9", "");
         }},
    };
    for (const auto& operation : operations) {
        EventLog log;
        DeviceRows rows;
        // Row 0 is always the flagged device, which is why the checks read statuses()[0] and
        // kinds()[0].
        FoundDevice shared{makeRecord("10.0.0.10", "00:12:31:00:00:01")};
        shared.sharedMac = true;
        rows.addDevice(shared);
        if (operation.bothRows) rows.addDevice(makeRecord("10.0.0.11", "00:12:31:00:00:02"));
        RecordingSender sender(log);
        operation.run(rows, sender, log);
        EXPECT_EQ(rows.statuses()[0], kStatusSharedMac) << operation.name;
        EXPECT_EQ(rows.kinds()[0], StatusKind::Failed) << operation.name;
        // With two rows exactly one record must go out, and it must belong to the unflagged row;
        // with one row nothing is sent. The ASSERT guards the index read below.
        ASSERT_EQ(sender.records.size(), operation.bothRows ? 1u : 0u) << operation.name;
        if (operation.bothRows) {
            EXPECT_EQ(sender.records[0].mac(), "00:12:31:00:00:02");
        }
    }
}

}  // namespace
