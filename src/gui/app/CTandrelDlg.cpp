/*
 * Runs the main window: it builds its controls from a dialog template, fills a device list model
 * from a device search, and keeps a selected list model that holds the ticked devices in on-screen
 * order for the three tab pages to work on. Searches go through DeviceSearch, whose deviceFound
 * and finished signals feed the device list and the status line. While any page reports a run in
 * progress, the run guards block searches, adapter changes, ticks and menu commands, so the run's
 * rows are never replaced under it. The chosen adapter and the current tab are kept with QSettings
 * under one group. The constructor's order matters: controls, columns, pages, adapters, the
 * restored tab, then the first search.
 */
#include "gui/app/CTandrelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>

#include "core/confirm/expectation.h"
#include "core/list_columns.h"
#include "core/record/record_writer.h"
#include "core/search/adapter_list.h"
#include "core/search/outside_subnet.h"
#include "core/search/search_loop.h"
#include "gui/app/AppIcon.h"
#include "gui/app/BrowserLauncher.h"
#include "gui/app/FolderLauncher.h"
#include "gui/app/ListExporter.h"
#include "gui/bridge/DeviceSearch.h"
#include "gui/bridge/QtPrompter.h"
#include "gui/bridge/QtSelectedRows.h"
#include "gui/bridge/UiThread.h"
#include "gui/dialogs/CAboutDlg.h"
#include "gui/models/DeviceListModel.h"
#include "gui/models/SelectedListModel.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/pages/CParamSettingDlg.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "gui/widgets/UpgradeProgressDelegate.h"
#include "protocol/net/interfaces.h"
#include "protocol/netlib_udp.h"
#include "translations/Translation.h"
#include "version.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

namespace ids = tandrel::res::main_ids;
namespace menu_ids = tandrel::res::menu_ids;

// Settings group shared by the remembered tab and the remembered adapter.
const QString kSection = QStringLiteral("CTandrelDlg");
// Holds the current tab's index; restoreTab ignores any value outside the range of the pages.
const QString kTabSetting = QStringLiteral("TabCtrlSel");
const QString kAdapterSetting = QStringLiteral("Adapter");  // an adapter address or "all"
// Fits a 1280x720 or 1366x768 screen with a title bar and a panel; below the template's height
// the two lists are shorter.
constexpr int kMinimumWidth = 1122;
constexpr int kMinimumHeight = 640;

// Pixels by which the pages sit inside the tab control: left, top (below the strip), right,
// bottom.
constexpr int kPageLeft = 4, kPageTop = 24, kPageRight = 6, kPageBottom = 5;

// Also compared with the filter the file dialog hands back, so it must match the text in the
// filter list exactly.
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kJsonFilter = QStringLiteral("JSON (*.json)");

// The constructor stores this in m_chooseSaveFile, and onExportChosen calls it through that
// member. chosenFilter goes in as the preselected filter and comes back as the filter the user
// picked.
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& filters,
                       QString& chosenFilter) {
    return QFileDialog::getSaveFileName(parent, title, QString(), filters, &chosenFilter);
}

}  // namespace

// Order matters: createControls fetches every control the later steps use; createColumns reads the
// device list's width, which is only right once the layout has been applied; listAdapters sets the
// local address before StartSearch reads it; restoreTab needs the pages; NetLib_Startup comes
// before the first search.
CTandrelDlg::CTandrelDlg(QWidget* parent) : QDialog(parent), m_chooseSaveFile(chooseSaveFile) {
    createControls();
    addAboutEntry();
    setWindowIcon(AppIcon::icon());
    // Stored once, because the About dialog shows it as well as the title bar.
    m_versionText = versionText(tandrel::version::kPatch, tandrel::version::kTweak);
    setWindowTitle(Translation::text(tandrel::gui_text::kMainTitle) + m_versionText);
    m_deviceList->setCheckBoxes(true);
    tandrel::NetLib_Startup();

    m_selectAll->setText(Translation::text(tandrel::gui_text::kSelectAll));
    m_searchButton->setText(Translation::text(tandrel::gui_text::kSearch));
    setSearchStatus(Translation::text(tandrel::gui_text::kStatusIdle));
    m_selectedCaption->setText(Translation::text(tandrel::gui_text::kSelectedCaption));
    createColumns();
    createPages();
    listAdapters();
    restoreTab();
    StartSearch();
}

// The tab is also saved on every tab change; this catches the index at close.
CTandrelDlg::~CTandrelDlg() {
    saveTab();
}

// The tweak is padded to two digits: patch 3 and tweak 7 give "V3.07", and patch 3 with tweak 12
// gives "V3.12".
QString CTandrelDlg::versionText(unsigned patch, unsigned tweak) {
    return QStringLiteral("V%1.%2").arg(patch).arg(tweak, 2, 10, QLatin1Char('0'));
}

