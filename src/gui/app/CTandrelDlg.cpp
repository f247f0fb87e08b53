#include "gui/app/CTandrelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>
#include <map>

#include "core/list_columns.h"
#include "core/search/adapter_list.h"
#include "core/search/outside_subnet.h"
#include "core/search/search_loop.h"
#include "gui/app/AppIcon.h"
#include "gui/app/BrowserLauncher.h"
#include "gui/app/DeviceSearch.h"
#include "gui/bridge/QtPrompter.h"
#include "gui/bridge/QtSelectedRows.h"
#include "gui/dialogs/CAboutDlg.h"
#include "gui/pages/CNetConfigDlg.h"
#include "gui/pages/CParamSettingDlg.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "protocol/device_adapters.h"
#include "protocol/net/interfaces.h"
#include "protocol/netlib_udp.h"
#include "version.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString kSection = QStringLiteral("CTandrelDlg");
const QString kTabSetting = QStringLiteral("TabCtrlSel");
const QString kAdapterSetting = QStringLiteral("Adapter");  // an adapter address or "all"
constexpr int kAboutCommand = 16;
constexpr int kMinimumWidth = 1122;
constexpr int kMinimumHeight = 723;

// Pixels by which the pages sit inside the tab control: left, top (below the strip), right,
// bottom.
constexpr int kPageLeft = 4, kPageTop = 24, kPageRight = 6, kPageBottom = 5;

// Column widths are a share of the list's client width: W * factor / 1081.
constexpr std::array<int, tandrel::kDeviceListColumns> kDeviceFactors{60, 130, 120, 140, 70,
                                                                      70, 160, 90,  120, 100};
constexpr std::array<int, tandrel::kSelectedListColumns> kSelectedFactors{60,  130, 120, 140,
                                                                          160, 90,  180, 180};
constexpr int kAdapterColumnFactor = 120;

template <std::size_t N>
QStringList toQt(const std::array<std::string, N>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << QString::fromStdString(text);
    return list;
}

QtSelectedRows::Row selectedRow(const tandrel::DeviceInfo& record, int index) {
    const tandrel::SelectedListRow texts = tandrel::selectedListRow(record, index);
    QtSelectedRows::Row row;
    std::copy(texts.begin(), texts.end(), row.begin());
    return row;
}

}  // namespace

CTandrelDlg::CTandrelDlg(QWidget* parent) : QDialog(parent) {
    createControls();
    addAboutEntry();
    setWindowIcon(AppIcon::icon());
    m_versionText = versionText(tandrel::version::kPatch, tandrel::version::kTweak);
    setWindowTitle(QStringLiteral("搜索工具 ") + m_versionText);
    m_deviceList->setCheckBoxes(true);
    tandrel::NetLib_Startup();

    m_selectAll->setText(QStringLiteral("全选"));
    m_searchButton->setText(QStringLiteral("搜索"));
    setSearchStatus(QStringLiteral("状态"));
    DialogBuilder::control<QLabel>(this, 1007)->setText(QStringLiteral("已选择："));
    createColumns();
    createPages();
    listAdapters();
    restoreTab();
    StartSearch();
}

CTandrelDlg::~CTandrelDlg() {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kTabSetting, m_tabs->currentIndex());
    // The pages' workers write to m_rows and read this window's state. Deleting the pages
    // here stops and joins those workers while everything they use still exists, whatever
    // order Qt would otherwise destroy this window's children in.
    for (TabPage*& page : m_pages) {
        delete page;
        page = nullptr;
    }
    m_netPage = nullptr;
    m_updatePage = nullptr;
    m_paramPage = nullptr;
}

QString CTandrelDlg::versionText(unsigned patch, unsigned tweak) {
    return QStringLiteral("V%1.%2").arg(patch).arg(tweak, 2, 10, QLatin1Char('0'));
}

void CTandrelDlg::createControls() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(DialogBuilder::dialogFont());
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kMainDialog), this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(size().expandedTo(minimumSize()));

    m_deviceList = DialogBuilder::control<ReportListView>(this, 1000);
    m_adapterCombo = DialogBuilder::control<QComboBox>(this, 1001);
    m_selectedList = DialogBuilder::control<ReportListView>(this, 1002);
    m_searchButton = DialogBuilder::control<QPushButton>(this, 1003);
    m_selectAll = DialogBuilder::control<QCheckBox>(this, 1004);
    m_tabs = DialogBuilder::control<TabControl>(this, 1005);
    m_status = DialogBuilder::control<QLabel>(this, 1006);
    // Enter presses no button of the main window.
    m_searchButton->setAutoDefault(false);

    m_search = new DeviceSearch(this);
    m_rows = new QtSelectedRows(m_selectedList, this);
    m_prompter = new QtPrompter(this);

    connect(m_searchButton, &QPushButton::clicked, this, &CTandrelDlg::StartSearch);
    connect(m_selectAll, &QCheckBox::clicked, this, &CTandrelDlg::onSelectAll);
    connect(m_adapterCombo, &QComboBox::currentIndexChanged, this, &CTandrelDlg::onAdapterChanged);
    connect(m_deviceList, &ReportListView::rowClicked, this, &CTandrelDlg::onDeviceClicked);
    connect(m_deviceList, &ReportListView::rowDoubleClicked, this,
            &CTandrelDlg::onDeviceDoubleClicked);
    connect(m_deviceList, &ReportListView::contextMenuRequested, this,
            &CTandrelDlg::onDeviceContextMenu);
    connect(m_search, &DeviceSearch::deviceFound, this, &CTandrelDlg::onDeviceFound);
    connect(m_search, &DeviceSearch::finished, this, &CTandrelDlg::onSearchFinished);
}

