// history: the run record as a listing, without a search.
#include <cstddef>
#include <memory>

#include "core/record/history_listing.h"
#include "core/record/record_reader.h"
#include "core/record/record_writer.h"
#include "translations/Translation.h"
#include "verbs.h"

namespace tandrel::cli {
namespace {

struct HistoryOptions {
    std::size_t last = 0;  // 0: every run
    bool csv = false;
};

int printHistory(const HistoryOptions& options, VerbContext& context) {
    // The record folder is read on every run. The reader's notes go to the error stream and leave
    // the exit status unchanged.
    const RunHistory history = readRunHistory(defaultRecordFolder());
    for (const UiText& note : history.notes)
        context.err << "tandrel-cli: " << Translation::renderUtf8(note) << '\n';
    // The default of 0 lists every run; a positive --last narrows the list through lastRuns.
    const auto runs = options.last > 0 ? lastRuns(history.runs, options.last) : history.runs;
    // Either --csv or the global CSV format selects CSV; every other format, JSON included, prints
    // TSV.
    const bool csv = options.csv || context.format == OutputFormat::Csv;
    context.out << formatHistory(runs, csv ? HistoryFormat::Csv : HistoryFormat::Tsv,
                                 [](const UiText& text) { return Translation::renderUtf8(text); });
    return kExitAllSucceeded;
}

const VerbRegistrar kHistory(Verb{
    .name = "history",
    .description = "Print the run record: what earlier runs changed (no search)",
    .setup = [](CLI::App& command) -> VerbRunner {
        // The options live in a shared_ptr because CLI11 writes into them while parsing, after
        // setup has returned, and the runner reads them later.
        auto options = std::make_shared<HistoryOptions>();
        // PositiveNumber rejects 0 and negatives, so a last of 0 can only come from the default.
        command.add_option("--last", options->last, "only the last N runs")
            ->check(CLI::PositiveNumber);
        command.add_flag("--csv", options->csv, "print CSV as the exports do");
        return [options](VerbContext& context) { return printHistory(*options, context); };
    },
    .needsWorkingSet = false,
    .printsSelectedList = false,
});

}  // namespace
}  // namespace tandrel::cli
