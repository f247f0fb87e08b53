// The main window over a dozen simulated cameras: counts, filter, sorting, export, copy and a
// window that grows. Filter and sort change the view only; each test leaves the device list
// unfiltered, in discovery order and unchecked.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <json/json.h>

#include <array>
#include <memory>
#include <sstream>

#include "core/list_columns.h"
#include "core/selected_rows.h"
#include "csv_reader.h"
#include "fleet.h"
#include "gui/app/CTandrelApp.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/pages/TabPage.h"
#include "gui/templates/control_ids.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/TabControl.h"
#include "gui_controls.h"
#include "modal_answerer.h"

namespace {

namespace ids = tandrel::res::main_ids;
using Lines = std::vector<std::vector<std::string>>;

// Many expectations below are written for this count, such as the status text "共 12 台设备" and
// range(0, 11) as the unfiltered order.
constexpr int kCameras = 12;
constexpr int kSearchTimeoutMs = 15000;
// Indexed by camera. The repeats (80 three times, 8080 twice) exercise ties when sorting by port:
// ascending gives 1, 4, 9 for port 80 in discovery order, then 6 (81), 11 (88), 3 (443), 10 (554),
// 5 (8000), 0, 7 (8080), 2 (9000) and 8 (10000).
constexpr std::array<int, kCameras> kHttpPorts{8080, 80,   9000,  443, 80,  8000,
                                               81,   8080, 10000, 80,  554, 88};
// Camera 4 carries a model that a careless CSV or TSV writer would split.
const std::string kAwkwardModel = "A,\"B\"\nC";
// This camera's model holds a comma, a quote and a line break; the export and copy tests tick it
// so that such a cell must survive the round trip.
constexpr int kAwkwardCamera = 4;
// Its serial "XK-77" is the only one outside the SN000… pattern, so the "xk-" filter finds it
// alone and a descending serial sort puts it first.
constexpr int kOddSerialCamera = 7;

// Models cycle by index % 3, but camera 4 takes the awkward model, so IPC-B2 is left on cameras 1,
// 7 and 10 only. Cameras 0–5 get V5.2.1 and cameras 6–11 get V6.0.3, which is why "V6.0" shows
// range(6, 11).
tandrel::sim::Camera camera(int index) {
    tandrel::sim::Camera c = tandrel::sim::makeCamera(index);
    const char* models[] = {"IPC-B10", "IPC-B2", "枪机-T3"};
    c.record.setText(tandrel::sim::CameraRecord::kModel,
                     index == kAwkwardCamera ? kAwkwardModel : models[index % 3]);
    c.record.setHttpPort(kHttpPorts[static_cast<std::size_t>(index)]);
    c.record.setText(tandrel::sim::CameraRecord::kVersion, index < 6 ? "V5.2.1" : "V6.0.3");
    if (index == kOddSerialCamera) c.record.setText(tandrel::sim::CameraRecord::kSerial, "XK-77");
    return c;
}

// Both ends are included and the sign of step picks the direction: range(5, 0, -1) gives 5, 4, 3,
// 2, 1, 0.
QList<int> range(int from, int to, int step = 1) {
    QList<int> values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) values << v;
    return values;
}

// A parse failure gives a null value, with the error text discarded; jsonLines then returns an
// empty list, which can never equal an expectation that holds at least the key line.
Json::Value parseJson(const QByteArray& text) {
    Json::Value doc;
    std::istringstream in(text.toStdString());
    if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr)) return {};
    return doc;
}

// A JSON export as lines: the keys, then each object's values under them.
Lines jsonLines(const QByteArray& text, const std::vector<std::string>& keys) {
    // Anything but a top-level array counts as unreadable. A key an object lacks reads as an empty
    // cell, as JsonCpp's asString does for a null member.
    const Json::Value doc = parseJson(text);
    if (!doc.isArray()) return {};
    Lines lines{keys};
    for (const auto& object : doc) {
        auto& cells = lines.emplace_back();
        for (const std::string& key : keys) cells.push_back(object[key].asString());
    }
    return lines;
}

// These are the stable column keys that a JSON export uses as member names in place of the
// translated headers.
std::vector<std::string> keysOf(const std::vector<tandrel::ListColumn>& columns) {
    std::vector<std::string> keys;
    for (const auto& column : columns) keys.emplace_back(column.key);
    return keys;
}

