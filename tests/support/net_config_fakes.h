#pragma once

// In-memory stand-ins for the working set, the probe, the prompt and the sender, so the
// network configuration operations can be driven without a window or a network. Every fake
// appends what happens to one shared log, so tests can check the order of probes, prompts
// and sends.

#include <array>
#include <cstdint>
#include <deque>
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

class DeviceRows : public SelectedRows {
  public:
    // One row per device; column 2 from the record's ip, column 3 from its mac.
    void addDevice(const DeviceInfo& record, bool findable = true) {
        std::array<std::string, 8> cells{};
        cells[kColumnIp] = record.ip();
        cells[kColumnMac] = record.mac();
        m_cells.push_back(cells);
        m_records.push_back(record);
        m_findable.push_back(findable);
    }
    int rowCount() const override { return static_cast<int>(m_cells.size()); }
    std::string cellText(int row, int column) const override {
        return m_cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    void setCellText(int row, int column, const std::string& text) override {
        m_cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    }
    bool findSelectedDevice(int row, DeviceInfo& out) const override {
        if (!m_findable.at(static_cast<std::size_t>(row))) return false;
        out = m_records.at(static_cast<std::size_t>(row));
        return true;
    }
    std::vector<std::string> column(int column) const { return columnTexts(*this, column); }

  private:
    std::vector<std::array<std::string, 8>> m_cells;
    std::vector<DeviceInfo> m_records;
    std::vector<bool> m_findable;
};

inline DeviceInfo makeRecord(const std::string& ip, const std::string& mac,
                             const std::string& serial = "OLD-SERIAL-0001") {
    DeviceInfo record;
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
    bool inUse(std::uint32_t address) override {
        m_log.push_back("probe " + IpToText(address));
        return m_inUse.count(IpToText(address)) > 0;
    }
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
    bool confirm(const std::string& text, bool) override {
        m_log.push_back("confirm " + text);
        return true;
    }
    bool askIpConflict(const std::string& oldIp, const std::string& newIp,
                       bool& remember) override {
        m_log.push_back("ask " + oldIp + " -> " + newIp);
        if (m_answers.empty()) throw std::logic_error("unexpected conflict prompt");
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        remember = answer.remember;
        return answer.yes;
    }
    void message(const std::string& text) override {
        m_log.push_back("message");
        messages.push_back(text);
    }
    std::vector<std::string> messages;

  private:
    EventLog& m_log;
    std::deque<Answer> m_answers;
};

class RecordingSender : public RecordSender {
  public:
    explicit RecordingSender(EventLog& log) : m_log(log) {}
    int setNetwork(const std::string& adapter, const DeviceInfo& record) override {
        m_log.push_back("send " + record.ip());
        adapters.push_back(adapter);
        records.push_back(record);
        return kNetLibFailed;  // as if no device answered: the operations must not care
    }
    int command(const std::string& adapter, std::uint32_t cmd, const DeviceInfo& record) override {
        m_log.push_back("command " + std::to_string(cmd) + " " + record.serial());
        adapters.push_back(adapter);
        records.push_back(record);
        return kNetLibOk;
    }
    std::vector<std::string> adapters;
    std::vector<DeviceInfo> records;

  private:
    EventLog& m_log;
};

}  // namespace tandrel::test
