// The language picked from the environment among the translations a build has: the first one
// the user asks for that has a file, Chinese (the empty code) when none has.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ui_language.h"

using namespace tandrel;

namespace {

using Environment = std::map<std::string, std::string>;
using Codes = std::vector<std::string>;

// One row: the environment variables the lookup can see, the translation codes the build has, and
// the code expected.
struct CodeCase {
    const char* name;
    Environment environment;
    Codes available;
    std::string expected;  // empty: Chinese
};

class UiLanguageCodeChoice : public ::testing::TestWithParam<CodeCase> {};

// kWithCountry holds both pt and pt_BR, showing that a country-specific file is preferred and that
// the bare language serves other countries.
const Codes kNone{};
const Codes kEnglish{"en"};
const Codes kEnglishGerman{"en", "de"};
const Codes kWithCountry{"en", "pt", "pt_BR"};

}  // namespace

TEST_P(UiLanguageCodeChoice, FirstAskedLanguageWithAFile) {
    const Environment& environment = GetParam().environment;
    // Stands in for getenv: a variable absent from the map reads as null, while one set to ""
    // yields an empty string, which the Empty cases treat as unset.
    const auto lookup = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(uiLanguageCode(lookup, GetParam().available), GetParam().expected);
}

// Rows cover C and POSIX locales and Chinese giving the empty code, and codeset, modifier and
// country suffixes or hyphens being stripped to the language without prefix matching. They also
// cover LANGUAGE winning over LC_ALL, and LC_ALL or LC_MESSAGES over LANG. Finally they cover
// LANGUAGE as a colon list scanned until an entry has a file, where a Chinese entry ends the scan
// and a list with no file falls through to LANG.
INSTANTIATE_TEST_SUITE_P(
    Table, UiLanguageCodeChoice,
    ::testing::Values(
        CodeCase{"NothingSet", {}, kEnglishGerman, ""},
        CodeCase{"CLocale", {{"LANG", "C.UTF-8"}}, kEnglishGerman, ""},
        CodeCase{"Posix", {{"LC_ALL", "POSIX"}}, kEnglishGerman, ""},
        CodeCase{"ChineseLang", {{"LANG", "zh_CN.UTF-8"}}, kEnglishGerman, ""},
        CodeCase{"EnglishLang", {{"LANG", "en_US.UTF-8"}}, kEnglishGerman, "en"},
        CodeCase{"GermanLang", {{"LANG", "de_DE.UTF-8"}}, kEnglishGerman, "de"},
        CodeCase{"GermanWithoutItsFile", {{"LANG", "de_DE.UTF-8"}}, kEnglish, ""},
        CodeCase{"NoTranslationsAtAll", {{"LANG", "en_US.UTF-8"}}, kNone, ""},
        CodeCase{"ModifierAndCodeset", {{"LANG", "de_AT.ISO-8859-1@euro"}}, kEnglishGerman, "de"},
        CodeCase{"HyphenatedTag", {{"LANG", "de-CH"}}, kEnglishGerman, "de"},
        CodeCase{"NoPrefixMatch", {{"LANG", "eo.UTF-8"}, {"LANGUAGE", "english"}}, kEnglish, ""},
        CodeCase{"CountryFileFirst", {{"LANG", "pt_BR.UTF-8"}}, kWithCountry, "pt_BR"},
        CodeCase{"LanguageFileForOtherCountry", {{"LANG", "pt_PT.UTF-8"}}, kWithCountry, "pt"},
        CodeCase{"LcAllBeatsLang", {{"LC_ALL", "de_DE"}, {"LANG", "en_US"}}, kEnglishGerman, "de"},
        CodeCase{"LcAllChineseBeatsLang", {{"LC_ALL", "zh_TW"}, {"LANG", "en_US"}}, kEnglish, ""},
        CodeCase{"LcMessagesBeatsLang", {{"LC_MESSAGES", "en_GB"}, {"LANG", "C"}}, kEnglish, "en"},
        // The first set variable decides; a later one is no fallback for a missing file.
        CodeCase{
            "LcAllWithoutFileIsChinese", {{"LC_ALL", "fr_FR"}, {"LANG", "en_US"}}, kEnglish, ""},
        CodeCase{"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "de_DE"}}, kEnglishGerman, "de"},
        CodeCase{
            "LanguageBeatsLcAll", {{"LANGUAGE", "de"}, {"LC_ALL", "en_US"}}, kEnglishGerman, "de"},
        CodeCase{"LanguageListSkipsMissingFiles",
                 {{"LANGUAGE", "fr:it:de_DE:en"}},
                 kEnglishGerman,
                 "de"},
        CodeCase{"LanguageChineseBeforeEnglish",
                 {{"LANGUAGE", "fr:zh_CN:en"}, {"LANG", "en_US"}},
                 kEnglish,
                 ""},
        CodeCase{"LanguageWithoutFilesFallsToLang",
                 {{"LANGUAGE", "fr:it"}, {"LANG", "de_DE"}},
                 kEnglishGerman,
                 "de"},
        CodeCase{"EmptyLanguageIsUnset", {{"LANGUAGE", ""}, {"LANG", "en_US"}}, kEnglish, "en"},
        CodeCase{"EmptyListEntriesSkipped", {{"LANGUAGE", "::en"}}, kEnglish, "en"}),
    [](const auto& info) { return std::string(info.param.name); });
