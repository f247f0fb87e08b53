/*
 * Defines every list column once as a table entry: a stable key, a header text id, a width share,
 * a sort kind, a filter flag, a text source and, for record columns, a function that reads the
 * text from the row's device. The column lists are built once in function-local statics and
 * returned by reference, so the pointers columnByKey returns stay valid for the program's life.
 * cellText dispatches on the column's source and renders preview and status through the caller's
 * renderer.
 */
#include "core/list_columns.h"

#include "core/text_helpers.h"
#include "core/translatable.h"

namespace tandrel {
namespace {

// The record text functions dereference row.device without checking; cellText calls them only when
// device is set.
const DeviceInfo& info(const ListRow& row) {
    return row.device->info;
}

std::string indexText(const ListRow& row) {
    return FormatNumber(row.index + 1, 3);
}
std::string modelText(const ListRow& row) {
    return info(row).model();
}
std::string ipText(const ListRow& row) {
    return info(row).ip();
}
std::string macText(const ListRow& row) {
    return info(row).mac();
}
std::string httpPortText(const ListRow& row) {
    return FormatNumber(info(row).httpPort(), 0);
}
std::string servicePortText(const ListRow& row) {
    return FormatNumber(info(row).servicePortShown(), 0);
}
std::string versionText(const ListRow& row) {
    return info(row).version();
}
std::string versionDateText(const ListRow& row) {
    return info(row).versionDate();
}
std::string serialText(const ListRow& row) {
    return info(row).serial();
}
std::string cloudIdText(const ListRow& row) {
    return info(row).cloudId();
}
std::string adapterText(const ListRow& row) {
    return adapterLabel(row.device->adapter);
}

using S = SortKind;
using C = CellSource;
const ListColumn kIndex{"index",  TANDREL_TEXT("tandrel", "序号"), 60, S::Number, false, C::Record,
                        indexText};
const ListColumn kModel{
    "model", TANDREL_TEXT("tandrel", "产品型号"), 130, S::Text, true, C::Record, modelText};
const ListColumn kIp{"ip",  TANDREL_TEXT("tandrel", "IP地址"), 120, S::Address, true, C::Record,
                     ipText};
const ListColumn kMac{"mac",  TANDREL_TEXT("tandrel", "Mac地址"), 140, S::Text, true, C::Record,
                      macText};
const ListColumn kHttpPort{
    "http_port", TANDREL_TEXT("tandrel", "Http端口"), 70, S::Number, false, C::Record,
    httpPortText};
const ListColumn kServicePort{
    "service_port", TANDREL_TEXT("tandrel", "服务端口"), 70, S::Number, false, C::Record,
    servicePortText};
const ListColumn kVersion{
    "version", TANDREL_TEXT("tandrel", "版本号"), 160, S::Text, true, C::Record, versionText};
const ListColumn kVersionDate{
    "version_date", TANDREL_TEXT("tandrel", "版本日期"), 90, S::Text, false, C::Record,
    versionDateText};
const ListColumn kSerial{"serial",  TANDREL_TEXT("tandrel", "SN号"), 120, S::Text, true, C::Record,
                         serialText};
const ListColumn kCloudId{
    "cloud_id", TANDREL_TEXT("tandrel", "云ID"), 100, S::Text, false, C::Record, cloudIdText};
const ListColumn kAdapter{
    "adapter", TANDREL_TEXT("tandrel", "网卡"), 120, S::Text, false, C::Record, adapterText};
// Preview and status columns have no record function; their text comes from the row's preview or
// status instead.
const ListColumn kPreview{
    "preview", TANDREL_TEXT("tandrel", "操作预览"), 180, S::Text, false, C::Preview, nullptr};
const ListColumn kStatus{"status", TANDREL_TEXT("tandrel", "状态"), 180, S::Text, false, C::Status,
                         nullptr};

}  // namespace

const std::vector<ListColumn>& deviceListColumns(bool withAdapter) {
    static const std::vector<ListColumn> plain{kIndex,    kModel,       kIp,      kMac,
                                               kHttpPort, kServicePort, kVersion, kVersionDate,
                                               kSerial,   kCloudId};
    // Built from plain, so the adapter variant differs only by the trailing adapter column.
    static const std::vector<ListColumn> all = [] {
        std::vector<ListColumn> columns = plain;
        columns.push_back(kAdapter);
        return columns;
    }();
    return withAdapter ? all : plain;
}

const std::vector<ListColumn>& selectedListColumns() {
    static const std::vector<ListColumn> columns{
        {kIndex.key, kIndex.header, 60, S::Number, false, C::Record, indexText},
        kModel,
        kIp,
        kMac,
        kVersion,
        kVersionDate,
        kPreview,
        kStatus};
    return columns;
}

const std::vector<ListColumn>& jsonRowColumns() {
    static const std::vector<ListColumn> columns = [] {
        // Starts from the device list with the adapter, so JSON rows carry the adapter column
        // whatever the adapter choice.
        std::vector<ListColumn> all = deviceListColumns(true);
        all.push_back(kPreview);
        all.push_back(kStatus);
        return all;
    }();
    return columns;
}

const ListColumn* columnByKey(std::string_view key) {
    // Searches the JSON column list, which holds every key of both lists, so a key from any list
    // resolves; the first match wins.
    for (const ListColumn& column : jsonRowColumns())
        if (column.key == key) return &column;
    return nullptr;
}

std::string cellText(const ListColumn& column, const ListRow& row, const TextRenderer& render) {
    switch (column.source) {
        case CellSource::Record:
            // A record column with no device or no text function gives an empty cell rather than
            // failing.
            return row.device && column.recordText ? column.recordText(row) : std::string();
        case CellSource::Preview:
            return row.preview ? render(*row.preview) : std::string();
        case CellSource::Status:
            // Empty when the row has no status; otherwise only the status's text is rendered.
            return row.status ? render(row.status->text) : std::string();
    }
    return {};
}

std::vector<std::string> columnHeaders(const std::vector<ListColumn>& columns,
                                       const TextRenderer& render) {
    std::vector<std::string> headers;
    // Each header id is wrapped into a UiText and rendered, in the columns' order.
    for (const ListColumn& column : columns) headers.push_back(render(UiText(column.header)));
    return headers;
}

}  // namespace tandrel
