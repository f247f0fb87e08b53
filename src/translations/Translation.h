#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/translatable.h"
#include "core/ui_language.h"
#include "core/ui_text.h"

class QTranslator;

// The texts' language for the whole program. The sources hold the Chinese texts; every other
// language comes from a translation built into the program (src/translations/tandrel_<code>.ts,
// e.g. tandrel_en.ts). Choose once at start-up, before any thread that shows texts runs; lookups
// may then come from any thread.
//
// How a new user text is added:
//  - Write it in Chinese, marked TANDREL_TEXT("tandrel", "...") where it is defined (a constant
//    in gui_texts.h or with the operation in src/core, a template's control text), and show it
//    through Translation::text(source). Qt class code may use tr() instead.
//  - A text with a changing part is a pattern with %1, %2, ... reported as a UiText (the
//    pattern and its parts), never glued together, so the translation can place the parts;
//    render() shows it. Nothing here reads a finished sentence back.
//  - The lists show the rows' statuses and previews through render(); the CLI's columns are
//    its output contract and print the source texts.
//  - Two texts that read the same in Chinese but differ in another language are told apart
//    by TANDREL_TEXT_FOR (a SourceText with a disambiguation).
//  - Build the tandrel_lupdate target and give each new message of every .ts file its
//    translation.
class Translation {
  public:
    // Loads the translation with that code ("en", "de", ...); the empty code, "zh" and "C" go
    // back to the sources. With a QCoreApplication, the translator is installed there, so every
    // tr() follows. False when there is no such translation (the Chinese texts stay).
    static bool useCode(const std::string& code);
    // The language the environment asks for among codes() (see uiLanguageCode).
    static bool useEnvironment();
    // English or the sources, for callers that choose between the two.
    static bool use(tandrel::UiLanguage language);
    // The codes of the translations built into the program, sorted.
    static std::vector<std::string> codes();
    // The code in use; empty for the sources' Chinese.
    static std::string code();
    // English only while the English translation is in use.
    static tandrel::UiLanguage language();

    // A text marked with TANDREL_TEXT(context, text), in the chosen language.
    static QString text(const char* source);  // context "tandrel"
    static QString text(const tandrel::SourceText& source);
    static QString text(const char* context, const std::string& source);
    static std::string utf8(const char* context, const std::string& source);
    // A text value (see core/ui_text.h): its pattern in the chosen language with the parts put
    // in, each translated part looked up itself.
    static QString render(const tandrel::UiText& text);
    static std::string renderUtf8(const tandrel::UiText& text);
};
