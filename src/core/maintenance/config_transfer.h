#pragma once

#include <stop_token>
#include <string>

#include "core/selected_rows.h"

// Configuration import and verify over the working set, device after device, each over its
// own session. `path` is the configuration file's UTF-8 path. A stop request ends a run before
// its next row.
namespace tandrel {

void runConfigImport(SelectedRows& rows, const std::string& path, std::stop_token stop = {});
void runConfigVerify(SelectedRows& rows, const std::string& path, std::stop_token stop = {});

}  // namespace tandrel
