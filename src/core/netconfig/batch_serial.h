#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/netconfig/device_requests.h"
#include "core/prompter.h"
#include "core/row_counts.h"
#include "core/selected_rows.h"

namespace tandrel {

// A start text cut into prefix, start number and zero-padded width (0: no padding).
struct SerialStart {
    std::string prefix;
    std::int32_t number = 1;
    std::int32_t width = 3;
    bool operator==(const SerialStart&) const = default;
};

inline constexpr std::int64_t kMaxSerialNumber = 2147483647;

// The trailing digit run gives number and width; digits only means no prefix, no digits at the
// end means number 1 without padding, and an empty text means 001, 002, ... A digit run whose
// value passes 2147483647 reads as 2147483647.
SerialStart splitSerialStart(std::string_view text);

// Writes prefix + number (start number + row index) into column 6 of every row. A row whose
// number would pass 2147483647 gets no preview, and the apply leaves its device alone. An empty
// start gives 001, 002, ... (never an empty serial). Refuses, with a message and no preview, a
// text that does not fit the serial field. True when the preview was written.
bool previewSerialNumbers(SelectedRows& rows, Prompter& prompter, std::string_view startText);

// Sends each row's column-6 text as its new serial number and writes "已发送（未确认）" into column
// 7 (nothing acknowledges it); a row without a preview text shows "未设置" and is not sent. Checks
// every text first: if one does not fit, nothing is sent and the message says why. nullopt when
// refused; otherwise the sent rows count as succeeded, the rows without a device record or a
// preview as skipped. A stop request ends the run before its next row.
std::optional<RowCounts> applySerialNumbers(SelectedRows& rows, Prompter& prompter,
                                            RecordSender& sender, const std::string& adapterAddress,
                                            std::stop_token stop = {});

}  // namespace tandrel
