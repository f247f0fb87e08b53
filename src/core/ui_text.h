#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/translatable.h"

// A text as the core reports it: the pattern that was marked with TANDREL_TEXT (a text id) and
// the parts that go into its %1, %2, ... Nothing in the core builds a finished sentence: the CLI
// prints the source text (sourceText), the window looks the pattern up in its language and puts
// the parts back.
namespace tandrel {

// One part of a text: a value shown exactly as it is (an address, a device's own text, a
// number), or a text of the tool's own that a front end shows in its language.
struct TextArg {
    std::string value;
    bool translatable = false;

    TextArg() = default;
    TextArg(std::string text) : value(std::move(text)) {}   // NOLINT: a value converts implicitly
    TextArg(const char* text) : value(text ? text : "") {}  // NOLINT
    // A marked text of the tool's own, translated where it is shown.
    static TextArg text(std::string_view id) {
        TextArg arg{std::string(id)};
        arg.translatable = true;
        return arg;
    }
    bool operator==(const TextArg&) const = default;
};

class UiText {
  public:
    UiText() = default;
    // A fixed text (a TANDREL_TEXT constant); null is no text.
    UiText(const char* id) : m_id(id) {}  // NOLINT: fixed texts convert implicitly
    UiText(const char* pattern, std::vector<TextArg> args)
        : m_id(pattern), m_args(std::move(args)) {}
    // A value shown unchanged in every language (an address, a serial number).
    static UiText verbatim(std::string value);

    bool empty() const { return m_id == nullptr || (*m_id == '\0' && m_args.empty()); }
    // Null for no text.
    const char* id() const { return m_id; }
    const std::vector<TextArg>& args() const { return m_args; }
    bool isVerbatim() const;
    // The value of a verbatim text; empty for any other.
    std::string value() const;

    bool operator==(const UiText& other) const;

  private:
    const char* m_id = nullptr;
    std::vector<TextArg> m_args;
};

// The pattern of every verbatim text: no language changes it.
inline constexpr const char* kVerbatimPattern = "%1";
// A text of the tool's own (%1) followed by a detail shown as it is (%2).
inline constexpr const char* kJoinPattern = "%1%2";

// The text in the sources' language (Chinese): the pattern with its parts put in.
std::string sourceText(const UiText& text);

}  // namespace tandrel
