// Under the English translation no window of the tool shows a Chinese character: every dialog
// template built bare and as its own window (with the texts its code sets), the main window with
// its pages, lists and menus. The translation file itself is complete.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/maintenance/maintenance_texts.h"
#include "core/status_texts.h"
#include "english_text_checker.h"
#include "fleet.h"
#include "gui/app/CTandrelApp.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/dialogs/CAboutDlg.h"
#include "gui/dialogs/CIPConflictDlg.h"
#include "gui/dialogs/CRClickSetIPDlg.h"
#include "gui/dialogs/CRClickSetSN.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/pages/TabPage.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/dialog_templates.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/IpAddressEdit.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "modal_answerer.h"
#include "test_page_host.h"
#include "translations/Translation.h"
#include "visible_texts.h"

namespace {

// Both searches wait at most this long for searchFinished; if it does not arrive, start() returns
// false and mainWindowShowsEnglish fails its QVERIFY.
constexpr int kSearchTimeoutMs = 15000;

namespace main_ids = tandrel::res::main_ids;
namespace menu_ids = tandrel::res::menu_ids;
namespace net_ids = tandrel::res::net_config_ids;
namespace update_ids = tandrel::res::remote_update_ids;
namespace param_ids = tandrel::res::param_setting_ids;

// The main window after a search over two cameras, driven step by step as a user would, with
// every box, dialog, menu, busy indicator and file choice it opens looked at by the checker.
class WindowTour {
  public:
    // What a step does with the dialog it opens before it is cancelled (nothing by default).
    using DialogStep = std::function<void(QDialog&)>;

    // The ModalAnswerer gets three handlers, for message boxes, pop-up menus and dialogs. Each
    // calls into checker, which is declared and built before m_answerer, so the handlers never
    // reach a checker that does not exist yet.
    WindowTour()
        : m_answerer([this](QMessageBox& box) { answerBox(box); },
                     [this](QMenu& menu) {
                         // The menu is checked as shown and then closed, so its event loop returns
                         // and the step that opened it can go on.
                         checker.check(&menu, QStringLiteral("pop-up menu"));
                         menu.close();
                     },
                     [this](QDialog& dialog) { answerDialog(dialog); }) {
        // The two simulated cameras are only added here; the fleet is started in start(), before
        // the window searches.
        for (int i = 0; i < 2; ++i) m_fleet.add(tandrel::sim::makeCamera(i));
    }

    // The order matters. The fleet runs before the window is shown so the search finds both
    // cameras, and the file choosers are replaced only after the search. Returns false if the
    // fleet fails to start or no searchFinished arrives within kSearchTimeoutMs.
    bool start() {
        if (!m_fleet.start(false)) return false;
        // The spy is attached before show(), so a searchFinished sent while or soon after the
        // window shows is still counted by wait().
        QSignalSpy finished(&window, &CTandrelDlg::searchFinished);
        window.show();
        if (!finished.wait(kSearchTimeoutMs)) return false;
        // On each of the three pages, a browse or open click gets this chooser instead of a file
        // dialog. It records the title and filter through checkText, which also adds them to seen,
        // and returns an empty path.
        for (auto tab : {CTandrelDlg::kNetConfigTab, CTandrelDlg::kRemoteUpdateTab,
                         CTandrelDlg::kParamSettingTab})
            window.page(tab)->setFileChooser(
                [this](QWidget*, const QString& title, const QString& filter) {
                    checker.checkText(QStringLiteral("file choice"), title);
                    checker.checkText(QStringLiteral("file filter"), filter);
                    return QString();
                });
        // Export actions get this save chooser. It records title and filters, leaves the QString&
        // argument untouched and hands back a path inside the temporary export folder.
        window.setSaveFileChooser(
            [this](QWidget*, const QString& title, const QString& filters, QString&) {
                checker.checkText(QStringLiteral("save choice"), title);
                checker.checkText(QStringLiteral("save filter"), filters);
                return m_exportDir.filePath(QStringLiteral("list.txt"));  // an unknown type
            });
        return true;
    }

