#pragma once

#include <string>

#include "core/selected_rows.h"

// Configuration import and verify over the working set, each device over its own session, up
// to `jobs` devices at once (1: device after device, in list order). The rows and their records
// are taken once at the start (see RunRows). `path` is the configuration file's UTF-8 path.
namespace tandrel {

void runConfigImport(SelectedRows& rows, const std::string& path, int jobs = 1);
void runConfigVerify(SelectedRows& rows, const std::string& path, int jobs = 1);

}  // namespace tandrel
