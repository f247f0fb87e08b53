#include "fleet.h"

#include "tcp_camera.h"
#include "udp_responder.h"

namespace tandrel::sim {

Fleet::Fleet() = default;

Fleet::~Fleet() {
    stop();
}

int Fleet::add(Camera camera) {
    std::unique_lock lock(mutex_);
    cameras_.push_back(std::move(camera));
    const int index = static_cast<int>(cameras_.size()) - 1;
    if (!started_ || !withTcp_) return index;
    lock.unlock();
    auto server = std::make_unique<TcpCameraServer>(*this, index);
    server->start();
    lock.lock();
    tcp_.push_back(std::move(server));
    return index;
}

int Fleet::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(cameras_.size());
}

bool Fleet::start(bool withTcp) {
    const int count = withTcp ? size() : 0;
    {
        std::lock_guard lock(mutex_);
        withTcp_ = withTcp;
    }
    udp_ = std::make_unique<UdpResponder>(*this);
    bool ok = udp_->start();
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<TcpCameraServer>(*this, i);
        ok = server->start() && ok;
        std::lock_guard lock(mutex_);
        tcp_.push_back(std::move(server));
    }
    std::lock_guard lock(mutex_);
    started_ = true;
    return ok;
}

void Fleet::stop() {
    if (udp_) udp_->stop();
    std::vector<std::unique_ptr<TcpCameraServer>> servers;
    {
        std::lock_guard lock(mutex_);
        servers.swap(tcp_);
        started_ = false;
    }
    for (auto& server : servers) server->stop();
    udp_.reset();
}

void Fleet::withCamera(int index, const std::function<void(Camera&)>& fn) {
    std::lock_guard lock(mutex_);
    fn(cameras_.at(static_cast<std::size_t>(index)));
}

void Fleet::forEachCamera(const std::function<void(int, Camera&)>& fn) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < cameras_.size(); ++i) fn(static_cast<int>(i), cameras_[i]);
}

TcpCameraServer* Fleet::tcp(int index) {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(index) < tcp_.size()
               ? tcp_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

}  // namespace tandrel::sim
