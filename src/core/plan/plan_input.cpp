/*
 * Holds the text checks shared by both plan readers. It strips a leading byte-order mark, finds
 * the first byte that breaks UTF-8 and turns it into a problem at its line, and tells blank cells
 * and key column names apart.
 */
#include "core/plan/plan_input.h"

#include "core/plan/plan_texts.h"
#include "core/plan/text_lines.h"

namespace tandrel {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts and the range its second byte must be in;
// length 0 for a byte that starts none.
struct Utf8Lead {
    // low and high bound the second byte only; the defaults accept any continuation byte.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

// Follows the UTF-8 standard: C0, C1 and F5 upward start no sequence. The narrowed second-byte
// ranges after E0, ED, F0 and F4 refuse overlong forms, surrogates and values past U+10FFFF.
Utf8Lead utf8Lead(unsigned char lead) {
    if (lead < 0x80) return {1};
    if (lead >= 0xC2 && lead <= 0xDF) return {2};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

}  // namespace

std::string_view withoutBom(std::string_view text) {
    return text.starts_with(kBom) ? text.substr(kBom.size()) : text;
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(text[i]));
        // The reported offset is the lead byte of the bad sequence, including a sequence cut short
        // by the end of the text.
        if (lead.length == 0 || i + lead.length > text.size()) return i;
        for (std::size_t k = 1; k < lead.length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(c) || (k == 1 && (c < lead.low || c > lead.high))) return i;
        }
        i += lead.length;
    }
    return std::nullopt;
}

std::optional<PlanProblem> utf8Problem(std::string_view text) {
    const auto bad = firstInvalidUtf8(text);
    if (!bad) return std::nullopt;
    return PlanProblem{LineIndex(text).lineAt(*bad), plan_text::kNotUtf8};
}

// An empty value also counts as blank.
bool blankValue(std::string_view value) {
    return value.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view keyColumnName(PlanKeyKind kind) {
    return kind == PlanKeyKind::Mac ? plan_column::kMac : plan_column::kSerial;
}

}  // namespace tandrel
