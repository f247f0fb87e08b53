#include "core/ui_language.h"

#include <cstdlib>
#include <string_view>

namespace tandrel {
namespace {

bool names(std::string_view locale, std::string_view language) {
    if (locale.substr(0, language.size()) != language) return false;
    // "en", "en_US", "en.UTF-8", "en@euro"; not "eo" nor "english-like" names.
    return locale.size() == language.size() || locale[language.size()] == '_' ||
           locale[language.size()] == '.' || locale[language.size()] == '@' ||
           locale[language.size()] == '-';
}

}  // namespace

UiLanguage uiLanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    if (const char* list = lookup("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (names(entry, "en")) return UiLanguage::English;
            if (names(entry, "zh")) return UiLanguage::Chinese;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        if (value && *value) return names(value, "en") ? UiLanguage::English : UiLanguage::Chinese;
    }
    return UiLanguage::Chinese;
}

UiLanguage uiLanguageFromEnvironment() {
    return uiLanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace tandrel
