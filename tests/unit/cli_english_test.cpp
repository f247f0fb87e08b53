// Under the English translation the operator's messages on standard error are English, with
// the device's own texts kept as they are, and the texts a run writes into its rows (the
// output columns) stay Chinese.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_output.h"
#include "cli_prompter.h"
#include "core/composed_texts.h"
#include "core/netconfig/network_checks.h"
#include "core/status_texts.h"
#include "translations/Translation.h"

using namespace tandrel;

namespace {

bool hasChinese(const std::string& utf8) {
    // Every CJK ideograph and full-width form is three bytes starting 0xE3..0xEF in UTF-8.
    for (const unsigned char c : utf8)
        if (c >= 0xE3 && c <= 0xEF) return true;
    return false;
}

class CliEnglish : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Translation::use(UiLanguage::English)); }
    void TearDown() override { Translation::use(UiLanguage::Chinese); }
};

TEST_F(CliEnglish, PromptsAndMessagesAreEnglishWithTheDeviceTextsKept) {
    std::istringstream in("y\nn\n");
    std::ostringstream err;
    cli::CliPrompter prompter(in, err, true, false);
    bool remember = true;
    EXPECT_TRUE(prompter.askIpConflict("10.0.0.2", "10.0.0.9", remember));
    EXPECT_FALSE(remember);
    prompter.message(kStatusFailed);
    const std::string said = err.str();
    EXPECT_FALSE(hasChinese(said)) << said;
    EXPECT_NE(said.find("10.0.0.2"), std::string::npos) << said;
    EXPECT_NE(said.find("10.0.0.9"), std::string::npos) << said;
    EXPECT_NE(said.find("Failed\n"), std::string::npos) << said;
}

// A text value is translated through its pattern; each part goes back in its place, itself
// translated when it is a text of its own.
TEST_F(CliEnglish, BuiltTextsKeepTheirParts) {
    struct Case {
        UiText built;
        std::string english;
    };
    const NetworkSettings crooked{0xFF00FF00, 0x0A000001, false};
    const NetworkSettings elsewhere{0xFFFFFF00, 0x0A010001, false};
    const Case cases[] = {
        {UiText(composed::kParamSetPreview, {TextArg::text("镜像")}), "Set \"Mirror\""},
        {UiText(composed::kCannotOpenFile, {"/tmp/a,b \"c\".img"}),
         "Cannot open the file: /tmp/a,b \"c\".img"},
        {*networkSettingsRefusal(crooked, 0x0A000005),
         "The subnet mask 255.0.255.0 is not a run of 1 bits followed by 0 bits; nothing was "
         "sent"},
        {*networkSettingsRefusal(elsewhere, 0x0A000005),
         "The gateway 10.1.0.1 is outside the subnet of the new IP address 10.0.0.5 (subnet mask "
         "255.255.255.0); nothing was sent"},
    };
    for (const Case& c : cases) EXPECT_EQ(Translation::renderUtf8(c.built), c.english);
}

// The CLI's columns are its output contract: under English they still print the Chinese
// headers and the Chinese texts of the rows.
TEST_F(CliEnglish, ListColumnsStayChinese) {
    DeviceInfo record;
    record.setRawText(DeviceInfo::kMac, "00:12:31:00:00:01");
    const FoundDevice found = makeFoundDevice(record, Adapter{});
    const UiText preview(composed::kParamSetPreview, {TextArg::text("镜像")});
    const RowStatus status = RowStatus::failed(kStatusCannotConnect);
    const TextTable table =
        cli::listTable(selectedListColumns(), {{0, &found, &preview, &status}}, false);
    EXPECT_EQ(table.headers.front(), "序号");
    EXPECT_EQ(table.headers.back(), "状态");
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][6], "设置 \"镜像\"");
    EXPECT_EQ(table.rows[0][7], "失败，原因：无法连接设备");
}

TEST_F(CliEnglish, ChineseStaysTheDefault) {
    Translation::use(UiLanguage::Chinese);
    EXPECT_EQ(Translation::utf8(kTextContext, kStatusFailed), kStatusFailed);
    EXPECT_EQ(Translation::renderUtf8(UiText(composed::kParamSetPreview, {TextArg::text("镜像")})),
              "设置 \"镜像\"");
}

}  // namespace
