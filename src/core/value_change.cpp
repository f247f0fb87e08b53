/*
 * Joins the changes into one cell, separated by "; "; an old value that was not read is left out
 * along with its space.
 */
#include "core/value_change.h"

namespace tandrel {

std::string changesText(const std::vector<ValueChange>& changes) {
    std::string text;
    for (const ValueChange& change : changes) {
        if (!text.empty()) text += "; ";
        text += change.field + ": ";
        if (!change.oldValue.empty()) text += change.oldValue + " ";
        text += "→ " + change.newValue;
    }
    return text;
}

}  // namespace tandrel
