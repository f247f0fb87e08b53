/*
 * Checks and builds the records a network run sends, and turns a set-network answer into a row
 * status. Operations get a RecordSender; the process-wide one built here hands each record's bytes
 * to the UDP library, and another sender can take its place.
 */
#include "core/netconfig/device_requests.h"

#include "core/composed_texts.h"
#include "core/text_format.h"

#include "core/text_helpers.h"
#include "protocol/netlib_udp.h"
#include "protocol/text_codec.h"

namespace tandrel {
namespace {

class NetworkRecordSender final : public RecordSender {
  public:
    SetNetworkAnswer setNetwork(const std::string& adapterAddress,
                                const DeviceInfo& record) override {
        return udpSetNetworkAnswer(adapterAddress, record.bytes());
    }
    int command(const std::string& adapterAddress, std::uint32_t cmd,
                const DeviceInfo& record) override {
        return NetLib_UdpCommand(adapterAddress, cmd, record.bytes());
    }
};

}  // namespace

bool isAcceptableNewIp(std::uint32_t address) {
    return address != 0xFFFFFFFFu && ((address >> 24) != 0 || (address & 0xFF) != 0);
}

bool fillSetIpRequest(DeviceInfo& record, const std::string& newIp,
                      const NetworkSettings& settings) {
    // Works on a copy, so a refused IP text leaves the caller's record exactly as it was; only the
    // IP write can refuse.
    DeviceInfo request = record;
    if (!request.setText(DeviceInfo::kIp, newIp)) return false;
    request.setText(DeviceInfo::kGateway, IpToText(settings.gateway));
    request.setText(DeviceInfo::kNetmask, IpToText(settings.netmask));
    request.setDhcp(settings.dhcp ? 1 : 0);
    record = request;
    return true;
}

// The limit counts GBK bytes, not UTF-8 ones, because the text is measured after conversion to
// GBK.
bool serialFits(std::string_view utf8) {
    return utf8ToGbk(utf8).size() <= kMaxSerialBytes;
}

UiText serialTooLongMessage(std::string_view utf8) {
    return UiText(composed::kSerialTooLong, {std::string(utf8), std::to_string(kMaxSerialBytes)});
}

RowStatus setNetworkStatus(SetNetworkAnswer answer, const char* successText) {
    switch (answer) {
        case SetNetworkAnswer::Acknowledged:
            return RowStatus::succeeded(successText);
        case SetNetworkAnswer::Refused:
            return RowStatus::failed(kStatusDeviceRefused);
        case SetNetworkAnswer::NoAnswer:
            // NoAnswer breaks out of the switch, so it reaches the sent-without-answer status
            // below, as does any value outside the three cases.
            break;
    }
    return RowStatus::failed(kStatusSentNoAnswer);
}

// A function-local static: one sender for the whole process, built on first use.
RecordSender& networkRecordSender() {
    static NetworkRecordSender sender;
    return sender;
}

}  // namespace tandrel
