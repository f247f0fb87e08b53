#pragma once

// How the rows of one operation ended. Each operation counts a row when it decides the row's
// outcome, next to writing it into column 7, so a caller (the CLI's exit status) never reads
// the display texts back.
#include <mutex>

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

// RowCounts for the rows of a run served on several threads at once.
class SharedRowCounts {
  public:
    void add(RowOutcome outcome) {
        std::lock_guard lock(m_mutex);
        m_counts.add(outcome);
    }
    // The counts so far, with every one of `rowCount` rows not yet counted as skipped (a run
    // that ended early never reached them).
    RowCounts finish(int rowCount) const {
        std::lock_guard lock(m_mutex);
        RowCounts counts = m_counts;
        if (counts.total() < rowCount) counts.skipped += rowCount - counts.total();
        return counts;
    }

  private:
    mutable std::mutex m_mutex;
    RowCounts m_counts;
};

}  // namespace tandrel
