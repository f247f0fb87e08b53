#pragma once

#include <functional>

#include <stop_token>
#include <vector>

#include "core/confirm/confirm_search.h"

class PageHost;
class QWidget;

namespace tandrel {
class SelectedRows;
}

// How a page's run that changed devices ends, on the run's worker thread: with the page's box
// "完成后重新搜索确认" ticked, the host searches again (repeating while a rebooted or reset
// device has not answered, up to the answer bound) and each sent row reads confirmed or why
// not; otherwise the rows the devices did not acknowledge read "已发送（未确认）". True when
// it searched: the page then calls host.showSearchedAgain() on the UI thread.
bool confirmRun(PageHost& host, tandrel::SelectedRows& rows,
                const std::vector<tandrel::ConfirmRow>& sent, bool searchAgain,
                std::stop_token stop);

// The same for a change a dialog sent to one device, as the stored choice of the pages' boxes
// says, behind a busy indicator over `parent` whose Cancel ends the searching; the device list
// then shows what was heard. `record` writes the run record in between, while the selected
// list still holds the records the change was sent to.
void confirmDialogChange(PageHost& host, QWidget* parent,
                         const std::vector<tandrel::ConfirmRow>& sent,
                         const std::function<void()>& record);
