#pragma once

#include <string>

#include "core/prompter.h"

namespace tandrel {

// The answer one batch run remembers for the rest of its conflicts.
enum class ConflictChoice { None, Continue, Skip };

// Decides a device whose new address is in use: true to set it anyway. With a remembered
// choice no prompt is shown; otherwise the prompt asks, and a ticked remember box makes its
// answer the run's choice.
bool resolveIpConflict(ConflictChoice& choice, Prompter& prompter, const std::string& currentIp,
                       const std::string& newIp);

}  // namespace tandrel
