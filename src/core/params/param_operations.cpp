/*
 * Sets or queries one parameter field on one device over a session obtained from a ParamConnector.
 * The NetLib connector logs in through loginToDevice and wraps the handle in a session whose
 * destructor logs out, so each operation logs out on whichever return it takes. A set reads the
 * whole record, changes one field, optionally checks it, writes it and optionally restarts; a
 * query reads the record and maps the field to a table text.
 */
#include "core/params/param_operations.h"

#include <vector>

#include "core/device_login.h"
#include "core/status_texts.h"
#include "protocol/netlib_tcp.h"

namespace tandrel {

namespace {

class NetLibSession final : public ParamSession {
  public:
    explicit NetLibSession(ClientHandlePtr handle) : m_handle(std::move(handle)) {}
    // The handle is handed over to the logout, so once a session is destroyed its handle is no
    // longer held.
    ~NetLibSession() override { NetLib_Logout(std::move(m_handle)); }
    NetLibSession(const NetLibSession&) = delete;
    NetLibSession& operator=(const NetLibSession&) = delete;

    int getParam(std::uint32_t type, std::uint8_t* record, std::size_t size) override {
        return NetLib_GetParam(m_handle.get(), type, record, size);
    }
    int checkParam(std::uint32_t type, const std::uint8_t* record) override {
        return NetLib_CheckParam(m_handle.get(), type, record);
    }
    int setParam(std::uint32_t type, const std::uint8_t* record, std::size_t size) override {
        return NetLib_SetParam(m_handle.get(), type, record, size);
    }
    int restart() override { return NetLib_Restart(m_handle.get()); }

  private:
    ClientHandlePtr m_handle;
};

class NetLibConnector final : public ParamConnector {
  public:
    // No handle yields nullptr, which the operations report as cannot connect.
    std::unique_ptr<ParamSession> login(const FoundDevice& device) override {
        ClientHandlePtr handle = loginToDevice(device);
        if (!handle) return nullptr;
        return std::make_unique<NetLibSession>(std::move(handle));
    }
};

ParamOutcome failed(const char* text) {
    return {text, false};
}

}  // namespace

ParamConnector& netLibConnector() {
    // A single stateless connector, created on first use and shared by every caller.
    static NetLibConnector connector;
    return connector;
}

ParamOutcome setParameter(const ParamEntry& entry, const FoundDevice& device, int valueIndex,
                          ParamConnector& connector) {
    // The value is resolved before login, so an unusable or -1 choice costs no connection.
    const std::optional<std::uint32_t> value = setValueFor(entry, valueIndex);
    if (!value) return failed(kStatusFailed);

    std::unique_ptr<ParamSession> session = connector.login(device);
    if (!session) return failed(kStatusCannotConnect);

    // The whole record is read first, so the write sends every other field back as the device had
    // it.
    std::vector<std::uint8_t> record(entry.size, 0);
    if (session->getParam(entry.type, record.data(), record.size()) != kNetLibOk) {
        return failed(kStatusUnknownCause);
    }
    writeParamField(entry, record, *value);
    // Only a negative check result refuses the record; any other value goes on to the write.
    if (entry.checkBeforeWrite && session->checkParam(entry.type, record.data()) < 0) {
        return failed(kStatusUnknownCause);
    }
    if (session->setParam(entry.type, record.data(), record.size()) != kNetLibOk) {
        return failed(kStatusUnknownCause);
    }
    // The restart's result is ignored; success rests on the write alone.
    if (entry.restartAfterWrite) session->restart();
    return {kStatusSuccess, true};
}

ParamOutcome queryParameter(const ParamEntry& entry, const FoundDevice& device,
                            ParamConnector& connector) {
    std::unique_ptr<ParamSession> session = connector.login(device);
    if (!session) return failed(kStatusCannotConnect);

    std::vector<std::uint8_t> record(entry.size, 0);
    if (session->getParam(entry.type, record.data(), record.size()) != kNetLibOk) {
        return failed(kStatusUnknownCause);
    }
    // A field value with no query text fails as an unknown cause.
    const std::optional<std::string_view> text = queryTextFor(entry, readParamField(entry, record));
    if (!text) return failed(kStatusUnknownCause);
    // The value's name is one of the parameter table's own texts.
    return {UiText(kVerbatimPattern, {TextArg::text(*text)}), true};
}

}  // namespace tandrel
