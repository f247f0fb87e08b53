#pragma once

#include <string>

#include "core/selected_rows.h"

// Configuration import and verify over the working set, device after device, each over its
// own session. `path` is the configuration file's UTF-8 path.
namespace tandrel {

void runConfigImport(SelectedRows& rows, const std::string& path);
void runConfigVerify(SelectedRows& rows, const std::string& path);

}  // namespace tandrel
