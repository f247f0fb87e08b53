#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "core/selected_rows.h"
#include "protocol/device_info.h"

class ReportListView;

// The working set as the operations see it, over the main window's selected list. Workers read
// a mirror of the cells and of the device records, kept under a mutex; their cell writes land in
// the mirror at once (so a worker reads back what it wrote) and reach the widget on the UI
// thread, in the order they were made. Writes by row aimed at a list that has since been
// rebuilt are dropped. Writes by device key (the runs' writes) reach the mirror and the widget
// together on the UI thread, on the row that shows the device then, and are dropped only when
// it is no longer listed. The UI thread alone changes the rows and the
// records, through the second group of methods.
class QtSelectedRows : public QObject, public tandrel::SelectedRows {
    Q_OBJECT
  public:
    static constexpr int kColumns = 8;
    using Row = std::array<std::string, kColumns>;

    QtSelectedRows(ReportListView* list, QObject* parent);

    int rowCount() const override;
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    bool findSelectedDevice(int row, tandrel::DeviceInfo& out) const override;
    std::vector<tandrel::StartedRow> startedRows() const override;
    void setDeviceCellText(const tandrel::RowKey& key, int column,
                           const std::string& text) override;

    // UI thread only.
    void setRows(const std::vector<Row>& rows);
    void appendRecord(const tandrel::DeviceInfo& record);
    void clearRecords();

    // Any thread.
    int recordCount() const;
    bool record(int index, tandrel::DeviceInfo& out) const;

  private:
    void applyCell(unsigned generation, int row, int column, const QString& text);
    void applyDeviceCell(const tandrel::RowKey& key, int column, const std::string& text);
    // With m_mutex held.
    int rowOfKeyLocked(const tandrel::RowKey& key) const;
    bool findRecordLocked(const std::string& mac, tandrel::DeviceInfo& out) const;

    QPointer<ReportListView> m_list;
    mutable std::mutex m_mutex;
    std::vector<Row> m_cells;
    std::vector<tandrel::DeviceInfo> m_records;
    unsigned m_generation = 0;  // bumped by every rebuild of the rows
};
