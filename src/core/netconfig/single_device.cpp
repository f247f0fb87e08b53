/*
 * Sends a new address or serial number to the one selected device. It checks the input, writes the
 * preview and the row status, and asks about an address conflict. The probe, prompter and sender
 * are passed in, so the same steps run against the network or against substitutes.
 */
#include "core/netconfig/single_device.h"

#include "core/confirm/confirm_rows.h"
#include "core/text_helpers.h"
#include "protocol/codes.h"

namespace tandrel {
SingleIpResult confirmSingleIpChange(SelectedRows& rows, AddressProbe& probe, Prompter& prompter,
                                     RecordSender& sender, std::uint32_t newIp,
                                     const NetworkSettings& settings,
                                     const std::string& adapterAddress) {
    // The address is checked before the row count, so a bad address is reported whatever the
    // selection.
    if (!isAcceptableNewIp(newIp)) return SingleIpResult::BadAddress;
    if (rows.rowCount() != 1) return SingleIpResult::NotOneRow;
    const std::string newText = IpToText(newIp);
    rows.setPreview(0, UiText::verbatim(newText));

    rows.clearResultColumns(false);
    // Forgets earlier results so the conflict check below sends a fresh probe.
    probe.clearCache();
    const std::optional<FoundDevice> device = rows.device(0);
    if (!device) return SingleIpResult::NoRecord;
    DeviceInfo record = device->info;
    const std::string currentText = record.ip();
    if (!fillSetIpRequest(record, newText, settings)) return SingleIpResult::NoRecord;

    const std::string adapter = adapterAddressOf(*device, adapterAddress);
    probe.useAdapter(adapter);
    // A device kept at its present address is not probed, so it never conflicts with itself.
    const bool conflict = newText != currentText && probe.inUse(newIp);
    if (conflict) {
        bool remember = false;  // the remember box has no meaning for a single device
        if (!prompter.askIpConflict(currentText, newText, remember)) {
            // A declined conflict leaves the row skipped and sends nothing.
            rows.setStatus(0, RowStatus::skipped(kStatusNotSet));
            return SingleIpResult::Declined;
        }
    }
    // An accepted conflict changes only the success text; a refusal or a missing answer still
    // fails the row.
    rows.setStatus(0, setNetworkStatus(sender.setNetwork(adapter, record),
                                       conflict ? kStatusSuccessDespiteConflict : kStatusSuccess));
    return SingleIpResult::Sent;
}

SingleSerialResult confirmSingleSerialChange(SelectedRows& rows, Prompter& prompter,
                                             RecordSender& sender, const std::string& newSerial,
                                             const std::string& adapterAddress) {
    // The empty and length checks come before any row is touched, so a refused serial leaves the
    // table as it was.
    if (newSerial.empty()) {
        prompter.message(kEmptySerialMessage);
        return SingleSerialResult::Empty;
    }
    if (!serialFits(newSerial)) {
        prompter.message(serialTooLongMessage(newSerial));
        return SingleSerialResult::TooLong;
    }
    rows.clearResultColumns(false);
    const std::optional<FoundDevice> device = rows.rowCount() > 0 ? rows.device(0) : std::nullopt;
    if (!device) {
        // A row without a device record is marked failed; with no rows there is nothing to mark.
        if (rows.rowCount() > 0) rows.setStatus(0, RowStatus::failed(kStatusFailed));
        return SingleSerialResult::NoRecord;
    }
    rows.setPreview(0, UiText::verbatim(newSerial));
    DeviceInfo record = device->info;
    record.setText(DeviceInfo::kSerial, newSerial);
    sender.command(adapterAddressOf(*device, adapterAddress), udp::kSetSerial, record);
    // Nothing acknowledges a serial number: only a second search can confirm it.
    rows.setStatus(0, sentUnconfirmedStatus());
    return SingleSerialResult::Sent;
}

}  // namespace tandrel
