/*
 * Tests plan checking end to end. refusals() reads CSV or JSON text and runs checkPlan against a
 * fixed fleet of five devices only when the reader reports nothing. Each refusal case expects
 * exactly one problem with a given text id and line, and each accepted case expects none. Further
 * tests cover the wording of two messages, several problems from one plan reported in line order,
 * matching rows to devices by MAC or serial, MAC spellings, and the old and new values
 * planRowChanges lists for one row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/composed_texts.h"
#include "core/params/param_table.h"
#include "core/plan/plan_changes.h"
#include "core/plan/plan_checker.h"
#include "core/plan/plan_match.h"
#include "core/plan/plan_reader.h"
#include "core/plan/plan_texts.h"
#include "plan_test_support.h"

namespace tandrel {
namespace {

using test::planDevice;

// A, B and C in 192.168.1.0/24 behind 192.168.1.1; two more devices that share one serial.
std::vector<FoundDevice> fleet() {
    // The order fixes the fleet indices 0 to 4 that matchPlan's deviceOf results refer to; device
    // C's address .13 is the one the held-address cases use, and the two SN-TWIN devices make the
    // serial ambiguous.
    return {planDevice("00:11:22:33:44:01", "192.168.1.11", "SN-A"),
            planDevice("00:11:22:33:44:02", "192.168.1.12", "SN-B"),
            planDevice("00:11:22:33:44:03", "192.168.1.13", "SN-C"),
            planDevice("00:11:22:33:44:04", "192.168.1.14", "SN-TWIN"),
            planDevice("00:11:22:33:44:05", "192.168.1.15", "SN-TWIN")};
}

// What a plan command refuses: the reader's problems, or else the checker's.
std::vector<PlanProblem> refusals(const std::string& text, PlanFormat format) {
    const PlanRead read = readPlanText(text, format);
    // Reader problems end the check, so a plan that failed to read is never checked against the
    // fleet, and a case sees reader problems or checker problems but not both.
    if (!read.ok()) return read.problems;
    return checkPlan(read.plan, fleet());
}

// Builds failure text with one problem per line, so a failed expectation shows everything that was
// reported.
std::string listed(const std::vector<PlanProblem>& problems) {
    std::string text;
    for (const PlanProblem& problem : problems) {
        text += "  " + std::to_string(problem.line) + ": " + sourceText(problem.text) + "\n";
    }
    return text;
}

struct RefusalCase {
    const char* name;
    PlanFormat format;
    std::string text;
    int line;  // -1: any
    const char* textId;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class PlanRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PlanRefusal, ReportsTheOneProblemAtItsLine) {
    const RefusalCase& c = GetParam();
    const std::vector<PlanProblem> problems = refusals(c.text, c.format);
    // Requiring exactly one problem also shows that a single fault does not cause a second,
    // follow-on problem.
    ASSERT_EQ(problems.size(), 1u) << listed(problems);
    if (c.line >= 0) {
        EXPECT_EQ(problems[0].line, c.line) << listed(problems);
    }
    // Stops the test here if the problem text has no id, before the string comparison.
    ASSERT_NE(problems[0].text.id(), nullptr);
    EXPECT_STREQ(problems[0].text.id(), c.textId) << listed(problems);
}

constexpr PlanFormat kCsv = PlanFormat::Csv;
constexpr PlanFormat kJson = PlanFormat::Json;
// A and B are fleet devices 0 and 1; device C's MAC is written out in full where a case needs it.
const std::string A = "00:11:22:33:44:01";
const std::string B = "00:11:22:33:44:02";

INSTANTIATE_TEST_SUITE_P(
    Csv, PlanRefusal,
    ::testing::Values(
        RefusalCase{"BadMac", kCsv, "mac,ip\n00:11:22:33:44:0G,192.168.1.50\n", 2,
                    plan_text::kBadMac},
        RefusalCase{"MacOfFiveBytes", kCsv, "mac,ip\n00:11:22:33:44,192.168.1.50\n", 2,
                    plan_text::kBadMac},
        RefusalCase{"SameMacSpelledTwoWays", kCsv,
                    "mac,ip\n00-11-22-33-44-01,192.168.1.50\n001122334401,192.168.1.51\n", 3,
                    plan_text::kDuplicateKey},
        RefusalCase{"SameSerialTwice", kCsv, "serial,ip\nSN-A,192.168.1.50\nSN-A,192.168.1.51\n", 3,
                    plan_text::kDuplicateKey},
        RefusalCase{"SameAddressAfterARecordOfTwoLines", kCsv,
                    "mac,ip,new_serial\n" + A + ",192.168.1.50,\"X\nY\"\n" + B + ",192.168.1.50,\n",
                    4, plan_text::kDuplicateIp},
        RefusalCase{"NetworkAddress", kCsv,
                    "mac,ip,mask,gateway\n" + A + ",10.0.0.0,255.255.255.0,0.0.0.0\n", 2,
                    plan_text::kNetworkAddress},
        RefusalCase{"BroadcastForTheDevicesOwnMask", kCsv, "mac,ip\n" + A + ",192.168.1.255\n", 2,
                    plan_text::kBroadcastAddress},
        RefusalCase{"MaskWithAHole", kCsv, "mac,mask\n" + A + ",255.0.255.0\n", 2,
                    plan_text::kBadMask},
        RefusalCase{"MaskSlash31", kCsv, "mac,mask\n" + A + ",255.255.255.254\n", 2,
                    plan_text::kBadMask},
        RefusalCase{"MaskSlash32", kCsv, "mac,mask\n" + A + ",255.255.255.255\n", 2,
                    plan_text::kBadMask},
        RefusalCase{"MaskNotAnAddress", kCsv, "mac,mask\n" + A + ",255.255.0\n", 2,
                    plan_text::kBadMaskText},
        RefusalCase{"AddressNotAnAddress", kCsv, "mac,ip\n" + A + ",192.168.1.256\n", 2,
                    plan_text::kBadIp},
        RefusalCase{"GatewayOutside", kCsv,
                    "mac,ip,mask,gateway\n" + A + ",192.168.1.50,255.255.255.0,192.168.2.1\n", 2,
                    plan_text::kGatewayOutside},
        // Only the mask changes: the device's own address and gateway no longer share a subnet.
        RefusalCase{"NarrowerMaskLeavesTheDevicesGatewayOutside", kCsv,
                    "mac,mask\n00:11:22:33:44:03,255.255.255.252\n", 2, plan_text::kGatewayOutside},
        RefusalCase{"UnknownParameterValue", kCsv, "mac,mirror\n" + A + ",maybe\n", 2,
                    composed::kUnknownParamValue},
        RefusalCase{"ValueIndexOutOfRange", kCsv, "mac,network_bandwidth\n" + A + ",2\n", 2,
                    composed::kUnknownParamValue},
        RefusalCase{"UnknownColumn", kCsv, "mac,colour\n" + A + ",red\n", 1,
                    plan_text::kUnknownColumn},
        RefusalCase{"MacAndSerialColumns", kCsv, "mac,serial\n" + A + ",SN-A\n", 1,
                    plan_text::kBothKeyColumns},
        RefusalCase{"NoKeyColumn", kCsv, "ip\n192.168.1.50\n", 1, plan_text::kNoKeyColumn},
        RefusalCase{"SameParameterByKeyAndName", kCsv, "mac,mirror,镜像\n" + A + ",0,0\n", 1,
                    plan_text::kDuplicateColumn},
        RefusalCase{"AddressHeldByADeviceThePlanLeaves", kCsv, "mac,ip\n" + A + ",192.168.1.13\n",
                    2, plan_text::kAddressHeld},
        RefusalCase{"DhcpNeitherYesNorNo", kCsv, "mac,dhcp\n" + A + ",maybe\n", 2,
                    plan_text::kBadDhcp},
        RefusalCase{"TooFewFields", kCsv, "mac,ip\n" + A + "\n", 2, plan_text::kFieldCount},
        RefusalCase{"TooManyFields", kCsv, "mac,ip\n" + A + ",192.168.1.50,x\n", 2,
                    plan_text::kFieldCount},
        RefusalCase{"UnclosedQuote", kCsv,
                    "mac,new_serial\n" + A + ",x\n" + B + ",\"open\nstill open\n", 3,
                    plan_text::kCsvQuotes},
        RefusalCase{"QuoteInsideAField", kCsv, "mac,new_serial\n" + A + ",a\"b\n", 2,
                    plan_text::kCsvQuotes},
        RefusalCase{"GbkText", kCsv, "mac,new_serial\n" + A + ",ok\n" + B + ",\xC9\xE3\n", 3,
                    plan_text::kNotUtf8},
        RefusalCase{"EmptyKey", kCsv, "mac,ip\n,192.168.1.50\n", 2, plan_text::kEmptyKey},
        RefusalCase{"HeaderOnly", kCsv, "mac,ip\r\n", 1, plan_text::kNoRows},
        RefusalCase{"Empty", kCsv, "\xEF\xBB\xBF", 1, plan_text::kNoHeader},
        RefusalCase{"SerialTooLong", kCsv, "mac,new_serial\n" + A + "," + std::string(64, 'S'), 2,
                    plan_text::kSerialTooLong},
        RefusalCase{"SameNewSerialTwice", kCsv, "mac,new_serial\n" + A + ",NEW\n" + B + ",NEW\n", 3,
                    plan_text::kDuplicateNewSerial},
        RefusalCase{"SerialOfTwoDevices", kCsv, "serial,ip\nSN-TWIN,192.168.1.60\n", 2,
                    plan_text::kSerialAmbiguous}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Json, PlanRefusal,
    ::testing::Values(
        RefusalCase{"NotAnArray", kJson, R"({"mac": "00:11:22:33:44:01"})", 1,
                    plan_text::kJsonNotArray},
        RefusalCase{"ItemNotAnObject", kJson, "[\n {\"mac\": \"" + A + "\"},\n 7\n]", 3,
                    plan_text::kJsonNotObject},
        RefusalCase{"UnknownMember", kJson, "[{\"mac\": \"" + A + "\",\n  \"colour\": \"red\"}]", 2,
                    plan_text::kUnknownColumn},
        RefusalCase{"MacHereSerialThere", kJson,
                    "[{\"mac\": \"" + A + "\"},\n {\"serial\": \"SN-B\"}]", 2,
                    plan_text::kBothKeyColumns},
        RefusalCase{"SyntaxError", kJson, "[{\"mac\": \"" + A + "\",\n}]", 2,
                    plan_text::kJsonSyntax},
        RefusalCase{"ListAsValue", kJson, "[{\"mac\": [1]}]", 1, plan_text::kJsonBadValue},
        RefusalCase{"FractionAsValue", kJson, "[{\"mac\": \"" + A + "\", \"mirror\": 0.5}]", 1,
                    plan_text::kJsonBadValue},
        RefusalCase{"NestedPastTheLimit", kJson, std::string(64, '[') + std::string(64, ']'), -1,
                    plan_text::kJsonSyntax},
        RefusalCase{"BadMacInJson", kJson, "[\n{\"mac\": \"nonsense\"}]", 2, plan_text::kBadMac},
        RefusalCase{"EmptyArray", kJson, "[]", 1, plan_text::kNoRows}),
    [](const auto& info) { return std::string(info.param.name); });

struct AcceptedCase {
    const char* name;
    std::string csv;
    friend void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }
};

class PlanAccepted : public ::testing::TestWithParam<AcceptedCase> {};

// Runs the same path as the refusal cases, so an accepted plan must pass both the reader and the
// checker.
TEST_P(PlanAccepted, HasNoProblem) {
    const std::vector<PlanProblem> problems = refusals(GetParam().csv, kCsv);
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlanAccepted,
    ::testing::Values(
        AcceptedCase{"TakesTheAddressOfADeviceThePlanMoves",
                     "mac,ip\n" + A + ",192.168.1.13\n00:11:22:33:44:03,192.168.1.60\n"},
        AcceptedCase{"SwapsTwoAddresses",
                     "mac,ip\n" + A + ",192.168.1.12\n" + B + ",192.168.1.11\n"},
        AcceptedCase{"KeepsItsOwnAddress", "mac,ip\n" + A + ",192.168.1.11\n"},
        AcceptedCase{"TakesTheAddressOfADeviceMovedToDhcp",
                     "mac,ip,dhcp\n" + A + ",192.168.1.13,\n00:11:22:33:44:03,,yes\n"},
        AcceptedCase{"NoGatewayInAnotherSubnet",
                     "mac,ip,mask,gateway\n" + A + ",10.1.0.5,255.255.0.0,0.0.0.0\n"},
        AcceptedCase{"Slash30",
                     "mac,ip,mask,gateway\n" + A + ",10.0.0.1,255.255.255.252,10.0.0.2\n"},
        AcceptedCase{"DhcpSkipsSubnetChecks", "mac,dhcp,ip,mask\n" + A + ",yes,192.168.1.0,\n"},
        AcceptedCase{"RowForAnUnlistedDevice", "mac,ip\n00:11:22:33:44:99,192.168.1.70\n"},
        AcceptedCase{"ParametersByValueTextOrIndex",
                     "serial,mirror,网络带宽,main_stream_codec\nSN-A,启用,1,H265\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanRefusalTexts, NameTheValuesAndTheEarlierLine) {
    const auto problems =
        refusals("mac,ip\n" + A + ",192.168.1.50\n" + B + ",192.168.1.50\n", kCsv);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(sourceText(problems[0].text), "IP地址192.168.1.50与第2行相同");
    const auto held = refusals("mac,ip\n" + A + ",192.168.1.13\n", kCsv);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(sourceText(held[0].text),
              "IP地址192.168.1.13已被设备00:11:22:33:44:03占用，且计划没有改变该设备的地址");
}

TEST(PlanRefusal, ReportsEveryProblemOfAPlanInLineOrder) {
    const auto problems = refusals(
        "mac,ip,mirror\n" + A + ",192.168.1.13,maybe\nbad,,\n" + B + ",192.168.1.255,\n", kCsv);
    std::vector<std::pair<int, std::string>> got;
    for (const PlanProblem& p : problems) got.emplace_back(p.line, p.text.id());
    const std::vector<std::pair<int, std::string>> expected = {{2, plan_text::kAddressHeld},
                                                               {2, composed::kUnknownParamValue},
                                                               {3, plan_text::kBadMac},
                                                               {4, plan_text::kBroadcastAddress}};
    EXPECT_EQ(got, expected) << listed(problems);
}

TEST(PlanMatcher, FindsDevicesByAnySpellingOfTheirMacOrByTheirSerial) {
    const std::vector<FoundDevice> devices = fleet();
    const PlanRead byMac =
        readPlanCsv("mac,ip\n00-11-22-33-44-02,\naabbccddeeff,\n001122334401,\n");
    ASSERT_TRUE(byMac.ok());
    const PlanMatch macMatch = matchPlan(byMac.plan, devices);
    EXPECT_EQ(macMatch.deviceOf, (std::vector<std::optional<std::size_t>>{1, std::nullopt, 0}));
    EXPECT_EQ(macMatch.unmatchedLines, std::vector<int>{3});

    const PlanRead bySerial = readPlanCsv("serial,ip\nSN-C,\nsn-c,\n");
    ASSERT_TRUE(bySerial.ok());
    const PlanMatch serialMatch = matchPlan(bySerial.plan, devices);
    EXPECT_EQ(serialMatch.deviceOf, (std::vector<std::optional<std::size_t>>{2, std::nullopt}));
    EXPECT_EQ(serialMatch.unmatchedLines, std::vector<int>{3});
}

// The result is always upper case with colons. Refused inputs: an empty string, five bytes, mixed
// separators, a non-hex digit, eleven digits, a trailing colon and a leading space, which is not
// trimmed.
TEST(CanonicalMac, AcceptsColonsDashesOrNoSeparatorInAnyCase) {
    EXPECT_EQ(canonicalMac("aa:bb:cc:dd:ee:0f"), "AA:BB:CC:DD:EE:0F");
    EXPECT_EQ(canonicalMac("AA-BB-CC-DD-EE-0F"), "AA:BB:CC:DD:EE:0F");
    EXPECT_EQ(canonicalMac("aabbccddee0f"), "AA:BB:CC:DD:EE:0F");
    for (const char* bad : {"", "aa:bb:cc:dd:ee", "aa:bb-cc:dd:ee:0f", "aa:bb:cc:dd:ee:0g",
                            "aabbccddee0", "aa:bb:cc:dd:ee:0f:", " aabbccddee0f"}) {
        EXPECT_EQ(canonicalMac(bad), std::nullopt) << bad;
    }
}

// The ip equals device A's own .11 and is left out, and the blank gateway gives no entry. The
// other changes come in sending order, with bandwidth index 1 shown by its value text and an empty
// old value.
TEST(PlanChanges, ListsOldAndNewValuesInSendingOrderAndLeavesEqualOnesOut) {
    const PlanRead read = readPlanCsv("mac,ip,mask,gateway,dhcp,new_serial,network_bandwidth\n" +
                                      A + ",192.168.1.11,255.255.0.0,,yes,SN-NEW,1\n");
    ASSERT_TRUE(read.ok());
    const FoundDevice device = fleet()[0];
    const std::vector<ValueChange> expected = {
        {"network_bandwidth", "", "10M"},
        {"serial", "SN-A", "SN-NEW"},
        {"mask", "255.255.255.0", "255.255.0.0"},
        {"dhcp", "no", "yes"},
    };
    EXPECT_EQ(planRowChanges(read.plan.rows[0], &device), expected);
    // Without a device nothing is known to be equal.
    EXPECT_EQ(planRowChanges(read.plan.rows[0], nullptr).size(), 5u);
}

}  // namespace
}  // namespace tandrel
