// The "设备升级" page on a test host whose selected list holds simulated cameras on the loopback
// of a private namespace.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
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
            if (!box || !box->isVisible() || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            texts << box->text();
            box->button(QMessageBox::Yes)->click();
        });
        m_timer.start(20);
    }
    QStringList texts;

  private:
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

  private:
    CRemoteUpdateDlg* page() { return m_page.get(); }
    QString shown(int row, int column) const { return m_host.shownText(row, column); }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_settingsDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // Makes the camera the one selected device, as the main window would.
    void selectCamera(int camera) {
        m_host.selectCameras(m_fleet, {camera});
        page()->EnableCommands(true);
    }

    QTemporaryDir m_settingsDir;
    tandrel::sim::Fleet m_fleet;
    TestPageHost m_host;
    std::unique_ptr<CRemoteUpdateDlg> m_page;  // after the host: destroyed first
};

void RemoteUpdatePageTest::initTestCase() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    for (int i = 0; i < 3; ++i) {
        tandrel::sim::Camera camera = tandrel::sim::makeCamera(i);
        camera.tcpFaults.progressSequence = {30, 60, 100};
        camera.tcpFaults.progressIntervalMs = 400;
        m_fleet.add(camera);
    }
    QVERIFY(m_fleet.start());
    tandrel::NetLib_Startup();
    tandrel::setLocalAddress(m_host.GetLocalAdapterIp());
    m_page = std::make_unique<CRemoteUpdateDlg>(m_host, m_host.window());
    m_page->EnableCommands(false);  // as the main window starts it
}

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
    page()->button(update_ids::kReboot)->click();
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("您确定要把选中的设备重新启动吗？")});
    QCOMPARE(shown(0, 6), QStringLiteral("重启设备"));
    QTRY_COMPARE(shown(0, 7), QStringLiteral("成功"));
    QTRY_COMPARE(m_fleet.udp()->log(1).size(), std::size_t(1));
    QCOMPARE(m_fleet.udp()->log(1).front().cmd(), 0x4002u);
    QVERIFY(m_fleet.udp()->log(0).empty());
}

void RemoteUpdatePageTest::md5ChoiceShowsTheDigestOnlyForLowerCase() {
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
    const QString firmware = writeFile(QStringLiteral("cam_v2.img"), QByteArray(50000, 'x'));
    page()->setFileChooser([&](QWidget*, const QString&, const QString&) { return firmware; });
    QSignalSpy finished(page(), &CRemoteUpdateDlg::upgradesFinished);
    selectCamera(2);
    page()->OnMenuUpgrade();
    QCOMPARE(page()->edit(update_ids::kUpgradePath)->text(), firmware);
    QVERIFY(!page()->button(update_ids::kUpgrade)->isEnabled());
    QCOMPARE(shown(0, 7), QStringLiteral("正在升级……"));
    const auto progress = [this] {
        return m_host.list()->item(0, 7)->data(UpgradeProgressDelegate::kProgressRole);
    };
    QTRY_VERIFY_WITH_TIMEOUT(progress().toInt() >= 30, 10000);
    QCOMPARE(shown(0, 7), QStringLiteral("正在升级……"));
    QVERIFY(finished.wait(20000));
    QCOMPARE(shown(0, 7), QStringLiteral("升级成功"));
    QVERIFY(!progress().isValid());
    QVERIFY(page()->button(update_ids::kUpgrade)->isEnabled());
    QCOMPARE(m_fleet.tcp(2)->log().files.size(), std::size_t(1));
    QTRY_COMPARE(m_fleet.tcp(2)->log().restarts, 1);
}

void RemoteUpdatePageTest::verifyButtonComparesTheConfiguration() {
    tandrel::sim::Camera camera;
    m_fleet.withCamera(0, [&](tandrel::sim::Camera& c) { camera = c; });
    const auto& image = camera.params.at(4115);
    QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    bytes[320] = char(bytes[320] ^ 1);
    page()->edit(update_ids::kConfigPath)->setText(writeFile(QStringLiteral("device.cfg"), bytes));
    selectCamera(0);
    QVERIFY(page()->button(update_ids::kVerifyConfig)->isEnabled());
    page()->button(update_ids::kVerifyConfig)->click();
    QCOMPARE(shown(0, 6), QStringLiteral("校验参数"));
    QTRY_COMPARE(shown(0, 7), QStringLiteral("不匹配(NETWORK)"));
}

QTEST_MAIN(RemoteUpdatePageTest)
#include "remote_update_page_test.moc"
