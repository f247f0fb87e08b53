/*
 * Tests the parameter commands of the command-line tool: param-set and param-get by name or by
 * index, JSON output with a per-row "ok", refusal of unknown names and values, and defaults-verify
 * and defaults-import against a JSON file. The fixture's second camera refuses logins, so each
 * batch run gives one succeeding and one failing row. searches counts the search requests in the
 * responder's log, so a test can show that a refused command never searched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "protocol/codes.h"
#include "sim_fixture.h"

namespace tandrel {
namespace {

using test::CliResult;
using test::runCli;
using ::testing::HasSubstr;

// Two cameras; the second refuses every login and holds {"a":2} as its JSON parameters.
class CliParamsTest : public test::FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(2);
        m_fleet.withCamera(1, [](sim::Camera& c) {
            c.tcpFaults.loginRefused = true;
            c.json = R"({"a":2})";
        });
        startFleet();
    }
    // Each comparison adds 1 for a search request and 0 for anything else.
    int searches() {
        int count = 0;
        for (const auto& entry : responder().log()) count += entry.cmd() == udp::kSearch;
        return count;
    }
};

TEST_F(CliParamsTest, SetAndGetByNameOrIndex) {
    const CliResult set = runCli({"param-set", "镜像", "启用"});
    EXPECT_EQ(set.status, 1) << set.err;  // the second camera refused the login
    EXPECT_THAT(set.out,
                HasSubstr("00:12:31:00:00:01\tV5.2.1.20240611\t2024-06-11\t设置 \"镜像\"\t成功\n"));
    EXPECT_THAT(set.out, HasSubstr("设置 \"镜像\"\t失败，原因：无法连接设备\n"));

    // Index 4 is read back from the first camera only; its row carries the name "镜像", so the index
    // and the name resolve to the same parameter.
    const CliResult get = runCli({"--select", "00:12:31:00:00:01", "param-get", "4"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_THAT(get.out, HasSubstr("查询 \"镜像\"\t启用\n"));
}

// "ok" lets a script judge each row without matching the status texts.
TEST_F(CliParamsTest, JsonJudgesEveryRow) {
    const auto okOf = [](const CliResult& r) {
        Json::Value doc;
        std::istringstream in(r.out);
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr)) << r.out;
        EXPECT_TRUE(doc.isArray());
        std::vector<bool> ok;
        for (const auto& row : doc) {
            EXPECT_TRUE(row["ok"].isBool()) << r.out;
            ok.push_back(row["ok"].asBool());
        }
        return ok;
    };
    const CliResult set = runCli({"--json", "param-set", "镜像", "启用"});
    EXPECT_EQ(okOf(set), (std::vector<bool>{true, false}));
    // A query succeeds when the device's value was read back.
    const CliResult get = runCli({"--json", "param-get", "镜像"});
    EXPECT_EQ(okOf(get), (std::vector<bool>{true, false}));
}

TEST_F(CliParamsTest, UnknownNameOrValueStopsBeforeTheSearch) {
    // "10" is taken as an index with no parameter behind it, and the message repeats it.
    const CliResult name = runCli({"param-get", "10"});
    EXPECT_EQ(name.status, 2);
    EXPECT_THAT(name.err, HasSubstr("未知参数：10"));
    const CliResult value = runCli({"param-set", "电视制式", "SECAM"});
    EXPECT_EQ(value.status, 2);
    // The refusal lists the accepted values, the PAL line among them.
    EXPECT_THAT(value.err, HasSubstr("  1  PAL"));
    // Both refused runs ended before searching, since the responder logged no search at all.
    EXPECT_EQ(searches(), 0);
}

// The file holds {"a":1}. One camera's parameters lack "a" and the second holds 2 (set in SetUp),
// so verify prints a mismatch row for each and exits with 1.
TEST_F(CliParamsTest, DefaultsVerifyAndImport) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tandrel_cli_defaults_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"a":1})";

    const CliResult verify = runCli({"defaults-verify", path.string()});
    EXPECT_EQ(verify.status, 1);
    EXPECT_EQ(verify.err, "有设备不一致!\n");
    EXPECT_THAT(verify.out, HasSubstr("校验默认参数\t不匹配 missing:a\n"));
    EXPECT_THAT(verify.out, HasSubstr("校验默认参数\t不匹配 (a:2|1)\n"));

    const CliResult import = runCli({"defaults-import", path.string()});
    // On failure, the import's standard output is printed to show which row did not succeed.
    EXPECT_EQ(import.status, 0) << import.out;
    EXPECT_THAT(import.out, HasSubstr("默认参数导入\t成功\n"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace tandrel
