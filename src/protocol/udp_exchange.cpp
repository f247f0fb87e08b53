/*
 * Builds UDP datagrams for devices on the local network and exchanges them. Set-network and plain
 * command requests carry a device record, while JSON get and set requests are addressed by a MAC
 * text. Each operation opens a tool socket on an adapter address and broadcasts one datagram. All
 * but the plain command then read a single reply whose size must agree with its header.
 * jsonReplyText parses JSON answers, and the one-argument JSON calls use localAddress() as the
 * adapter.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "protocol/codes.h"
#include "protocol/device_info.h"
#include "protocol/netlib_udp.h"
#include "protocol/packet_header.h"
#include "protocol/udp_socket.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;

constexpr auto kSetNetworkWait = 200ms;
constexpr auto kJsonWait = 2300ms;

// The set-network and command operations report a failed bind on both standard streams.
void reportBindFailure() {
    // The error text is taken before any output, since the stdio calls below may change the error
    // state.
    const std::string reason = net::lastErrorText();
    std::fputs("recv bind fail\n", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "bind fail: %s\n", reason.c_str());
}

std::vector<std::uint8_t> recordDatagram(std::uint32_t cmd, const DeviceRecordBytes& record) {
    // The header carries the given cmd and the fixed record size as dataLen, followed by the
    // record bytes.
    std::vector<std::uint8_t> datagram(kHeaderSize + kDeviceInfoSize);
    PacketHeader header;
    header.cmd = cmd;
    header.dataLen = static_cast<std::uint32_t>(kDeviceInfoSize);
    header.encodeTo(datagram.data());
    std::memcpy(datagram.data() + kHeaderSize, record.data(), record.size());
    return datagram;
}

std::vector<std::uint8_t> jsonDatagram(std::uint32_t cmd, std::string_view mac,
                                       std::string_view json, std::uint32_t checksum) {
    // JSON block layout: a marker at 0, the MAC text at 4, the text length at 28 and the checksum
    // at 32, with the text itself following the block.
    std::vector<std::uint8_t> datagram(kHeaderSize + kJsonBlockSize + json.size());
    PacketHeader header;
    header.cmd = cmd;
    header.encodeTo(datagram.data());
    std::uint8_t* block = datagram.data() + kHeaderSize;
    writeLe32(block, udp::kJsonMarker);
    // std::copy rather than memcpy: an empty view may carry a null pointer.
    const std::size_t macLength = std::min(mac.size(), kJsonMacWidth - 1);
    std::copy_n(mac.begin(), macLength, block + 4);
    writeLe32(block + 28, static_cast<std::uint32_t>(json.size()));
    writeLe32(block + 32, checksum);
    std::copy(json.begin(), json.end(), block + kJsonBlockSize);
    return datagram;
}

// Waits for one datagram and checks that its size matches its header. The buffer's header
// bytes are zeroed first so a short datagram never passes on stale bytes.
std::optional<PacketHeader> receiveSized(const ToolSocket& socket, std::chrono::milliseconds wait,
                                         std::vector<std::uint8_t>& buffer, long& size) {
    if (net::waitReadable(socket.fd(), wait) != net::WaitResult::Ready) return std::nullopt;
    buffer.assign(kMessageBufferSize, 0);
    size = receiveDatagram(socket, buffer);
    // A receive error (-1) or anything shorter than a header counts as no answer.
    if (size < static_cast<long>(kHeaderSize)) return std::nullopt;
    const PacketHeader header = PacketHeader::decode(buffer.data());
    // The sum is widened to 64 bits so that a huge dataLen cannot wrap around into a match.
    if (static_cast<std::uint64_t>(header.dataLen) + kHeaderSize !=
        static_cast<std::uint64_t>(size))
        return std::nullopt;
    return header;
}

// One JSON exchange with the device `mac`: send the request, take the first answer whose size
// matches, and return its text (from payload offset 64 to the first NUL, bounded by the text-length
// field and the datagram). With verifyChecksum the reply's checksum field must match that text's
// bytes.
std::optional<std::string> jsonExchange(std::string_view adapterAddress,
                                        const std::vector<std::uint8_t>& request,
                                        bool verifyChecksum) {
    const ToolSocket socket = openToolSocket(adapterAddress);
    if (!socket) return std::nullopt;
    if (!broadcastDatagram(socket, request.data(), request.size())) return std::nullopt;
    std::vector<std::uint8_t> buffer;
    long size = 0;
    // Only the first datagram is read; if its size is wrong, the exchange ends without waiting for
    // another.
    if (!receiveSized(socket, kJsonWait, buffer, size)) return std::nullopt;
    return jsonReplyText(buffer.data(), static_cast<std::size_t>(size), verifyChecksum);
}

}  // namespace

std::optional<std::string> jsonReplyText(const std::uint8_t* datagram, std::size_t size,
                                         bool verifyChecksum) {
    constexpr std::size_t kTextOffset = kHeaderSize + kJsonBlockSize;
    if (size < kTextOffset) return std::nullopt;  // no JSON block at all
    const PacketHeader header = PacketHeader::decode(datagram);
    if (static_cast<std::uint64_t>(header.dataLen) + kHeaderSize != size) return std::nullopt;
    const std::uint8_t* block = datagram + kHeaderSize;
    // announced is the reply's text-length field, while available is how many bytes actually
    // follow the JSON block.
    const std::size_t announced = readLe32(block + 28);
    const std::size_t available = size - kTextOffset;
    const char* text = reinterpret_cast<const char*>(datagram + kTextOffset);
    if (verifyChecksum) {
        // With checksum checking, the announced text must fit in the datagram, and the checksum
        // covers exactly announced bytes, including any NULs.
        if (announced > available) return std::nullopt;  // text runs past the datagram
        if (jsonChecksum(std::string_view(text, announced)) != readLe32(block + 32))
            return std::nullopt;
    }
    const std::size_t bound = std::min(announced, available);
    // The text is cut at the first NUL within the shorter of the two lengths. For example, with
    // announced 10, available 6 and bytes "ab\0…", the result is "ab".
    return std::string(text, std::find(text, text + bound, '\0'));
}

namespace {

// The socket for a request carrying `record`, on the adapter that reaches its device.
ToolSocket openRecordSocket(std::string_view adapterAddress, const DeviceRecordBytes&) {
    // The record is not used; the socket depends only on the address.
    return openToolSocket(adapterAddress);
}

}  // namespace

SetNetworkAnswer udpSetNetworkAnswer(std::string_view adapterAddress,
                                     const DeviceRecordBytes& record) {
    const ToolSocket socket = openRecordSocket(adapterAddress, record);
    if (!socket) {
        reportBindFailure();
        return SetNetworkAnswer::NoAnswer;
    }
    const auto request = recordDatagram(udp::kSetNetwork, record);
    // The broadcast result is not checked; a failed send surfaces as NoAnswer once the wait runs
    // out.
    broadcastDatagram(socket, request.data(), request.size());
    std::vector<std::uint8_t> buffer;
    long size = 0;
    const auto reply = receiveSized(socket, kSetNetworkWait, buffer, size);
    // A reply with some other cmd counts as no answer, not as a refusal.
    if (!reply || reply->cmd != udp::kSetNetworkAck) return SetNetworkAnswer::NoAnswer;
    return reply->result == 0 ? SetNetworkAnswer::Acknowledged : SetNetworkAnswer::Refused;
}

int NetLib_UdpSetNetwork(std::string_view adapterAddress, const DeviceRecordBytes& record) {
    // Both Refused and NoAnswer map to kNetLibFailed.
    return udpSetNetworkAnswer(adapterAddress, record) == SetNetworkAnswer::Acknowledged
               ? kNetLibOk
               : kNetLibFailed;
}

int NetLib_UdpCommand(std::string_view adapterAddress, std::uint32_t cmd,
                      const DeviceRecordBytes& record) {
    const ToolSocket socket = openRecordSocket(adapterAddress, record);
    if (!socket) {
        reportBindFailure();
        return kNetLibFailed;
    }
    const auto request = recordDatagram(cmd, record);
    broadcastDatagram(socket, request.data(), request.size());
    // No reply is awaited and the broadcast result is ignored, so kNetLibOk means only that the
    // socket opened.
    return kNetLibOk;
}

std::optional<std::string> NetLib_UdpSetJson(std::string_view adapterAddress, std::string_view json,
                                             std::string_view mac) {
    // A set request carries the checksum of json, and the reply's checksum must match its own
    // text.
    return jsonExchange(adapterAddress, jsonDatagram(udp::kSetJson, mac, json, jsonChecksum(json)),
                        true);
}

std::optional<std::string> NetLib_UdpGetJson(std::string_view adapterAddress,
                                             std::string_view mac) {
    // A get request sends empty text with checksum 0, and the reply's checksum is not verified.
    return jsonExchange(adapterAddress, jsonDatagram(udp::kGetJson, mac, {}, 0), false);
}

std::optional<std::string> NetLib_UdpSetJson(std::string_view json, std::string_view mac) {
    // Uses localAddress() as the adapter address.
    return NetLib_UdpSetJson(localAddress(), json, mac);
}

std::optional<std::string> NetLib_UdpGetJson(std::string_view mac) {
    return NetLib_UdpGetJson(localAddress(), mac);
}

}  // namespace tandrel
