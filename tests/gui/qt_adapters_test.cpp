// The Qt side of the operations' interfaces: cell writes from workers, prompts from workers,
// and the modal busy indicator that keeps the window alive while work runs.
#include <QCheckBox>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "gui/app/CTandrelApp.h"
#include "gui/bridge/ModalTask.h"
#include "gui/bridge/QtPrompter.h"
#include "gui/bridge/QtSelectedRows.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/UpgradeProgressDelegate.h"
#include "gui_controls.h"
#include "modal_answerer.h"

namespace {
namespace conflict_ids = tandrel::res::ip_conflict_ids;
}  // namespace

namespace {

tandrel::DeviceInfo recordWith(const std::string& mac, const std::string& ip) {
    tandrel::DeviceInfo record;
    record.setText(tandrel::DeviceInfo::kMac, mac);
    record.setText(tandrel::DeviceInfo::kIp, ip);
    return record;
}

QtSelectedRows::Row rowFor(const std::string& number, const std::string& mac) {
    return {number, "M", "1.2.3.4", mac, "V1", "2024", "", ""};
}

}  // namespace

class QtAdaptersTest : public QObject {
    Q_OBJECT

  private:
    ReportListView* makeList() {
        auto* list = new ReportListView(&m_window);
        list->setColumns({"0", "1", "2", "3", "4", "5", "6", "7"});
        return list;
    }

    QWidget m_window;

  private slots:
    void initTestCase() { CTandrelApp::configure(); }

    void workerWritesReachTheListInOrder() {
        ReportListView* list = makeList();
        QtSelectedRows rows(list, nullptr);
        rows.setRows({rowFor("001", "aa"), rowFor("002", "bb")});
        QStringList seen;
        connect(list, &QTableWidget::itemChanged, this, [&](QTableWidgetItem* item) {
            if (item->row() == 0 && item->column() == 7) seen << item->text();
        });

        std::atomic<bool> readsOwnWrites{true};
        std::thread worker([&] {
            for (int i = 1; i <= 200; ++i) {
                const std::string text = std::to_string(i);
                rows.setCellText(0, 7, text);
                rows.setCellText(1, 6, text);
                if (rows.cellText(0, 7) != text) readsOwnWrites = false;
            }
            rows.setCellText(5, 7, "no such row");  // ignored
        });
        worker.join();
        QVERIFY(readsOwnWrites);
        QTRY_COMPARE(list->cellText(0, 7), QString("200"));
        QCOMPARE(list->cellText(1, 6), QString("200"));
        QCOMPARE(seen.size(), 200);
        for (int i = 0; i < seen.size(); ++i) QCOMPARE(seen[i], QString::number(i + 1));
        QCOMPARE(list->rowCount(), 2);
    }

    void writesAimedAtAnOlderListAreDropped() {
        ReportListView* list = makeList();
        QtSelectedRows rows(list, nullptr);
        rows.setRows({rowFor("001", "aa")});
        std::thread worker([&] { rows.setCellText(0, 7, "stale"); });
        worker.join();
        rows.setRows({rowFor("001", "bb")});  // rebuilt before the write arrived
        QTest::qWait(50);
        QCOMPARE(list->cellText(0, 7), QString());
        QCOMPARE(rows.cellText(0, 7), std::string());
    }

    // Progress from a worker arrives in order with the status texts: the next status text ends
    // it, and a rebuild of the list drops what was still on its way.
    void progressTravelsWithTheStatusWrites() {
        ReportListView* list = makeList();
        QtSelectedRows rows(list, nullptr);
        rows.setRows({rowFor("001", "aa"), rowFor("002", "bb")});
        const auto progress = [list](int row) {
            return list->item(row, 7)->data(UpgradeProgressDelegate::kProgressRole);
        };
        std::thread worker([&] {
            rows.setCellText(0, 7, "正在升级……");
            rows.setProgress(0, 40);
            rows.setCellText(0, 7, "升级成功");
            rows.setCellText(1, 7, "正在升级……");
            rows.setProgress(1, 60);
            rows.setProgress(9, 60);  // no such row
        });
        worker.join();
        QTRY_COMPARE(progress(1).toInt(), 60);
        QCOMPARE(list->cellText(0, 7), QString("升级成功"));
        QVERIFY(!progress(0).isValid());

        std::thread late([&] { rows.setProgress(0, 70); });
        late.join();
        rows.setRows({rowFor("001", "aa")});
        QTest::qWait(50);
        QVERIFY(!progress(0).isValid());
    }

