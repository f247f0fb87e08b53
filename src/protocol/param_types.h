#pragma once

#include <cstdint>
#include <optional>

namespace tandrel {

// A parameter type the client accepts: the reply slot of its reads and writes, and whether
// NetLib_SetParam may write it (every listed type can be read).
struct ParamType {
    std::uint32_t type;
    int slot;
    bool writable;
};

std::optional<ParamType> findParamType(std::uint32_t type);

}  // namespace tandrel
