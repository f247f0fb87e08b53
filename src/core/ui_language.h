#pragma once

#include <functional>

// The language of the tool's texts: Chinese, as it has always been, unless the environment
// asks for English.
namespace tandrel {

enum class UiLanguage { Chinese, English };

// Reads the variables in the order gettext gives them weight: LANGUAGE first (a colon-separated
// list: its first English or Chinese entry decides), then the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty. English when that names English ("en", "en_US.UTF-8", ...);
// Chinese for everything else, "C" and no setting at all included.
UiLanguage uiLanguageFromEnvironment(const std::function<const char*(const char* name)>& lookup);

// The same over this process's environment.
UiLanguage uiLanguageFromEnvironment();

}  // namespace tandrel
