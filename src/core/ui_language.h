#pragma once

#include <functional>
#include <string>
#include <vector>

// The language of the tool's texts: Chinese, the sources' language, unless the environment asks
// for a language the program has a translation for.
namespace tandrel {

enum class UiLanguage { Chinese, English };

// The code of the English translation; codes are the names of the translation files
// (tandrel_<code>.ts): a language ("de") or a language with its country ("pt_BR").
inline constexpr const char* kEnglishCode = "en";

// Reads the variables in the order gettext gives them weight: LANGUAGE first (a colon-separated
// list: its first entry that names Chinese or one of the `available` codes decides), then the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty. An entry such as
// "pt_BR.UTF-8@euro" matches the code "pt_BR" before "pt". The chosen code, or an empty string
// for Chinese: "zh...", "C", a language without a translation, and no setting at all.
std::string uiLanguageCode(const std::function<const char*(const char* name)>& lookup,
                           const std::vector<std::string>& available);

// The same over this process's environment.
std::string uiLanguageCode(const std::vector<std::string>& available);

// The choice between the two languages every build has (English, when asked for, else Chinese).
UiLanguage uiLanguageFromEnvironment(const std::function<const char*(const char* name)>& lookup);
UiLanguage uiLanguageFromEnvironment();

}  // namespace tandrel
