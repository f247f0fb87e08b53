// The network page's 导入计划… in the main window against four simulated cameras on the
// loopback of a private namespace (127.0.1.1 .. 127.0.1.4, serials SN000001 .. SN000004), the
// run record that window runs write, and the About box's button to its folder.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/params/param_table.h"
#include "core/record/record_reader.h"
#include "fleet.h"
#include "gui/app/CTandrelApp.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/app/FolderLauncher.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui_controls.h"
#include "modal_answerer.h"

namespace {

namespace ids = tandrel::res::main_ids;
namespace net_ids = tandrel::res::net_config_ids;
namespace about_ids = tandrel::res::about_ids;

constexpr int kCameras = 4;
constexpr int kSearchTimeoutMs = 15000;
// Selected list columns.
constexpr int kMacColumn = 3, kPreviewColumn = 6, kStatusColumn = 7;

QStringList column(const ReportListView* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row) texts << list->cellText(row, column);
    return texts;
}

QList<int> checkedRows(const ReportListView* list) {
    QList<int> rows;
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->isChecked(row)) rows << row;
    return rows;
}

}  // namespace

class PlanImportTest : public QObject {
    Q_OBJECT

  private:
    template <class T>
    T* control(int id) const {
        return findControl<T>(m_window.get(), id);
    }
    ReportListView* devices() const { return control<ReportListView>(ids::kDeviceList); }
    ReportListView* selected() const { return control<ReportListView>(ids::kSelectedList); }
    CNetConfigDlg* netPage() const {
        return qobject_cast<CNetConfigDlg*>(m_window->page(CTandrelDlg::kNetConfigTab));
    }
    QPushButton* applyIp() const { return control<QPushButton>(net_ids::kApplyIp); }
    QString statusLine() const { return control<QLabel>(ids::kStatusLine)->toolTip(); }
    tandrel::sim::Camera camera(int index) {
        tandrel::sim::Camera copy;
        m_fleet.withCamera(index, [&](tandrel::sim::Camera& c) { copy = c; });
        return copy;
    }
    std::string mac(int index) { return camera(index).record.mac(); }

