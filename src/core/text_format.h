#pragma once

#include <string>
#include <string_view>
#include <vector>

// Texts with a changing part are built from a pattern with %1, %2, ... in place of the parts,
// so a translation can put the parts where its own language wants them: the pattern is what
// gets translated, never the finished text.
namespace tandrel {

// The pattern with %1..%9 replaced by args[0..8]; a placeholder without an argument, and any
// other '%', stay as they are. Replaced parts are not read again.
std::string formatText(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace tandrel
