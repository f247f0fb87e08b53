// The window's confirmation by a second search: with 完成后重新搜索确认 ticked, a run that
// changed devices searches again, the device list shows the new values, every tick stays with
// its device (by MAC) and the selected list says what each device shows. Four cameras on the
// loopback of a private namespace; the fourth keeps its serial number whatever it is sent.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "fleet.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui_controls.h"
#include "modal_answerer.h"
#include "protocol/codes.h"
#include "udp_responder.h"

namespace main_ids = tandrel::res::main_ids;
namespace net_ids = tandrel::res::net_config_ids;
namespace update_ids = tandrel::res::remote_update_ids;

class ConfirmSearchTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void serialRunSearchesAgainAndKeepsTicksByMac();
    void clearedBoxSendsWithoutSearching();
    void boxIsRememberedAndSharedByThePages();

  private:
    static constexpr int kCameras = 4;
    static constexpr int kLiar = 3;  // keeps its serial number
    static constexpr int kColumnSerial = 8;
    static constexpr int kColumnMac = 3;
    static constexpr int kColumnStatus = 7;

    ReportListView* devices() const {
        return findControl<ReportListView>(m_window.get(), main_ids::kDeviceList);
    }
    ReportListView* selected() const {
        return findControl<ReportListView>(m_window.get(), main_ids::kSelectedList);
    }
    CNetConfigDlg* netPage() const {
        return qobject_cast<CNetConfigDlg*>(m_window->page(CTandrelDlg::kNetConfigTab));
    }
    CRemoteUpdateDlg* updatePage() const {
        return qobject_cast<CRemoteUpdateDlg*>(m_window->page(CTandrelDlg::kRemoteUpdateTab));
    }
    QString mac(int camera) {
        QString text;
        m_fleet.withCamera(camera, [&](tandrel::sim::Camera& c) {
            text = QString::fromStdString(c.record.mac());
        });
        return text;
    }
    int rowOf(const ReportListView* list, int camera) {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->cellText(row, kColumnMac) == mac(camera)) return row;
        return -1;
    }
    void toggle(int camera) {
        const int row = rowOf(devices(), camera);
        QVERIFY(row >= 0);
        const QPoint point = devices()->visualRect(devices()->viewIndex(row, 2)).center();
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {}, point);
    }
    // The cameras ticked in the device list, by their index in the fleet.
    QList<int> tickedCameras() {
        QList<int> cameras;
        for (int camera = 0; camera < kCameras; ++camera) {
            const int row = rowOf(devices(), camera);
            if (row >= 0 && devices()->isChecked(row)) cameras << camera;
        }
        return cameras;
    }
    int searchRequests() {
        int count = 0;
        for (const auto& entry : m_fleet.udp()->log())
            count += entry.cmd() == tandrel::udp::kSearch;
        return count;
    }
    void applySerial(const QString& start) {
        netPage()->edit(net_ids::kStartSerial)->setText(start);
        netPage()->button(net_ids::kPreviewSerial)->click();
        QVERIFY(netPage()->button(net_ids::kApplySerial)->isEnabled());
        netPage()->button(net_ids::kApplySerial)->click();
    }

    QTemporaryDir m_dir;
    tandrel::sim::Fleet m_fleet;
    std::unique_ptr<CTandrelDlg> m_window;
};

void ConfirmSearchTest::initTestCase() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    for (int i = 0; i < kCameras; ++i) m_fleet.add(tandrel::sim::makeCamera(i));
    m_fleet.withCamera(kLiar, [](tandrel::sim::Camera& c) { c.udpFaults.ignoreSerial = true; });
    QVERIFY(m_fleet.start());
    m_window = std::make_unique<CTandrelDlg>();
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(devices()->rowCount(), kCameras, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSearching(), 15000);
}

void ConfirmSearchTest::cleanupTestCase() {
    m_window.reset();
    m_fleet.stop();
}

// Every test starts with nothing ticked and the box ticked.
void ConfirmSearchTest::init() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSearching(), 15000);
    auto* selectAll = findControl<QCheckBox>(m_window.get(), main_ids::kSelectAll);
    selectAll->setChecked(true);
    QTest::mouseClick(selectAll, Qt::LeftButton, {}, QPoint(6, selectAll->height() / 2));
    QCOMPARE(selected()->rowCount(), 0);
    netPage()->checkBox(net_ids::kConfirmBySearch)->setChecked(true);
}

// Cameras 1 and 3 are ticked and sent serial numbers; the device list is sorted by serial
// number first, so the second search puts the devices in other rows than before.
void ConfirmSearchTest::serialRunSearchesAgainAndKeepsTicksByMac() {
    QVERIFY(netPage()->checkBox(net_ids::kConfirmBySearch)->isChecked());
    devices()->sortByColumn(kColumnSerial, Qt::DescendingOrder);
    toggle(1);
    toggle(kLiar);
    QCOMPARE(tickedCameras(), QList<int>({1, kLiar}));
    const int before = searchRequests();
    ModalAnswerer answerer;
    applySerial(QStringLiteral("Z-SN-1"));

    // The selected list follows the sorted device list: camera 3 comes first and gets Z-SN-1.
    QTRY_COMPARE_WITH_TIMEOUT(devices()->cellText(rowOf(devices(), 1), kColumnSerial),
                              QStringLiteral("Z-SN-2"), 20000);
    QVERIFY(searchRequests() > before);
    QCOMPARE(devices()->rowCount(), kCameras);
    QCOMPARE(tickedCameras(), QList<int>({1, kLiar}));
    QCOMPARE(selected()->rowCount(), 2);
    QCOMPARE(selected()->cellText(rowOf(selected(), 1), kColumnStatus),
             QStringLiteral("成功，已确认"));
    QCOMPARE(selected()->cellText(rowOf(selected(), kLiar), kColumnStatus),
             QStringLiteral("未确认：SN号仍为 SN000004"));
    QVERIFY(answerer.texts.isEmpty());
}

void ConfirmSearchTest::clearedBoxSendsWithoutSearching() {
    netPage()->checkBox(net_ids::kConfirmBySearch)->setChecked(false);
    toggle(2);
    const int before = searchRequests();
    applySerial(QStringLiteral("Y-SN-1"));
    QTRY_COMPARE(selected()->cellText(0, kColumnStatus), QStringLiteral("已发送（未确认）"));
    QCOMPARE(searchRequests(), before);
    QCOMPARE(tickedCameras(), QList<int>({2}));
}

// One setting, on by default, shared by the boxes of both pages and kept in QSettings.
void ConfirmSearchTest::boxIsRememberedAndSharedByThePages() {
    QCheckBox* netBox = netPage()->checkBox(net_ids::kConfirmBySearch);
    QCheckBox* updateBox = updatePage()->checkBox(update_ids::kConfirmBySearch);
    QVERIFY(updateBox);
    netBox->setChecked(false);
    QCOMPARE(QSettings().value("Runs/ConfirmBySearch").toBool(), false);
    updatePage()->hide();
    updatePage()->show();
    QVERIFY(!updateBox->isChecked());
    netBox->setChecked(true);
    QCOMPARE(QSettings().value("Runs/ConfirmBySearch").toBool(), true);
    updatePage()->hide();
    updatePage()->show();
    QVERIFY(updateBox->isChecked());
}

QTEST_MAIN(ConfirmSearchTest)
#include "confirm_search_test.moc"