void CTandrelDlg::createControls() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(DialogBuilder::dialogFont());
    // Building the template sets the window's size, which triggers resizeEvent before the controls
    // are fetched, hence the null checks there.
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kMainDialog), this);
    // Recorded before the minimum size is imposed; createLayout needs the template's own size to
    // rebase the control positions.
    m_templateSize = size();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Only grows the window: a template larger than the minimum keeps its size in that direction.
    resize(size().expandedTo(minimumSize()));

    m_deviceList = DialogBuilder::control<ReportListView>(this, ids::kDeviceList);
    m_adapterCombo = DialogBuilder::control<QComboBox>(this, ids::kAdapterCombo);
    m_selectedList = DialogBuilder::control<ReportListView>(this, ids::kSelectedList);
    m_searchButton = DialogBuilder::control<QPushButton>(this, ids::kSearchButton);
    m_selectAll = DialogBuilder::control<QCheckBox>(this, ids::kSelectAll);
    m_tabs = DialogBuilder::control<TabControl>(this, ids::kTabControl);
    m_status = DialogBuilder::control<QLabel>(this, ids::kStatusLine);
    m_selectedCaption = DialogBuilder::control<QLabel>(this, ids::kSelectedCaption);
    m_filter = DialogBuilder::control<QLineEdit>(this, ids::kFilter);
    m_exportButton = DialogBuilder::control<QPushButton>(this, ids::kExport);
    m_selectFailed = DialogBuilder::control<QPushButton>(this, ids::kSelectFailed);
    // Enter presses no button of the main window.
    for (QPushButton* button : {m_searchButton, m_exportButton, m_selectFailed})
        button->setAutoDefault(false);
    // Starts disabled; updateSelectFailed switches it on once a selected row has failed and no run
    // is in progress.
    m_selectFailed->setEnabled(false);
    m_devices = new DeviceListModel(this);
    m_selected = new SelectedListModel(this);
    m_deviceList->setListModel(m_devices);
    m_deviceList->setSortable(true);
    m_selectedList->setListModel(m_selected);
    createFilter();
    createExportMenu();
    createLayout();
    // The controls at their places for the window's present size, before the columns take
    // their widths from the device list.
    m_layout.apply(size() - minimumSize());

    // Created after the layout is applied, and before any of the connections below that use them.
    m_search = new DeviceSearch(this);
    m_rows = new QtSelectedRows(m_selected, this);
    m_prompter = new QtPrompter(this);

    connect(m_searchButton, &QPushButton::clicked, this, &CTandrelDlg::StartSearch);
    connect(m_selectAll, &QCheckBox::clicked, this, &CTandrelDlg::onSelectAll);
    // listAdapters blocks this signal while it fills the box, so filling the box neither saves a
    // setting nor starts a search.
    connect(m_adapterCombo, &QComboBox::currentIndexChanged, this, &CTandrelDlg::onAdapterChanged);
    connect(m_deviceList, &ReportListView::rowClicked, this, &CTandrelDlg::onDeviceClicked);
    // A mark changed with the space bar counts like one changed with the mouse.
    connect(m_deviceList, &ReportListView::spaceToggled, this, &CTandrelDlg::onDeviceClicked);
    connect(m_deviceList, &ReportListView::rowDoubleClicked, this,
            &CTandrelDlg::onDeviceDoubleClicked);
    connect(m_deviceList, &ReportListView::contextMenuRequested, this,
            &CTandrelDlg::onDeviceContextMenu);
    connect(m_search, &DeviceSearch::deviceFound, this, &CTandrelDlg::onDeviceFound);
    connect(m_search, &DeviceSearch::finished, this, &CTandrelDlg::onSearchFinished);
    connect(m_selectFailed, &QPushButton::clicked, this, &CTandrelDlg::onSelectFailed);
    // Connected after the view's own sorting, so the rows are in their new order by then.
    connect(m_deviceList->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &CTandrelDlg::reorderSelectedList);
    // Any status change or reset of the selected list re-evaluates whether "select failed" has
    // something to select.
    connect(m_selected, &QAbstractItemModel::dataChanged, this, &CTandrelDlg::updateSelectFailed);
    connect(m_selected, &QAbstractItemModel::modelReset, this, &CTandrelDlg::updateSelectFailed);
}

void CTandrelDlg::createFilter() {
    m_filter->setPlaceholderText(Translation::text(tandrel::gui_text::kFilterPlaceholder));
    m_filter->setClearButtonEnabled(true);
    // Each edit re-filters the view and refreshes the count of shown rows in the status line.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_deviceList->setFilterText(text);
        showDeviceCount();
    });
    // The shared-address switch is a checkable action inside the filter box; toggling it narrows
    // the device list to rows that share an address with another row.
    m_sharedOnly = m_filter->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                       QLineEdit::TrailingPosition);
    m_sharedOnly->setCheckable(true);
    m_sharedOnly->setToolTip(Translation::text(tandrel::gui_text::kOnlySharedAddresses));
    connect(m_sharedOnly, &QAction::toggled, this, &CTandrelDlg::applySharedAddressFilter);
    // Escape in the box empties it, and never closes the window from there.
    auto* clear =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_filter, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, m_filter, &QLineEdit::clear);
    // The Find key sequence works from anywhere in the window, while the Escape shortcut above
    // only works inside the filter box.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
    });
}

void CTandrelDlg::createExportMenu() {
    // Parented to the button, so the menu lives as long as the button does.
    auto* menu = new QMenu(m_exportButton);
    connect(menu->addAction(Translation::text(tandrel::gui_text::kExportDeviceList)),
            &QAction::triggered, this, [this] { onExportChosen(ExportedList::Devices); });
    connect(menu->addAction(Translation::text(tandrel::gui_text::kExportSelectedList)),
            &QAction::triggered, this, [this] { onExportChosen(ExportedList::Selected); });
    m_exportButton->setMenu(menu);
}

