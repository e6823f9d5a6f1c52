#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
// A server left running by a failed test still ends.
constexpr auto kLifetime = std::chrono::seconds(60);
// How long a request may take to arrive once a connection is open.
constexpr int kRequestWaitMs = 5000;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::size_t content_length_of(const RecordedRequest& request) {
    std::string value = request.header("Content-Length");
    return value.empty() ? 0 : std::stoul(value);
}

int listen_on_loopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        throw std::runtime_error("listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Runs a reply script; ends early when the client goes away or the server stops.
void run_script(ServerChannel& channel, const Reply& reply, const std::atomic<bool>& stopping) {
    // Steps run in order. A failed write means the client is gone, so the rest of the script is
    // dropped.
    for (const Reply::Step& step : reply.steps()) {
        if (stopping) return;
        if (step.kind == Reply::Step::Kind::send) {
            if (!channel.write_all(step.bytes)) return;
        } else if (step.kind == Reply::Step::Kind::pause) {
            // Sleeping in 10 ms slices lets a long pause end soon after the client closes or the
            // server stops, instead of holding the only serving thread.
            const auto until = Clock::now() + step.duration;
            while (Clock::now() < until) {
                if (stopping || channel.peer_gone()) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            // One 64 KiB piece is reused for every write, and each write takes min(left, 65536)
            // bytes: 100000 bytes go as 65536 then 34464.
            const std::string piece(64 * 1024, step.fill);
            for (std::uint64_t left = step.count; left > 0;) {
                std::size_t count =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
                if (stopping || !channel.write_all(std::string_view(piece).substr(0, count)))
                    return;
                left -= count;
            }
        }
    }
}

}  // namespace

std::string RecordedRequest::request_line() const {
    return head.substr(0, head.find("\r\n"));
}

std::vector<std::string> RecordedRequest::header_lines() const {
    std::vector<std::string> lines;
    // Starts at the end of the request line and steps over each CRLF. It stops at the empty line
    // that ends the head (end == start) or when no CRLF follows.
    std::size_t start = head.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        std::size_t end = head.find("\r\n", start);
        if (end == std::string::npos || end == start) break;
        lines.push_back(head.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string RecordedRequest::header(std::string_view name) const {
    for (const std::string& line : header_lines()) {
        std::size_t colon = line.find(':');
        if (colon != std::string::npos &&
            same_name(std::string_view(line).substr(0, colon), name)) {
            // Spaces after the colon are skipped and trailing ones kept, so "Host:  a" gives "a".
            std::size_t value = line.find_first_not_of(' ', colon + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return {};
}

Reply& Reply::send(std::string bytes) {
    steps_.push_back(Step{Step::Kind::send, std::move(bytes)});
    return *this;
}

Reply& Reply::pause(std::chrono::milliseconds duration) {
    steps_.push_back(Step{Step::Kind::pause, {}, duration});
    return *this;
}

Reply& Reply::drip(std::string_view bytes, std::size_t piece, std::chrono::milliseconds every) {
    // 10 bytes with piece 4 give pieces of 4, 4 and 2, with two pauses between them.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0) pause(every);
        send(std::string(bytes.substr(at, piece)));
    }
    return *this;
}

Reply& Reply::stream(std::uint64_t count, char fill) {
    steps_.push_back(Step{Step::Kind::stream, {}, {}, count, fill});
    return *this;
}

Reply& Reply::before_request() {
    reads_request_ = false;
    return *this;
}

Reply http_reply(std::string_view status_line, std::string_view body,
                 std::string_view extra_headers) {
    std::string bytes(status_line);
    // Only one CRLF is added after extra_headers, so each extra header must carry its own trailing
    // CRLF.
    bytes += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    bytes += extra_headers;
    bytes += "\r\n";
    bytes += body;
    return Reply(std::move(bytes));
}

ServerChannel::ServerChannel(int fd, SSL_CTX* tls_context) : fd_(fd) {
    if (tls_context == nullptr) return;
    ssl_ = SSL_new(tls_context);
    SSL_set_fd(ssl_, fd_);
    // The handshake runs on a blocking socket with a receive limit, so a client that never
    // speaks cannot hold the server.
    timeval limit{kRequestWaitMs / 1000, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // ok_ stays true for plain sockets. For TLS it tells whether the handshake succeeded, and
    // LoopbackServer serves only channels that are ok.
    ok_ = SSL_accept(ssl_) == 1;
}

ServerChannel::~ServerChannel() {
    if (ssl_) {
        if (ok_) SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    close(fd_);
}

long ServerChannel::read_some(char* buffer, std::size_t size, int wait_ms) {
    // Bytes already decrypted inside OpenSSL do not show on the socket, so poll is skipped while
    // SSL_pending reports some. Otherwise, nothing readable within wait_ms gives -1.
    if (ssl_ == nullptr || SSL_pending(ssl_) == 0) {
        pollfd waiting{fd_, POLLIN, 0};
        int ready = poll(&waiting, 1, wait_ms);
        if (ready <= 0) return -1;
    }
    if (ssl_) {
        int count = SSL_read(ssl_, buffer, static_cast<int>(size));
        if (count > 0) return count;
        return SSL_get_error(ssl_, count) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    return recv(fd_, buffer, size, 0);
}

bool ServerChannel::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        // Loops because a write may take only part of the bytes. MSG_NOSIGNAL keeps a closed peer
        // from raising SIGPIPE.
        long count = ssl_ ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                          : send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool ServerChannel::peer_gone() {
    pollfd waiting{fd_, POLLIN, 0};
    // A readable socket whose peek returns 0 bytes has had an orderly close. Data still waiting
    // counts as the peer being there, and the peek leaves that data for the next read.
    if (poll(&waiting, 1, 0) <= 0) return false;
    if (waiting.revents & (POLLHUP | POLLERR)) return true;
    char byte;
    return recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool read_request(ServerChannel& channel, RecordedRequest& request,
                  const std::atomic<bool>& stopping) {
    std::string data;
    char buffer[16384];
    // One deadline covers head and body together, so a client trickling bytes is cut off after 5 s
    // in total.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kRequestWaitMs);
    std::size_t head_end = std::string::npos;
    std::size_t wanted = 0;
    while (!stopping && Clock::now() < deadline) {
        if (head_end == std::string::npos) {
            head_end = data.find("\r\n\r\n");
            if (head_end != std::string::npos) {
                request.head = data.substr(0, head_end + 4);
                wanted = content_length_of(request);
            }
        }
        // Bytes past head and body are ignored: with Content-Length 3 and 10 bytes after the blank
        // line, only the first 3 become the body.
        if (head_end != std::string::npos && data.size() >= head_end + 4 + wanted) {
            request.body = data.substr(head_end + 4, wanted);
            return true;
        }
        long count = channel.read_some(buffer, sizeof buffer, 100);
        if (count == 0) return false;
        if (count > 0) data.append(buffer, static_cast<std::size_t>(count));
    }
    return false;
}

void RequestLog::add(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

std::vector<RecordedRequest> RequestLog::all() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

RecordedRequest RequestLog::last() const {
    std::lock_guard lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

LoopbackListener::LoopbackListener(
    std::function<void(int fd, const std::atomic<bool>& stopping)> serve) {
    // A client that goes away while a reply is written must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    listen_fd_ = listen_on_loopback(port_);
    // The thread serves each accepted socket fully before polling again. The 10 ms poll keeps
    // stopping_ and the one-minute limit checked between connections.
    thread_ = std::thread([this, serve = std::move(serve)] {
        const auto end = Clock::now() + kLifetime;
        while (!stopping_ && Clock::now() < end) {
            pollfd waiting{listen_fd_, POLLIN, 0};
            if (poll(&waiting, 1, 10) <= 0) continue;
            int fd = accept(listen_fd_, nullptr, nullptr);
            if (fd >= 0) serve(fd, stopping_);
        }
    });
}

LoopbackListener::~LoopbackListener() {
    // Set before join so that the accept loop and any exchange in progress, which sees the same
    // flag, both wind down.
    stopping_ = true;
    thread_.join();
    close(listen_fd_);
}

LoopbackServer::LoopbackServer(Handler handler, SSL_CTX* tls_context)
    : LoopbackServer(std::move(handler), tls_context, true) {}

// The reply is captured once and returned afresh for every request. Its reads_request decides
// whether a request is read at all.
LoopbackServer::LoopbackServer(Reply reply, SSL_CTX* tls_context)
    : LoopbackServer([reply](const RecordedRequest&) { return reply; }, tls_context,
                     reply.reads_request()) {}

LoopbackServer::LoopbackServer(Handler handler, SSL_CTX* tls_context, bool reads_request)
    : handler_(std::move(handler)),
      reads_request_(reads_request),
      tls_context_(tls_context),
      listener_([this](int fd, const std::atomic<bool>& stopping) {
          ServerChannel channel(fd, tls_context_.get());
          if (channel.ok()) serve_connection(channel, stopping);
      }) {}

LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::TlsContextFree::operator()(SSL_CTX* context) const {
    SSL_CTX_free(context);
}

std::string LoopbackServer::url(std::string_view path) const {
    return std::string(tls_context_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port()) +
           std::string(path);
}

void LoopbackServer::serve_connection(ServerChannel& channel, const std::atomic<bool>& stopping) {
    // Each connection carries one exchange; the script's end closes it.
    RecordedRequest request;
    // When reads_request_ is false, the handler gets an empty request and nothing is logged.
    if (reads_request_) {
        if (!read_request(channel, request, stopping)) return;
        log_.add(request);
    }
    run_script(channel, handler_(request), stopping);
}
