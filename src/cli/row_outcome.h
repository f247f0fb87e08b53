#pragma once

#include <string>

// How the CLI reads a row's status (column 7) once a verb has written it.
namespace tandrel::cli {

// The texts a run writes while it works on a row ("正在升级……", "设置中……", ...).
bool isBusyStatus(const std::string& status);

// A row is finished once its status holds an outcome: not empty and not a busy text.
bool isFinishedStatus(const std::string& status);

// The outcome texts that mean the row got what was asked: "成功", "成功（但该IP已被占用）",
// "升级成功", "导入成功", "一致".
bool isSuccessStatus(const std::string& status);

}  // namespace tandrel::cli
