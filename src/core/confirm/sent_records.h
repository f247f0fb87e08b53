#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/confirm/confirm_search.h"
#include "core/netconfig/device_requests.h"
#include "core/selected_rows.h"

namespace tandrel {

// A RecordSender that passes every request on and keeps what was sent, so that the rows of
// the run can be confirmed by a second search afterwards.
class SentRecords final : public RecordSender {
  public:
    explicit SentRecords(RecordSender& inner) : m_inner(inner) {}

    SetNetworkAnswer setNetwork(const std::string& adapterAddress,
                                const DeviceInfo& record) override;
    int command(const std::string& adapterAddress, std::uint32_t cmd,
                const DeviceInfo& record) override;

    // Each row whose device was sent a network change or a serial number, with what the
    // second search must show. A record goes to the first row with its MAC not yet taken by
    // an earlier record; the row's own record gives the values before the run.
    std::vector<ConfirmRow> sentRows(const SelectedRows& rows) const;

  private:
    struct Sent {
        std::uint32_t cmd = 0;
        DeviceInfo record;
    };

    RecordSender& m_inner;
    mutable std::mutex m_mutex;
    std::vector<Sent> m_sent;
};

}  // namespace tandrel
