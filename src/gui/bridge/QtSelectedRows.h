#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/list_columns.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

class ReportListView;

// The working set as the operations see it, over the main window's selected list. Workers read
// a mirror of the cells and of the device records, kept under a mutex; their cell writes land in
// the mirror at once (so a worker reads back what it wrote) and reach the widget on the UI
// thread, in the order they were made, together with their progress reports. Writes by row
// aimed at a list that has since been rebuilt are dropped. Writes by device key (the runs'
// cell writes and progress reports) reach the mirror and the widget together on the UI thread,
// on the row that shows the device then, and are dropped only when it is no longer listed. The
// UI thread alone changes the rows and the
// records, through the second group of methods.
class QtSelectedRows : public QObject, public tandrel::SelectedRows {
    Q_OBJECT
  public:
    static constexpr int kColumns = tandrel::kSelectedListColumns;
    using Row = tandrel::SelectedListRow;

    QtSelectedRows(ReportListView* list, QObject* parent);

    int rowCount() const override;
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    bool findSelectedDevice(int row, tandrel::DeviceInfo& out) const override;
    std::vector<tandrel::StartedRow> startedRows() const override;
    void setDeviceCellText(const tandrel::RowKey& key, int column,
                           const std::string& text) override;
    // Held by the row's status cell in UpgradeProgressDelegate::kProgressRole until the next
    // text written to that cell.
    void setProgress(int row, int percent) override;
    // Held in UpgradeProgressDelegate::kSentRole like the progress.
    void setTransferProgress(int row, int percent) override;
    void setDeviceProgress(const tandrel::RowKey& key, int percent) override;
    void setDeviceTransferProgress(const tandrel::RowKey& key, int percent) override;

    // UI thread only.
    void setRows(const std::vector<Row>& rows);
    void appendRecord(const tandrel::DeviceInfo& record);
    void clearRecords();

    // Any thread.
    int recordCount() const;
    bool record(int index, tandrel::DeviceInfo& out) const;

  private:
    // Runs `apply` on the UI thread, in order with every other write, unless the rows have been
    // rebuilt since `generation`.
    void post(unsigned generation, std::function<void()> apply);
    // Runs `apply` on the UI thread, in order with every other write.
    void postUi(std::function<void()> apply);
    void applyCell(int row, int column, const QString& text);
    void applyProgress(int row, int percent);
    void applyTransfer(int row, int percent);
    void applyDeviceCell(const tandrel::RowKey& key, int column, const std::string& text);
    void applyDeviceProgress(const tandrel::RowKey& key, int percent);
    void applyDeviceTransfer(const tandrel::RowKey& key, int percent);
    // With m_mutex held.
    int rowOfKeyLocked(const tandrel::RowKey& key) const;
    bool findRecordLocked(const std::string& mac, tandrel::DeviceInfo& out) const;

    QPointer<ReportListView> m_list;
    mutable std::mutex m_mutex;
    std::vector<Row> m_cells;
    std::vector<tandrel::DeviceInfo> m_records;
    unsigned m_generation = 0;  // bumped by every rebuild of the rows
};