    // Runs one step, then looks at the window as it is left.
    void run(const char* name, const std::function<void()>& step) {
        // The step name is set before the step runs. Problems found meanwhile, including busy
        // indicators caught by the checker's event filter, then carry this name.
        checker.step = QString::fromUtf8(name);
        step();
        // Gives queued events time to run before the window is judged as the step leaves it.
        QTest::qWait(50);
        checker.check(&window, QStringLiteral("window"));
        // Both settings last one step only. For example, "reboot answered Yes" sets answerYes, and
        // the next step, "file choices", is answered No again.
        dialogStep = {};
        answerYes = false;
    }

    // The type defaults to QPushButton because most lookups are buttons; line edits ask for
    // QLineEdit explicitly.
    template <class T = QPushButton>
    T* control(CTandrelDlg::Tab tab, int id) const {
        return window.page(tab)->control<T>(id);
    }
    // The tab is shown first so the control clicked is on the visible page, as it is for a user.
    void click(CTandrelDlg::Tab tab, int id) {
        showTab(tab);
        control(tab, id)->click();
    }
    void showTab(CTandrelDlg::Tab tab) {
        // The tab control is found by an object name equal to its id in decimal, and the Tab value
        // is used directly as the tab index. The short wait lets the page switch settle.
        window.findChild<TabControl*>(QString::number(main_ids::kTabControl))->setCurrentIndex(tab);
        QTest::qWait(20);
    }
    // The first device found, alone in the selected list, as the context menu leaves it.
    void selectFirstDevice() {
        devices()->selectRow(0);
        // This relies on answerYes being false, which run() restores after every step.
        window.runMenuCommand(menu_ids::kSyncTime);  // answered No: only selects
    }
    ReportListView* devices() const {
        // Found by object name, the decimal id of the device list, as with the tab control.
        return window.findChild<ReportListView*>(QString::number(main_ids::kDeviceList));
    }

    // The checker is the first member, so it is built before the window and its application-wide
    // event filter already sees the window's first busy indicators. Being destroyed last, it
    // outlives them all.
    EnglishTextChecker checker;
    CTandrelDlg window;
    // Empty by default; answerDialog then only checks the dialog and rejects it.
    DialogStep dialogStep;
    bool answerYes = false;  // questions are answered No unless a step says otherwise

  private:
    // The box is checked before it is answered. If it has no Yes or No button (an information box,
    // say), ModalAnswerer::clickDefault picks the answer instead.
    void answerBox(QMessageBox& box) {
        checker.checkBox(box);
        if (QAbstractButton* choice = box.button(answerYes ? QMessageBox::Yes : QMessageBox::No))
            choice->click();
        else
            ModalAnswerer::clickDefault(box);
    }
    // The title is recorded in seen, and the dialog is checked as it opens. When a step has work
    // for it, the dialog is checked again afterwards, because that work can change what it shows.
    // reject() then closes it so the modal call returns.
    void answerDialog(QDialog& dialog) {
        checker.seen << dialog.windowTitle();
        checker.check(&dialog, dialog.windowTitle());
        if (dialogStep) {
            dialogStep(dialog);
            checker.check(&dialog, dialog.windowTitle());
        }
        dialog.reject();
    }

    // Owned by the tour, so the simulated cameras keep answering for as long as the window is
    // driven.
    tandrel::sim::Fleet m_fleet;
    // The export target lives only as long as the tour.
    QTemporaryDir m_exportDir;
    // Declared last so it is built after everything its handlers use, and destroyed before them.
    ModalAnswerer m_answerer;
};

}  // namespace

class EnglishTextsTest : public QObject {
    Q_OBJECT

  private:
    // Holds the user settings for the whole run, and also the files written by the "files that are
    // refused or pass" step.
    QTemporaryDir m_config;

