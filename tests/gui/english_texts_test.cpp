// Under the English translation no window of the tool shows a Chinese character: every dialog
// template built bare and as its own window (with the texts its code sets), the main window with
// its pages, lists and menus. The translation file itself is complete.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "core/status_texts.h"
#include "core/maintenance/maintenance_texts.h"
#include "fleet.h"
#include "gui/app/CTandrelApp.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/dialogs/CAboutDlg.h"
#include "gui/dialogs/CIPConflictDlg.h"
#include "gui/dialogs/CRClickSetIPDlg.h"
#include "gui/dialogs/CRClickSetSN.h"
#include "gui/pages/TabPage.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/dialog_templates.h"
#include "gui/widgets/ReportListView.h"
#include "test_page_host.h"
#include "translations/Translation.h"

namespace {

constexpr int kSearchTimeoutMs = 15000;

bool hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) ||
            (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every text a user can see on `root` and below it, each with where it was found.
QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    auto note = [&](const QObject* owner, const QString& what, const QString& text) {
        if (!text.isEmpty())
            texts << QStringLiteral("%1 %2 [%3]: %4")
                         .arg(owner->metaObject()->className(), owner->objectName(), what, text);
    };
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>()) widgets << child;
    for (const QWidget* widget : widgets) {
        note(widget, "title", widget->windowTitle());
        note(widget, "tool tip", widget->toolTip());
        if (auto* label = qobject_cast<const QLabel*>(widget)) note(label, "text", label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            note(button, "text", button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            note(group, "title", group->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            note(edit, "text", edit->text());
            note(edit, "placeholder", edit->placeholderText());
        }
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) note(combo, "item", combo->itemText(i));
        if (auto* bar = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i) note(bar, "tab", bar->tabText(i));
        if (auto* list = qobject_cast<const QTableView*>(widget)) {
            const QAbstractItemModel* model = list->model();
            for (int c = 0; model && c < model->columnCount(); ++c) {
                note(list, "header", model->headerData(c, Qt::Horizontal).toString());
                for (int r = 0; r < model->rowCount(); ++r)
                    note(list, "cell", model->index(r, c).data().toString());
            }
        }
        for (const QAction* action : widget->actions()) note(widget, "action", action->text());
        if (auto* menu = qobject_cast<const QMenu*>(widget))
            for (const QAction* action : menu->actions()) note(menu, "menu", action->text());
    }
    return texts;
}

// Buttons whose English text is wider than the button the template gives it.
QStringList clippedButtons(const QWidget* root) {
    QStringList clipped;
    for (const QPushButton* button : root->findChildren<QPushButton*>()) {
        const QString shown = QString(button->text()).remove(u'&');
        const int needed = button->fontMetrics().horizontalAdvance(shown) + 6;
        if (needed > button->width())
            clipped << QStringLiteral("%1 needs %2 px, has %3")
                           .arg(shown)
                           .arg(needed)
                           .arg(button->width());
    }
    return clipped;
}

QStringList chineseTexts(const QWidget* root) {
    QStringList found;
    for (const QString& text : shownTexts(root))
        if (hasChinese(text)) found << text;
    return found;
}

}  // namespace

class EnglishTextsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_config;

  private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        CTandrelApp::configure();
        QVERIFY(Translation::use(tandrel::UiLanguage::English));
    }

    void cleanupTestCase() { Translation::use(tandrel::UiLanguage::Chinese); }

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
        DialogBuilder::build(tandrel::res::dialogTemplate(id), &host);
        QVERIFY(!shownTexts(&host).isEmpty() || id == tandrel::res::kMainDialog);
        const QStringList chinese = chineseTexts(&host);
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
        const QStringList clipped = clippedButtons(&host);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    }

    void everyDialogShowsEnglish() {
        TestPageHost host;
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<CAboutDlg>(QStringLiteral("V1.15")));
        dialogs.push_back(std::make_unique<CIPConflictDlg>(nullptr, QStringLiteral("10.0.0.2"),
                                                           QStringLiteral("10.0.0.3")));
        dialogs.push_back(std::make_unique<CRClickSetIPDlg>(host, 0x0A000002));
        dialogs.push_back(std::make_unique<CRClickSetSN>(host, QStringLiteral("SN000001")));
        for (const auto& dialog : dialogs) {
            const QStringList chinese = chineseTexts(dialog.get());
            QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
        }
    }

    // The main window after a search over two cameras, with a device checked: its lists,
    // pages, menus and status texts.
    void mainWindowShowsEnglish() {
        tandrel::sim::Fleet fleet;
        for (int i = 0; i < 2; ++i) fleet.add(tandrel::sim::makeCamera(i));
        QVERIFY(fleet.start(false));
        CTandrelDlg window;
        QSignalSpy finished(&window, &CTandrelDlg::searchFinished);
        window.show();
        QVERIFY(finished.wait(kSearchTimeoutMs));
        auto* devices =
            window.findChild<ReportListView*>(QString::number(tandrel::res::main_ids::kDeviceList));
        QCOMPARE(devices->rowCount(), 2);
        QStringList chinese = chineseTexts(&window);
        const auto menu = window.createDeviceMenu();
        chinese << chineseTexts(menu.get());
        for (TabPage* page :
             {window.page(CTandrelDlg::kNetConfigTab), window.page(CTandrelDlg::kRemoteUpdateTab),
              window.page(CTandrelDlg::kParamSettingTab)})
            chinese << chineseTexts(page);
        chinese.removeDuplicates();
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
    }

    // A row of every status kind, with the composite texts (a code, a detail after a pattern),
    // as the selected list shows them in English.
    void everyStatusKindShowsEnglish() {
        using tandrel::RowStatus;
        using tandrel::TextArg;
        using tandrel::UiText;
        TestPageHost host;
        host.select(std::vector<tandrel::DeviceInfo>(7));
        tandrel::SelectedRows& rows = host.selectedRows();
        const RowStatus statuses[] = {
            RowStatus::busy(tandrel::maintenance_text::kUpgrading),
            RowStatus::succeeded(tandrel::kStatusSuccess),
            RowStatus::failed(tandrel::maintenance_text::upgradeErrorText(101)),
            RowStatus::failed(UiText(tandrel::kJoinPattern,
                                     {TextArg::text(tandrel::kStatusMismatch), "(MAIN)"})),
            RowStatus::skipped(tandrel::kStatusUnknownCause),
            RowStatus::cancelled(tandrel::maintenance_text::kImportFailed),
            RowStatus::unverified(tandrel::maintenance_text::kImportSucceeded)};
        for (int row = 0; row < 7; ++row) {
            rows.setPreview(row, tandrel::maintenance_text::kUpgradeOperation);
            rows.setStatus(row, statuses[row]);
        }
        QCOMPARE(host.shownText(2, "status"), QString("Upgrade failed, error code: 101"));
        const QStringList chinese = chineseTexts(host.window());
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join('\n')));
    }

    // Every text of the translation file has a finished English translation: the texts no
    // window shows by itself (message boxes, results in the lists, the CLI's messages) are
    // covered here.
    void translationFileIsComplete() {
        QFile file(QStringLiteral(TANDREL_TRANSLATION_SOURCE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(file.readAll());
        int messages = 0;
        QStringList missing;
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                ++messages;
            } else if (xml.name() == QLatin1String("translation")) {
                const bool unfinished =
                    xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (unfinished || english.isEmpty() || hasChinese(english))
                    missing << source + QStringLiteral(" -> ") + english;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }
};

QTEST_MAIN(EnglishTextsTest)
#include "english_texts_test.moc"
