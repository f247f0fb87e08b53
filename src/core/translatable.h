#pragma once

// Marks a Chinese source text of the Qt-free code for the translation tools (the lupdate call
// of the build reads this name as QT_TRANSLATE_NOOP). The text stays as it is here; a front end
// that shows it looks it up in the chosen language under the same context, kTextContext for
// the texts the core writes into the lists and asks or tells through the prompter.
#define TANDREL_TEXT(context, text) text

// A source text that reads like another one in Chinese but needs a translation of its own
// (lupdate reads it as QT_TRANSLATE_NOOP3): the disambiguation tells the two apart.
#define TANDREL_TEXT_FOR(context, text, disambiguation) \
    ::tandrel::SourceText {                             \
        text, disambiguation                            \
    }

namespace tandrel {
inline constexpr const char* kTextContext = "tandrel";

// A marked text with the disambiguation that selects its translation (none for most texts).
struct SourceText {
    const char* text = nullptr;
    const char* disambiguation = nullptr;

    constexpr SourceText() = default;
    constexpr SourceText(const char* source) : text(source) {}  // NOLINT: plain texts convert
    constexpr SourceText(const char* source, const char* which)
        : text(source), disambiguation(which) {}
};
}  // namespace tandrel
