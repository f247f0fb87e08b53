#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs work that must finish before the user may do anything else, without freezing the window:
// the work runs on a worker thread while a modal busy indicator keeps the window painted and
// blocks its input. Prompts the work asks through QtPrompter appear over the indicator. Returns
// when the work has finished; an exception it throws is rethrown here.
class ModalTask {
  public:
    static void run(QWidget* parent, const QString& text, const std::function<void()>& work);
};