// A file that cannot be opened yields empty bytes, so a missing export fails the comparisons that
// follow instead of stopping the run.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// One window and one simulated fleet serve every test, both made in initTestCase. Each test must
// therefore undo its filter, sort and checks (resetView) or restore the window size, or the tests
// after it would start from a different view.
class DeviceListViewTest : public QObject {
    Q_OBJECT

  private:
    // Looks the widget up by its id from the template's control table.
    template <class T>
    T* control(int id) const {
        return findControl<T>(m_window.get(), id);
    }
    ReportListView* devices() const { return control<ReportListView>(ids::kDeviceList); }
    ReportListView* selected() const { return control<ReportListView>(ids::kSelectedList); }
    QLineEdit* filter() const { return control<QLineEdit>(ids::kFilter); }
    QCheckBox* selectAll() const { return control<QCheckBox>(ids::kSelectAll); }
    QLabel* status() const { return control<QLabel>(ids::kStatusLine); }
    QLabel* selectedCaption() const { return control<QLabel>(ids::kSelectedCaption); }

    // Reads the simulator's own record rather than the list, so every comparison checks the list
    // against what the camera actually holds.
    std::string mac(int cameraIndex) {
        std::string text;
        m_fleet.withCamera(cameraIndex, [&](tandrel::sim::Camera& c) { text = c.record.mac(); });
        return text;
    }
    // The whole record is copied so that expected export cells can be built by the same cellText
    // the window uses.
    tandrel::DeviceInfo record(int cameraIndex) {
        tandrel::DeviceInfo info;
        m_fleet.withCamera(cameraIndex, [&](tandrel::sim::Camera& c) { info = c.record; });
        return info;
    }

