// The "网络配置" page on a test host whose selected list holds simulated cameras on the loopback
// of a private namespace.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>

#include "core/netconfig/ip_probe.h"
#include "fleet.h"
#include "gui/dialogs/CIPConflictDlg.h"
#include "gui/dialogs/CRClickSetIPDlg.h"
#include "gui/dialogs/CRClickSetSN.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/IpAddressEdit.h"
#include "gui_controls.h"
#include "modal_answerer.h"
#include "protocol/codes.h"
#include "protocol/netlib_udp.h"
#include "test_page_host.h"
#include "udp_responder.h"

namespace {
namespace net_ids = tandrel::res::net_config_ids;
namespace set_ip_ids = tandrel::res::set_ip_ids;
namespace set_serial_ids = tandrel::res::set_serial_ids;
namespace conflict_ids = tandrel::res::ip_conflict_ids;

// Packs four octets into one host-order value, first octet highest: ip(192, 168, 1, 253) =
// 0xC0A801FD. Each part must be below 256, or it spills into the next octet.
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Answers every conflict prompt that comes up: ticks "记住我的选择" as asked and presses "否".
class ConflictAnswerer : public QObject {
  public:
    // The 20 ms poll fires from whichever event loop is running, including the one a modal
    // conflict prompt opens. That is how it reaches prompts raised inside the apply click.
    explicit ConflictAnswerer(bool remember) : m_remember(remember) {
        connect(&m_timer, &QTimer::timeout, this, &ConflictAnswerer::answerVisiblePrompt);
        m_timer.start(20);
    }
    // Counts the ticks that found a visible conflict dialog. The tests read it after the apply
    // returns to learn how many prompts were raised.
    int prompts() const { return m_prompts; }

  private:
    // Handles only the first visible CIPConflictDlg per tick. The Cancel press is queued with a
    // zero-delay single shot, so it runs after this slot returns, from the loop the dialog itself
    // is running.
    void answerVisiblePrompt() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CIPConflictDlg*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            ++m_prompts;
            // The remember box is set before the queued press, so the dialog already sees the
            // wanted state when it handles the click.
            findControl<QCheckBox>(dialog, conflict_ids::kRemember)->setChecked(m_remember);
            QTimer::singleShot(0, findControl<QPushButton>(dialog, tandrel::res::kIdCancel),
                               &QPushButton::click);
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
        // The timer is stopped before `act` runs. If `act` clicks buttons that start nested modal
        // loops, the timer cannot fire again there, so `act` runs at most once.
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
    // Lets the test check afterwards that the dialog appeared at all. A failed QCOMPARE inside
    // `act` only returns from `act`, but QtTest still records the failure.
    bool seen() const { return m_seen; }

  private:
    QTimer m_timer;
    std::function<void(T*)> m_act;
    bool m_seen = false;
};

}  // namespace

// The slots run in declaration order and share one fleet, host and page. Later slots rely on state
// that earlier ones leave, such as the current selection, and several restore the mask and gateway
// before they end.
class NetConfigPageTest : public QObject {
    Q_OBJECT

  private:
    CNetConfigDlg* page() const { return m_page.get(); }
    // The datagrams that reached the camera, searches left out.
    std::size_t commandsTo(int camera) {
        // A bool adds as 0 or 1, so each logged datagram that is not a search counts once.
        std::size_t count = 0;
        for (const auto& entry : m_fleet.udp()->log(camera))
            count += entry.cmd() != tandrel::udp::kSearch;
        return count;
    }
    // The column as the selected list shows it.
    QStringList column(std::string_view key) const {
        // Reads row by row under a key such as "preview" or "status". The result has one entry per
        // selected camera, in list order.
        QStringList texts;
        for (int row = 0; row < m_host.list()->rowCount(); ++row)
            texts << m_host.shownText(row, key);
        return texts;
    }
    // Selects the cameras as the main window would, and tells the page so.
    void select(const std::vector<int>& cameras) {
        // The host fills its selected list first; then the page's commands are enabled only for a
        // non-empty selection.
        m_host.selectCameras(m_fleet, cameras);
        page()->EnableCommands(!cameras.empty());
    }

