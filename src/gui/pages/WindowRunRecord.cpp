#include "gui/pages/WindowRunRecord.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/prompter.h"
#include "core/record/record_writer.h"
#include "gui/pages/PageHost.h"
#include "translations/Translation.h"

void recordWindowRun(PageHost& host, const std::string& command,
                     const tandrel::RowChanges& changes) {
    // The run's last writes may still wait in the event queue on their way to the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const tandrel::RunRecord record = tandrel::runRecordOf(
        tandrel::kFrontEndWindow, command, host.selectedRows().startedRows(), changes);
    if (record.devices.empty()) return;
    if (const auto problem = tandrel::appendRunRecord(record, tandrel::defaultRecordFolder()))
        host.prompter().message(*problem);
}