    void findSelectedDeviceTakesTheFirstRecordWithTheRowsMac() {
        QtSelectedRows rows(makeList(), nullptr);
        rows.appendRecord(recordWith("00:12:31:00:00:01", "10.0.0.1"));
        rows.appendRecord(recordWith("00:12:31:00:00:02", "10.0.0.2"));
        rows.appendRecord(recordWith("00:12:31:00:00:02", "10.0.0.3"));
        rows.setRows({rowFor("001", "00:12:31:00:00:02"), rowFor("002", "00:12:31:00:00:0")});

        tandrel::DeviceInfo found;
        QVERIFY(rows.findSelectedDevice(0, found));
        QCOMPARE(found.ip(), std::string("10.0.0.2"));
        const tandrel::DeviceInfo before = found;
        QVERIFY(!rows.findSelectedDevice(1, found));  // a prefix is no match
        QVERIFY(!rows.findSelectedDevice(2, found));
        QVERIFY(found == before);
    }

    // The status cell's bar: the file going out fills its first half, the device's own
    // progress the second; the next status text ends both. Reports from a worker arrive in
    // order, and reports keyed by device follow it to its row.
    void upgradeBarShowsTheTransferFirst() {
        ReportListView* list = makeList();
        list->setItemDelegateForColumn(7, new UpgradeProgressDelegate(list));
        QtSelectedRows rows(list, nullptr);
        rows.appendRecord(recordWith("aa", "1.2.3.4"));
        rows.appendRecord(recordWith("bb", "1.2.3.5"));
        rows.setRows({rowFor("001", "aa"), rowFor("002", "bb")});
        const auto bar = [&](int row) {
            return UpgradeProgressDelegate::barValue(list->model()->index(row, 7));
        };
        std::thread worker([&] {
            rows.setCellText(0, 7, "正在升级……");
            for (int percent = 0; percent <= 100; percent += 10)
                rows.setTransferProgress(0, percent);
        });
        worker.join();
        QTRY_COMPARE(bar(0), 50);
        QCOMPARE(bar(1), -1);  // no transfer on that row
        rows.setProgress(0, 40);
        QTRY_COMPARE(bar(0), 70);
        rows.setProgress(0, 100);
        QTRY_COMPARE(bar(0), 100);
        rows.setCellText(0, 7, "升级成功");
        QTRY_COMPARE(bar(0), -1);

        // Keyed by device: the row of "bb" is now the first one.
        rows.setRows({rowFor("001", "bb"), rowFor("002", "aa")});
        rows.setCellText(0, 7, "正在升级……");
        std::thread keyed([&] { rows.setDeviceTransferProgress({"bb", 0}, 24); });
        keyed.join();
        QTRY_COMPARE(bar(0), 12);
        QCOMPARE(bar(1), -1);
    }

