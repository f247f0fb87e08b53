#include "core/netconfig/single_device.h"

#include "core/text_helpers.h"
#include "protocol/codes.h"
#include "protocol/device_adapters.h"

namespace tandrel {
SingleIpResult confirmSingleIpChange(SelectedRows& rows, AddressProbe& probe, Prompter& prompter,
                                     RecordSender& sender, std::uint32_t newIp,
                                     const NetworkSettings& settings,
                                     const std::string& adapterAddress) {
    if (!isAcceptableNewIp(newIp)) return SingleIpResult::BadAddress;
    if (rows.rowCount() != 1) return SingleIpResult::NotOneRow;
    rows.setCellText(0, kColumnPreview, IpToText(newIp));

    rows.clearResultColumns(false);
    probe.clearCache();
    DeviceInfo record;
    if (!rows.findSelectedDevice(0, record)) return SingleIpResult::NoRecord;
    const std::string newText = rows.cellText(0, kColumnPreview);
    const std::string currentText = rows.cellText(0, kColumnIp);
    if (!fillSetIpRequest(record, newText, settings)) return SingleIpResult::NoRecord;

    probe.useAdapter(adapterForDevice(adapterAddress, record.rawText(DeviceInfo::kMac)));
    const bool conflict = newText != currentText && probe.inUse(newIp);
    if (conflict) {
        bool remember = false;  // the remember box has no meaning for a single device
        if (!prompter.askIpConflict(currentText, newText, remember)) {
            rows.setCellText(0, kColumnStatus, kStatusNotSet);
            return SingleIpResult::Declined;
        }
    }
    sender.setNetwork(adapterAddress, record);
    rows.setCellText(0, kColumnStatus, conflict ? kStatusSuccessDespiteConflict : kStatusSuccess);
    return SingleIpResult::Sent;
}

SingleSerialResult confirmSingleSerialChange(SelectedRows& rows, Prompter& prompter,
                                             RecordSender& sender, const std::string& newSerial,
                                             const std::string& adapterAddress) {
    if (newSerial.empty()) {
        prompter.message(kEmptySerialMessage);
        return SingleSerialResult::Empty;
    }
    if (!serialFits(newSerial)) {
        prompter.message(serialTooLongMessage(newSerial));
        return SingleSerialResult::TooLong;
    }
    rows.clearResultColumns(false);
    DeviceInfo record;
    if (rows.rowCount() < 1 || !rows.findSelectedDevice(0, record)) {
        if (rows.rowCount() > 0) rows.setCellText(0, kColumnStatus, kStatusFailed);
        return SingleSerialResult::NoRecord;
    }
    rows.setCellText(0, kColumnPreview, newSerial);
    record.setText(DeviceInfo::kSerial, newSerial);
    sender.command(adapterAddress, udp::kSetSerial, record);
    rows.setCellText(0, kColumnStatus, kStatusSuccess);
    return SingleSerialResult::Sent;
}

}  // namespace tandrel