// Describes how each control follows a change of window size: across it grows or moves with the
// extra width, down it grows or moves with the extra height (the upper list takes one share, and
// the controls below it follow).
void CTandrelDlg::createLayout() {
    using Across = MainWindowLayout::Across;
    using Down = MainWindowLayout::Down;
    m_layout.add(m_deviceList, Across::Grow, Down::GrowUpper);
    m_layout.add(m_selectedCaption, Across::Fixed, Down::MoveUpper);
    m_layout.add(m_exportButton, Across::Move, Down::MoveUpper);
    m_layout.add(m_selectFailed, Across::Move, Down::MoveUpper);
    m_layout.add(m_selectedList, Across::Grow, Down::MoveUpperGrowLower);
    m_layout.add(m_tabs, Across::Grow, Down::MoveAll);
    m_layout.add(m_status, Across::Grow, Down::Fixed);
    // The filter, adapter box and search button sit at the top right: they move with the width and
    // keep their height.
    for (QWidget* control : {static_cast<QWidget*>(m_filter), static_cast<QWidget*>(m_adapterCombo),
                             static_cast<QWidget*>(m_searchButton)})
        m_layout.add(control, Across::Move, Down::Fixed);
    // The adapter box's label has no id: it is the label right of the status line.
    for (QLabel* label :
         findChildren<QLabel*>(QString::number(tandrel::res::kNoId), Qt::FindDirectChildrenOnly))
        m_layout.add(label, Across::Move, Down::Fixed);
    // apply is always given the window size minus the minimum size, so the positions read at
    // template size are shifted here by the difference between the minimum and the template size.
    m_layout.rebase(minimumSize() - m_templateSize);
}

void CTandrelDlg::addAboutEntry() {
    const QString text = Translation::text(tandrel::gui_text::kAboutMenuText);
#ifdef Q_OS_WIN
    // On Windows the entry goes into the window's system menu under ids::kAboutCommand;
    // nativeEvent picks the command up.
    if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, ids::kAboutCommand, reinterpret_cast<LPCWSTR>(text.utf16()));
    }
#else
    // No system menu here: the About entry sits at the right end of the tab strip, and F1
    // opens it too.
    auto* about = new QToolButton;
    // Named after the command id, in the same way as the controls built from the template.
    about->setObjectName(QString::number(ids::kAboutCommand));
    about->setAutoRaise(true);
    // Shown without its mnemonic and dots: "(&A)..." here, "&" and "..." in a translation.
    about->setText(QString(text)
                       .remove(QString::fromUtf8(tandrel::gui_text::kAboutMenuSuffix))
                       .remove(QStringLiteral("..."))
                       .remove(u'&'));
    about->setToolTip(about->text());
    m_tabs->setCornerWidget(about);
    connect(about, &QToolButton::clicked, this, &CTandrelDlg::showAbout);
    // The Help key sequence opens the same About box as the button.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CTandrelDlg::showAbout);
#endif
}

#ifdef Q_OS_WIN
// Only the About command of the system menu is handled here; every other message goes to QDialog
// unchanged.
bool CTandrelDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked off
    // before the command id is compared.
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == ids::kAboutCommand) {
        showAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif

// Modal. The About box gets a callback so it can open the record folder through this window's
// launcher and prompter.
void CTandrelDlg::showAbout() {
    CAboutDlg about(
        m_versionText, [this] { openRecordFolder(); }, this);
    about.exec();
}

// When the folder can't be opened, the message names the folder's path, so the user can reach it
// by hand.
void CTandrelDlg::openRecordFolder() {
    const QString folder = QString::fromStdString(tandrel::defaultRecordFolder().string());
    if (!FolderLauncher::open(folder))
        m_prompter->message(tandrel::UiText::verbatim(
            Translation::text(tandrel::gui_text::kRecordFolderFailed).arg(folder).toStdString()));
}

// The width is measured once, so later changes of the adapter column reuse the same width rather
// than the list's current one; for example, a list 1000 pixels wide with a 1-pixel frame gives
// 998.
void CTandrelDlg::createColumns() {
    // Both lists take their widths from the device list's client width, once.
    m_listWidth = m_deviceList->width() - 2 * m_deviceList->frameWidth();
    setDeviceColumns(false);
    m_selectedList->applyColumnWidths(m_listWidth);
    // A running upgrade's progress shows in the status cell.
    const auto& columns = m_selected->columns();
    // Every column whose source is the status gets the progress delegate, whatever its position in
    // the column list.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].source == tandrel::CellSource::Status)
            m_selectedList->setItemDelegateForColumn(static_cast<int>(c),
                                                     new UpgradeProgressDelegate(m_selectedList));
}

// Switching the adapter column changes the column set, so the widths are spread again over the
// same stored width.
void CTandrelDlg::setDeviceColumns(bool withAdapter) {
    m_devices->setAdapterColumn(withAdapter);
    m_deviceList->applyColumnWidths(m_listWidth);
}

// The tabs are added in the same order as pages() returns the pages (net config, remote update,
// parameters), so a tab index also indexes the pages.
void CTandrelDlg::createPages() {
    m_tabs->addTab(Translation::text(tandrel::gui_text::kNetConfigTab));
    m_tabs->addTab(Translation::text(tandrel::gui_text::kRemoteUpdateTab));
    m_tabs->addTab(Translation::text(tandrel::gui_text::kParamSettingTab));
    m_netPage = std::make_unique<CNetConfigDlg>(*this, m_tabs);
    m_updatePage = std::make_unique<CRemoteUpdateDlg>(*this, m_tabs);
    m_paramPage = std::make_unique<CParamSettingDlg>(*this, m_tabs);
    placePages();
    {
        // Blocked so that onTabChanged doesn't run while the pages are still being set up;
        // showPage is called directly instead.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(kNetConfigTab);
    }
    showPage(kNetConfigTab);
    // Nothing is ticked yet, so every page starts with its commands off.
    EnableTabCommands(false);
    // Connected only after the initial tab is set, and restoreTab blocks the signal as well.
    connect(m_tabs, &TabControl::currentChanged, this, &CTandrelDlg::onTabChanged);
    for (TabPage* page : pages())
        connect(page, &TabPage::runStateChanged, this, &CTandrelDlg::updateRunGuards);
}

// The order here must match the order of the tabs in createPages; page() indexes this array with a
// Tab value.
std::array<TabPage*, 3> CTandrelDlg::pages() const {
    return {m_netPage.get(), m_updatePage.get(), m_paramPage.get()};
}

TabPage* CTandrelDlg::page(Tab tab) const {
    return pages()[static_cast<std::size_t>(tab)];
}

void CTandrelDlg::placePages() {
    // The window is resized while its template is built, before the pages exist.
    if (!m_tabs) return;
    // The rectangle comes from the tab control's own coordinates, shrunk by the page margins.
    const QRect area = m_tabs->rect().adjusted(kPageLeft, kPageTop, -kPageRight, -kPageBottom);
    for (TabPage* page : pages())
        if (page) page->setGeometry(area);
}

// Exactly one page is visible for a valid index; an index outside the pages, such as -1, hides
// them all.
void CTandrelDlg::showPage(int tab) {
    const auto all = pages();
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->setVisible(static_cast<int>(i) == tab);
}

void CTandrelDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Applies the same size difference that createLayout rebased the positions on.
    m_layout.apply(size() - minimumSize());
    placePages();
    // The status text is elided to the label's width, so it is cut again whenever the width
    // changes.
    if (m_status) showStatusLine();
}