void CTandrelDlg::addAboutEntry() {
    const QString text = QString::fromUtf8(tandrel::res::kAboutMenuText);
#ifdef Q_OS_WIN
    if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kAboutCommand, reinterpret_cast<LPCWSTR>(text.utf16()));
    }
#else
    // No system menu here: the About entry sits at the right end of the tab strip, and F1
    // opens it too.
    auto* about = new QToolButton;
    about->setObjectName(QString::number(kAboutCommand));
    about->setAutoRaise(true);
    about->setText(QString(text).remove(QStringLiteral("(&A)...")));
    about->setToolTip(about->text());
    m_tabs->setCornerWidget(about);
    connect(about, &QToolButton::clicked, this, &CTandrelDlg::showAbout);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CTandrelDlg::showAbout);
#endif
}

#ifdef Q_OS_WIN
bool CTandrelDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == kAboutCommand) {
        showAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif

void CTandrelDlg::showAbout() {
    CAboutDlg about(m_versionText, this);
    about.exec();
}

void CTandrelDlg::createColumns() {
    // Both lists take their widths from the device list's client width, once.
    m_listWidth = m_deviceList->width() - 2 * m_deviceList->frameWidth();
    setDeviceColumns(false);
    m_selectedList->setColumns(toQt(tandrel::selectedListHeaders()));
    for (int c = 0; c < tandrel::kSelectedListColumns; ++c)
        m_selectedList->setColumnWidth(
            c, m_listWidth * kSelectedFactors[static_cast<std::size_t>(c)] / 1081);
}

void CTandrelDlg::setDeviceColumns(bool withAdapter) {
    QStringList headers = toQt(tandrel::deviceListHeaders());
    if (withAdapter) headers << QString::fromUtf8(tandrel::kAdapterColumnHeader);
    m_deviceList->setColumns(headers);
    for (int c = 0; c < tandrel::kDeviceListColumns; ++c)
        m_deviceList->setColumnWidth(
            c, m_listWidth * kDeviceFactors[static_cast<std::size_t>(c)] / 1081);
    if (withAdapter)
        m_deviceList->setColumnWidth(tandrel::kDeviceListColumns,
                                     m_listWidth * kAdapterColumnFactor / 1081);
}

void CTandrelDlg::createPages() {
    m_tabs->addTab(QStringLiteral("网络配置"));
    m_tabs->addTab(QStringLiteral("设备升级"));
    m_tabs->addTab(QStringLiteral("参数设置"));
    m_netPage = new CNetConfigDlg(m_tabs);
    m_updatePage = new CRemoteUpdateDlg(m_tabs);
    m_paramPage = new CParamSettingDlg(m_tabs);
    m_pages = {m_netPage, m_updatePage, m_paramPage};
    // The pages' own start-up has run; only now do they get the way back to this window.
    for (TabPage* page : m_pages) page->setMainWindow(this);
    placePages();
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(kNetConfigTab);
    for (std::size_t i = 0; i < m_pages.size(); ++i) m_pages[i]->setVisible(i == 0);
    m_netPage->EnableCommands(false);
    m_updatePage->EnableCommands(false);
    m_paramPage->EnableCommands(false);
    connect(m_tabs, &TabControl::currentChanged, this, &CTandrelDlg::onTabChanged);
}

void CTandrelDlg::placePages() {
    if (!m_tabs) return;
    const QRect area = m_tabs->rect().adjusted(kPageLeft, kPageTop, -kPageRight, -kPageBottom);
    for (TabPage* page : m_pages)
        if (page) page->setGeometry(area);
}

void CTandrelDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placePages();
}

void CTandrelDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends no work by accident: the window closes by its close box or Escape only.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTandrelDlg::listAdapters() {
    const QSignalBlocker quiet(m_adapterCombo);
    m_adapterAddresses.clear();
    m_adapterCombo->clear();
    m_adapterCombo->insertItem(0, QString::fromUtf8(tandrel::kAllAdaptersText));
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
    if (index < 0) index = m_adapterAddresses.size() > 1 ? 1 : -1;
    m_adapterCombo->setCurrentIndex(index);
    if (index >= 0) tandrel::setLocalAddress(m_adapterAddresses[index].toStdString());
}

