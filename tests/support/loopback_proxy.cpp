/*
 * Relays TCP connections from a loopback listener to a target port on one background thread, which
 * polls a wake pipe, the listener and each connected client/server pair. Other threads change
 * frozen_ and cutRequested_ only under mutex_, then write to the pipe so the poll returns at once
 * instead of after its 200 ms timeout. Each accepted client becomes a Link; while frozen or
 * without a target it gets no server socket and is left out of the poll, so its bytes wait in the
 * kernel until a thawed pass connects it. A link whose either side fails is dropped.
 */
#include "loopback_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

// Owns both sockets: erasing or clearing links closes them, which is how cut and the destructor
// end connections.
struct LoopbackProxy::Link {
    int client = -1;
    int server = -1; // -1 while held: no server connection yet
    ~Link() {
        for (int fd : {client, server})
            if (fd >= 0)
                ::close(fd);
    }
};

namespace {

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect yields -1, leaving the link held; each thawed pass of run tries again.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Passes what `from` has to `to`; false when either end closed.
bool Pass(int from, int to) {
    char buffer[16384];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    // 0 means the peer closed, -1 an error; either ends the link.
    if (n <= 0)
        return false;
    // Writes may be partial, so this loops until all n bytes are out.
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = ::write(to, buffer + sent, size_t(n - sent));
        if (m <= 0)
            return false;
        sent += m;
    }
    return true;
}

} // namespace

LoopbackProxy::LoopbackProxy(int targetPort) : targetPort_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port left 0, so bind picks a free port, read back by getsockname.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int pipeFds[2];
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no loopback listener");
    port_ = ntohs(address.sin_port);
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    thread_ = std::thread([this] { run(); });
}

LoopbackProxy::~LoopbackProxy() {
    // The wake makes poll return so run sees stop_ and exits; links are cleared only after join,
    // with the thread gone.
    stop_ = true;
    wake();
    thread_.join();
    links_.clear();
    for (int fd : {listener_, wakeRead_, wakeWrite_})
        if (fd >= 0)
            ::close(fd);
}

void LoopbackProxy::wake() {
    const char byte = 1;
    // A failed write means the pipe is full and already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
}

void LoopbackProxy::freeze() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        frozen_ = true;
    }
    wake();
}

void LoopbackProxy::thaw() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        frozen_ = false;
    }
    wake();
}

void LoopbackProxy::cut() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        cutRequested_ = true;
    }
    wake();
    // Done when the relay has closed them.
    while (true) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!cutRequested_)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void LoopbackProxy::run() {
    while (!stop_) {
        bool frozen = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (cutRequested_) {
                links_.clear();
                cutRequested_ = false;
            }
            frozen = frozen_;
            // Thawed: held connections reach the server now, with what they sent meanwhile.
            if (!frozen && targetPort_ > 0)
                for (auto& link : links_)
                    if (link->server < 0)
                        link->server = ConnectTo(targetPort_);
        }
        // Slots 0 and 1 are fixed; each polled link adds client then server, the pairing the pass
        // below relies on.
        std::vector<pollfd> fds = {{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
        // Frozen, no link is polled, so nothing is read either way.
        if (!frozen)
            for (auto& link : links_)
                if (link->server >= 0) {
                    fds.push_back({link->client, POLLIN, 0});
                    fds.push_back({link->server, POLLIN, 0});
                }
        // On timeout or interruption the loop rechecks stop_ and the flags.
        if (::poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        if (fds[0].revents) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Counted whether the link is connected or held.
                ++accepted_;
                auto link = std::make_unique<Link>();
                link->client = client;
                const std::lock_guard<std::mutex> lock(mutex_);
                if (!frozen_ && targetPort_ > 0)
                    link->server = ConnectTo(targetPort_);
                links_.push_back(std::move(link));
            }
        }
        std::vector<int> closed;
        // Walks the pairs: with two links fds has six entries, pairs (2,3) and (4,5).
        for (size_t i = 2; i + 1 < fds.size(); i += 2) {
            const int client = fds[i].fd;
            const int server = fds[i + 1].fd;
            // If the client side fails the server side is not passed; the client fd identifies the
            // link to drop.
            const bool ok = (!fds[i].revents || Pass(client, server)) &&
                            (!fds[i + 1].revents || Pass(server, client));
            if (!ok)
                closed.push_back(client);
        }
        if (!closed.empty()) {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::erase_if(links_, [&](const std::unique_ptr<Link>& link) {
                return std::find(closed.begin(), closed.end(), link->client) != closed.end();
            });
        }
    }
}
