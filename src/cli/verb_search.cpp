#include "cli_output.h"
#include "core/list_columns.h"
#include "verbs.h"

namespace tandrel::cli {
namespace {

// `search`: the device list, columns 0 to 9, of every camera that answered; with
// --adapter all one more column names the adapter that found each.
int printDeviceList(VerbContext& context) {
    const std::vector<Adapter>* foundBy = context.foundBy;
    auto headers = toCells(deviceListHeaders());
    if (foundBy) headers.push_back(kAdapterColumnHeader);
    Table rows;
    if (context.devices) {
        for (std::size_t i = 0; i < context.devices->size(); ++i) {
            rows.push_back(toCells(deviceListRow((*context.devices)[i], static_cast<int>(i))));
            if (foundBy)
                rows.back().push_back(i < foundBy->size() ? adapterLabel((*foundBy)[i]) : "");
        }
    }
    // Every listed device answered the search.
    printTable(context.out, headers, rows, std::vector<bool>(rows.size(), true), context.format);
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
