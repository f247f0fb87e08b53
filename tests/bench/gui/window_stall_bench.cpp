// How long the window's event loop stops answering while the 设备升级 page works on a 64 MiB
// firmware file: the "md5" file choice that hashes it, and an upgrade of it to 8 simulated
// cameras from the click on 升级 to the last result. A 2-ms timer pings the loop; the worst
// gap between two pings, less the 2 ms, is the stall. The hashing is also timed as a direct
// call on the UI thread, as the page did it before, and the UI thread's own CPU time during the
// upgrade tells its work from the time other threads take. Run it inside scripts/netns with
// QT_QPA_PLATFORM=offscreen.
#include <time.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/maintenance/page_files.h"
#include "fleet.h"
#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/templates/control_ids.h"
#include "modal_answerer.h"
#include "protocol/netlib_udp.h"
#include "test_page_host.h"

namespace {

namespace ids = tandrel::res::remote_update_ids;
constexpr int kCameras = 8;
constexpr std::size_t kFileSize = 64u << 20;
constexpr int kPingMs = 2;

// The longest gap between two timer pings since the last reset, less the ping interval.
class LoopPinger {
  public:
    LoopPinger() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worstNs = std::max(m_worstNs, now - m_lastNs);

            m_lastNs = now;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_clock.start();
        m_timer.start(kPingMs);
    }
    void reset() {
        m_lastNs = m_clock.nsecsElapsed();
        m_worstNs = 0;
    }
    // The worst stall so far, counting the gap still open.
    double worstStallMs() const {
        const qint64 open = m_clock.nsecsElapsed() - m_lastNs;
        return std::max<double>(0, std::max(m_worstNs, open) / 1e6 - kPingMs);
    }

  private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_worstNs = 0;
};

// CPU time the calling thread has used: what the UI thread itself spends, apart from the time
// the system gives to other threads.
double uiThreadCpuMs() {
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// Serves events, as the application's own loop does, for `ms` milliseconds.
void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString writeFirmware(const QTemporaryDir& dir) {
    const QString path = dir.filePath("fw_64m.img");
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131);
    std::ofstream file(path.toStdString(), std::ios::binary);
    for (std::size_t written = 0; written < kFileSize; written += block.size())
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const QString firmware = writeFirmware(dir);

    tandrel::sim::Fleet fleet;
    for (int i = 0; i < kCameras; ++i) {
        tandrel::sim::Camera camera = tandrel::sim::makeCamera(i);
        camera.tcpFaults.progressSequence = {30, 60, 100};
        fleet.add(std::move(camera));
    }
    if (!fleet.start()) {
        std::fprintf(stderr, "the simulated cameras could not start (run inside scripts/netns)\n");
        return 2;
    }
    tandrel::NetLib_Startup();
    tandrel::setLocalAddress("127.0.0.1");

    TestPageHost host;
    host.window()->show();
    std::vector<int> cameras;
    for (int i = 0; i < kCameras; ++i) cameras.push_back(i);
    host.selectCameras(fleet, cameras);
    CRemoteUpdateDlg page(host, host.window());
    page.EnableCommands(true);
    page.setFileChooser([&](QWidget*, const QString&, const QString&) { return firmware; });

    LoopPinger pinger;
    spin(500);
    pinger.reset();
    spin(1000);
    const double idle = pinger.worstStallMs();

    QElapsedTimer clock;
    clock.start();
    pinger.reset();
    const auto digest = tandrel::md5OfFile(firmware.toStdString());
    const double direct = pinger.worstStallMs();
    const qint64 directMs = clock.elapsed();

    page.edit(ids::kUpgradePath)->setText(QStringLiteral("md5"));
    pinger.reset();
    clock.restart();
    page.button(ids::kBrowseUpgrade)->click();
    const double browse = pinger.worstStallMs();
    const qint64 browseMs = clock.elapsed();
    const bool sameDigest =
        digest && page.edit(ids::kUpgradePath)->text() == QString::fromStdString(*digest);

    page.edit(ids::kUpgradePath)->setText(firmware);
    QEventLoop untilFinished;
    QObject::connect(&page, &CRemoteUpdateDlg::upgradesFinished, &untilFinished, &QEventLoop::quit);
    QTimer::singleShot(600000, &untilFinished, &QEventLoop::quit);
    pinger.reset();
    clock.restart();
    const double cpuBefore = uiThreadCpuMs();
    {
        // The question before the upgrade is answered at once.
        ModalAnswerer answerer(ModalAnswerer::clickButton(QMessageBox::Yes));
        page.button(ids::kUpgrade)->click();
    }
    const double start = pinger.worstStallMs();
    untilFinished.exec();
    const double upgrade = pinger.worstStallMs();
    const double upgradeCpu = uiThreadCpuMs() - cpuBefore;
    const qint64 upgradeMs = clock.elapsed();
    int succeeded = 0;
    for (int row = 0; row < kCameras; ++row)
        succeeded += host.shownText(row, "status") == QStringLiteral("升级成功");

    std::printf("worst event-loop stall (ping every %d ms), file of %zu MiB:\n", kPingMs,
                kFileSize >> 20);
    std::printf("  idle window, 1 s:                         %7.1f ms\n", idle);
    std::printf("  MD5 as a direct call on the UI thread:    %7.1f ms (%lld ms)\n", direct,
                static_cast<long long>(directMs));
    std::printf("  MD5 through 浏览 with \"md5\" (worker):     %7.1f ms (%lld ms)%s\n", browse,
                static_cast<long long>(browseMs), sameDigest ? "" : " DIGEST DIFFERS");
    std::printf("  click on 升级 until it returns:           %7.1f ms\n", start);
    std::printf("  upgrade to %d cameras, click to last result: %7.1f ms (%lld ms, %d succeeded)\n",
                kCameras, upgrade, static_cast<long long>(upgradeMs), succeeded);
    std::printf("  UI thread's own CPU time during that upgrade: %.1f ms\n", upgradeCpu);
    std::printf("(the idle figure is what other load on the machine costs the loop)\n");
    fleet.stop();
    return succeeded == kCameras && sameDigest ? 0 : 1;
}
