/*
 * Wraps another sender. Each request is recorded under the mutex before it is passed to the inner
 * sender, so the record exists whatever the send returns. Afterwards sentRows pairs the recorded
 * requests with the selected list's rows to build what the confirming search must show.
 */
#include "core/confirm/sent_records.h"

#include <algorithm>

#include "protocol/codes.h"

namespace tandrel {

SetNetworkAnswer SentRecords::setNetwork(const std::string& adapterAddress,
                                         const DeviceInfo& record) {
    {
        std::lock_guard lock(m_mutex);
        m_sent.push_back({udp::kSetNetwork, record});
    }
    // The lock is released before the send, so one slow exchange does not hold up concurrent
    // requests.
    return m_inner.setNetwork(adapterAddress, record);
}

int SentRecords::command(const std::string& adapterAddress, std::uint32_t cmd,
                         const DeviceInfo& record) {
    {
        std::lock_guard lock(m_mutex);
        m_sent.push_back({cmd, record});
    }
    return m_inner.command(adapterAddress, cmd, record);
}

std::vector<ConfirmRow> SentRecords::sentRows(const SelectedRows& rows) const {
    std::lock_guard lock(m_mutex);
    std::vector<ConfirmRow> confirmRows;
    // One flag per row, so a row serves at most one recorded request; a negative row count gives
    // an empty vector.
    std::vector<bool> taken(static_cast<std::size_t>(std::max(rows.rowCount(), 0)), false);
    for (const Sent& sent : m_sent) {
        for (int row = 0; row < rows.rowCount(); ++row) {
            const auto device = rows.device(row);
            if (taken[row] || !device || !sameMac(device->info.mac(), sent.record.mac())) continue;
            taken[row] = true;
            // Any command other than set-network and set-serial, such as a reboot, only requires
            // the device to answer again.
            confirmRows.push_back({row, sent.cmd == udp::kSetNetwork
                                            ? expectNetwork(device->info, sent.record)
                                        : sent.cmd == udp::kSetSerial
                                            ? expectSerial(device->info, sent.record.serial())
                                            : expectAnswer(device->info)});
            break;
        }
    }
    // Sorted by row, so the result follows list order rather than send order.
    std::sort(confirmRows.begin(), confirmRows.end(),
              [](const ConfirmRow& a, const ConfirmRow& b) { return a.row < b.row; });
    return confirmRows;
}

}  // namespace tandrel
