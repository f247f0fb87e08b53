#include "core/netconfig/batch_serial.h"

#include <algorithm>
#include <vector>

#include "core/run_rows.h"
#include "core/text_helpers.h"
#include "protocol/codes.h"

namespace tandrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal value of a digit run, saturating just past the 32-bit range.
std::int64_t digitValue(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kMaxSerialNumber) return kMaxSerialNumber + 1;
    }
    return value;
}

std::string numberTooLargeMessage() {
    return "SN号的数字部分超过" + std::to_string(kMaxSerialNumber) + "，未生成预览";
}

}  // namespace

SerialStart splitSerialStart(std::string_view text) {
    if (text.empty()) return {"", 1, 3};
    std::size_t digitsBegin = text.size();
    while (digitsBegin > 0 && isDigit(text[digitsBegin - 1])) --digitsBegin;
    const std::string_view digits = text.substr(digitsBegin);
    if (digits.empty()) return {std::string(text), 1, 0};
    const auto width = static_cast<std::int32_t>(std::min<std::size_t>(digits.size(), 1 << 20));
    return {std::string(text.substr(0, digitsBegin)), digitValue(digits), width};
}

bool previewSerialNumbers(SelectedRows& rows, Prompter& prompter, std::string_view startText) {
    rows.clearResultColumns(true);
    const SerialStart start = splitSerialStart(startText);
    const int count = rows.rowCount();
    if (count > 0 && start.number + count - 1 > kMaxSerialNumber) {
        prompter.message(numberTooLargeMessage());
        return false;
    }
    std::vector<std::string> texts;
    for (int row = 0; row < count; ++row) {
        // A width past the field cannot fit; checking it first keeps the formatting bounded.
        if (static_cast<std::size_t>(start.width) > kMaxSerialBytes) {
            prompter.message(serialTooLongMessage(startText));
            return false;
        }
        std::string text =
            start.prefix + FormatNumber(static_cast<std::int32_t>(start.number + row), start.width);
        if (!serialFits(text)) {
            prompter.message(serialTooLongMessage(text));
            return false;
        }
        texts.push_back(std::move(text));
    }
    for (int row = 0; row < count; ++row)
        rows.setCellText(row, kColumnPreview, texts[static_cast<std::size_t>(row)]);
    return true;
}

bool applySerialNumbers(SelectedRows& liveRows, Prompter& prompter, RecordSender& sender,
                        const std::string& adapterAddress) {
    RunRows rows(liveRows);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const std::string text = rows.cellText(row, kColumnPreview);
        if (!serialFits(text)) {
            prompter.message(serialTooLongMessage(text));
            return false;
        }
    }
    rows.clearResultColumns(false);
    for (int row = 0; row < rows.rowCount(); ++row) {
        DeviceInfo record;
        if (!rows.findSelectedDevice(row, record)) continue;
        record.setText(DeviceInfo::kSerial, rows.cellText(row, kColumnPreview));
        sender.command(adapterAddress, udp::kSetSerial, record);
        rows.setCellText(row, kColumnStatus, kStatusSuccess);
    }
    return true;
}

}  // namespace tandrel
