// The "设备升级" page on a test host whose selected list holds simulated cameras on the loopback
// of a private namespace.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "fleet.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/control_ids.h"
#include "protocol/codes.h"
#include "protocol/netlib_udp.h"
#include "tcp_camera.h"
#include "test_page_host.h"
#include "udp_responder.h"

namespace {
namespace update_ids = tandrel::res::remote_update_ids;
}  // namespace

// Clicks Yes in every message box that comes up and remembers its text.
class YesAnswerer : public QObject {
  public:
    YesAnswerer() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The property marks a box already handled, so a tick that comes before the click has
            // closed it records no second text.
            if (!box || !box->isVisible() || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            texts << box->text();
            box->button(QMessageBox::Yes)->click();
        });
        m_timer.start(20);
    }
    QStringList texts;

  private:
    // The timer runs only while the answerer lives, so tests put it in a block to keep it from
    // answering boxes that come up later.
    QTimer m_timer;
};

class RemoteUpdatePageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rebootAsksFirstAndReachesTheSelectedDeviceOnly();
    void md5ChoiceShowsTheDigestOnlyForLowerCase();
    void menuUpgradeShowsProgressAndBringsTheButtonBack();
    void verifyButtonComparesTheConfiguration();
    void oneShotAsksBeforeAnyBusyBox_data();
    void oneShotAsksBeforeAnyBusyBox();
    void everyFileChoiceOffersEveryFile();
    void pathsAreStoredWhenTheyChange();

  private:
    CRemoteUpdateDlg* page() { return m_page.get(); }
    // The commands of the datagrams that reached the camera, searches left out.
    std::vector<std::uint32_t> commandsTo(int camera) {
        std::vector<std::uint32_t> commands;
        // The UDP log is kept per camera index, and init clears it, so only datagrams from the
        // current test are counted.
        for (const auto& entry : m_fleet.udp()->log(camera))
            if (entry.cmd() != tandrel::udp::kSearch) commands.push_back(entry.cmd());
        return commands;
    }
    QString shown(int row, std::string_view key) const { return m_host.shownText(row, key); }
    // The file goes into the temporary settings directory, which is removed with the test object;
    // the full path is returned so it can be put in an edit or returned from the file chooser.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_settingsDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // Makes the camera the one selected device, as the main window would.
    void selectCamera(int camera) {
        // initTestCase leaves the page's commands disabled, so they are enabled again after each
        // selection.
        m_host.selectCameras(m_fleet, {camera});
        page()->EnableCommands(true);
    }

    // The directory is both where files are written and the QSettings user path, and it is
    // declared first so it outlives the fleet, host and page.
    QTemporaryDir m_settingsDir;
    tandrel::sim::Fleet m_fleet;
    TestPageHost m_host;
    std::unique_ptr<CRemoteUpdateDlg> m_page;  // after the host: destroyed first
};

// Settings are redirected before the page is built, so paths the page stores land in the temporary
// directory. Each camera reports progress 30, 60 and then 100, 400 ms apart, so an upgrade lasts
// more than a second and its progress can be watched.
void RemoteUpdatePageTest::initTestCase() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    for (int i = 0; i < 3; ++i) {
        tandrel::sim::Camera camera = tandrel::sim::makeCamera(i);
        camera.tcpFaults.progressSequence = {30, 60, 100};
        camera.tcpFaults.progressIntervalMs = 400;
        m_fleet.add(camera);
    }
    // The simulated cameras must be listening before the network library starts and the page is
    // created.
    QVERIFY(m_fleet.start());
    tandrel::NetLib_Startup();
    tandrel::setLocalAddress(m_host.GetLocalAdapterIp());
    m_page = std::make_unique<CRemoteUpdateDlg>(m_host, m_host.window());
    m_page->EnableCommands(false);  // as the main window starts it
}

// The page is destroyed before the cameras stop, so no work of the page is left talking to a
// stopped fleet.
void RemoteUpdatePageTest::cleanupTestCase() {
    m_page.reset();
    m_fleet.stop();
}

void RemoteUpdatePageTest::init() {
    m_fleet.udp()->clearLog();
}

void RemoteUpdatePageTest::rebootAsksFirstAndReachesTheSelectedDeviceOnly() {
    selectCamera(1);
    YesAnswerer answerer;
    // The question comes up inside click() and is answered there, so its text is checked right
    // after the click.
    page()->button(update_ids::kReboot)->click();
    QCOMPARE(answerer.texts,
             QStringList{QStringLiteral("您确定要把选中的设备重新启动吗？\n共 1 台设备。")});
    QCOMPARE(shown(0, "preview"), QStringLiteral("重启设备"));
    // Nothing acknowledges a reboot: the second search heard the camera again.
    QTRY_COMPARE_WITH_TIMEOUT(shown(0, "status"), QStringLiteral("成功，已确认"), 15000);
    // Exactly one command other than a search reaches camera 1, and nothing reaches the unselected
    // camera 0.
    QCOMPARE(commandsTo(1), (std::vector<std::uint32_t>{0x4002u}));
    QVERIFY(commandsTo(0).empty());
}