// Escape is swallowed in keyPressEvent, so this is reached from the close box. Only the first page
// with a run in progress is asked; answering no keeps the window open, and yes closes it whatever
// other pages are running.
void CTandrelDlg::reject() {
    for (const TabPage* page : pages()) {
        if (!page->runInProgress()) continue;
        if (!QtPrompter::askYesNo(this, page->quitQuestion(), true, true)) return;
        break;
    }
    QDialog::reject();
}

bool CTandrelDlg::runInProgress() const {
    const auto all = pages();
    return std::any_of(all.begin(), all.end(),
                       [](const TabPage* page) { return page->runInProgress(); });
}

// Called on each page's runStateChanged signal, so the guards follow the start and end of every
// run.
void CTandrelDlg::updateRunGuards() {
    // A run owns its devices until it ends: a search would throw away the rows it reports
    // into, a new adapter would change where the next one looks, and a tick, a menu command or
    // another page's command would rebuild the selected list under it or reach a device in the
    // middle of its work. The lists stay readable meanwhile.
    const bool running = runInProgress();
    // The search button needs both no run and no search under way; onSearchFinished turns it back
    // on.
    m_searchButton->setEnabled(!running && !m_search->isRunning());
    m_adapterCombo->setEnabled(!running);
    m_selectAll->setEnabled(!running);
    enableForSelection();
    updateSelectFailed();
}

void CTandrelDlg::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Escape ends work or throws results away by accident: the window closes
    // by its close box only.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// m_adapterAddresses runs parallel to the box's items: index 0 is the all-adapters entry with the
// kAllAdapters token, and each adapter adds its label to the box and its address to the list.
void CTandrelDlg::listAdapters() {
    const QSignalBlocker quiet(m_adapterCombo);
    m_adapterAddresses.clear();
    m_adapterCombo->clear();
    m_adapterCombo->insertItem(0, Translation::text(tandrel::kAllAdaptersText));
    m_adapterAddresses << QString::fromUtf8(tandrel::kAllAdapters.data(),
                                            static_cast<qsizetype>(tandrel::kAllAdapters.size()));
    for (const tandrel::Adapter& adapter : tandrel::listAdapters()) {
        m_adapterCombo->insertItem(m_adapterCombo->count(),
                                   QString::fromStdString(tandrel::adapterLabel(adapter)));
        m_adapterAddresses << QString::fromStdString(adapter.address);
    }
    // The remembered choice while it is still listed, else the first real adapter.
    QSettings settings;
    settings.beginGroup(kSection);
    int index =
        static_cast<int>(m_adapterAddresses.indexOf(settings.value(kAdapterSetting).toString()));
    // For example, a remembered address that is no longer listed, with two adapters present,
    // selects index 1. With no adapters only the all-adapters entry exists, the index becomes -1,
    // nothing is selected and no local address is set.
    if (index < 0) index = m_adapterAddresses.size() > 1 ? 1 : -1;
    m_adapterCombo->setCurrentIndex(index);
    if (index >= 0) tandrel::setLocalAddress(m_adapterAddresses[index].toStdString());
}

// A negative index comes from a cleared box; such a change sets nothing.
void CTandrelDlg::onAdapterChanged(int index) {
    if (index < 0 || index >= m_adapterAddresses.size()) return;
    tandrel::setLocalAddress(m_adapterAddresses[index].toStdString());
    QSettings settings;
    settings.beginGroup(kSection);
    // Saved even when a run is in progress, which keeps the box disabled so that case doesn't come
    // up from the user.
    settings.setValue(kAdapterSetting, m_adapterAddresses[index]);
    // The lists show what the new adapter hears, never records of another one: a search under
    // way is dropped and a new one starts. A run keeps the box off until it ends.
    if (runInProgress()) return;
    // abandon comes first because StartSearch does nothing while the search reports itself
    // running.
    m_search->abandon();
    StartSearch();
}

