#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "core/list_columns.h"
#include "fleet.h"
#include "gui/bridge/QtPrompter.h"
#include "gui/bridge/QtSelectedRows.h"
#include "gui/pages/PageHost.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/UpgradeProgressDelegate.h"
#include "protocol/device_info.h"

// The main window as a page sees it, without a search: a window with a selected list whose rows
// a test puts in place, the Qt adapters over that list, and a fixed adapter address. Build the
// page after the host and destroy it first (declare it later), as the main window does.
class TestPageHost : public PageHost {
  public:
    explicit TestPageHost(std::string adapter = "127.0.0.1")
        : m_adapter(std::move(adapter)),
          m_list(new ReportListView(&m_window)),
          m_rows(m_list, nullptr),
          m_prompter(&m_window) {
        QStringList headers;
        for (const std::string& header : tandrel::selectedListHeaders())
            headers << QString::fromStdString(header);
        m_list->setColumns(headers);
        m_list->setItemDelegateForColumn(tandrel::kColumnStatus,
                                         new UpgradeProgressDelegate(m_list));
    }

    // The discovered devices, and the selected list: one row per device, in this order.
    void select(const std::vector<tandrel::DeviceInfo>& devices) {
        m_rows.clearRecords();
        std::vector<QtSelectedRows::Row> rows;
        for (const tandrel::DeviceInfo& device : devices) {
            m_rows.appendRecord(device);
            rows.push_back(tandrel::selectedListRow(device, static_cast<int>(rows.size())));
        }
        m_rows.setRows(rows);
    }

    // These cameras of the fleet, in this order, with their records as they are now.
    void selectCameras(tandrel::sim::Fleet& fleet, const std::vector<int>& cameras) {
        std::vector<tandrel::DeviceInfo> devices;
        for (int camera : cameras)
            fleet.withCamera(camera, [&](tandrel::sim::Camera& c) { devices.push_back(c.record); });
        select(devices);
    }

    // What the selected list widget shows.
    ReportListView* list() const { return m_list; }
    QString shownText(int row, int column) const { return m_list->cellText(row, column); }
    QWidget* window() { return &m_window; }

    tandrel::SelectedRows& selectedRows() override { return m_rows; }
    tandrel::Prompter& prompter() override { return m_prompter; }
    std::string GetLocalAdapterIp() const override { return m_adapter; }
    QWidget* parentWindow() override { return &m_window; }

  private:
    std::string m_adapter;
    QWidget m_window;
    ReportListView* m_list;
    QtSelectedRows m_rows;
    QtPrompter m_prompter;
};