void CTandrelDlg::onAdapterChanged(int index) {
    if (index < 0 || index >= m_adapterAddresses.size()) return;
    tandrel::setLocalAddress(m_adapterAddresses[index].toStdString());
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kAdapterSetting, m_adapterAddresses[index]);
}

std::string CTandrelDlg::GetLocalAdapterIp() const {
    const int index = m_adapterCombo->currentIndex();
    if (index < 0 || index >= m_adapterAddresses.size()) return {};
    return m_adapterAddresses[index].toStdString();
}

void CTandrelDlg::restoreTab() {
    QSettings settings;
    settings.beginGroup(kSection);
    const int tab = settings.value(kTabSetting, 0).toInt();
    if (tab < 0 || tab >= static_cast<int>(m_pages.size())) return;
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(tab);
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(static_cast<int>(i) == tab);
}

void CTandrelDlg::onTabChanged() {
    const int current = m_tabs->currentIndex();
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(static_cast<int>(i) == current);
    ClearResultColumns(true);
    enableForSelection();
}

void CTandrelDlg::EnableTabCommands(bool any) {
    m_netPage->EnableCommands(any);
    m_updatePage->EnableCommands(any);
    m_paramPage->EnableCommands(any);
}

void CTandrelDlg::enableForSelection() {
    EnableTabCommands(selectedRowCount() > 0);
}

bool CTandrelDlg::FindSelectedDevice(int row, tandrel::DeviceInfo& out) const {
    return m_rows->findSelectedDevice(row, out);
}

void CTandrelDlg::ClearResultColumns(bool alsoPreview) {
    m_rows->clearResultColumns(alsoPreview);
}

int CTandrelDlg::selectedRowCount() const {
    return m_rows->rowCount();
}

tandrel::SelectedRows& CTandrelDlg::selectedRows() {
    return *m_rows;
}

tandrel::Prompter& CTandrelDlg::prompter() {
    return *m_prompter;
}

int CTandrelDlg::recordCount() const {
    return m_rows->recordCount();
}

bool CTandrelDlg::isSearching() const {
    return m_search->isRunning();
}

void CTandrelDlg::StartSearch() {
    if (m_search->isRunning()) return;
    m_deviceList->removeAllRows();
    m_rows->setRows({});
    m_rows->clearRecords();
    m_selectAll->setChecked(false);
    EnableTabCommands(false);
    m_subnetHint.clear();
    setSearchStatus(QStringLiteral("状态：获取中"));
    m_searchButton->setEnabled(false);
    m_searchAdapter = GetLocalAdapterIp();
    setDeviceColumns(m_searchAdapter == tandrel::kAllAdapters);
    tandrel::clearDeviceAdapters();
    m_search->start(m_searchAdapter);
}

void CTandrelDlg::onDeviceFound(const tandrel::DeviceInfo& record, const QString& adapterAddress,
                                const QString& adapterLabel) {
    const int index = m_rows->recordCount();
    m_rows->appendRecord(record);
    QStringList texts = toQt(tandrel::deviceListRow(record, index));
    if (m_searchAdapter == tandrel::kAllAdapters) {
        texts << adapterLabel;
        tandrel::rememberDeviceAdapter(record.rawText(tandrel::DeviceInfo::kMac),
                                       adapterAddress.toStdString());
    }
    m_deviceList->appendRow(texts);
}

void CTandrelDlg::onSearchFinished(bool bindFailed, const QStringList& skippedAdapters) {
    if (bindFailed) {
        m_prompter->message(tandrel::kSearchBindErrorText);
    } else {
        QString text = QStringLiteral("状态：获取完成");
        if (!skippedAdapters.isEmpty())
            text += QStringLiteral("（未能使用网卡：%1）")
                        .arg(skippedAdapters.join(QStringLiteral("、")));
        setSearchStatus(text);
    }
    m_searchButton->setEnabled(true);
    emit searchFinished();
}

void CTandrelDlg::setSearchStatus(const QString& text) {
    m_searchStatus = text;
    m_status->setText(m_subnetHint.isEmpty() ? m_searchStatus : m_subnetHint);
}

void CTandrelDlg::showSubnetHint(const std::vector<tandrel::DeviceInfo>& devices,
                                 bool keepWhenNone) {
    std::vector<tandrel::DeviceRoute> routes;
    for (const tandrel::DeviceInfo& device : devices)
        routes.push_back({device.ip(), device.mac(),
                          tandrel::adapterForDevice(m_searchAdapter,
                                                    device.rawText(tandrel::DeviceInfo::kMac))});
    const auto local = tandrel::net::interfaceAddresses();
    const std::string hint =
        tandrel::outsideSubnetStatusText(tandrel::devicesOutsideSubnets(routes, local), local);
    if (hint.empty() && keepWhenNone) return;
    m_subnetHint = QString::fromStdString(hint);
    setSearchStatus(m_searchStatus);
}

