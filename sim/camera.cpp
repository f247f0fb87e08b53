#include "camera.h"
#include "param_defaults.h"

#include <cstdio>

namespace tandrel::sim {

Camera makeCamera(int index, std::uint16_t servicePort) {
    Camera camera;
    char text[64];
    std::snprintf(text, sizeof text, "127.0.%d.%d", 1 + index / 250, 1 + index % 250);
    camera.address = text;
    DeviceInfo& r = camera.record;
    r.setPort(servicePort);
    r.setAltServicePort(0);
    r.setHttpPort(80);
    r.setRawText(DeviceInfo::kGateway, "admin");
    r.setRawText(DeviceInfo::kNetmask, "");
    r.setRawText(DeviceInfo::kIp, camera.address);
    std::snprintf(text, sizeof text, "00:12:31:%02X:%02X:%02X", (index >> 16) & 0xFF,
                  (index >> 8) & 0xFF, (index + 1) & 0xFF);
    r.setRawText(DeviceInfo::kMac, text);
    std::snprintf(text, sizeof text, "CLD%06d", index + 1);
    r.setRawText(DeviceInfo::kCloudId, text);
    r.setRawText(DeviceInfo::kVersion, "V5.2.1.20240611");
    r.setRawText(DeviceInfo::kModel, "IPC-M520");
    std::snprintf(text, sizeof text, "SN%06d", index + 1);
    r.setRawText(DeviceInfo::kSerial, text);
    r.setRawText(DeviceInfo::kVersionDate, "2024-06-11");
    camera.params = defaultParamRecords();
    return camera;
}

}  // namespace tandrel::sim
