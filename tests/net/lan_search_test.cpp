// Searches and UDP exchanges on a LAN of two segments behind two adapters (lan_fixture.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cli_runner.h"
#include "core/search/search_loop.h"
#include "lan_fixture.h"
#include "program_runner.h"
#include "protocol/codes.h"
#include "protocol/device_info.h"
#include "sim_fixture.h"

namespace tandrel {
namespace {

using test::LanTest;
using test::Program;
using test::ProgramResult;
using ::testing::HasSubstr;

using Rows = std::vector<std::vector<std::string>>;

std::multiset<std::string> macsOf(const std::vector<DeviceInfo>& devices) {
    std::multiset<std::string> macs;
    for (const DeviceInfo& device : devices) macs.insert(device.mac());
    return macs;
}

std::multiset<std::string> macColumn(const Rows& rows) {
    std::multiset<std::string> macs;
    for (const auto& row : rows) macs.insert(row.size() > 3 ? row[3] : "");
    return macs;
}

std::multiset<std::string> asMulti(const std::set<std::string>& set) {
    return {set.begin(), set.end()};
}

// A copy of tandrel-cli that every user may run, whatever the build tree's permissions.
class CliCopy {
  public:
    CliCopy() {
        char pattern[] = "/tmp/tandrel-lan-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        m_dir = pattern;
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(m_dir,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        error);
        fs::copy_file(TANDREL_CLI_BINARY, path(), error);
        if (error) m_dir.clear();
    }
    ~CliCopy() {
        std::error_code error;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
    }
    bool ok() const { return !m_dir.empty(); }
    std::string path() const { return m_dir + "/tandrel-cli"; }

  private:
    std::string m_dir;
};

class LanSearchTest : public LanTest {
  protected:
    // Waits until the segment's cameras have seen a discovery request from its adapter, so a
    // tool started in the background holds its port.
    bool searchStarted(test::LanSegment& segment) {
        return test::waitFor([&] {
            for (const auto& entry : segment.received(udp::kSearch))
                if (entry.source == segment.adapterAddress() + ":23452") return true;
            return false;
        });
    }
    std::vector<std::string> cli(const std::vector<std::string>& args) {
        std::vector<std::string> argv{m_cli.path()};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    CliCopy m_cli;
};

struct SegmentCase {
    const char* name;
    bool segmentA;
    friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }
};

class EachAdapter : public LanSearchTest, public ::testing::WithParamInterface<SegmentCase> {};

// Every camera of the adapter's segment is listed once, the ones that answer by broadcast
// included (those outside the subnet can answer no other way); none of the other segment.
TEST_P(EachAdapter, ListsTheCamerasOfItsOwnSegment) {
    test::LanSegment& own = GetParam().segmentA ? m_a : m_b;
    test::LanSegment& other = GetParam().segmentA ? m_b : m_a;
    const SearchResult result = runSearch(own.adapterAddress());
    ASSERT_EQ(result.status, SearchStatus::Finished);
    EXPECT_EQ(macsOf(result.devices), asMulti(own.macs()));
    EXPECT_TRUE(other.received(udp::kSearch).empty());
}

INSTANTIATE_TEST_SUITE_P(Lan, EachAdapter,
                         ::testing::Values(SegmentCase{"AdapterA", true},
                                           SegmentCase{"AdapterB", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanSearchTest, AnOrdinaryUserHearsTheBroadcastAnswers) {
    ASSERT_TRUE(m_cli.ok());
    std::vector<std::string> argv = test::asOrdinaryUser();
    for (const std::string& word : cli({"--adapter", m_a.adapterAddress(), "search"}))
        argv.push_back(word);
    const ProgramResult run = test::runProgram(argv);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(macColumn(test::printedRows(run.out)), asMulti(m_a.macs())) << run.out;
    const ProgramResult who = test::runProgram([] {
        std::vector<std::string> words = test::asOrdinaryUser();
        words.insert(words.end(), {"sh", "-c", "id -u; grep CapEff /proc/self/status"});
        return words;
    }());
    EXPECT_THAT(who.out, HasSubstr("65534\nCapEff:\t0000000000000000")) << who.err;
}

// The exchanges after the search hear broadcast answers too, and leave through the chosen
// adapter only: through adapter B no camera of segment A is reached.
TEST_F(LanSearchTest, ExchangesHearBroadcastAnswersOnTheirAdapterOnly) {
    const DeviceInfo outside = m_a.camera(kA64).record;
    setLocalAddress(m_a.adapterAddress());
    const auto json = NetLib_UdpGetJson(outside.mac());
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, m_a.camera(kA64).json);
    EXPECT_EQ(NetLib_UdpSetNetwork(m_a.adapterAddress(), outside.bytes()), 0);

    m_a.responder().clearLog();
    setLocalAddress(m_b.adapterAddress());
    EXPECT_FALSE(NetLib_UdpGetJson(outside.mac()));
    EXPECT_EQ(NetLib_UdpSetNetwork(m_b.adapterAddress(), outside.bytes()), -1);
    EXPECT_TRUE(m_a.responder().log().empty());
    EXPECT_EQ(m_b.received(udp::kSetNetwork).size(), 1u);
}

// Several tools share a PC only on different adapters: the second on the same adapter gets
// "socket bind error" and leaves the first undisturbed; two on different adapters each list
// their own segment while the other segment's broadcast answers fly.
TEST_F(LanSearchTest, TwoToolsOnOneAdapterCannotShareItsPort) {
    ASSERT_TRUE(m_cli.ok());
    Program first(cli({"--adapter", m_a.adapterAddress(), "search"}));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(searchStarted(m_a));
    const ProgramResult second =
        test::runProgram(cli({"--adapter", m_a.adapterAddress(), "search"}));
    EXPECT_EQ(second.status, 2);
    EXPECT_THAT(second.err, HasSubstr("socket bind error"));
    const ProgramResult firstResult = first.finish();
    ASSERT_EQ(firstResult.status, 0) << firstResult.err;
    EXPECT_EQ(macColumn(test::printedRows(firstResult.out)), asMulti(m_a.macs()));
}

TEST_F(LanSearchTest, TwoToolsOnDifferentAdaptersBothWork) {
    ASSERT_TRUE(m_cli.ok());
    Program onA(cli({"--adapter", m_a.adapterAddress(), "search"}));
    Program onB(cli({"--adapter", m_b.adapterAddress(), "search"}));
    ASSERT_TRUE(searchStarted(m_a) && searchStarted(m_b));
    const ProgramResult a = onA.finish();
    const ProgramResult b = onB.finish();
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(macColumn(test::printedRows(a.out)), asMulti(m_a.macs()));
    EXPECT_EQ(macColumn(test::printedRows(b.out)), asMulti(m_b.macs()));
}

}  // namespace
}  // namespace tandrel