// Returns an empty string when nothing is selected, and the all-adapters token when the first
// entry is selected.
std::string CTandrelDlg::GetLocalAdapterIp() const {
    const int index = m_adapterCombo->currentIndex();
    if (index < 0 || index >= m_adapterAddresses.size()) return {};
    return m_adapterAddresses[index].toStdString();
}

void CTandrelDlg::restoreTab() {
    QSettings settings;
    settings.beginGroup(kSection);
    // A missing setting reads as 0, the net config tab; a value out of range leaves the tab that
    // createPages chose.
    const int tab = settings.value(kTabSetting, 0).toInt();
    if (tab < 0 || tab >= static_cast<int>(pages().size())) return;
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    showPage(tab);
}

void CTandrelDlg::saveTab() const {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kTabSetting, m_tabs->currentIndex());
}

void CTandrelDlg::onTabChanged() {
    showPage(m_tabs->currentIndex());
    // The results of a run still in progress stay in view.
    if (!runInProgress()) m_rows->clearResultColumns(true);
    enableForSelection();
    saveTab();
}

void CTandrelDlg::EnableTabCommands(bool any) {
    for (TabPage* page : pages()) page->EnableCommands(any);
}

bool CTandrelDlg::devicesBusy() const {
    // A run owns its devices; a search owns the discovery port, which the commands sent over
    // UDP need, and rebuilds the list they are taken from.
    return runInProgress() || m_search->isRunning();
}

// Page commands are available only when no run or search is under way and at least one row is
// selected.
void CTandrelDlg::enableForSelection() {
    EnableTabCommands(!devicesBusy() && m_rows->rowCount() > 0);
}

// Counts the ticked rows that the filter or the shared-address switch hides from view.
int CTandrelDlg::hiddenSelectedCount() const {
    int hidden = 0;
    for (int row = 0; row < m_devices->rowCount(); ++row)
        if (m_devices->isChecked(row) && !m_deviceList->isRowShown(row)) ++hidden;
    return hidden;
}

// In model order, which is the order the devices were appended in, not the on-screen sort order.
std::vector<tandrel::FoundDevice> CTandrelDlg::listedDevices() const {
    std::vector<tandrel::FoundDevice> devices;
    for (int row = 0; row < m_devices->rowCount(); ++row) devices.push_back(m_devices->device(row));
    return devices;
}

// Returns false and changes nothing while a run is in progress. Otherwise each listed device is
// ticked exactly when its id is in the list; ids that match no listed device are ignored.
bool CTandrelDlg::tickOnly(const std::vector<std::uint64_t>& deviceIds) {
    if (runInProgress()) return false;
    for (int row = 0; row < m_devices->rowCount(); ++row)
        m_devices->setChecked(row, std::find(deviceIds.begin(), deviceIds.end(),
                                             m_devices->device(row).id) != deviceIds.end());
    rebuildSelectedList();
    enableForSelection();
    return true;
}

void CTandrelDlg::showStatusText(const QString& text) {
    setSearchStatus(text);
}

void CTandrelDlg::updateSelectFailed() {
    const auto& rows = m_selected->rows();
    const bool anyFailed = std::any_of(rows.begin(), rows.end(), [](const auto& row) {
        return row.status.kind == tandrel::StatusKind::Failed;
    });
    // Also disabled during a run, so a run's rows can't be re-ticked from here.
    m_selectFailed->setEnabled(anyFailed && !runInProgress());
}

// Ticks exactly the devices whose selected row failed and unticks all others, hidden rows
// included. The rebuilt rows start with an empty preview and status.
void CTandrelDlg::onSelectFailed() {
    if (runInProgress()) return;
    std::vector<std::uint64_t> failed;
    for (const tandrel::SelectedRow& row : m_selected->rows())
        if (row.status.kind == tandrel::StatusKind::Failed) failed.push_back(row.device.id);
    for (int row = 0; row < m_devices->rowCount(); ++row)
        m_devices->setChecked(row, std::find(failed.begin(), failed.end(),
                                             m_devices->device(row).id) != failed.end());
    rebuildSelectedList();
    enableForSelection();
}

tandrel::SelectedRows& CTandrelDlg::selectedRows() {
    return *m_rows;
}

tandrel::Prompter& CTandrelDlg::prompter() {
    return *m_prompter;
}

bool CTandrelDlg::isSearching() const {
    return m_search->isRunning();
}

// Does nothing while a search or a run is under way. Otherwise it clears both lists and the subnet
// hint, then records the adapter; searchAgain and showSubnetHint later use that same adapter, even
// if the box has changed since.
void CTandrelDlg::StartSearch() {
    if (m_search->isRunning() || runInProgress()) return;
    m_devices->clear();
    setSelectedRows({});
    m_selectAll->setChecked(false);
    EnableTabCommands(false);
    m_searchDone = false;
    m_subnetHint.clear();
    setSearchStatus(Translation::text(tandrel::gui_text::kStatusSearching));
    m_searchButton->setEnabled(false);
    m_searchAdapter = GetLocalAdapterIp();
    // The adapter column is shown only for a search over all adapters, where devices may answer on
    // different ones.
    setDeviceColumns(m_searchAdapter == tandrel::kAllAdapters);
    m_search->start(m_searchAdapter);
}

void CTandrelDlg::onDeviceFound(const tandrel::FoundDevice& device) {
    // The shared-MAC count is compared before and after the append, so the selected rows are
    // rechecked only when the new device shares a MAC with a listed one.
    const int sharedMacs = m_devices->sharedMacCount();
    m_devices->append(device);
    if (m_devices->sharedMacCount() != sharedMacs) markSelectedSharedMacs();
    // With the shared-only switch on, the set of rows shown is rebuilt, since the new row may
    // share an address, or make an earlier row share one.
    if (m_sharedOnly->isChecked()) applySharedAddressFilter();
}

