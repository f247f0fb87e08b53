#pragma once

#include <QString>

class ReportListView;

// Writes every row of a list in the order on screen (rows the filter hides last) to a file: CSV
// with the shown headers, or JSON keyed by the columns' stable keys (with each row's "ok" for
// the selected list), by the file's extension. The file is
// replaced only once the whole text is written, so a failed export leaves an existing file
// as it was.
class ListExporter {
  public:
    // Empty on success, else the reason, ready to be shown.
    static QString write(const ReportListView& list, const QString& path);
};
