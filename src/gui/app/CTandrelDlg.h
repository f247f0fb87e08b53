#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "protocol/device_info.h"

class CNetConfigDlg;
class CParamSettingDlg;
class CRemoteUpdateDlg;
class DeviceSearch;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QtPrompter;
class QtSelectedRows;
class ReportListView;
class TabControl;
class TabPage;

namespace tandrel {
class Prompter;
class SelectedRows;
}  // namespace tandrel

// The main window: adapter choice and search, the device list (every device that answered the
// last search), the selected list (the checked devices, the working set of every page) and the
// three tab pages. It alone owns the device records; row i of the device list shows record i.
class CTandrelDlg : public QDialog {
    Q_OBJECT
  public:
    // Tab positions.
    enum Tab { kNetConfigTab = 0, kRemoteUpdateTab = 1, kParamSettingTab = 2 };

    explicit CTandrelDlg(QWidget* parent = nullptr);
    ~CTandrelDlg() override;

    // "V<patch>.<tweak, two digits>" of a four-part version: 0.0.1.15 gives "V1.15".
    static QString versionText(unsigned patch, unsigned tweak);
    QString versionText() const { return m_versionText; }

    // For the pages and dialogs.
    std::string GetLocalAdapterIp() const;
    void EnableTabCommands(bool any);
    bool FindSelectedDevice(int row, tandrel::DeviceInfo& out) const;
    void ClearResultColumns(bool alsoPreview);
    int selectedRowCount() const;
    // The selected list as the Qt-free operations use it (thread-safe), and their prompter.
    tandrel::SelectedRows& selectedRows();
    QtSelectedRows& qtSelectedRows() { return *m_rows; }
    tandrel::Prompter& prompter();
    QtPrompter& qtPrompter() { return *m_prompter; }
    ReportListView* selectedList() const { return m_selectedList; }
    ReportListView* deviceList() const { return m_deviceList; }
    CNetConfigDlg* netConfigPage() const { return m_netPage; }
    CRemoteUpdateDlg* remoteUpdatePage() const { return m_updatePage; }
    CParamSettingDlg* paramSettingPage() const { return m_paramPage; }
    TabControl* tabControl() const { return m_tabs; }
    int recordCount() const;

    // Starts a search unless one is running: empties both lists and the records.
    void StartSearch();
    bool isSearching() const;

    // Makes the device list's selection-mark row the only selected device, shows tab `tab`
    // and runs the page switch.
    void FocusMenuDevice(int tab);
    // The device context menu as it opens now (item 32772 left out, all items grayed while no
    // row holds the selection mark); each action's data is its command id.
    std::unique_ptr<QMenu> createDeviceMenu();
    // Runs context-menu command 32771..32779 on the selection-mark row.
    void runMenuCommand(int command);

    void showAbout();

  signals:
    void searchFinished();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

  private:
    void createControls();
    void createColumns();
    void createPages();
    void placePages();
    void listAdapters();
    void restoreTab();
    void addAboutEntry();

    void onTabChanged();
    void onAdapterChanged(int index);
    void onDeviceFound(const tandrel::DeviceInfo& record, const QString& adapterAddress,
                       const QString& adapterLabel);
    void onSearchFinished(bool bindFailed, const QStringList& skippedAdapters);
    void onDeviceClicked(int row);
    void onDeviceDoubleClicked(int row);
    void onSelectAll(bool checked);
    void onDeviceContextMenu(const QPoint& globalPos);
    // Rebuilds the selected list from the device list's check marks.
    void rebuildSelectedList();
    void enableForSelection();
    // The device list's columns: 0 to 9, and 网卡 after them while the search covers every
    // adapter.
    void setDeviceColumns(bool withAdapter);
    // The status line shows the search's state, or instead the devices of `devices` that lie
    // outside every adapter's subnet, which a TCP session will likely not reach.
    void setSearchStatus(const QString& text);
    void showSubnetHint(const std::vector<tandrel::DeviceInfo>& devices, bool keepWhenNone);

    ReportListView* m_deviceList = nullptr;
    ReportListView* m_selectedList = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QPushButton* m_searchButton = nullptr;
    QComboBox* m_adapterCombo = nullptr;
    QLabel* m_status = nullptr;
    TabControl* m_tabs = nullptr;
    DeviceSearch* m_search = nullptr;
    QtSelectedRows* m_rows = nullptr;  // the selected list's cells and the device records
    QtPrompter* m_prompter = nullptr;
    QString m_versionText;
    std::array<TabPage*, 3> m_pages{};
    CNetConfigDlg* m_netPage = nullptr;
    CRemoteUpdateDlg* m_updatePage = nullptr;
    CParamSettingDlg* m_paramPage = nullptr;
    QStringList m_adapterAddresses;  // position 0: "all", the entry 全部网卡
    std::string m_searchAdapter;     // the adapter choice of the last search
    QString m_searchStatus;
    QString m_subnetHint;
    int m_listWidth = 0;  // the device list's client width at start-up
};
