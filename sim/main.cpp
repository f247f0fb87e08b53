// tandrel-camsim: serves a fleet of simulated cameras until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "fleet.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 12;
    tandrel::sim::Fleet fleet;
    for (int i = 0; i < count; ++i) fleet.add(tandrel::sim::makeCamera(i));
    if (!fleet.start()) {
        std::fprintf(stderr, "tandrel-camsim: cannot bind the camera ports\n");
        return 2;
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int signal = 0;
    sigwait(&set, &signal);
    return 0;
}
