#pragma once

#include <QString>

class ReportListView;

// Writes every row of a list (in the order they were added, whatever the view's filter and
// sort) with its header to a file, as CSV or JSON by the file's extension. The file is
// replaced only once the whole text is written, so a failed export leaves an existing file
// as it was.
class ListExporter {
  public:
    // Empty on success, else the reason, ready to be shown.
    static QString write(const ReportListView& list, const QString& path);
};
