/*
 * Tests the default-parameter feature from its pieces up to whole runs. CompareDefaults judges a
 * device's JSON answer against the file's JSON and writes a short reason. readDefaultsFile reads a
 * file up to its first NUL, within a byte limit. importDefaults and verifyDefaults walk the rows,
 * write each row's preview and status, call an exchange once per device and show one summary
 * prompt when any device fails. DefaultsFileTest gives each test its own temporary directory.
 * DefaultsRunTest adds four rows, a recording prompter and fake exchanges that log every request.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/params/default_params_compare.h"
#include "core/params/default_params_file.h"
#include "core/params/default_params_run.h"
#include "memory_rows.h"
#include "protocol/netlib_udp.h"

namespace tandrel {
namespace {

// Shared file text; the nested "b.c" member lets the cases check that messages name the innermost
// member, not the path.
constexpr const char* kFile = R"({"a":1,"b":{"c":"x"}})";

// One comparison: the file text, the device's answer, the expected verdict and the expected
// reason.
struct CompareCase {
    std::string file;
    std::string device;
    bool match;
    std::string message;
    // Both texts on one line, so the case reads as a test name.
    friend void PrintTo(const CompareCase& c, std::ostream* os) {
        // Newlines are printed as a literal backslash-n so the case stays on one line. The search
        // resumes at the backslash just written, which is not a newline, so the loop always moves
        // forward.
        std::string text = c.file + " vs " + c.device;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, "\\n");
        *os << text;
    }
};

class CompareDefaultsTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareDefaultsTest, JudgesAndExplains) {
    const CompareCase& c = GetParam();
    // The message is seeded with junk, so each case that expects "" also proves CompareDefaults
    // replaces the message instead of appending to it.
    std::string message = "left over from an earlier row";
    EXPECT_EQ(CompareDefaults(c.file, c.device, message), c.match);
    EXPECT_EQ(message, c.message);
}

// Reasons put the device's value before the file's value: a file with a:1 and an answer with a:2
// give " (a:2|1)". Differing doubles, bools and arrays fail with no reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareDefaultsTest,
    ::testing::Values(
        // Members only the device has do not count.
        CompareCase{kFile, R"({"a":1,"b":{"c":"x","d":2},"e":3})", true, ""},
        CompareCase{kFile, R"({"a":2,"b":{"c":"x"}})", false, " (a:2|1)"},
        CompareCase{kFile, R"({"a":1,"b":{"c":"y"}})", false, " (c:y|x)"},  // innermost name
        CompareCase{kFile, R"({"a":"1","b":{"c":"x"}})", false, " Type Error:a"},
        CompareCase{kFile, R"({"b":{"c":"x"}})", false, " missing:a"},
        CompareCase{kFile, R"({"a":1,"b":{"c":1}})", false, " Type Error:c"},
        CompareCase{kFile, R"({"a":1,"b":{}})", false, " missing:c"},
        CompareCase{R"({"v":1.5})", R"({"v":2.5})", false, ""},
        CompareCase{R"({"v":1})", R"({"v":1.0})", false, " Type Error:v"},
        CompareCase{R"({"v":-5})", R"({"v":-6})", false, " (v:-6|-5)"},
        CompareCase{R"({"v":true})", R"({"v":false})", false, ""},
        CompareCase{R"({"v":[1,2]})", R"({"v":[1,2]})", true, ""},
        CompareCase{R"({"v":[1,2]})", R"({"v":[1,3]})", false, ""},
        // Members are walked in the reader's sorted order, so "a" is missed before "b".
        CompareCase{R"({"b":1,"a":1})", R"({})", false, " missing:a"},
        // Comments are allowed in both texts.
        CompareCase{"/* defaults */ {\"a\":1 // brightness\n}", R"({"a":1})", true, ""},
        // An "ERROR" member on either side fails, whatever the rest holds.
        CompareCase{kFile, R"({"ERROR":0,"a":1,"b":{"c":"x"}})", false, ""},
        CompareCase{R"({"ERROR":1})", R"({"ERROR":1})", false, ""},
        CompareCase{"not json", R"({"a":1})", false, ""}, CompareCase{kFile, "", false, ""},
        // A top-level null is compared like any value: null matches null, and differs in type
        // from an object (the top-level name is empty).
        CompareCase{"null", "null", true, ""}, CompareCase{"null", kFile, false, " Type Error:"},
        CompareCase{kFile, "null", false, " Type Error:"},
        CompareCase{"null", R"({"ERROR":1})", false, ""},
        // Any other top-level value fails on either side.
        CompareCase{"[1]", "[1]", false, ""}, CompareCase{"7", "7", false, ""},
        CompareCase{kFile, "[1]", false, ""}, CompareCase{kFile, R"("ERROR")", false, ""}));

