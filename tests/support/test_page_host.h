#pragma once

#include <QWidget>
#include <atomic>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/list_columns.h"
#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"
#include "fleet.h"
#include "gui/bridge/QtPrompter.h"
#include "gui/bridge/QtSelectedRows.h"
#include "gui/models/SelectedListModel.h"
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
          m_model(new SelectedListModel(&m_window)),
          m_rows(m_model, nullptr),
          m_prompter(&m_window) {
        m_list->setListModel(m_model);
        m_list->setItemDelegateForColumn(columnOf("status"), new UpgradeProgressDelegate(m_list));
    }

    // The discovered devices, and the selected list: one row per device, in this order, each
    // heard on the host's adapter.
    void select(const std::vector<tandrel::DeviceInfo>& devices) {
        std::vector<tandrel::SelectedRow> rows;
        for (const tandrel::DeviceInfo& device : devices)
            rows.push_back(
                {tandrel::makeFoundDevice(device, tandrel::adapterWithAddress(m_adapter)), {}, {}});
        m_rows.setRows(std::move(rows));
    }

    // These cameras of the fleet, in this order, with their records as they are now.
    void selectCameras(tandrel::sim::Fleet& fleet, const std::vector<int>& cameras) {
        std::vector<tandrel::DeviceInfo> devices;
        for (int camera : cameras)
            fleet.withCamera(camera, [&](tandrel::sim::Camera& c) { devices.push_back(c.record); });
        select(devices);
    }

    // A run's confirming search: the fleet as the host's adapter hears it now.
    std::vector<tandrel::DeviceInfo> searchAgain(std::stop_token stop) override {
        std::atomic<bool> stopped{false};
        const std::stop_callback onStop(stop, [&stopped] { stopped = true; });
        ++searchesAgain;
        return tandrel::runSearch(m_adapter, {}, &stopped).devices;
    }
    void showSearchedAgain() override { ++shownAgain; }
    std::atomic<int> searchesAgain{0};
    int shownAgain = 0;

    // What the selected list widget shows.
    ReportListView* list() const { return m_list; }
    QString shownText(int row, std::string_view key) const {
        return m_list->cellText(row, columnOf(key));
    }
    // The selected list's column with this key.
    static int columnOf(std::string_view key) {
        const auto& columns = tandrel::selectedListColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].key == key) return static_cast<int>(c);
        return -1;
    }
    QWidget* window() { return &m_window; }

    tandrel::SelectedRows& selectedRows() override { return m_rows; }
    tandrel::Prompter& prompter() override { return m_prompter; }
    std::string GetLocalAdapterIp() const override { return m_adapter; }
    QWidget* parentWindow() override { return &m_window; }

  private:
    std::string m_adapter;
    QWidget m_window;
    ReportListView* m_list;
    SelectedListModel* m_model;
    QtSelectedRows m_rows;
    QtPrompter m_prompter;
};
