#include "verbs.h"

namespace tandrel::cli {

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

}  // namespace tandrel::cli
