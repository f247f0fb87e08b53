/*
 * Table model for the devices a search found. It holds three parallel vectors: devices, check
 * marks and shared-address flags, which clear and append keep the same length. After each insert,
 * append recounts shared addresses and shared MACs and repaints only the rows whose flag changed.
 * data renders cells through the core's column text and paints shared addresses and MACs red.
 * Check marks show in the first column but are set through setChecked, not by the view.
 */
#include "gui/models/DeviceListModel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <map>

#include "gui/models/ListRoles.h"
#include "translations/Translation.h"

DeviceListModel::DeviceListModel(QObject* parent) : ListTableModel(parent) {
    // Starts without the adapter column; setAdapterColumn swaps in the other column set.
    setColumns(tandrel::deviceListColumns(false));
}

void DeviceListModel::setAdapterColumn(bool shown) {
    setColumns(tandrel::deviceListColumns(shown));
}

void DeviceListModel::clear() {
    beginResetModel();
    m_devices.clear();
    m_checked.clear();
    m_sharedAddress.clear();
    endResetModel();
}

void DeviceListModel::append(const tandrel::FoundDevice& device) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_devices.push_back(device);
    m_checked.push_back(false);
    m_sharedAddress.push_back(false);
    endInsertRows();
    recountSharedAddresses();
    recountSharedMacs();
}

void DeviceListModel::recountSharedMacs() {
    // markSharedMacs works on a copy, so the new flag can be compared with the old one row by row;
    // only the rows that changed raise dataChanged.
    std::vector<tandrel::FoundDevice> marked = m_devices;
    tandrel::markSharedMacs(marked);
    for (std::size_t row = 0; row < m_devices.size(); ++row) {
        if (marked[row].sharedMac == m_devices[row].sharedMac) continue;
        m_devices[row].sharedMac = marked[row].sharedMac;
        const int r = static_cast<int>(row);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
}

bool DeviceListModel::sharesMac(int row) const {
    return row >= 0 && row < rowCount() && m_devices[static_cast<std::size_t>(row)].sharedMac;
}

int DeviceListModel::sharedMacCount() const {
    return static_cast<int>(std::count_if(m_devices.begin(), m_devices.end(),
                                          [](const auto& device) { return device.sharedMac; }));
}

void DeviceListModel::recountSharedAddresses() {
    std::map<std::string, int> holders;
    for (const tandrel::FoundDevice& device : m_devices) ++holders[device.info.ip()];
    for (std::size_t row = 0; row < m_devices.size(); ++row) {
        const bool shared = holders[m_devices[row].info.ip()] > 1;
        if (shared == m_sharedAddress[row]) continue;
        m_sharedAddress[row] = shared;
        const int r = static_cast<int>(row);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_devices.size());
}

// This has no range check, so the caller must pass a valid row.
const tandrel::FoundDevice& DeviceListModel::device(int row) const {
    return m_devices[static_cast<std::size_t>(row)];
}

bool DeviceListModel::isChecked(int row) const {
    return row >= 0 && row < rowCount() && m_checked[static_cast<std::size_t>(row)];
}

void DeviceListModel::setChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount() || m_checked[static_cast<std::size_t>(row)] == checked) return;
    m_checked[static_cast<std::size_t>(row)] = checked;
    // Only the check-state role of column 0 changes, which matches where data shows the mark.
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

bool DeviceListModel::sharesAddress(int row) const {
    return row >= 0 && row < rowCount() && m_sharedAddress[static_cast<std::size_t>(row)];
}

int DeviceListModel::sharedAddressCount() const {
    return static_cast<int>(std::count(m_sharedAddress.begin(), m_sharedAddress.end(), true));
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const tandrel::ListColumn& col = column(index.column());
    // Only the device is given to cellText; the other two pointers stay null in this list.
    const tandrel::ListRow listRow{row, &device(row), nullptr, nullptr};
    const auto text = [&] {
        return QString::fromStdString(tandrel::cellText(
            col, listRow, [](const tandrel::UiText& t) { return Translation::renderUtf8(t); }));
    };
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return text();
        case list_roles::kSortRole:
            // The sort value is derived from the column and the rendered text, so a sort follows
            // what the column shows.
            return sortValue(col, text());
        case Qt::CheckStateRole:
            if (index.column() != 0) return {};
            return isChecked(row) ? Qt::Checked : Qt::Unchecked;
        case Qt::ForegroundRole:
            // Two devices at one address: neither is reliably reachable until one moves.
            if (col.key == "ip" && sharesAddress(row)) return QBrush(QColor(0xC0, 0x20, 0x20));
            // Two devices with one MAC: commands sent by MAC would reach both.
            if (col.key == "mac" && sharesMac(row)) return QBrush(QColor(0xC0, 0x20, 0x20));
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags DeviceListModel::flags(const QModelIndex& index) const {
    // The mark is shown but the window decides what a click does to it.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
