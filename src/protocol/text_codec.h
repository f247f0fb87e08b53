#pragma once

#include <string>
#include <string_view>

// Wire texts are GBK bytes; the UI and the CLI use UTF-8. Conversion happens only at the edge.
namespace tandrel {

// Invalid sequences are replaced by '?', so a hostile device never breaks the display.
std::string gbkToUtf8(std::string_view gbk);
// Characters that GBK cannot encode become '?'.
std::string utf8ToGbk(std::string_view utf8);

}  // namespace tandrel
