/*
 * Runs the whole main window against four simulated cameras, starts an upgrade or a parameter run
 * on three ticked cameras, and then tries to tick, untick and search while it runs. Helpers find
 * widgets by control id, map a camera to its row by the MAC shown in column 3, and take copies of
 * the cameras' TCP logs before a run so the logs after it can be compared. init unticks everything
 * first, so each test begins with an empty selected list.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "fleet.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/pages/CParamSettingDlg.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "gui/widgets/UpgradeProgressDelegate.h"
#include "gui_controls.h"
#include "modal_answerer.h"
#include "tcp_camera.h"

namespace main_ids = tandrel::res::main_ids;
namespace update_ids = tandrel::res::remote_update_ids;
namespace param_ids = tandrel::res::param_setting_ids;

// A run owns its devices until it ends: ticks, unticks and searches during it change nothing, and
// every running row keeps its place and its result. Cameras 0 to 2 are worked on, camera 3 is
// listed but never selected.
class RunSelectionTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void upgradeKeepsItsRowsWhileTicksAreRefused();
    void noSearchDuringAnUpgrade();
    void parameterRunKeepsItsRowsWhileTicksAreRefused();

  private:
    // Cameras 0 to kWorked - 1 are worked on, and camera kWorked is the untouched one. Loops use <
    // for the worked cameras and <= to include all four.
    static constexpr int kWorked = 3;

    ReportListView* devices() const {
        return findControl<ReportListView>(m_window.get(), main_ids::kDeviceList);
    }
    ReportListView* selected() const {
        return findControl<ReportListView>(m_window.get(), main_ids::kSelectedList);
    }
    TabControl* tabs() const {
        return findControl<TabControl>(m_window.get(), main_ids::kTabControl);
    }
    CRemoteUpdateDlg* updatePage() const {
        return qobject_cast<CRemoteUpdateDlg*>(m_window->page(CTandrelDlg::kRemoteUpdateTab));
    }
    CParamSettingDlg* paramPage() const {
        return qobject_cast<CParamSettingDlg*>(m_window->page(CTandrelDlg::kParamSettingTab));
    }
    QString mac(int camera) {
        QString text;
        m_fleet.withCamera(camera, [&](tandrel::sim::Camera& c) {
            text = QString::fromStdString(c.record.mac());
        });
        return text;
    }
    // Returns -1 when no row shows the camera's MAC; toggle fails the test in that case.
    int deviceRow(int camera) {
        for (int row = 0; row < devices()->rowCount(); ++row)
            if (devices()->cellText(row, 3) == mac(camera)) return row;
        return -1;
    }
    int selectedRow(int camera) {
        for (int row = 0; row < selected()->rowCount(); ++row)
            if (selected()->cellText(row, 3) == mac(camera)) return row;
        return -1;
    }
    // A click on the camera's row in the device list, as the installer ticks or unticks it.
    void toggle(int camera) {
        const int row = deviceRow(camera);
        QVERIFY(row >= 0);
        // Clicks the centre of the column 2 cell through the viewport, so the tick goes through
        // the view's own mouse handling.
        const QPoint point = devices()->visualRect(devices()->viewIndex(row, 2)).center();
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {}, point);
    }
    void selectWorkedCameras() {
        for (int camera = 0; camera < kWorked; ++camera) toggle(camera);
        QCOMPARE(selected()->rowCount(), kWorked);
    }
    // A row that is missing or has no progress role yields false, since an invalid value's toInt()
    // is 0.
    bool showsProgress(int camera) {
        const int row = selectedRow(camera);
        return row >= 0 &&
               selected()->viewIndex(row, 7).data(UpgradeProgressDelegate::kProgressRole).toInt() >
                   0;
    }
    // Returns copies of all four logs, the untouched camera included, as the baseline for
    // expectOneRestartEach and the login checks.
    std::vector<tandrel::sim::TcpCameraLog> logs() {
        std::vector<tandrel::sim::TcpCameraLog> all;
        for (int camera = 0; camera <= kWorked; ++camera) all.push_back(m_fleet.tcp(camera)->log());
        return all;
    }
    void startUpgrade();
    void expectOneRestartEach(const std::vector<tandrel::sim::TcpCameraLog>& before);

    QTemporaryDir m_dir;
    tandrel::sim::Fleet m_fleet;
    std::unique_ptr<CTandrelDlg> m_window;
};

void RunSelectionTest::initTestCase() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    for (int i = 0; i <= kWorked; ++i) {
        tandrel::sim::Camera camera = tandrel::sim::makeCamera(i);
        camera.tcpFaults.progressSequence = {30, 60, 100};
        camera.tcpFaults.progressIntervalMs = 500;
        m_fleet.add(camera);
    }
    // The second camera takes longer to report, so it is still busy when it is unticked.
    m_fleet.withCamera(1, [](tandrel::sim::Camera& c) { c.tcpFaults.progressIntervalMs = 1500; });
    QVERIFY(m_fleet.start());
    m_window = std::make_unique<CTandrelDlg>();
    m_window->show();
    // kWorked + 1 = 4 rows, one for each camera, found by the window's own search at start.
    QTRY_COMPARE_WITH_TIMEOUT(devices()->rowCount(), kWorked + 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSearching(), 15000);
}

void RunSelectionTest::cleanupTestCase() {
    m_window.reset();
    m_fleet.stop();
}

// Every test starts with nothing ticked: Select all, checked and then clicked, unticks all.
void RunSelectionTest::init() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSearching(), 15000);
    auto* selectAll = m_window->findChild<QCheckBox*>(QStringLiteral("1004"));
    QVERIFY(selectAll);
    selectAll->setChecked(true);
    // The box was just checked, so this click always ends unticked, whatever the state before.
    QTest::mouseClick(selectAll, Qt::LeftButton, {}, QPoint(6, selectAll->height() / 2));
    QCOMPARE(selected()->rowCount(), 0);
}

// Writes a 40000-byte firmware and sets its path on the update tab, which must enable Upgrade. The
// answerer is scoped to the click, so only the confirmation is answered. Exactly three upgrades
// must then be running.
void RunSelectionTest::startUpgrade() {
    const QString firmware = m_dir.filePath(QStringLiteral("cam_v3.img"));
    QFile file(firmware);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(40000, 'f'));
    file.close();
    tabs()->setCurrentIndex(CTandrelDlg::kRemoteUpdateTab);
    updatePage()->edit(update_ids::kUpgradePath)->setText(firmware);
    QVERIFY(updatePage()->button(update_ids::kUpgrade)->isEnabled());
    {
        ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::Yes));
        updatePage()->button(update_ids::kUpgrade)->click();
    }
    QCOMPARE(updatePage()->runningUpgrades(), kWorked);
}

// Restarts are waited for because they may be logged after the finished signal. The untouched
// camera must show no new login, file or restart.
void RunSelectionTest::expectOneRestartEach(const std::vector<tandrel::sim::TcpCameraLog>& before) {
    for (int camera = 0; camera < kWorked; ++camera) {
        QTRY_COMPARE(m_fleet.tcp(camera)->log().restarts, before[camera].restarts + 1);
        QCOMPARE(m_fleet.tcp(camera)->log().files.size(), before[camera].files.size() + 1);
    }
    const tandrel::sim::TcpCameraLog untouched = m_fleet.tcp(kWorked)->log();
    QCOMPARE(untouched.logins, before[kWorked].logins);
    QCOMPARE(untouched.files.size(), before[kWorked].files.size());
    QCOMPARE(untouched.restarts, before[kWorked].restarts);
}

void RunSelectionTest::upgradeKeepsItsRowsWhileTicksAreRefused() {
    selectWorkedCameras();
    const auto before = logs();
    QSignalSpy finished(updatePage(), &CRemoteUpdateDlg::upgradesFinished);
    startUpgrade();

    // Camera 1 reports slowest, so it is still busy when this untick is refused. Ticking the
    // unselected camera is refused as well.
    toggle(1);  // mid-transfer
    toggle(kWorked);
    QCOMPARE(selected()->rowCount(), kWorked);
    QTRY_VERIFY_WITH_TIMEOUT(showsProgress(0), 10000);
    toggle(0);  // mid-progress
    QCOMPARE(selected()->rowCount(), kWorked);
    // Each worked camera keeps the row it was given, which is its own index.
    for (int camera = 0; camera < kWorked; ++camera) QCOMPARE(selectedRow(camera), camera);

    QVERIFY(finished.wait(30000));
    expectOneRestartEach(before);
    for (int row = 0; row < kWorked; ++row)
        QCOMPARE(selected()->cellText(row, 7), QStringLiteral("升级成功"));
}

void RunSelectionTest::noSearchDuringAnUpgrade() {
    selectWorkedCameras();
    const auto before = logs();
    QSignalSpy finished(updatePage(), &CRemoteUpdateDlg::upgradesFinished);
    startUpgrade();
    auto* search = m_window->findChild<QPushButton*>(QStringLiteral("1003"));
    QVERIFY(search);
    // Search stays disabled for the whole upgrade and comes back only after upgradesFinished.
    QVERIFY(!search->isEnabled());
    QVERIFY(finished.wait(30000));
    QVERIFY(search->isEnabled());
    expectOneRestartEach(before);
    QCOMPARE(selected()->rowCount(), kWorked);
}

// A 300 ms reply delay keeps each device busy. With one job, the devices are served in turn, so
// row 0 shows its busy text while an untick is tried.
void RunSelectionTest::parameterRunKeepsItsRowsWhileTicksAreRefused() {
    for (int camera = 0; camera < kWorked; ++camera)
        m_fleet.withCamera(camera,
                           [](tandrel::sim::Camera& c) { c.tcpFaults.paramReplyDelayMs = 300; });
    selectWorkedCameras();
    const auto before = logs();
    tabs()->setCurrentIndex(CTandrelDlg::kParamSettingTab);
    CParamSettingDlg* page = paramPage();
    page->comboBox(param_ids::kJobs)->setCurrentIndex(0);  // one device after the other
    QCOMPARE(page->runJobs(), 1);
    page->SelectParameter(4);  // 镜像
    page->comboBox(param_ids::kParamValue)->setCurrentIndex(1);
    page->button(param_ids::kSet)->click();

    QTRY_COMPARE(selected()->cellText(0, 7), QStringLiteral("设置中……"));
    toggle(0);  // refused while the run serves its devices
    QCOMPARE(selected()->rowCount(), kWorked);
    QVERIFY(!page->button(param_ids::kSet)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(page->runsIdle(), 20000);

    // Each worked camera received exactly one more parameter write, and the last one carries the
    // number 4101.
    for (int camera = 0; camera < kWorked; ++camera) {
        const auto writes = m_fleet.tcp(camera)->log().paramWrites;
        QCOMPARE(writes.size(), before[camera].paramWrites.size() + 1);
        QCOMPARE(writes.back(), 4101u);
    }
    // The unselected camera was never logged into during the run.
    QCOMPARE(m_fleet.tcp(kWorked)->log().logins, before[kWorked].logins);
    for (int camera = 0; camera < kWorked; ++camera)
        QCOMPARE(selected()->cellText(selectedRow(camera), 7), QStringLiteral("成功"));
    QVERIFY(page->button(param_ids::kSet)->isEnabled());
}

QTEST_MAIN(RunSelectionTest)
#include "run_selection_test.moc"