// 200000 nested brackets must give a plain false from either side rather than overflow the stack,
// while 50 levels still compare equal.
TEST(CompareDefaultsBoundsTest, DeeplyNestedAnswerFailsWithoutExhaustingTheStack) {
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string message;
    EXPECT_FALSE(CompareDefaults(R"({"a":[]})", deep, message));
    EXPECT_FALSE(CompareDefaults(deep, R"({"a":[]})", message));
    // Ordinary nesting still compares.
    const std::string nested = "{\"a\":" + std::string(50, '[') + std::string(50, ']') + "}";
    EXPECT_TRUE(CompareDefaults(nested, nested, message));
}

class DefaultsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid and the test name make the directory unique, so parallel processes and tests
        // never share files.
        m_dir = std::filesystem::temp_directory_path() /
                ("tandrel_defaults_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_dir / name;
        // Binary mode writes the bytes exactly, embedded NULs included.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path m_dir;
};

// Folds both outcomes into one string so a single EXPECT_EQ checks them; errors carry an "error: "
// prefix before their text.
std::string textOf(const std::variant<std::string, DefaultsFileError>& read) {
    if (const auto* error = std::get_if<DefaultsFileError>(&read))
        return "error: " + sourceText(error->rowText);
    return std::get<std::string>(read);
}

TEST_F(DefaultsFileTest, ReadsUpToTheFirstNulAndRefusesWhatItCannotSend) {
    EXPECT_EQ(textOf(readDefaultsFile(write("plain.json", kFile), kMaxImportText)), kFile);
    // The explicit length 7 keeps the NUL and "tail" in the file; a plain C string would stop at
    // the NUL.
    EXPECT_EQ(textOf(readDefaultsFile(write("nul.json", std::string("{}\0tail", 7)), 10)), "{}");
    // A large file whose text ends early is fine: only the text counts.
    const std::string early = "{}" + std::string(1, '\0') + std::string(200000, 'x');
    // The file is 200003 bytes, far over the limit, yet it is accepted because only the 2 bytes
    // before the NUL count.
    EXPECT_EQ(textOf(readDefaultsFile(write("early.json", early), kMaxImportText)), "{}");

    const std::string fits(kMaxImportText, ' ');
    // Exactly kMaxImportText bytes is accepted; the next call shows that one byte more is refused
    // with the size error.
    EXPECT_EQ(textOf(readDefaultsFile(write("fits.json", fits), kMaxImportText)), fits);
    EXPECT_EQ(textOf(readDefaultsFile(write("big.json", fits + " "), kMaxImportText)),
              "error: 失败，原因：文件过大（最多65427字节）");

    // A missing file and a directory both give the same cannot-open error.
    EXPECT_EQ(textOf(readDefaultsFile((m_dir / "absent.json").string(), kMaxImportText)),
              "error: 失败，原因：无法打开文件");
    EXPECT_EQ(textOf(readDefaultsFile(m_dir.string(), kMaxImportText)),
              "error: 失败，原因：无法打开文件");
    // An empty file is an empty text, not an error.
    EXPECT_EQ(textOf(readDefaultsFile(write("empty.json", ""), kMaxImportText)), "");
}

// A record with only its MAC slot set, which is all the fake exchanges look at.
DeviceInfo deviceWithMac(const std::string& mac) {
    DeviceInfo record;
    record.setRawText(DeviceInfo::kMac, mac);
    return record;
}

// Four rows: a matching device, a silent one, a mismatching one and a row whose record is gone
// (which takes no part in a run).
class DefaultsRunTest : public DefaultsFileTest {
  protected:
    test::MemoryRows rows{
        {deviceWithMac("M1"), deviceWithMac("M2"), deviceWithMac("M3"), std::nullopt}};
    test::RecordingPrompter prompter;
    std::vector<std::string> asked;  // "mac text" of every exchange

