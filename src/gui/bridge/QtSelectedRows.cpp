#include "gui/bridge/QtSelectedRows.h"

#include <QThread>
#include <algorithm>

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
        // The new status ends the transfer shown with the old one, as applyCell does.
        if (column == tandrel::kColumnStatus) m_sentPercent[static_cast<std::size_t>(row)] = -1;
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

void QtSelectedRows::setBytesSent(int row, std::uint64_t sent, std::uint64_t total) {
    const int percent = total == 0 ? 100 : static_cast<int>(std::min(sent, total) * 100 / total);
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_cells.size())) return;
        int& last = m_sentPercent[static_cast<std::size_t>(row)];
        if (last == percent) return;
        last = percent;
        generation = m_generation;
    }
    post(generation, [this, row, percent] { applySent(row, percent); });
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

void QtSelectedRows::applySent(int row, int percent) {
    if (QTableWidgetItem* cell = m_list->item(row, tandrel::kColumnStatus))
        cell->setData(UpgradeProgressDelegate::kSentRole, percent);
}

bool QtSelectedRows::findSelectedDevice(int row, tandrel::DeviceInfo& out) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_cells.size())) return false;
    const std::string& mac = m_cells[static_cast<std::size_t>(row)][tandrel::kColumnMac];
    for (const tandrel::DeviceInfo& record : m_records) {
        if (record.mac() == mac) {
            out = record;
            return true;
        }
    }
    return false;
}

void QtSelectedRows::setRows(const std::vector<Row>& rows) {
    {
        std::lock_guard lock(m_mutex);
        m_cells = rows;
        m_sentPercent.assign(rows.size(), -1);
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