    QString serialOf(int camera) {
        // The serial is copied inside the callback that withCamera runs on the simulated camera.
        // QTRY_COMPARE calls this repeatedly until the record changes.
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
        // Two simulated cameras, 0 and 1, are started before the network library. The page is
        // built last, once the local adapter address is set.
        for (int i = 0; i < 2; ++i) m_fleet.add(tandrel::sim::makeCamera(i));
        QVERIFY(m_fleet.start(false));
        tandrel::NetLib_Startup();
        tandrel::setLocalAddress(m_host.GetLocalAdapterIp());
        // Parented to the host's window but owned by m_page, which deletes it in cleanupTestCase.
        m_page = std::make_unique<CNetConfigDlg>(m_host, m_host.window());
        m_page->EnableCommands(false);  // as the main window starts it
    }

    void freshPageState() {
        // Runs before any selection, so the defaults are checked while both apply buttons are
        // still disabled.
        QCOMPARE(page()->ipControl(net_ids::kStartIp)->text(), QStringLiteral("192.168.1.30"));
        QCOMPARE(page()->ipControl(net_ids::kMask)->text(), QStringLiteral("255.255.255.0"));
        QCOMPARE(page()->ipControl(net_ids::kGateway)->text(), QStringLiteral("192.168.1.1"));
        QVERIFY(page()->checkBox(net_ids::kSkipUsedIp)->isChecked());
        QVERIFY(!page()->checkBox(net_ids::kUseDhcp)->isChecked());
        QVERIFY(!page()->checkBox(net_ids::kSameIp)->isChecked());
        QVERIFY(!page()->button(net_ids::kApplyIp)->isEnabled());
        QVERIFY(!page()->button(net_ids::kApplySerial)->isEnabled());
        QVERIFY(page()->label(net_ids::kIpError)->text().isEmpty());
        QCOMPARE(page()->label(net_ids::kStartSerialCaption)->text(), QStringLiteral("起始SN号"));
        QVERIFY(page()->edit(net_ids::kStartSerial)->text().isEmpty());
    }

    void refusedStartAddressAndItsClearing() {
        // Both cameras are selected, so every preview below has two rows.
        select({0, 1});
        QVERIFY(page()->button(net_ids::kPreviewIp)->isEnabled());

        // A start address whose first octet is zero is refused at preview time: the error line is
        // set, the preview stays empty and Apply stays disabled.
        page()->ipControl(net_ids::kStartIp)->setAddress(ip(0, 5, 6, 0));
        page()->button(net_ids::kPreviewIp)->click();
        QCOMPARE(page()->label(net_ids::kIpError)->text(), QStringLiteral("IP地址不正确"));
        QVERIFY(!page()->button(net_ids::kApplyIp)->isEnabled());
        QCOMPARE(column("preview"), QStringList({"", ""}));

        // Editing a field only clears the line; nothing is previewed.
        page()->ipControl(net_ids::kStartIp)->field(3)->setText("7");
        QVERIFY(page()->label(net_ids::kIpError)->text().isEmpty());
        QCOMPARE(column("preview"), QStringList({"", ""}));
        QVERIFY(!page()->button(net_ids::kApplyIp)->isEnabled());

        // Nothing answers in 192.168.1.0/24 here.
        page()->ipControl(net_ids::kStartIp)->setAddress(ip(192, 168, 1, 253));
        page()->button(net_ids::kPreviewIp)->click();
        // Consecutive addresses go to the rows in list order, starting at the start address.
        QCOMPARE(column("preview"), QStringList({"192.168.1.253", "192.168.1.254"}));
        QVERIFY(page()->button(net_ids::kApplyIp)->isEnabled());
        QVERIFY(page()->label(net_ids::kIpError)->text().isEmpty());
    }

    void oneConflictPromptForTwoConflictsWithRememberBox() {
        // The namespace's loopback answers for all of 127.0.0.0/8, so both new addresses
        // are in use; without skipping they stay in the preview.
        page()->checkBox(net_ids::kSkipUsedIp)->setChecked(false);
        page()->ipControl(net_ids::kStartIp)->setAddress(ip(127, 0, 0, 1));
        page()->ipControl(net_ids::kGateway)->setAddress(ip(127, 0, 0, 254));
        page()->button(net_ids::kPreviewIp)->click();
        QCOMPARE(column("preview"), QStringList({"127.0.0.1", "127.0.0.2"}));
        // The log is cleared here, so the check below sees only what the apply sent.
        m_fleet.udp()->clearLog();

        {
            // Scoped so that its timer is destroyed before the second answerer starts polling;
            // otherwise both would answer the same prompts.
            ConflictAnswerer answerer(true);
            page()->button(net_ids::kApplyIp)->click();
            // With the remember box ticked, one answer covers both conflicting rows.
            QCOMPARE(answerer.prompts(), 1);
        }
        QCOMPARE(column("status"), QStringList({"未设置", "未设置"}));
        for (const auto& entry : m_fleet.udp()->log())
            QVERIFY(entry.cmd() != tandrel::udp::kSetNetwork);

        // The remembered answer lasted for that run only.
        ConflictAnswerer again(false);
        page()->button(net_ids::kApplyIp)->click();
        // Without remembering, each of the two conflicting rows raises its own prompt.
        QCOMPARE(again.prompts(), 2);
        QCOMPARE(column("status"), QStringList({"未设置", "未设置"}));
    }