    // The row is a record index, not a screen position; it must be shown, since a row hidden by
    // the filter has no place to click. scrollTo comes first because a sorted list can put the row
    // out of view, where the click would miss it. Clicking the IP cell toggles the row's check.
    void clickRow(int row) {
        QVERIFY2(devices()->isRowShown(row), qPrintable(QString::number(row)));
        devices()->scrollTo(devices()->viewIndex(row, 2));
        const QPoint point = devices()->visualRect(devices()->viewIndex(row, 2)).center();
        QTest::mouseClick(devices()->viewport(), Qt::LeftButton, {}, point);
    }
    // Clicks 6 px inside the section so the click lands on that section rather than on the border
    // with its neighbour. One click sorts ascending and a second click sorts descending, as the
    // port rows in the data show.
    void clickHeader(int column) {
        QHeaderView* header = devices()->horizontalHeader();
        const QPoint point(header->sectionViewportPosition(column) + 6, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    }
    // Clicks the box so that it ends up `checked`.
    void clickSelectAll(bool checked) {
        // Setting the opposite state first makes the real click flip the box to `checked`,
        // whatever state it was in. The click goes through the box itself, so the window reacts as
        // it would to a user.
        selectAll()->setChecked(!checked);
        QTest::mouseClick(selectAll(), Qt::LeftButton, {}, QPoint(6, selectAll()->height() / 2));
        QCOMPARE(selectAll()->isChecked(), checked);
    }
    // Record indices in ascending order, whatever order the view shows them in.
    QList<int> checkedRows() const {
        QList<int> rows;
        for (int row = 0; row < devices()->rowCount(); ++row)
            if (devices()->isChecked(row)) rows << row;
        return rows;
    }
    // Back to an unfiltered list in discovery order with nothing checked.
    void resetView() {
        filter()->clear();
        // A sort indicator of -1 turns sorting off. The comparison of all twelve rows against
        // range(0, 11) then proves that both the filter and the sort are gone.
        devices()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        QCOMPARE(devices()->shownRows(), range(0, kCameras - 1));
        // Every row is shown at this point, so unticking select-all clears every check, including
        // those made while a filter hid rows.
        clickSelectAll(false);
        QCOMPARE(selected()->rowCount(), 0);
    }
    // Row r of the device list shows record r, whatever the view does.
    void verifyRowsKeepTheirRecords() {
        for (int row = 0; row < kCameras; ++row) {
            // Column 0 is the record number, padded to three digits: row 0 shows "001" and row 11
            // shows "012". Together with the MAC in column 3, this shows that a view change never
            // moved data between records.
            QCOMPARE(devices()->cellText(row, 0), QString("%1").arg(row + 1, 3, 10, QChar('0')));
            QCOMPARE(devices()->cellText(row, 3).toStdString(), mac(row));
        }
    }
    Lines shownLines(ReportListView* list) const {
        // Headers first, then every row in allRows' order, which includes the rows the filter
        // hides.
        const tandrel::TextTable table = list->table(list->allRows());
        Lines lines{table.headers};
        lines.insert(lines.end(), table.rows.begin(), table.rows.end());
        return lines;
    }

    QTemporaryDir m_dir;
    tandrel::sim::Fleet m_fleet;
    std::unique_ptr<CTandrelDlg> m_window;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Settings the window writes go into the temporary directory rather than the user's own
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        CTandrelApp::configure();
        for (int i = 0; i < kCameras; ++i) m_fleet.add(camera(i));
        QVERIFY(m_fleet.start(false));
        m_window = std::make_unique<CTandrelDlg>();
        // The spy exists before show(), so a search finished while the window is opening is still
        // counted by wait().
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

    // Filtering for "IPC-B2" shows cameras 1, 7 and 10. The ticked rows 2 and 5 are hidden then,
    // yet the caption still says 2.
    void countsInTheStatusLineAndAboveTheSelectedList() {
        QCOMPARE(status()->text(), QString("状态：获取完成，共 12 台设备"));
        QCOMPARE(selectedCaption()->text(), QString("已选择：0"));
        clickRow(2);
        clickRow(5);
        QCOMPARE(selectedCaption()->text(), QString("已选择：2"));
        filter()->setText("IPC-B2");
        QCOMPARE(status()->text(), QString("状态：获取完成，共 12 台设备，显示 3 台"));
        QCOMPARE(selectedCaption()->text(), QString("已选择：2"));  // hidden rows stay selected
        resetView();
        QCOMPARE(status()->text(), QString("状态：获取完成，共 12 台设备"));
        QCOMPARE(selectedCaption()->text(), QString("已选择：0"));
    }

    // Each row gives a filter text and the records it must show, in discovery order.
    void filterLooksIntoModelIpMacVersionAndSerial_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("model") << "ipc-b2" << QList<int>{1, 7, 10};
        QTest::newRow("IP") << "127.0.1.1" << QList<int>{0, 9, 10, 11};
        QTest::newRow("MAC, any case") << "00:00:0c" << QList<int>{11};
        QTest::newRow("version") << "V6.0" << range(6, 11);
        QTest::newRow("serial") << "xk-" << QList<int>{kOddSerialCamera};
        QTest::newRow("spaces around") << "  SN000003 " << QList<int>{2};
        // Cameras carry a cloud ID and ports, yet these columns are not searched: "8080" is the
        // port of cameras 0 and 7, but it matches nothing.
        QTest::newRow("cloud ID is not searched") << "CLD" << QList<int>{};
        QTest::newRow("port is not searched") << "8080" << QList<int>{};
        QTest::newRow("empty shows all") << "" << range(0, kCameras - 1);
    }

    void filterLooksIntoModelIpMacVersionAndSerial() {
        QFETCH(QString, text);
        QFETCH(QList<int>, shown);
        // shownRows gives record indices in screen order, so the comparison also checks that an
        // unsorted filter keeps discovery order.
        filter()->setText(text);
        QCOMPARE(devices()->shownRows(), shown);
        QCOMPARE(devices()->shownRowCount(), shown.size());
        resetView();
    }

