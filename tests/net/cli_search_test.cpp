#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

#include "cli_runner.h"
#include "core/list_columns.h"
#include "core/status_texts.h"
#include "csv_reader.h"
#include "protocol/udp_socket.h"
#include "sim_fixture.h"
#include "verbs.h"

using namespace tandrel;
using tandrel::test::CliResult;
using tandrel::test::FleetTest;
using tandrel::test::runCli;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A verb that exists only in this test: it records what the framework handed it and writes
// a status into every row, failing the rows whose serial ends in "2".
struct Seen {
    int rows = 0;
    std::size_t devices = 0;
    std::string adapter;
    std::string found;
    std::string adapters;  // the adapter each row's record was heard by
};
Seen seen;

const cli::VerbRegistrar probeVerb(cli::Verb{
    .name = "probe",
    .description = "test verb",
    .setup = [](CLI::App& sub) -> cli::VerbRunner {
        auto note = std::make_shared<std::string>("成功");
        sub.add_option("--note", *note);
        return [note](cli::VerbContext& context) {
            seen = {context.rows.rowCount(),
                    context.devices ? context.devices->size() : 0,
                    context.adapterAddress,
                    {},
                    {}};
            for (int row = 0; row < context.rows.rowCount(); ++row) {
                const std::optional<FoundDevice> device = context.rows.device(row);
                if (!device) continue;
                seen.found += device->info.serial() + ";";
                seen.adapters += device->adapter.address + ";";
                context.rows.setPreview(row, UiText::verbatim("preview"));
                const bool fail = device->info.serial().back() == '2';
                context.rows.setStatus(row, fail ? RowStatus::failed(kStatusFailed)
                                                 : RowStatus::succeeded(UiText::verbatim(*note)));
            }
            // The rows' kinds decide the exit status.
            return cli::kExitAllSucceeded;
        };
    },
});

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

}  // namespace

class CliSearchTest : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(3);
        m_fleet.withCamera(2, [](sim::Camera& c) {
            c.record.setText(sim::CameraRecord::kModel, "枪机");
            c.record.setAltServicePort(8000);
        });
        startFleet(false);
    }
};

TEST_F(CliSearchTest, SearchPrintsTheDeviceListColumns) {
    const CliResult r = runCli({"--adapter", kAdapter, "search"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0],
              "序号\t产品型号\tIP地址\tMac地址\tHttp端口\t服务端口\t版本号\t版本日期\tSN号\t云ID");
    EXPECT_EQ(out[1],
              "001\tIPC-M520\t127.0.1.1\t00:12:31:00:00:01\t80\t9060\tV5.2.1.20240611\t"
              "2024-06-11\tSN000001\tCLD000001");
    EXPECT_EQ(out[3],
              "003\t枪机\t127.0.1.3\t00:12:31:00:00:03\t80\t8000\tV5.2.1.20240611\t"
              "2024-06-11\tSN000003\tCLD000003");
}

Json::Value parsedJson(const std::string& text) {
    Json::Value doc;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr)) << text;
    return doc;
}

// One object per device keyed by the columns' stable keys (the adapter that heard it
// included), with "ok": every listed device answered.
TEST_F(CliSearchTest, JsonKeysEveryDeviceByTheColumnKeys) {
    const CliResult r = runCli({"--json", "search"});  // default adapter: the loopback here
    ASSERT_EQ(r.status, 0) << r.err;
    const Json::Value doc = parsedJson(r.out);
    ASSERT_TRUE(doc.isArray());
    ASSERT_EQ(doc.size(), 3u);
    std::vector<std::string> keys;
    for (const ListColumn& column : deviceListColumns(true)) keys.emplace_back(column.key);
    keys.emplace_back(kOkKey);
    EXPECT_EQ(doc[2].getMemberNames().size(), keys.size());
    for (const std::string& key : keys) EXPECT_TRUE(doc[2].isMember(key)) << key;
    EXPECT_EQ(doc[2]["index"].asString(), "003");
    EXPECT_EQ(doc[2]["model"].asString(), "枪机");
    EXPECT_EQ(doc[2]["service_port"].asString(), "8000");
    EXPECT_EQ(doc[2]["cloud_id"].asString(), "CLD000003");
    EXPECT_THAT(doc[2]["adapter"].asString(), HasSubstr(std::string("(") + kAdapter + ")"));
    EXPECT_TRUE(doc[2]["ok"].asBool());
}

