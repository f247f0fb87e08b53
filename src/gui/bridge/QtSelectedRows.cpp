#include "gui/bridge/QtSelectedRows.h"

#include <QThread>

#include "gui/widgets/ReportListView.h"
#include "gui/widgets/UpgradeProgressDelegate.h"

QtSelectedRows::QtSelectedRows(ReportListView* list, QObject* parent)
    : QObject(parent), m_list(list) {}

int QtSelectedRows::rowCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_cells.size());
}

std::string QtSelectedRows::cellText(int row, int column) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_cells.size()) || column < 0 || column >= kColumns)
        return {};
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void QtSelectedRows::setCellText(int row, int column, const std::string& text) {
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_cells.size()) || column < 0 || column >= kColumns)
            return;
        m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
        generation = m_generation;
    }
    post(generation, [this, row, column, value = QString::fromStdString(text)] {
        applyCell(row, column, value);
    });
}

void QtSelectedRows::setProgress(int row, int percent) {
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_cells.size())) return;
        generation = m_generation;
    }
    post(generation, [this, row, percent] { applyProgress(row, percent); });
}

void QtSelectedRows::setTransferProgress(int row, int percent) {
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_cells.size())) return;
        generation = m_generation;
    }
    post(generation, [this, row, percent] { applyTransfer(row, percent); });
}

void QtSelectedRows::post(unsigned generation, std::function<void()> apply) {
    auto guarded = [this, generation, apply = std::move(apply)] {
        {
            std::lock_guard lock(m_mutex);
            if (generation != m_generation) return;
        }
        if (m_list) apply();
    };
    if (QThread::currentThread() == thread())
        guarded();
    else
        QMetaObject::invokeMethod(this, std::move(guarded), Qt::QueuedConnection);
}

void QtSelectedRows::applyCell(int row, int column, const QString& text) {
    m_list->setCellText(row, column, text);
    QTableWidgetItem* cell = m_list->item(row, column);
    // A new status ends the progress shown with the old one.
    if (!cell) return;
    for (int role : {UpgradeProgressDelegate::kProgressRole, UpgradeProgressDelegate::kSentRole})
        if (cell->data(role).isValid()) cell->setData(role, QVariant());
}

void QtSelectedRows::applyProgress(int row, int percent) {
    if (QTableWidgetItem* cell = m_list->item(row, tandrel::kColumnStatus))
        cell->setData(UpgradeProgressDelegate::kProgressRole, percent);
}

void QtSelectedRows::applyTransfer(int row, int percent) {
    if (QTableWidgetItem* cell = m_list->item(row, tandrel::kColumnStatus))
        cell->setData(UpgradeProgressDelegate::kSentRole, percent);
}

bool QtSelectedRows::findSelectedDevice(int row, tandrel::DeviceInfo& out) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_cells.size())) return false;
    return findRecordLocked(m_cells[static_cast<std::size_t>(row)][tandrel::kColumnMac], out);
}

void QtSelectedRows::setRows(const std::vector<Row>& rows) {
    {
        std::lock_guard lock(m_mutex);
        m_cells = rows;
        ++m_generation;
    }
    if (!m_list) return;
    m_list->setUpdatesEnabled(false);
    m_list->removeAllRows();
    for (const Row& row : rows) {
        QStringList texts;
        for (const std::string& cell : row) texts << QString::fromStdString(cell);
        m_list->appendRow(texts);
    }
    m_list->setUpdatesEnabled(true);
}

void QtSelectedRows::appendRecord(const tandrel::DeviceInfo& record) {
    std::lock_guard lock(m_mutex);
    m_records.push_back(record);
}

void QtSelectedRows::clearRecords() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

int QtSelectedRows::recordCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_records.size());
}

bool QtSelectedRows::record(int index, tandrel::DeviceInfo& out) const {
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_records.size())) return false;
    out = m_records[static_cast<std::size_t>(index)];
    return true;
}
bool QtSelectedRows::findRecordLocked(const std::string& mac, tandrel::DeviceInfo& out) const {
    for (const tandrel::DeviceInfo& record : m_records) {
        if (record.mac() == mac) {
            out = record;
            return true;
        }
    }
    return false;
}

std::vector<tandrel::StartedRow> QtSelectedRows::startedRows() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> macs;
    for (const Row& row : m_cells) macs.push_back(row[tandrel::kColumnMac]);
    const std::vector<tandrel::RowKey> keys = tandrel::rowKeysOf(macs);
    std::vector<tandrel::StartedRow> rows(m_cells.size());
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        rows[i].key = keys[i];
        std::copy(m_cells[i].begin(), m_cells[i].end(), rows[i].cells.begin());
        tandrel::DeviceInfo record;
        if (findRecordLocked(macs[i], record)) rows[i].record = record;
    }
    return rows;
}

int QtSelectedRows::rowOfKeyLocked(const tandrel::RowKey& key) const {
    std::vector<std::string> macs;
    for (const Row& row : m_cells) macs.push_back(row[tandrel::kColumnMac]);
    return tandrel::rowOfKeyIn(macs, key);
}

void QtSelectedRows::postUi(std::function<void()> apply) {
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, std::move(apply), Qt::QueuedConnection);
}

// Resolved on the UI thread when the write is applied, so the mirror and the widget take it
// together and in order, on the row that shows the device at that moment.
void QtSelectedRows::setDeviceCellText(const tandrel::RowKey& key, int column,
                                       const std::string& text) {
    if (column < 0 || column >= kColumns) return;
    postUi([this, key, column, text] { applyDeviceCell(key, column, text); });
}

void QtSelectedRows::setDeviceProgress(const tandrel::RowKey& key, int percent) {
    postUi([this, key, percent] { applyDeviceProgress(key, percent); });
}

void QtSelectedRows::applyDeviceCell(const tandrel::RowKey& key, int column,
                                     const std::string& text) {
    int row = -1;
    {
        std::lock_guard lock(m_mutex);
        row = rowOfKeyLocked(key);
        if (row < 0) return;
        m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }
    if (m_list) applyCell(row, column, QString::fromStdString(text));
}

void QtSelectedRows::setDeviceTransferProgress(const tandrel::RowKey& key, int percent) {
    postUi([this, key, percent] { applyDeviceTransfer(key, percent); });
}

void QtSelectedRows::applyDeviceTransfer(const tandrel::RowKey& key, int percent) {
    int row = -1;
    {
        std::lock_guard lock(m_mutex);
        row = rowOfKeyLocked(key);
    }
    if (row >= 0 && m_list) applyTransfer(row, percent);
}

void QtSelectedRows::applyDeviceProgress(const tandrel::RowKey& key, int percent) {
    int row = -1;
    {
        std::lock_guard lock(m_mutex);
        row = rowOfKeyLocked(key);
    }
    if (row >= 0 && m_list) applyProgress(row, percent);
}
