#pragma once

#include <string_view>
#include <vector>

// Every pattern (see text_format.h) of a text that the core builds around a changing part and
// writes into a list or hands to the prompter. A front end that shows such a text in another
// language finds its pattern here, translates the pattern and puts the parts back.
namespace tandrel {

const std::vector<std::string_view>& composedTextPatterns();

}  // namespace tandrel
