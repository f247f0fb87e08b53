// The "网络配置" page on a test host whose selected list holds simulated cameras on the loopback
// of a private namespace.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "fleet.h"
#include "gui/dialogs/CIPConflictDlg.h"
#include "gui/dialogs/CRClickSetIPDlg.h"
#include "gui/dialogs/CRClickSetSN.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/widgets/IpAddressEdit.h"
#include "protocol/codes.h"
#include "protocol/netlib_udp.h"
#include "test_page_host.h"
#include "udp_responder.h"

namespace {

constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Answers every conflict prompt that comes up: ticks "记住我的选择" as asked and presses "否".
class ConflictAnswerer : public QObject {
  public:
    explicit ConflictAnswerer(bool remember) : m_remember(remember) {
        connect(&m_timer, &QTimer::timeout, this, &ConflictAnswerer::answerVisiblePrompt);
        m_timer.start(20);
    }
    int prompts() const { return m_prompts; }

  private:
    void answerVisiblePrompt() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CIPConflictDlg*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            ++m_prompts;
            dialog->findChild<QCheckBox*>("1121")->setChecked(m_remember);
            QTimer::singleShot(0, dialog->findChild<QPushButton*>("2"), &QPushButton::click);
            return;
        }
    }

    QTimer m_timer;
    bool m_remember;
    int m_prompts = 0;
};

// Calls `act` once on the first visible top-level dialog of type T (modal dialogs run their own
// event loop, so this is how a test reaches them).
template <class T>
class WhenShown : public QObject {
  public:
    explicit WhenShown(std::function<void(T*)> act) : m_act(std::move(act)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<T*>(widget);
                if (!dialog || !dialog->isVisible()) continue;
                m_timer.stop();
                m_seen = true;
                m_act(dialog);
                return;
            }
        });
        m_timer.start(20);
    }
    bool seen() const { return m_seen; }

  private:
    QTimer m_timer;
    std::function<void(T*)> m_act;
    bool m_seen = false;
};

}  // namespace

class NetConfigPageTest : public QObject {
    Q_OBJECT

  private:
    CNetConfigDlg* page() const { return m_page.get(); }
    // The column as the selected list shows it.
    QStringList column(int column) const {
        QStringList texts;
        for (int row = 0; row < m_host.list()->rowCount(); ++row)
            texts << m_host.shownText(row, column);
        return texts;
    }
    // Selects the cameras as the main window would, and tells the page so.
    void select(const std::vector<int>& cameras) {
        m_host.selectCameras(m_fleet, cameras);
        page()->EnableCommands(!cameras.empty());
    }

    QString serialOf(int camera) {
        QString serial;
        m_fleet.withCamera(camera, [&](tandrel::sim::Camera& c) {
            serial = QString::fromStdString(c.record.serial());
        });
        return serial;
    }
    QString addressOf(int camera) {
        QString address;
        m_fleet.withCamera(camera, [&](tandrel::sim::Camera& c) {
            address = QString::fromStdString(c.record.ip());
        });
        return address;
    }

  private slots:
    void initTestCase() {
        for (int i = 0; i < 2; ++i) m_fleet.add(tandrel::sim::makeCamera(i));
        QVERIFY(m_fleet.start(false));
        tandrel::NetLib_Startup();
        tandrel::setLocalAddress(m_host.GetLocalAdapterIp());
        m_page = std::make_unique<CNetConfigDlg>(m_host, m_host.window());
        m_page->EnableCommands(false);  // as the main window starts it
    }

    void freshPageState() {
        QCOMPARE(page()->ipControl(1012)->text(), QStringLiteral("192.168.1.30"));
        QCOMPARE(page()->ipControl(1013)->text(), QStringLiteral("255.255.255.0"));
        QCOMPARE(page()->ipControl(1014)->text(), QStringLiteral("192.168.1.1"));
        QVERIFY(page()->checkBox(1034)->isChecked());
        QVERIFY(!page()->checkBox(1009)->isChecked());
        QVERIFY(!page()->checkBox(1010)->isChecked());
        QVERIFY(!page()->button(1015)->isEnabled());
        QVERIFY(!page()->button(1138)->isEnabled());
        QVERIFY(page()->label(1032)->text().isEmpty());
        QCOMPARE(page()->label(1117)->text(), QStringLiteral("起始SN号"));
        QVERIFY(page()->edit(1058)->text().isEmpty());
    }