    // The selected list holds the checked devices in the order on screen (ticked rows the
    // filter hides last); 全选 acts on the shown rows only.
    void filterAndSortKeepTheSelectionRule_data() {
        QTest::addColumn<QList<int>>("checkFirst");  // rows clicked before filter and sort
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sortColumn");  // -1: discovery order
        QTest::addColumn<int>("sortClicks");
        QTest::addColumn<QList<int>>("clickShown");     // positions in the shown rows
        QTest::addColumn<int>("selectAllTo");           // -1: left alone
        QTest::addColumn<QList<int>>("expected");       // checked rows
        QTest::addColumn<QList<int>>("selectedOrder");  // the selected list's records

        QTest::newRow("filter, then select all")
            << QList<int>{} << "IPC-B2" << -1 << 0 << QList<int>{} << 1 << QList<int>{1, 7, 10}
            << QList<int>{1, 7, 10};
        QTest::newRow("hidden checked device stays selected")
            << QList<int>{0} << "IPC-B2" << -1 << 0 << QList<int>{} << 1 << QList<int>{0, 1, 7, 10}
            << QList<int>{1, 7, 10, 0};
        QTest::newRow("unchecking all spares the hidden marks")
            << QList<int>{0, 1} << "IPC-B2" << -1 << 0 << QList<int>{} << 0 << QList<int>{0}
            << QList<int>{0};
        QTest::newRow("sort by IP descending, then check")
            << QList<int>{} << "" << 2 << 2 << QList<int>{0, 2} << -1 << QList<int>{9, 11}
            << QList<int>{11, 9};
        QTest::newRow("filter and sort by port, then check")
            << QList<int>{3} << "SN0000" << 4 << 1 << QList<int>{0, 1, 4} << -1
            << QList<int>{1, 3, 4, 11} << QList<int>{1, 4, 11, 3};
        QTest::newRow("sort, then select all on a filter")
            << QList<int>{} << "V5" << 8 << 2 << QList<int>{} << 1 << range(0, 5)
            << range(5, 0, -1);
    }

    void filterAndSortKeepTheSelectionRule() {
        QFETCH(QList<int>, checkFirst);
        QFETCH(QString, text);
        QFETCH(int, sortColumn);
        QFETCH(int, sortClicks);
        QFETCH(QList<int>, clickShown);
        QFETCH(int, selectAllTo);
        QFETCH(QList<int>, expected);
        QFETCH(QList<int>, selectedOrder);

        for (int row : checkFirst) clickRow(row);
        filter()->setText(text);
        for (int i = 0; i < sortClicks; ++i) clickHeader(sortColumn);
        // Positions from the data index this snapshot, taken after the filter and the sort.
        const QList<int> shown = devices()->shownRows();
        for (int position : clickShown) clickRow(shown[position]);
        if (selectAllTo >= 0) clickSelectAll(selectAllTo == 1);

        QCOMPARE(checkedRows(), expected);
        QCOMPARE(selected()->rowCount(), expected.size());
        QCOMPARE(selectedCaption()->text(), QString("已选择：%1").arg(expected.size()));
        for (int i = 0; i < selectedOrder.size(); ++i) {
            // The selected list numbers its rows by position (001, 002, …). Its MAC and the device
            // held by selectedRows() must both match the expected record at that position.
            QCOMPARE(selected()->cellText(i, 0), QString("%1").arg(i + 1, 3, 10, QChar('0')));
            QCOMPARE(selected()->cellText(i, 3).toStdString(), mac(selectedOrder[i]));
            const auto found = m_window->selectedRows().device(i);
            QVERIFY(found);
            QCOMPARE(found->info.mac(), mac(selectedOrder[i]));
        }
        verifyRowsKeepTheirRecords();
        resetView();
    }

    // A header click after ticking puts the selected list in the new order on screen, each
    // row keeping its preview and status.
    void sortingReordersTheSelectedListKeepingResults() {
        clickRow(1);
        clickRow(5);
        tandrel::SelectedRows& rows = m_window->selectedRows();
        // Index 0 is camera 1 and index 1 is camera 5, since both were ticked in discovery order.
        rows.setPreview(0, tandrel::UiText::verbatim("p1"));
        rows.setStatus(1, tandrel::RowStatus::failed(tandrel::UiText::verbatim("s5")));
        clickHeader(2);
        clickHeader(2);  // IP descending: row 5 before row 1
        // After the sort, camera 5 comes first and carries its status "s5" in column 7, while
        // camera 1 moves to index 1 with its preview "p1" in column 6.
        QCOMPARE(selected()->cellText(0, 3).toStdString(), mac(5));
        QCOMPARE(selected()->cellText(1, 3).toStdString(), mac(1));
        QCOMPARE(selected()->cellText(0, 7), QString("s5"));
        QCOMPARE(selected()->cellText(1, 6), QString("p1"));
        resetView();
    }

    void headerClickSortsNumbersAndAddressesByValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("IP descending") << "" << 2 << 2 << range(kCameras - 1, 0, -1);
        QTest::newRow("number descending") << "" << 0 << 2 << range(kCameras - 1, 0, -1);
        // Ties keep discovery order: cameras 1, 4 and 9 all have port 80.
        QTest::newRow("http port ascending, ties in discovery order")
            << "" << 4 << 1 << QList<int>{1, 4, 9, 6, 11, 3, 10, 5, 0, 7, 2, 8};
        QTest::newRow("http port descending, ties in discovery order")
            << "" << 4 << 2 << QList<int>{8, 2, 0, 7, 5, 10, 3, 11, 6, 1, 4, 9};
        QTest::newRow("serial descending")
            << "" << 8 << 2
            << (QList<int>{kOddSerialCamera} + QList<int>{11, 10, 9, 8, 6, 5, 4, 3, 2, 1, 0});
        QTest::newRow("model, digits by value, within a filter")
            << "IPC-B" << 1 << 1 << QList<int>{1, 7, 10, 0, 3, 6, 9};
    }

    void headerClickSortsNumbersAndAddressesByValue() {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QList<int>, order);
        filter()->setText(text);
        for (int i = 0; i < clicks; ++i) clickHeader(column);
        // The clicked column must become the sort column the view reports.
        QCOMPARE(devices()->sortColumn(), column);
        QCOMPARE(devices()->shownRows(), order);
        verifyRowsKeepTheirRecords();
        resetView();
    }

    // A sorted and filtered view stays so through the next search: rows take their places as
    // they arrive.
    void newSearchKeepsTheViewsOrderAndFilter() {
        clickHeader(2);
        clickHeader(2);
        // IP descending together with "V6" shows 11 down to 6. After a new search, the rows that
        // arrive must fall back into this view.
        filter()->setText("V6");
        QSignalSpy finished(m_window.get(), &CTandrelDlg::searchFinished);
        QTest::mouseClick(control<QPushButton>(ids::kSearchButton), Qt::LeftButton);
        QVERIFY(finished.wait(kSearchTimeoutMs));
        QCOMPARE(devices()->rowCount(), kCameras);
        QCOMPARE(devices()->shownRows(), range(11, 6, -1));
        QCOMPARE(status()->text(), QString("状态：获取完成，共 12 台设备，显示 6 台"));
        verifyRowsKeepTheirRecords();
        resetView();
    }

    void filterBoxKeys() {
        QCOMPARE(filter()->placeholderText(), QString("筛选"));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        devices()->setFocus();
        // Sent to the window while the device list has focus, Ctrl+F must move the focus to the
        // filter box.
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(filter()->hasFocus());
        QTest::keyClicks(filter(), "b2");
        // The filter ignores case: "b2" shows the three IPC-B2 cameras.
        QCOMPARE(devices()->shownRowCount(), 3);
        // Escape empties the box and leaves the window open, even a second time.
        QTest::keyClick(filter(), Qt::Key_Escape);
        QCOMPARE(filter()->text(), QString());
        QCOMPARE(devices()->shownRowCount(), kCameras);
        // This Escape reaches an already empty box; the window must still be visible after it.
        QTest::keyClick(filter(), Qt::Key_Escape);
        QVERIFY(m_window->isVisible());
        resetView();
    }

    // Export writes every row in the order on screen (rows the filter hides last), and the
    // file reads back equal to the list: CSV under the shown headers, JSON under the columns'
    // stable keys with each selected row's outcome; a cell with a comma, a quote and a line
    // break survives.
    void exportReadsBackEqual_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("name");
        const int devices = static_cast<int>(CTandrelDlg::ExportedList::Devices);
        const int selectedList = static_cast<int>(CTandrelDlg::ExportedList::Selected);
        QTest::newRow("device list, CSV") << devices << "设备.csv";
        QTest::newRow("device list, JSON") << devices << "devices.json";
        // Upper- and mixed-case extensions, as well as a non-ASCII file name, must still pick the
        // right format.
        QTest::newRow("selected list, CSV") << selectedList << "selected.CSV";
        QTest::newRow("selected list, JSON") << selectedList << "selected.Json";
    }

    void exportReadsBackEqual() {
        QFETCH(int, list);
        QFETCH(QString, name);
        const auto which = static_cast<CTandrelDlg::ExportedList>(list);
        const bool deviceList = which == CTandrelDlg::ExportedList::Devices;
        const bool json = name.endsWith("json", Qt::CaseInsensitive);
        // Ticked in discovery order, camera 4 is at index 0 and gets the preview and the failed
        // status with a comma, a quote and a line break, while camera 9 succeeds.
        clickRow(kAwkwardCamera);
        clickRow(9);
        tandrel::SelectedRows& rows = m_window->selectedRows();
        rows.setPreview(0, tandrel::UiText::verbatim("192.168.1.20"));
        rows.setStatus(
            0, tandrel::RowStatus::failed(tandrel::UiText::verbatim("失败,\"原因\"\n未知")));
        rows.setStatus(1, tandrel::RowStatus::succeeded(tandrel::UiText::verbatim("成功")));
        // "IPC" hides cameras 2, 5, 8 and 11 (the 枪机 model) and camera 4, whose model lacks "IPC".
        // Sorting by IP descending then gives the device-list order 10, 9, 7, 6, 3, 1, 0, followed
        // by the hidden 2, 4, 5, 8, 11.
        filter()->setText("IPC");
        clickHeader(2);
        clickHeader(2);

        // Records in screen order: IP descending among the shown rows, then the hidden ones;
        // the selected list follows the sort with its results.
        const QList<int> order = deviceList ? QList<int>{10, 9, 7, 6, 3, 1, 0, 2, 4, 5, 8, 11}
                                            : QList<int>{9, kAwkwardCamera};
        const auto& columns =
            deviceList ? tandrel::deviceListColumns(false) : tandrel::selectedListColumns();
        const tandrel::TextRenderer render = [](const tandrel::UiText& t) {
            return tandrel::sourceText(t);
        };
        Lines expected{json ? keysOf(columns) : tandrel::columnHeaders(columns, render)};
        // Given in the sorted selected order (9, then 4): camera 9 has no preview and succeeded,
        // while camera 4 carries the preview and the failure.
        const tandrel::UiText previews[] = {{}, tandrel::UiText::verbatim("192.168.1.20")};
        const tandrel::RowStatus statuses[] = {
            tandrel::RowStatus::succeeded(tandrel::UiText::verbatim("成功")),
            tandrel::RowStatus::failed(tandrel::UiText::verbatim("失败,\"原因\"\n未知"))};
        for (int i = 0; i < order.size(); ++i) {
            const tandrel::FoundDevice device{record(order[i]), {}, 0};
            // The row number is the record index in the device list but the position in the
            // selected list, matching how each list numbers its rows.
            const tandrel::ListRow row{deviceList ? order[i] : i, &device,
                                       deviceList ? nullptr : &previews[i],
                                       deviceList ? nullptr : &statuses[i]};
            auto& cells = expected.emplace_back();
            for (const auto& column : columns)
                cells.push_back(tandrel::cellText(column, row, render));
        }
        // The device list must already be in this order before it is exported, so the export is
        // compared against the screen.
        if (deviceList) QCOMPARE(devices()->allRows(), order);

        const QString path = m_dir.filePath(name);
        QVERIFY(m_window->exportList(which, path));
        const QByteArray text = readAll(path);
        if (json) {
            QCOMPARE(jsonLines(text, expected[0]), expected);
            const Json::Value doc = parseJson(text);
            if (!deviceList) {
                // Only the selected list carries an outcome: true for camera 9's success and false
                // for camera 4's failure.
                QCOMPARE(doc[0]["ok"].asBool(), true);
                QCOMPARE(doc[1]["ok"].asBool(), false);
            } else {
                QVERIFY(!doc[0].isMember("ok"));
            }
        } else {
            // A CSV export starts with the UTF-8 byte order mark, before the separated cells.
            QVERIFY(text.startsWith("\xEF\xBB\xBF"));
            QCOMPARE(readSeparated(text.toStdString()), expected);
        }
        resetView();
    }

    void exportButtonTakesTheChosenTypeAndReportsFailures_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filterChosen");
        QTest::addColumn<QString>("written");  // the file that must hold the list, or empty
        QTest::addColumn<QString>("message");  // the start of the box shown, or empty
        QTest::newRow("no extension, JSON chosen") << "list"
                                                   << "JSON (*.json)"
                                                   << "list.json"
                                                   << "";
        QTest::newRow("no extension, CSV chosen") << "list"
                                                  << "CSV (*.csv)"
                                                  << "list.csv"
                                                  << "";
        QTest::newRow("extension wins over the chosen type") << "list.csv"
                                                             << "JSON (*.json)"
                                                             << "list.csv"
                                                             << "";
        QTest::newRow("unknown extension") << "list.txt"
                                           << "CSV (*.csv)"
                                           << ""
                                           << "无法识别的文件类型";
        QTest::newRow("folder missing") << "missing/list.csv"
                                        << "CSV (*.csv)"
                                        << ""
                                        << "无法写入文件";
        // An empty answer from the chooser stands for a cancelled dialog: nothing is written and
        // no box is shown.
        QTest::newRow("cancelled") << ""
                                   << "CSV (*.csv)"
                                   << ""
                                   << "";
    }

    void exportButtonTakesTheChosenTypeAndReportsFailures() {
        QFETCH(QString, chosen);
        QFETCH(QString, filterChosen);
        QFETCH(QString, written);
        QFETCH(QString, message);
        // Each row gets a fresh directory, so entryList sees only the file this row wrote.
        QTemporaryDir dir;
        QStringList titles;
        QStringList offered;
        // Replaces the save dialog. The replacement records the title and the offered filters,
        // reports the row's filter as chosen, and returns a path inside the directory, or an empty
        // path when the row cancels.
        m_window->setSaveFileChooser(
            [&](QWidget*, const QString& title, const QString& filters, QString& chosenFilter) {
                titles << title;
                offered << filters;
                chosenFilter = filterChosen;
                return chosen.isEmpty() ? QString() : dir.filePath(chosen);
            });
        auto* button = control<QPushButton>(ids::kExport);
        QCOMPARE(button->text(), QString("导出…"));
        QVERIFY(button->menu());
        const QList<QAction*> actions = button->menu()->actions();
        QCOMPARE(actions.size(), 2);
        {
            // Collects the texts of the message boxes shown while the export runs; the scope ends
            // the collecting before the files are checked.
            ModalAnswerer answerer;
            actions[0]->trigger();  // the device list
            QCOMPARE(titles.size(), 1);
            QCOMPARE(offered, QStringList{"CSV (*.csv);;JSON (*.json)"});
            if (message.isEmpty()) {
                QCOMPARE(answerer.texts, QStringList());
            } else {
                QCOMPARE(answerer.texts.size(), 1);
                QVERIFY2(answerer.texts[0].startsWith(message), qPrintable(answerer.texts[0]));
            }
        }
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Exactly the expected file, or no file at all, must exist.
        QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
        if (!written.isEmpty()) {
            const QByteArray text = readAll(dir.filePath(written));
            if (written.endsWith(".json")) {
                const Lines shown = shownLines(devices());
                Lines lines = jsonLines(text, keysOf(tandrel::deviceListColumns(false)));
                QVERIFY(!lines.empty());
                // The file holds keys where the screen shows headers; every data row must still
                // match the screen.
                lines[0] = shown[0];  // keys in the file, headers on screen
                QCOMPARE(lines, shown);
            } else {
                QCOMPARE(readSeparated(text.toStdString()), shownLines(devices()));
            }
        }
        // Puts the window's own save dialog back for the tests that follow.
        m_window->setSaveFileChooser({});
    }

    // Ctrl+C copies the highlighted rows, in screen order, with the header, tab-separated.
    void copyPutsTheHighlightedRowsOnTheClipboard() {
        // Ticks cameras 0, 4 and 6, which become rows 0, 1 and 2 of the selected list.
        for (int row : {0, kAwkwardCamera, 6}) clickRow(row);
        selected()->setFocus();
        selected()->clearSelection();
        // Highlights rows 2 and then 1. The copy must still come out in screen order: the header,
        // then all[2] and all[3], since all[0] is the header.
        selected()->selectionModel()->select(
            selected()->model()->index(2, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selected()->selectionModel()->select(
            selected()->model()->index(1, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Clearing the clipboard first means a text left from earlier cannot pass the check.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(selected(), Qt::Key_C, Qt::ControlModifier);
        const Lines all = shownLines(selected());
        QCOMPARE(readSeparated(QGuiApplication::clipboard()->text().toStdString(), '\t'),
                 (Lines{all[0], all[2], all[3]}));

        // The device list, sorted: the highlighted row with the header.
        clickHeader(2);
        clickHeader(2);
        devices()->setFocus();
        // Row 3 of the sorted view matches devicesAll[4], because the header takes index 0.
        devices()->selectRow(3);
        QTest::keyClick(devices(), Qt::Key_C, Qt::ControlModifier);
        const Lines devicesAll = shownLines(devices());
        QCOMPARE(readSeparated(QGuiApplication::clipboard()->text().toStdString(), '\t'),
                 (Lines{devicesAll[0], devicesAll[4]}));
        resetView();
    }

    // Beyond the minimum size the lists take the extra room; the rest keeps its size and
    // moves with the edges. Back at the minimum, everything is where the template puts it.
    void growingWindowGivesTheListsTheRoom() {
        const QSize minimum = m_window->minimumSize();
        m_window->resize(minimum);
        QTRY_COMPARE(m_window->size(), minimum);
        const QList<int> watched{ids::kDeviceList,   ids::kSelectedList, ids::kTabControl,
                                 ids::kSearchButton, ids::kAdapterCombo, ids::kSelectedCaption,
                                 ids::kExport,       ids::kFilter,       ids::kSelectAll};
        QMap<int, QRect> base;
        for (int id : watched) base[id] = control<QWidget>(id)->geometry();

        m_window->resize(1600, 1000);
        QTRY_COMPARE(m_window->size(), QSize(1600, 1000));
        // The extra height is split between the lists, with the device list taking the larger half
        // when it is odd: tall 301 gives upper 151 and leaves 150 for the selected list.
        const int wide = 1600 - minimum.width();
        const int tall = 1000 - minimum.height();
        const int upper = tall - tall / 2;
        auto now = [&](int id) { return control<QWidget>(id)->geometry(); };
        // The device list grows by the full width and the upper half. The selected list moves down
        // by that half and grows to the bottom, and the tab control moves down by all of it.
        QCOMPARE(now(ids::kDeviceList), base[ids::kDeviceList].adjusted(0, 0, wide, upper));
        QCOMPARE(now(ids::kSelectedList), base[ids::kSelectedList].adjusted(0, upper, wide, tall));
        QCOMPARE(now(ids::kTabControl), base[ids::kTabControl].adjusted(0, tall, wide, tall));
        QCOMPARE(now(ids::kSelectedCaption), base[ids::kSelectedCaption].translated(0, upper));
        QCOMPARE(now(ids::kExport), base[ids::kExport].translated(wide, upper));
        for (int id : {ids::kSearchButton, ids::kAdapterCombo, ids::kFilter})
            QCOMPARE(now(id), base[id].translated(wide, 0));
        QCOMPARE(now(ids::kSelectAll), base[ids::kSelectAll]);
        // The pages keep their layout inside the wider tab control.
        auto* tabs = control<TabControl>(ids::kTabControl);
        for (auto tab : {CTandrelDlg::kNetConfigTab, CTandrelDlg::kRemoteUpdateTab,
                         CTandrelDlg::kParamSettingTab})
            QCOMPARE(m_window->page(tab)->geometry(), tabs->rect().adjusted(4, 24, -6, -5));
        QVERIFY(now(ids::kTabControl).bottom() < m_window->height());

        m_window->resize(minimum);
        QTRY_COMPARE(m_window->size(), minimum);
        // Back at the minimum size, every watched control must be exactly where it started.
        for (int id : watched) QCOMPARE(now(id), base[id]);
    }
};

// Builds main() to run every slot of the class in declaration order under one QApplication.
QTEST_MAIN(DeviceListViewTest)
#include "device_list_view_test.moc"
