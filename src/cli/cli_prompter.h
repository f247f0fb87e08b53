#pragma once

#include <istream>
#include <mutex>
#include <ostream>

#include "core/prompter.h"

namespace tandrel::cli {

class ProgressLine;

// Asks on the terminal when there is one. --yes answers every question with yes. Without a
// terminal nothing ever waits for an answer: a confirmation is declined (nothing is sent) and
// an address conflict skips the device. Questions and messages go to the error stream.
class CliPrompter : public Prompter {
  public:
    CliPrompter(std::istream& in, std::ostream& err, bool interactive, bool assumeYes);

    // Questions and messages erase the progress line first, so they start on a line of their own.
    void setProgressLine(ProgressLine* progress) { m_progress = progress; }

    bool confirm(const UiText& text, bool exclamation) override;
    bool askIpConflict(const std::string& oldIp, const std::string& newIp, bool& remember) override;
    void message(const UiText& text) override;

  private:
    bool ask(const UiText& question);
    void clearProgress();

    std::istream& m_in;
    std::ostream& m_err;
    const bool m_interactive;
    const bool m_assumeYes;
    ProgressLine* m_progress = nullptr;
    std::mutex m_mutex;  // operations may ask from worker threads; one question at a time
};

}  // namespace tandrel::cli
