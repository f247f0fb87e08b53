/*
 * Builds cameras either from a JSON fleet description or from a count and a first address. Each
 * camera starts from makeCamera's defaults for its position, and each key given in the JSON
 * overrides one record field, the address, the JSON parameters or one fault; keys left out keep
 * the default. Parsing fills a local list and hands it over only when every camera was read. A
 * failure therefore leaves the caller's list as it was and puts a message in error that names the
 * camera by its 1-based position.
 */
#include "fleet_file.h"

#include <exception>

#include <arpa/inet.h>
#include <json/json.h>

#include <cstdio>
#include <memory>

#include "protocol/net/socket.h"
#include "protocol/regular_file.h"

namespace tandrel::sim {
namespace {

struct TextField {
    const char* key;
    CameraRecord::TextSlot slot;
};

// Maps each JSON key to a text slot of the record; the value is converted from UTF-8 and must fit
// its slot together with its NUL.
constexpr TextField kTextFields[] = {
    {"gateway", CameraRecord::kGateway},
    {"netmask", CameraRecord::kNetmask},
    {"mac", CameraRecord::kMac},
    {"ip", CameraRecord::kIp},
    {"cloudId", CameraRecord::kCloudId},
    {"version", CameraRecord::kVersion},
    {"model", CameraRecord::kModel},
    {"serial", CameraRecord::kSerial},
    {"versionDate", CameraRecord::kVersionDate},
};

bool readFaults(const Json::Value& v, UdpFaults& f, std::string& error) {
    if (!v.isObject()) {
        error = "udpFaults must be an object";
        return false;
    }
    f.silent = v.get("silent", f.silent).asBool();
    f.noSetNetworkAck = v.get("noSetNetworkAck", f.noSetNetworkAck).asBool();
    // When absent, setNetworkResult, silentAfterRebootMs and answerDelayMs fall back to 0 and
    // floodPeriodMs to 1000, not to the current value as the other keys do.
    f.setNetworkResult = static_cast<std::uint8_t>(v.get("setNetworkResult", 0).asUInt());
    f.shortSetNetworkAck = v.get("shortSetNetworkAck", f.shortSetNetworkAck).asBool();
    f.ignoreSetNetwork = v.get("ignoreSetNetwork", f.ignoreSetNetwork).asBool();
    f.ignoreSerial = v.get("ignoreSerial", f.ignoreSerial).asBool();
    f.silentAfterReboot = std::chrono::milliseconds(v.get("silentAfterRebootMs", 0).asInt());
    f.badJsonChecksum = v.get("badJsonChecksum", f.badJsonChecksum).asBool();
    f.jsonSilent = v.get("jsonSilent", f.jsonSilent).asBool();
    f.repeat = v.get("repeat", f.repeat).asInt();
    f.answerDelay = std::chrono::milliseconds(v.get("answerDelayMs", 0).asInt());
    f.discoveryCmd = v.get("discoveryCmd", f.discoveryCmd).asUInt();
    f.discoveryDataLen = v.get("discoveryDataLen", f.discoveryDataLen).asUInt();
    f.discoverySizeDelta = v.get("discoverySizeDelta", f.discoverySizeDelta).asInt();
    f.floodCount = v.get("floodCount", f.floodCount).asInt();
    f.floodPeriod = std::chrono::milliseconds(v.get("floodPeriodMs", 1000).asInt());
    return true;
}

bool readTcpFaults(const Json::Value& v, TcpFaults& f, std::string& error) {
    if (!v.isObject()) {
        error = "tcpFaults must be an object";
        return false;
    }
    f.noControlPort = v.get("noControlPort", f.noControlPort).asBool();
    f.noLoginReply = v.get("noLoginReply", f.noLoginReply).asBool();
    f.loginRefused = v.get("loginRefused", f.loginRefused).asBool();
    f.noKey = v.get("noKey", f.noKey).asBool();
    f.paramReplyDelayMs = v.get("paramReplyDelayMs", f.paramReplyDelayMs).asInt();
    f.noParamReply = v.get("noParamReply", f.noParamReply).asBool();
    f.refuseWrites = v.get("refuseWrites", f.refuseWrites).asBool();
    f.noStatusReply = v.get("noStatusReply", f.noStatusReply).asBool();
    f.progressIntervalMs = v.get("progressIntervalMs", f.progressIntervalMs).asInt();
    f.telnetRefused = v.get("telnetRefused", f.telnetRefused).asBool();
    f.telnetNoUpgradeFlag = v.get("telnetNoUpgradeFlag", f.telnetNoUpgradeFlag).asBool();
    // The delays are checked after all fields are read, so a rejected object leaves f partly
    // changed; readCamera fails in that case anyway.
    if (f.paramReplyDelayMs < 0 || f.progressIntervalMs < 0) {
        error = "tcpFaults: a delay cannot be negative";
        return false;
    }
    return true;
}

bool readCamera(const Json::Value& v, int index, Camera& camera, std::string& error) {
    if (!v.isObject()) {
        error = "camera " + std::to_string(index + 1) + " is not an object";
        return false;
    }
    // The defaults come first so each key below only overrides; the index picks the default
    // addresses and identifiers.
    camera = makeCamera(index);
    for (const TextField& text : kTextFields) {
        if (!v.isMember(text.key)) continue;
        // A value that is not a string, or a text too long for its slot, rejects the whole file.
        if (!v[text.key].isString() || !camera.record.setText(text.slot, v[text.key].asString())) {
            error = "camera " + std::to_string(index + 1) + ": " + text.key +
                    " is not a text that fits its field";
            return false;
        }
    }
    // The listening address defaults to the record's ip, after any ip key above has been applied.
    camera.address = v.get("address", camera.record.ip()).asString();
    if (v.isMember("port")) camera.record.setPort(v["port"].asInt());
    if (v.isMember("altServicePort")) camera.record.setAltServicePort(v["altServicePort"].asInt());
    if (v.isMember("httpPort")) camera.record.setHttpPort(v["httpPort"].asInt());
    if (v.isMember("dhcp")) camera.record.setDhcp(v["dhcp"].asInt());
    camera.answerByBroadcast = v.get("answerByBroadcast", false).asBool();
    if (v.isMember("json")) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        writer["emitUTF8"] = true;
        // A string is stored as given; any other JSON value is written out on one line with UTF-8
        // left unescaped.
        camera.json =
            v["json"].isString() ? v["json"].asString() : Json::writeString(writer, v["json"]);
    }
    if ((v.isMember("udpFaults") && !readFaults(v["udpFaults"], camera.udpFaults, error)) ||
        (v.isMember("tcpFaults") && !readTcpFaults(v["tcpFaults"], camera.tcpFaults, error))) {
        // The fault readers set error without a camera number, so the number is added here.
        error = "camera " + std::to_string(index + 1) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

bool loadFleetFile(const std::string& path, std::vector<Camera>& cameras, std::string& error) {
    const FilePtr file = openRegularFile(path);
    if (!file) {
        error = "cannot open " + path + " (a regular file is needed)";
        return false;
    }
    std::string text;
    char buffer[8192];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        text.append(buffer, n);
    if (!parseFleetText(text, cameras, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool parseFleetText(const std::string& text, std::vector<Camera>& cameras, std::string& error) {
    Json::CharReaderBuilder builder;
    // The nesting limit keeps deeply nested input from exhausting the stack; going past it throws,
    // and the catch below handles that.
    builder["stackLimit"] = 100;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &error)) return false;
    } catch (const std::exception& thrown) {
        error = thrown.what();  // the reader throws when the nesting limit is exceeded
        return false;
    }
    // Either an object with a cameras array or a bare array is accepted. For an object without
    // that key, list is null and fails the array test.
    const Json::Value list = root.isObject() ? root["cameras"] : root;
    if (!list.isArray()) {
        error = "expected an array of cameras";
        return false;
    }
    std::vector<Camera> parsed;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        Camera camera;
        try {
            if (!readCamera(list[i], static_cast<int>(i), camera, error)) return false;
        } catch (const Json::Exception& wrongType) {
            error = "camera " + std::to_string(i + 1) + ": " + wrongType.what();
            return false;
        }
        parsed.push_back(std::move(camera));
    }
    cameras = std::move(parsed);
    return true;
}

std::vector<Camera> makeCameras(int count, const std::string& firstIp) {
    std::vector<Camera> cameras;
    const auto first = net::parseIpv4(firstIp);
    for (int i = 0; i < count; ++i) {
        Camera camera = makeCamera(i);
        // When firstIp does not parse, the cameras keep makeCamera's 127.0.x.y addresses.
        if (first) {
            in_addr address{htonl(ntohl(first->s_addr) + static_cast<std::uint32_t>(i))};
            camera.address = net::addressText(address);
            camera.record.setRawText(CameraRecord::kIp, camera.address);
        }
        cameras.push_back(std::move(camera));
    }
    return cameras;
}

}  // namespace tandrel::sim
