#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/list_columns.h"
#include "core/table_export.h"

namespace tandrel::cli {

enum class OutputFormat { Text, Json, Csv };

// The list of `rows` over `columns`, every text in the sources' language (the CLI's output
// contract): the headers are the columns' header texts, or with `keyed` their stable keys (for
// JSON). No outcomes are filled in.
TextTable listTable(const std::vector<ListColumn>& columns, const std::vector<ListRow>& rows,
                    bool keyed);

// Prints a list as text (the header line, then one line per row, cells separated by tabs), as
// JSON (one object per row keyed by the headers, with "ok" when the table has outcomes: see
// tableToJson) or as CSV (the file the window exports, without "ok"). Texts are UTF-8. In the
// text form every cell goes through escapeCell, so one row is always one line of exactly its
// cells; in CSV, where quoting keeps a row together, only the control characters that could
// drive a terminal are shown as escapes; JSON escapes its own.
void printTable(std::ostream& out, const TextTable& table, OutputFormat format);

// A cell's text with every control character shown as an escape: \t, \n, \r, others as \xHH
// (C0 controls and DEL) or \u00HH (C1 controls), and the backslash itself doubled so that an
// escape in the output always stands for a control character. Device texts reach the terminal
// only through this: none can move the cursor, clear the screen or start a forged row.
std::string escapeCell(const std::string& text);

// escapeCell for a CSV cell: tab and LF stay as they are (quoting carries them), the backslash
// stays single.
std::string escapeCsvCell(const std::string& text);

}  // namespace tandrel::cli
