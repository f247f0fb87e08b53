// The plan apply's order of work against scripted devices: parameter sessions first, then per
// row in plan order the probe, the prompt, the serial number and the network settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stop_token>

#include "core/plan/plan_apply.h"
#include "core/plan/plan_reader.h"
#include "net_config_fakes.h"

namespace tandrel {
namespace {

using test::DeviceRows;
using test::EventLog;
using test::makeRecord;
using test::RecordingSender;
using test::ScriptedProbe;
using test::ScriptedPrompter;

// A device's parameter session that keeps nothing; it logs the login, can refuse it, and can
// ask the run to stop once it is logged in.
class LoggingSession : public ParamSession {
  public:
    // Every call reports success, so only the connector decides whether a device's parameters
    // fail.
    int getParam(std::uint32_t, std::uint8_t*, std::size_t) override { return kNetLibOk; }
    int checkParam(std::uint32_t, const std::uint8_t*) override { return kNetLibOk; }
    int setParam(std::uint32_t, const std::uint8_t*, std::size_t) override { return kNetLibOk; }
    int restart() override { return kNetLibOk; }
};

// login logs "session <ip>". It returns no session for the refused address, and the run reports
// that row as unable to connect.
class LoggingConnector : public ParamConnector {
  public:
    LoggingConnector(EventLog& log, std::string refused, std::stop_source* stopAfter)
        : m_log(log), m_refused(std::move(refused)), m_stopAfter(stopAfter) {}
    std::unique_ptr<ParamSession> login(const FoundDevice& device) override {
        m_log.push_back("session " + device.info.ip());
        if (device.info.ip() == m_refused) return nullptr;
        // The stop is requested before the session is handed out, so the run stops right after the
        // parameter phase.
        if (m_stopAfter) m_stopAfter->request_stop();
        return std::make_unique<LoggingSession>();
    }

  private:
    EventLog& m_log;
    std::string m_refused;
    std::stop_source* m_stopAfter;
};

struct Case {
    const char* name;
    std::string plan;
    std::set<std::string> inUse;
    std::deque<ScriptedPrompter::Answer> answers;
    std::string refusedLogin;
    bool stopAfterFirstSession = false;
    EventLog log;
    std::vector<std::string> statuses;
};

// Devices: 10.0.0.5 (MAC ...:01, serial OLD-1) and 10.0.0.6 (...:02, OLD-2), mask 255.0.0.0,
// gateway 10.0.0.254.
TEST(PlanApply, SendsEachRowInOrder) {
    const std::vector<Case> cases{
        {"plan order, serial before the network settings",
         "mac,ip,new_serial\n00:12:31:00:00:02,10.0.0.20,NEW-2\n00:12:31:00:00:01,10.0.0.21,\n",
         {},
         {},
         "",
         false,
         {"clear", "probe 10.0.0.20", "command 16400 NEW-2", "send 10.0.0.20", "probe 10.0.0.21",
          "send 10.0.0.21"},
         {"成功", "成功"}},
        {"a declined address sends nothing, the serial number neither",
         "mac,ip,new_serial\n00:12:31:00:00:01,10.0.0.20,NEW-1\n",
         {"10.0.0.20"},
         {{false, false}},
         "",
         false,
         {"clear", "probe 10.0.0.20", "ask 10.0.0.5 -> 10.0.0.20"},
         {"未设置", ""}},
        {"parameters first; a failed one sends nothing more to its device",
         "mac,ip,mirror\n00:12:31:00:00:01,10.0.0.20,1\n00:12:31:00:00:02,10.0.0.21,1\n",
         {},
         {},
         "10.0.0.5",
         false,
         {"clear", "session 10.0.0.5", "session 10.0.0.6", "probe 10.0.0.21", "send 10.0.0.21"},
         {"失败，原因：无法连接设备", "成功"}},
        {"a stop after the parameters sends nothing over UDP",
         "mac,ip,mirror\n00:12:31:00:00:01,10.0.0.20,1\n",
         {},
         {},
         "",
         true,
         {"clear", "session 10.0.0.5"},
         {"已取消", ""}},
        {"nothing to change sends nothing and succeeds",
         "mac,ip,mask\n00:12:31:00:00:02,10.0.0.6,255.0.0.0\n",
         {},
         {},
         "",
         false,
         {"clear"},
         {"", "成功"}},
    };
    for (const Case& c : cases) {
        EventLog log;
        DeviceRows rows;
        rows.addDevice(makeRecord("10.0.0.5", "00:12:31:00:00:01", "OLD-1"));
        rows.addDevice(makeRecord("10.0.0.6", "00:12:31:00:00:02", "OLD-2"));
        const PlanRead read = readPlanCsv(c.plan);
        ASSERT_TRUE(read.ok()) << c.name;
        std::stop_source stop;
        ScriptedProbe probe(log, c.inUse);
        ScriptedPrompter prompter(log, c.answers);
        RecordingSender sender(log);
        LoggingConnector connector(log, c.refusedLogin, c.stopAfterFirstSession ? &stop : nullptr);
        const PlanApplyTools tools{connector, probe, prompter, sender, "10.0.0.1", 1};
        // planSteps maps each plan row to its device row by MAC, and the stop token lets a
        // connector end the run early.
        applyPlan(rows, planSteps(read.plan, rows), tools, stop.get_token());
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(rows.statuses(), c.statuses) << c.name;
    }
}

// A value the plan leaves empty goes out exactly as the device reported it; every other byte
// of the discovered record too.
TEST(PlanApply, EmptyCellsKeepTheDevicesOwnValues) {
    EventLog log;
    DeviceRows rows;
    const DeviceInfo discovered = makeRecord("10.0.0.5", "00:12:31:00:00:01", "OLD-1");
    rows.addDevice(discovered);
    // Only the gateway has a value, so the address and mask cells stay empty.
    const PlanRead read = readPlanCsv("mac,ip,mask,gateway\n00:12:31:00:00:01,,,10.0.0.1\n");
    ASSERT_TRUE(read.ok());
    ScriptedProbe probe(log, {});
    // No answers are scripted because an unchanged address needs no prompt.
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    LoggingConnector connector(log, "", nullptr);
    const PlanApplyTools tools{connector, probe, prompter, sender, "10.0.0.1", 1};
    const PlanApplyResult result = applyPlan(rows, planSteps(read.plan, rows), tools);
    ASSERT_EQ(sender.records.size(), 1u);
    DeviceInfo expected = discovered;
    expected.setText(DeviceInfo::kGateway, "10.0.0.1");
    // The whole byte image must match, so an empty cell cannot clear a field or touch any byte
    // outside the gateway.
    EXPECT_EQ(sender.records[0].bytes(), expected.bytes());
    ASSERT_EQ(result.sent.size(), 1u);
    EXPECT_EQ(result.sent[0].expected.sent.gateway, "10.0.0.1");
    EXPECT_EQ(result.sent[0].expected.sent.ip, "10.0.0.5");
}

}  // namespace
}  // namespace tandrel
