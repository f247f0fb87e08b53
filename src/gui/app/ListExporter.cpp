/*
 * Picks CSV or JSON from the file's extension and renders every row of the list as text. It writes
 * the text through QSaveFile and returns an empty string on success, or a translated reason.
 */
#include "gui/app/ListExporter.h"

#include <QCoreApplication>
#include <QSaveFile>

#include "core/table_export.h"
#include "gui/widgets/ReportListView.h"

QString ListExporter::write(const ReportListView& list, const QString& path) {
    const auto format = tandrel::tableFormatForFile(path.toStdString());
    if (!format)
        return QCoreApplication::translate("ListExporter",
                                           "无法识别的文件类型，请使用 .csv 或 .json：%1")
            .arg(path);
    // A spreadsheet shows the headers as on screen; a program reads the stable keys.
    const bool keys = *format == tandrel::TableFormat::Json;
    const std::string text = tandrel::tableAs(*format, list.table(list.allRows(), keys));
    QSaveFile file(path);
    // The steps stop at the first failure, and a short write counts as one. commit() is reached
    // only after a full write; without it QSaveFile discards its temporary file and leaves the
    // target untouched.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(text.data(), static_cast<qint64>(text.size())) ==
                             static_cast<qint64>(text.size()) &&
                         file.commit();
    if (written) return {};
    return QCoreApplication::translate("ListExporter", "无法写入文件：%1\n%2")
        .arg(path, file.errorString());
}
