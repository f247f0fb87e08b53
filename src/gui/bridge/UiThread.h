#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

// The one way a worker thread hands work to the UI thread: `call` runs later on the thread
// that owns `receiver`, in the order posted, and is dropped when the receiver is gone by then.
namespace ui_thread {

template <typename Call>
void post(QObject* receiver, Call&& call) {
    QMetaObject::invokeMethod(receiver, std::forward<Call>(call), Qt::QueuedConnection);
}

}  // namespace ui_thread
