/*
 * Chooses a translation code from the locale environment variables. The lookup is passed in, so a
 * caller can supply any environment; the overloads without it use getenv. uiLanguageCode tries
 * each LANGUAGE entry, then the first variable of the LC_ALL, LC_MESSAGES, LANG chain that is set,
 * and maps each value through codeFor. uiLanguageFromEnvironment asks with English as the only
 * available code and returns English for any non-empty answer.
 */
#include "core/ui_language.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tandrel {
namespace {

constexpr std::string_view kChinese = "zh";

// "pt_BR.UTF-8@euro" -> "pt_BR"; the codeset and modifier never choose a translation.
std::string_view withoutCodeset(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

// The code for one locale entry: the full "ll_CC" when there is such a file, else the
// language alone; the empty code for Chinese; nothing when no translation fits.
std::optional<std::string> codeFor(std::string_view locale,
                                   const std::vector<std::string>& available) {
    const std::string_view full = withoutCodeset(locale);
    // Cuts at '_' or '-', so both "pt_BR" and "zh-CN" yield their language.
    const std::string_view language = full.substr(0, full.find_first_of("_-"));
    if (language == kChinese) return std::string();
    // The full code is tried before the language: with "pt_BR" and "pt" both available,
    // "pt_BR.UTF-8" picks "pt_BR".
    for (const std::string_view candidate : {full, language}) {
        if (candidate.empty()) continue;
        const auto found = std::find(available.begin(), available.end(), candidate);
        if (found != available.end()) return *found;
    }
    return std::nullopt;
}

}  // namespace

std::string uiLanguageCode(const std::function<const char*(const char*)>& lookup,
                           const std::vector<std::string>& available) {
    if (const char* list = lookup("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            // An entry with no match is skipped and the next one is tried; "C" and empty entries
            // match no code unless one is listed as available.
            if (auto code = codeFor(rest.substr(0, colon), available)) return *code;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        // Only the first variable that is set counts: a value with no match gives Chinese and does
        // not fall through to LANG.
        if (value && *value) return codeFor(value, available).value_or(std::string());
    }
    return {};
}

std::string uiLanguageCode(const std::vector<std::string>& available) {
    return uiLanguageCode([](const char* name) { return std::getenv(name); }, available);
}

UiLanguage uiLanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    return uiLanguageCode(lookup, {kEnglishCode}).empty() ? UiLanguage::Chinese
                                                          : UiLanguage::English;
}

UiLanguage uiLanguageFromEnvironment() {
    return uiLanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace tandrel
