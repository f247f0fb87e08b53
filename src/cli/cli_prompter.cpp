#include "cli_prompter.h"

#include <string>

#include "cli_output.h"
#include "progress_line.h"

namespace tandrel::cli {

CliPrompter::CliPrompter(std::istream& in, std::ostream& err, bool interactive, bool assumeYes)
    : m_in(in), m_err(err), m_interactive(interactive), m_assumeYes(assumeYes) {}

void CliPrompter::clearProgress() {
    if (m_progress) m_progress->clear();
}

bool CliPrompter::ask(const std::string& question) {
    m_err << question << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(m_in, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "是";
}

bool CliPrompter::confirm(const std::string& text, bool) {
    std::lock_guard lock(m_mutex);
    clearProgress();
    if (m_assumeYes) return true;
    if (!m_interactive) {
        m_err << text << "\n(no terminal to confirm on: nothing sent; use --yes)\n";
        return false;
    }
    return ask(text);
}

bool CliPrompter::askIpConflict(const std::string& oldIp, const std::string& newIp,
                                bool& remember) {
    std::lock_guard lock(m_mutex);
    clearProgress();
    remember = false;
    // The old address is the device's own text: shown escaped like every device text.
    const std::string text = "原IP地址：" + escapeCell(oldIp) + "  新IP地址：" + escapeCell(newIp) +
                             "\n新设置的IP地址被占用，是否仍要继续设置？";
    if (m_assumeYes) return true;
    if (!m_interactive) {
        m_err << text << "\n(no terminal to answer on: skipped)\n";
        return false;
    }
    const bool proceed = ask(text);
    remember = ask("记住我的选择");
    return proceed;
}

void CliPrompter::message(const std::string& text) {
    std::lock_guard lock(m_mutex);
    clearProgress();
    m_err << text << '\n';
}

}  // namespace tandrel::cli
