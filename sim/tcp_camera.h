#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "protocol/net/socket.h"

namespace tandrel::sim {

class Fleet;
struct Camera;

// A file the camera received on its data connection.
struct ReceivedFile {
    struct Chunk {
        std::uint32_t length;
        std::uint32_t index;
    };
    std::uint32_t announcedTotal = 0;  // from the file-begin request
    std::vector<Chunk> chunks;         // file chunks in arrival order (trailer not included)
    std::uint64_t size = 0;            // file bytes received
    std::uint32_t crc32 = 0;           // of the file bytes
    std::vector<std::uint8_t> data;    // the file bytes, kept for files up to 1 MiB
    bool hasTrailer = false;
    std::string trailerTag;
    std::uint32_t trailerSize = 0;
    std::uint32_t trailerIndex = 0;
    bool complete = false;  // every announced byte arrived
    std::string error;      // why the camera gave up, if it did
};

// What a camera saw on its TCP ports, for tests to read.
struct TcpCameraLog {
    int logins = 0;  // login requests, accepted or not
    int logouts = 0;
    int restarts = 0;
    int factoryResets = 0;
    int statusChecks = 0;
    // "login", "logout" and "restart" requests on every control connection, in arrival order.
    std::vector<std::string> controlEvents;
    std::vector<std::uint8_t> lastLoginBlock;
    std::vector<std::uint32_t> paramReads;   // types, in order
    std::vector<std::uint32_t> paramWrites;  // types, in order
    int fileBeginRequests = 0;
    std::vector<ReceivedFile> files;
    std::vector<std::string> telnetLines;  // lines typed on the console
};

// Serves one camera's control port (service port), data port (service port + 1) and telnet
// console (port 23) on the camera's address. One thread waits on all three listeners; each
// accepted connection gets a thread of its own that ends with the connection.
class TcpCameraServer {
  public:
    TcpCameraServer(Fleet& fleet, int index);
    ~TcpCameraServer();
    TcpCameraServer(const TcpCameraServer&) = delete;
    TcpCameraServer& operator=(const TcpCameraServer&) = delete;

    // False when a port could not be bound.
    bool start();
    // Closes the listeners, wakes and joins every connection thread.
    void stop();

    TcpCameraLog log() const;
    // Received files get a CRC-32 unless this is switched off (benchmarks measure the client,
    // not the camera's checksum speed).
    void setDigestFiles(bool on) { m_digestFiles = on; }
    bool digestFiles() const { return m_digestFiles.load(); }

    // Used by the connection handlers.
    void withCamera(const std::function<void(Camera&)>& fn);
    void record(const std::function<void(TcpCameraLog&)>& fn);
    std::uint32_t issueKey();
    bool keyIssued(std::uint32_t key) const;
    int takeBusyAnswer();  // counts the file-begin answers of 2 given so far
    // Sleeps unless the server stops first; false when it is stopping.
    bool pause(std::chrono::milliseconds duration);
    bool stopping() const { return m_stopping.load(); }

  private:
    enum class Port { Control, Data, Telnet };
    struct Connection {
        net::Socket socket;
        std::shared_ptr<std::atomic<bool>> done;
        std::thread thread;
    };

    bool listen(const std::string& address, std::uint16_t port, Port role);
    void acceptLoop();
    void serve(Port role, net::Socket socket);
    void reapFinished();

    Fleet& m_fleet;
    const int m_index;
    std::vector<std::pair<net::Socket, Port>> m_listeners;
    net::Socket m_wake;  // eventfd that ends the accept loop
    std::thread m_acceptThread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_digestFiles{true};

    std::mutex m_connectionsMutex;
    std::list<Connection> m_connections;

    mutable std::mutex m_stateMutex;
    std::condition_variable m_stopSignal;
    TcpCameraLog m_log;
    std::set<std::uint32_t> m_keys;
    std::mt19937 m_random;
    int m_busyAnswers = 0;
};

// Connection handlers, one per port.
void serveControl(TcpCameraServer& server, int fd);
void serveData(TcpCameraServer& server, int fd);
void serveTelnet(TcpCameraServer& server, int fd);

}  // namespace tandrel::sim