// The JSON objects in the printed columns' order, as lines of cells: the header line holds
// the keys of `columns`.
std::vector<std::vector<std::string>> jsonLines(const std::string& text,
                                                const std::vector<ListColumn>& columns) {
    const Json::Value doc = parsedJson(text);
    std::vector<std::vector<std::string>> result(1);
    for (const ListColumn& column : columns) result[0].emplace_back(column.key);
    for (const auto& object : doc) {
        auto& cells = result.emplace_back();
        for (const ListColumn& column : columns)
            cells.push_back(object[std::string(column.key)].asString());
    }
    return result;
}

// --csv prints the cells that --json holds under the columns' keys, for the device list and
// for a verb's selected list, as the window's CSV export: byte-order mark, quoting of a cell
// with a comma, a quote and a line break.
TEST_F(CliSearchTest, CsvHoldsTheSameTableAsJson) {
    m_fleet.withCamera(
        1, [](sim::Camera& c) { c.record.setText(sim::CameraRecord::kModel, "A,\"B\"\nC"); });
    struct Listing {
        std::vector<std::string> command;
        const std::vector<ListColumn>& columns;
    };
    for (const Listing& listing :
         {Listing{{"search"}, deviceListColumns(false)},
          Listing{{"probe", "--note", "好,\"x\""}, selectedListColumns()}}) {
        const std::vector<std::string>& command = listing.command;
        std::vector<std::string> csvArgs{"--csv"}, jsonArgs{"--json"};
        csvArgs.insert(csvArgs.end(), command.begin(), command.end());
        jsonArgs.insert(jsonArgs.end(), command.begin(), command.end());
        const CliResult csv = runCli(csvArgs);
        const CliResult json = runCli(jsonArgs);
        EXPECT_EQ(csv.status, json.status) << csv.err;
        EXPECT_EQ(csv.out.rfind("\xEF\xBB\xBF序号,产品型号,", 0), 0u) << csv.out;
        auto table = readSeparated(csv.out);
        const auto keyed = jsonLines(json.out, listing.columns);
        ASSERT_EQ(table.size(), keyed.size());
        EXPECT_EQ(table[0], columnHeaders(listing.columns, sourceText));
        table[0] = keyed[0];
        EXPECT_EQ(table, keyed);
        ASSERT_EQ(table.size(), 4u);
        EXPECT_EQ(table[2][1], "A,\"B\"\nC");
    }
    const CliResult both = runCli({"--csv", "--json", "search"});
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.err, HasSubstr("--csv"));
}

TEST_F(CliSearchTest, VerbsGetTheSelectionAndPrintTheSelectedList) {
    const CliResult r = runCli({"--select", "00:12:31:00:00:03,00:12:31:00:00:02", "probe",
                                "--note", "好", "--adapter", kAdapter});
    EXPECT_EQ(r.status, 1);  // the row of SN000002 failed
    EXPECT_EQ(seen.rows, 2);
    EXPECT_EQ(seen.devices, 3u);
    EXPECT_EQ(seen.adapter, kAdapter);
    EXPECT_EQ(seen.found, "SN000002;SN000003;");  // device-list order, not --select order
    EXPECT_EQ(seen.adapters, std::string(kAdapter) + ";" + kAdapter + ";");
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "序号\t产品型号\tIP地址\tMac地址\t版本号\t版本日期\t操作预览\t状态");
    EXPECT_EQ(out[1],
              "001\tIPC-M520\t127.0.1.2\t00:12:31:00:00:02\tV5.2.1.20240611\t2024-06-11\t"
              "preview\t失败");
    EXPECT_EQ(out[2],
              "002\t枪机\t127.0.1.3\t00:12:31:00:00:03\tV5.2.1.20240611\t2024-06-11\t"
              "preview\t好");

    const CliResult ok = runCli({"--select", "00:12:31:00:00:01", "probe"});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(lines(ok.out).size(), 2u);
}