void CTandrelDlg::rebuildSelectedList() {
    std::vector<QtSelectedRows::Row> rows;
    std::vector<tandrel::DeviceInfo> records;
    for (int i = 0; i < m_deviceList->rowCount(); ++i) {
        tandrel::DeviceInfo record;
        if (m_deviceList->isChecked(i) && m_rows->record(i, record)) {
            rows.push_back(selectedRow(record, static_cast<int>(rows.size())));
            records.push_back(record);
        }
    }
    m_rows->setRows(rows);
    showSubnetHint(records, false);
}

void CTandrelDlg::onDeviceClicked(int row) {
    // A click on the check box or anywhere else on the row reverses the row's mark; either way
    // the selected list then follows the marks.
    m_deviceList->setChecked(row, !m_deviceList->isChecked(row));
    rebuildSelectedList();
    enableForSelection();
}

void CTandrelDlg::onSelectAll(bool checked) {
    for (int i = 0; i < m_deviceList->rowCount(); ++i) m_deviceList->setChecked(i, checked);
    rebuildSelectedList();
    enableForSelection();
}

void CTandrelDlg::onDeviceDoubleClicked(int row) {
    tandrel::DeviceInfo record;
    if (row < 0 || !m_rows->record(row, record)) return;
    showSubnetHint({record}, true);  // the browser will not reach it either
    BrowserLauncher::open(m_deviceList->cellText(row, 2).toStdString(),
                          m_deviceList->cellText(row, 4).toStdString(),
                          record.altServicePort() != 0);
}

void CTandrelDlg::FocusMenuDevice(int tab) {
    const int mark = m_deviceList->selectionMark();
    if (mark < 0 || mark >= m_deviceList->rowCount()) return;
    for (int i = 0; i < m_deviceList->rowCount(); ++i) m_deviceList->setChecked(i, i == mark);
    tandrel::DeviceInfo record;
    const bool found = m_rows->record(mark, record);
    m_rows->setRows(found ? std::vector{selectedRow(record, 0)}
                          : std::vector<QtSelectedRows::Row>{});
    showSubnetHint(found ? std::vector{record} : std::vector<tandrel::DeviceInfo>{}, false);
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    onTabChanged();
}

std::unique_ptr<QMenu> CTandrelDlg::createDeviceMenu() {
    // Shown texts differ from the resource's for the two IP resets; the MAC item is never shown.
    static const std::map<int, QString> kShownTexts{{32774, QStringLiteral("IP复位")},
                                                    {32775, QStringLiteral("恢复出厂+IP复位")}};
    auto menu = std::make_unique<QMenu>(QString::fromUtf8(tandrel::res::kDeviceMenuPopup), this);
    const bool enabled = m_deviceList->selectionMark() >= 0;
    for (const tandrel::res::MenuItemTemplate& item : tandrel::res::deviceMenuItems()) {
        if (item.command == 32772) continue;
        const auto shown = kShownTexts.find(item.command);
        QAction* action = menu->addAction(
            shown != kShownTexts.end() ? shown->second : QString::fromUtf8(item.text));
        action->setData(item.command);
        action->setEnabled(enabled);
    }
    return menu;
}

void CTandrelDlg::onDeviceContextMenu(const QPoint& globalPos) {
    const auto menu = createDeviceMenu();
    const QAction* chosen = menu->exec(globalPos);
    if (chosen) runMenuCommand(chosen->data().toInt());
}

void CTandrelDlg::runMenuCommand(int command) {
    if (command < 32771 || command > 32779 || command == 32772) return;
    const bool onMaintenancePage = (command >= 32773 && command <= 32777) || command == 32779;
    FocusMenuDevice(onMaintenancePage ? kRemoteUpdateTab : kNetConfigTab);
    if (selectedRowCount() != 1) return;
    switch (command) {
        case 32771:
            m_netPage->OnMenuSetIp();
            break;
        case 32773:
            m_updatePage->OnFactoryReset();
            break;
        case 32774:
            m_updatePage->OnIpReset();
            break;
        case 32775:
            m_updatePage->OnFactoryIpReset();
            break;
        case 32776:
            m_updatePage->OnSyncTime();
            break;
        case 32777:
            m_updatePage->OnReboot();
            break;
        case 32778:
            m_netPage->OnMenuSetSerial();
            break;
        case 32779:
            m_updatePage->OnMenuUpgrade();
            break;
        default:
            break;
    }
}
