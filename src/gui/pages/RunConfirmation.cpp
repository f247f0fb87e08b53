/*
 * Ends a run that changed devices by confirming the rows it sent, either by having the host search
 * again or by marking the rows unconfirmed. confirmDialogChange wraps confirmRun for one dialog's
 * change, takes the mode from the stored box choice and runs the search behind a busy indicator.
 */
#include "gui/pages/RunConfirmation.h"

#include "core/confirm/confirm_texts.h"
#include "gui/bridge/ModalTask.h"
#include "gui/pages/PageHost.h"
#include "gui/widgets/ConfirmChoice.h"
#include "translations/Translation.h"

bool confirmRun(PageHost& host, tandrel::SelectedRows& rows,
                const std::vector<tandrel::ConfirmRow>& sent, bool searchAgain,
                std::stop_token stop) {
    // With no sent rows nothing is marked and no search runs, so the caller shows no search
    // results.
    if (sent.empty()) return false;
    if (!searchAgain) {
        tandrel::markUnconfirmed(rows, sent);
        return false;
    }
    tandrel::confirmBySearch(
        rows, sent, [&] { return host.searchAgain(stop); }, {tandrel::configuredAnswerBound()},
        stop);
    return true;
}

void confirmDialogChange(PageHost& host, QWidget* parent,
                         const std::vector<tandrel::ConfirmRow>& sent,
                         const std::function<void()>& record) {
    const bool searchAgain = ConfirmChoice::stored();
    bool searched = false;
    if (searchAgain && !sent.empty()) {
        ModalTask::run(parent, Translation::text(tandrel::confirm_text::kConfirming),
                       [&](std::stop_token stop) {
                           searched = confirmRun(host, host.selectedRows(), sent, true, stop);
                       });
    } else {
        // Without a search, the rows are marked right here on the UI thread, so no busy indicator
        // or stop token is needed.
        confirmRun(host, host.selectedRows(), sent, false, {});
    }
    record();
    if (searched) host.showSearchedAgain();
}
