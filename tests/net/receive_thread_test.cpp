#include <gtest/gtest.h>
#include <sys/socket.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "protocol/codes.h"
#include "protocol/net/socket.h"
#include "protocol/netlib_tcp.h"
#include "protocol/packet_header.h"
#include "protocol/session_state.h"
#include "tcp_test_support.h"

namespace tandrel {
namespace {

using testing::waitFor;

// A hand-written device on 127.0.0.1:9100: accepts one connection, answers the login, then
// runs the test's script on the connection.
class RawPeer {
  public:
    using Script = std::function<void(RawPeer& peer)>;

    explicit RawPeer(Script script) {
        m_listener = net::Socket::tcp();
        const int one = 1;
        ::setsockopt(m_listener.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        const sockaddr_in local = net::makeAddress(*net::parseIpv4("127.0.0.1"), kPort);
        EXPECT_EQ(::bind(m_listener.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local),
                  0);
        EXPECT_EQ(::listen(m_listener.fd(), 1), 0);
        m_thread = std::thread([this, script = std::move(script)] {
            m_connection = net::Socket(::accept(m_listener.fd(), nullptr, nullptr));
            if (!m_connection) return;
            const timeval timeout{5, 0};
            ::setsockopt(m_connection.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            {
                auto block = read(16 + 84);
                std::lock_guard lock(m_mutex);
                m_loginBlock = std::move(block);
            }
            send(header(tcp::kLogin, 0, 0));
            auto key = header(tcp::kDataKey, 0, 4);
            key.insert(key.end(), {0x78, 0x56, 0x34, 0x12});
            send(key);
            script(*this);
            // Hold the connection until the client has gone.
            std::uint8_t byte;
            while (::recv(m_connection.fd(), &byte, 1, 0) > 0) {
            }
        });
    }
    ~RawPeer() {
        ::shutdown(m_listener.fd(), SHUT_RDWR);
        if (m_connection) ::shutdown(m_connection.fd(), SHUT_RDWR);
        m_thread.join();
    }

    static std::vector<std::uint8_t> header(std::uint32_t cmd, std::uint32_t subCmd,
                                            std::uint32_t dataLen) {
        PacketHeader h;
        h.cmd = cmd;
        h.subCmd = subCmd;
        h.dataLen = dataLen;
        const auto bytes = h.encode();
        return {bytes.begin(), bytes.end()};
    }
    std::vector<std::uint8_t> read(std::size_t n) {
        std::vector<std::uint8_t> bytes(n);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::recv(m_connection.fd(), bytes.data() + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        bytes.resize(got);
        return bytes;
    }
    void send(const std::vector<std::uint8_t>& bytes) {
        ::send(m_connection.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    std::vector<std::uint8_t> loginBlock() const {
        std::lock_guard lock(m_mutex);
        return m_loginBlock;
    }
    void shutDown() { ::shutdown(m_connection.fd(), SHUT_RDWR); }

    static constexpr std::uint16_t kPort = 9100;

  private:
    net::Socket m_listener;
    net::Socket m_connection;
    mutable std::mutex m_mutex;
    std::vector<std::uint8_t> m_loginBlock;
    std::thread m_thread;
};

ClientHandlePtr loginToPeer() {
    return NetLib_Login("127.0.0.1", RawPeer::kPort, "pw", "user");
}

// Answers one parameter read with a payload of `length` bytes (announcing `announced`).
void answerRead(RawPeer& peer, std::uint32_t announced, std::size_t length) {
    const auto request = peer.read(16);
    ASSERT_EQ(request, RawPeer::header(tcp::kGetParam, param::kVideoStandard, 0));
    auto reply = RawPeer::header(tcp::kGetParam, param::kVideoStandard, announced);
    const auto payload = testing::patternBytes(length);
    reply.insert(reply.end(), payload.begin(), payload.end());
    peer.send(reply);
}

TEST(ReceiveThread, LoginRequestIsExactOnTheWire) {
    RawPeer peer([](RawPeer&) {});
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    const auto block = peer.loginBlock();
    ASSERT_EQ(block.size(), 100u);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 16),
              RawPeer::header(tcp::kLogin, 0, 84));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 16)), "pw");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 40)), "user");
    EXPECT_EQ(handle->session()->dataKey, 0x12345678u);
}

TEST(ReceiveThread, LargestPayloadIsAcceptedAndOneMoreByteEndsTheThread) {
    RawPeer peer([](RawPeer& p) {
        answerRead(p, kMaxPayload, kMaxPayload);
        answerRead(p, kMaxPayload + 1, kMaxPayload + 1);
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);

    std::vector<std::uint8_t> out(kMaxPayload);
    ASSERT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out.data(), out.size()), 0);
    EXPECT_EQ(out, testing::patternBytes(kMaxPayload));
    EXPECT_TRUE(handle->session()->receiving());

    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out.data(), out.size()), -1);
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
}

TEST(ReceiveThread, StalledHalfHeaderEndsTheThread) {
    RawPeer peer([](RawPeer& p) {
        p.read(16);
        p.send(std::vector<std::uint8_t>(10, 0));
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    std::uint8_t out[144];
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kVideoStandard, out, sizeof out), -1);
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
}

TEST(ReceiveThread, Type16436IsAnsweredByCode) {
    RawPeer peer([](RawPeer& p) {
        EXPECT_EQ(p.read(16), RawPeer::header(tcp::kGetParam, 16436, 0));
        auto reply = RawPeer::header(tcp::kType16436Reply, 0, 2);
        reply.insert(reply.end(), {0x34, 0x12});
        p.send(reply);
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    std::uint8_t out[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(NetLib_GetParam(handle.get(), 16436, out, sizeof out), 0);
    EXPECT_EQ(readLe32(out), 0x1234u);
}

TEST(ReceiveThread, LogoutOfADeadSessionReturns) {
    RawPeer peer([](RawPeer& p) {
        p.read(16);
        p.shutDown();
    });
    auto handle = loginToPeer();
    ASSERT_NE(handle, nullptr);
    std::uint8_t out[16];
    EXPECT_EQ(NetLib_GetParam(handle.get(), param::kMainStream, out, sizeof out), -1);
    EXPECT_TRUE(waitFor([&] { return !handle->session()->receiving(); }));
    EXPECT_EQ(NetLib_Logout(std::move(handle)), 0);
}

}  // namespace
}  // namespace tandrel