    void serialPreviewAndApply() {
        // Uses the selection {0, 1} left by the earlier slots. The trailing number is incremented
        // at the same width: SN0098 becomes SN0099.
        page()->edit(net_ids::kStartSerial)->setText("SN0098");
        page()->button(net_ids::kPreviewSerial)->click();
        QCOMPARE(column("preview"), QStringList({"SN0098", "SN0099"}));
        QVERIFY(page()->button(net_ids::kApplySerial)->isEnabled());
        // The serial preview replaced the address preview, so applying an address is disabled
        // again.
        QVERIFY(!page()->button(net_ids::kApplyIp)->isEnabled());
        const int searches = m_host.searchesAgain;
        page()->button(net_ids::kApplySerial)->click();
        // Nothing acknowledges a serial number: the page's second search confirmed both.
        QCOMPARE(column("status"), QStringList({"成功，已确认", "成功，已确认"}));
        // The apply asks the host for exactly one search of its own, which is where the
        // confirmation in the status comes from.
        QCOMPARE(m_host.searchesAgain, searches + 1);
        QTRY_COMPARE(serialOf(1), QStringLiteral("SN0099"));
    }

    void menuSetIpOpensTheDialogAndSends() {
        select({1});  // the device at 127.0.1.2
        m_fleet.udp()->clearLog();
        QString newAddress, mask, gateway;
        // Drives the modal dialog from inside its own loop: it records the suggested values,
        // checks that an all-zero address and an unreachable gateway are refused, then confirms
        // with a usable gateway.
        WhenShown<CRClickSetIPDlg> drive([&](CRClickSetIPDlg* dialog) {
            newAddress = dialog->ipControl(set_ip_ids::kNewIp)->text();
            mask = dialog->ipControl(set_ip_ids::kMask)->text();
            gateway = dialog->ipControl(set_ip_ids::kGateway)->text();
            dialog->ipControl(set_ip_ids::kNewIp)->setAddress(ip(0, 0, 0, 0));
            findControl<QPushButton>(dialog, tandrel::res::kIdOk)->click();
            QCOMPARE(dialog->errorLine()->text(), QStringLiteral("IP地址不正确"));
            dialog->ipControl(set_ip_ids::kNewIp)
                ->setAddress(ip(192, 168, 7, 30));  // nothing answers there
            QVERIFY(dialog->errorLine()->text().isEmpty());
            // A gateway the new address cannot reach is refused before anything is sent.
            {
                // Collects the message box the OK press raises. It is scoped so that it stops
                // answering before the final OK.
                ModalAnswerer answerer;
                findControl<QPushButton>(dialog, tandrel::res::kIdOk)->click();
                QCOMPARE(answerer.texts.size(), 1);
                QVERIFY2(answerer.texts[0].contains("127.0.1.1"), qPrintable(answerer.texts[0]));
                QVERIFY(dialog->isVisible());
            }
            // The refused press left the status column untouched.
            QCOMPARE(column("status"), QStringList({""}));
            dialog->ipControl(set_ip_ids::kGateway)->setAddress(ip(192, 168, 7, 1));
            findControl<QPushButton>(dialog, tandrel::res::kIdOk)->click();
        });
        page()->OnMenuSetIp();
        QVERIFY(drive.seen());
        // The suggested values keep the camera's own subnet: host .30, the same mask, and gateway
        // .1.
        QCOMPARE(newAddress, QStringLiteral("127.0.1.30"));
        QCOMPARE(mask, QStringLiteral("255.255.255.0"));
        QCOMPARE(gateway, QStringLiteral("127.0.1.1"));
        QCOMPARE(column("preview"), QStringList({"192.168.7.30"}));
        // Exactly one non-search datagram reached camera 1, so the refused presses sent nothing.
        QCOMPARE(commandsTo(1), std::size_t(1));  // the one accepted send
        QCOMPARE(column("status"), QStringList({"成功，已确认"}));
        QTRY_COMPARE(addressOf(1), QStringLiteral("192.168.7.30"));
    }

