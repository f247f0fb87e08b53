#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/record/run_record.h"
#include "core/selected_rows.h"
#include "core/value_change.h"

// Adds a CLI run that sent changes to the run record.
namespace tandrel::cli {

// The command as the user gave it: the arguments after the program's name, joined by spaces.
std::string commandText(int argc, char** argv);

// The record of a run over these rows: every row the run reached (a row whose status is still
// empty was never started), with its changes when `changes` is set. No devices when the run
// reached none.
RunRecord cliRunRecord(const std::string& command, const std::vector<SelectedRow>& rows,
                       const RowChanges& changes);

// Appends the record to the default record folder; a failure is one line on `err` and nothing
// else.
void writeRunRecord(const RunRecord& record, std::ostream& err);

}  // namespace tandrel::cli
