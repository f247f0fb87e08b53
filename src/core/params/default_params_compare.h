#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

// Whether a device's JSON text holds the values of a default-parameter file. Every comparison
// writes its own message, so comparisons on several threads never share one.
namespace tandrel {

// Deepest nesting the parser accepts: device answers come off the network, and a deeply nested
// one must fail the comparison rather than exhaust the stack.
inline constexpr int kMaxJsonNesting = 100;

// Parses a JSON text (comments allowed, trailing text ignored); nullopt when it is not JSON or
// nests deeper than kMaxJsonNesting, with the reader's reason in errorText when given.
std::optional<Json::Value> parseJsonText(std::string_view text, std::string* errorText = nullptr);

// True when every member of the file's object comes back from the device with the same type
// and value; members only the device has do not count. On false, compareMessage tells why:
// " Type Error:name", " missing:name", " (name:device|file)" for signed integers and strings,
// empty otherwise. Both texts must hold an object without a top-level "ERROR" member, or null:
// null matches null, and against an object differs in type (" Type Error:").
bool CompareDefaults(std::string_view fileText, std::string_view deviceText,
                     std::string& compareMessage);

// Compares one value of the file with the device's, descending into objects; name is the
// member's own name (empty at the top level). The message of the innermost failure stays.
bool CompareJsonValues(const std::string& name, const Json::Value& fileValue,
                       const Json::Value& deviceValue, std::string& compareMessage);

}  // namespace tandrel