    // M1 matches because its extra member "d" exists only on the device side. M3 differs at "a" (2
    // against 1). Any other MAC gets no answer, like a silent device.
    std::optional<std::string> answer(const std::string& mac) {
        if (mac == "M1") return R"({"a":1,"b":{"c":"x","d":2}})";
        if (mac == "M3") return R"({"a":2,"b":{"c":"x"}})";
        return std::nullopt;
    }
    JsonSetExchange setExchange() {
        // Ignores the adapter and logs "mac json", so a test can check both who was asked and what
        // was sent.
        return [this](std::string_view, std::string_view json, std::string_view mac) {
            asked.push_back(std::string(mac) + " " + std::string(json));
            return answer(std::string(mac));
        };
    }
    JsonGetExchange getExchange() {
        return [this](std::string_view, std::string_view mac) {
            asked.push_back(std::string(mac));
            return answer(std::string(mac));
        };
    }
};

TEST_F(DefaultsRunTest, ImportSendsTheFileAndComparesEachAnswer) {
    // Row 0 starts out failed, so the test also shows that a run overwrites an earlier status.
    rows.setStatus(0, RowStatus::failed(UiText::verbatim("old")));
    const DefaultsRunResult result =
        importDefaults(rows, write("d.json", kFile), prompter, setExchange());

    // Two failures, M2 (silent) and M3 (mismatch); the row without a record is not counted.
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(rows.previews(),
              (std::vector<std::string>{"默认参数导入", "默认参数导入", "默认参数导入", ""}));
    // Import reports silence as error code -8 and appends the comparison reason on a mismatch.
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{"成功", "失败(错误代码：-8)", "失败 (a:2|1)", ""}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed,
                                                     StatusKind::Failed, StatusKind::None}));
    EXPECT_EQ(asked,
              (std::vector<std::string>{std::string("M1 ") + kFile, std::string("M2 ") + kFile,
                                        std::string("M3 ") + kFile}));
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"有设备设置失败!"});
    // The status of every row of the run is blanked before its preview is written.
    const auto writes = rows.writes();
    // From the write log, entry 1 is a status write with no kind and empty text, and entry 4 is
    // not a status write.
    ASSERT_GE(writes.size(), 5u);
    EXPECT_TRUE(writes[1].status);
    EXPECT_EQ(writes[1].kind, StatusKind::None);
    EXPECT_EQ(writes[1].text, "");
    EXPECT_FALSE(writes[4].status);
}

// Verify uses the get exchange, which takes only the MAC, and its statuses use other words than
// import's.
TEST_F(DefaultsRunTest, VerifyAsksEachDeviceAndCompares) {
    verifyDefaults(rows, write("d.json", kFile), prompter, getExchange());

    EXPECT_EQ(rows.previews(),
              (std::vector<std::string>{"校验默认参数", "校验默认参数", "校验默认参数", ""}));
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"一致", "失败", "不匹配 (a:2|1)", ""}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed,
                                                     StatusKind::Failed, StatusKind::None}));
    EXPECT_EQ(asked, (std::vector<std::string>{"M1", "M2", "M3"}));
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"有设备不一致!"});
}

// A row without a record is not a failure, so no summary prompt appears.
TEST_F(DefaultsRunTest, NoMessageWhenOnlyRecordsAreMissing) {
    test::MemoryRows fine({deviceWithMac("M1"), std::nullopt});
    verifyDefaults(fine, write("d.json", kFile), prompter, getExchange());
    EXPECT_EQ(fine.statuses(), (std::vector<std::string>{"一致", ""}));
    EXPECT_TRUE(prompter.messages().empty());
}

// A text longer than one datagram cannot reach any device: each row reads as a device that did
// not answer, and the summary box follows, but nothing is handed to the exchange.
TEST_F(DefaultsRunTest, ImportOfATextTooLongForADatagramFailsEveryDeviceUnsent) {
    // The blob alone is kMaxImportText bytes, so the whole file is longer than that limit.
    const std::string tooLarge =
        write("large.json", R"({"blob":")" + std::string(kMaxImportText, 'q') + R"("})");
    const DefaultsRunResult result = importDefaults(rows, tooLarge, prompter, setExchange());
    EXPECT_EQ(result.failed, 3);
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"失败(错误代码：-8)", "失败(错误代码：-8)",
                                                         "失败(错误代码：-8)", ""}));
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"有设备设置失败!"});
    EXPECT_TRUE(asked.empty());

    // Verify sends nothing, so a text longer than one datagram still compares.
    verifyDefaults(rows, tooLarge, prompter, getExchange());
    // Row 0 is M1, whose answer has no "blob" member.
    EXPECT_EQ(sourceText(rows.status(0).text), "不匹配 missing:blob");
}