    // Imports a plan of this text through the page's button, its file dialog answered.
    void importPlan(const QByteArray& text, const char* name = "site.csv") {
        const QString path = m_files.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        netPage()->setFileChooser(
            [path](QWidget*, const QString&, const QString&) { return path; });
        control<QPushButton>(net_ids::kImportPlan)->click();
    }
    void tickNone() {
        m_window->tickOnly({});
        QCOMPARE(selected()->rowCount(), 0);
    }
    void useStateFolder(const QString& folder) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(folder));
    }

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    tandrel::sim::Fleet m_fleet;
    std::unique_ptr<CTandrelDlg> m_window;

  private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid() && m_files.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        CTandrelApp::configure();
        for (int i = 0; i < kCameras; ++i) m_fleet.add(tandrel::sim::makeCamera(i));
        QVERIFY(m_fleet.start());
        m_window = std::make_unique<CTandrelDlg>();
        QSignalSpy finished(m_window.get(), &CTandrelDlg::searchFinished);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QCOMPARE(devices()->rowCount(), kCameras);
    }

    void cleanupTestCase() {
        m_window.reset();
        m_fleet.stop();
    }

    // A plan by MAC (CSV) or by serial (JSON) ticks exactly the devices it names, whatever
    // was ticked before, previews each one's changes and counts the rows that name none.
    void importTicksAndPreviewsExactlyThePlansDevices_data() {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("name");
        QTest::newRow("mac") << QByteArray("mac,new_serial,mirror\n" + QByteArray(mac(3).c_str()) +
                                           ",GATE-4,\n00:12:31:99:99:99,X,\n" +
                                           QByteArray(mac(1).c_str()) + ",,1\n")
                             << "site.csv";
        QTest::newRow("serial") << QByteArray(R"([{"serial":"SN000004","new_serial":"GATE-4"},)"
                                              R"({"serial":"SN000099","new_serial":"X"},)"
                                              R"({"serial":"SN000002","mirror":"1"}])")
                                << "site.json";
    }
    void importTicksAndPreviewsExactlyThePlansDevices() {
        QFETCH(QByteArray, plan);
        QFETCH(QString, name);
        m_window->tickOnly({m_window->listedDevices()[0].id});  // ticked before: dropped
        importPlan(plan, name.toUtf8().constData());
        QCOMPARE(checkedRows(devices()), QList<int>({1, 3}));
        QCOMPARE(column(selected(), kMacColumn),
                 QStringList({QString::fromStdString(mac(1)), QString::fromStdString(mac(3))}));
        QCOMPARE(column(selected(), kPreviewColumn),
                 QStringList({"mirror: → 启用", "serial: SN000004 → GATE-4"}));
        QVERIFY2(statusLine().contains("勾选了 2 台设备，1 行未找到设备"),
                 qPrintable(statusLine()));
        QVERIFY(netPage()->hasPlan());
        QVERIFY(applyIp()->isEnabled());
        tickNone();
    }

    // A file's own problems and the plan's problems against the devices are shown with their
    // lines; the ticks stay as they were.
    void problemsAreShownWithTheirLinesAndTickNothing_data() {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("problem");
        QTest::newRow("field count")
            << QByteArray("mac,ip\n00:12:31:00:00:01\n") << "第2行：本行有1个字段，表头有2个";
        QTest::newRow("address held") << QByteArray(
                                             "mac,ip,mask\n00:12:31:00:00:01,127.0.1.2,"
                                             "255.255.255.0\n")
                                      << "第2行：IP地址127.0.1.2已被设备";
    }
    void problemsAreShownWithTheirLinesAndTickNothing() {
        QFETCH(QByteArray, plan);
        QFETCH(QString, problem);
        m_window->tickOnly({m_window->listedDevices()[2].id});
        ModalAnswerer answerer;
        importPlan(plan);
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts[0].contains(problem), qPrintable(answerer.texts[0]));
        QCOMPARE(checkedRows(devices()), QList<int>({2}));
        QVERIFY(!netPage()->hasPlan());
        tickNone();
    }

    // Ticking by hand or a preview of addresses drops the plan: 应用设置 is off again.
    void tickingByHandDropsThePlan() {
        importPlan("mac,new_serial\n" + QByteArray(mac(0).c_str()) + ",LOBBY-1\n");
        QVERIFY(netPage()->hasPlan());
        QVERIFY(applyIp()->isEnabled());
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {},
                          devices()->checkBoxRect(2).center());
        QCOMPARE(checkedRows(devices()), QList<int>({0, 2}));
        QVERIFY(!netPage()->hasPlan());
        QVERIFY(!applyIp()->isEnabled());
        QCOMPARE(column(selected(), kPreviewColumn), QStringList({"", ""}));
        tickNone();
    }

    // 应用设置 with a plan sends the whole plan: camera 3's parameter over its session, its
    // serial number and mask over UDP, confirmed by a second search; the run goes into the run
    // record with what it changed.
    void applySendsTheWholePlanAndRecordsIt() {
        QTemporaryDir state;
        useStateFolder(state.path());
        importPlan("mac,mask,new_serial,flip\n" + QByteArray(mac(2).c_str()) +
                   ",255.0.0.0,DOOR-3,1\n");
        ModalAnswerer answerer;
        applyIp()->click();
        QCOMPARE(answerer.texts, QStringList());
        // The device list shows the second search once the run has ended.
        QTRY_COMPARE(column(selected(), kStatusColumn), QStringList({"成功，已确认"}));
        const tandrel::sim::Camera third = camera(2);
        QCOMPARE(third.record.serial(), std::string("DOOR-3"));
        QCOMPARE(third.record.netmask(), std::string("255.0.0.0"));
        QCOMPARE(third.record.ip(), std::string("127.0.1.3"));
        const tandrel::ParamEntry& flip =
            tandrel::ParamTable()[static_cast<std::size_t>(*tandrel::findParamByName("flip"))];
        QCOMPARE(tandrel::readParamField(flip, third.params.at(flip.type)), 1u);
        QCOMPARE(camera(1).record.serial(), std::string("SN000002"));

        const tandrel::RunHistory history =
            tandrel::readRunHistory(QDir(state.path()).filePath("tandrel").toStdString());
        QCOMPARE(history.runs.size(), std::size_t{1});
        const tandrel::RunRecord& run = history.runs[0];
        QCOMPARE(run.frontEnd, std::string("window"));
        QVERIFY(run.command.starts_with("plan apply "));
        QCOMPARE(run.devices.size(), std::size_t{1});
        QCOMPARE(run.devices[0].mac, mac(2));
        const std::vector<tandrel::ValueChange> changes{
            {"flip", "", "启用"}, {"serial", "SN000003", "DOOR-3"}, {"mask", "", "255.0.0.0"}};
        QVERIFY(run.devices[0].changes == changes);
        tickNone();
    }

    // A run record that cannot be written (the state folder is a file) is named in a message;
    // the run itself went through.
    void aRecordWriteFailureIsReportedAndTheRunStands() {
        QTemporaryDir scratch;
        const QString notAFolder = QDir(scratch.path()).filePath("file");
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        useStateFolder(notAFolder);
        importPlan("mac,new_serial\n" + QByteArray(mac(3).c_str()) + ",POLE-4\n");
        ModalAnswerer answerer;
        applyIp()->click();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts[0].contains("无法写入运行记录"), qPrintable(answerer.texts[0]));
        QCOMPARE(camera(3).record.serial(), std::string("POLE-4"));
        // The device list shows the second search once the run has ended.
        QTRY_COMPARE(column(selected(), kStatusColumn), QStringList({"成功，已确认"}));
        tickNone();
    }

    // The About box's 运行记录… opens the record folder with xdg-open, as an argument.
    void aboutBoxOpensTheRecordFolder() {
        QTemporaryDir state;
        useStateFolder(state.path());
        QStringList started;
        FolderLauncher::setStarter([&](const QString& program, const QStringList& arguments) {
            started << program << arguments;
            return true;
        });
        ModalAnswerer answerer(
            ModalAnswerer::clickDefault, ModalAnswerer::closeMenu, [](QDialog& about) {
                findControl<QPushButton>(&about, about_ids::kOpenRecordFolder)->click();
                about.reject();
            });
        control<QAbstractButton>(ids::kAboutCommand)->click();
        FolderLauncher::setStarter({});
        const QString folder = QDir(state.path()).filePath("tandrel");
        QCOMPARE(started, QStringList({"xdg-open", folder}));
        QVERIFY(QDir(folder).exists());
    }
};

QTEST_MAIN(PlanImportTest)
#include "plan_import_test.moc"
