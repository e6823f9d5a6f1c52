#include "tests/support/full_backlog_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Starts a connection without waiting; true when it completed within a short wait.
bool connection_completes(int fd, int port) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    sockaddr_in address = loopback(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd writable{fd, POLLOUT, 0};
    return poll(&writable, 1, 500) == 1;
}

}  // namespace

FullBacklogListener::FullBacklogListener() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The smallest queue the kernel allows; connections that complete wait in it until it
    // is full, and the first one that does not complete shows that it is.
    listen(listen_fd_, 0);
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        waiting_.push_back(fd);
        if (!connection_completes(fd, port_)) break;
    }
}

FullBacklogListener::~FullBacklogListener() {
    for (int fd : waiting_)
        close(fd);
    close(listen_fd_);
}