// Rows 0 to 2 get the read error and row 3, without a record, stays blank.
TEST_F(DefaultsRunTest, FileErrorsMarkEveryRowAndSendNothing) {
    verifyDefaults(rows, (m_dir / "absent.json").string(), prompter, getExchange());
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{"失败，原因：无法打开文件", "失败，原因：无法打开文件",
                                        "失败，原因：无法打开文件", ""}));
    EXPECT_EQ(rows.kinds()[0], StatusKind::Failed);
    // One byte over kMaxVerifyText; the expected status is built by the same function from that
    // limit.
    const std::string tooLarge = write("huge.json", std::string(kMaxVerifyText + 1, ' '));
    verifyDefaults(rows, tooLarge, prompter, getExchange());
    const std::string tooLargeText = sourceText(defaultsTooLargeText(kMaxVerifyText));
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{tooLargeText, tooLargeText, tooLargeText, ""}));
    // File errors stop a run before any exchange and before the summary prompt.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(prompter.messages().empty());
}

// A file that is no JSON would reach every device as junk: both runs refuse it on every row
// with the reader's words, and nothing goes out.
TEST_F(DefaultsRunTest, AFileThatIsNoJsonIsRefusedOnEveryRowUnsent) {
    // The doubled comma makes the text invalid JSON.
    const std::string broken = write("broken.json", "{\"a\": 1,,}");
    importDefaults(rows, broken, prompter, setExchange());
    const std::vector<std::string> imported = rows.statuses();
    verifyDefaults(rows, broken, prompter, getExchange());
    // rfind at position 0 is a prefix test, because the reader's own error text follows the fixed
    // opening.
    for (const auto& statuses : {imported, rows.statuses()}) {
        ASSERT_EQ(statuses.size(), 4u);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(statuses[row].rfind("失败，原因：文件不是有效的JSON（", 0), 0u)
                << statuses[row];
    }
    EXPECT_EQ(rows.kinds()[0], StatusKind::Failed);
    EXPECT_TRUE(asked.empty());
}

TEST_F(DefaultsRunTest, StopEndsTheRunBeforeTheNextDevice) {
    std::stop_source stop;
    // The stop is requested during the first exchange, so the check made before the next device
    // ends the run. M2 and M3 are never asked and keep empty statuses.
    const JsonGetExchange stopAfterFirst = [&](std::string_view, std::string_view mac) {
        asked.push_back(std::string(mac));
        stop.request_stop();
        return answer(std::string(mac));
    };
    verifyDefaults(rows, write("d.json", kFile), prompter, stopAfterFirst, stop.get_token());
    EXPECT_EQ(asked, std::vector<std::string>{"M1"});
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"一致", "", "", ""}));
}

TEST_F(DefaultsRunTest, DeviceStringsInGbkAreShownReadably) {
    test::MemoryRows one({deviceWithMac("M9")});
    // The answer holds two raw non-ASCII bytes; the expected status shows them converted for
    // display, not copied byte for byte.
    verifyDefaults(
        one, write("d.json", R"({"name":"a"})"), prompter,
        [](std::string_view, std::string_view) { return std::string("{\"name\":\"\xd2\xd2\"}"); });
    EXPECT_EQ(sourceText(one.status(0).text), "不匹配 (name:乙|a)");
}

// Each device is asked through the adapter that heard it; a record without one goes through
// the chosen adapter.
TEST_F(DefaultsRunTest, EachExchangeGoesThroughTheAdapterThatHeardTheDevice) {
    // The first device was heard on an adapter with an address; the second has an empty Adapter,
    // so its exchange must get localAddress().
    test::MemoryRows heard({makeFoundDevice(deviceWithMac("M1"), Adapter{"eth1", "10.1.0.5"}),
                            makeFoundDevice(deviceWithMac("M3"), Adapter{})});
    std::vector<std::string> adapters;
    verifyDefaults(heard, write("d.json", kFile), prompter,
                   [&](std::string_view adapter, std::string_view mac) {
                       adapters.push_back(std::string(adapter));
                       return answer(std::string(mac));
                   });
    EXPECT_EQ(adapters, (std::vector<std::string>{"10.1.0.5", localAddress()}));
}

}  // namespace
}  // namespace tandrel
