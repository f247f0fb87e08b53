#include "gui/bridge/ModalTask.h"

#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <exception>
#include <thread>

namespace {

// Keeps the busy indicator up until the work is done: no close box, no Escape.
class StayOpen : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ModalTask::run(QWidget* parent, const QString& text, const std::function<void()>& work) {
    QProgressDialog dialog(text, QString(), 0, 0, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setCancelButton(nullptr);
    dialog.setMinimumDuration(0);
    dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
    StayOpen stayOpen;
    dialog.installEventFilter(&stayOpen);

    QEventLoop loop;
    QObject receiver;  // lives on this thread, so the worker's signal is queued to it
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &receiver, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    dialog.show();
    loop.exec();
    worker.join();
    dialog.hide();
    if (failure) std::rethrow_exception(failure);
}
