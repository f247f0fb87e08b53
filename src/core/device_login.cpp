#include "core/device_login.h"

namespace tandrel {

ClientHandlePtr loginToDevice(const DeviceInfo& device) {
    return NetLib_Login(device.rawText(DeviceInfo::kIp), device.port(),
                        device.rawText(DeviceInfo::kNetmask), device.rawText(DeviceInfo::kGateway));
}

}  // namespace tandrel
