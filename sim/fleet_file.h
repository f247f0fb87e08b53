#pragma once

#include <string>
#include <vector>

#include "camera.h"

namespace tandrel::sim {

// Reads a fleet description: a JSON array (or an object with a "cameras" array) of cameras.
// Every member is optional; a missing one keeps makeCamera's default for that position:
//   {"ip": "127.0.10.1", "address": "127.0.10.1", "mac": "00:12:31:00:00:01",
//    "model": "球机", "version": "...", "versionDate": "...", "serial": "...",
//    "cloudId": "...", "gateway": "...", "netmask": "...", "dhcp": 0, "port": 9060,
//    "altServicePort": 0, "httpPort": 80, "json": {...} or "text", "answerByBroadcast": true,
//    "udpFaults": {"silent": true, "noSetNetworkAck": true, "setNetworkResult": 1,
//                  "shortSetNetworkAck": true, "badJsonChecksum": true, "jsonSilent": true,
//                  "repeat": 3, "answerDelayMs": 300, "discoveryCmd": 16384,
//                  "discoveryDataLen": 400, "discoverySizeDelta": 0,
//                  "floodCount": 5, "floodPeriodMs": 1000, "ignoreSetNetwork": true,
//                  "ignoreSerial": true, "silentAfterRebootMs": 5000},
//    "tcpFaults": {"paramReplyDelayMs": 50, "noControlPort": true, "noLoginReply": true,
//                  "loginRefused": true, "noKey": true, "noParamReply": true,
//                  "refuseWrites": true, "noStatusReply": true, "progressIntervalMs": 400,
//                  "telnetRefused": true, "telnetNoUpgradeFlag": true}}
// Texts are UTF-8 and stored as GBK. Returns false with a message in `error` for a file that
// cannot be read or does not have this shape.
bool loadFleetFile(const std::string& path, std::vector<Camera>& cameras, std::string& error);
// The same for the text of such a file; `cameras` is left as it was on failure.
bool parseFleetText(const std::string& text, std::vector<Camera>& cameras, std::string& error);

// Cameras i = 0..count-1 at consecutive addresses from firstIp (their record ip and the
// address they answer from).
std::vector<Camera> makeCameras(int count, const std::string& firstIp);

}  // namespace tandrel::sim
