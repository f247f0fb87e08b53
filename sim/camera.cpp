/*
 * Builds one simulated camera whose addresses and identifiers all derive from its index. The
 * gateway and netmask slots carry the login user name and password that the control session
 * checks.
 */
#include "camera.h"
#include "param_defaults.h"

#include <cstdio>

namespace tandrel::sim {

Camera makeCamera(int index, std::uint16_t servicePort) {
    Camera camera;
    char text[64];
    std::snprintf(text, sizeof text, "127.0.%d.%d", 1 + index / 250, 1 + index % 250);
    camera.address = text;
    CameraRecord& r = camera.record;
    r.setPort(servicePort);
    r.setAltServicePort(0);
    r.setHttpPort(80);
    r.setRawText(CameraRecord::kGateway, "admin");
    r.setRawText(CameraRecord::kNetmask, "");
    r.setRawText(CameraRecord::kIp, camera.address);
    std::snprintf(text, sizeof text, "00:12:31:%02X:%02X:%02X", (index >> 16) & 0xFF,
                  (index >> 8) & 0xFF, (index + 1) & 0xFF);
    r.setRawText(CameraRecord::kMac, text);
    std::snprintf(text, sizeof text, "CLD%06d", index + 1);
    r.setRawText(CameraRecord::kCloudId, text);
    r.setRawText(CameraRecord::kVersion, "V5.2.1.20240611");
    r.setRawText(CameraRecord::kModel, "IPC-M520");
    std::snprintf(text, sizeof text, "SN%06d", index + 1);
    r.setRawText(CameraRecord::kSerial, text);
    r.setRawText(CameraRecord::kVersionDate, "2024-06-11");
    camera.params = defaultParamRecords();
    return camera;
}

}  // namespace tandrel::sim
