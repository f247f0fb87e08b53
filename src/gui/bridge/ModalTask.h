#pragma once

#include <QString>
#include <functional>
#include <stop_token>

class QWidget;

// Runs work that must finish before the user may do anything else, without freezing the window:
// the work runs on a worker thread while a modal busy indicator keeps the window painted and
// blocks its input. Prompts the work asks through QtPrompter appear over the indicator. Returns
// when the work has finished; an exception it throws is rethrown here.
class ModalTask {
  public:
    // Work over devices: the indicator has a Cancel button (Escape and its close box act
    // alike), which asks the work to stop through the token; the work ends before its next
    // device and the indicator stays until it has.
    static void run(QWidget* parent, const QString& text,
                    const std::function<void(std::stop_token)>& work);
    // Work that cannot be cut short, such as one exchange with one device.
    static void runToEnd(QWidget* parent, const QString& text, const std::function<void()>& work);

    // The Cancel button's text, and the indicator's text once it was pressed.
    static QString cancelText();
    static QString stoppingText();

  private:
    static void exec(QWidget* parent, const QString& text, bool cancellable,
                     const std::function<void(std::stop_token)>& work);
};
