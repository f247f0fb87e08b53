#pragma once

#include <string>

#include "core/prompter.h"

// --on-conflict: what a run does when a new address answers the probe.
namespace tandrel::cli {

enum class ConflictPolicy { Ask, Continue, Skip };

// The policy an --on-conflict value names ("ask", "continue" or "skip").
ConflictPolicy conflictPolicyNamed(const std::string& name);

// The values --on-conflict accepts, for its validator.
inline constexpr const char* kConflictPolicyHelp =
    "when a new address is in use: ask (skip without a terminal), continue or skip";

// Answers the address-conflict prompt from --on-conflict; everything else goes to the CLI's
// own prompter, which asks on the terminal and, without one, skips instead of waiting.
class ConflictPolicyPrompter final : public Prompter {
  public:
    ConflictPolicyPrompter(Prompter& inner, ConflictPolicy policy)
        : m_inner(inner), m_policy(policy) {}
    bool confirm(const UiText& text, bool exclamation) override {
        return m_inner.confirm(text, exclamation);
    }
    bool askIpConflict(const std::string& oldIp, const std::string& newIp, bool& remember) override;
    void message(const UiText& text) override { m_inner.message(text); }

  private:
    Prompter& m_inner;
    ConflictPolicy m_policy;
};

}  // namespace tandrel::cli
