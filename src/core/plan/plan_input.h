#pragma once

#include <optional>
#include <string_view>

#include "core/plan/site_plan.h"

// Checks of a plan file's text shared by its CSV and JSON forms.
namespace tandrel {

// The text after a UTF-8 byte-order mark, or the whole text.
std::string_view withoutBom(std::string_view text);

// The offset of the first byte that is not part of well-formed UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included), or nullopt.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

// The problem, at its line, of a text that is not UTF-8; nullopt for UTF-8.
std::optional<PlanProblem> utf8Problem(std::string_view text);

// True for a value of spaces and tabs only: it leaves the device's value unchanged.
bool blankValue(std::string_view value);

// The name of the key column of a plan.
std::string_view keyColumnName(PlanKeyKind kind);

}  // namespace tandrel
