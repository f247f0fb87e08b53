#pragma once

#include <string>

namespace tandrel::sim {

// What a camera keeps after a JSON write: the members of `update` stored into `current`,
// objects merged member by member, everything else replaced. When either text is not a JSON
// object the camera keeps `current` unchanged. The result is written compactly.
std::string mergeJsonObject(const std::string& current, const std::string& update);

}  // namespace tandrel::sim
