/*
 * Builds and stores the record of a CLI run. commandText rebuilds the arguments, cliRunRecord tags
 * the record with the CLI front end, and writeRunRecord appends it, reporting a failure as one
 * line.
 */
#include "run_recording.h"

#include "core/record/record_writer.h"
#include "translations/Translation.h"

namespace tandrel::cli {

std::string commandText(int argc, char** argv) {
    std::string text;
    // Starts at 1 to leave out the program's name; the arguments are joined as given, with no
    // quoting added.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

RunRecord cliRunRecord(const std::string& command, const std::vector<SelectedRow>& rows,
                       const RowChanges& changes) {
    return runRecordOf(kFrontEndCli, command, rows, changes);
}

void writeRunRecord(const RunRecord& record, std::ostream& err) {
    if (const auto problem = appendRunRecord(record, defaultRecordFolder()))
        err << "tandrel-cli: " << Translation::renderUtf8(*problem) << '\n';
}

}  // namespace tandrel::cli
