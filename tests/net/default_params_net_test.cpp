/*
 * Runs defaults verify and import over UDP against three simulated cameras: one that answers, one
 * silent on JSON requests, and one whose answers carry an ERROR key. Each run fills row previews,
 * statuses and kinds in MemoryRows. It also reports through RecordingPrompter, which collects one
 * message per run that had a failure or a mismatch. The fixture writes the defaults text to a temp
 * file named per process and counts kSetJson requests in the responder log to see what was sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/params/default_params_file.h"
#include "core/params/default_params_run.h"
#include "memory_rows.h"
#include "protocol/codes.h"
#include "sim_fixture.h"

namespace tandrel {
namespace {

// The // line makes this text invalid as strict JSON; VerifyImportVerify checks that the device
// still receives it byte for byte.
constexpr const char* kDefaults = R"({
    // what every camera of the site should hold
    "a": 1,
    "b": {"c": "x"}
})";

// Three cameras: one that answers, one that stays silent on JSON requests, and one that reports
// an error in every answer. The selected list holds them in that order.
class DefaultsNetTest : public test::FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(3);
        // Camera 0 differs at a (2 against 1) and holds an extra b.d. After the import it reads as
        // matching, so keys absent from the file are not compared.
        m_fleet.withCamera(0, [](sim::Camera& c) { c.json = R"({"a":2,"b":{"c":"x","d":5}})"; });
        m_fleet.withCamera(1, [](sim::Camera& c) { c.udpFaults.jsonSilent = true; });
        // The ERROR key makes this camera fail every step even though its a already matches the
        // file.
        m_fleet.withCamera(2, [](sim::Camera& c) { c.json = R"({"ERROR":"busy","a":1})"; });
        startFleet(false);
        std::vector<std::optional<DeviceInfo>> records;
        for (int i = 0; i < 3; ++i) records.push_back(camera(i).record);
        m_rows = std::make_unique<test::MemoryRows>(std::move(records));
        m_path = std::filesystem::temp_directory_path() /
                 ("tandrel_defaults_net_" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override {
        std::filesystem::remove(m_path);
        FleetTest::TearDown();
    }
    std::string writeFile(const std::string& text) {
        std::ofstream(m_path, std::ios::binary) << text;
        return m_path.string();
    }
    int jsonWrites() {
        int count = 0;
        // The bool comparison adds 0 or 1 per logged request.
        for (const auto& entry : responder().log()) count += entry.cmd() == udp::kSetJson;
        return count;
    }

    std::unique_ptr<test::MemoryRows> m_rows;
    test::RecordingPrompter m_prompter;
    std::filesystem::path m_path;
};

TEST_F(DefaultsNetTest, VerifyImportVerify) {
    const std::string file = writeFile(kDefaults);

    verifyDefaults(*m_rows, file, m_prompter);
    // Before any import, camera 0 mismatches with the key and both values shown, camera 1 gets no
    // answer and camera 2's error counts as a mismatch.
    EXPECT_EQ(m_rows->statuses(), (std::vector<std::string>{"不匹配 (a:2|1)", "失败", "不匹配"}));

    importDefaults(*m_rows, file, m_prompter);
    EXPECT_EQ(m_rows->previews(), std::vector<std::string>(3, "默认参数导入"));
    EXPECT_EQ(m_rows->statuses(), (std::vector<std::string>{"成功", "失败(错误代码：-8)", "失败"}));
    EXPECT_EQ(m_rows->kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed,
                                                        StatusKind::Failed}));
    // The device received the file's text unchanged, comments included.
    const auto received = responder().log(0);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().jsonText(), kDefaults);

    verifyDefaults(*m_rows, file, m_prompter);
    EXPECT_EQ(m_rows->previews(), std::vector<std::string>(3, "校验默认参数"));
    EXPECT_EQ(m_rows->statuses(), (std::vector<std::string>{"一致", "失败", "不匹配"}));

    EXPECT_EQ(m_prompter.messages(),
              (std::vector<std::string>{"有设备不一致!", "有设备设置失败!", "有设备不一致!"}));
}

TEST_F(DefaultsNetTest, FileTooLargeForOneDatagramFailsEveryDeviceUnsent) {
    // The blob alone is kMaxImportText characters, and the wrapper adds 11 more, so the file
    // exceeds the limit and is refused for every row.
    const std::string big = R"({"blob":")" + std::string(kMaxImportText, 'q') + R"("})";
    const DefaultsRunResult result = importDefaults(*m_rows, writeFile(big), m_prompter);
    EXPECT_EQ(result.failed, 3);
    EXPECT_EQ(m_rows->statuses(), std::vector<std::string>(3, "失败(错误代码：-8)"));
    // Refused before sending: the responder saw no kSetJson request.
    EXPECT_EQ(jsonWrites(), 0);
    EXPECT_EQ(m_prompter.messages(), std::vector<std::string>{"有设备设置失败!"});
}

}  // namespace
}  // namespace tandrel
