#pragma once

// How the rows of one operation ended. Each operation counts a row when it decides the row's
// outcome, next to writing it into column 7, so a caller (the CLI's exit status) never reads
// the display texts back.
namespace tandrel {

enum class RowOutcome {
    Succeeded,
    Failed,
    Skipped,  // left without the change: declined, no device record, or never reached
};

struct RowCounts {
    int succeeded = 0;
    int failed = 0;
    int skipped = 0;

    void add(RowOutcome outcome) {
        switch (outcome) {
            case RowOutcome::Succeeded:
                ++succeeded;
                break;
            case RowOutcome::Failed:
                ++failed;
                break;
            case RowOutcome::Skipped:
                ++skipped;
                break;
        }
    }
    int total() const { return succeeded + failed + skipped; }
    bool allSucceeded() const { return failed == 0 && skipped == 0; }
    bool operator==(const RowCounts&) const = default;
};

}  // namespace tandrel
