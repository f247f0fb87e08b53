/*
 * Tests the parameter table and the set and query operations against a device played in memory.
 * ScriptedConnector hands out a ScriptedSession per login. The session appends each call to its
 * device's list, so a test can compare the whole sequence. That sequence is login and get, then
 * check, set or restart as the entry needs, and logout when the session is destroyed. The tests
 * cover the table's entries and lookups, each entry's field write and read-back text, and each
 * fault with where it stops the sequence. They also cover the row runs that write previews and
 * statuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/params/param_operations.h"
#include "core/params/param_run.h"
#include "core/params/param_table.h"
#include "memory_rows.h"

namespace tandrel {
namespace {

// A device played in memory: its parameter records by type, the faults it shows, and every
// call it received in order ("login", "get 4102", "check 4098", "set 4098", "restart",
// "logout").
struct ScriptedDevice {
    // Records are stored by parameter type; a type not yet stored reads back as empty.
    std::map<std::uint32_t, std::vector<std::uint8_t>> records;
    bool refuseLogin = false;
    bool failGet = false;
    bool refuseCheck = false;
    bool failSet = false;
    std::vector<std::string> calls;
};

class ScriptedSession : public ParamSession {
  public:
    explicit ScriptedSession(ScriptedDevice& device) : m_device(device) {}
    // logout is logged when the operation drops its session, so any run that got a session ends
    // with it, even after a failure.
    ~ScriptedSession() override { m_device.calls.push_back("logout"); }

    int getParam(std::uint32_t type, std::uint8_t* record, std::size_t size) override {
        m_device.calls.push_back("get " + std::to_string(type));
        if (m_device.failGet) return kNetLibFailed;
        // operator[] adds an empty record for an unknown type. A shorter stored record fills only
        // its own length and leaves the rest of the caller's buffer as it was.
        const std::vector<std::uint8_t>& stored = m_device.records[type];
        // An empty record has no data pointer: copy_n, unlike memcpy, may take it.
        std::copy_n(stored.begin(), std::min(size, stored.size()), record);
        return kNetLibOk;
    }
    int checkParam(std::uint32_t type, const std::uint8_t*) override {
        m_device.calls.push_back("check " + std::to_string(type));
        return m_device.refuseCheck ? kNetLibFailed : kNetLibOk;
    }
    int setParam(std::uint32_t type, const std::uint8_t* record, std::size_t size) override {
        m_device.calls.push_back("set " + std::to_string(type));
        if (m_device.failSet) return kNetLibFailed;
        // The write replaces the stored record, so a later get returns what was set.
        m_device.records[type].assign(record, record + size);
        return kNetLibOk;
    }
    int restart() override {
        m_device.calls.push_back("restart");
        return kNetLibOk;
    }

  private:
    ScriptedDevice& m_device;
};

// Finds the scripted device by the record's IP text; logs in with whatever the record holds.
class ScriptedConnector : public ParamConnector {
  public:
    std::map<std::string, ScriptedDevice> devices;
    std::vector<std::string> logins;  // "ip port password user" of every attempt

    std::unique_ptr<ParamSession> login(const FoundDevice& found) override {
        const DeviceInfo& record = found.info;
        const std::string ip = record.rawText(DeviceInfo::kIp);
        // The netmask and gateway texts fill the password and user slots of the logged line, in
        // that order.
        logins.push_back(ip + " " + std::to_string(record.port()) + " " +
                         record.rawText(DeviceInfo::kNetmask) + " " +
                         record.rawText(DeviceInfo::kGateway));
        // An address not yet scripted gets a default device that accepts the login.
        ScriptedDevice& device = devices[ip];
        device.calls.push_back("login");
        // A refused login returns no session, so no logout follows.
        if (device.refuseLogin) return nullptr;
        return std::make_unique<ScriptedSession>(device);
    }
};

DeviceInfo infoFor(const std::string& ip) {
    DeviceInfo record;
    record.setRawText(DeviceInfo::kIp, ip);
    record.setRawText(DeviceInfo::kNetmask, "pass");
    record.setRawText(DeviceInfo::kGateway, "admin");
    record.setRawText(DeviceInfo::kMac, "00:12:31:00:00:01");
    record.setPort(9060);
    return record;
}

FoundDevice recordFor(const std::string& ip) {
    return FoundDevice{infoFor(ip)};
}

// A record whose every byte differs from its neighbours, so a stray write shows.
std::vector<std::uint8_t> patterned(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // Each byte is 7 more than the last, mod 256, e.g. 0xA0, 0xA7, 0xAE. Since 7 is odd, no byte
    // repeats within 256 bytes.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i * 7);
    return bytes;
}

const ParamEntry& entry(int index) {
    // at throws for an index outside the table.
    return ParamTable().at(static_cast<std::size_t>(index));
}

TEST(ParamTableTest, HoldsTheTenEntriesWithTheirRecords) {
    const auto& table = ParamTable();
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[0].name, "主码流分辨率");
    EXPECT_EQ(table[9].name, "网络带宽");
    const std::vector<std::string_view> resolutions = {"1080P(1920*1080)", "960P(1280*960)",
                                                       "720P(1280*720)",   "D1(704*576)",
                                                       "VGA(640*480)",     "CIF(352*288)"};
    EXPECT_EQ(table[0].values, resolutions);
    EXPECT_EQ(table[2].values, resolutions);
    EXPECT_EQ(table[8].values, (std::vector<std::string_view>{"NTSC", "PAL"}));
    for (const ParamEntry& e : table) {
        // Every field must lie inside its record; e.g. entry 9 writes at offset 200, so its record
        // holds more than 200 bytes.
        EXPECT_LE(e.field.offset + e.field.widthBytes, e.size) << e.name;
    }
}

TEST(ParamTableTest, FindsEntriesAndValuesByTextOrIndex) {
    // Entries are found by name or by decimal index 0 to 9. The text 10, a sign, a trailing letter
    // or empty text finds nothing. Values are likewise found by text or index, and entry 9 has
    // only indexes 0 and 1.
    EXPECT_EQ(findParamEntry("镜像"), 4);
    EXPECT_EQ(findParamEntry("9"), 9);
    EXPECT_EQ(findParamEntry("10"), std::nullopt);
    EXPECT_EQ(findParamEntry("-1"), std::nullopt);
    EXPECT_EQ(findParamEntry("4x"), std::nullopt);
    EXPECT_EQ(findParamEntry(""), std::nullopt);
    EXPECT_EQ(findParamValue(entry(0), "D1(704*576)"), 3);
    EXPECT_EQ(findParamValue(entry(9), "10M"), 1);
    EXPECT_EQ(findParamValue(entry(9), "1"), 1);
    EXPECT_EQ(findParamValue(entry(9), "2"), std::nullopt);
}

struct SetCase {
    int entry;
    int valueIndex;
    std::size_t offset;
    std::vector<std::uint8_t> written;  // the field's bytes after the write, little-endian
    std::vector<std::string> calls;     // what the device receives after the login
    friend void PrintTo(const SetCase& c, std::ostream* os) {
        *os << "entry " << c.entry << " value " << c.valueIndex;
    }
};

class ParamSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(ParamSetTest, WritesOnlyTheFieldAndFollowsTheSequence) {
    const SetCase& c = GetParam();
    const ParamEntry& e = entry(c.entry);
    ScriptedConnector connector;
    const std::vector<std::uint8_t> before = patterned(e.size);
    connector.devices["127.0.1.1"].records[e.type] = before;

    const ParamOutcome outcome = setParameter(e, recordFor("127.0.1.1"), c.valueIndex, connector);

    EXPECT_EQ(sourceText(outcome.text), "成功");
    EXPECT_TRUE(outcome.ok);
    std::vector<std::uint8_t> expected = before;
    // Only the field's bytes change; the rest of the patterned record must come back as it was.
    std::copy(c.written.begin(), c.written.end(), expected.begin() + c.offset);
    EXPECT_EQ(connector.devices["127.0.1.1"].records[e.type], expected);
    std::vector<std::string> calls = {"login"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(connector.devices["127.0.1.1"].calls, calls);
}

const std::vector<std::string> kPlain4102 = {"get 4102", "set 4102", "logout"};
const std::vector<std::string> kPlain4103 = {"get 4103", "set 4103", "logout"};
const std::vector<std::string> kPlain4101 = {"get 4101", "set 4101", "logout"};
const std::vector<std::string> kPlain4105 = {"get 4105", "set 4105", "logout"};

// Each case gives the value index, the field offset and the bytes the device stores, which need
// not equal the index; e.g. D1 at index 3 is stored as 29 at offset 4. Entries 8 and 9 check
// before setting, and only entry 9 restarts the device after a successful set.
INSTANTIATE_TEST_SUITE_P(
    Entries, ParamSetTest,
    ::testing::Values(
        SetCase{0, 3, 4, {29, 0}, kPlain4102},  // D1(704*576)
        SetCase{0, 0, 4, {8, 0}, kPlain4102},   // 1080P
        SetCase{1, 2, 0, {2, 0}, kPlain4102},   // MJPEG
        SetCase{2, 5, 6, {5, 0}, kPlain4103},   // CIF
        SetCase{3, 1, 2, {1, 0}, kPlain4103},   // H265
        SetCase{4, 1, 18, {1, 0}, kPlain4101},  // mirror on
        SetCase{4, 0, 18, {0, 0}, kPlain4101},  // mirror off
        SetCase{5, 1, 20, {1, 0}, kPlain4101}, SetCase{6, 1, 0, {1, 0}, kPlain4105},
        SetCase{7, 1, 136, {1, 0}, kPlain4105},
        SetCase{8, 1, 9, {1}, {"get 4096", "check 4096", "set 4096", "logout"}},  // PAL
        SetCase{
            9, 1, 200, {1}, {"get 4098", "check 4098", "set 4098", "restart", "logout"}}));  // 10M

struct QueryCase {
    int entry;
    std::vector<std::uint8_t> field;  // the field's bytes as the device holds them
    std::string text;
    friend void PrintTo(const QueryCase& c, std::ostream* os) {
        *os << "entry " << c.entry << " field";
        for (const std::uint8_t byte : c.field) *os << ' ' << int(byte);
    }
};

class ParamQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(ParamQueryTest, ShowsTheMappedTextOrFails) {
    const QueryCase& c = GetParam();
    const ParamEntry& e = entry(c.entry);
    ScriptedConnector connector;
    std::vector<std::uint8_t> record = patterned(e.size);
    // Only the field comes from the case; the rest of the record keeps the pattern, so the text
    // must come from the field alone.
    std::copy(c.field.begin(), c.field.end(), record.begin() + e.field.offset);
    connector.devices["127.0.1.1"].records[e.type] = record;

    const ParamOutcome outcome = queryParameter(e, recordFor("127.0.1.1"), connector);

    EXPECT_EQ(sourceText(outcome.text), c.text);
    // Every text except the failure text counts as a success, so each query case also fixes ok.
    EXPECT_EQ(outcome.ok, c.text != "失败:原因未知!");
    EXPECT_EQ(connector.devices["127.0.1.1"].calls,
              (std::vector<std::string>{"login", "get " + std::to_string(e.type), "logout"}));
}

// The read side accepts codes the set list lacks, e.g. 32 and 1 for entry 0. It reads the field as
// one little-endian value, so bytes 8 and 1 make 264, which maps to nothing. For entries 4 and 7,
// any nonzero value shows the same text as 1. Entry 8 shows 2 as it shows 0, and entry 9 shows 7
// as it shows 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, ParamQueryTest,
    ::testing::Values(
        QueryCase{2, {25, 0}, "1080*1080)"}, QueryCase{2, {0, 0}, "失败:原因未知!"},
        QueryCase{2, {33, 0}, "失败:原因未知!"}, QueryCase{0, {32, 0}, "8M(3840*2160)"},
        QueryCase{0, {1, 0}, "QQVGA(160*120)"},
        QueryCase{0, {8, 1}, "失败:原因未知!"},  // 264: both bytes count
        QueryCase{1, {2, 0}, "MJPEG"}, QueryCase{1, {3, 0}, "失败:原因未知!"},
        QueryCase{3, {0, 0}, "H264"}, QueryCase{4, {7, 0}, "启用"}, QueryCase{4, {1, 0}, "启用"},
        QueryCase{4, {0, 0}, "禁用"}, QueryCase{7, {0, 1}, "启用"},  // 256 is not 0
        QueryCase{8, {0}, "NTSC"}, QueryCase{8, {2}, "NTSC"}, QueryCase{8, {1}, "PAL"},
        QueryCase{9, {0}, "100M"}, QueryCase{9, {1}, "10M"}, QueryCase{9, {7}, "10M"}));

TEST(ParamFailureTest, EachFaultGivesItsTextAndStopsWhereItShould) {
    struct Case {
        const char* what;
        int entry;
        int valueIndex;
        void (*fault)(ScriptedDevice&);
        std::string text;
        std::vector<std::string> calls;
    };
    // A value index out of range fails before any login, so no call reaches the device. After a
    // login, every failure still ends with logout; a refused login gets no session and so no
    // logout.
    const std::vector<Case> cases = {
        {"no value chosen", 4, -1, [](ScriptedDevice&) {}, "失败", {}},
        {"resolution index past the six", 0, 6, [](ScriptedDevice&) {}, "失败", {}},
        {"TV index past PAL", 8, 2, [](ScriptedDevice&) {}, "失败", {}},
        {"login refused",
         4,
         1,
         [](ScriptedDevice& d) { d.refuseLogin = true; },
         "失败，原因：无法连接设备",
         {"login"}},
        {"read fails",
         4,
         1,
         [](ScriptedDevice& d) { d.failGet = true; },
         "失败:原因未知!",
         {"login", "get 4101", "logout"}},
        {"check refuses",
         8,
         1,
         [](ScriptedDevice& d) { d.refuseCheck = true; },
         "失败:原因未知!",
         {"login", "get 4096", "check 4096", "logout"}},
        {"bandwidth write fails: no restart",
         9,
         1,
         [](ScriptedDevice& d) { d.failSet = true; },
         "失败:原因未知!",
         {"login", "get 4098", "check 4098", "set 4098", "logout"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedConnector connector;
        ScriptedDevice& device = connector.devices["127.0.1.1"];
        device.records[entry(c.entry).type] = patterned(entry(c.entry).size);
        c.fault(device);
        const ParamOutcome outcome =
            setParameter(entry(c.entry), recordFor("127.0.1.1"), c.valueIndex, connector);
        EXPECT_EQ(sourceText(outcome.text), c.text);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(device.calls, c.calls);
    }
}

TEST(ParamFailureTest, QueryOfUnreachableOrUnreadableDevice) {
    ScriptedConnector connector;
    connector.devices["127.0.1.1"].refuseLogin = true;
    connector.devices["127.0.1.2"].failGet = true;
    EXPECT_EQ(sourceText(queryParameter(entry(0), recordFor("127.0.1.1"), connector).text),
              "失败，原因：无法连接设备");
    EXPECT_EQ(sourceText(queryParameter(entry(0), recordFor("127.0.1.2"), connector).text),
              "失败:原因未知!");
    // A failed read still drops the session, so logout is the last call.
    EXPECT_EQ(connector.devices["127.0.1.2"].calls.back(), "logout");
}

TEST(ParamRunTest, LogsInWithNetmaskAsPasswordAndGatewayAsUser) {
    ScriptedConnector connector;
    queryParameter(entry(4), recordFor("127.0.1.1"), connector);
    // The record's netmask text is sent as the password and its gateway text as the user, with
    // port 9060 from infoFor.
    EXPECT_EQ(connector.logins, (std::vector<std::string>{"127.0.1.1 9060 pass admin"}));
}

TEST(ParamRunTest, SetRunWritesPreviewsFirstThenEachRowInOrder) {
    ScriptedConnector connector;
    connector.devices["127.0.1.3"].refuseLogin = true;
    // Row 1 has no record, and row 2's device refuses login. Row 3 carries a status from an
    // earlier run, which the run must replace.
    test::MemoryRows rows(
        {infoFor("127.0.1.1"), std::nullopt, infoFor("127.0.1.3"), infoFor("127.0.1.4")});
    rows.setStatus(3, RowStatus::succeeded(UiText::verbatim("上次的结果")));
    // The value is asked for per device: the change after the first device reaches the rest.
    std::vector<int> answers = {1, 0, 0};
    int asked = 0;
    // The callback hands out 1, then 0, then 0, one per device in row order; at throws if it is
    // asked a fourth time.
    const ParamRunResult result = runParamSet(
        rows, 4, [&] { return answers.at(static_cast<std::size_t>(asked++)); }, connector);

    // The row without a record takes no part in the run and asks nothing; the value comes
    // before login.
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(rows.previews(),
              (std::vector<std::string>{"设置 \"镜像\"", "", "设置 \"镜像\"", "设置 \"镜像\""}));
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{"成功", "", "失败，原因：无法连接设备", "成功"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::None,
                                                     StatusKind::Failed, StatusKind::Succeeded}));
    EXPECT_EQ(readParamField(entry(4), connector.devices["127.0.1.1"].records[4101]), 1u);
    EXPECT_EQ(readParamField(entry(4), connector.devices["127.0.1.4"].records[4101]), 0u);

    const auto writes = rows.writes();
    // Skip the test's own write; then the three previews before any status.
    ASSERT_GE(writes.size(), 5u);
    // writes[0] is the setStatus above. Writes 1 to 3 are the previews of the three rows, and the
    // first status write is the busy text on row 0.
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_FALSE(writes[i].status);
    EXPECT_EQ(writes[4].text, "设置中……");
    EXPECT_EQ(writes[4].kind, StatusKind::Busy);
    EXPECT_EQ(writes[4].row, 0);
}

TEST(ParamRunTest, QueryRunShowsValuesAndStopsWhenAsked) {
    ScriptedConnector connector;
    std::vector<std::uint8_t> pal(144, 0);
    // Entry 8's field is the byte at offset 9 of a 144-byte record, so 1 there reads as PAL and
    // zero as NTSC.
    pal[9] = 1;
    connector.devices["127.0.1.1"].records[4096] = pal;
    connector.devices["127.0.1.2"].records[4096] = std::vector<std::uint8_t>(144, 0);
    test::MemoryRows rows({infoFor("127.0.1.1"), infoFor("127.0.1.2")});

    runParamQuery(rows, 8, connector);
    EXPECT_EQ(rows.previews(), std::vector<std::string>(2, "查询 \"电视制式\""));
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"PAL", "NTSC"}));
    // A value read back is the row's success.
    EXPECT_EQ(rows.kinds(),
              (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Succeeded}));

    std::stop_source stop;
    stop.request_stop();
    test::MemoryRows stopped({infoFor("127.0.1.1")});
    // Stop is requested before the run starts, so no row is attempted: none fails and the row's
    // status stays empty.
    EXPECT_EQ(runParamQuery(stopped, 8, connector, stop.get_token()).failed, 0);
    EXPECT_EQ(sourceText(stopped.status(0).text), "");
}

}  // namespace
}  // namespace tandrel