  private slots:
    // Settings are redirected before CTandrelApp::configure() runs, so configuration reads and
    // writes only the temporary folder. The English translation is loaded last, for all the tests
    // that follow.
    void initTestCase() {
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        CTandrelApp::configure();
        QVERIFY(Translation::use(tandrel::UiLanguage::English));
    }

    // Puts the UI language back to Chinese after the last test.
    void cleanupTestCase() { Translation::use(tandrel::UiLanguage::Chinese); }

    // One row for each dialog template, named by its id.
    void everyTemplateBuildsInEnglish_data() {
        QTest::addColumn<int>("id");
        using namespace tandrel::res;
        for (int id : {kAboutDialog, kMainDialog, kNetConfigPage, kRemoteUpdatePage,
                       kIpConflictDialog, kSetIpDialog, kSetSerialDialog, kParamSettingPage})
            QTest::addRow("template %d", id) << id;
    }

    void everyTemplateBuildsInEnglish() {
        QFETCH(int, id);
        QWidget host;
        // The template is built onto a bare, unshown widget, so only the template's own texts are
        // judged, without the texts the dialog's code sets.
        DialogBuilder::build(tandrel::res::dialogTemplate(id), &host);
        // Every template but the main dialog must show some text, so an empty build cannot pass
        // the two checks below without checking anything.
        QVERIFY(!shownTexts(&host).isEmpty() || id == tandrel::res::kMainDialog);
        const QStringList chinese = chineseTexts(&host);
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
        const QStringList clipped = clippedTexts(&host);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    }

