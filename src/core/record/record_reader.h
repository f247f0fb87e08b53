#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/record/run_record.h"
#include "core/ui_text.h"

// Reads the run records back for the history listing.
namespace tandrel {

struct RunHistory {
    std::vector<RunRecord> runs;  // oldest first, newest last
    // A note per line that could not be read (skipped) and per file that could not be opened.
    std::vector<UiText> notes;
};

// runs.jsonl.1 then runs.jsonl from the folder; a missing file is no error.
RunHistory readRunHistory(const std::filesystem::path& folder);

// The last `count` runs of a history (all of them when it has fewer).
std::vector<RunRecord> lastRuns(const std::vector<RunRecord>& runs, std::size_t count);

}  // namespace tandrel
