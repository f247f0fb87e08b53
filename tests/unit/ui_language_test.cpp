/*
 * Runs a table test for uiLanguageFromEnvironment, which chooses between English and Chinese from
 * locale variables read through a lookup callback. Each row gives an environment as a map and the
 * expected language. English results only from an English entry; anything else, German and
 * Esperanto included, gives Chinese.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/ui_language.h"

using namespace tandrel;

namespace {

struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> environment;
    UiLanguage expected;
};

class UiLanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

}  // namespace

TEST_P(UiLanguageChoice, EnglishOnlyWhenAskedFor) {
    const auto& environment = GetParam().environment;
    // Missing variables read as null, as getenv would give.
    const auto lookup = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(uiLanguageFromEnvironment(lookup), GetParam().expected);
}

using E = std::map<std::string, std::string>;
constexpr auto kEn = UiLanguage::English;
constexpr auto kZh = UiLanguage::Chinese;

// The priority is LANGUAGE before LC_ALL, and LC_ALL or LC_MESSAGES before LANG; an empty variable
// counts as unset. In a LANGUAGE list the first zh or en entry decides, and a list with neither
// falls back to the next variable.
INSTANTIATE_TEST_SUITE_P(
    Table, UiLanguageChoice,
    ::testing::Values(
        LanguageCase{"NothingSet", E{}, kZh}, LanguageCase{"CLocale", E{{"LANG", "C.UTF-8"}}, kZh},
        LanguageCase{"ChineseLang", E{{"LANG", "zh_CN.UTF-8"}}, kZh},
        LanguageCase{"EnglishLang", E{{"LANG", "en_US.UTF-8"}}, kEn},
        LanguageCase{"BareEn", E{{"LANG", "en"}}, kEn},
        LanguageCase{"Esperanto", E{{"LANG", "eo.UTF-8"}}, kZh},
        LanguageCase{"GermanLang", E{{"LANG", "de_DE.UTF-8"}}, kZh},
        LanguageCase{"LcAllBeatsLang", E{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, kEn},
        LanguageCase{"LcAllChineseBeatsEnglishLang",
                     E{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, kZh},
        LanguageCase{"LcMessagesBeatsLang", E{{"LC_MESSAGES", "en_US"}, {"LANG", "C"}}, kEn},
        LanguageCase{"EmptyLcAllIsUnset", E{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, kEn},
        LanguageCase{"LanguageBeatsLcAll", E{{"LANGUAGE", "en"}, {"LC_ALL", "C.UTF-8"}}, kEn},
        LanguageCase{"LanguageChineseFirst", E{{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US"}}, kZh},
        LanguageCase{"LanguageListFallsToEnglish", E{{"LANGUAGE", "de:fr:en_GB"}}, kEn},
        LanguageCase{"LanguageWithoutEitherFallsToLang",
                     E{{"LANGUAGE", "de:fr"}, {"LANG", "en_US.UTF-8"}}, kEn},
        LanguageCase{"EmptyLanguageIsUnset", E{{"LANGUAGE", ""}, {"LANG", "zh_TW.UTF-8"}}, kZh}),
    [](const auto& info) { return std::string(info.param.name); });
