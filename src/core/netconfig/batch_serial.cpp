/*
 * Turns one start text into a serial number per row and sends them. splitSerialStart splits off
 * the text's trailing digit run, previewSerialNumbers counts up from it into each row's preview,
 * and applySerialNumbers later reads those previews back through a RunRows snapshot and sends each
 * as its device's serial. Apply sends only what a preview left, so the preview must run first.
 */
#include "core/netconfig/batch_serial.h"

#include <algorithm>
#include <vector>

#include "core/confirm/confirm_rows.h"
#include "core/run_rows.h"
#include "core/text_helpers.h"
#include "protocol/codes.h"

namespace tandrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal value of a digit run as a signed 32-bit number: a larger value reads as the largest.
std::int32_t digitValue(std::string_view digits) {
    // The 64-bit sum is checked after each digit, so it never overflows: "99999999999" stops early
    // and reads as kMaxSerialNumber.
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kMaxSerialNumber) return static_cast<std::int32_t>(kMaxSerialNumber);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

SerialStart splitSerialStart(std::string_view text) {
    // An empty start counts from 1 with width 3 and no prefix.
    if (text.empty()) return {"", 1, 3};
    std::size_t digitsBegin = text.size();
    while (digitsBegin > 0 && isDigit(text[digitsBegin - 1])) --digitsBegin;
    const std::string_view digits = text.substr(digitsBegin);
    // Text without trailing digits becomes the whole prefix, counting from 1 with width 0.
    if (digits.empty()) return {std::string(text), 1, 0};
    // The cap keeps the cast to a 32-bit width from wrapping; the preview then refuses any width
    // above kMaxSerialBytes.
    const auto width = static_cast<std::int32_t>(std::min<std::size_t>(digits.size(), 1 << 20));
    // For example "SN0098" gives prefix "SN", number 98 and width 4.
    return {std::string(text.substr(0, digitsBegin)), digitValue(digits), width};
}

bool previewSerialNumbers(SelectedRows& rows, Prompter& prompter, std::string_view startText) {
    rows.clearResultColumns(true);
    const SerialStart start = splitSerialStart(startText);
    const int count = rows.rowCount();
    std::vector<std::string> texts;
    for (int row = 0; row < count; ++row) {
        // A width past the field cannot fit; checking it first keeps the formatting bounded.
        if (static_cast<std::size_t>(start.width) > kMaxSerialBytes) {
            prompter.message(serialTooLongMessage(startText));
            return false;
        }
        // Summed in 64 bits, so a start at kMaxSerialNumber plus a row cannot overflow.
        const std::int64_t number = std::int64_t{start.number} + row;
        if (number > kMaxSerialNumber) {
            texts.emplace_back();  // no number for this row, so no preview and nothing sent
            continue;
        }
        std::string text =
            start.prefix + FormatNumber(static_cast<std::int32_t>(number), start.width);
        if (!serialFits(text)) {
            prompter.message(serialTooLongMessage(text));
            return false;
        }
        texts.push_back(std::move(text));
    }
    // Previews are written only once every row's text fits, so a refused preview leaves all rows
    // blank.
    for (int row = 0; row < count; ++row)
        rows.setPreview(row, UiText::verbatim(texts[static_cast<std::size_t>(row)]));
    return true;
}

std::optional<RowCounts> applySerialNumbers(SelectedRows& liveRows, Prompter& prompter,
                                            RecordSender& sender, const std::string& adapterAddress,
                                            std::stop_token stop) {
    RunRows rows(liveRows);
    // Every preview is checked before anything is sent: one that does not fit ends the apply with
    // nothing sent, nothing cleared and no counts.
    for (int row = 0; row < rows.rowCount(); ++row) {
        const std::string text = rows.preview(row).value();
        if (!serialFits(text)) {
            prompter.message(serialTooLongMessage(text));
            return std::nullopt;
        }
    }
    rows.clearResultColumns(false);
    RowCounts counts;
    for (int row = 0; row < rows.rowCount() && !stop.stop_requested(); ++row) {
        const std::optional<FoundDevice> device = rows.device(row);
        if (!device) {
            // A row without a device record gets no status but is counted.
            counts.add(RowOutcome::Skipped);
            continue;
        }
        const std::string text = rows.preview(row).value();
        // An empty text would erase the device's serial number.
        if (text.empty()) {
            rows.setStatus(row, RowStatus::skipped(kStatusNotSet));
            counts.add(RowOutcome::Skipped);
            continue;
        }
        DeviceInfo record = device->info;
        record.setText(DeviceInfo::kSerial, text);
        sender.command(adapterAddressOf(*device, adapterAddress), udp::kSetSerial, record);
        // Nothing acknowledges a serial number: only a second search can confirm it.
        rows.setStatus(row, sentUnconfirmedStatus());
        // Counted as succeeded once sent, although the device has not confirmed it.
        counts.add(RowOutcome::Succeeded);
    }
    return counts;
}

}  // namespace tandrel
