#pragma once

#include <string>

#include "core/ui_text.h"

namespace tandrel {

// Questions an operation asks its user. The GUI shows dialogs on the UI thread (and blocks the
// asking worker until the answer); the CLI asks on its terminal or answers from its flags.
// Texts are values (see ui_text.h): each front end renders them in its language.
class Prompter {
  public:
    virtual ~Prompter() = default;
    // Yes/No box with the application's title; true for Yes.
    virtual bool confirm(const UiText& text, bool exclamation) = 0;
    // The IP-conflict prompt: true for "是". `remember` receives the state of "记住我的选择".
    virtual bool askIpConflict(const std::string& oldIp, const std::string& newIp,
                               bool& remember) = 0;
    // A message box with an OK button.
    virtual void message(const UiText& text) = 0;
};

}  // namespace tandrel
