// A listening socket on 127.0.0.1 whose queue of connections waiting to be accepted is full
// and is never served, so that a new connection to it never completes: the kernel drops
// its handshake instead of answering. Closed with the object.
#pragma once

#include <vector>

class FullBacklogListener {
  public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    int port() const { return port_; }

  private:
    int listen_fd_ = -1;
    int port_ = 0;
    std::vector<int> waiting_;  // the connections that fill the queue
};