void CTandrelDlg::markSelectedSharedMacs() {
    // Rows ticked before a second device with their MAC answered learn of it here; a run's
    // rows stay as they are.
    if (runInProgress()) return;
    // Works on a copy and writes it back only if some row's sharedMac flag changed, matching the
    // rows by device id.
    std::vector<tandrel::SelectedRow> rows = m_selected->rows();
    bool changed = false;
    for (tandrel::SelectedRow& selected : rows) {
        for (const tandrel::FoundDevice& listed : m_devices->devices()) {
            if (listed.id != selected.device.id || listed.sharedMac == selected.device.sharedMac)
                continue;
            selected.device.sharedMac = listed.sharedMac;
            changed = true;
        }
    }
    if (changed) m_rows->setRows(std::move(rows));
}

void CTandrelDlg::applySharedAddressFilter() {
    QList<int> rows;
    if (m_sharedOnly->isChecked()) {
        for (int row = 0; row < m_devices->rowCount(); ++row)
            if (m_devices->sharesAddress(row)) rows << row;
        // An empty list is what the switched-off state passes, so a lone -1 stands for a set with
        // no row in it.
        if (rows.isEmpty()) rows << -1;  // none shares one: nothing to show
    }
    m_deviceList->setOnlyRows(rows);
    // While the switch is on, its icon changes to a cancel sign, showing that a click will turn it
    // off.
    m_sharedOnly->setIcon(style()->standardIcon(
        m_sharedOnly->isChecked() ? QStyle::SP_DialogCancelButton : QStyle::SP_MessageBoxWarning));
    showDeviceCount();
}

void CTandrelDlg::onSearchFinished(bool bindFailed, const QStringList& skippedAdapters,
                                   tandrel::SearchEnd end) {
    // After a bind failure only the message is shown: m_searchDone stays false, so showDeviceCount
    // writes no count.
    if (bindFailed) {
        m_prompter->message(tandrel::UiText(tandrel::kSearchBindErrorText));
    } else {
        m_searchDone = true;
        m_skippedAdapters = skippedAdapters;
        m_searchEnd = end;
        showDeviceCount();
    }
    // The search button comes back even after a failure, unless a run began while the search was
    // under way.
    m_searchButton->setEnabled(!runInProgress());
    enableForSelection();
    // Emitted in both cases; the screenshot mode of the application waits for it.
    emit searchFinished();
}

std::vector<tandrel::DeviceInfo> CTandrelDlg::searchAgain(std::stop_token stop) {
    // The adapter choice changes only through a search, which waits for the run to end.
    return m_searchAgain.search(m_searchAdapter, std::move(stop));
}

void CTandrelDlg::showSearchedAgain() {
    // Called on the UI thread once the run has ended: the run's last writes to the selected
    // list, still queued, land first; then the list is rebuilt at once. Were the rebuild
    // queued too, a run started before it was delivered would see its devices replaced under
    // it and lose every result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    applySearchedAgain();
}

// Merges a repeated search with the current selection. Every device heard again is listed, and
// every selected device not heard again is kept from its old row. A device is ticked when a
// previous selected row has the same MAC, and its preview and status are carried over.
void CTandrelDlg::applySearchedAgain() {
    std::vector<tandrel::FoundDevice> devices = m_searchAgain.take();
    const std::vector<tandrel::SelectedRow> before = m_selected->rows();
    // Looks up the earlier selected row by MAC rather than by id, so a device heard again under a
    // new id keeps its row.
    const auto rowOf = [&](const tandrel::FoundDevice& device) -> const tandrel::SelectedRow* {
        for (const tandrel::SelectedRow& row : before)
            if (tandrel::sameMac(row.device.info.mac(), device.info.mac())) return &row;
        return nullptr;
    };
    for (const tandrel::SelectedRow& row : before) {
        const bool heard = std::any_of(devices.begin(), devices.end(), [&](const auto& device) {
            return tandrel::sameMac(device.info.mac(), row.device.info.mac());
        });
        if (!heard) devices.push_back(row.device);
    }
    // The device list is rebuilt from scratch, so the only ticked rows are the ones that matched
    // by MAC in the loop below.
    m_devices->clear();
    for (const tandrel::FoundDevice& device : devices) {
        m_devices->append(device);
        if (rowOf(device)) m_devices->setChecked(m_devices->rowCount() - 1, true);
    }
    std::vector<tandrel::SelectedRow> rows;
    // Built in screen order, like rebuildSelectedList. earlier can't be null here, because every
    // ticked row was ticked only when rowOf found a match.
    for (const int row : m_deviceList->allRows()) {
        if (!m_devices->isChecked(row)) continue;
        const tandrel::FoundDevice& device = m_devices->device(row);
        const tandrel::SelectedRow* earlier = rowOf(device);
        rows.push_back({device, earlier->preview, earlier->status});
    }
    setSelectedRows(std::move(rows));
    if (m_sharedOnly->isChecked()) applySharedAddressFilter();
    showDeviceCount();
    enableForSelection();
}

void CTandrelDlg::setSearchStatus(const QString& text) {
    m_searchStatus = text;
    showStatusLine();
}

void CTandrelDlg::showStatusLine() {
    // A message longer than the line is cut with an ellipsis; the whole of it is the tooltip.
    const QString text = m_subnetHint.isEmpty() ? m_searchStatus : m_subnetHint;
    m_status->setText(m_status->fontMetrics().elidedText(text, Qt::ElideRight, m_status->width()));
    m_status->setToolTip(text);
}

