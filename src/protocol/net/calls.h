#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>

// Every socket call of the protocol client goes through these thin wrappers. Each forwards to
// the system; a test may install a CallHook that sees each call first and makes it fail or
// move fewer bytes, which is how the failure paths of login, requests and file transfer are
// driven one call at a time.
namespace tandrel::net {

enum class Call { Socket, SetOption, Connect, Poll, Send, Receive, Shutdown };

// How a hooked call misbehaves: fail with `error` (errno) when it is nonzero, otherwise move
// at most `limit` bytes (a short read or write).
struct CallFault {
    int error = 0;
    std::size_t limit = SIZE_MAX;
};

class CallHook {
  public:
    virtual ~CallHook() = default;
    // Called before each call; `fd` is -1 for Socket. nullopt lets the call through.
    virtual std::optional<CallFault> before(Call call, int fd) = 0;
    virtual void opened(int /*fd*/) {}
    virtual void closed(int /*fd*/) {}
};

// Installs the hook for every thread; null removes it. Returns once no thread is inside the
// hook replaced, so that hook may be destroyed then. For tests only.
void setCallHook(CallHook* hook);

int openSocket(int type);  // an AF_INET socket of `type`, close-on-exec
void closeSocket(int fd);
int setOption(int fd, int level, int name, const void* value, socklen_t size);
int connectTo(int fd, const sockaddr_in& peer);
int pollOne(pollfd& entry, int timeoutMs);
ssize_t sendSome(int fd, const void* data, std::size_t length, int flags);
ssize_t sendVectors(int fd, const msghdr& message, int flags);
ssize_t receiveSome(int fd, void* data, std::size_t length, int flags);
int shutdownBoth(int fd);

}  // namespace tandrel::net