    void menuSetSerialSendsTheTextAsTyped() {
        select({0});
        const QString serial = serialOf(0);
        QString shown;
        WhenShown<CRClickSetSN> drive([&](CRClickSetSN* dialog) {
            shown = dialog->edit(set_serial_ids::kOldSerial)->text();
            // The focus is in the new serial: typing goes there.
            QCOMPARE(dialog->focusWidget(), dialog->edit(set_serial_ids::kNewSerial));
            QTest::keyClicks(dialog->focusWidget(), "CAM-A");
            findControl<QPushButton>(dialog, tandrel::res::kIdOk)->click();
        });
        page()->OnMenuSetSerial();
        QVERIFY(drive.seen());
        // The old-serial field shows the camera's current serial.
        QCOMPARE(shown, serial);
        QCOMPARE(column("preview"), QStringList({"CAM-A"}));
        QCOMPARE(column("status"), QStringList({"成功，已确认"}));
        QTRY_COMPARE(serialOf(0), QStringLiteral("CAM-A"));
    }

    // When every candidate answers, the walk ends at the start address's subnet: the rows it
    // cannot fill get no address, show "未设置", and the apply sends nothing for them.
    void addressWalkEndsAtTheSubnet() {
        select({0, 1});
        page()->checkBox(net_ids::kSkipUsedIp)->setChecked(true);
        page()->checkBox(net_ids::kSameIp)->setChecked(false);
        page()->ipControl(net_ids::kStartIp)->setAddress(ip(127, 0, 0, 253));  // all answer
        page()->ipControl(net_ids::kMask)->setAddress(ip(255, 255, 255, 252));
        page()->ipControl(net_ids::kGateway)->setAddress(ip(127, 0, 0, 253));
        // The probe counter is global, so only its difference across the preview is compared.
        const auto sent = tandrel::IpProbesSent();
        page()->button(net_ids::kPreviewIp)->click();
        QCOMPARE(column("preview"), QStringList({"", ""}));
        QCOMPARE(column("status"), QStringList({"未设置", "未设置"}));
        QCOMPARE(tandrel::IpProbesSent() - sent, std::uint64_t(2));  // .253 and .254 only
        m_fleet.udp()->clearLog();
        page()->button(net_ids::kApplyIp)->click();
        QCOMPARE(column("status"), QStringList({"未设置", "未设置"}));
        for (const auto& entry : m_fleet.udp()->log())
            QVERIFY(entry.cmd() != tandrel::udp::kSetNetwork);
        // Restores the /24 mask so the later slots start from it.
        page()->ipControl(net_ids::kMask)->setAddress(ip(255, 255, 255, 0));
    }

