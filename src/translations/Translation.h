#pragma once

#include <QString>
#include <string>

#include "core/translatable.h"
#include "core/ui_language.h"
#include "core/ui_text.h"

class QTranslator;

// The texts' language for the whole program. The sources hold the Chinese texts; English comes
// from the translation built into the program (tandrel_en.ts). Choose once at start-up, before
// any thread that shows texts runs; lookups may then come from any thread.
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
//  - Build the tandrel_lupdate target and give each new message of tandrel_en.ts its English.
class Translation {
  public:
    // Loads the English texts when `language` is English, else goes back to the sources. With a
    // QCoreApplication, the translator is installed there, so every tr() follows. False when
    // the English texts could not be loaded (the Chinese ones stay).
    static bool use(tandrel::UiLanguage language);
    static tandrel::UiLanguage language();

    // A text marked with TANDREL_TEXT(context, text), in the chosen language.
    static QString text(const char* source);  // context "tandrel"
    static QString text(const char* context, const std::string& source);
    static std::string utf8(const char* context, const std::string& source);
    // A text value (see core/ui_text.h): its pattern in the chosen language with the parts put
    // in, each translated part looked up itself.
    static QString render(const tandrel::UiText& text);
    static std::string renderUtf8(const tandrel::UiText& text);
};
