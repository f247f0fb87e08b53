#pragma once

#include <QString>
#include <string>

#include "core/ui_language.h"

class QTranslator;

// The texts' language for the whole program. The sources hold the Chinese texts; English comes
// from the translation built into the program. Choose once at start-up, before any thread that
// shows texts runs; lookups may then come from any thread.
class Translation {
  public:
    // Loads the English texts when `language` is English, else goes back to the sources. With a
    // QCoreApplication, the translator is installed there, so every tr() follows. False when
    // the English texts could not be loaded (the Chinese ones stay).
    static bool use(tandrel::UiLanguage language);
    static tandrel::UiLanguage language();

    // A text marked with TANDREL_TEXT(context, text), in the chosen language.
    static QString text(const char* context, const std::string& source);
    static std::string utf8(const char* context, const std::string& source);
};
