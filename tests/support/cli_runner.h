#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli_app.h"

namespace tandrel::test {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the CLI in-process without a terminal, so nothing ever waits for an answer.
inline CliResult runCli(std::vector<std::string> args) {
    args.insert(args.begin(), "tandrel-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    std::ostringstream out, err;
    std::istringstream in;
    const int status = cli::run(static_cast<int>(argv.size()), argv.data(), out, err, in, false);
    return {status, out.str(), err.str()};
}

// The rows of a table the CLI printed as text (the header line dropped), split at the tabs.
inline std::vector<std::vector<std::string>> printedRows(const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream parts(line);
        for (std::string cell; std::getline(parts, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace tandrel::test
