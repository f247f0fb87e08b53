#include "core/confirm/confirm_search.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "core/confirm/confirm_rows.h"
#include "core/confirm/confirm_texts.h"
#include "core/netconfig/device_requests.h"

namespace tandrel {
namespace {

bool anyAnswerMissing(const std::vector<ConfirmRow>& sent, const std::vector<DeviceInfo>& found) {
    return std::any_of(sent.begin(), sent.end(), [&](const ConfirmRow& row) {
        return row.expected.answerOnly() && !isConfirmed(row.expected, found);
    });
}

int wholeSeconds(std::chrono::milliseconds bound) {
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(bound).count());
}

// A row's status once the searching has ended: see confirmBySearch.
RowStatus finalStatus(const Expectation& expected, const RowStatus& before,
                      const std::vector<DeviceInfo>& heard, bool stopped,
                      std::chrono::milliseconds bound) {
    // Stopped early, a device not heard yet may still answer: the run's status stands.
    if (stopped && !isConfirmed(expected, heard)) return before;
    const auto boundSeconds =
        expected.answerOnly() ? std::optional(wholeSeconds(bound)) : std::nullopt;
    const RowStatus status = confirmationStatus(expected, heard, boundSeconds);
    // Where the run and the search agree that the change did not happen, the run's own reason
    // (a refusal, no answer) says more.
    if (status.kind == StatusKind::Failed && before.kind == StatusKind::Failed) return before;
    // An address taken although it was in use keeps that warning once confirmed.
    if (status.kind == StatusKind::Succeeded &&
        before.text == UiText(kStatusSuccessDespiteConflict))
        return RowStatus::succeeded(confirm_text::kConfirmedDespiteConflict);
    return status;
}

}  // namespace

std::chrono::milliseconds configuredAnswerBound() {
    const char* text = std::getenv("TANDREL_CONFIRM_BOUND_MS");
    if (text == nullptr) return kDefaultAnswerBound;
    const std::string_view digits(text);
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || value < 0)
        return kDefaultAnswerBound;
    return std::chrono::milliseconds(value);
}

RowCounts confirmBySearch(SelectedRows& rows, const std::vector<ConfirmRow>& sent,
                          const ConfirmSearch& search, const ConfirmOptions& options,
                          std::stop_token stop, std::chrono::steady_clock::time_point (*now)()) {
    std::vector<RowStatus> before;
    for (const ConfirmRow& row : sent) {
        before.push_back(rows.status(row.row));
        rows.setStatus(row.row, RowStatus::busy(confirm_text::kConfirming));
    }
    // Every record heard by any whole search so far: a device that answered once has answered.
    std::vector<DeviceInfo> heard;
    const auto start = now();
    while (!stop.stop_requested()) {
        std::vector<DeviceInfo> found = search();
        if (stop.stop_requested()) break;  // a search cut short proves nothing
        // The latest records first, so a device's new values win over those it showed before.
        found.insert(found.end(), heard.begin(), heard.end());
        heard = std::move(found);
        if (!anyAnswerMissing(sent, heard) || now() - start >= options.answerBound) break;
    }
    const bool stopped = stop.stop_requested();
    RowCounts counts;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const RowStatus status =
            finalStatus(sent[i].expected, before[i], heard, stopped, options.answerBound);
        rows.setStatus(sent[i].row, status);
        counts.add(outcomeOf(status.kind));
    }
    return counts;
}

std::vector<ConfirmRow> answerRowsOf(const SelectedRows& rows) {
    std::vector<ConfirmRow> sent;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const StatusKind kind = rows.status(row).kind;
        if (kind != StatusKind::Succeeded && kind != StatusKind::Unverified) continue;
        if (const auto device = rows.device(row)) sent.push_back({row, expectAnswer(device->info)});
    }
    return sent;
}

void markUnconfirmed(SelectedRows& rows, const std::vector<ConfirmRow>& sent) {
    for (const ConfirmRow& row : sent) {
        if (rows.status(row.row).kind == StatusKind::Unverified)
            rows.setStatus(row.row, sentUnconfirmedStatus());
    }
}

}  // namespace tandrel
