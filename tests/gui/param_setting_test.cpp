/*
 * Exercises the parameter page on a TestPageHost against a simulated camera fleet. Each test gets
 * a fresh fleet in init, opens the page bare or through openWithCameras, drives its combos, edits
 * and buttons, and checks what the host's rows show and what the cameras logged. initTestCase
 * turns on QStandardPaths test mode and sets an application name so QSettings writes land in a
 * separate store, then starts the network library and binds it to the host's adapter address.
 * cleanup destroys the page before clearing the selection and stopping the fleet, then wipes the
 * settings so a stored path cannot leak into the next test.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "camera.h"
#include "fleet.h"
#include "gui/pages/CParamSettingDlg.h"
#include "gui/templates/control_ids.h"
#include "modal_answerer.h"
#include "protocol/netlib_udp.h"
#include "tcp_camera.h"
#include "test_page_host.h"
#include "udp_responder.h"

namespace {
namespace param_ids = tandrel::res::param_setting_ids;
}  // namespace

// The parameter page on a test host, against simulated cameras in the test's own network
// namespace.
class ParamSettingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsOnTheFirstParameterWithItsValues();
    void pickingAParameterResetsTheValueOnlyWhenItChanges();
    void runsWriteTheirColumnsInClickOrder();
    void pathIsStoredWhenThePageCloses();
    void pathIsStoredWhenItChanges();
    void fileChoiceOffersEveryFile();
    void verifyRunsUnderAModalTask();
    void aFileThatIsNoJsonIsRefusedWithAMessage();

  private:
    // Starts cameras (camera 1 refusing the login), opens the page and selects every camera.
    void openWithCameras(int count);
    // Builds the page as the main window does: its commands off until something is selected.
    void openPage() {
        m_page = std::make_unique<CParamSettingDlg>(m_host, m_host.window());
        m_page->EnableCommands(false);
    }
    CParamSettingDlg* page() const { return m_page.get(); }
    QString status(int row) const { return m_host.shownText(row, "status"); }
    QString preview(int row) const { return m_host.shownText(row, "preview"); }

    QTemporaryDir m_settingsDir;
    std::unique_ptr<tandrel::sim::Fleet> m_fleet;
    TestPageHost m_host;
    std::unique_ptr<CParamSettingDlg> m_page;  // after the host: destroyed first
};

void ParamSettingTest::initTestCase() {
    // The window stores its settings; keep them out of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("MorviaTandrelTest"));
    QCoreApplication::setApplicationName(QStringLiteral("param_setting_test"));
    // Drops anything an earlier run stored under this name, such as the JSON path, so
    // pathIsStoredWhenThePageCloses starts from an empty edit.
    QSettings().clear();
    tandrel::NetLib_Startup();
    // Runs after NetLib_Startup and takes the host's adapter address as the local address for
    // talking to the simulated cameras.
    tandrel::setLocalAddress(m_host.GetLocalAdapterIp());
}

void ParamSettingTest::init() {
    m_fleet = std::make_unique<tandrel::sim::Fleet>();
}

void ParamSettingTest::cleanup() {
    // The page is released while the host and fleet it works with still exist; only then is the
    // selection emptied and the fleet stopped.
    m_page.reset();
    m_host.select({});
    m_fleet->stop();
    m_fleet.reset();
    QSettings().clear();
}

// Camera 1 refuses the TCP login, so with a count of 2 or more row 1 fails while the others
// succeed. Cameras are selected before commands are turned on, in the same order the main window
// uses.
void ParamSettingTest::openWithCameras(int count) {
    for (int i = 0; i < count; ++i) {
        tandrel::sim::Camera camera = tandrel::sim::makeCamera(i);
        camera.tcpFaults.loginRefused = (i == 1);
        m_fleet->add(std::move(camera));
    }
    QVERIFY(m_fleet->start());
    openPage();
    std::vector<int> cameras;
    for (int i = 0; i < count; ++i) cameras.push_back(i);
    m_host.selectCameras(*m_fleet, cameras);
    page()->EnableCommands(true);
}

void ParamSettingTest::startsOnTheFirstParameterWithItsValues() {
    openPage();
    QComboBox* names = page()->comboBox(param_ids::kParamName);
    QComboBox* values = page()->comboBox(param_ids::kParamValue);
    // Ten parameter names, indices 0 to 9; the page opens on index 0 with its six resolutions
    // listed and the first one chosen.
    QCOMPARE(names->count(), 10);
    QCOMPARE(names->itemText(0), QStringLiteral("主码流分辨率"));
    QCOMPARE(names->itemText(9), QStringLiteral("网络带宽"));
    QCOMPARE(names->currentText(), QStringLiteral("主码流分辨率"));
    const QStringList expected = {"1080P(1920*1080)", "960P(1280*960)", "720P(1280*720)",
                                  "D1(704*576)",      "VGA(640*480)",   "CIF(352*288)"};
    QStringList shown;
    for (int i = 0; i < values->count(); ++i) shown << values->itemText(i);
    QCOMPARE(shown, expected);
    QCOMPARE(values->currentIndex(), 0);
    // The value combo is not editable, and with no selection both set and query stay off.
    QVERIFY(!values->isEditable());
    QVERIFY(!page()->button(param_ids::kSet)->isEnabled());
    QVERIFY(!page()->button(param_ids::kQuery)->isEnabled());
    QCOMPARE(page()->button(param_ids::kVerify)->text(), QStringLiteral("校验"));
}

void ParamSettingTest::pickingAParameterResetsTheValueOnlyWhenItChanges() {
    openPage();
    QComboBox* names = page()->comboBox(param_ids::kParamName);
    QComboBox* values = page()->comboBox(param_ids::kParamValue);
    // Index 8 has two values, PAL being the second; switching to it puts the value back at index
    // 0.
    names->setCurrentIndex(8);
    QCOMPARE(values->count(), 2);
    QCOMPARE(values->itemText(1), QStringLiteral("PAL"));
    QCOMPARE(values->currentIndex(), 0);
    values->setCurrentIndex(1);
    page()->SelectParameter(8);  // not through the combo: sets the value back
    QCOMPARE(values->currentIndex(), 0);
    values->setCurrentIndex(1);
    emit names->currentIndexChanged(8);  // the same parameter again changes nothing
    QCOMPARE(values->currentIndex(), 1);
    // The direct SelectParameter call resets the value even for the index already shown, while the
    // combo signal for that same index leaves it alone.
    QCOMPARE(page()->shownParameter(), 8);
}

void ParamSettingTest::runsWriteTheirColumnsInClickOrder() {
    openWithCameras(3);
    QVERIFY(page()->button(param_ids::kSet)->isEnabled());

    // 镜像 = 启用, then a query clicked at once: it waits for the set and reads its result.
    page()->comboBox(param_ids::kParamName)->setCurrentIndex(4);
    page()->comboBox(param_ids::kParamValue)->setCurrentIndex(1);
    // The spy is attached before the clicks, so the start and end of both runs are counted.
    QSignalSpy runState(page(), &TabPage::runStateChanged);
    page()->button(param_ids::kSet)->click();
    // Clicked while the set is still running, so the query queues behind it. That is why every
    // preview ends up showing the query and each status shows the value the set wrote.
    page()->button(param_ids::kQuery)->click();
    // The window guards itself while the runs work, and stops once both have ended.
    QVERIFY(page()->runInProgress());
    // Waits up to 30 s for both runs over three cameras, then checks that the page's guard has
    // dropped.
    QTRY_VERIFY_WITH_TIMEOUT(page()->runsIdle(), 30000);
    QTRY_VERIFY(!page()->runInProgress());
    QCOMPARE(runState.count(), 4);  // each run's start and end
    // Row 2 is polled until its status lands; rows 0 and 1 are then compared directly.
    QTRY_COMPARE(status(2), QStringLiteral("启用"));
    for (int row = 0; row < 3; ++row) QCOMPARE(preview(row), QStringLiteral("查询 \"镜像\""));
    QCOMPARE(status(0), QStringLiteral("启用"));
    // Camera 1 refused the login, so its row shows the failure reason instead of a value.
    QCOMPARE(status(1), QStringLiteral("失败，原因：无法连接设备"));
    const auto log = m_fleet->tcp(0)->log();
    // Camera 0 saw exactly one parameter write, code 4101, and two logins, one for each run.
    QCOMPARE(log.paramWrites, std::vector<std::uint32_t>{4101});
    QCOMPARE(log.logins, 2);

    // A lone query on index 0 reads back the first listed resolution from every reachable camera.
    page()->comboBox(param_ids::kParamName)->setCurrentIndex(0);
    page()->button(param_ids::kQuery)->click();
    QTRY_VERIFY_WITH_TIMEOUT(page()->runsIdle(), 30000);
    QTRY_COMPARE(status(2), QStringLiteral("1080P(1920*1080)"));
    QCOMPARE(preview(0), QStringLiteral("查询 \"主码流分辨率\""));
    QCOMPARE(status(0), QStringLiteral("1080P(1920*1080)"));
}

void ParamSettingTest::pathIsStoredWhenThePageCloses() {
    openPage();
    // With settings cleared the path starts empty. Import needs both a path and a selection, so it
    // stays off after typing.
    QVERIFY(page()->edit(param_ids::kPath)->text().isEmpty());
    QVERIFY(!page()->button(param_ids::kImport)->isEnabled());
    page()->edit(param_ids::kPath)->setText(QStringLiteral("/tmp/默认参数.json"));
    QVERIFY(!page()->button(param_ids::kImport)->isEnabled());  // still nothing selected
    // Destroying the page stores the path, and the new page reads it back.
    m_page.reset();
    openPage();
    QCOMPARE(page()->edit(param_ids::kPath)->text(), QStringLiteral("/tmp/默认参数.json"));
}

// A crash or a killed session keeps the path typed last.
void ParamSettingTest::pathIsStoredWhenItChanges() {
    openPage();
    page()->edit(param_ids::kPath)->setText(QStringLiteral("/tmp/a.json"));
    // Read while the page is still open, which shows the value is written on each change and not
    // only on close.
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("CParamSettingDlg/JsonFilePath")).toString(),
             QStringLiteral("/tmp/a.json"));
}

void ParamSettingTest::fileChoiceOffersEveryFile() {
    openPage();
    QStringList filters;
    // Stands in for the file dialog. It records the filter string and returns a path with no
    // extension, which must reach the edit unchanged.
    page()->setFileChooser([&](QWidget*, const QString&, const QString& filter) {
        filters << filter;
        return QStringLiteral("/tmp/defaults");  // no extension
    });
    page()->button(param_ids::kBrowse)->click();
    QCOMPARE(filters.size(), 1);
    // The filter string is split on ";;", the separator Qt file dialogs use, and one entry must be
    // the match-all pattern.
    QVERIFY2(filters[0].split(QStringLiteral(";;")).contains(QStringLiteral("所有文件 (*)")),
             qPrintable(filters[0]));
    QCOMPARE(page()->edit(param_ids::kPath)->text(), QStringLiteral("/tmp/defaults"));
}

void ParamSettingTest::verifyRunsUnderAModalTask() {
    openWithCameras(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("默认参数.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file holds only "{}", which is enough for verify to enable and run on both cameras.
    file.write("{}");
    file.close();
    // Verify is off until a path is typed, even with cameras selected.
    QVERIFY(!page()->button(param_ids::kVerify)->isEnabled());
    page()->edit(param_ids::kPath)->setText(path);
    QVERIFY(page()->button(param_ids::kVerify)->isEnabled());

    page()->button(param_ids::kVerify)->click();  // returns once every device has answered
    QCOMPARE(preview(0), QStringLiteral("校验默认参数"));
    // Row 1 is the camera that refuses the login, yet it still reports 一致 here.
    QTRY_COMPARE(status(1), QStringLiteral("一致"));
    QCOMPARE(status(0), QStringLiteral("一致"));
}

// Import and verify of a file that is no JSON: one message box with the reason, the rows keep
// what they showed, and no camera hears a thing.
void ParamSettingTest::aFileThatIsNoJsonIsRefusedWithAMessage() {
    openWithCameras(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Key=value lines instead of JSON, so the read fails before any device is contacted.
    file.write("camera=1\nmode=night\n");
    file.close();
    page()->edit(param_ids::kPath)->setText(path);
    for (int id : {param_ids::kImport, param_ids::kVerify}) {
        // The log is cleared for each button so each pass checks only its own traffic. The
        // answerer lives for one pass and collects the one message box.
        m_fleet->udp()->clearLog();
        ModalAnswerer answerer;
        QVERIFY(page()->button(id)->isEnabled());
        page()->button(id)->click();
        QTRY_COMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts[0].startsWith(QStringLiteral("失败，原因：文件不是有效的JSON（")),
                 qPrintable(answerer.texts[0]));
        QCOMPARE(status(0), QString());
        QCOMPARE(preview(0), QString());
        // Gives any late UDP send 200 ms to show up before the log is checked for being empty.
        QTest::qWait(200);
        QVERIFY(m_fleet->udp()->log().empty());
    }
}

// Creates the application the widgets need and runs each private slot as a test.
QTEST_MAIN(ParamSettingTest)
#include "param_setting_test.moc"
