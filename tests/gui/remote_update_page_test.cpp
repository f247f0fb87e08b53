#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <memory>

#include "fleet.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "gui/widgets/UpgradeProgressDelegate.h"
#include "tcp_camera.h"
#include "udp_responder.h"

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
    void menuRebootFocusesTheDeviceAndAsksFirst();
    void md5ChoiceShowsTheDigestOnlyForLowerCase();
    void menuUpgradeShowsProgressAndBringsTheButtonBack();
    void verifyButtonComparesTheConfiguration();
    void closingDuringASilentUpgradeIsPrompt();  // last: closes the window

  private:
    CRemoteUpdateDlg* page() { return m_window->remoteUpdatePage(); }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_settingsDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    void focusDevice(int row) {
        for (int i = 0; i < 3; ++i) m_window->deviceList()->setChecked(i, true);
        m_window->deviceList()->setCurrentCell(row, 1);
    }

    QTemporaryDir m_settingsDir;
    tandrel::sim::Fleet m_fleet;
    std::unique_ptr<CTandrelDlg> m_window;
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
    m_window = std::make_unique<CTandrelDlg>();
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->deviceList()->rowCount(), 3, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSearching(), 15000);
}

void RemoteUpdatePageTest::cleanupTestCase() {
    m_window.reset();
    m_fleet.stop();
}

void RemoteUpdatePageTest::init() {
    m_fleet.udp()->clearLog();
}

void RemoteUpdatePageTest::menuRebootFocusesTheDeviceAndAsksFirst() {
    focusDevice(1);
    YesAnswerer answerer;
    m_window->runMenuCommand(32777);
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("您确定要把选中的设备重新启动吗？")});
    QCOMPARE(m_window->tabControl()->currentIndex(), int(CTandrelDlg::kRemoteUpdateTab));
    ReportListView* selected = m_window->selectedList();
    QCOMPARE(selected->rowCount(), 1);
    QCOMPARE(selected->cellText(0, 0), QStringLiteral("001"));
    QCOMPARE(selected->cellText(0, 6), QStringLiteral("重启设备"));
    QTRY_COMPARE(selected->cellText(0, 7), QStringLiteral("成功"));
    QTRY_COMPARE(m_fleet.udp()->log(1).size(), std::size_t(1));
    QCOMPARE(m_fleet.udp()->log(1).front().cmd(), 0x4002u);
    QVERIFY(m_fleet.udp()->log(0).empty());
}

void RemoteUpdatePageTest::md5ChoiceShowsTheDigestOnlyForLowerCase() {
    const QString file = writeFile(QStringLiteral("abc.img"), "abc");
    page()->setFileChooser([&](QWidget*, const QString& title, const QString&) {
        return title == QStringLiteral("选择升级文件") ? file : QString();
    });
    QLineEdit* path = page()->edit(1038);
    path->setText(QStringLiteral("md5"));
    page()->button(1042)->click();
    QCOMPARE(path->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    path->setText(QStringLiteral("MD5"));
    page()->button(1042)->click();
    QCOMPARE(path->text(), file);
    QFile::remove(file);
    path->setText(QStringLiteral("md5"));
    page()->button(1042)->click();
    QCOMPARE(path->text(), QStringLiteral("md5"));
}

void RemoteUpdatePageTest::menuUpgradeShowsProgressAndBringsTheButtonBack() {
    const QString firmware = writeFile(QStringLiteral("cam_v2.img"), QByteArray(50000, 'x'));
    page()->setFileChooser([&](QWidget*, const QString&, const QString&) { return firmware; });
    QSignalSpy finished(page(), &CRemoteUpdateDlg::upgradesFinished);
    focusDevice(2);
    m_window->runMenuCommand(32779);
    ReportListView* selected = m_window->selectedList();
    QCOMPARE(page()->edit(1038)->text(), firmware);
    QVERIFY(!page()->button(1043)->isEnabled());
    QCOMPARE(selected->cellText(0, 7), QStringLiteral("正在升级……"));
    // A progress message reaches the status cell while its text stays unchanged.
    QTRY_VERIFY_WITH_TIMEOUT(
        selected->item(0, 7)->data(UpgradeProgressDelegate::kProgressRole).toInt() >= 30, 10000);
    QCOMPARE(selected->cellText(0, 7), QStringLiteral("正在升级……"));
    QVERIFY(finished.wait(20000));
    QCOMPARE(selected->cellText(0, 7), QStringLiteral("升级成功"));
    QVERIFY(page()->button(1043)->isEnabled());
    QCOMPARE(m_fleet.tcp(2)->log().files.size(), std::size_t(1));
    QTRY_COMPARE(m_fleet.tcp(2)->log().restarts, 1);
}

void RemoteUpdatePageTest::verifyButtonComparesTheConfiguration() {
    tandrel::sim::Camera camera;
    m_fleet.withCamera(0, [&](tandrel::sim::Camera& c) { camera = c; });
    const auto& image = camera.params.at(4115);
    QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    bytes[320] = char(bytes[320] ^ 1);
    page()->edit(1040)->setText(writeFile(QStringLiteral("device.cfg"), bytes));
    focusDevice(0);
    m_window->FocusMenuDevice(CTandrelDlg::kRemoteUpdateTab);
    QVERIFY(page()->button(1056)->isEnabled());
    page()->button(1056)->click();
    QCOMPARE(m_window->selectedList()->cellText(0, 6), QStringLiteral("校验参数"));
    QTRY_COMPARE(m_window->selectedList()->cellText(0, 7), QStringLiteral("不匹配(NETWORK)"));
}

// The window closes while a device that never reports progress holds the transfer: the
// close must not wait out the transfer's silence limit. The bound is a hang guard.
void RemoteUpdatePageTest::closingDuringASilentUpgradeIsPrompt() {
    m_fleet.withCamera(1, [](tandrel::sim::Camera& c) { c.tcpFaults.progressSilent = true; });
    const QString firmware = writeFile(QStringLiteral("silent.img"), QByteArray(50000, 'x'));
    page()->setFileChooser([&](QWidget*, const QString&, const QString&) { return firmware; });
    focusDevice(1);
    m_window->runMenuCommand(32779);
    QCOMPARE(page()->runningUpgrades(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_fleet.tcp(1)->log().files.empty() && m_fleet.tcp(1)->log().files.back().complete, 10000);

    const auto before = std::chrono::steady_clock::now();
    m_window.reset();
    QVERIFY(std::chrono::steady_clock::now() - before < std::chrono::seconds(10));
    QCOMPARE(m_fleet.tcp(1)->log().restarts, 0);
}

QTEST_MAIN(RemoteUpdatePageTest)
#include "remote_update_page_test.moc"
