/*
 * A prompter fake for tests: every confirmation and conflict question gets the same preset answer,
 * and confirmations and messages are logged in call order.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/prompter.h"
#include "core/ui_text.h"

namespace tandrel::test {

// Answers every confirmation with a fixed choice and remembers what was asked.
class AnsweringPrompter : public Prompter {
  public:
    explicit AnsweringPrompter(bool answer) : m_answer(answer) {}
    bool confirm(const UiText& text, bool exclamation) override {
        questions.push_back({sourceText(text), exclamation});
        return m_answer;
    }
    bool askIpConflict(const std::string&, const std::string&, bool& remember) override {
        // The conflict answer is never remembered, and unlike confirm the two addresses are not
        // logged.
        remember = false;
        return m_answer;
    }
    void message(const UiText& text) override { messages.push_back(sourceText(text)); }

    std::vector<std::pair<std::string, bool>> questions;
    std::vector<std::string> messages;

  private:
    bool m_answer;
};

}  // namespace tandrel::test
