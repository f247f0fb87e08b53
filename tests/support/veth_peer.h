#pragma once

// A veth pair inside the test's private network namespace: the local end carries one address,
// the other end sits in a second namespace of its own whose kernel answers echo requests for
// the peer addresses. Probes to the peer therefore go through real ARP resolution. Only for
// tests that already run inside scripts/netns.

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tandrel::test {

class VethPeer {
  public:
    // localCidr like "10.77.0.1/24"; peer addresses like "10.77.0.2/24".
    VethPeer(const std::string& localCidr, const std::vector<std::string>& peerCidrs) {
        // Only in a private namespace that has nothing but its loopback yet.
        if (!run("test \"$(ip -o link show | grep -vc ': lo:')\" = 0")) return;
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            const char ok = ::unshare(CLONE_NEWNET) == 0 ? '1' : '0';
            [[maybe_unused]] const auto written = ::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        pollfd p{ready[0], POLLIN, 0};
        if (::poll(&p, 1, 5000) == 1 && ::read(ready[0], &ok, 1) != 1) ok = '0';
        ::close(ready[0]);
        if (ok != '1') return;

        const std::string pid = std::to_string(m_child);
        const std::string inPeer = "nsenter --net=/proc/" + pid + "/ns/net ";
        std::ostringstream script;
        script << "set -e; ip link add tnv0 type veth peer name tnv1; ip link set tnv1 netns "
               << pid << "; ip addr add " << localCidr << " dev tnv0; ip link set tnv0 up; "
               << inPeer << "ip link set lo up; " << inPeer << "ip link set tnv1 up";
        for (const std::string& cidr : peerCidrs)
            script << "; " << inPeer << "ip addr add " << cidr << " dev tnv1";
        if (run(script.str())) m_ok = waitUntilUp();
    }

    ~VethPeer() {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        run("ip link del tnv0 2>/dev/null || true");
    }

    VethPeer(const VethPeer&) = delete;
    VethPeer& operator=(const VethPeer&) = delete;

    bool ok() const { return m_ok; }

    static bool run(const std::string& command) {
        const std::string quiet = "(" + command + ") >/dev/null 2>&1";
        return std::system(quiet.c_str()) == 0;
    }

    // Lets the unprivileged ICMP datagram socket work in this namespace.
    static bool allowPingSockets() {
        std::ofstream range("/proc/sys/net/ipv4/ping_group_range");
        range << ::getgid() << ' ' << ::getgid() << '\n';  // a user namespace maps only ours
        range.close();
        return !range.fail();
    }

  private:
    // /sys shows the namespace it was mounted in, so ask ip(8) for the link state.
    static bool waitUntilUp() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (run("ip -o link show tnv0 | grep -q 'state UP'")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    pid_t m_child = -1;
    bool m_ok = false;
};

}  // namespace tandrel::test
