/*
 * Classifies a row's status text by exact comparison with fixed lists. The busy texts mark a row
 * under way, and the success texts mark an outcome that succeeded. Any other non-empty text is a
 * finished outcome. An empty status is neither busy nor finished.
 */
#include "row_outcome.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/maintenance/maintenance_texts.h"
#include "core/netconfig/device_requests.h"
#include "core/status_texts.h"

namespace tandrel::cli {
namespace {

bool isOneOf(const std::string& text, std::initializer_list<std::string_view> texts) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

bool isBusyStatus(const std::string& status) {
    return isOneOf(status, {maintenance_text::kUpgrading, maintenance_text::kImporting,
                            maintenance_text::kVerifying, "设置中……", "查询中……"});
}

bool isFinishedStatus(const std::string& status) {
    return !status.empty() && !isBusyStatus(status);
}

bool isSuccessStatus(const std::string& status) {
    return isOneOf(
        status, {kStatusSuccess, kStatusSuccessDespiteConflict, maintenance_text::kUpgradeSucceeded,
                 maintenance_text::kImportSucceeded, kStatusConsistent});
}

}  // namespace tandrel::cli
