#include "verbs.h"

namespace tandrel::cli {

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

namespace {

// Outcome texts that mean the row did not get what was asked: the failures ("失败", "升级失败",
// "导入失败", "失败(错误代码：…)"), a skipped row ("未设置") and a verification that found a
// difference ("不一致").
bool isFailureText(const std::string& text) {
    return text.find("失败") != std::string::npos || text.find("未设置") != std::string::npos ||
           text.find("不一致") != std::string::npos;
}

}  // namespace

int exitStatusFromStatusColumn(const SelectedRows& rows) {
    for (int row = 0; row < rows.rowCount(); ++row)
        if (isFailureText(rows.cellText(row, kColumnStatus))) return 1;
    return 0;
}

}  // namespace tandrel::cli
