/*
 * Tests the tool's UDP record commands and JSON exchange, both against a fleet of simulated
 * cameras and against single peers that send scripted replies. Fleet tests call a NetLib function,
 * then read the responder's per-camera log to compare the exact datagram sent. They also read the
 * camera back to see whether the change was applied. Fault flags set on a camera before startFleet
 * change how it answers. UdpPeer tests script raw replies to show which replies the tool accepts.
 * Most tests end by binding the tool's port again, which shows each operation closed its socket.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <set>

#include "protocol/codes.h"
#include "protocol/device_info.h"
#include "protocol/packet_header.h"
#include "protocol/udp_socket.h"
#include "sim_fixture.h"
#include "udp_peer.h"

using namespace tandrel;
using tandrel::test::FleetTest;
using tandrel::test::UdpPeer;
using tandrel::test::waitFor;

namespace {

// The tool's port can be bound again: the operation closed its socket.
bool toolPortFree(const char* address = "127.0.0.1") {
    // True only if a new socket can bind the tool's port on that address, so a socket left open by
    // the last operation makes this false.
    return static_cast<bool>(openToolSocket(address));
}

// Takes the record by value and returns an edited copy. The camera's own record changes only if
// the tool's request is applied.
DeviceInfo withNetwork(DeviceInfo record, const char* ip) {
    record.setRawText(DeviceInfo::kIp, ip);
    record.setRawText(DeviceInfo::kNetmask, "255.255.0.0");
    record.setRawText(DeviceInfo::kGateway, "10.1.0.1");
    record.setDhcp(1);
    return record;
}

// Returns just the encoded header bytes. They serve both as the expected prefix of a request and
// as a scripted reply with no body.
std::vector<std::uint8_t> header(std::uint32_t cmd, std::uint32_t dataLen, std::uint8_t result) {
    PacketHeader h;
    h.cmd = cmd;
    h.dataLen = dataLen;
    h.result = result;
    const auto bytes = h.encode();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

class UdpExchangeTest : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        // Three cameras, so a test can check that only the addressed camera changed.
        addCameras(3);
    }
};

TEST_F(UdpExchangeTest, SetNetworkSendsOneRecordAndIsAcknowledged) {
    startFleet(false);
    const DeviceInfo request = withNetwork(camera(1).record, "10.1.2.3");
    EXPECT_EQ(NetLib_UdpSetNetwork(kAdapter, request.bytes()), 0);
    EXPECT_TRUE(toolPortFree());

    const auto log = responder().log(1);
    ASSERT_EQ(log.size(), 1u);
    // The expected request is a header with command kSetNetwork, declared length 472 and result 0,
    // followed by the 472-byte record itself.
    std::vector<std::uint8_t> expected = header(udp::kSetNetwork, 472, 0);
    expected.insert(expected.end(), request.bytes().begin(), request.bytes().end());
    EXPECT_EQ(log[0].datagram, expected);
    // The tool sends from its fixed port 23452 on the loopback adapter.
    EXPECT_EQ(log[0].source, "127.0.0.1:23452");

    const DeviceInfo applied = camera(1).record;
    EXPECT_EQ(applied.ip(), "10.1.2.3");
    EXPECT_EQ(applied.netmask(), "255.255.0.0");
    EXPECT_EQ(applied.gateway(), "10.1.0.1");
    EXPECT_EQ(applied.dhcp(), 1);
    // Camera 0 keeps its starting address, so only the camera whose record was sent applied it.
    EXPECT_EQ(camera(0).record.ip(), "127.0.1.1");  // other cameras untouched
}

// expected is the return code of NetLib_UdpSetNetwork, and applied says whether the camera ended
// up with the new address.
struct AckCase {
    const char* name;
    void (*fault)(sim::UdpFaults&);
    int expected;
    bool applied;
    friend void PrintTo(const AckCase& c, std::ostream* os) { *os << c.name; }
};

class SetNetworkAnswers : public UdpExchangeTest, public ::testing::WithParamInterface<AckCase> {};

TEST_P(SetNetworkAnswers, OnlyAMatchingAcknowledgementCounts) {
    // The fault is set before startFleet, so the camera answers this way from its first datagram.
    m_fleet.withCamera(0, [](sim::Camera& c) { GetParam().fault(c.udpFaults); });
    startFleet(false);
    const DeviceInfo request = withNetwork(camera(0).record, "10.9.9.9");
    EXPECT_EQ(NetLib_UdpSetNetwork(kAdapter, request.bytes()), GetParam().expected);
    EXPECT_EQ(camera(0).record.ip() == "10.9.9.9", GetParam().applied);
    EXPECT_TRUE(toolPortFree());
}

// ShortAck, NoAck and LateAck show the camera can apply the change while the call still returns
// -1, because only a complete, matching, timely acknowledgement counts. RepeatedAck shows that
// extra copies of a good acknowledgement do not turn success into failure.
INSTANTIATE_TEST_SUITE_P(
    Faults, SetNetworkAnswers,
    ::testing::Values(
        AckCase{"Refused", [](sim::UdpFaults& f) { f.setNetworkResult = 1; }, -1, false},
        AckCase{"ShortAck", [](sim::UdpFaults& f) { f.shortSetNetworkAck = true; }, -1, true},
        AckCase{"NoAck", [](sim::UdpFaults& f) { f.noSetNetworkAck = true; }, -1, true},
        AckCase{"Silent", [](sim::UdpFaults& f) { f.silent = true; }, -1, false},
        AckCase{"LateAck",
                [](sim::UdpFaults& f) { f.answerDelay = std::chrono::milliseconds(600); }, -1,
                true},
        AckCase{"RepeatedAck", [](sim::UdpFaults& f) { f.repeat = 3; }, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetNetworkPeer, OnlyTheFirstDatagramIsExamined) {
    // A wrong answer followed by a right one still fails: no second read.
    UdpPeer peer([](const UdpPeer::Bytes&) {
        // The first reply carries a command other than the acknowledgement, and the right
        // acknowledgement comes second.
        return std::vector<UdpPeer::Bytes>{header(0x0853, 0, 0), header(udp::kSetNetworkAck, 0, 0)};
    });
    ASSERT_TRUE(peer.bound());
    EXPECT_EQ(NetLib_UdpSetNetwork("127.0.0.1", DeviceInfo().bytes()), -1);
}

TEST_F(UdpExchangeTest, CommandsAreSentOnceAndApplied) {
    startFleet(false);
    DeviceInfo serial = camera(2).record;
    serial.setRawText(DeviceInfo::kSerial, "SN-NEW-0042");
    EXPECT_EQ(NetLib_UdpCommand(kAdapter, udp::kSetSerial, serial.bytes()), 0);

    DeviceInfo time = camera(2).record;
    const std::int32_t clock[6] = {2026, 12, 31, 23, 59, 58};
    // Writes the six clock values as 4-byte integers starting at the version field's offset; for
    // example, the minute 59 (i = 4) lands 16 bytes in.
    for (int i = 0; i < 6; ++i) time.writeInt(DeviceInfo::kVersion.offset + 4 * i, clock[i]);
    EXPECT_EQ(NetLib_UdpCommand(kAdapter, udp::kSetTime, time.bytes()), 0);
    EXPECT_EQ(NetLib_UdpCommand(kAdapter, udp::kReboot, camera(2).record.bytes()), 0);

    // Waits until camera 2 has logged all three datagrams. Checking the size for exactly 3 also
    // shows each command was sent once.
    ASSERT_TRUE(waitFor([&] { return responder().log(2).size() == 3; }));
    const auto log = responder().log(2);
    EXPECT_EQ(log[0].cmd(), udp::kSetSerial);
    EXPECT_EQ(log[1].record(), time);
    // 488 bytes is the header plus the 472 record bytes it declares.
    EXPECT_EQ(log[2].datagram.size(), 488u);
    EXPECT_EQ(PacketHeader::decode(log[2].datagram.data()),
              PacketHeader::decode(header(udp::kReboot, 472, 0).data()));
    EXPECT_EQ(camera(2).record.serial(), "SN-NEW-0042");
    EXPECT_EQ(camera(2).clock, (std::array<std::int32_t, 6>{2026, 12, 31, 23, 59, 58}));
    EXPECT_TRUE(toolPortFree());
}

// holdPort makes the test occupy the tool's port itself before the operations try to bind it.
struct BindCase {
    const char* name;
    const char* address;
    bool holdPort;
    friend void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }
};

class BindFailure : public ::testing::TestWithParam<BindCase> {};

// Three ways binding can fail. Each record operation writes one line to stdout and one errno line
// to stderr, and the JSON operations fail with no output.
TEST_P(BindFailure, RecordOperationsReportOnBothStreamsAndJsonStaysQuiet) {
    ToolSocket holder;
    if (GetParam().holdPort) holder = openToolSocket("127.0.0.1");
    setLocalAddress(GetParam().address);
    // A zero-filled record is enough, since every call fails before anything is sent.
    const DeviceRecordBytes record{};

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(NetLib_UdpSetNetwork(GetParam().address, record), -1);
    EXPECT_EQ(NetLib_UdpCommand(GetParam().address, udp::kReboot, record), -1);
    EXPECT_FALSE(NetLib_UdpGetJson("00:12:31:00:00:01"));
    EXPECT_FALSE(NetLib_UdpSetJson("{}", "00:12:31:00:00:01"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "recv bind fail\nrecv bind fail\n");
    const std::string reason =
        GetParam().holdPort ? std::strerror(EADDRINUSE) : std::strerror(EADDRNOTAVAIL);
    EXPECT_EQ(err, "bind fail: " + reason + "\nbind fail: " + reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, BindFailure,
                         ::testing::Values(BindCase{"PortInUse", "127.0.0.1", true},
                                           BindCase{"ForeignAddress", "10.9.8.7", false},
                                           BindCase{"NoAdapter", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class JsonExchangeTest : public UdpExchangeTest {};

TEST_F(JsonExchangeTest, GetJsonSendsEightyBytesAndReturnsTheText) {
    m_fleet.withCamera(1, [](sim::Camera& c) { c.json = R"({"osd":{"time":1},"name":"门口"})"; });
    startFleet(false);
    const std::string mac = camera(1).record.mac();
    const auto text = NetLib_UdpGetJson(mac);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"osd":{"time":1},"name":"门口"})");

    const auto log = responder().log(1);
    ASSERT_EQ(log.size(), 1u);
    // The expected request is 80 bytes: command at offset 0, the JSON marker at 16, the MAC text
    // from 20, and zeros everywhere else.
    std::vector<std::uint8_t> expected(80, 0);
    writeLe32(expected.data(), udp::kGetJson);
    writeLe32(expected.data() + 16, udp::kJsonMarker);
    std::memcpy(expected.data() + 20, mac.data(), mac.size());
    EXPECT_EQ(log[0].datagram, expected);
    EXPECT_TRUE(toolPortFree());
}

TEST_F(JsonExchangeTest, SetJsonSendsTheTextWithItsChecksumAndReturnsTheMergedAnswer) {
    m_fleet.withCamera(0, [](sim::Camera& c) { c.json = R"({"a":1,"osd":{"time":1,"date":0}})"; });
    startFleet(false);
    const std::string update = R"({"osd":{"date":1},"b":"x"})";
    const auto answer = NetLib_UdpSetJson(update, camera(0).record.mac());
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, R"({"a":1,"b":"x","osd":{"date":1,"time":1}})");

    const auto log = responder().log(0);
    ASSERT_EQ(log.size(), 1u);
    const auto& d = log[0].datagram;
    // The 80-byte block is followed by the text itself with no terminator.
    ASSERT_EQ(d.size(), 80 + update.size());
    EXPECT_EQ(PacketHeader::decode(d.data()),
              PacketHeader::decode(header(udp::kSetJson, 0, 0).data()));
    EXPECT_EQ(readLe32(d.data() + 16), udp::kJsonMarker);
    // The block carries the text length at 44 and its checksum at 48, and bytes 52 to 79 stay
    // zero.
    EXPECT_EQ(readLe32(d.data() + 44), update.size());
    EXPECT_EQ(readLe32(d.data() + 48), jsonChecksum(update));
    for (std::size_t i = 52; i < 80; ++i) EXPECT_EQ(d[i], 0) << i;
    EXPECT_EQ(log[0].jsonText(), update);
}

TEST_F(JsonExchangeTest, LongTextsCrossPieceBoundariesBothWays) {
    // The simulator checks and computes the checksum bit by bit, so a piece-chaining
    // mistake on either side shows here.
    std::string big = R"({"blob":")" + std::string(9000, 'q') + R"("})";
    // The text is 9 + 9000 + 2 = 9011 bytes, long enough to be sent and returned in several
    // pieces.
    startFleet(false);
    const auto answer = NetLib_UdpSetJson(big, camera(2).record.mac());
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, big);
    EXPECT_EQ(NetLib_UdpGetJson(camera(2).record.mac()), big);
}

TEST_F(JsonExchangeTest, WrongChecksumFailsTheWriteButNotTheRead) {
    m_fleet.withCamera(0, [](sim::Camera& c) {
        c.json = R"({"k":2})";
        c.udpFaults.badJsonChecksum = true;
    });
    startFleet(false);
    const std::string mac = camera(0).record.mac();
    EXPECT_FALSE(NetLib_UdpSetJson(R"({"k":3})", mac));
    // The camera stored the new text although the write reported failure, so a failed SetJson does
    // not prove the device is unchanged.
    EXPECT_EQ(NetLib_UdpGetJson(mac), R"({"k":3})");
    EXPECT_TRUE(toolPortFree());
}

// Empty views may carry no data pointer at all; building the request must not touch it.
TEST_F(JsonExchangeTest, EmptyTextAndEmptyMacAreSentWithoutTouchingTheirBytes) {
    m_fleet.withCamera(0, [](sim::Camera& c) { c.udpFaults.jsonSilent = true; });
    startFleet(false);
    EXPECT_FALSE(NetLib_UdpSetJson(std::string_view{}, std::string_view{}));
    EXPECT_FALSE(NetLib_UdpGetJson(std::string_view{}));
    EXPECT_TRUE(toolPortFree());
}

TEST_F(JsonExchangeTest, NoAnswerOrUnknownMacGivesNull) {
    m_fleet.withCamera(0, [](sim::Camera& c) { c.udpFaults.jsonSilent = true; });
    startFleet(false);
    EXPECT_FALSE(NetLib_UdpGetJson(camera(0).record.mac()));
    // A MAC no camera has gets no answer, so the write also yields null.
    EXPECT_FALSE(NetLib_UdpSetJson("{}", "00:00:00:00:00:00"));
    EXPECT_TRUE(toolPortFree());
}

TEST_F(JsonExchangeTest, WildcardLocalAddressStillWorks) {
    startFleet(false);
    // Binding to the wildcard address still reaches camera 1, which answers with its default text
    // {}.
    setLocalAddress("0.0.0.0");
    EXPECT_EQ(NetLib_UdpGetJson(camera(1).record.mac()), "{}");
}

namespace {

// Builds a GetJson reply: the header length at 8 is 64 plus the text bytes, the announced length
// is at 44, the checksum at 48, and datagramText bytes of text start at 80, zero padded. For
// example, datagramText 7 gives an 87-byte datagram that declares 71.
UdpPeer::Bytes jsonReply(const std::string& text, std::uint32_t announced, std::uint32_t checksum,
                         std::size_t datagramText) {
    UdpPeer::Bytes reply(80 + datagramText, 0);
    writeLe32(reply.data(), udp::kGetJson);
    writeLe32(reply.data() + 8, static_cast<std::uint32_t>(64 + datagramText));
    writeLe32(reply.data() + 44, announced);
    writeLe32(reply.data() + 48, checksum);
    std::memcpy(reply.data() + 80, text.data(), std::min(text.size(), datagramText));
    return reply;
}

}  // namespace

TEST(JsonReplyBounds, TextStopsAtNulAndAtTheDatagram) {
    // 12 bytes: a 7-byte object, a NUL, then four bytes of junk.
    const std::string withNul("{\"a\":1}\0junk", 12);
    std::vector<UdpPeer::Bytes> replies = {
        jsonReply(withNul, 12, jsonChecksum(withNul), 12),        // cut at the NUL
        jsonReply("{\"a\":2}", 100000, 0, 7),                     // length past the datagram
        jsonReply("{\"a\":3}", 7, jsonChecksum("{\"a\":3}"), 7),  // checksum good
    };
    std::size_t next = 0;
    // Each request takes the next scripted reply in order, and at() throws if a request comes
    // after the list is used up.
    UdpPeer peer(
        [&](const UdpPeer::Bytes&) { return std::vector<UdpPeer::Bytes>{replies.at(next++)}; });
    ASSERT_TRUE(peer.bound());
    setLocalAddress("127.0.0.1");
    EXPECT_EQ(NetLib_UdpGetJson("m"), "{\"a\":1}");
    // A read accepts a zero checksum and an announced length of 100000, keeping only the 7 text
    // bytes the datagram holds.
    EXPECT_EQ(NetLib_UdpGetJson("m"), "{\"a\":2}");
    EXPECT_EQ(NetLib_UdpSetJson("{}", "m"), "{\"a\":3}");
}

TEST(JsonReplyBounds, MalformedRepliesAreRefused) {
    std::vector<UdpPeer::Bytes> replies = {
        jsonReply("{}", 100000, jsonChecksum("{}"), 2),  // write: text runs past the datagram
        header(udp::kGetJson, 0, 0),                     // no JSON block at all
        [] {
            // One byte too many: the header declares 64 + 2 = 66 data bytes, 16 + 66 = 82 in all,
            // but the datagram has 83.
            auto r = jsonReply("{}", 2, 0, 2);
            r.push_back(0);
            return r;
        }(),  // size mismatch
    };
    std::size_t next = 0;
    UdpPeer peer(
        [&](const UdpPeer::Bytes&) { return std::vector<UdpPeer::Bytes>{replies.at(next++)}; });
    ASSERT_TRUE(peer.bound());
    setLocalAddress("127.0.0.1");
    EXPECT_FALSE(NetLib_UdpSetJson("{}", "m"));
    EXPECT_FALSE(NetLib_UdpGetJson("m"));
    EXPECT_FALSE(NetLib_UdpGetJson("m"));
}

TEST_F(UdpExchangeTest, EachCameraAnswersFromItsOwnAddress) {
    startFleet(false);
    // Opens the tool's socket directly and broadcasts a bare search header, so the replies' sender
    // addresses can be read.
    const ToolSocket socket = openToolSocket(kAdapter);
    ASSERT_TRUE(socket);
    PacketHeader request;
    request.cmd = udp::kSearch;
    const auto bytes = request.encode();
    ASSERT_TRUE(broadcastDatagram(socket, bytes.data(), bytes.size()));
    std::set<std::string> sources;
    // Reads until three distinct senders have been seen, or until two seconds pass without a
    // datagram.
    while (sources.size() < 3 &&
           net::waitReadable(socket.fd(), std::chrono::seconds(2)) == net::WaitResult::Ready) {
        std::uint8_t buffer[600];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ASSERT_EQ(::recvfrom(socket.fd(), buffer, sizeof buffer, 0,
                             reinterpret_cast<sockaddr*>(&from), &length),
                  488);
        sources.insert(net::addressText(from.sin_addr));
    }
    EXPECT_EQ(sources, (std::set<std::string>{"127.0.1.1", "127.0.1.2", "127.0.1.3"}));
}
