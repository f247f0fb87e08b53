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
#include "gui/models/SelectedListModel.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/UpgradeProgressDelegate.h"
#include "gui_controls.h"
#include "modal_answerer.h"

namespace {
namespace conflict_ids = tandrel::res::ip_conflict_ids;
}  // namespace

namespace {

using tandrel::RowStatus;
using tandrel::UiText;

tandrel::FoundDevice deviceWith(const std::string& mac, const std::string& ip) {
    tandrel::DeviceInfo record;
    record.setText(tandrel::DeviceInfo::kMac, mac);
    record.setText(tandrel::DeviceInfo::kIp, ip);
    return tandrel::makeFoundDevice(record, {});
}

tandrel::SelectedRow rowFor(const tandrel::FoundDevice& device) {
    return {device, {}, {}};
}

constexpr int kPreviewColumn = 6;
constexpr int kStatusColumn = 7;

}  // namespace

class QtAdaptersTest : public QObject {
    Q_OBJECT

  private:
    // A selected list over its model, as the main window has it.
    struct List {
        SelectedListModel* model;
        ReportListView* view;
    };
    List makeList() {
        auto* model = new SelectedListModel(&m_window);
        auto* view = new ReportListView(&m_window);
        view->setListModel(model);
        view->setItemDelegateForColumn(kStatusColumn, new UpgradeProgressDelegate(view));
        return {model, view};
    }

    QWidget m_window;

  private slots:
    void initTestCase() { CTandrelApp::configure(); }

    void workerWritesReachTheListInOrder() {
        const List list = makeList();
        QtSelectedRows rows(list.model, nullptr);
        rows.setRows({rowFor(deviceWith("aa", "10.0.0.1")), rowFor(deviceWith("bb", "10.0.0.2"))});
        QStringList seen;
        connect(list.model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& from, const QModelIndex&) {
                    if (from.row() == 0 && from.column() == kStatusColumn)
                        seen << from.data().toString();
                });

        std::atomic<bool> readsOwnWrites{true};
        std::thread worker([&] {
            for (int i = 1; i <= 200; ++i) {
                const UiText text = UiText::verbatim(std::to_string(i));
                rows.setStatus(0, RowStatus::busy(text));
                rows.setPreview(1, text);
                if (!(rows.status(0).text == text)) readsOwnWrites = false;
            }
            rows.setStatus(5, RowStatus::failed(UiText::verbatim("no such row")));  // ignored
        });
        worker.join();
        QVERIFY(readsOwnWrites);
        QTRY_COMPARE(list.view->cellText(0, kStatusColumn), QString("200"));
        QCOMPARE(list.view->cellText(1, kPreviewColumn), QString("200"));
        // The model may skip a value the worker has already overwritten, never go back.
        QVERIFY(!seen.isEmpty());
        for (int i = 1; i < seen.size(); ++i) QVERIFY(seen[i].toInt() >= seen[i - 1].toInt());
        QCOMPARE(list.view->rowCount(), 2);
    }

    void writesAimedAtAnOlderListAreDropped() {
        const List list = makeList();
        QtSelectedRows rows(list.model, nullptr);
        rows.setRows({rowFor(deviceWith("aa", "10.0.0.1"))});
        std::thread worker(
            [&] { rows.setStatus(0, RowStatus::failed(UiText::verbatim("stale"))); });
        worker.join();
        rows.setRows({rowFor(deviceWith("bb", "10.0.0.2"))});  // rebuilt before the write arrived
        QTest::qWait(50);
        QCOMPARE(list.view->cellText(0, kStatusColumn), QString());
        QVERIFY(rows.status(0).text.empty());
    }

    // Progress from a worker arrives in order with the statuses: the next status ends it, and a
    // rebuild of the list drops what was still on its way.
    void progressTravelsWithTheStatusWrites() {
        const List list = makeList();
        QtSelectedRows rows(list.model, nullptr);
        rows.setRows({rowFor(deviceWith("aa", "10.0.0.1")), rowFor(deviceWith("bb", "10.0.0.2"))});
        const auto progress = [&](int row) {
            return list.model->index(row, kStatusColumn)
                .data(UpgradeProgressDelegate::kProgressRole);
        };
        std::thread worker([&] {
            rows.setStatus(0, RowStatus::busy(UiText::verbatim("busy")));
            rows.setProgress(0, 40);
            rows.setStatus(0, RowStatus::succeeded(UiText::verbatim("done")));
            rows.setStatus(1, RowStatus::busy(UiText::verbatim("busy")));
            rows.setProgress(1, 60);
            rows.setProgress(9, 60);  // no such row
        });
        worker.join();
        QTRY_COMPARE(progress(1).toInt(), 60);
        QCOMPARE(list.view->cellText(0, kStatusColumn), QString("done"));
        QVERIFY(!progress(0).isValid());

        std::thread late([&] { rows.setProgress(0, 70); });
        late.join();
        rows.setRows({rowFor(deviceWith("aa", "10.0.0.1"))});
        QTest::qWait(50);
        QVERIFY(!progress(0).isValid());
    }

    // Two records with one MAC stay two rows, each reading back its own record.
    void eachRowKeepsItsOwnRecord() {
        const List list = makeList();
        QtSelectedRows rows(list.model, nullptr);
        const auto first = deviceWith("00:12:31:00:00:02", "10.0.0.2");
        const auto second = deviceWith("00:12:31:00:00:02", "10.0.0.3");
        rows.setRows({rowFor(first), rowFor(second)});
        QCOMPARE(rows.device(0)->info.ip(), std::string("10.0.0.2"));
        QCOMPARE(rows.device(1)->info.ip(), std::string("10.0.0.3"));
        QVERIFY(!rows.device(2));
        QCOMPARE(rows.rowOfDevice(second.id), 1);
    }

    // The status cell's bar: the file going out fills its first half, the device's own
    // progress the second; the next status ends both. Reports from a worker arrive in order,
    // and reports keyed by record follow it to its row. The bar follows the kind, whatever the
    // text says, so it shows in every language.
    void upgradeBarShowsTheTransferFirst() {
        const List list = makeList();
        QtSelectedRows rows(list.model, nullptr);
        const auto aa = deviceWith("aa", "1.2.3.4");
        const auto bb = deviceWith("bb", "1.2.3.5");
        rows.setRows({rowFor(aa), rowFor(bb)});
        const auto bar = [&](int row) {
            return UpgradeProgressDelegate::barValue(list.model->index(row, kStatusColumn));
        };
        std::thread worker([&] {
            rows.setStatus(0, RowStatus::busy(UiText::verbatim("Upgrading...")));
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
        rows.setStatus(0, RowStatus::succeeded(UiText::verbatim("done")));
        QTRY_COMPARE(bar(0), -1);

        // Keyed by record: the row of "bb" is now the first one.
        rows.setRows({rowFor(bb), rowFor(aa)});
        rows.setStatus(0, RowStatus::busy(UiText::verbatim("busy")));
        std::thread keyed([&] { rows.setDeviceTransferProgress(bb.id, 24); });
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
            yes = prompter.confirm(UiText::verbatim("重启？"), false);
            no = prompter.confirm(UiText::verbatim("恢复出厂？"), true);
            conflict = prompter.askIpConflict("10.0.0.1", "10.0.0.9", remember);
            prompter.message(UiText::verbatim("完成"));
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
        QVERIFY(prompter.confirm(UiText::verbatim("继续？"), false));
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
        QVERIFY(!prompter.confirm(UiText::verbatim("重启？"), false));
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
