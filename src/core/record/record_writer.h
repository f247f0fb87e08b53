#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/record/run_record.h"
#include "core/ui_text.h"

// Appends run records to runs.jsonl in the tool's state folder. The file is capped: a record
// that would take it past the cap first moves it to runs.jsonl.1 (replacing the older one), so
// at most two files of about the cap are kept. Several tools may append at once: each append
// holds a lock on the folder.
namespace tandrel {

inline constexpr const char* kRunsFileName = "runs.jsonl";
inline constexpr const char* kOldRunsFileName = "runs.jsonl.1";
inline constexpr std::uintmax_t kRunsFileCap = 1024 * 1024;

// $XDG_STATE_HOME/tandrel when that is an absolute path, else $HOME/.local/state/tandrel;
// empty when neither is set.
std::filesystem::path defaultRecordFolder();

// Appends the record as one line, creating the folder when missing. Never throws: a failure
// is returned as the text to show (the run itself is not affected by it).
std::optional<UiText> appendRunRecord(const RunRecord& record, const std::filesystem::path& folder,
                                      std::uintmax_t cap = kRunsFileCap) noexcept;

}  // namespace tandrel
