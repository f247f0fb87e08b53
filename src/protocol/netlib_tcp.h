#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/local_binding.h"
#include "protocol/netlib_result.h"

// TCP side of the device protocol client: one logged-in session per device and action, with
// a receive thread that files replies into 128 reply slots.
namespace tandrel {

struct SessionState;

// An open session to one device. Returned by NetLib_Login; destroying it (or passing it to
// NetLib_Logout) ends the session: logout request, receive thread woken and joined, sockets
// closed. A handle is used by one thread at a time.
class ClientHandle {
  public:
    using ProgressCallback = std::function<void(int percent, const char* tag)>;
    // File bytes handed to the data connection so far, and the file's size.
    using SentCallback = std::function<void(std::uint64_t sent, std::uint64_t total)>;

    ClientHandle();
    ~ClientHandle();
    ClientHandle(const ClientHandle&) = delete;
    ClientHandle& operator=(const ClientHandle&) = delete;

    SessionState* session() const { return m_session.get(); }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }
    bool loggedIn() const;
    int active() const;
    void setActive(int value);
    // Tells a transfer running on another thread to give up at once: clears the active flag
    // and shuts the open data connections down, which wakes any wait on them. Safe from any
    // thread while the handle lives; the session stays logged in.
    void abandon();

    // Set by the caller directly before NetLib_SendFile. The callback runs on the thread
    // that calls NetLib_SendFile; the tag goes to the callback and into the trailer record
    // (cut to 15 bytes there).
    void setProgressCallback(ProgressCallback callback);
    void setFileTag(std::optional<std::string> tag);
    const ProgressCallback& progressCallback() const { return m_progressCallback; }
    const std::optional<std::string>& fileTag() const { return m_fileTag; }
    // Optional, set like the progress callback: runs on the sending thread after each piece
    // of the file went out, so a front end can show the transfer before the device reports.
    void setSentCallback(SentCallback callback);
    const SentCallback& sentCallback() const { return m_sentCallback; }

  private:
    friend struct SessionAccess;
    std::unique_ptr<SessionState> m_session;
    std::string m_host;
    int m_port = 0;
    std::string m_password;
    std::string m_userName;
    std::atomic<int> m_loggedIn{0};
    std::atomic<int> m_active{0};
    ProgressCallback m_progressCallback;
    SentCallback m_sentCallback;
    std::optional<std::string> m_fileTag;
};

using ClientHandlePtr = std::unique_ptr<ClientHandle>;

// Connects, logs in and starts the receive thread; null on any failure. Host texts longer
// than 15 characters and password or user-name texts longer than 23 characters do not fit
// their fields and are refused (null), never cut.
// With `local`, the control connection and every data connection of the session are tied
// to that adapter (a binding that cannot be made fails the login).
ClientHandlePtr NetLib_Login(std::string_view host, int port, std::string_view password,
                             std::string_view userName, const LocalBinding& local = {});
// Always kNetLibOk.
int NetLib_Logout(ClientHandlePtr handle);

// The request operations return kNetLibOk or kNetLibFailed unless said otherwise.
// Reads a parameter record by type into `out`, zero past the reply's payload.
int NetLib_GetParam(ClientHandle* handle, std::uint32_t type, void* out, std::size_t size);
// Writes a parameter record by type; kNetLibOk when the device answered with result 0.
int NetLib_SetParam(ClientHandle* handle, std::uint32_t type, const void* record, std::size_t size);
// A request acknowledged in `slot`; the restart and factory reset are not awaited and give
// kNetLibOk once sent.
int NetLib_SendCommand(ClientHandle* handle, std::uint32_t cmd, std::uint32_t subCmd, int slot,
                       const void* payload, std::size_t size);
int NetLib_Restart(ClientHandle* handle);
int NetLib_FactoryReset(ClientHandle* handle);
// kCheckStatusActive, kCheckStatusInactive, or kNetLibFailed without a session or on a failed
// send.
int NetLib_CheckStatus(ClientHandle* handle);
// The final progress value (kSendFileComplete or more) on success; otherwise
// kSendFileRetryLater, kSendFileDeviceSilent, kSendFileInactive, kSendFileNoSession or
// kNetLibFailed.
int NetLib_SendFile(ClientHandle* handle, const std::string& path);
// Writes a configuration image file as parameter type 4115: the write's result, or
// kNetLibFailed for a path too long, a file that cannot be read or is not such an image.
int NetLib_ImportConfig(ClientHandle* handle, const std::string& path);
// Reads the device description first and accepts every record: kNetLibOk, or kNetLibFailed
// for a null handle.
int NetLib_CheckParam(ClientHandle* handle, std::uint32_t type, const void* record);

}  // namespace tandrel