// With keepWhenNone, an existing hint stays when the given devices are all reachable; without it,
// an empty result clears the hint.
void CTandrelDlg::showSubnetHint(const std::vector<tandrel::FoundDevice>& devices,
                                 bool keepWhenNone) {
    const auto local = tandrel::net::interfaceAddresses();
    const tandrel::UiText hint = tandrel::outsideSubnetStatusText(
        tandrel::devicesOutsideSubnets(tandrel::routesOf(devices, m_searchAdapter), local), local);
    if (hint.empty() && keepWhenNone) return;
    m_subnetHint = hint.empty() ? QString() : Translation::render(hint);
    // Redraws the line with the stored search status, so the new hint, or the cleared one, shows
    // at once.
    setSearchStatus(m_searchStatus);
}

void CTandrelDlg::showDeviceCount() {
    // Nothing is written until a search has completed, so the "searching" text stays up while
    // results arrive.
    if (!m_searchDone) return;
    // The parts are appended in this fixed order: found count, shared addresses, shared MACs, the
    // reason the search stopped early, the shown count when narrowed, and skipped adapters.
    QString text = Translation::text(tandrel::gui_text::kStatusFound).arg(m_devices->rowCount());
    if (const int shared = m_devices->sharedAddressCount(); shared > 0)
        text += Translation::text(tandrel::gui_text::kStatusSharedAddresses).arg(shared);
    if (const int shared = m_devices->sharedMacCount(); shared > 0)
        text += Translation::text(tandrel::gui_text::kStatusSharedMacs).arg(shared);
    if (m_searchEnd == tandrel::SearchEnd::DeviceLimit)
        text +=
            Translation::text(tandrel::gui_text::kStatusDeviceLimit).arg(tandrel::kMaxNewDevices);
    else if (m_searchEnd == tandrel::SearchEnd::TimeBound)
        text += Translation::text(tandrel::gui_text::kStatusTimeBound)
                    .arg(static_cast<int>(tandrel::kSearchTimeBound.count()));
    if (!m_deviceList->filterText().isEmpty() || m_sharedOnly->isChecked())
        text +=
            Translation::text(tandrel::gui_text::kStatusShown).arg(m_deviceList->shownRowCount());
    if (!m_skippedAdapters.isEmpty())
        text +=
            Translation::text(tandrel::gui_text::kSkippedAdapters)
                .arg(m_skippedAdapters.join(Translation::text(tandrel::gui_text::kListSeparator)));
    setSearchStatus(text);
}

// The count is taken before the rows are moved into the model, since the vector is empty after the
// move.
void CTandrelDlg::setSelectedRows(std::vector<tandrel::SelectedRow> rows) {
    const auto count = rows.size();
    m_rows->setRows(std::move(rows));
    // Every page is told that the selection was replaced, whichever tab is showing.
    for (TabPage* page : pages())
        if (page) page->selectionReplaced();
    m_selectedCaption->setText(Translation::text(tandrel::gui_text::kSelectedCaption) +
                               QString::number(count));
}

void CTandrelDlg::rebuildSelectedList() {
    // The selected list follows the device list's order on screen (sort and filter included;
    // ticked rows the filter hides come last), which is the order the work is done in.
    std::vector<tandrel::SelectedRow> rows;
    std::vector<tandrel::FoundDevice> devices;
    for (const int row : m_deviceList->allRows()) {
        if (!m_devices->isChecked(row)) continue;
        // New rows start with an empty preview and an empty status, so earlier results are dropped
        // whenever the ticks change.
        rows.push_back({m_devices->device(row), {}, {}});
        devices.push_back(m_devices->device(row));
    }
    setSelectedRows(std::move(rows));
    // Hint for the ticked devices only; none of them outside a subnet clears any earlier hint.
    showSubnetHint(devices, false);
}

// Called after the view has re-sorted: the selected rows are put in the new screen order, keeping
// their previews and statuses, by matching device ids.
void CTandrelDlg::reorderSelectedList() {
    if (runInProgress()) return;
    const std::vector<tandrel::SelectedRow> current = m_selected->rows();
    std::vector<tandrel::SelectedRow> reordered;
    for (const int row : m_deviceList->allRows()) {
        const std::uint64_t id = m_devices->device(row).id;
        for (const tandrel::SelectedRow& selected : current)
            if (selected.device.id == id) reordered.push_back(selected);
    }
    // If some selected row no longer matches a listed device, the count differs and the old order
    // is kept.
    if (reordered.size() == current.size()) m_rows->setRows(std::move(reordered));
}

void CTandrelDlg::onDeviceClicked(int row) {
    // A click on the check box or anywhere else on the row (or the space bar) reverses the
    // row's mark; either way the selected list then follows the marks. A running run's rows
    // stay as they are.
    if (row < 0 || row >= m_devices->rowCount() || runInProgress()) return;
    m_devices->setChecked(row, !m_devices->isChecked(row));
    rebuildSelectedList();
    enableForSelection();
}

void CTandrelDlg::onSelectAll(bool checked) {
    if (runInProgress()) return;
    // Only the rows the filter shows; a hidden row keeps its mark either way.
    for (const int row : m_deviceList->shownRows()) m_devices->setChecked(row, checked);
    rebuildSelectedList();
    enableForSelection();
}

