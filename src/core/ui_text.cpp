/*
 * A verbatim text is the "%1" pattern with one non-translatable argument. sourceText fills any
 * pattern with its arguments' values through formatText, whether or not each argument is
 * translatable.
 */
#include "core/ui_text.h"

#include <cstring>

#include "core/text_format.h"

namespace tandrel {

UiText UiText::verbatim(std::string value) {
    return UiText(kVerbatimPattern, {TextArg(std::move(value))});
}

bool UiText::isVerbatim() const {
    return m_id != nullptr && std::strcmp(m_id, kVerbatimPattern) == 0 && m_args.size() == 1 &&
           !m_args.front().translatable;
}

std::string UiText::value() const {
    return isVerbatim() ? m_args.front().value : std::string();
}

bool UiText::operator==(const UiText& other) const {
    // Two null ids are equal; a null id never equals a non-null one, since strcmp needs two
    // strings.
    const bool sameId = (m_id == nullptr || other.m_id == nullptr)
                            ? m_id == other.m_id
                            : std::strcmp(m_id, other.m_id) == 0;
    return sameId && m_args == other.m_args;
}

std::string sourceText(const UiText& text) {
    if (text.id() == nullptr) return {};
    std::vector<std::string> parts;
    parts.reserve(text.args().size());
    for (const TextArg& arg : text.args()) parts.push_back(arg.value);
    return formatText(text.id(), parts);
}

}  // namespace tandrel
