#include "core/list_columns.h"

#include "core/text_helpers.h"

namespace tandrel {

const DeviceListRow& deviceListHeaders() {
    static const DeviceListRow headers{"序号",     "产品型号", "IP地址",   "Mac地址", "Http端口",
                                       "服务端口", "版本号",   "版本日期", "SN号",    "云ID"};
    return headers;
}

const SelectedListRow& selectedListHeaders() {
    static const SelectedListRow headers{"序号",   "产品型号", "IP地址",   "Mac地址",
                                         "版本号", "版本日期", "操作预览", "状态"};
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
