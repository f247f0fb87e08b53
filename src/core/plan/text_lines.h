#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Line numbers of byte offsets in a text; a line ends at LF, CR LF or a lone CR.
namespace tandrel {

class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    // The 1-based line holding the byte at `offset` (the last line for an offset past the end).
    int lineAt(std::size_t offset) const;

  private:
    std::vector<std::size_t> m_lineStarts;
};

}  // namespace tandrel
