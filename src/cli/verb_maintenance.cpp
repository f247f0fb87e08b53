#include <chrono>
#include <memory>

#include "cli_output.h"
#include "core/composed_texts.h"
#include "core/maintenance/config_transfer.h"
#include "core/maintenance/one_shot_commands.h"
#include "core/maintenance/page_files.h"
#include "core/maintenance/upgrade_runner.h"
#include "input_checks.h"
#include "progress_line.h"
#include "translations/Translation.h"
#include "verbs.h"

// The maintenance page's functions as CLI verbs: the five one-shot commands, the firmware
// upgrade, configuration import and verify, and the MD5 digest of a file.
namespace tandrel::cli {
namespace {

// Asks through the CLI's prompter: --yes confirms, a terminal asks, and without either the
// command is declined, so nothing is sent (exit status 2).
Verb oneShotVerb(const char* name, const char* description, OneShotCommand command) {
    Verb verb{name, description, [command](CLI::App&) -> VerbRunner {
                  return [command](VerbContext& context) {
                      runOneShotCommand(
                          command, context.rows, context.prompter, context.adapterAddress,
                          context.stop, [] { return std::time(nullptr); }, context.jobs);
                      // Nothing acknowledges these commands: the device must answer again.
                      confirmSentRows(context, answerRowsOf(context.rows));
                      if (!context.interactive && !context.assumeYes) return kExitUsageError;
                      return kExitAllSucceeded;
                  };
              }};
    verb.usesTcp = command == OneShotCommand::FactoryReset;  // the others are broadcasts
    verb.sendsChanges = true;
    return verb;
}

// A verb whose runs go into the run record.
Verb sendingChanges(Verb verb) {
    verb.sendsChanges = true;
    return verb;
}

// A verb on one file, which `check` judges while the command line is parsed, so a wrong path
// costs no search. The file verbs transfer over TCP sessions, except md5, which runs without
// a search.
Verb fileVerb(const char* name, const char* description,
              std::function<std::string(const std::string&)> check,
              std::function<int(VerbContext&, const std::string&)> body) {
    Verb verb{name, description, [body, check](CLI::App& sub) -> VerbRunner {
                  auto file = std::make_shared<std::string>();
                  sub.add_option("FILE", *file, "the file")
                      ->required()
                      ->check(CLI::Validator(check, "FILE"));
                  return [body, file](VerbContext& context) { return body(context, *file); };
              }};
    verb.usesTcp = true;
    return verb;
}

int runUpgrade(VerbContext& context, const std::string& file) {
    UpgradeCallbacks callbacks;
    if (ProgressLine* progress = context.progress) {
        callbacks.bytesSent = [progress](int row, std::uint64_t sent, std::uint64_t total) {
            progress->bytesSent(row, sent, total);
        };
    }
    UpgradeRunner runner(context.rows, callbacks);
    // ^C gives the transfers up; every worker then ends within a login or one exchange.
    const std::stop_callback onStop(context.stop, [&runner] { runner.stop(); });
    if (runner.start(file) == UpgradeStart::Refused) return kExitSomeRowFailed;
    // Every step of a worker is bounded, so this ends once the last worker has.
    while (!runner.waitUntilIdle(std::chrono::seconds(1))) {
    }
    return kExitAllSucceeded;
}

int printMd5(VerbContext& context, const std::string& file) {
    const auto digest = md5OfFile(file);
    if (!digest) {
        context.err << Translation::renderUtf8(
                           UiText(composed::kCannotOpenFile, {escapeCell(file)}))
                    << "\n";
        return kExitUsageError;
    }
    context.out << *digest << "\n";
    return kExitAllSucceeded;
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

const VerbRegistrar kUpgrade(
    sendingChanges(fileVerb("upgrade", "Send a firmware file to every selected camera at once",
                            upgradeFileProblem, runUpgrade)));
const VerbRegistrar kConfigImport(sendingChanges(
    fileVerb("config-import", "Write a configuration image (.cfg) into every selected camera",
             maintenanceFileProblem, [](VerbContext& context, const std::string& file) {
                 runConfigImport(context.rows, file, context.jobs, context.stop);
                 return kExitAllSucceeded;
             })));
const VerbRegistrar kConfigVerify(
    fileVerb("config-verify", "Compare every selected camera's configuration with a .cfg file",
             maintenanceFileProblem, [](VerbContext& context, const std::string& file) {
                 runConfigVerify(context.rows, file, context.jobs, context.stop);
                 return kExitAllSucceeded;
             }));
const VerbRegistrar kMd5([] {
    Verb verb =
        fileVerb("md5", "Print a file's MD5 digest (no search)", readableFileProblem, printMd5);
    verb.needsWorkingSet = false;
    verb.printsSelectedList = false;
    return verb;
}());

}  // namespace
}  // namespace tandrel::cli
