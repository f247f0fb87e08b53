#include "cli_output.h"
#include "core/list_columns.h"
#include "verbs.h"

namespace tandrel::cli {
namespace {

// `search`: the device list of every camera that answered, in discovery order; with
// --adapter all one more column names the adapter that found each. JSON always names it.
int printDeviceList(VerbContext& context) {
    const bool json = context.format == OutputFormat::Json;
    std::vector<ListRow> rows;
    if (context.devices) {
        for (std::size_t i = 0; i < context.devices->size(); ++i)
            rows.push_back({static_cast<int>(i), &(*context.devices)[i]});
    }
    TextTable table = listTable(deviceListColumns(json || context.allAdapters), rows, json);
    // Every listed device answered the search.
    table.ok.assign(rows.size(), true);
    printTable(context.out, table, context.format);
    return kExitAllSucceeded;
}

const VerbRegistrar registrar(Verb{
    .name = "search",
    .description = "List every camera that answers on the adapter's network segment",
    .setup = [](CLI::App&) -> VerbRunner { return printDeviceList; },
    .needsWorkingSet = true,
    .printsSelectedList = false,
});

}  // namespace
}  // namespace tandrel::cli
