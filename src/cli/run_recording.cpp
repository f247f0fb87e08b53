#include "run_recording.h"

#include <chrono>

#include "core/record/record_writer.h"
#include "translations/Translation.h"

namespace tandrel::cli {

std::string commandText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

RunRecord cliRunRecord(const std::string& command, const std::vector<SelectedRow>& rows,
                       const RowChanges& changes) {
    RunRecord record{
        isoUtcTime(std::chrono::system_clock::now()), std::string(kFrontEndCli), command, {}};
    for (const SelectedRow& row : rows) {
        if (row.status.kind == StatusKind::None) continue;
        record.devices.push_back(runDeviceOf(row.device, row.status,
                                             changes ? changes(row) : std::vector<ValueChange>{}));
    }
    return record;
}

void writeRunRecord(const RunRecord& record, std::ostream& err) {
    if (const auto problem = appendRunRecord(record, defaultRecordFolder()))
        err << "tandrel-cli: " << Translation::renderUtf8(*problem) << '\n';
}

}  // namespace tandrel::cli
