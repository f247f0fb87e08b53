// tandrel-camsim: serves a fleet of simulated cameras until interrupted.
#include <json/json.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

#include "fleet.h"
#include "fleet_file.h"
#include "udp_responder.h"
#include "version.h"

namespace {

using namespace tandrel::sim;

// Two lowercase hex digits per byte, high nibble first: the bytes 0x0A 0xFF give "0aff", and an
// empty datagram gives an empty string.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// One JSON object per line for every datagram received, so tests and scripts can assert on
// the exact bytes.
std::string logLine(const UdpLogEntry& entry) {
    Json::Value line(Json::objectValue);
    // Milliseconds since the epoch of the clock that entry.time comes from.
    line["time"] = static_cast<Json::Int64>(
        std::chrono::duration_cast<std::chrono::milliseconds>(entry.time.time_since_epoch())
            .count());
    line["source"] = entry.source;
    line["cmd"] = entry.cmd();
    line["everyCamera"] = entry.everyCamera;
    // Set to an empty array first, so an entry that matched no camera still writes "cameras":[]
    // rather than null.
    line["cameras"] = Json::Value(Json::arrayValue);
    for (int camera : entry.cameras) line["cameras"].append(camera);
    line["hex"] = hex(entry.datagram);
    Json::StreamWriterBuilder writer;
    // An empty indentation keeps the object on one line, which the one-line-per-datagram log
    // format depends on.
    writer["indentation"] = "";
    return Json::writeString(writer, line);
}

// Works only because main blocked SIGINT and SIGTERM before any thread started; which of the two
// arrived is not used.
void waitForSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    int signal = 0;
    sigwait(&set, &signal);
}

}  // namespace

// Parses the options, builds the cameras from --fleet or from count and first IP, applies the
// --json and --tcp-delay-ms overrides, starts the fleet, attaches the log and prints one line per
// camera. It then waits for a signal and stops. It returns 2 for a bad option, an unreadable fleet
// file, ports that cannot be bound or a log that cannot be opened.
int main(int argc, char** argv) {
    // Block the stop signals before any serving thread starts, so only sigwait sees them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    CLI::App app("Simulated cameras: answers discovery, network, command and JSON requests.",
                 "tandrel-camsim");
    app.set_version_flag("--version", std::string("tandrel-camsim ") + tandrel::version::kText);
    int count = 12;
    std::string firstIp = "127.0.1.1";
    std::string fleetFile;
    std::string jsonFile;
    std::string logFile;
    bool noTcp = false;
    // -1 means the option was not given; the range check admits only 0..60000.
    int tcpDelayMs = -1;
    // The positional form and --count write the same variable; neither is used when --fleet is
    // given.
    app.add_option("count", count, "number of cameras (without --fleet)")
        ->check(CLI::Range(0, 4096));
    app.add_option("--count,-n", count, "number of cameras (without --fleet)")
        ->check(CLI::Range(0, 4096));
    app.add_option("--first-ip", firstIp, "address of the first camera; the others follow");
    app.add_option("--fleet", fleetFile, "JSON file describing every camera")
        ->check(CLI::ExistingFile);
    app.add_option("--json", jsonFile, "JSON parameter text every camera starts with")
        ->check(CLI::ExistingFile);
    app.add_option("--log", logFile, "append one JSON line per datagram received");
    app.add_flag("--no-tcp", noTcp, "serve only the UDP side");
    app.add_option("--tcp-delay-ms", tcpDelayMs,
                   "answer every parameter read and write this many ms late (every camera)")
        ->check(CLI::Range(0, 60000));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help, version or error text; help and version give 0, so only real
        // parse errors exit with 2.
        return app.exit(error) == 0 ? 0 : 2;
    }

    std::vector<Camera> cameras;
    if (!fleetFile.empty()) {
        std::string error;
        if (!loadFleetFile(fleetFile, cameras, error)) {
            std::cerr << "tandrel-camsim: " << error << '\n';
            return 2;
        }
    } else {
        cameras = makeCameras(count, firstIp);
    }
    if (!jsonFile.empty()) {
        // The file is read whole and unparsed, and it replaces every camera's json, including any
        // that the fleet file set.
        std::ifstream file(jsonFile);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        for (auto& camera : cameras) camera.json = text;
    }

    // Applied after the fleet is loaded, so it overrides each camera's own paramReplyDelayMs.
    if (tcpDelayMs >= 0)
        for (auto& camera : cameras) camera.tcpFaults.paramReplyDelayMs = tcpDelayMs;

    Fleet fleet;
    // The cameras are moved into the fleet; from here on the vector's elements are only moved-from
    // shells and are not read again.
    for (auto& camera : cameras) fleet.add(std::move(camera));
    if (!fleet.start(!noTcp)) {
        std::cerr << "tandrel-camsim: cannot bind the camera ports (is another simulator "
                     "running, or are too few file descriptors allowed for "
                  << fleet.size() << " cameras? see ulimit -n)\n";
        return 2;
    }
    std::ofstream log;
    // Serializes writes so lines from concurrent sink calls do not interleave.
    std::mutex logMutex;
    if (!logFile.empty()) {
        log.open(logFile, std::ios::app);
        if (!log) {
            std::cerr << "tandrel-camsim: cannot write " << logFile << '\n';
            return 2;
        }
        fleet.udp()->setLogSink([&](const UdpLogEntry& entry) {
            std::lock_guard lock(logMutex);
            // Flushing each line lets a script tailing the file see it at once.
            log << logLine(entry) << '\n' << std::flush;
        });
    }
    std::cout << "tandrel-camsim: " << fleet.size() << " cameras, UDP port 23451"
              << (noTcp ? "" : " and their TCP ports") << '\n';
    // Prints one tab-separated line per camera, numbered from 1, for scripts and people reading
    // the output.
    fleet.forEachCamera([](int index, Camera& camera) {
        std::cout << index + 1 << '\t' << camera.record.ip() << '\t' << camera.record.mac() << '\t'
                  << camera.record.model() << '\t' << camera.record.port() << '\n';
    });
    std::cout << std::flush;
    waitForSignal();
    // The sink is cleared before stop() so no line is written while the fleet shuts down.
    fleet.udp()->setLogSink({});
    fleet.stop();
    return 0;
}
