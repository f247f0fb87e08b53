#include "gui/bridge/QtSelectedRows.h"

#include <QThread>

#include "gui/widgets/ReportListView.h"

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
    const QString value = QString::fromStdString(text);
    if (QThread::currentThread() == thread()) {
        applyCell(generation, row, column, value);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, generation, row, column, value] { applyCell(generation, row, column, value); },
        Qt::QueuedConnection);
}

void QtSelectedRows::applyCell(unsigned generation, int row, int column, const QString& text) {
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation) return;
    }
    if (m_list) m_list->setCellText(row, column, text);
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
