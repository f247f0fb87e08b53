#include "core/params/default_params_compare.h"

#include <memory>

#include <json/reader.h>

namespace tandrel {

std::optional<Json::Value> parseJsonText(std::string_view text, std::string* errorText) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxJsonNesting;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) {
            if (errorText) *errorText = errors;
            return {};
        }
    } catch (const std::exception& error) {
        // The reader throws when the nesting limit is exceeded.
        if (errorText) *errorText = error.what();
        return {};
    }
    return value;
}

bool CompareDefaults(std::string_view fileText, std::string_view deviceText,
                     std::string& compareMessage) {
    compareMessage.clear();
    const std::optional<Json::Value> file = parseJsonText(fileText);
    if (!file) return false;
    const std::optional<Json::Value> device = parseJsonText(deviceText);
    if (!device) return false;
    // An object or null is compared member by member (null against null matches, against an
    // object it differs in type). Any other top-level value has no members to look an "ERROR"
    // up in, and no file or answer is meant to hold one: the comparison fails.
    const auto comparable = [](const Json::Value& value) {
        return value.isObject() || value.isNull();
    };
    if (!comparable(*file) || !comparable(*device)) return false;
    if (file->isMember("ERROR") || device->isMember("ERROR")) return false;
    return CompareJsonValues({}, *file, *device, compareMessage);
}

bool CompareJsonValues(const std::string& name, const Json::Value& fileValue,
                       const Json::Value& deviceValue, std::string& compareMessage) {
    if (fileValue.type() != deviceValue.type()) {
        compareMessage = " Type Error:" + name;
        return false;
    }
    if (fileValue.isObject()) {
        for (const std::string& member : fileValue.getMemberNames()) {
            const char* begin = member.data();
            const char* end = begin + member.size();
            const Json::Value* deviceMember = deviceValue.find(begin, end);
            if (deviceMember == nullptr) {
                compareMessage = " missing:" + member;
                return false;
            }
            if (!CompareJsonValues(member, *fileValue.find(begin, end), *deviceMember,
                                   compareMessage)) {
                return false;
            }
        }
        return true;
    }
    if (fileValue == deviceValue) return true;
    if (fileValue.type() == Json::intValue) {
        compareMessage = " (" + name + ":" + std::to_string(deviceValue.asLargestInt()) + "|" +
                         std::to_string(fileValue.asLargestInt()) + ")";
    } else if (fileValue.type() == Json::stringValue) {
        compareMessage =
            " (" + name + ":" + deviceValue.asString() + "|" + fileValue.asString() + ")";
    }
    return false;
}

}  // namespace tandrel
