#pragma once

#include <stop_token>
#include <string>

#include "core/row_counts.h"
#include "core/selected_rows.h"

// Configuration import and verify over the working set, each device over its own session, up
// to `jobs` devices at once (1: device after device, in list order). The rows and their records
// are taken once at the start (see RunRows). `path` is the configuration file's UTF-8 path. A
// row counts as succeeded when it shows "导入成功" or "一致", as skipped when it has no device
// record, and as failed otherwise (every row fails when the file is refused). A stop request
// ends a run before its next device.
namespace tandrel {

RowCounts runConfigImport(SelectedRows& rows, const std::string& path, int jobs = 1,
                          std::stop_token stop = {});
RowCounts runConfigVerify(SelectedRows& rows, const std::string& path, int jobs = 1,
                          std::stop_token stop = {});

}  // namespace tandrel
