/*
 * A fake device for tests. The constructor binds and listens on the fixed port. A worker thread
 * then accepts one connection, reads the login block, replies with a login header and a data-key
 * packet, runs the test's script, and reads until the client closes. The mutex guards loginBlock
 * because the worker writes it while the test may read it.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "protocol/codes.h"
#include "protocol/net/socket.h"
#include "protocol/packet_header.h"

namespace tandrel::testing {

// A hand-written device on 127.0.0.1:9100: accepts one connection, answers the login, then
// runs the test's script on the connection.
class RawPeer {
  public:
    using Script = std::function<void(RawPeer& peer)>;

    explicit RawPeer(Script script) {
        m_listener = net::Socket::tcp();
        // SO_REUSEADDR lets successive tests bind the same port while an earlier connection still
        // lingers.
        const int one = 1;
        ::setsockopt(m_listener.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        const sockaddr_in local = net::makeAddress(*net::parseIpv4("127.0.0.1"), kPort);
        EXPECT_EQ(::bind(m_listener.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local),
                  0);
        EXPECT_EQ(::listen(m_listener.fd(), 1), 0);
        m_thread = std::thread([this, script = std::move(script)] {
            m_connection = net::Socket(::accept(m_listener.fd(), nullptr, nullptr));
            if (!m_connection) return;
            // A five-second receive timeout keeps read and the final loop from blocking forever if
            // the client stalls.
            const timeval timeout{5, 0};
            ::setsockopt(m_connection.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            {
                // read asks for 16 + 84 = 100 bytes; if the client stops early, the shorter block
                // is stored as it is.
                auto block = read(16 + 84);
                std::lock_guard lock(m_mutex);
                m_loginBlock = std::move(block);
            }
            send(header(tcp::kLogin, 0, 0));
            // The header declares 4 bytes of body, and those 4 bytes are appended right after it.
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
    // Shutting the listener wakes an accept that is still waiting, and shutting the connection
    // ends the read loop, so join returns.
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
    int fd() const { return m_connection.fd(); }

    static constexpr std::uint16_t kPort = 9100;

  private:
    net::Socket m_listener;
    net::Socket m_connection;
    mutable std::mutex m_mutex;
    std::vector<std::uint8_t> m_loginBlock;
    std::thread m_thread;
};

}  // namespace tandrel::testing
