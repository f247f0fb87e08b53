#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/found_device.h"
#include "core/search/search_loop.h"
#include "core/selected_rows.h"
#include "gui/app/MainWindowLayout.h"
#include "gui/bridge/SearchAgain.h"
#include "gui/pages/PageHost.h"

class CNetConfigDlg;
class CParamSettingDlg;
class CRemoteUpdateDlg;
class DeviceListModel;
class DeviceSearch;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QtPrompter;
class QtSelectedRows;
class ReportListView;
class SelectedListModel;
class TabControl;
class TabPage;

// The main window: adapter choice and search, the device list (every device that answered the
// last search), the selected list (the checked devices, the working set of every page) and the
// three tab pages, which reach it as their PageHost. It alone owns the device records; row i of
// the device list shows record i.
class CTandrelDlg : public QDialog, public PageHost {
    Q_OBJECT
  public:
    // Tab positions.
    enum Tab { kNetConfigTab = 0, kRemoteUpdateTab = 1, kParamSettingTab = 2 };
    // What 导出… writes: every row of the device list, or the selected list with its preview
    // and status columns.
    enum class ExportedList { Devices, Selected };
    // Shows a file-save dialog; the chosen path (empty on cancel) and the chosen filter.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& title,
                                                  const QString& filters, QString& chosenFilter)>;

    explicit CTandrelDlg(QWidget* parent = nullptr);
    ~CTandrelDlg() override;

    // "V<patch>.<tweak, two digits>" of a four-part version: 0.0.1.15 gives "V1.15".
    static QString versionText(unsigned patch, unsigned tweak);

    // The selected list (thread-safe) and the prompter over this window.
    tandrel::SelectedRows& selectedRows() override;
    tandrel::Prompter& prompter() override;
    std::string GetLocalAdapterIp() const override;
    QWidget* parentWindow() override { return this; }
    int hiddenSelectedCount() const override;
    std::vector<tandrel::FoundDevice> listedDevices() const override;
    bool tickOnly(const std::vector<std::uint64_t>& deviceIds) override;
    void showStatusText(const QString& text) override;
    std::vector<tandrel::DeviceInfo> searchAgain(std::stop_token stop) override;
    void showSearchedAgain() override;

    bool isSearching() const;
    TabPage* page(Tab tab) const;
    // Some page's run still serves devices: the search, the adapter box and 全选 are off, and
    // closing the window asks first.
    bool runInProgress() const;
    // A run or a search is in progress: the commands that reach devices are off.
    bool devicesBusy() const;

    // The device context menu as it opens now (the MAC item left out, all items grayed while no
    // row holds the selection mark); each action's data is its command id.
    std::unique_ptr<QMenu> createDeviceMenu();
    // Runs a context-menu command on the selection-mark row.
    void runMenuCommand(int command);

    // Writes the list to `path` as CSV or JSON by its extension; a failure is shown in a
    // message box and returns false.
    bool exportList(ExportedList list, const QString& path);
    // For tests: the file-save dialog of 导出….
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

  signals:
    void searchFinished();

  public slots:
    // Escape, the close box and the window manager all end here: while a run is in progress
    // the user is asked first, default No.
    void reject() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

  private:
    void createControls();
    void createFilter();
    void createExportMenu();
    void createLayout();
    void createColumns();
    void createPages();
    std::array<TabPage*, 3> pages() const;
    void placePages();
    void showPage(int tab);
    void listAdapters();
    void restoreTab();
    void saveTab() const;
    void updateRunGuards();
    void addAboutEntry();
    void showAbout();
    // The run record's folder in the file manager; a message when it cannot be opened.
    void openRecordFolder();

    // Starts a search unless one is running: empties both lists and the records.
    void StartSearch();
    void EnableTabCommands(bool any);
    // Makes the device list's selection-mark row the only selected device, shows tab `tab`
    // and runs the page switch.
    void FocusMenuDevice(int tab);

    void onTabChanged();
    void onAdapterChanged(int index);
    void onDeviceFound(const tandrel::FoundDevice& device);
    void markSelectedSharedMacs();
    void onSearchFinished(bool bindFailed, const QStringList& skippedAdapters,
                          tandrel::SearchEnd end);
    void onDeviceClicked(int row);
    void onDeviceDoubleClicked(int row);
    void onSelectAll(bool checked);
    void onDeviceContextMenu(const QPoint& globalPos);
    // Rebuilds the selected list from the device list's check marks.
    void rebuildSelectedList();
    // Puts the selected list's rows, with their previews and statuses, in the device list's
    // order on screen after a header click; never during a run.
    void reorderSelectedList();
    // Replaces the selected list's rows and shows their count.
    void setSelectedRows(std::vector<tandrel::SelectedRow> rows);
    void enableForSelection();
    // The device list's columns, with 网卡 while the search covers every adapter.
    void setDeviceColumns(bool withAdapter);
    // The status line shows the search's state, or instead the devices of `devices` that lie
    // outside every adapter's subnet, which a TCP session will likely not reach.
    void setSearchStatus(const QString& text);
    void showStatusLine();
    void showSubnetHint(const std::vector<tandrel::FoundDevice>& devices, bool keepWhenNone);
    // After a search: how many devices it found, and how many the filter shows.
    void showDeviceCount();
    void onExportChosen(ExportedList list);
    // With the filter box's switch on, only the devices that share an IP address are shown.
    void applySharedAddressFilter();
    // The records the run's searches heard replace the device list; the ticked devices stay
    // ticked, with their previews and statuses. A ticked device that never answered keeps its
    // old record, so its row still says so.
    void applySearchedAgain();
    // Ticks exactly the devices whose row in the selected list failed, for a retry.
    void onSelectFailed();
    void updateSelectFailed();

    // Controls of the template, the search, the rows and the prompter are this window's Qt
    // children, deleted after every member below.
    ReportListView* m_deviceList = nullptr;
    ReportListView* m_selectedList = nullptr;
    DeviceListModel* m_devices = nullptr;     // the records of the last search and their ticks
    SelectedListModel* m_selected = nullptr;  // the working set's rows
    QCheckBox* m_selectAll = nullptr;
    QPushButton* m_searchButton = nullptr;
    QComboBox* m_adapterCombo = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_selectedCaption = nullptr;
    QLineEdit* m_filter = nullptr;
    QAction* m_sharedOnly = nullptr;  // the filter box's switch for shared addresses
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_selectFailed = nullptr;
    TabControl* m_tabs = nullptr;
    DeviceSearch* m_search = nullptr;
    QtSelectedRows* m_rows = nullptr;  // the selected list as the operations see it
    QtPrompter* m_prompter = nullptr;
    QString m_versionText;
    QStringList m_adapterAddresses;
    MainWindowLayout m_layout;
    QSize m_templateSize;       // the window as its template builds it
    bool m_searchDone = false;  // the status line shows a finished search and its count
    SaveFileChooser m_chooseSaveFile;
    // The pages sit in the tab control but are owned here, so they go first: each stops and
    // joins its workers while the rows those write and the prompter still exist.
    std::unique_ptr<CNetConfigDlg> m_netPage;
    std::unique_ptr<CRemoteUpdateDlg> m_updatePage;
    std::unique_ptr<CParamSettingDlg> m_paramPage;
    std::string m_searchAdapter;  // the adapter choice of the last search
    SearchAgain m_searchAgain;    // what a run's confirming searches heard
    QString m_searchStatus;
    QString m_subnetHint;
    QStringList m_skippedAdapters;  // adapters the last search could not use
    tandrel::SearchEnd m_searchEnd = tandrel::SearchEnd::Quiet;  // how the last search ended
    int m_listWidth = 0;  // the device list's client width at start-up
};
