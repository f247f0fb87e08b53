/*
 * DeviceRows holds the selected rows and makeRecord builds filled device records. ScriptedProbe,
 * ScriptedPrompter and RecordingSender each keep a reference to one EventLog, which must outlive
 * them. Busy addresses and conflict answers are fixed at construction, so a test sets the scene,
 * runs an operation, then compares the log and the captured records.
 */
#pragma once

// In-memory stand-ins for the working set, the probe, the prompt and the sender, so the
// network configuration operations can be driven without a window or a network. Every fake
// appends what happens to one shared log, so tests can check the order of probes, prompts
// and sends.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/prompter.h"
#include "core/selected_rows.h"
#include "core/text_helpers.h"
#include "memory_rows.h"
#include "protocol/netlib_result.h"

namespace tandrel::test {

using EventLog = std::vector<std::string>;

// One row per device record; a record that is not findable stands for a row whose record is
// gone.
class DeviceRows : public SelectedRows {
  public:
    // A record that is not findable leaves the row with no device; a findable one is wrapped by
    // foundRecord with an empty adapter.
    void addDevice(const DeviceInfo& record, bool findable = true) {
        m_rows.push_back({findable ? std::optional(foundRecord(record)) : std::nullopt, {}, {}});
    }
    // A record heard by an adapter of its own.
    void addDevice(const FoundDevice& device) { m_rows.push_back({device, {}, {}}); }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    std::optional<FoundDevice> device(int row) const override {
        // Rows are looked up with at(), so an out-of-range row throws std::out_of_range instead of
        // giving an empty result.
        return m_rows.at(static_cast<std::size_t>(row)).device;
    }
    UiText preview(int row) const override {
        return m_rows.at(static_cast<std::size_t>(row)).preview;
    }
    RowStatus status(int row) const override {
        return m_rows.at(static_cast<std::size_t>(row)).status;
    }
    void setPreview(int row, const UiText& preview) override {
        m_rows.at(static_cast<std::size_t>(row)).preview = preview;
    }
    void setStatus(int row, const RowStatus& status) override {
        m_rows.at(static_cast<std::size_t>(row)).status = status;
    }
    std::vector<std::string> previews() const { return previewTexts(*this); }
    std::vector<std::string> statuses() const { return statusTexts(*this); }
    std::vector<StatusKind> kinds() const { return statusKinds(*this); }

  private:
    struct Row {
        std::optional<FoundDevice> device;
        UiText preview;
        RowStatus status;
    };
    std::vector<Row> m_rows;
};

inline DeviceInfo makeRecord(const std::string& ip, const std::string& mac,
                             const std::string& serial = "OLD-SERIAL-0001") {
    DeviceInfo record;
    // Byte i gets 0xA0 plus i modulo 7, so byte 9 holds 0xA2; the named fields set below then
    // overwrite their own parts.
    for (std::size_t i = 0; i < record.bytes().size(); ++i)
        record.bytes()[i] = static_cast<std::uint8_t>(0xA0 + i % 7);  // no accidental zeros
    record.setText(DeviceInfo::kIp, ip);
    record.setText(DeviceInfo::kMac, mac);
    record.setText(DeviceInfo::kGateway, "10.0.0.254");
    record.setText(DeviceInfo::kNetmask, "255.0.0.0");
    record.setText(DeviceInfo::kSerial, serial);
    record.setDhcp(0);
    return record;
}

// The result of TextToIp is ignored, so the value starts at 0 and keeps whatever TextToIp leaves
// when it rejects the text.
inline std::uint32_t ip(const std::string& text) {
    std::uint32_t value = 0;
    TextToIp(text, value);
    return value;
}

class ScriptedProbe : public AddressProbe {
  public:
    ScriptedProbe(EventLog& log, std::set<std::string> inUse)
        : m_log(log), m_inUse(std::move(inUse)) {}
    void clearCache() override { m_log.push_back("clear"); }
    // Each check is logged before it is answered. The answer is whether the address's dotted text
    // was in the set given at construction, so tests name busy addresses as strings.
    bool inUse(std::uint32_t address) override {
        m_log.push_back("probe " + IpToText(address));
        return m_inUse.count(IpToText(address)) > 0;
    }
    // Look-ahead requests are only collected, never logged, and they never change what inUse
    // answers.
    void probeAhead(const std::vector<std::uint32_t>& addresses) override {
        for (const std::uint32_t address : addresses) probedAhead.push_back(IpToText(address));
    }
    std::vector<std::string> probedAhead;  // kept apart from the log: it changes no decision

  private:
    EventLog& m_log;
    std::set<std::string> m_inUse;
};

class ScriptedPrompter : public Prompter {
  public:
    struct Answer {
        bool yes;
        bool remember;
    };
    explicit ScriptedPrompter(EventLog& log, std::deque<Answer> answers = {})
        : m_log(log), m_answers(std::move(answers)) {}
    // Every confirmation is answered yes after its source-language text is logged.
    bool confirm(const UiText& text, bool) override {
        m_log.push_back("confirm " + sourceText(text));
        return true;
    }
    bool askIpConflict(const std::string& oldIp, const std::string& newIp,
                       bool& remember) override {
        m_log.push_back("ask " + oldIp + " -> " + newIp);
        // Each conflict prompt uses up the next scripted answer. Running out throws, so a test
        // fails when an operation asks more often than scripted.
        if (m_answers.empty()) throw std::logic_error("unexpected conflict prompt");
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        remember = answer.remember;
        return answer.yes;
    }
    void message(const UiText& text) override {
        // Only the word goes to the log and the text goes to messages, so checks on order do not
        // depend on wording.
        m_log.push_back("message");
        messages.push_back(sourceText(text));
    }
    std::vector<std::string> messages;

  private:
    EventLog& m_log;
    std::deque<Answer> m_answers;
};

class RecordingSender : public RecordSender {
  public:
    explicit RecordingSender(EventLog& log) : m_log(log) {}
    // Each request is logged by the record's IP; the adapter and record are kept in parallel
    // vectors.
    SetNetworkAnswer setNetwork(const std::string& adapter, const DeviceInfo& record) override {
        m_log.push_back("send " + record.ip());
        adapters.push_back(adapter);
        records.push_back(record);
        if (answers.empty()) return SetNetworkAnswer::Acknowledged;
        const SetNetworkAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Commands always report kNetLibOk and append to the same adapters and records lists as
    // setNetwork, so both kinds of call are interleaved there.
    int command(const std::string& adapter, std::uint32_t cmd, const DeviceInfo& record) override {
        m_log.push_back("command " + std::to_string(cmd) + " " + record.serial());
        adapters.push_back(adapter);
        records.push_back(record);
        return kNetLibOk;
    }
    std::vector<std::string> adapters;
    std::vector<DeviceInfo> records;
    // The devices' answers to the next set-network requests; acknowledged once used up.
    std::deque<SetNetworkAnswer> answers;

  private:
    EventLog& m_log;
};

}  // namespace tandrel::test