    // A walk through a whole class A of answering addresses would take hours: its wait box's
    // Cancel ends it before the next row. The bound is a hang guard.
    void cancelEndsALongWalk() {
        select({0, 1});
        page()->checkBox(net_ids::kSkipUsedIp)->setChecked(true);
        page()->ipControl(net_ids::kStartIp)->setAddress(ip(127, 0, 0, 1));
        page()->ipControl(net_ids::kMask)->setAddress(ip(255, 0, 0, 0));
        QString cancelText;
        QTimer canceller;
        connect(&canceller, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // Acts once, on the wait box that is the active modal widget: the non-empty cancelText
            // makes later ticks do nothing.
            if (!box || !box->isVisible() || !cancelText.isEmpty()) return;
            auto* cancel = box->findChild<QPushButton*>();
            QVERIFY(cancel);
            cancelText = cancel->text();
            // The 300 ms delay lets the walk start before Cancel is pressed.
            QTimer::singleShot(300, cancel, &QPushButton::click);
        });
        canceller.start(20);
        const auto started = std::chrono::steady_clock::now();
        page()->button(net_ids::kPreviewIp)->click();
        // The 60 s bound only keeps a walk that is never cancelled from hanging the run.
        QVERIFY(std::chrono::steady_clock::now() - started < std::chrono::seconds(60));
        QCOMPARE(cancelText, QStringLiteral("取消"));
        // A cancelled walk leaves no address in any row.
        QCOMPARE(column("preview"), QStringList({"", ""}));
        page()->ipControl(net_ids::kMask)->setAddress(ip(255, 255, 255, 0));
    }

    // A mask with holes, or a gateway outside the new addresses' subnet, is refused with a
    // message before anything is sent.
    void applyRefusesMaskAndGatewayThatCutTheDeviceOff_data() {
        // Each row gives a mask, a gateway, and a text the refusal message must contain.
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<quint32>("gateway");
        QTest::addColumn<QString>("named");
        QTest::newRow("mask with holes")
            << quint32(ip(255, 0, 255, 0)) << quint32(ip(192, 168, 9, 1)) << "255.0.255.0";
        QTest::newRow("gateway outside")
            << quint32(ip(255, 255, 255, 0)) << quint32(ip(192, 168, 10, 1)) << "192.168.10.1";
    }

    void applyRefusesMaskAndGatewayThatCutTheDeviceOff() {
        QFETCH(quint32, mask);
        QFETCH(quint32, gateway);
        QFETCH(QString, named);
        select({0, 1});
        // With skipping off, the preview assigns .30 and .31 without probing, and it accepts both
        // bad settings. Only the apply refuses them.
        page()->checkBox(net_ids::kSkipUsedIp)->setChecked(false);
        page()->ipControl(net_ids::kStartIp)->setAddress(ip(192, 168, 9, 30));
        page()->ipControl(net_ids::kMask)->setAddress(mask);
        page()->ipControl(net_ids::kGateway)->setAddress(gateway);
        page()->button(net_ids::kPreviewIp)->click();
        QCOMPARE(column("preview"), QStringList({"192.168.9.30", "192.168.9.31"}));
        m_fleet.udp()->clearLog();
        {
            ModalAnswerer answerer;
            page()->button(net_ids::kApplyIp)->click();
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts[0].contains(named), qPrintable(answerer.texts[0]));
        }
        // The refused apply leaves both status cells empty.
        QCOMPARE(column("status"), QStringList({"", ""}));
        // The short wait gives any stray datagram time to reach the log before it is checked for
        // emptiness.
        QTest::qWait(50);
        QVERIFY(m_fleet.udp()->log().empty());
        // Restores the mask and gateway so the later slots start from the defaults.
        page()->ipControl(net_ids::kMask)->setAddress(ip(255, 255, 255, 0));
        page()->ipControl(net_ids::kGateway)->setAddress(ip(192, 168, 1, 1));
    }

    // An empty start numbers the batch from 001; in the single-device dialog an empty serial
    // would erase the camera's own: refused with a message, and nothing is sent.
    void emptySerialStartNumbersTheBatchAndIsRefusedForOneDevice() {
        select({0, 1});
        const QString before = serialOf(0);
        m_fleet.udp()->clearLog();
        page()->edit(net_ids::kStartSerial)->clear();
        {
            ModalAnswerer answerer;
            // The answerer would record any message box; an empty start raises none.
            page()->button(net_ids::kPreviewSerial)->click();
            QCOMPARE(answerer.texts.size(), 0);
        }
        // An empty start numbers the rows from 001, three digits wide.
        QCOMPARE(column("preview"), QStringList({"001", "002"}));
        QVERIFY(page()->button(net_ids::kApplySerial)->isEnabled());

        select({0});
        bool stayedOpen = false;
        int messages = 0;
        WhenShown<CRClickSetSN> drive([&](CRClickSetSN* dialog) {
            dialog->edit(set_serial_ids::kNewSerial)->clear();
            {
                ModalAnswerer answerer;
                // The message box raised by this press is counted inside the scope, before the
                // answerer is destroyed.
                findControl<QPushButton>(dialog, tandrel::res::kIdOk)->click();
                messages = int(answerer.texts.size());
            }
            stayedOpen = dialog->isVisible();
            // The dialog is closed without sending, so the check below can show that nothing
            // reached the network.
            dialog->reject();
        });
        page()->OnMenuSetSerial();
        QVERIFY(drive.seen());
        QCOMPARE(messages, 1);
        QVERIFY(stayedOpen);
        QTest::qWait(50);
        QVERIFY(m_fleet.udp()->log().empty());
        // Camera 0's serial is unchanged, so the empty text never reached it.
        QCOMPARE(serialOf(0), before);
    }

    void cleanupTestCase() {
        // The page goes first, while the host it was built on still exists; then the simulated
        // fleet is stopped.
        m_page.reset();
        m_fleet.stop();
    }

  private:
    tandrel::sim::Fleet m_fleet;
    TestPageHost m_host;
    // Members are destroyed in reverse order: page, then host, then fleet.
    std::unique_ptr<CNetConfigDlg> m_page;  // after the host: destroyed first
};

// QTEST_MAIN supplies the QApplication that the widgets and the modal event loops need, then runs
// the slots in order.
QTEST_MAIN(NetConfigPageTest)
#include "net_config_page_test.moc"
