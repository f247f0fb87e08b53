#pragma once

// Marks a Chinese source text of the Qt-free code for the translation tools (the lupdate call
// of the build reads this name as QT_TRANSLATE_NOOP). The text stays as it is here; a front end
// that shows it looks it up in the chosen language under the same context, kTextContext for
// the texts the core writes into the lists and asks or tells through the prompter.
#define TANDREL_TEXT(context, text) text

namespace tandrel {
inline constexpr const char* kTextContext = "tandrel";
}  // namespace tandrel