void RemoteUpdatePageTest::md5ChoiceShowsTheDigestOnlyForLowerCase() {
    // The chooser returns the file only for the upgrade-file title. With lower-case "md5" in the
    // edit, Browse writes the file's digest as upper-case hex. With "MD5" it writes the chosen
    // path. Once the file is gone, the edit keeps "md5".
    const QString file = writeFile(QStringLiteral("abc.img"), "abc");
    page()->setFileChooser([&](QWidget*, const QString& title, const QString&) {
        return title == QStringLiteral("选择升级文件") ? file : QString();
    });
    QLineEdit* path = page()->edit(update_ids::kUpgradePath);
    path->setText(QStringLiteral("md5"));
    page()->button(update_ids::kBrowseUpgrade)->click();
    QCOMPARE(path->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    path->setText(QStringLiteral("MD5"));
    page()->button(update_ids::kBrowseUpgrade)->click();
    QCOMPARE(path->text(), file);
    QFile::remove(file);
    path->setText(QStringLiteral("md5"));
    page()->button(update_ids::kBrowseUpgrade)->click();
    QCOMPARE(path->text(), QStringLiteral("md5"));
}

// Progress travels with the status texts through the selected rows: it reaches the status cell
// while "正在升级……" stays, and the result text ends it.
void RemoteUpdatePageTest::menuUpgradeShowsProgressAndBringsTheButtonBack() {
    // The 50000-byte file is long enough that its transfer can be seen before the device reports.
    const QString firmware = writeFile(QStringLiteral("cam_v2.img"), QByteArray(50000, 'x'));
    page()->setFileChooser([&](QWidget*, const QString&, const QString&) { return firmware; });
    // The spy is created before the upgrade starts, so an early upgradesFinished is not missed.
    QSignalSpy finished(page(), &CRemoteUpdateDlg::upgradesFinished);
    selectCamera(2);
    {
        YesAnswerer answerer;
        page()->OnMenuUpgrade();
    }
    QCOMPARE(page()->edit(update_ids::kUpgradePath)->text(), firmware);
    // 升级 is the running upgrade's Cancel.
    QCOMPARE(page()->button(update_ids::kUpgrade)->text(), QStringLiteral("取消升级"));
    QCOMPARE(shown(0, "status"), QStringLiteral("正在升级……"));
    // The three readers look at the same status cell of row 0: the device's own progress, the
    // share of the file sent, and the bar value computed from both.
    const auto progress = [this] {
        return m_host.list()
            ->model()
            ->index(0, TestPageHost::columnOf("status"))
            .data(UpgradeProgressDelegate::kProgressRole);
    };
    const auto sent = [this] {
        return m_host.list()
            ->model()
            ->index(0, TestPageHost::columnOf("status"))
            .data(UpgradeProgressDelegate::kSentRole);
    };
    const auto bar = [this] {
        return UpgradeProgressDelegate::barValue(
            m_host.list()->model()->index(0, TestPageHost::columnOf("status")));
    };
    // The whole file went out before the device's first report: the bar's first half is full.
    QTRY_COMPARE_WITH_TIMEOUT(sent().toInt(), 100, 10000);
    QVERIFY(bar() >= 50);
    QTRY_VERIFY_WITH_TIMEOUT(progress().toInt() >= 30, 10000);
    QVERIFY(bar() >= 65);
    QCOMPARE(shown(0, "status"), QStringLiteral("正在升级……"));
    // Once the result text is written, both the progress role and the sent role are cleared.
    QVERIFY(finished.wait(20000));
    QCOMPARE(shown(0, "status"), QStringLiteral("升级成功"));
    QVERIFY(!progress().isValid());
    QVERIFY(!sent().isValid());
    QVERIFY(page()->button(update_ids::kUpgrade)->isEnabled());
    // One file went out. The restart is waited for because it may be logged after the finished
    // signal.
    QCOMPARE(m_fleet.tcp(2)->log().files.size(), std::size_t(1));
    QTRY_COMPARE(m_fleet.tcp(2)->log().restarts, 1);
}

// The file is camera 0's stored image with the lowest bit of byte 320 flipped, so it differs from
// the device by one bit and verification must report a mismatch.
void RemoteUpdatePageTest::verifyButtonComparesTheConfiguration() {
    tandrel::sim::Camera camera;
    // The camera is copied out of the callback, so the image is read without holding the fleet's
    // camera.
    m_fleet.withCamera(0, [&](tandrel::sim::Camera& c) { camera = c; });
    const auto& image = camera.params.at(4115);
    QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    bytes[320] = char(bytes[320] ^ 1);
    page()->edit(update_ids::kConfigPath)->setText(writeFile(QStringLiteral("device.cfg"), bytes));
    selectCamera(0);
    QVERIFY(page()->button(update_ids::kVerifyConfig)->isEnabled());
    page()->button(update_ids::kVerifyConfig)->click();
    QCOMPARE(shown(0, "preview"), QStringLiteral("校验参数"));
    QTRY_COMPARE(shown(0, "status"), QStringLiteral("不匹配(NETWORK)"));
}

// The question of a one-shot command comes up on its own, in the tool's language; the busy
// indicator opens only after a Yes, and a No sends nothing.
void RemoteUpdatePageTest::oneShotAsksBeforeAnyBusyBox_data() {
    // Each of the five commands is answered No once. Time sync and reboot also get a Yes row.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("yes");
    const std::pair<int, const char*> commands[] = {
        {update_ids::kFactoryReset, "恢复出厂设置"},
        {update_ids::kIpReset, "IP复位"},
        {update_ids::kFactoryIpReset, "恢复出厂+IP复位"},
        {update_ids::kSyncTime, "同步电脑时间到设备"},
        {update_ids::kReboot, "重启设备"}};
    for (const auto& [button, operation] : commands)
        QTest::addRow("%s, No", operation) << button << QString::fromUtf8(operation) << false;
    QTest::newRow("time sync, Yes") << int(update_ids::kSyncTime) << "同步电脑时间到设备" << true;
    QTest::newRow("reboot, Yes") << int(update_ids::kReboot) << "重启设备" << true;
}

// The watcher polls every 5 ms. busyWithQuestion saves whether any progress dialog was seen before
// the first question appeared.
void RemoteUpdatePageTest::oneShotAsksBeforeAnyBusyBox() {
    QFETCH(int, button);
    QFETCH(QString, operation);
    QFETCH(bool, yes);
    selectCamera(0);
    // init does not clear the TCP log, so logins are compared with their count before the click.
    const int loginsBefore = m_fleet.tcp(0)->log().logins;
    int questions = 0;
    bool busyWithQuestion = false;
    bool busyEver = false;
    QStringList buttonTexts;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(top) && top->isVisible()) busyEver = true;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        ++questions;
        busyWithQuestion = busyEver;
        for (QAbstractButton* b : box->buttons()) buttonTexts << b->text();
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    watcher.start(5);
    // click() returns only after the question has been answered, so exactly one question must have
    // been seen by then.
    page()->button(button)->click();
    QCOMPARE(questions, 1);
    QVERIFY(!busyWithQuestion);
    buttonTexts.sort();
    QCOMPARE(buttonTexts, QStringList({"否(&N)", "是(&Y)"}));
    QCOMPARE(shown(0, "preview"), operation);
    // A Yes sends exactly one command other than a search. A No leaves no busy box, no datagram,
    // no login and an empty status, even after 100 ms.
    if (yes) {
        QTRY_COMPARE_WITH_TIMEOUT(shown(0, "status"), QStringLiteral("成功，已确认"), 15000);
        QCOMPARE(commandsTo(0).size(), std::size_t(1));
    } else {
        QTest::qWait(100);
        QVERIFY(!busyEver);
        QCOMPARE(shown(0, "status"), QString());
        QVERIFY(m_fleet.udp()->log(0).empty());
        QCOMPARE(m_fleet.tcp(0)->log().logins, loginsBefore);
    }
}

