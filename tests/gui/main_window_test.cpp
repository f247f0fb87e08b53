// The main window against five simulated cameras on the loopback of a private namespace.
// One window serves most tests (a search takes over three seconds); each test leaves the
// device list unchecked.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "fleet.h"
#include "gui/app/CTandrelApp.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/models/ListTableModel.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "gui_controls.h"
#include "modal_answerer.h"
#include "protocol/codes.h"
#include "protocol/netlib_udp.h"
#include "tcp_camera.h"
#include "udp_responder.h"
#include "version.h"

namespace {

namespace ids = tandrel::res::main_ids;
namespace menu_ids = tandrel::res::menu_ids;
namespace net_ids = tandrel::res::net_config_ids;
namespace param_ids = tandrel::res::param_setting_ids;
namespace about_ids = tandrel::res::about_ids;

constexpr int kCameras = 5;
// Upper bound for each wait on searchFinished; a search takes over three seconds, so this leaves
// room on a slow host.
constexpr int kSearchTimeoutMs = 15000;

// A UDP socket holding 127.0.0.1:23452, so the window's search cannot bind.
class PortBlocker {
  public:
    PortBlocker() : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(23452);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the descriptor frees the port, so once the blocker's scope ends the next search can
    // bind again.
    ~PortBlocker() { ::close(m_fd); }
    bool bound() const { return m_bound; }

  private:
    int m_fd;
    bool m_bound = false;
};

// Reads one column's cell text for every row, top to bottom, for comparison with a whole expected
// column.
QStringList column(const ReportListView* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row) texts << list->cellText(row, column);
    return texts;
}

