#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/prompter.h"

// Shows the operations' questions as dialogs over the main window, always on the UI thread: a
// worker that asks blocks until the answer; the UI thread asks directly.
class QtPrompter : public QObject, public tandrel::Prompter {
    Q_OBJECT
  public:
    explicit QtPrompter(QWidget* window);

    // A Yes/No box with the application's title and the tool's button texts, on the UI
    // thread; true for Yes. Escape answers No.
    static bool askYesNo(QWidget* parent, const QString& text, bool exclamation,
                         bool defaultNo = false);

    bool confirm(const tandrel::UiText& text, bool exclamation) override;
    bool askIpConflict(const std::string& oldIp, const std::string& newIp, bool& remember) override;
    void message(const tandrel::UiText& text) override;

  private:
    void onUiThread(const std::function<void()>& ask);

    QPointer<QWidget> m_window;
};
