/*
 * Records the offset where each line starts, then finds an offset's line by binary search.
 */
#include "core/plan/text_lines.h"

#include <algorithm>

namespace tandrel {

LineIndex::LineIndex(std::string_view text) {
    m_lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is passed over, so the pair ends one line, not two.
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (text[i] == '\n' || (text[i] == '\r' && !crlf)) m_lineStarts.push_back(i + 1);
    }
}

int LineIndex::lineAt(std::size_t offset) const {
    // The count of line starts at or before the offset is the 1-based line number.
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return static_cast<int>(after - m_lineStarts.begin());
}

}  // namespace tandrel