void CTandrelDlg::onDeviceDoubleClicked(int row) {
    if (row < 0 || row >= m_devices->rowCount()) return;
    const tandrel::FoundDevice& device = m_devices->device(row);
    // Passing keepWhenNone keeps an existing hint when this device is reachable.
    showSubnetHint({device}, true);  // the browser will not reach it either
    // The alternate-browser flag is set whenever the device reports a nonzero alternate service
    // port.
    BrowserLauncher::open(device.info.ip(), std::to_string(device.info.httpPort()),
                          device.info.altServicePort() != 0);
}

// Makes the row under the context menu the only ticked and selected device, then switches to the
// tab that runs the command. The signal is blocked and onTabChanged is called directly, so the
// page is shown, results cleared and commands enabled exactly once, including when that tab was
// already current and no signal would fire.
void CTandrelDlg::FocusMenuDevice(int tab) {
    const int mark = m_deviceList->selectionMark();
    if (mark < 0 || mark >= m_devices->rowCount()) return;
    for (int i = 0; i < m_devices->rowCount(); ++i) m_devices->setChecked(i, i == mark);
    const tandrel::FoundDevice& device = m_devices->device(mark);
    setSelectedRows({tandrel::SelectedRow{device, {}, {}}});
    showSubnetHint({device}, false);
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    onTabChanged();
}

std::unique_ptr<QMenu> CTandrelDlg::createDeviceMenu() {
    // Shown texts differ from the resource's for the two IP resets; the MAC item is never shown.
    const std::map<int, const char*> kShownTexts{
        {menu_ids::kIpReset, tandrel::gui_text::kIpResetItem},
        {menu_ids::kFactoryIpReset, tandrel::gui_text::kFactoryIpResetItem}};
    auto menu =
        std::make_unique<QMenu>(Translation::text(tandrel::gui_text::kDeviceMenuPopup), this);
    // Without a selection mark, or while a run or search is under way, every item is shown but
    // disabled.
    const bool enabled = m_deviceList->selectionMark() >= 0 && !devicesBusy();
    for (const tandrel::res::MenuItemTemplate& item : tandrel::res::deviceMenuItems()) {
        // The set-MAC command is skipped, so it can't be reached from this menu.
        if (item.command == menu_ids::kSetMac) continue;
        const auto shown = kShownTexts.find(item.command);
        QAction* action = menu->addAction(
            Translation::text(shown != kShownTexts.end() ? shown->second : item.text));
        // The command id rides in the action's data; runMenuCommand reads it back.
        action->setData(item.command);
        action->setEnabled(enabled);
    }
    return menu;
}

void CTandrelDlg::onDeviceContextMenu(const QPoint& globalPos) {
    const auto menu = createDeviceMenu();
    const QAction* chosen = menu->exec(globalPos);
    // A menu closed without a choice returns null and runs nothing.
    if (chosen) runMenuCommand(chosen->data().toInt());
}

void CTandrelDlg::runMenuCommand(int command) {
    struct Action {
        Tab tab;
        std::function<void()> run;
    };
    const std::map<int, Action> actions{
        {menu_ids::kSetIp, {kNetConfigTab, [this] { m_netPage->OnMenuSetIp(); }}},
        {menu_ids::kFactoryReset, {kRemoteUpdateTab, [this] { m_updatePage->OnFactoryReset(); }}},
        {menu_ids::kIpReset, {kRemoteUpdateTab, [this] { m_updatePage->OnIpReset(); }}},
        {menu_ids::kFactoryIpReset,
         {kRemoteUpdateTab, [this] { m_updatePage->OnFactoryIpReset(); }}},
        {menu_ids::kSyncTime, {kRemoteUpdateTab, [this] { m_updatePage->OnSyncTime(); }}},
        {menu_ids::kReboot, {kRemoteUpdateTab, [this] { m_updatePage->OnReboot(); }}},
        {menu_ids::kSetSerial, {kNetConfigTab, [this] { m_netPage->OnMenuSetSerial(); }}},
        {menu_ids::kUpgrade, {kRemoteUpdateTab, [this] { m_updatePage->OnMenuUpgrade(); }}},
    };
    const auto action = actions.find(command);
    // Unknown commands and busy devices leave both the selection and the tab untouched.
    if (action == actions.end() || devicesBusy()) return;
    FocusMenuDevice(action->second.tab);
    // The command runs only when the focus step left exactly one selected row; a mark that went
    // out of range leaves the rows unchanged, and then the count decides.
    if (m_rows->rowCount() == 1) action->second.run();
}

void CTandrelDlg::onExportChosen(ExportedList list) {
    const bool devices = list == ExportedList::Devices;
    // CSV is preselected; the dialog overwrites this with the filter the user ends up choosing.
    QString chosenFilter = kCsvFilter;
    QString path =
        m_chooseSaveFile(this,
                         devices ? Translation::text(tandrel::gui_text::kExportDeviceTitle)
                                 : Translation::text(tandrel::gui_text::kExportSelectedTitle),
                         kCsvFilter + QStringLiteral(";;") + kJsonFilter, chosenFilter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // A name without an extension takes the one of the chosen file type.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosenFilter == kJsonFilter ? QStringLiteral(".json") : QStringLiteral(".csv");
    exportList(list, path);
}

bool CTandrelDlg::exportList(ExportedList list, const QString& path) {
    // Exports whatever that view shows, so the device list's current filter and sort apply.
    const ReportListView& shown = list == ExportedList::Devices ? *m_deviceList : *m_selectedList;
    const QString error = ListExporter::write(shown, path);
    if (!error.isEmpty()) m_prompter->message(tandrel::UiText::verbatim(error.toStdString()));
    // Returns true only when the writer reported no error; on failure the error text has already
    // been shown.
    return error.isEmpty();
}
