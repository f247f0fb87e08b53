#pragma once

#include <string>

namespace tandrel {

// Questions an operation asks its user. The GUI shows dialogs on the UI thread (and blocks the
// asking worker until the answer); the CLI asks on its terminal or answers from its flags.
class Prompter {
  public:
    virtual ~Prompter() = default;
    // Yes/No box with the application's title; true for Yes.
    virtual bool confirm(const std::string& text, bool exclamation) = 0;
    // The IP-conflict prompt: true for "是". `remember` receives the state of "记住我的选择".
    virtual bool askIpConflict(const std::string& oldIp, const std::string& newIp,
                               bool& remember) = 0;
    // A message box with an OK button.
    virtual void message(const std::string& text) = 0;
};

}  // namespace tandrel
