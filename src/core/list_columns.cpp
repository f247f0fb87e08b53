#include "core/list_columns.h"

#include "core/translatable.h"

#include "core/text_helpers.h"

namespace tandrel {

const DeviceListRow& deviceListHeaders() {
    static const DeviceListRow headers{
        TANDREL_TEXT("tandrel", "序号"),     TANDREL_TEXT("tandrel", "产品型号"),
        TANDREL_TEXT("tandrel", "IP地址"),   TANDREL_TEXT("tandrel", "Mac地址"),
        TANDREL_TEXT("tandrel", "Http端口"), TANDREL_TEXT("tandrel", "服务端口"),
        TANDREL_TEXT("tandrel", "版本号"),   TANDREL_TEXT("tandrel", "版本日期"),
        TANDREL_TEXT("tandrel", "SN号"),     TANDREL_TEXT("tandrel", "云ID")};
    return headers;
}

const SelectedListRow& selectedListHeaders() {
    static const SelectedListRow headers{
        TANDREL_TEXT("tandrel", "序号"),     TANDREL_TEXT("tandrel", "产品型号"),
        TANDREL_TEXT("tandrel", "IP地址"),   TANDREL_TEXT("tandrel", "Mac地址"),
        TANDREL_TEXT("tandrel", "版本号"),   TANDREL_TEXT("tandrel", "版本日期"),
        TANDREL_TEXT("tandrel", "操作预览"), TANDREL_TEXT("tandrel", "状态")};
    return headers;
}

DeviceListRow deviceListRow(const DeviceInfo& device, int index) {
    return {FormatNumber(index + 1, 3),
            device.model(),
            device.ip(),
            device.mac(),
            FormatNumber(device.httpPort(), 0),
            FormatNumber(device.servicePortShown(), 0),
            device.version(),
            device.versionDate(),
            device.serial(),
            device.cloudId()};
}

SelectedListRow selectedListRow(const DeviceInfo& device, int index) {
    return {FormatNumber(index + 1, 3), device.model(),       device.ip(),   device.mac(),
            device.version(),           device.versionDate(), std::string{}, std::string{}};
}

}  // namespace tandrel