// A verb's selected list as JSON: one object per row with every column a row has, keyed by
// the columns' keys, and "ok" from the row's kind, not from its words.
TEST_F(CliSearchTest, JsonRowsCarryEveryColumnAndTheirOutcome) {
    const CliResult r = runCli(
        {"--json", "--select", "00:12:31:00:00:02,00:12:31:00:00:03", "probe", "--note", "失败"});
    EXPECT_EQ(r.status, 1);
    const Json::Value doc = parsedJson(r.out);
    ASSERT_TRUE(doc.isArray());
    ASSERT_EQ(doc.size(), 2u);
    for (const Json::Value& row : doc) {
        EXPECT_EQ(row.getMemberNames().size(), jsonRowColumns().size() + 1);
        for (const ListColumn& column : jsonRowColumns())
            EXPECT_TRUE(row.isMember(std::string(column.key))) << column.key;
        EXPECT_EQ(row["preview"].asString(), "preview");
        EXPECT_EQ(row["status"].asString(), "失败");
    }
    EXPECT_EQ(doc[0]["serial"].asString(), "SN000002");
    EXPECT_FALSE(doc[0]["ok"].asBool());  // failed
    EXPECT_TRUE(doc[1]["ok"].asBool());   // succeeded, whatever its text says
}

TEST_F(CliSearchTest, SetupErrorsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--select", "00:12:31:00:00:99", "probe"}, "00:12:31:00:00:99"},
        {{"--adapter", "10.9.9.9", "search"}, "socket bind error"},
        {{"--adapter", "not-an-address", "search"}, "\"not-an-address\" is not a dotted IPv4"},
        {{}, "subcommand"},
        {{"search", "--no-such-option"}, "no-such-option"},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    const ToolSocket holder = openToolSocket(kAdapter);
    const CliResult busy = runCli({"search"});
    EXPECT_EQ(busy.status, 2);
    EXPECT_THAT(busy.err, HasSubstr("socket bind error"));
    EXPECT_EQ(busy.out, "");
}

// No camera answered at all: nothing to succeed on, whatever the verb. A --select MAC that
// did not answer while others did stays a setup error (above).
TEST(CliNoDevice, AnEmptySearchExitsWithThreeNamingTheAdapter) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--adapter", "127.0.0.1", "search"},
          std::vector<std::string>{"--adapter", "127.0.0.1", "set-ip", "--start", "10.0.0.20",
                                   "--mask", "255.255.255.0", "--gateway", "10.0.0.1"},
          std::vector<std::string>{"--adapter", "127.0.0.1", "--select", "00:12:31:00:00:01",
                                   "probe"}}) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 3) << args.back();
        EXPECT_EQ(r.err, "tandrel-cli: no device answered the search on adapter 127.0.0.1\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliHelp, HelpListsTheCommandsAndExitsZero) {
    const CliResult r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, HasSubstr("search"));
    EXPECT_THAT(r.out, HasSubstr("--adapter"));
    EXPECT_THAT(r.out, HasSubstr("3 the search found no device"));
}

// A search that ends before the network goes quiet says so on standard error, since devices
// may have answered that are not listed: at the device limit, and at the time bound while a
// camera keeps repeating its answer every 2.5 s.
class CliSearchEnd : public FleetTest {};

TEST_F(CliSearchEnd, AnEarlyEndIsReported) {
    struct Case {
        int cameras;
        int floodCount;
        const char* said;
        std::size_t listed;
    };
    const Case cases[] = {
        {513, 0, "tandrel-cli: the search stopped at its limit of 512 devices", 512},
        {1, 30, "tandrel-cli: the search stopped at its bound of 15 s", 1},
        {2, 0, nullptr, 2},
    };
    for (const Case& c : cases) {
        m_fleet.stop();
        for (int i = m_fleet.size(); i < c.cameras; ++i) m_fleet.add(sim::makeCamera(i));
        for (int i = 0; i < m_fleet.size(); ++i) {
            m_fleet.withCamera(i, [&](sim::Camera& camera) {
                camera.udpFaults.silent = i >= c.cameras;
                camera.udpFaults.floodCount = i == 0 ? c.floodCount : 0;
                camera.udpFaults.floodPeriod = std::chrono::milliseconds(2500);
            });
        }
        startFleet(false);
        const CliResult r = runCli({"--adapter", kAdapter, "search"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines(r.out).size(), c.listed + 1) << c.cameras;
        if (c.said)
            EXPECT_THAT(r.err, HasSubstr(c.said));
        else
            EXPECT_THAT(r.err, Not(HasSubstr("stopped")));
    }
}
