#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ui_text.h"

#include "core/found_device.h"
#include "core/params/param_table.h"
#include "protocol/device_info.h"
#include "protocol/netlib_result.h"

// The set and query operations of one parameter on one device. They reach the device through
// a ParamConnector, so the field logic runs against a scripted device in tests and against
// NetLib sessions in the tool.
namespace tandrel {

// One logged-in session. Destroying it logs out.
class ParamSession {
  public:
    virtual ~ParamSession() = default;
    // Each returns kNetLibOk on success, as the NetLib calls they stand for; a negative check
    // refuses the record.
    virtual int getParam(std::uint32_t type, std::uint8_t* record, std::size_t size) = 0;
    virtual int checkParam(std::uint32_t type, const std::uint8_t* record) = 0;
    virtual int setParam(std::uint32_t type, const std::uint8_t* record, std::size_t size) = 0;
    virtual int restart() = 0;
};

class ParamConnector {
  public:
    virtual ~ParamConnector() = default;
    // Logs into the device of the record; nullptr when it cannot be reached or refuses.
    virtual std::unique_ptr<ParamSession> login(const FoundDevice& device) = 0;
};

// Logs in with the record's ip, port, netmask (as password) and gateway (as user name) through
// NetLib_Login, and uses NetLib_GetParam / CheckParam / SetParam / Restart / Logout.
ParamConnector& netLibConnector();

struct ParamOutcome {
    UiText text;  // the row's status text
    bool ok = false;
};

// Sets the entry's field to the value of `valueIndex` (-1: nothing chosen): login, read the
// record, change the one field, check it (when the entry asks for it), write it, restart
// after a successful write (when the entry asks for it), logout.
ParamOutcome setParameter(const ParamEntry& entry, const FoundDevice& device, int valueIndex,
                          ParamConnector& connector);

// Reads the entry's record and shows its field through the entry's query mapping.
ParamOutcome queryParameter(const ParamEntry& entry, const FoundDevice& device,
                            ParamConnector& connector);

}  // namespace tandrel
