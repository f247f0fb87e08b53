/*
 * Returns an empty, function-local static list of composed patterns.
 */
#include "core/composed_texts.h"

namespace tandrel {

const std::vector<std::string_view>& composedTextPatterns() {
    static const std::vector<std::string_view> patterns{};
    return patterns;
}

}  // namespace tandrel
