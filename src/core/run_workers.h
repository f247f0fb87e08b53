#pragma once

#include <functional>
#include <stop_token>

#include "core/selected_rows.h"

namespace tandrel {

// How many devices a session run may serve at once.
inline constexpr int kMaxRunJobs = 8;
// What the window and the CLI start with.
inline constexpr int kDefaultRunJobs = 8;

// Keeps a jobs setting within 1..kMaxRunJobs.
int clampRunJobs(int jobs);

// Serves the rows of a run with up to `jobs` devices at once. Rows whose records name the same
// device address (the same address and port, or the same MAC without a record) go to one
// worker in list order, so no device ever holds two of our sessions at once; devices are
// begun in list order. With jobs 1 every row is served in list order on the calling thread.
// `serve` returns false to end the run: rows not yet begun are left alone, as they are after a
// stop request. Returns once every begun row is done.
void serveRows(const SelectedRows& rows, int jobs, const std::function<bool(int row)>& serve,
               std::stop_token stop = {});

}  // namespace tandrel
