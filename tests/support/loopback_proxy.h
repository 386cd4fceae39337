#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay on loopback between the client library and a Firebird server, for what a network
// does to a workstation: it carries the connections until told to cut them all (a server that
// stopped, a broken cable), or to freeze (a server that hangs: connections are accepted and held,
// nothing is passed on either way, until it thaws). Without a target it is a server that never
// answers at all.
class LoopbackProxy {
public:
    // `targetPort`: the server's port on 127.0.0.1; 0 for no server behind it.
    explicit LoopbackProxy(int targetPort = 0);
    // Closes every connection, so that nothing waits on it any more.
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    // The port it listens on: "127.0.0.1/<port>:<file>" reaches the server through it.
    int port() const { return port_; }
    // Connections accepted so far.
    int accepted() const { return accepted_.load(); }

    void freeze();
    // Passes on what was held, and carries on.
    void thaw();
    // Closes every connection it carries or holds; new ones are taken as before.
    void cut();

private:
    struct Link;
    void run();
    void wake();

    int targetPort_;
    int port_ = 0;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<int> accepted_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    bool frozen_ = false;
    bool cutRequested_ = false;
    std::vector<std::unique_ptr<Link>> links_;
    std::thread thread_;
};