    void refusedStartAddressAndItsClearing() {
        select({0, 1});
        QVERIFY(page()->button(1016)->isEnabled());

        page()->ipControl(1012)->setAddress(ip(0, 5, 6, 0));
        page()->button(1016)->click();
        QCOMPARE(page()->label(1032)->text(), QStringLiteral("IP地址不正确"));
        QVERIFY(!page()->button(1015)->isEnabled());
        QCOMPARE(column(6), QStringList({"", ""}));

        // Editing a field only clears the line; nothing is previewed.
        page()->ipControl(1012)->field(3)->setText("7");
        QVERIFY(page()->label(1032)->text().isEmpty());
        QCOMPARE(column(6), QStringList({"", ""}));
        QVERIFY(!page()->button(1015)->isEnabled());

        // Nothing answers in 192.168.1.0/24 here.
        page()->ipControl(1012)->setAddress(ip(192, 168, 1, 254));
        page()->button(1016)->click();
        QCOMPARE(column(6), QStringList({"192.168.1.254", "192.168.1.255"}));
        QVERIFY(page()->button(1015)->isEnabled());
        QVERIFY(page()->label(1032)->text().isEmpty());
    }

    void oneConflictPromptForTwoConflictsWithRememberBox() {
        // The namespace's loopback answers for all of 127.0.0.0/8, so both new addresses
        // are in use; without skipping they stay in the preview.
        page()->checkBox(1034)->setChecked(false);
        page()->ipControl(1012)->setAddress(ip(127, 0, 0, 1));
        page()->button(1016)->click();
        QCOMPARE(column(6), QStringList({"127.0.0.1", "127.0.0.2"}));
        m_fleet.udp()->clearLog();

        {
            ConflictAnswerer answerer(true);
            page()->button(1015)->click();
            QCOMPARE(answerer.prompts(), 1);
        }
        QCOMPARE(column(7), QStringList({"未设置", "未设置"}));
        for (const auto& entry : m_fleet.udp()->log())
            QVERIFY(entry.cmd() != tandrel::udp::kSetNetwork);

        // The remembered answer lasted for that run only.
        ConflictAnswerer again(false);
        page()->button(1015)->click();
        QCOMPARE(again.prompts(), 2);
        QCOMPARE(column(7), QStringList({"未设置", "未设置"}));
    }

    void serialPreviewAndApply() {
        page()->edit(1058)->setText("SN0098");
        page()->button(1137)->click();
        QCOMPARE(column(6), QStringList({"SN0098", "SN0099"}));
        QVERIFY(page()->button(1138)->isEnabled());
        QVERIFY(!page()->button(1015)->isEnabled());
        page()->button(1138)->click();
        QCOMPARE(column(7), QStringList({"成功", "成功"}));
        QTRY_COMPARE(serialOf(1), QStringLiteral("SN0099"));
    }

    void menuSetIpOpensTheDialogAndSends() {
        select({1});  // the device at 127.0.1.2
        QString newAddress, mask, gateway;
        WhenShown<CRClickSetIPDlg> drive([&](CRClickSetIPDlg* dialog) {
            newAddress = dialog->ipControl(1123)->text();
            mask = dialog->ipControl(1013)->text();
            gateway = dialog->ipControl(1014)->text();
            dialog->ipControl(1123)->setAddress(ip(0, 0, 0, 0));
            dialog->findChild<QPushButton*>("1")->click();
            QCOMPARE(dialog->errorLine()->text(), QStringLiteral("IP地址不正确"));
            dialog->ipControl(1123)->setAddress(ip(192, 168, 7, 30));  // nothing answers there
            QVERIFY(dialog->errorLine()->text().isEmpty());
            dialog->findChild<QPushButton*>("1")->click();
        });
        page()->OnMenuSetIp();
        QVERIFY(drive.seen());
        QCOMPARE(newAddress, QStringLiteral("127.0.1.30"));
        QCOMPARE(mask, QStringLiteral("255.255.255.0"));
        QCOMPARE(gateway, QStringLiteral("127.0.1.1"));
        QCOMPARE(column(6), QStringList({"192.168.7.30"}));
        QCOMPARE(column(7), QStringList({"成功"}));
        QTRY_COMPARE(addressOf(1), QStringLiteral("192.168.7.30"));
    }

    void menuSetSerialSendsTheTextAsTyped() {
        select({0});
        const QString serial = serialOf(0);
        QString shown;
        WhenShown<CRClickSetSN> drive([&](CRClickSetSN* dialog) {
            shown = dialog->edit(1126)->text();
            dialog->edit(1127)->setText("CAM-A");
            dialog->findChild<QPushButton*>("1")->click();
        });
        page()->OnMenuSetSerial();
        QVERIFY(drive.seen());
        QCOMPARE(shown, serial);
        QCOMPARE(column(6), QStringList({"CAM-A"}));
        QCOMPARE(column(7), QStringList({"成功"}));
        QTRY_COMPARE(serialOf(0), QStringLiteral("CAM-A"));
    }

    void cleanupTestCase() {
        m_page.reset();
        m_fleet.stop();
    }

  private:
    tandrel::sim::Fleet m_fleet;
    TestPageHost m_host;
    std::unique_ptr<CNetConfigDlg> m_page;  // after the host: destroyed first
};

QTEST_MAIN(NetConfigPageTest)
#include "net_config_page_test.moc"
