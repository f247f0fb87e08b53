/*
 * Applies a batch run's remembered conflict answer, and prompts only while none is remembered.
 */
#include "core/netconfig/ip_conflict.h"

namespace tandrel {

bool resolveIpConflict(ConflictChoice& choice, Prompter& prompter, const std::string& currentIp,
                       const std::string& newIp) {
    if (choice == ConflictChoice::Continue) return true;
    if (choice == ConflictChoice::Skip) return false;
    bool remember = false;
    const bool proceed = prompter.askIpConflict(currentIp, newIp, remember);
    // Only a ticked box changes the run's choice; otherwise the answer applies to this device
    // alone.
    if (remember) choice = proceed ? ConflictChoice::Continue : ConflictChoice::Skip;
    return proceed;
}

}  // namespace tandrel