    void everyDialogShowsEnglish() {
        TestPageHost host;
        // The dialogs are owned here and destroyed at the end of the test. They are built with
        // sample values and checked without being shown.
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<CAboutDlg>(QStringLiteral("V1.15"), [] {}));
        dialogs.push_back(std::make_unique<CIPConflictDlg>(nullptr, QStringLiteral("10.0.0.2"),
                                                           QStringLiteral("10.0.0.3")));
        dialogs.push_back(std::make_unique<CRClickSetIPDlg>(host, 0x0A000002));
        dialogs.push_back(std::make_unique<CRClickSetSN>(host, QStringLiteral("SN000001")));
        for (const auto& dialog : dialogs) {
            // All three kinds of problem are joined, so a failure message names every bad text of
            // a dialog at once.
            const QStringList problems = chineseTexts(dialog.get()) + clippedTexts(dialog.get()) +
                                         unspacedColons(dialog.get());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        }
    }

    // The main window after a search over two cameras, with a device checked: its lists,
    // pages, menus and status texts.
    void mainWindowShowsEnglish() {
        // This test uses its own fleet and window rather than WindowTour, so no answerer or file
        // chooser is installed.
        tandrel::sim::Fleet fleet;
        for (int i = 0; i < 2; ++i) fleet.add(tandrel::sim::makeCamera(i));
        QVERIFY(fleet.start(false));
        CTandrelDlg window;
        QSignalSpy finished(&window, &CTandrelDlg::searchFinished);
        window.show();
        QVERIFY(finished.wait(kSearchTimeoutMs));
        auto* devices =
            window.findChild<ReportListView*>(QString::number(tandrel::res::main_ids::kDeviceList));
        // One row per simulated camera; fewer rows means the search missed a device.
        QCOMPARE(devices->rowCount(), 2);
        QStringList chinese = chineseTexts(&window);
        // The menu is built and checked but never shown.
        const auto menu = window.createDeviceMenu();
        chinese << chineseTexts(menu.get());
        for (TabPage* page :
             {window.page(CTandrelDlg::kNetConfigTab), window.page(CTandrelDlg::kRemoteUpdateTab),
              window.page(CTandrelDlg::kParamSettingTab)})
            chinese << chineseTexts(page);
        // A page's texts can also be reached through the window, so the same bad text would
        // otherwise be listed twice.
        chinese.removeDuplicates();
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
    }

    // Every page, dialog, menu, message box, busy indicator and file choice the window shows,
    // reached as a user reaches them (with no selection, with bad input, with a device), in
    // English: no Chinese character, no clipped text.
    void everyStepOfTheWindowShowsEnglish() {
        using Tab = CTandrelDlg;
        WindowTour tour;
        QVERIFY(tour.start());
        // The network page is cast to its own type to reach ipControl, which later steps use to
        // set the start address.
        auto* netPage = static_cast<CNetConfigDlg*>(tour.window.page(Tab::kNetConfigTab));
        // The steps run in this order, and later ones rely on what earlier ones leave behind. "IP
        // preview" depends on the device selected by "bad start IP" and shares its page. The
        // "serial number preview" also relies on the field cleared just before.
        const struct {
            const char* name;
            std::function<void()> run;
        } steps[] = {
            {"network page", [&] { tour.showTab(Tab::kNetConfigTab); }},
            {"upgrade page", [&] { tour.showTab(Tab::kRemoteUpdateTab); }},
            {"parameter page", [&] { tour.showTab(Tab::kParamSettingTab); }},
            {"device menu",
             [&] {
                 // A row is selected first so the menu is built as it is for a selected device.
                 tour.devices()->selectRow(0);
                 const auto menu = tour.window.createDeviceMenu();
                 tour.checker.check(menu.get(), QStringLiteral("device menu"));
             }},
            {"export menu",
             [&] {
                 auto* button =
                     tour.window.findChild<QPushButton*>(QString::number(main_ids::kExport));
                 tour.checker.check(button->menu(), QStringLiteral("export menu"));
                 // Each export action goes through the save chooser installed by start() and
                 // writes into the temporary export folder.
                 for (QAction* action : button->menu()->actions()) action->trigger();
             }},
            {"about",
             [&] {
                 tour.window.findChild<QAbstractButton*>(QString::number(main_ids::kAboutCommand))
                     ->click();
             }},
            {"menu commands",
             [&] {
                 // Every device-menu command is run with the first row selected, except kSetMac.
                 // Each dialog opened is checked by answerDialog and rejected, and each question
                 // is answered No.
                 for (const auto& item : tandrel::res::deviceMenuItems()) {
                     if (item.command == menu_ids::kSetMac) continue;
                     tour.devices()->selectRow(0);
                     tour.window.runMenuCommand(item.command);
                 }
             }},
            {"set IP dialog with a bad address",
             [&] {
                 // Inside the set-IP dialog, the new address is set to 0 and OK is clicked, so
                 // whatever the dialog shows for that address is checked too. answerDialog then
                 // checks the dialog again and rejects it.
                 tour.dialogStep = [](QDialog& dialog) {
                     auto* setIp = static_cast<CRClickSetIPDlg*>(&dialog);
                     setIp->ipControl(tandrel::res::set_ip_ids::kNewIp)->setAddress(0);
                     dialog.findChild<QPushButton*>(QString::number(tandrel::res::kIdOk))->click();
                 };
                 tour.devices()->selectRow(0);
                 tour.window.runMenuCommand(menu_ids::kSetIp);
             }},
            {"bad start IP",
             [&] {
                 // selectFirstDevice leaves exactly one device selected, and a start address of 0
                 // sends the preview down its refusal path.
                 tour.selectFirstDevice();
                 tour.showTab(Tab::kNetConfigTab);
                 netPage->ipControl(net_ids::kStartIp)->setAddress(0);
                 tour.click(Tab::kNetConfigTab, net_ids::kPreviewIp);
             }},
            {"IP preview",
             [&] {
                 // The same page and selection, now with a nonzero start address, so the preview
                 // itself is reached.
                 netPage->ipControl(net_ids::kStartIp)->setAddress(0x0A000064);
                 tour.click(Tab::kNetConfigTab, net_ids::kPreviewIp);
             }},
            {"empty start serial number",
             [&] {
                 // An empty start serial is refused before any preview is made.
                 tour.control<QLineEdit>(Tab::kNetConfigTab, net_ids::kStartSerial)->clear();
                 tour.click(Tab::kNetConfigTab, net_ids::kPreviewSerial);
             }},
            {"serial number preview",
             [&] {
                 // A filled start value lets the serial-number preview run.
                 tour.control<QLineEdit>(Tab::kNetConfigTab, net_ids::kStartSerial)
                     ->setText(QStringLiteral("SN0100"));
                 tour.click(Tab::kNetConfigTab, net_ids::kPreviewSerial);
             }},
            {"page questions answered No",
             [&] {
                 // Each of these five maintenance buttons asks a question, answered No, so only
                 // the question's text is met.
                 for (int id :
                      {update_ids::kFactoryReset, update_ids::kIpReset, update_ids::kFactoryIpReset,
                       update_ids::kSyncTime, update_ids::kReboot})
                     tour.click(Tab::kRemoteUpdateTab, id);
             }},
            {"reboot answered Yes",
             [&] {
                 // For this step only, the reboot question is answered Yes, so what follows a
                 // confirmed reboot is also seen.
                 tour.answerYes = true;
                 tour.click(Tab::kRemoteUpdateTab, update_ids::kReboot);
             }},
            {"file choices",
             [&] {
                 // The three browse buttons go to the page file chooser, whose titles land in
                 // seen, for example "Choose configuration image".
                 tour.click(Tab::kRemoteUpdateTab, update_ids::kBrowseUpgrade);
                 tour.click(Tab::kRemoteUpdateTab, update_ids::kBrowseConfig);
                 tour.click(Tab::kParamSettingTab, param_ids::kBrowse);
             }},
            {"missing files",
             [&] {
                 // One path that does not exist is put in all three path fields. Every upgrade,
                 // import and verify button then meets a missing file.
                 const QString missing = QStringLiteral("/nonexistent/tandrel.cfg");
                 tour.control<QLineEdit>(Tab::kRemoteUpdateTab, update_ids::kUpgradePath)
                     ->setText(missing);
                 tour.control<QLineEdit>(Tab::kRemoteUpdateTab, update_ids::kConfigPath)
                     ->setText(missing);
                 tour.control<QLineEdit>(Tab::kParamSettingTab, param_ids::kPath)->setText(missing);
                 for (int id :
                      {update_ids::kUpgrade, update_ids::kImportConfig, update_ids::kVerifyConfig})
                     tour.click(Tab::kRemoteUpdateTab, id);
                 for (int id : {param_ids::kImport, param_ids::kVerify})
                     tour.click(Tab::kParamSettingTab, id);
             }},
            // The refusals of the shared file checks, then a file that passes: the import
            // runs under its busy indicator.
            {"files that are refused or pass",
             [&] {
                 // Writes the bytes into the settings temp folder and returns the full path for a
                 // path field.
                 const auto write = [&](const QString& name, const QByteArray& bytes) {
                     QFile file(m_config.filePath(name));
                     file.open(QIODevice::WriteOnly);
                     file.write(bytes);
                     return file.fileName();
                 };
                 // An empty upgrade image and a 100-byte junk configuration are each given to the
                 // button that reads them.
                 tour.control<QLineEdit>(Tab::kRemoteUpdateTab, update_ids::kUpgradePath)
                     ->setText(write(QStringLiteral("empty.img"), {}));
                 tour.control<QLineEdit>(Tab::kRemoteUpdateTab, update_ids::kConfigPath)
                     ->setText(write(QStringLiteral("junk.cfg"), QByteArray(100, 'j')));
                 for (int id : {update_ids::kUpgrade, update_ids::kImportConfig})
                     tour.click(Tab::kRemoteUpdateTab, id);
                 auto* path = tour.control<QLineEdit>(Tab::kParamSettingTab, param_ids::kPath);
                 // The malformed JSON is refused first. Then "{}" passes, and its import runs
                 // under the indicator expected as "Importing default parameters…".
                 path->setText(write(QStringLiteral("broken.json"), "{\"a\": 1,,}"));
                 tour.click(Tab::kParamSettingTab, param_ids::kImport);
                 path->setText(write(QStringLiteral("defaults.json"), "{}"));
                 tour.click(Tab::kParamSettingTab, param_ids::kImport);
             }},
            {"parameters",
             [&] {
                 // Query and set on the parameter page, with the selection the earlier steps left.
                 tour.click(Tab::kParamSettingTab, param_ids::kQuery);
                 tour.click(Tab::kParamSettingTab, param_ids::kSet);
             }},
            {"no selection",
             [&] {
                 auto* all =
                     tour.window.findChild<QCheckBox*>(QString::number(main_ids::kSelectAll));
                 // It is set checked first so that click() turns it off, which clears the
                 // selection the way a user would.
                 all->setChecked(true);
                 all->click();
                 for (auto tab :
                      {Tab::kNetConfigTab, Tab::kRemoteUpdateTab, Tab::kParamSettingTab}) {
                     tour.showTab(tab);
                     // With no device selected, every enabled button on every page is clicked, so
                     // each refusal for an empty selection is met.
                     for (QPushButton* button : tour.window.page(tab)->findChildren<QPushButton*>())
                         if (button->isEnabled()) button->click();
                 }
             }},
        };
        // Problems are gathered across all steps and judged only after the last one.
        for (const auto& step : steps) tour.run(step.name, step.run);
        // The seen texts are logged in order, to show how far the walk got when an expected text
        // is missing.
        qInfo().noquote() << "Seen:" << tour.checker.seen.join(" | ");
        // The same problem can come back in later steps, since each step checks the whole window
        // again. Duplicates are dropped before the report.
        tour.checker.problems.removeDuplicates();
        for (const QString& problem : tour.checker.problems) qWarning().noquote() << problem;
        QVERIFY2(tour.checker.problems.isEmpty(), qPrintable(tour.checker.problems.join('\n')));
        // The walk met what it was meant to meet.
        for (const char* expected : {"About Tandrel", "Set IP address", "Set serial number",
                                     "Reboot the selected devices?", "Reboot devices",
                                     "Checking IP addresses…", "Importing default parameters…",
                                     "Choose configuration image", "Choose default parameter file"})
            QVERIFY2(std::any_of(tour.checker.seen.begin(), tour.checker.seen.end(),
                                 [&](const QString& seen) {
                                     // A prefix is enough, so a seen text that goes on past the
                                     // expected words still counts.
                                     return seen.startsWith(QString::fromUtf8(expected));
                                 }),
                     expected);
    }

    // A row of every status kind, with the composite texts (a code, a detail after a pattern),
    // as the selected list shows them in English.
    void everyStatusKindShowsEnglish() {
        using tandrel::RowStatus;
        using tandrel::TextArg;
        using tandrel::UiText;
        // Seven default devices, one row for each status in statuses below; the loop bound must
        // match both.
        TestPageHost host;
        host.select(std::vector<tandrel::DeviceInfo>(7));
        tandrel::SelectedRows& rows = host.selectedRows();
        const RowStatus statuses[] = {
            RowStatus::busy(tandrel::maintenance_text::kUpgrading),
            RowStatus::succeeded(tandrel::kStatusSuccess),
            RowStatus::failed(tandrel::maintenance_text::upgradeErrorText(101)),
            RowStatus::failed(
                UiText(tandrel::kJoinPattern, {TextArg::text(tandrel::kStatusMismatch), "(MAIN)"})),
            RowStatus::skipped(tandrel::kStatusUnknownCause),
            RowStatus::cancelled(tandrel::maintenance_text::kImportFailed),
            RowStatus::unverified(tandrel::maintenance_text::kImportSucceeded)};
        for (int row = 0; row < 7; ++row) {
            // Each row gets a preview text first, then its status.
            rows.setPreview(row, tandrel::maintenance_text::kUpgradeOperation);
            rows.setStatus(row, statuses[row]);
        }
        // Row 2 carries upgradeErrorText(101). The expected English gives the code after a colon
        // and a space.
        QCOMPARE(host.shownText(2, "status"), QString("Upgrade failed, error code: 101"));
        const QStringList chinese = chineseTexts(host.window());
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
    }

    // Every translation file: each text has a finished translation, in a language that is no
    // Chinese script where the file is not Chinese. The texts no window shows by itself
    // (message boxes, results in the lists, the CLI's messages) are covered here.
    void translationFileIsComplete_data() {
        // One row per translation file, holding its full path.
        QTest::addColumn<QString>("path");
        // The files are looked for next to TANDREL_TRANSLATION_SOURCE; the English file must be
        // among them.
        const QDir folder = QFileInfo(QStringLiteral(TANDREL_TRANSLATION_SOURCE)).dir();
        const QStringList files = folder.entryList({QStringLiteral("tandrel_*.ts")}, QDir::Files);
        QVERIFY(files.contains(QStringLiteral("tandrel_en.ts")));
        for (const QString& file : files) QTest::newRow(qPrintable(file)) << folder.filePath(file);
    }

    void translationFileIsComplete() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Files whose base name starts with "tandrel_zh" may contain Chinese characters; every
        // other file may not.
        const bool chineseScript = QFileInfo(path).completeBaseName().startsWith("tandrel_zh");
        QXmlStreamReader xml(file.readAll());
        int messages = 0;
        QStringList missing;
        QString source;
        // Each source element is remembered, and the next translation element is judged against
        // it; messages counts the sources.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                ++messages;
            } else if (xml.name() == QLatin1String("translation")) {
                const bool unfinished =
                    xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                const QString shown = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // A translation counts as missing if it is marked unfinished or empty, or if it
                // has Chinese in a file that is not Chinese. It is listed as "source ->
                // translation".
                if (unfinished || shown.isEmpty() || (!chineseScript && hasChinese(shown)))
                    missing << source + QStringLiteral(" -> ") + shown;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A file with no messages would pass otherwise.
        QVERIFY(messages > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // Every translation file is built in and found by its code; an unknown code leaves the
    // sources' texts.
    void languagesAreFoundByCode() {
        // The expected codes come from the file names: "tandrel_en.ts" gives "en". codes() must
        // match them in the same order as entryList returns the files.
        const QDir folder = QFileInfo(QStringLiteral(TANDREL_TRANSLATION_SOURCE)).dir();
        std::vector<std::string> expected;
        for (QString file : folder.entryList({QStringLiteral("tandrel_*.ts")}, QDir::Files))
            expected.push_back(file.remove(QStringLiteral("tandrel_")).remove(".ts").toStdString());
        QVERIFY(Translation::codes() == expected);
        // An unknown code is refused and leaves no code set, so texts fall back to the sources'
        // own.
        QVERIFY(!Translation::useCode("xx"));
        QCOMPARE(Translation::code(), std::string());
        QCOMPARE(Translation::text(tandrel::gui_text::kSearch), QString("搜索"));
        // Switching to "en" loads English again, so the checks below see the translated text and
        // the language English.
        QVERIFY(Translation::useCode("en"));
        QCOMPARE(Translation::code(), std::string("en"));
        QCOMPARE(Translation::text(tandrel::gui_text::kSearch), QString("Search"));
        QCOMPARE(Translation::language(), tandrel::UiLanguage::English);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order. The moc include
// is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(EnglishTextsTest)
#include "english_texts_test.moc"
