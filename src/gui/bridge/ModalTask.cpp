#include "gui/bridge/ModalTask.h"

#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <exception>
#include <thread>

#include "gui/templates/gui_texts.h"
#include "translations/Translation.h"

namespace {

// Keeps the busy indicator up until the work is done: its close box and Escape do what
// `onCancel` says (nothing when it is empty).
class StayOpen : public QObject {
  public:
    StayOpen(std::function<void()> onCancel) : m_onCancel(std::move(onCancel)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (event->type() == QEvent::Close || escape) {
            event->ignore();
            if (m_onCancel) m_onCancel();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_onCancel;
};

}  // namespace

QString ModalTask::cancelText() {
    return Translation::text(tandrel::gui_text::kCancelButton);
}

QString ModalTask::stoppingText() {
    return Translation::text(tandrel::gui_text::kStopping);
}

void ModalTask::run(QWidget* parent, const QString& text,
                    const std::function<void(std::stop_token)>& work) {
    exec(parent, text, true, work);
}

void ModalTask::runToEnd(QWidget* parent, const QString& text, const std::function<void()>& work) {
    exec(parent, text, false, [&work](std::stop_token) { work(); });
}

void ModalTask::exec(QWidget* parent, const QString& text, bool cancellable,
                     const std::function<void(std::stop_token)>& work) {
    QProgressDialog dialog(text, QString(), 0, 0, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    std::stop_source stop;
    QPushButton* cancel = nullptr;
    if (cancellable) {
        cancel = new QPushButton(cancelText());
        dialog.setCancelButton(cancel);
        // The dialog's own cancelling (its button, its Escape shortcut) hides it at once; here
        // Cancel only asks the work to stop, and the indicator stays until the work returns.
        QObject::disconnect(&dialog, SIGNAL(canceled()), &dialog, SLOT(cancel()));
        QObject::disconnect(cancel, nullptr, &dialog, nullptr);
        qDeleteAll(dialog.findChildren<QShortcut*>());
    } else {
        dialog.setCancelButton(nullptr);
        dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    const auto requestStop = [&] {
        if (!cancel || stop.stop_requested()) return;
        stop.request_stop();
        cancel->setEnabled(false);
        dialog.setLabelText(stoppingText());
    };
    if (cancel) QObject::connect(cancel, &QPushButton::clicked, &dialog, requestStop);
    StayOpen stayOpen(cancellable ? std::function<void()>(requestStop) : std::function<void()>());
    dialog.installEventFilter(&stayOpen);

    QEventLoop loop;
    QObject receiver;  // lives on this thread, so the worker's signal is queued to it
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(stop.get_token());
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
