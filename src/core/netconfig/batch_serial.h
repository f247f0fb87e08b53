#pragma once

#include <cstdint>
#include <optional>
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
    std::int64_t number = 1;  // may exceed the 32-bit range; such starts are refused
    std::int32_t width = 3;
    bool operator==(const SerialStart&) const = default;
};

inline constexpr std::int64_t kMaxSerialNumber = 2147483647;

// The trailing digit run gives number and width; digits only means no prefix, no digits at the
// end means number 1 without padding, and an empty text means 001, 002, ...
SerialStart splitSerialStart(std::string_view text);

// Writes prefix + number (start number + row index) into column 6 of every row. Refuses, with
// a message and no preview, when a number passes 2147483647 or a text does not fit the serial
// field. True when the preview was written.
bool previewSerialNumbers(SelectedRows& rows, Prompter& prompter, std::string_view startText);

// Sends each row's column-6 text as its new serial number and writes "成功" into column 7.
// Checks every text first: if one does not fit, nothing is sent and the message says why.
// nullopt when refused; otherwise the sent rows count as succeeded and the rows without a
// device record as skipped.
std::optional<RowCounts> applySerialNumbers(SelectedRows& rows, Prompter& prompter,
                                            RecordSender& sender,
                                            const std::string& adapterAddress);

}  // namespace tandrel