// Row indices become strings so that a failed comparison prints which rows were checked.
QStringList checkedRows(const ReportListView* list) {
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->isChecked(row)) rows << QString::number(row);
    return rows;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // Finds a child control of the shared window by its resource id; T must match the control's
    // type.
    template <class T>
    T* control(int id) const {
        return findControl<T>(m_window.get(), id);
    }
    ReportListView* devices() const { return control<ReportListView>(ids::kDeviceList); }
    ReportListView* selected() const { return control<ReportListView>(ids::kSelectedList); }
    TabControl* tabs() const { return control<TabControl>(ids::kTabControl); }
    CRemoteUpdateDlg* updatePage() const {
        // qobject_cast gives null if the remote-update tab's page is not a CRemoteUpdateDlg.
        return qobject_cast<CRemoteUpdateDlg*>(m_window->page(CTandrelDlg::kRemoteUpdateTab));
    }
    QCheckBox* selectAll() const { return control<QCheckBox>(ids::kSelectAll); }
    QPushButton* searchButton() const { return control<QPushButton>(ids::kSearchButton); }
    QLabel* status() const { return control<QLabel>(ids::kStatusLine); }

    // Clicks either the row's check box or the middle of its column 2 (IP) cell. Both rectangles
    // are in viewport coordinates, which is why the click goes to the viewport and not to the
    // view.
    void clickRow(int row, bool onCheckBox = false) {
        const QPoint point =
            onCheckBox ? devices()->checkBoxRect(row).center()
                       : devices()->visualRect(devices()->model()->index(row, 2)).center();
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {}, point);
    }
    void clickSelectAll() {
        QTest::mouseClick(selectAll(), Qt::LeftButton, {}, QPoint(6, selectAll()->height() / 2));
    }
    void uncheckAll() {
        // Checking the box first makes the click below always a change to unchecked, whatever
        // state the previous test left.
        selectAll()->setChecked(true);
        clickSelectAll();  // unchecks every row
        QVERIFY(!selectAll()->isChecked());
        QCOMPARE(selected()->rowCount(), 0);
    }
    void setStoredTab(const QVariant& value) {
        // Same group and key as the window uses, so a test can choose the tab that a new window
        // opens on.
        QSettings settings;
        settings.beginGroup("CTandrelDlg");
        settings.setValue("TabCtrlSel", value);
    }
    int storedTab() {
        QSettings settings;
        settings.beginGroup("CTandrelDlg");
        // The default of -100 is no tab index, so a missing key fails any comparison with a real
        // tab.
        return settings.value("TabCtrlSel", -100).toInt();
    }

    // Holds the window's settings and the firmware files the tests write. It is removed when the
    // test object is destroyed.
    QTemporaryDir m_config;
    tandrel::sim::Fleet m_fleet;
    // One window shared by most tests, created in initTestCase once the fleet is running.
    std::unique_ptr<CTandrelDlg> m_window;

  private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Settings are pointed at the temporary folder before the app is configured or any
        // QSettings is opened, so no test touches the user's real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        CTandrelApp::configure();
        // The fleet starts answering before the window exists, because the window searches as soon
        // as it is shown.
        for (int i = 0; i < kCameras; ++i) m_fleet.add(tandrel::sim::makeCamera(i));
        QVERIFY(m_fleet.start());
        m_window = std::make_unique<CTandrelDlg>();
        // The spy is attached before show(), so a finish emitted during start-up is still caught.
        QSignalSpy finished(m_window.get(), &CTandrelDlg::searchFinished);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(finished.wait(kSearchTimeoutMs));
    }

    void cleanupTestCase() {
        // The window is destroyed first, so it stops using the cameras before the fleet shuts
        // down.
        m_window.reset();
        m_fleet.stop();
    }

    void startupSearchListsDevicesInDiscoveryOrder() {
        QCOMPARE(m_window->windowTitle(),
                 "搜索工具 " +
                     CTandrelDlg::versionText(tandrel::version::kPatch, tandrel::version::kTweak));
        QCOMPARE(CTandrelDlg::versionText(1, 15), QString("V1.15"));
        // The second number is padded to two digits: 5 becomes 05, while 15 stays as it is.
        QCOMPARE(CTandrelDlg::versionText(2, 5), QString("V2.05"));
        QCOMPARE(status()->text(), QString("状态：获取完成，共 5 台设备"));
        QVERIFY(searchButton()->isEnabled());
        // The adapter box starts on the loopback adapter.
        QCOMPARE(control<QComboBox>(ids::kAdapterCombo)->currentText().contains("127.0.0.1"), true);

        QCOMPARE(devices()->rowCount(), kCameras);
        QCOMPARE(column(devices(), 0), QStringList({"001", "002", "003", "004", "005"}));
        QCOMPARE(column(devices(), 2),
                 QStringList({"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4", "127.0.1.5"}));
        for (int row = 0; row < kCameras; ++row) {
            tandrel::sim::Camera camera;
            // Each camera is copied out through withCamera, so every expected cell is built from
            // the record that camera answers with.
            m_fleet.withCamera(row, [&](tandrel::sim::Camera& c) { camera = c; });
            const tandrel::DeviceInfo& r = camera.record;
            // Row numbers are three digits with leading zeros: row 0 shows 001 and row 4 shows
            // 005.
            const QStringList expected{QString("%1").arg(row + 1, 3, 10, QChar('0')),
                                       QString::fromStdString(r.model()),
                                       QString::fromStdString(r.ip()),
                                       QString::fromStdString(r.mac()),
                                       QString::number(r.httpPort()),
                                       QString::number(r.servicePortShown()),
                                       QString::fromStdString(r.version()),
                                       QString::fromStdString(r.versionDate()),
                                       QString::fromStdString(r.serial()),
                                       QString::fromStdString(r.cloudId())};
            for (int c = 0; c < expected.size(); ++c)
                QCOMPARE(devices()->cellText(row, c), expected[c]);
            // A search ticks no row by itself.
            QVERIFY(!devices()->isChecked(row));
        }

        // Both lists take W * factor / 1081 of the device list's client width.
        const int width = devices()->width() - 2 * devices()->frameWidth();
        // Both factor lists sum to 1060, and each width is divided by 1081 with integer
        // truncation. For a client width of 1000, the 130 column gets 130000 / 1081 = 120 pixels.
        const int deviceFactors[] = {60, 130, 120, 140, 70, 70, 160, 90, 120, 100};
        const int selectedFactors[] = {60, 130, 120, 140, 160, 90, 180, 180};
        for (int c = 0; c < 10; ++c)
            QCOMPARE(devices()->columnWidth(c), width * deviceFactors[c] / 1081);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(selected()->columnWidth(c), width * selectedFactors[c] / 1081);
        QCOMPARE(selected()->model()->headerData(6, Qt::Horizontal).toString(),
                 QString("操作预览"));
    }

    void contextMenuGrayedBeforeAnySelectionAndOnlyFromTheMouse() {
        // -1 means no row holds the selection mark yet.
        QCOMPARE(devices()->selectionMark(), -1);
        // The menu is built directly, without being shown, so its actions can be inspected.
        const auto menu = m_window->createDeviceMenu();
        QStringList shown;
        for (const QAction* action : menu->actions()) {
            shown << action->text();
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        }
        QCOMPARE(shown, QStringList({"修改IP地址", "恢复出厂设置", "IP复位", "恢复出厂+IP复位",
                                     "同步电脑时间到设备", "重启设备", "修改SN号", "升级设备"}));

        // A right click on the device list opens it; the keyboard's menu key opens nothing.
        const QPoint point = devices()->visualRect(devices()->model()->index(1, 2)).center();
        const QPoint global = devices()->viewport()->mapToGlobal(point);
        ModalAnswerer answerer;
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, point, global);
        QApplication::sendEvent(devices()->viewport(), &keyboard);
        // The keyboard event opened nothing, so the answerer counted no menu.
        QCOMPARE(answerer.menus, 0);
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, point, global);
        QApplication::sendEvent(devices()->viewport(), &mouse);
        QCOMPARE(answerer.menus, 1);
        QCOMPARE(selected()->rowCount(), 0);  // closing the menu chose nothing
    }

    void clickOnCheckBoxAfterRowsOneAndThree() {
        // Rows 0 and 2 are ticked, and the selected list numbers them 001 and 002 in device order.
        clickRow(0);
        clickRow(2);
        QCOMPARE(column(selected(), 0), QStringList({"001", "002"}));
        // A click on row 2's own check box unticks it, leaving only row 0.
        clickRow(2, true);
        QCOMPARE(checkedRows(devices()), QStringList({"0"}));
        QCOMPARE(column(selected(), 0), QStringList({"001"}));
        QCOMPARE(selected()->cellText(0, 2), devices()->cellText(0, 2));
        QCOMPARE(selected()->cellText(0, 3), devices()->cellText(0, 3));
        // Selected column 4 copies device column 6, the version; the IP and MAC columns 2 and 3
        // are copied as they are.
        QCOMPARE(selected()->cellText(0, 4), devices()->cellText(0, 6));
        uncheckAll();
    }

    void clickOnRowTextTogglesItAndTheCommands() {
        // The net page's preview button is off while nothing is selected.
        auto* preview = control<QPushButton>(net_ids::kPreviewIp);
        QVERIFY(!preview->isEnabled());
        clickRow(3);
        QCOMPARE(checkedRows(devices()), QStringList({"3"}));
        QCOMPARE(column(selected(), 2), QStringList({devices()->cellText(3, 2)}));
        QVERIFY(preview->isEnabled());
        // A second click on the same text unticks the row and turns the button off again.
        clickRow(3);
        QCOMPARE(checkedRows(devices()), QStringList());
        QCOMPARE(selected()->rowCount(), 0);
        QVERIFY(!preview->isEnabled());
    }

    void clickOutsideRowsChangesNothing() {
        clickRow(1);
        // Below the last row: no row is hit, nothing changes.
        const QRect last = devices()->visualRect(devices()->model()->index(kCameras - 1, 2));
        // The click lands 12 pixels below the last row's bottom edge.
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {},
                          QPoint(last.center().x(), last.bottom() + 12));
        QCOMPARE(checkedRows(devices()), QStringList({"1"}));
        QCOMPARE(selected()->rowCount(), 1);
        uncheckAll();
    }

    // Whatever changes a mark, the selected list follows at once, numbered from 001, and the
    // pages' commands follow the selected list.
    void everyWayOfTickingRebuildsTheSelectedList_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("mouse on the text") << "text";
        QTest::newRow("mouse on the check box") << "box";
        QTest::newRow("space bar") << "space";
    }

    void everyWayOfTickingRebuildsTheSelectedList() {
        QFETCH(QString, way);
        const auto tick = [&](int row) {
            if (way == "space") {
                devices()->setFocus();
                // The list takes focus and its current index is set on the row's column 2, so
                // Space toggles that row.
                devices()->setCurrentIndex(devices()->viewIndex(row, 2));
                QTest::keyClick(devices(), Qt::Key_Space);
            } else {
                clickRow(row, way == "box");
            }
        };
        const auto ips = [&](const QList<int>& rows) {
            QStringList texts;
            for (int row : rows) texts << devices()->cellText(row, 2);
            return texts;
        };
        auto* preview = control<QPushButton>(net_ids::kPreviewIp);
        // Ticking 4 then 1 lists rows 1 and 4 in device order, numbered 001 and 002. Unticking 4
        // leaves row 1, and unticking 1 empties the list and turns preview off.
        tick(4);
        QCOMPARE(column(selected(), 2), ips({4}));
        QVERIFY(preview->isEnabled());
        tick(1);
        QCOMPARE(checkedRows(devices()), QStringList({"1", "4"}));
        QCOMPARE(column(selected(), 2), ips({1, 4}));
        QCOMPARE(column(selected(), 0), QStringList({"001", "002"}));
        tick(4);
        QCOMPARE(column(selected(), 2), ips({1}));
        tick(1);
        QCOMPARE(selected()->rowCount(), 0);
        QVERIFY(!preview->isEnabled());
        // 全选 builds the same list the marks give.
        clickSelectAll();
        QCOMPARE(column(selected(), 2), ips({0, 1, 2, 3, 4}));
        // After select all lists every row, unticking row 0 leaves four rows, renumbered from 001.
        tick(0);
        QCOMPARE(column(selected(), 2), ips({1, 2, 3, 4}));
        QCOMPARE(column(selected(), 0), QStringList({"001", "002", "003", "004"}));
        uncheckAll();
    }

    void selectAllAndBack() {
        // The first click ticks all five rows and turns on the commands that need a selection.
        clickSelectAll();
        QVERIFY(selectAll()->isChecked());
        QCOMPARE(column(selected(), 0), QStringList({"001", "002", "003", "004", "005"}));
        QCOMPARE(checkedRows(devices()).size(), kCameras);
        QVERIFY(control<QPushButton>(net_ids::kPreviewSerial)->isEnabled());
        // The second click unticks every row and turns those commands off.
        clickSelectAll();
        QCOMPARE(checkedRows(devices()), QStringList());
        QCOMPARE(selected()->rowCount(), 0);
        QVERIFY(!control<QPushButton>(net_ids::kPreviewSerial)->isEnabled());
    }

    // A question before a sending run names the devices, and how many of them the filter hides;
    // after a run, 选择失败的设备 ticks exactly the devices whose rows failed.
    void questionsCountHiddenTicksAndFailedDevicesAreReticked() {
        // Rows 0, 2 and 3 are ticked.
        clickRow(0);
        clickRow(2);
        clickRow(3);
        auto* filter = control<QLineEdit>(ids::kFilter);
        filter->setText(devices()->cellText(2, 2));  // only row 2 stays in view
        {
            // Answering No lets the question be read while nothing is sent. It counts the 3 ticked
            // devices and the 2 of them that the filter hides.
            ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::No));
            control<QPushButton>(tandrel::res::remote_update_ids::kReboot)->click();
            QCOMPARE(answerer.texts, QStringList({"您确定要把选中的设备重新启动吗？\n共 3 台设备，"
                                                  "其中 2 台被筛选隐藏。"}));
        }
        // Clearing the filter shows every row again before the failed-row step.
        filter->clear();
        auto* selectFailed = control<QPushButton>(ids::kSelectFailed);
        // The button stays off while no selected row has failed.
        QVERIFY(!selectFailed->isEnabled());
        // Statuses are set straight on the selected rows, with no network run.
        tandrel::SelectedRows& rows = m_window->selectedRows();
        using tandrel::RowStatus;
        using tandrel::UiText;
        rows.setStatus(0, RowStatus::succeeded(UiText::verbatim("成功")));
        rows.setStatus(1, RowStatus::failed(UiText::verbatim("失败")));
        rows.setStatus(2, RowStatus::failed(UiText::verbatim("失败")));
        QVERIFY(selectFailed->isEnabled());
        // Selected rows 1 and 2 hold device rows 2 and 3. Their MACs are read now, because the
        // click below rebuilds the list.
        const QStringList failedMacs{selected()->cellText(1, 3), selected()->cellText(2, 3)};
        QTest::mouseClick(selectFailed, Qt::LeftButton);
        QCOMPARE(column(selected(), 3), failedMacs);
        // Only the two failed devices are ticked afterwards.
        QCOMPARE(checkedRows(devices()).size(), 2);
        QVERIFY(!selectFailed->isEnabled());  // the new rows have not run yet
        uncheckAll();
    }

    void menuCommandFocusesTheMarkedDevice() {
        // Three rows are ticked, but the command must act on the marked row alone.
        clickRow(0);
        clickRow(1);
        clickRow(2);
        devices()->selectRow(1);  // the selection mark, as a right click on row 2 sets it
        {
            ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::No));
            // The command replaces the ticks with the marked row and shows the remote-update page
            // before that page asks.
            m_window->runMenuCommand(menu_ids::kReboot);
            // The page's reboot asks first; "No" sends nothing.
            QCOMPARE(answerer.texts,
                     QStringList({"您确定要把选中的设备重新启动吗？\n共 1 台设备。"}));
        }
        QCOMPARE(checkedRows(devices()), QStringList({"1"}));
        QCOMPARE(column(selected(), 0), QStringList({"001"}));
        QCOMPARE(selected()->cellText(0, 3), devices()->cellText(1, 3));
        QCOMPARE(tabs()->currentIndex(), int(CTandrelDlg::kRemoteUpdateTab));
        // The first selected device carries the marked row's MAC, so the command addresses that
        // device.
        const auto device = m_window->selectedRows().device(0);
        QVERIFY(device);
        QCOMPARE(QString::fromStdString(device->info.mac()), devices()->cellText(1, 3));

        // The menu is live once a row holds the mark.
        const auto menu = m_window->createDeviceMenu();
        // Every action is enabled once a row holds the mark.
        for (const QAction* action : menu->actions()) QVERIFY(action->isEnabled());
        uncheckAll();
        // Back to the first tab, which the tests after this one expect.
        tabs()->setCurrentIndex(0);
    }

    // Each command shows its page with the marked device alone selected, and starts there with
    // its dialog or its question (answered "否" or cancelled, so nothing is sent).
    void menuCommandsStartOnTheirPage_data() {
        // tab is the page the command must show. title is the one dialog, question or file chooser
        // title expected. text, when not empty, is how the question starts; setting the IP or
        // serial opens a dialog and the upgrade opens the chooser, so those rows leave it empty.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString app = "Tandrel";
        QTest::newRow("set IP") << menu_ids::kSetIp << 0 << "设置IP地址"
                                << "";
        QTest::newRow("factory reset")
            << menu_ids::kFactoryReset << 1 << app << "您确定要把选中的设备恢复出厂设置吗？";
        QTest::newRow("IP reset") << menu_ids::kIpReset << 1 << app
                                  << "您确定要把选中的设备恢复成默认IP地址吗？";
        QTest::newRow("factory and IP reset")
            << menu_ids::kFactoryIpReset << 1 << app
            << "您确定要把选中的设备恢复出厂设置并恢复成默认IP地址吗？";
        QTest::newRow("time sync")
            << menu_ids::kSyncTime << 1 << app << "您确定要把选中的设备的时间同步成电脑的时间吗？";
        QTest::newRow("reboot") << menu_ids::kReboot << 1 << app
                                << "您确定要把选中的设备重新启动吗？";
        QTest::newRow("set serial") << menu_ids::kSetSerial << 0 << "设置SN号"
                                    << "";
        QTest::newRow("upgrade") << menu_ids::kUpgrade << 1 << "选择升级文件"
                                 << "";
    }

    void menuCommandsStartOnTheirPage() {
        QFETCH(int, command);
        QFETCH(int, tab);
        QFETCH(QString, title);
        QFETCH(QString, text);
        m_fleet.udp()->clearLog();
        QStringList chooserTitles;
        // The chooser records its title and returns an empty name, so the upgrade stops there with
        // no file.
        updatePage()->setFileChooser([&](QWidget*, const QString& shownTitle, const QString&) {
            chooserTitles << shownTitle;
            return QString();
        });
        // The test starts on a tab other than the expected one, so the command itself must switch:
        // tab 0 is reached from 2, tab 1 from 0.
        tabs()->setCurrentIndex(tab == 0 ? 2 : 0);
        clickRow(0);
        clickRow(4);
        // Rows 0 and 4 are ticked and row 3 is marked; only row 3 may remain.
        devices()->selectRow(3);
        {
            ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::No));
            m_window->runMenuCommand(command);
            QCOMPARE(tabs()->currentIndex(), tab);
            QCOMPARE(checkedRows(devices()), QStringList({"3"}));
            QCOMPARE(column(selected(), 3), QStringList({devices()->cellText(3, 3)}));
            // Exactly one window may have asked: a dialog or question seen by the answerer, or the
            // file chooser.
            const QStringList asked = answerer.titles + chooserTitles;
            QCOMPARE(asked, QStringList({title}));
            if (!text.isEmpty()) QVERIFY2(answerer.texts[0].startsWith(text), qPrintable(text));
        }
        // The short wait lets any packet the command sent reach the responder before the log is
        // checked.
        QTest::qWait(100);
        QCOMPARE(m_fleet.udp()->log(3).size(), std::size_t(0));
        // The recording chooser must not outlive its list.
        updatePage()->setFileChooser(
            [](QWidget*, const QString&, const QString&) { return QString(); });
        uncheckAll();
        tabs()->setCurrentIndex(0);
    }

    void pageSwitchBlanksResultColumns() {
        // Rows 0 and 4 are ticked, then both get a preview and a succeeded status, as a run would
        // set them.
        clickRow(0);
        clickRow(4);
        tandrel::SelectedRows& rows = m_window->selectedRows();
        for (int row = 0; row < 2; ++row) {
            rows.setPreview(row, tandrel::UiText::verbatim("预览"));
            rows.setStatus(row, tandrel::RowStatus::succeeded(tandrel::UiText::verbatim("成功")));
        }
        // Column 7 shows the status text.
        QCOMPARE(selected()->cellText(1, 7), QString("成功"));
        QTabBar* bar = tabs()->tabBar();
        // A real click on the tab bar switches pages as a user would.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(storedTab(), 2);  // stored at once, not only on a clean exit
        for (int row = 0; row < 2; ++row) {
            // Columns 6 and 7 are blank for both rows, and the status text is cleared in the model
            // too, not only on screen.
            QCOMPARE(selected()->cellText(row, 6), QString());
            QCOMPARE(selected()->cellText(row, 7), QString());
            QVERIFY(rows.status(row).text.empty());
        }
        // With two rows selected, the parameter page's set button is shown and on, while the net
        // page's preview button is hidden along with its page.
        QVERIFY(control<QWidget>(param_ids::kSet)->isEnabled());
        QVERIFY(control<QWidget>(param_ids::kSet)->isVisible());
        QVERIFY(!control<QWidget>(net_ids::kPreviewIp)->isVisible());
        uncheckAll();
        // Clicking tab 0 also stores 0 for the tests after this one.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    }

    void doubleClickOpensTheWebPage() {
        // A stand-in for xdg-open records the arguments it was started with.
        QTemporaryDir bin;
        // The script writes args.tmp and then renames it to args, so the file only appears once
        // complete and is never read half written.
        const QString log = bin.filePath("args");
        QFile script(bin.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script prints its argument count, then each argument, one per line.
        script.write(
            QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                .arg(log)
                .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The folder goes first on PATH, so the window's launch finds this script before any
        // installed xdg-open.
        qputenv("PATH", bin.path().toUtf8() + ":" + path);

        const QPoint point = devices()->visualRect(devices()->model()->index(2, 2)).center();
        QTest::mouseDClick(devices()->viewport(), Qt::LeftButton, {}, point);
        // The launch is asynchronous, so the test polls up to five seconds for the file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 5000);
        qputenv("PATH", path);
        QFile args(log);
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"1", "http://127.0.1.3:" + devices()->cellText(2, 4)}));
        uncheckAll();
    }

    void aboutBoxFromTheTabStrip() {
        QStringList shown;
        // The dialog handler reads the three labels and presses OK. A menu is closed, and any
        // other box gets its default button.
        ModalAnswerer answerer(
            ModalAnswerer::clickDefault, ModalAnswerer::closeMenu, [&](QDialog& about) {
                for (int id : {about_ids::kVersion, about_ids::kBuildDate, about_ids::kEdition})
                    shown << findControl<QLabel>(&about, id)->text();
                findControl<QPushButton>(&about, tandrel::res::kIdOk)->click();
            });
        // The about command is a visible button on the tab strip.
        auto* button = control<QAbstractButton>(ids::kAboutCommand);
        QVERIFY(button && button->isVisible());
        button->click();
        // One dialog only, with this title.
        QCOMPARE(answerer.titles, QStringList({"关于 Tandrel"}));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0],
                 CTandrelDlg::versionText(tandrel::version::kPatch, tandrel::version::kTweak));
        // The date the window's own code was compiled on: "Mmm d yyyy", one space apart.
        QVERIFY2(
            QRegularExpression("^[A-Z][a-z]{2} [1-3]?[0-9] [0-9]{4}$").match(shown[1]).hasMatch(),
            qPrintable(shown[1]));
        QCOMPARE(shown[2], QString("客户版"));
    }

    void tabRestoredAndSaved_data() {
        // Stored values 1 and 2 are kept; 7, -1 and a non-number all fall back to tab 0.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("parameters") << QVariant(2) << 2;
        QTest::newRow("maintenance") << QVariant(1) << 1;
        QTest::newRow("out of range") << QVariant(7) << 0;
        QTest::newRow("negative") << QVariant(-1) << 0;
        QTest::newRow("not a number") << QVariant("x") << 0;
    }

    void tabRestoredAndSaved() {
        QFETCH(QVariant, stored);
        QFETCH(int, shown);
        setStoredTab(stored);
        // A new window reads the stored tab while it is built; it is never shown.
        auto window = std::make_unique<CTandrelDlg>();
        auto* tabControl = findControl<TabControl>(window.get(), ids::kTabControl);
        QCOMPARE(tabControl->currentIndex(), shown);
        const QList<QWidget*> pages{window->page(CTandrelDlg::kNetConfigTab),
                                    window->page(CTandrelDlg::kRemoteUpdateTab),
                                    window->page(CTandrelDlg::kParamSettingTab)};
        // Only the current page is not hidden.
        for (int i = 0; i < pages.size(); ++i) QCOMPARE(!pages[i]->isHidden(), i == shown);
        // Every page fills the tab control less 4/24/6/5 pixels.
        const QRect area = tabControl->rect().adjusted(4, 24, -6, -5);
        // For a 600 by 400 tab control, the area is x 4, y 24, 590 wide and 371 high, the same for
        // all three pages.
        for (QWidget* page : pages) QCOMPARE(page->geometry(), area);

        // Closing it (here in the middle of its search) stores the tab shown last.
        const int next = (shown + 1) % 3;
        // The next tab wraps round, so a shown tab of 2 gives 0. Destroying the window must store
        // it.
        tabControl->setCurrentIndex(next);
        window.reset();
        QCOMPARE(storedTab(), next);
    }

    void bindFailureIsReportedAndTheSearchCanRunAgain() {
        {
            PortBlocker blocker;
            // Without the block the search would succeed, and the test would prove nothing.
            QVERIFY(blocker.bound());
            ModalAnswerer answerer;
            QSignalSpy finished(m_window.get(), &CTandrelDlg::searchFinished);
            QTest::mouseClick(searchButton(), Qt::LeftButton);
            // The search button stays off for as long as the search runs.
            QVERIFY(!searchButton()->isEnabled());
            QVERIFY(finished.wait(kSearchTimeoutMs));
            // The bind failure is reported once, in a message box titled with the app's name.
            QCOMPARE(answerer.texts, QStringList({"socket bind error"}));
            QCOMPARE(answerer.titles, QStringList({"Tandrel"}));
            QVERIFY(searchButton()->isEnabled());
            // After the failure, the status line keeps its in-progress text and both lists stay
            // empty.
            QCOMPARE(status()->text(), QString("状态：获取中"));
            QCOMPARE(devices()->rowCount(), 0);
            QCOMPARE(selected()->rowCount(), 0);
        }
        // The blocker's scope has ended and the port is free, so a second search from the same
        // window finds all five cameras again.
        QSignalSpy finished(m_window.get(), &CTandrelDlg::searchFinished);
        QTest::mouseClick(searchButton(), Qt::LeftButton);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QCOMPARE(status()->text(), QString("状态：获取完成，共 5 台设备"));
        QCOMPARE(devices()->rowCount(), kCameras);
    }

    // A second interface, made in this test's namespace (a veth pair: the dummy kind is not
    // available everywhere): choosing it in the adapter box moves the client's local address
    // there and searches from it at once, dropping what the other adapter heard.
    void chosenAdapterCarriesTheSearch() {
        // Adding links needs rights in this network namespace; without them the test is skipped,
        // not failed.
        if (std::system("ip link add tveth0 type veth peer name tveth1 && "
                        "ip addr add 10.77.0.1/24 dev tveth0 && ip link set tveth1 up && "
                        "ip link set tveth0 up") != 0)
            QSKIP("cannot add a network interface here (no privileges?)");
        // Whatever the outcome, later tests get the shared window's adapter back.
        const auto restore = qScopeGuard([this] {
            // Deleting one end of a veth pair also deletes its peer.
            std::system("ip link del tveth0");
            // The local address is process-wide and this test's window changes it, so it is set
            // back to the shared window's adapter.
            tandrel::setLocalAddress(m_window->GetLocalAdapterIp());
        });
        // A window of its own, so the shared one keeps its list.
        auto window = std::make_unique<CTandrelDlg>();
        QSignalSpy finished(window.get(), &CTandrelDlg::searchFinished);
        window->show();
        QVERIFY(finished.wait(kSearchTimeoutMs));
        auto* adapters = findControl<QComboBox>(window.get(), ids::kAdapterCombo);
        int dummy = -1;
        int loopback = -1;
        for (int i = 0; i < adapters->count(); ++i) {
            if (adapters->itemText(i).contains("10.77.0.1")) dummy = i;
            if (adapters->itemText(i).contains("127.0.0.1")) loopback = i;
        }
        QVERIFY(dummy >= 0 && loopback >= 0);
        // A new choice starts a search of its own, and one under way is dropped.
        adapters->setCurrentIndex(adapters->currentIndex() == loopback ? dummy : loopback);
        adapters->setCurrentIndex(loopback);
        // The local address follows the choice at once, before any search finishes.
        QCOMPARE(tandrel::localAddress(), std::string("127.0.0.1"));
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QCOMPARE(findControl<ReportListView>(window.get(), ids::kDeviceList)->rowCount(), kCameras);
        QCOMPARE(finished.count(), 2);  // the one at start-up and the loopback's

        // Clearing the responder's log leaves only the next search's packets to examine.
        m_fleet.udp()->clearLog();
        adapters->setCurrentIndex(dummy);
        QCOMPARE(tandrel::localAddress(), std::string("10.77.0.1"));
        // The list empties as soon as the adapter changes.
        QCOMPARE(findControl<ReportListView>(window.get(), ids::kDeviceList)->rowCount(), 0);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QStringList discoverySources;
        // Entries sent to every camera are the discovery requests, and each must come from the new
        // adapter's address.
        for (const auto& entry : m_fleet.udp()->log())
            if (entry.everyCamera) discoverySources << QString::fromStdString(entry.source);
        QVERIFY(!discoverySources.isEmpty());
        for (const QString& source : discoverySources)
            QVERIFY2(source.startsWith("10.77.0.1:"), qPrintable(source));
        QCOMPARE(findControl<ReportListView>(window.get(), ids::kDeviceList)->rowCount(), kCameras);
    }

    // "全部网卡" heads the adapter box. Chosen, it searches every adapter that is up (here the
    // loopback alone), lists each camera once with the adapter that found it in a last column
    // "网卡", and is the choice the next window starts with.
    void allAdaptersEntrySearchesEveryAdapterAndIsRemembered() {
        // Removes the stored adapter so later windows start from the default, and restores the
        // process-wide local address.
        const auto restore = qScopeGuard([this] {
            QSettings settings;
            settings.beginGroup("CTandrelDlg");
            settings.remove("Adapter");
            tandrel::setLocalAddress(m_window->GetLocalAdapterIp());
        });
        auto window = std::make_unique<CTandrelDlg>();
        QSignalSpy finished(window.get(), &CTandrelDlg::searchFinished);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        // The adapter box is found by object name 1001.
        auto* adapters = window->findChild<QComboBox*>("1001");
        QCOMPARE(adapters->itemText(0), QString("全部网卡"));
        // With no stored choice, the window opens on the loopback adapter, not on the first entry.
        QVERIFY(adapters->currentText().contains("127.0.0.1"));
        // The list has 10 columns while a single adapter is chosen.
        QCOMPARE(
            findControl<ReportListView>(window.get(), ids::kDeviceList)->model()->columnCount(),
            10);

        // Index 0 is the all-adapters entry; the local address becomes "all" and the choice is
        // stored at once.
        adapters->setCurrentIndex(0);
        QCOMPARE(tandrel::localAddress(), std::string("all"));
        QCOMPARE(QSettings().value("CTandrelDlg/Adapter").toString(), QString("all"));  // at once
        // Object name 1003 is the button that starts a search.
        QTest::mouseClick(window->findChild<QPushButton*>("1003"), Qt::LeftButton);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        const ReportListView* list = findControl<ReportListView>(window.get(), ids::kDeviceList);
        QCOMPARE(list->model()->columnCount(), 11);
        QCOMPARE(list->model()->headerData(10, Qt::Horizontal).toString(), QString("网卡"));
        QCOMPARE(list->rowCount(), kCameras);
        // With only the loopback up, it finds every camera, and each appears once.
        QCOMPARE(column(list, 10), QStringList(kCameras, "lo (127.0.0.1)"));
        QCOMPARE(column(list, 2),
                 QStringList({"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4", "127.0.1.5"}));

        // A new window reads the stored choice and opens on index 0 with 11 columns.
        auto next = std::make_unique<CTandrelDlg>();
        QSignalSpy nextFinished(next.get(), &CTandrelDlg::searchFinished);
        QVERIFY(nextFinished.wait(kSearchTimeoutMs));
        QCOMPARE(next->findChild<QComboBox*>("1001")->currentIndex(), 0);
        QCOMPARE(findControl<ReportListView>(next.get(), ids::kDeviceList)->model()->columnCount(),
                 11);
        QCOMPARE(findControl<ReportListView>(next.get(), ids::kDeviceList)->rowCount(), kCameras);
    }

    // A camera whose address lies in no subnet of this host's adapters: checking it names it on
    // the status line (a TCP session will likely fail); unchecking it brings the search's state
    // back. The row texts stay as they are.
    void cameraOutsideTheSubnetIsNamedOnTheStatusLine() {
        m_fleet.withCamera(2, [](tandrel::sim::Camera& c) {
            c.record.setRawText(tandrel::sim::CameraRecord::kIp, "192.168.1.64");
        });
        // Camera 2's address is put back however the test ends, because later tests expect
        // 127.0.1.3.
        const auto restore = qScopeGuard([this] {
            m_fleet.withCamera(2, [](tandrel::sim::Camera& c) {
                c.record.setRawText(tandrel::sim::CameraRecord::kIp, "127.0.1.3");
            });
        });
        auto window = std::make_unique<CTandrelDlg>();
        QSignalSpy finished(window.get(), &CTandrelDlg::searchFinished);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        // The status label is found by object name 1006.
        auto* status = window->findChild<QLabel*>("1006");
        ReportListView* list = findControl<ReportListView>(window.get(), ids::kDeviceList);
        QCOMPARE(list->cellText(2, 2), QString("192.168.1.64"));
        const auto click = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 2)).center());
        };
        // Row 1 is in the subnet, so ticking it leaves the search's status unchanged.
        click(1);
        QCOMPARE(status->text(), QString("状态：获取完成，共 5 台设备"));
        // Ticking row 2 names it on the status line, and the tooltip always holds the whole
        // message.
        click(2);
        // Longer than the line: cut with an ellipsis, the whole message in the tooltip.
        const QString hint(
            "状态：192.168.1.64不在网卡lo (127.0.0.1/8)的网段内，"
            "TCP连接可能失败，请先在网络配置页修改其IP地址");
        QCOMPARE(status->toolTip(), hint);
        // Either the message fits, or the text is its start followed by U+2026.
        QVERIFY(status->text() == hint || (status->text().endsWith(QChar(0x2026)) &&
                                           hint.startsWith(status->text().chopped(1))));
        // Selected row 1 is device row 2 and shows its address unchanged.
        QCOMPARE(findControl<ReportListView>(window.get(), ids::kSelectedList)->cellText(1, 2),
                 QString("192.168.1.64"));
        // Unticking row 2 brings back the search's status.
        click(2);
        QCOMPARE(status->text(), QString("状态：获取完成，共 5 台设备"));
    }

    // Two devices answering with one address: both rows marked, counted on the status line,
    // and the filter box's switch shows just them.
    void devicesSharingAnAddressAreMarkedCountedAndFiltered() {
        // Camera 3 takes camera 2's address, so two rows share 127.0.1.3.
        m_fleet.withCamera(3, [](tandrel::sim::Camera& c) {
            c.record.setRawText(tandrel::sim::CameraRecord::kIp, "127.0.1.3");
        });
        // Camera 3 gets its usual address back however the test ends.
        const auto restore = qScopeGuard([this] {
            m_fleet.withCamera(3, [](tandrel::sim::Camera& c) {
                c.record.setRawText(tandrel::sim::CameraRecord::kIp, "127.0.1.4");
            });
        });
        auto window = std::make_unique<CTandrelDlg>();
        QSignalSpy finished(window.get(), &CTandrelDlg::searchFinished);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        auto* status = window->findChild<QLabel*>("1006");
        QCOMPARE(status->toolTip(),
                 QString("状态：获取完成，共 5 台设备，其中 2 台设备IP地址重复"));
        ReportListView* list = findControl<ReportListView>(window.get(), ids::kDeviceList);
        const auto marked = [list](int row) {
            // A row counts as marked when its IP cell has a foreground colour.
            return list->listModel()->index(row, 2).data(Qt::ForegroundRole).isValid();
        };
        QVERIFY(marked(2) && marked(3));
        QVERIFY(!marked(0) && !marked(1) && !marked(4));
        auto* filter = findControl<QLineEdit>(window.get(), ids::kFilter);
        // The filter box holds one action, the switch.
        QCOMPARE(filter->actions().size(), 1);
        filter->actions()[0]->setChecked(true);
        // Checking the switch leaves rows 2 and 3 shown, and the status tooltip adds the shown
        // count.
        QCOMPARE(list->shownRows(), (QList<int>{2, 3}));
        QVERIFY(status->toolTip().endsWith("，显示 2 台"));
        filter->actions()[0]->setChecked(false);
        // Unchecking it shows all five rows again.
        QCOMPARE(list->shownRowCount(), 5);
    }

    // Two devices answering with one MAC: both rows' MAC marked and counted; a reboot, which
    // names its device by MAC, is refused for such a row and nothing is sent.
    void devicesSharingAMacAreMarkedAndGetNoCommandByMac() {
        std::string mac;
        // Camera 2's MAC is copied to camera 3, and camera 3's own MAC is kept for the restore.
        m_fleet.withCamera(2, [&](tandrel::sim::Camera& c) { mac = c.record.mac(); });
        std::string ownMac;
        m_fleet.withCamera(3, [&](tandrel::sim::Camera& c) {
            ownMac = c.record.mac();
            c.record.setRawText(tandrel::sim::CameraRecord::kMac, mac);
        });
        const auto restore = qScopeGuard([&] {
            m_fleet.withCamera(3, [&](tandrel::sim::Camera& c) {
                c.record.setRawText(tandrel::sim::CameraRecord::kMac, ownMac);
            });
        });
        auto window = std::make_unique<CTandrelDlg>();
        QSignalSpy finished(window.get(), &CTandrelDlg::searchFinished);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        auto* status = window->findChild<QLabel*>("1006");
        QCOMPARE(status->toolTip(),
                 QString("状态：获取完成，共 5 台设备，其中 2 台设备MAC地址重复"));
        ReportListView* list = findControl<ReportListView>(window.get(), ids::kDeviceList);
        const auto marked = [list](int row) {
            // Here the MAC cell in column 3 carries the mark.
            return list->listModel()->index(row, 3).data(Qt::ForegroundRole).isValid();
        };
        QVERIFY(marked(2) && marked(3));
        QVERIFY(!marked(0) && !marked(1) && !marked(4));

        m_fleet.udp()->clearLog();
        // Row 3 is marked, so the reboot command acts on it alone.
        list->selectRow(3);
        {
            // Yes lets the command go ahead, so a refusal can only come from the shared MAC, not
            // from the answer.
            ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::Yes));
            window->runMenuCommand(menu_ids::kReboot);
        }
        auto* selectedList = findControl<ReportListView>(window.get(), ids::kSelectedList);
        // The row's result arrives from the run, so the test polls until column 7 shows the
        // refusal.
        QTRY_COMPARE(selectedList->cellText(0, 7), QString("失败，MAC地址重复，未发送"));
        // A short wait lets a late reboot packet reach the log before the check.
        QTest::qWait(200);
        for (const auto& entry : m_fleet.udp()->log())
            QVERIFY2(entry.cmd() != tandrel::udp::kReboot, "a reboot went out");
    }

    void closingDuringASearchIsSafe() {
        // Once shown, the window is already searching.
        auto window = std::make_unique<CTandrelDlg>();
        window->show();
        QVERIFY(window->isSearching());
        QTest::qWait(300);  // let a few records arrive
        // The window is destroyed while records are still arriving.
        window.reset();
        // No assertion follows; the test fails only if teardown or its queued work crashes.
        QTest::qWait(100);  // anything still queued for it must be dropped
    }

    // Escape throws no results away: the window closes by its close box only.
    void escapeNeverClosesTheWindow() {
        auto window = std::make_unique<CTandrelDlg>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Catches any question that Escape might raise; none is expected.
        ModalAnswerer answerer;
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QCOMPARE(answerer.texts, QStringList());
        // close() still closes a window that has no run in progress.
        window->close();
        QVERIFY(!window->isVisible());
    }

    // While an upgrade runs: nothing may throw its rows away or start it twice, and every way
    // of closing the window asks first, default No. Once it has finished, all comes back.
    void runInProgressGuardsTheWindow() {
        constexpr int kCamera = 2;
        tandrel::sim::TcpFaults usual;
        m_fleet.withCamera(kCamera, [&](tandrel::sim::Camera& c) {
            // The camera's usual faults are saved so they can be put back at the end.
            usual = c.tcpFaults;
            // Three progress reports 1.5 seconds apart keep the upgrade running while the checks
            // below are made.
            c.tcpFaults.progressSequence = {10, 50, 100};
            c.tcpFaults.progressIntervalMs = 1500;
        });
        QFile firmware(m_config.filePath("guarded.img"));
        QVERIFY(firmware.open(QIODevice::WriteOnly));
        // 50000 bytes of 'x', the size the question must report.
        firmware.write(QByteArray(50000, 'x'));
        firmware.close();
        // The chooser returns this file without showing a dialog.
        updatePage()->setFileChooser(
            [&](QWidget*, const QString&, const QString&) { return firmware.fileName(); });
        // The spy is attached before the run starts, so its end is caught.
        QSignalSpy finished(updatePage(), &CRemoteUpdateDlg::upgradesFinished);
        auto* adapters = control<QComboBox>(ids::kAdapterCombo);
        auto* upgrade = control<QPushButton>(tandrel::res::remote_update_ids::kUpgrade);

        devices()->selectRow(kCamera);
        {
            // One question first: how many devices, and the file's name, size and MD5.
            ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::Yes));
            m_window->runMenuCommand(menu_ids::kUpgrade);
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts[0].startsWith("将升级 1 台设备。\n升级文件：guarded.img\n大小："
                                                  "50000 字节\nMD5："),
                     qPrintable(answerer.texts[0]));
        }
        // From here the run is in progress: search, adapter choice and select all are all off.
        QVERIFY(m_window->runInProgress());
        QVERIFY(!searchButton()->isEnabled());
        QVERIFY(!adapters->isEnabled());
        QVERIFY(!selectAll()->isEnabled());
        // 升级 is the run's Cancel; every other command is off.
        QVERIFY(upgrade->isEnabled());
        // Its text becomes the cancel label.
        QCOMPARE(upgrade->text(), QString("取消升级"));
        for (int id : {tandrel::res::remote_update_ids::kReboot,
                       tandrel::res::remote_update_ids::kFactoryReset})
            QVERIFY(!control<QPushButton>(id)->isEnabled());
        // Column 7 shows the run's in-progress text.
        QCOMPARE(selected()->cellText(0, 7), QString("正在升级……"));

        // A tick, a menu command or 选择失败的设备 changes nothing while it runs.
        clickRow(0);
        // The click on row 0 changed nothing; row 2 is still the only tick.
        QCOMPARE(checkedRows(devices()), QStringList({QString::number(kCamera)}));
        const auto menu = m_window->createDeviceMenu();
        // Every menu action is off.
        for (const QAction* action : menu->actions()) QVERIFY(!action->isEnabled());
        {
            ModalAnswerer answerer;
            devices()->selectRow(0);
            // With row 0 marked, the reboot command neither asks nor changes the selected list.
            m_window->runMenuCommand(menu_ids::kReboot);
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(selected()->rowCount(), 1);
        QCOMPARE(selected()->cellText(0, 7), QString("正在升级……"));

        // Switching tabs keeps the running page's results and its start button off.
        QTabBar* bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        // Column 6 still names the operation after switching away and back.
        QCOMPARE(selected()->cellText(0, 6), QString("设备升级"));
        QCOMPARE(selected()->cellText(0, 7), QString("正在升级……"));
        QCOMPARE(upgrade->text(), QString("取消升级"));

        // close() (the close box) and the window system's close both ask; the default answer
        // keeps the window and the transfer.
        const std::function<void()> closers[] = {[&] { m_window->close(); },
                                                 [&] {
                                                     // A QCloseEvent sent to the QWindow, the way the
                                                     // window system's close arrives.
                                                     QCloseEvent event;
                                                     QApplication::sendEvent(
                                                         m_window->windowHandle(), &event);
                                                 }};
        for (const auto& closeWindow : closers) {
            ModalAnswerer answerer;
            // Each way asks once, and the answerer's default answer keeps the window open.
            closeWindow();
            QCOMPARE(answerer.texts, QStringList({"升级正在进行，确定退出吗？"}));
            QVERIFY(m_window->isVisible());
        }
        // The transfer survived both attempts.
        QCOMPARE(updatePage()->runningUpgrades(), 1);

        // The same device from the menu again: nothing, nothing more is sent to it.
        {
            ModalAnswerer answerer;
            devices()->selectRow(kCamera);
            // The same device again neither asks nor starts a second transfer.
            m_window->runMenuCommand(menu_ids::kUpgrade);
            QCOMPARE(answerer.texts, QStringList());
        }
        QCOMPARE(updatePage()->runningUpgrades(), 1);

        // Up to 20 seconds for the progress sequence to finish.
        QVERIFY(finished.wait(20000));
        QCOMPARE(selected()->cellText(0, 7), QString("升级成功"));
        // Exactly one file reached the camera.
        QCOMPARE(m_fleet.tcp(kCamera)->log().files.size(), std::size_t(1));
        QVERIFY(!m_window->runInProgress());
        QVERIFY(searchButton()->isEnabled());
        QVERIFY(adapters->isEnabled());
        QVERIFY(selectAll()->isEnabled());
        // The start button is back, with its own label.
        QVERIFY(upgrade->isEnabled());
        QCOMPARE(upgrade->text(), QString("升级"));
        // Camera 2's faults go back to their saved state.
        m_fleet.withCamera(kCamera, [&](tandrel::sim::Camera& c) { c.tcpFaults = usual; });
        uncheckAll();
        tabs()->setCurrentIndex(0);
    }

    // The window closes while a device that never reports progress holds the transfer: the
    // close must not wait out the transfer's silence limit. The bound is a hang guard. Last:
    // it closes the shared window.
    void closingDuringASilentUpgradeIsPrompt() {
        // Camera 1 never reports progress. This is left in place because this is the last test
        // function.
        m_fleet.withCamera(1, [](tandrel::sim::Camera& c) { c.tcpFaults.progressSilent = true; });
        QFile firmware(m_config.filePath("silent.img"));
        QVERIFY(firmware.open(QIODevice::WriteOnly));
        firmware.write(QByteArray(50000, 'x'));
        firmware.close();
        updatePage()->setFileChooser(
            [&](QWidget*, const QString&, const QString&) { return firmware.fileName(); });
        devices()->selectRow(1);
        {
            ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::Yes));
            m_window->runMenuCommand(menu_ids::kUpgrade);
        }
        QCOMPARE(updatePage()->runningUpgrades(), 1);
        // Polls until camera 1 has the whole file, so the window closes while waiting for progress
        // that never comes.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_fleet.tcp(1)->log().files.empty() && m_fleet.tcp(1)->log().files.back().complete,
            10000);

        const auto before = std::chrono::steady_clock::now();
        // Destroying the shared window here leaves cleanupTestCase only the fleet to stop.
        m_window.reset();
        QVERIFY(std::chrono::steady_clock::now() - before < std::chrono::seconds(10));
        // The camera saw no restart of the transfer.
        QCOMPARE(m_fleet.tcp(1)->log().restarts, 0);
    }
};

// QTEST_MAIN supplies main() with a QApplication. The .moc include is needed because the Q_OBJECT
// class lives in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
