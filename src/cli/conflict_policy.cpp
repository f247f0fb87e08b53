/*
 * Maps --on-conflict names to a policy and answers address conflicts from it, asking the inner
 * prompter only under Ask.
 */
#include "conflict_policy.h"

namespace tandrel::cli {

ConflictPolicy conflictPolicyNamed(const std::string& name) {
    // Any other name, including an empty or misspelled one, gives Ask.
    return name == "continue" ? ConflictPolicy::Continue
           : name == "skip"   ? ConflictPolicy::Skip
                              : ConflictPolicy::Ask;
}

bool ConflictPolicyPrompter::askIpConflict(const std::string& oldIp, const std::string& newIp,
                                           bool& remember) {
    if (m_policy == ConflictPolicy::Ask) return m_inner.askIpConflict(oldIp, newIp, remember);
    // A fixed policy always marks its answer as remembered.
    remember = true;
    return m_policy == ConflictPolicy::Continue;
}

}  // namespace tandrel::cli