    void promptsFromAWorkerInsideAModalTask() {
        QtPrompter prompter(&m_window);
        bool yes = false;
        bool no = true;
        bool conflict = true;
        bool remember = false;
        bool busyShown = false;
        const auto answerBox = [&](QMessageBox& box) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(top) && top->isVisible()) busyShown = true;
            box.button(box.text() == "重启？"        ? QMessageBox::Yes
                       : box.button(QMessageBox::No) ? QMessageBox::No
                                                     : QMessageBox::Ok)
                ->click();
        };
        // The conflict prompt: "记住我的选择" checked, then "否".
        const auto answerConflict = [](QDialog& dialog) {
            findControl<QCheckBox>(&dialog, conflict_ids::kRemember)->setChecked(true);
            findControl<QPushButton>(&dialog, tandrel::res::kIdCancel)->click();
        };
        ModalAnswerer answerer(answerBox, ModalAnswerer::closeMenu, answerConflict);
        ModalTask::runToEnd(&m_window, "处理中", [&] {
            yes = prompter.confirm("重启？", false);
            no = prompter.confirm("恢复出厂？", true);
            conflict = prompter.askIpConflict("10.0.0.1", "10.0.0.9", remember);
            prompter.message("完成");
        });
        QVERIFY(yes);
        QVERIFY(!no);
        QVERIFY(!conflict);
        QVERIFY(remember);
        QCOMPARE(answerer.texts.size(), 4);
        QCOMPARE(answerer.texts[3], QString("完成"));
        QCOMPARE(answerer.titles[0], QString("Tandrel"));
        QCOMPARE(answerer.titles[2], QString("IP冲突"));
        QVERIFY(busyShown);
    }

    void promptOnTheUiThreadAsksDirectly() {
        QtPrompter prompter(&m_window);
        ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::Yes));
        QVERIFY(prompter.confirm("继续？", false));
        QCOMPARE(answerer.texts, QStringList({"继续？"}));
    }

    // Yes/No questions in the tool's language; Escape is No, and a question about losing work
    // defaults to No.
    void yesNoBoxesInTheToolsLanguage_data() {
        QTest::addColumn<bool>("defaultNo");
        QTest::newRow("default Yes") << false;
        QTest::newRow("default No") << true;
    }

    void yesNoBoxesInTheToolsLanguage() {
        QFETCH(bool, defaultNo);
        QStringList buttons;
        QString defaultButton;
        ModalAnswerer answerer([&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) buttons << button->text();
            defaultButton = box.defaultButton()->text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        QVERIFY(!QtPrompter::askYesNo(&m_window, "退出？", true, defaultNo));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"否(&N)", "是(&Y)"}));
        QCOMPARE(defaultButton, QString(defaultNo ? "否(&N)" : "是(&Y)"));

        // The prompter's confirmation is the same box.
        buttons.clear();
        QtPrompter prompter(&m_window);
        QVERIFY(!prompter.confirm("重启？", false));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"否(&N)", "是(&Y)"}));
    }

    // Cancel, Escape and the close box all ask the work to stop; the indicator stays until the
    // work has returned.
    void modalTaskCancelStopsTheWorkAndWaitsForIt_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void modalTaskCancelStopsTheWorkAndWaitsForIt() {
        QFETCH(QString, how);
        std::atomic<bool> stopSeen{false};
        bool shownWhileStopping = false;
        QString stoppingLabel;
        QTimer canceller;
        connect(&canceller, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (stopSeen) {
                shownWhileStopping = true;
                return;
            }
            if (!box->property("cancelled").toBool()) {
                box->setProperty("cancelled", true);
                if (how == "button")
                    box->findChild<QPushButton*>()->click();
                else if (how == "escape")
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
                stoppingLabel = box->labelText();
            }
        });
        canceller.start(20);
        const auto started = std::chrono::steady_clock::now();
        ModalTask::run(&m_window, "处理中", [&](std::stop_token stop) {
            while (!stop.stop_requested() &&
                   std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stopSeen = stop.stop_requested();
            // The device in hand is finished before the work returns.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        QVERIFY(stopSeen);
        QVERIFY(shownWhileStopping);
        QCOMPARE(stoppingLabel, ModalTask::stoppingText());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Work that cannot be cut short offers no Cancel, and Escape or the close box do not end it.
    void modalTaskToTheEndIgnoresEscapeAndClose() {
        bool hadButton = true;
        QTimer poker;
        connect(&poker, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            hadButton = box->findChild<QPushButton*>() != nullptr;
            QTest::keyClick(box, Qt::Key_Escape);
            box->close();
        });
        poker.start(20);
        bool finished = false;
        ModalTask::runToEnd(&m_window, "处理中", [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            finished = true;
        });
        QVERIFY(finished);
        QVERIFY(!hadButton);
    }

    void modalTaskRethrowsAndKeepsTheLoopRunning() {
        int timerTicks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++timerTicks; });
        ticker.start(10);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ModalTask::run(&m_window, "处理中", [](std::stop_token) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                     throw std::runtime_error("device gone");
                                 }));
        // The UI thread kept serving events while the work ran.
        QVERIFY(timerTicks >= 5);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(QtAdaptersTest)
#include "qt_adapters_test.moc"
