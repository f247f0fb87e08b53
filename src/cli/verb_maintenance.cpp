#include <chrono>
#include <memory>
#include <mutex>

#include "cli_output.h"
#include "core/maintenance/config_transfer.h"
#include "core/maintenance/one_shot_commands.h"
#include "core/maintenance/page_files.h"
#include "core/maintenance/upgrade_runner.h"
#include "verbs.h"

// The maintenance page's functions as CLI verbs: the five one-shot commands, the firmware
// upgrade, configuration import and verify, and the MD5 digest of a file.
namespace tandrel::cli {
namespace {

// Serialises the upgrade workers' calls into the CLI's working set.
class LockedRows : public SelectedRows {
  public:
    explicit LockedRows(SelectedRows& rows) : m_rows(rows) {}
    int rowCount() const override {
        std::lock_guard lock(m_mutex);
        return m_rows.rowCount();
    }
    std::string cellText(int row, int column) const override {
        std::lock_guard lock(m_mutex);
        return m_rows.cellText(row, column);
    }
    void setCellText(int row, int column, const std::string& text) override {
        std::lock_guard lock(m_mutex);
        m_rows.setCellText(row, column, text);
    }
    bool findSelectedDevice(int row, DeviceInfo& out) const override {
        std::lock_guard lock(m_mutex);
        return m_rows.findSelectedDevice(row, out);
    }

  private:
    SelectedRows& m_rows;
    mutable std::mutex m_mutex;
};

// 0 when every row ended with the verb's success text, 1 otherwise.
int statusFromRows(const SelectedRows& rows, const char* successText) {
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.cellText(row, kColumnStatus) != successText) return 1;
    return 0;
}

// Asks through the CLI's prompter: --yes confirms, a terminal asks, and without either the
// command is declined, so nothing is sent (exit status 2).
Verb oneShotVerb(const char* name, const char* description, OneShotCommand command) {
    Verb verb{name, description, [command](CLI::App&) -> VerbRunner {
                  return [command](VerbContext& context) {
                      runOneShotCommand(
                          command, context.rows, context.prompter, context.adapterAddress,
                          [] { return std::time(nullptr); }, context.jobs);
                      if (!context.interactive && !context.assumeYes) return 2;
                      return statusFromRows(context.rows, "成功");
                  };
              }};
    verb.usesTcp = command == OneShotCommand::FactoryReset;  // the others are broadcasts
    return verb;
}

// The file verbs transfer over TCP sessions, except md5, which runs without a search.
Verb fileVerb(const char* name, const char* description,
              std::function<int(VerbContext&, const std::string&)> body) {
    Verb verb{name, description, [body](CLI::App& sub) -> VerbRunner {
                  auto file = std::make_shared<std::string>();
                  sub.add_option("FILE", *file, "the file")->required();
                  return [body, file](VerbContext& context) { return body(context, *file); };
              }};
    verb.usesTcp = true;
    return verb;
}

int runUpgrade(VerbContext& context, const std::string& file) {
    LockedRows rows(context.rows);
    UpgradeRunner runner(rows, {});
    if (runner.start(file) == UpgradeStart::Refused) return 1;
    // Every step of a worker is bounded, so this ends once the last worker has.
    while (!runner.waitUntilIdle(std::chrono::seconds(1))) {
    }
    return statusFromRows(rows, "升级成功");
}

int printMd5(VerbContext& context, const std::string& file) {
    const auto digest = md5OfFile(file);
    if (!digest) {
        context.err << "无法打开文件：" << escapeCell(file) << "\n";
        return 2;
    }
    context.out << *digest << "\n";
    return 0;
}

const VerbRegistrar kFactoryReset(oneShotVerb("factory-reset",
                                              "Factory reset (恢复出厂设置) every selected camera",
                                              OneShotCommand::FactoryReset));
const VerbRegistrar kIpReset(oneShotVerb("ip-reset",
                                         "Reset the address (IP复位) of every selected camera",
                                         OneShotCommand::IpReset));
const VerbRegistrar kFactoryIpReset(oneShotVerb("factory-ip-reset",
                                                "Factory reset and address reset (恢复出厂+IP复位)",
                                                OneShotCommand::FactoryAndIpReset));
const VerbRegistrar kSyncTime(oneShotVerb("sync-time",
                                          "Set every selected camera's clock to this PC's time",
                                          OneShotCommand::TimeSync));
const VerbRegistrar kReboot(oneShotVerb("reboot", "Reboot (重启设备) every selected camera",
                                        OneShotCommand::Reboot));

const VerbRegistrar kUpgrade(fileVerb("upgrade",
                                      "Send a firmware file to every selected camera at once",
                                      runUpgrade));
const VerbRegistrar kConfigImport(
    fileVerb("config-import", "Write a configuration image (.cfg) into every selected camera",
             [](VerbContext& context, const std::string& file) {
                 runConfigImport(context.rows, file, context.jobs);
                 return statusFromRows(context.rows, "导入成功");
             }));
const VerbRegistrar kConfigVerify(
    fileVerb("config-verify", "Compare every selected camera's configuration with a .cfg file",
             [](VerbContext& context, const std::string& file) {
                 runConfigVerify(context.rows, file, context.jobs);
                 return statusFromRows(context.rows, "一致");
             }));
const VerbRegistrar kMd5([] {
    Verb verb = fileVerb("md5", "Print a file's MD5 digest (no search)", printMd5);
    verb.needsWorkingSet = false;
    verb.printsSelectedList = false;
    return verb;
}());

}  // namespace
}  // namespace tandrel::cli
