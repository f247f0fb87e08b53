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
        fleet_.withCamera(0, [](sim::Camera& c) { c.json = R"({"a":2,"b":{"c":"x","d":5}})"; });
        fleet_.withCamera(1, [](sim::Camera& c) { c.udpFaults.jsonSilent = true; });
        fleet_.withCamera(2, [](sim::Camera& c) { c.json = R"({"ERROR":"busy","a":1})"; });
        startFleet(false);
        std::vector<std::optional<DeviceInfo>> records;
        for (int i = 0; i < 3; ++i) records.push_back(camera(i).record);
        rows_ = std::make_unique<test::MemoryRows>(std::move(records));
        path_ = std::filesystem::temp_directory_path() /
                ("tandrel_defaults_net_" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override {
        std::filesystem::remove(path_);
        FleetTest::TearDown();
    }
    std::string writeFile(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return path_.string();
    }
    int jsonWrites() {
        int count = 0;
        for (const auto& entry : responder().log()) count += entry.cmd() == udp::kSetJson;
        return count;
    }

    std::unique_ptr<test::MemoryRows> rows_;
    test::RecordingPrompter prompter_;
    std::filesystem::path path_;
};

TEST_F(DefaultsNetTest, VerifyImportVerify) {
    const std::string file = writeFile(kDefaults);

    verifyDefaults(*rows_, file, prompter_);
    EXPECT_EQ(rows_->column(kColumnStatus),
              (std::vector<std::string>{"不匹配 (a:2|1)", "失败", "不匹配"}));

    importDefaults(*rows_, file, prompter_);
    EXPECT_EQ(rows_->column(kColumnPreview), std::vector<std::string>(3, "默认参数导入"));
    EXPECT_EQ(rows_->column(kColumnStatus),
              (std::vector<std::string>{"成功", "失败(错误代码：-8)", "失败"}));
    // The device received the file's text unchanged, comments included.
    const auto received = responder().log(0);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().jsonText(), kDefaults);

    verifyDefaults(*rows_, file, prompter_);
    EXPECT_EQ(rows_->column(kColumnPreview), std::vector<std::string>(3, "校验默认参数"));
    EXPECT_EQ(rows_->column(kColumnStatus), (std::vector<std::string>{"一致", "失败", "不匹配"}));

    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{"有设备不一致!", "有设备设置失败!", "有设备不一致!"}));
}

TEST_F(DefaultsNetTest, FileTooLargeForOneDatagramIsNotSent) {
    const std::string big = R"({"blob":")" + std::string(kMaxImportText, 'q') + R"("})";
    const DefaultsRunResult result = importDefaults(*rows_, writeFile(big), prompter_);
    EXPECT_EQ(result.failed, 3);
    EXPECT_EQ(rows_->column(kColumnStatus),
              std::vector<std::string>(3, defaultsTooLargeText(kMaxImportText)));
    EXPECT_EQ(jsonWrites(), 0);
    EXPECT_TRUE(prompter_.messages().empty());
}

}  // namespace
}  // namespace tandrel
