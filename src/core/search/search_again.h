#pragma once

#include <stop_token>
#include <string>

#include "core/confirm/confirm_search.h"

namespace tandrel {

// The second search of a run, through the adapter the run used ("all": every adapter that is
// up): every record it heard. A stop request ends a search early with what it heard so far.
ConfirmSearch searchAgainOn(std::string adapterAddress, std::stop_token stop = {});

}  // namespace tandrel
