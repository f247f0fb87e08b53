/*
 * Holds the fixed table of parameter types the client accepts and finds an entry by its number for
 * the request operations.
 */
#include "protocol/param_types.h"

#include <array>

namespace tandrel {
namespace {

// Types 4147, 4148, 4150 and 16436 can be read but not written; a number missing from this table
// gets nullopt, so a read or write of it fails before anything is sent.
constexpr std::array<ParamType, 36> kParamTypes{{
    {4096, 45, true},   {4097, 46, true},  {4098, 47, true},  {4099, 48, true},   {4100, 49, true},
    {4101, 50, true},   {4102, 51, true},  {4103, 52, true},  {4104, 53, true},   {4105, 54, true},
    {4106, 55, true},   {4107, 56, true},  {4108, 57, true},  {4109, 58, true},   {4110, 59, true},
    {4111, 60, true},   {4112, 61, true},  {4113, 63, true},  {4114, 64, true},   {4115, 66, true},
    {4116, 67, true},   {4117, 68, true},  {4118, 105, true}, {4119, 107, true},  {4120, 109, true},
    {4147, 96, false},  {4148, 97, false}, {4149, 98, true},  {4150, 100, false}, {4357, 110, true},
    {4358, 111, true},  {4359, 112, true}, {4360, 113, true}, {4368, 114, true},  {4370, 99, true},
    {16436, 89, false},
}};

}  // namespace

// This is a linear search of the 36 entries; for 4115, the configuration image, it gives slot 66,
// writable.
std::optional<ParamType> findParamType(std::uint32_t type) {
    for (const ParamType& p : kParamTypes)
        if (p.type == type) return p;
    return std::nullopt;
}

}  // namespace tandrel
