#include "core/confirm/confirm_search.h"

#include <algorithm>

#include "core/confirm/confirm_rows.h"
#include "core/confirm/confirm_texts.h"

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

}  // namespace

RowCounts confirmBySearch(SelectedRows& rows, const std::vector<ConfirmRow>& sent,
                          const ConfirmSearch& search, const ConfirmOptions& options,
                          std::stop_token stop, std::chrono::steady_clock::time_point (*now)()) {
    std::vector<RowStatus> before;
    for (const ConfirmRow& row : sent) {
        before.push_back(rows.status(row.row));
        rows.setStatus(row.row, RowStatus::busy(confirm_text::kConfirming));
    }
    // Every record heard by any search so far: a device that answered once has answered.
    std::vector<DeviceInfo> heard;
    bool searched = false;
    const auto start = now();
    while (!stop.stop_requested()) {
        std::vector<DeviceInfo> found = search();
        // The latest records first, so a device's new values win over those it showed before.
        found.insert(found.end(), heard.begin(), heard.end());
        heard = std::move(found);
        searched = true;
        if (!anyAnswerMissing(sent, heard) || now() - start >= options.answerBound) break;
    }
    RowCounts counts;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const Expectation& expected = sent[i].expected;
        const RowStatus status =
            !searched ? before[i]
                      : confirmationStatus(expected, heard,
                                           expected.answerOnly()
                                               ? std::optional(wholeSeconds(options.answerBound))
                                               : std::nullopt);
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
