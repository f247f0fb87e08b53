#pragma once

#include <string>

#include "core/record/run_record.h"

class PageHost;

// Adds a window run that sent changes to the run record: the rows of the selected list that
// the run reached, each with what `changes` says it changed (nothing when unset). A run that
// reached no row is not recorded. A record that cannot be written is shown in a message
// once the run has ended; it never stops or fails the run. `command` names the run like the CLI
// command that does the same ("set-ip", "plan apply site.csv"). Call it on the UI thread once the
// run has finished.
void recordWindowRun(PageHost& host, const std::string& command,
                     const tandrel::RowChanges& changes = {});
