/*
 * Reads runs.jsonl.1 and then runs.jsonl line by line into one history, skipping unreadable lines
 * with a note, and trims a history to its newest runs.
 */
#include "core/record/record_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "core/record/record_texts.h"
#include "core/record/record_writer.h"

namespace tandrel {
namespace {

void readRunsFile(const std::filesystem::path& path, RunHistory& history) {
    std::error_code missing;
    // exists() with an error_code returns false on error as well, so an unreadable status counts
    // as a missing file and adds no note.
    if (!std::filesystem::exists(path, missing)) return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        history.notes.push_back(
            UiText(record_text::kReadFailed, {path.string(), std::strerror(errno)}));
        return;
    }
    std::string line;
    // Blank lines still advance `number`, so noted line numbers match the file.
    for (int number = 1; std::getline(file, line); ++number) {
        // Lines holding only spaces, tabs or CR (as from CR LF ends) are skipped without a note.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (auto record = parseRunRecordLine(line)) {
            history.runs.push_back(std::move(*record));
        } else {
            history.notes.push_back(
                UiText(record_text::kLineSkipped, {path.string(), std::to_string(number)}));
        }
    }
}

}  // namespace

RunHistory readRunHistory(const std::filesystem::path& folder) {
    RunHistory history;
    // The older file is read first, which keeps the runs in oldest-first order.
    readRunsFile(folder / kOldRunsFileName, history);
    readRunsFile(folder / kRunsFileName, history);
    return history;
}

std::vector<RunRecord> lastRuns(const std::vector<RunRecord>& runs, std::size_t count) {
    // For 10 runs and a count of 3, `from` is 7 and runs 7 to 9 are returned; a count above 10
    // gives 0, so all runs are returned.
    const std::size_t from = runs.size() > count ? runs.size() - count : 0;
    return {runs.begin() + static_cast<std::ptrdiff_t>(from), runs.end()};
}

}  // namespace tandrel
