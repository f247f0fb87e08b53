#include "json_merge.h"

#include <json/json.h>
#include <exception>

#include <memory>

namespace tandrel::sim {
namespace {

bool parseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    // A comment kept with a member would be written back inside the compact answer, where a
    // line comment swallows the rest of the text.
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors) &&
               out.isObject();
    } catch (const std::exception&) {
        return false;  // the reader throws when the nesting limit is exceeded
    }
}

void mergeInto(Json::Value& target, const Json::Value& update) {
    for (const auto& name : update.getMemberNames()) {
        const Json::Value& value = update[name];
        if (value.isObject() && target.isMember(name) && target[name].isObject())
            mergeInto(target[name], value);
        else
            target[name] = value;
    }
}

}  // namespace

std::string mergeJsonObject(const std::string& current, const std::string& update) {
    Json::Value target;
    Json::Value changes;
    if (!parseObject(current, target) || !parseObject(update, changes)) return current;
    mergeInto(target, changes);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, target);
}

}  // namespace tandrel::sim
