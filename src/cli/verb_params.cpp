/*
 * Sets up and registers four verbs: param-get, param-set, defaults-import and defaults-verify.
 * Each setup function keeps its option values in shared_ptr strings. CLI11 writes into them while
 * it parses, and the validators, callbacks and the returned runner all read the same strings
 * later. NAME is checked against the parameter table during parsing. VALUE is checked in the
 * subcommand callback against the entry NAME chose. The runners then dereference findParamEntry
 * and findParamValue without checking, which holds only because those checks already passed.
 */
#include <memory>
#include <string>

#include "core/composed_texts.h"
#include "core/params/default_params_run.h"
#include "core/params/param_run.h"
#include "core/params/param_table.h"
#include "core/text_format.h"
#include "input_checks.h"
#include "translations/Translation.h"
#include "verbs.h"

namespace tandrel::cli {

namespace {

// Builds the list of choices shown in the unknown-parameter message, one "\n  index  name" line
// per ParamTable entry. A two-entry table yields "\n  0  <name0>\n  1  <name1>".
std::string parameterChoices() {
    std::string text;
    const auto& table = ParamTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        text += "\n  " + std::to_string(i) + "  " + std::string(table[i].name);
    }
    return text;
}

// Builds the same kind of list from the chosen entry's values, each value under its index, for the
// unknown-value message.
std::string valueChoices(const ParamEntry& entry) {
    std::string text;
    for (std::size_t i = 0; i < entry.values.size(); ++i) {
        text += "\n  " + std::to_string(i) + "  " + std::string(entry.values[i]);
    }
    return text;
}

// NAME is checked while the command line is parsed, so a typo costs no search.
void addParameterName(CLI::App& command, std::string& name) {
    // CLI11 accepts the option when the validator returns an empty string, and rejects it with any
    // other string as the message. Here the message is the typed text plus the full parameter
    // list.
    command.add_option("NAME", name, "parameter: its Chinese name or index 0-9")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) {
                return findParamEntry(text)
                           ? std::string()
                           : formatText(
                                 Translation::utf8(kTextContext, composed::kUnknownParameter),
                                 {text, parameterChoices()});
            },
            "NAME"));
}

// May only be called once NAME has passed the validator, so findParamEntry holds a value; that int
// index is cast to size_t to index ParamTable.
const ParamEntry& entryNamed(const std::string& name) {
    return ParamTable()[static_cast<std::size_t>(*findParamEntry(name))];
}

VerbRunner setupParamGet(CLI::App& command) {
    // Heap-held so the string outlives this function: the option fills it at parse time and the
    // runner reads it when the verb runs.
    auto name = std::make_shared<std::string>();
    addParameterName(command, *name);
    return [name](VerbContext& context) {
        runParamQuery(context.rows, *findParamEntry(*name), netLibConnector(), context.stop,
                      context.jobs);
        // Success here means only that the runner ran; per-row outcomes decide the final status
        // through verbExitStatus.
        return kExitAllSucceeded;
    };
}

VerbRunner setupParamSet(CLI::App& command) {
    auto name = std::make_shared<std::string>();
    auto value = std::make_shared<std::string>();
    addParameterName(command, *name);
    command.add_option("VALUE", *value, "value: its text or index")->required();
    // VALUE depends on NAME, so it is checked once both are parsed, still before any search.
    command.callback([name, value] {
        const ParamEntry& entry = entryNamed(*name);
        // A ValidationError thrown from the callback is reported like any other parse error, so no
        // search starts.
        if (!findParamValue(entry, *value)) {
            throw CLI::ValidationError(
                "VALUE",
                // The names stay as typed on the command line.
                formatText(Translation::utf8(kTextContext, composed::kUnknownParamValue),
                           {std::string(entry.name), *value, valueChoices(entry)}));
        }
    });
    return [name, value](VerbContext& context) {
        const int entryIndex = *findParamEntry(*name);
        // The value index is resolved once, and the lambda passed to runParamSet hands the same
        // index to every row.
        const int chosen = *findParamValue(entryNamed(*name), *value);
        runParamSet(
            context.rows, entryIndex, [chosen] { return chosen; }, netLibConnector(), context.stop,
            context.jobs);
        return kExitAllSucceeded;
    };
}

// The file is read and parsed while the command line is parsed, so a wrong path or a typo in
// the JSON costs no search.
VerbRunner setupDefaultsImport(CLI::App& command) {
    auto path = std::make_shared<std::string>();
    // The FILE validator reads and parses the file, so it must succeed before the runner gets the
    // path.
    command.add_option("FILE", *path, "default-parameter JSON file")
        ->required()
        ->check(CLI::Validator(defaultsImportFileProblem, "FILE"));
    return [path](VerbContext& context) {
        importDefaults(context.rows, *path, context.prompter, context.stop);
        return kExitAllSucceeded;
    };
}

VerbRunner setupDefaultsVerify(CLI::App& command) {
    auto path = std::make_shared<std::string>();
    command.add_option("FILE", *path, "default-parameter JSON file")
        ->required()
        ->check(CLI::Validator(defaultsVerifyFileProblem, "FILE"));
    return [path](VerbContext& context) {
        verifyDefaults(context.rows, *path, context.prompter, context.stop);
        return kExitAllSucceeded;
    };
}

// Each VerbRegistrar adds its Verb to verbRegistry during static initialisation; the two param
// verbs set usesTcp and the defaults verbs do not.
const VerbRegistrar kParamGet(Verb{
    .name = "param-get",
    .description =
        "Query one parameter (NAME: its Chinese name or index 0-9) on every selected camera",
    .setup = setupParamGet,
    .usesTcp = true,
});
const VerbRegistrar kParamSet(Verb{
    .name = "param-set",
    .description =
        "Set one parameter (NAME, and VALUE as its text or index) on every selected camera",
    .setup = setupParamSet,
    .usesTcp = true,
    .sendsChanges = true,
});
const VerbRegistrar kDefaultsImport(Verb{
    .name = "defaults-import",
    .description =
        "Send a default-parameter JSON file to every selected camera and compare the answers",
    .setup = setupDefaultsImport,
    .sendsChanges = true,
});
const VerbRegistrar kDefaultsVerify(Verb{
    .name = "defaults-verify",
    .description =
        "Check that every selected camera holds the values of a default-parameter JSON file",
    .setup = setupDefaultsVerify,
});

}  // namespace

}  // namespace tandrel::cli
