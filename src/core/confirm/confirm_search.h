#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <vector>

#include "core/confirm/expectation.h"
#include "core/row_counts.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

// The second search that ends a run which changed devices, and what it writes into the
// selected list.
namespace tandrel {

// How long a rebooted or reset device may stay silent before its row reads unconfirmed. A
// camera takes well under a minute to start again; the searches repeat until every such
// device has answered or this much time has passed since the first one began.
inline constexpr std::chrono::seconds kDefaultAnswerBound{60};

// One search as the front end runs it (through the adapters the run used): every record it
// heard. Called on the thread that confirms.
using ConfirmSearch = std::function<std::vector<DeviceInfo>()>;

// A sent row and what the second search must show for it.
struct ConfirmRow {
    int row = -1;  // the selected list's row
    Expectation expected;
};

struct ConfirmOptions {
    std::chrono::milliseconds answerBound = kDefaultAnswerBound;
};

// The answer bound the front ends use: kDefaultAnswerBound, or TANDREL_CONFIRM_BOUND_MS
// milliseconds when that is set to a whole number (the tests shorten the wait with it).
std::chrono::milliseconds configuredAnswerBound();

// Marks the rows "正在重新搜索确认……", searches once, and while a row that only has to answer
// again has not and the bound has not passed, searches again. Then writes every row's
// confirmation status (see confirmationStatus), which replaces what the run wrote (a row the
// run failed and the search does not confirm keeps the run's reason), and returns how the
// rows count. A stop request ends the searching: a row the whole searches done so far confirm
// reads confirmed, every other row keeps the status the run gave it (a search cut short
// proves nothing).
// `now` reads the clock the bound is measured on.
RowCounts confirmBySearch(
    SelectedRows& rows, const std::vector<ConfirmRow>& sent, const ConfirmSearch& search,
    const ConfirmOptions& options = {}, std::stop_token stop = {},
    std::chrono::steady_clock::time_point (*now)() = std::chrono::steady_clock::now);

// The rows of a run of commands whose effect the record does not show (reboot, resets,
// time): every row the run marked sent (Succeeded or Unverified) must answer again.
std::vector<ConfirmRow> answerRowsOf(const SelectedRows& rows);

// Under --no-verify and with the window's box cleared: rows a run marked sent without an
// acknowledgement are left "已发送（未确认）". Acknowledged rows stay as they are.
void markUnconfirmed(SelectedRows& rows, const std::vector<ConfirmRow>& sent);

}  // namespace tandrel
