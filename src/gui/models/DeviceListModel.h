#pragma once

#include <vector>

#include "core/found_device.h"
#include "gui/models/ListTableModel.h"

// The device list: every record of the last search in discovery order, each with its tick in
// column 0. Texts are the devices' own and are never translated. UI thread only.
class DeviceListModel : public ListTableModel {
    Q_OBJECT
  public:
    explicit DeviceListModel(QObject* parent = nullptr);

    // The 网卡 column after the others, while the search covers every adapter.
    void setAdapterColumn(bool shown);
    void clear();
    void append(const tandrel::FoundDevice& device);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const tandrel::FoundDevice& device(int row) const;
    const std::vector<tandrel::FoundDevice>& devices() const { return m_devices; }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    // Rows whose device shares its IP address with another listed device.
    bool sharesAddress(int row) const;
    int sharedAddressCount() const;
    // Rows whose device shares its MAC with another listed device (FoundDevice::sharedMac).
    bool sharesMac(int row) const;
    int sharedMacCount() const;

  private:
    void recountSharedAddresses();
    void recountSharedMacs();

    std::vector<tandrel::FoundDevice> m_devices;
    std::vector<bool> m_checked;
    std::vector<bool> m_sharedAddress;
};