// A firmware or configuration file without an extension can still be chosen.
void RemoteUpdatePageTest::everyFileChoiceOffersEveryFile() {
    // Three file choices are made: the two Browse buttons and the menu upgrade. The chooser
    // returns an empty string each time, so every choice ends as if cancelled.
    QStringList filters;
    page()->setFileChooser([&](QWidget*, const QString&, const QString& filter) {
        filters << filter;
        return QString();
    });
    selectCamera(0);
    page()->button(update_ids::kBrowseUpgrade)->click();
    page()->button(update_ids::kBrowseConfig)->click();
    page()->OnMenuUpgrade();
    QCOMPARE(filters.size(), 3);
    for (const QString& filter : filters)
        QVERIFY2(filter.split(QStringLiteral(";;")).contains(QStringLiteral("所有文件 (*)")),
                 qPrintable(filter));
}

// Setting the text alone stores it. QSettings here reads the INI file that initTestCase redirected
// into the temporary directory.
void RemoteUpdatePageTest::pathsAreStoredWhenTheyChange() {
    page()->edit(update_ids::kUpgradePath)->setText(QStringLiteral("/tmp/fw"));
    page()->edit(update_ids::kConfigPath)->setText(QStringLiteral("/tmp/device.cfg"));
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("CRemoteUpdateDlg/UpgradePath")).toString(),
             QStringLiteral("/tmp/fw"));
    QCOMPARE(settings.value(QStringLiteral("CRemoteUpdateDlg/ConfigPath")).toString(),
             QStringLiteral("/tmp/device.cfg"));
}

QTEST_MAIN(RemoteUpdatePageTest)
#include "remote_update_page_test.moc"
