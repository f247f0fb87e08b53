/*
 * Asks the CLI's questions on the error stream and reads the answers from the input stream. Each
 * public call holds the mutex and erases the progress line first. Then --yes answers yes, a
 * missing terminal declines, or the question is asked. Device addresses are escaped before they
 * are shown.
 */
#include "cli_prompter.h"

#include <string>

#include "cli_output.h"
#include "core/composed_texts.h"
#include "progress_line.h"
#include "translations/Translation.h"

namespace tandrel::cli {
namespace {

// Texts for the operator on standard error, in the chosen language.
std::string shown(const UiText& text) {
    return Translation::renderUtf8(text);
}

}  // namespace

CliPrompter::CliPrompter(std::istream& in, std::ostream& err, bool interactive, bool assumeYes)
    : m_in(in), m_err(err), m_interactive(interactive), m_assumeYes(assumeYes) {}

void CliPrompter::clearProgress() {
    if (m_progress) m_progress->clear();
}

// The default is no: only "y", "Y", "yes" or "是" accept. End of input or a read failure also gives
// false, and so does "YES" or " y".
bool CliPrompter::ask(const UiText& question) {
    m_err << shown(question) << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(m_in, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "是";
}

// The exclamation flag has no effect here.
bool CliPrompter::confirm(const UiText& text, bool) {
    std::lock_guard lock(m_mutex);
    clearProgress();
    if (m_assumeYes) return true;
    if (!m_interactive) {
        m_err << shown(text) << "\n(no terminal to confirm on: nothing sent; use --yes)\n";
        return false;
    }
    return ask(text);
}

bool CliPrompter::askIpConflict(const std::string& oldIp, const std::string& newIp,
                                bool& remember) {
    std::lock_guard lock(m_mutex);
    clearProgress();
    // Reset before any return, so an answer from --yes or from a missing terminal is never
    // remembered.
    remember = false;
    // The old address is the device's own text: shown escaped like every device text.
    const UiText text(composed::kIpConflictQuestion, {escapeCell(oldIp), escapeCell(newIp)});
    if (m_assumeYes) return true;
    if (!m_interactive) {
        m_err << shown(text) << "\n(no terminal to answer on: skipped)\n";
        return false;
    }
    const bool proceed = ask(text);
    // The second question is asked even when the first was declined, so a refusal can be
    // remembered too.
    remember = ask(TANDREL_TEXT("tandrel", "记住我的选择"));
    return proceed;
}

void CliPrompter::message(const UiText& text) {
    std::lock_guard lock(m_mutex);
    clearProgress();
    m_err << shown(text) << '\n';
}

}  // namespace tandrel::cli
