#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "core/params/param_operations.h"
#include "core/selected_rows.h"

// A set or query run of one parameter over the working set, up to `jobs` devices at once
// (1: one device after the other, in list order).
namespace tandrel {

// The value index chosen for a set, asked anew for every device (-1: nothing chosen). The GUI
// answers from the value combo's state on the UI thread; the CLI from its argument.
using ValueChoice = std::function<int()>;

struct ParamRunResult {
    int rows = 0;    // rows the run went through
    int failed = 0;  // rows whose status is a failure
};

// Column 6 of every row first shows "设置 \"name\"" (or "查询 \"name\""); then per row column 7
// shows "设置中……" ("查询中……") when its device is begun and, once the device is done, the
// outcome. The rows and their records are taken once at the start (see RunRows). A stop request
// ends the run before its next row. The connector and the value choice are called from up to
// `jobs` threads at once.
ParamRunResult runParamSet(SelectedRows& rows, int entryIndex, const ValueChoice& valueChoice,
                           ParamConnector& connector, std::stop_token stop = {}, int jobs = 1);
ParamRunResult runParamQuery(SelectedRows& rows, int entryIndex, ParamConnector& connector,
                             std::stop_token stop = {}, int jobs = 1);

// The column 6 text of a run: the verb, a space and the quoted parameter name.
UiText paramRunPreview(bool isSet, const ParamEntry& entry);

}  // namespace tandrel
