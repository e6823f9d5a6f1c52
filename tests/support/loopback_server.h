// A scripted HTTP server on 127.0.0.1 for the network tests, in the spirit of curl's test
// servers: every request is recorded as raw bytes, and every reply is a script of raw bytes,
// pauses and closes, so a test states exactly what goes over the wire both ways. Plain or
// TLS (with a certificate of the tests' own authority). It serves one connection at a time
// on a thread of its own and stops when destroyed, or by itself after a minute.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

// One request as it arrived: the head (request line, header lines, empty line) and the
// body that its Content-Length announced.
struct RecordedRequest {
    std::string head;
    std::string body;

    std::string raw() const { return head + body; }
    std::string request_line() const;
    // The header lines between the request line and the empty line, in order.
    std::vector<std::string> header_lines() const;
    // The value of the first header of that name (any letter case), or "" without one.
    std::string header(std::string_view name) const;
};

// What the server does once it has read a request (or at once, with `before_request`).
class Reply {
  public:
    Reply() = default;
    // A reply that sends these bytes and closes.
    explicit Reply(std::string bytes) { send(std::move(bytes)); }

    Reply& send(std::string bytes);
    // Stays silent; ends early when the client goes away.
    Reply& pause(std::chrono::milliseconds duration);
    // Sends `count` bytes of `fill` in pieces, never holding them whole.
    Reply& stream(std::uint64_t count, char fill = 'x');
    // Sends `bytes` `piece` bytes at a time with a pause of `every` before each piece but
    // the first, as a slow or hostile server trickles a reply.
    Reply& drip(std::string_view bytes, std::size_t piece, std::chrono::milliseconds every);
    // Runs the script without reading a request first (for a server's fixed reply).
    Reply& before_request();

    struct Step {
        enum class Kind { send, pause, stream } kind;
        std::string bytes;                      // send
        std::chrono::milliseconds duration{0};  // pause
        std::uint64_t count = 0;                // stream
        char fill = 'x';                        // stream
    };
    const std::vector<Step>& steps() const { return steps_; }
    bool reads_request() const { return reads_request_; }

  private:
    std::vector<Step> steps_;
    bool reads_request_ = true;
};

// A complete response with a Content-Length for `body`.
Reply http_reply(std::string_view status_line, std::string_view body = {},
                 std::string_view extra_headers = {});

// A byte channel over an accepted socket, optionally TLS.
class ServerChannel;

// The requests a server has seen, shared between its thread and the test.
class RequestLog {
  public:
    void add(RecordedRequest request);
    std::vector<RecordedRequest> all() const;
    // The latest request; an empty one when none came.
    RecordedRequest last() const;

  private:
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

// A listening socket on 127.0.0.1 (on a free port) and a thread that accepts one connection
// at a time and hands its socket to `serve`, which owns it; it stops when destroyed, or by
// itself after a minute.
class LoopbackListener {
  public:
    explicit LoopbackListener(std::function<void(int fd, const std::atomic<bool>& stopping)> serve);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    int port() const { return port_; }

  private:
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class LoopbackServer {
  public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    // Every request gets the reply the handler makes for it. With `tls_context` the server
    // speaks TLS (it takes ownership of the context).
    explicit LoopbackServer(Handler handler, SSL_CTX* tls_context = nullptr);
    // Every request gets the same reply.
    explicit LoopbackServer(Reply reply, SSL_CTX* tls_context = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return listener_.port(); }
    // "http://127.0.0.1:port" + path ("https://" for a TLS server).
    std::string url(std::string_view path = "/") const;
    std::vector<RecordedRequest> requests() const { return log_.all(); }
    // The latest request; an empty one when none came.
    RecordedRequest last_request() const { return log_.last(); }

  private:
    struct TlsContextFree {
        void operator()(SSL_CTX* context) const;
    };

    LoopbackServer(Handler handler, SSL_CTX* tls_context, bool reads_request);
    void serve_connection(ServerChannel& channel, const std::atomic<bool>& stopping);

    Handler handler_;
    bool reads_request_ = true;  // false for a fixed reply that starts at once
    std::unique_ptr<SSL_CTX, TlsContextFree> tls_context_;
    RequestLog log_;
    LoopbackListener listener_;  // last: its thread stops before the rest goes
};

// Reads a request head and the body its Content-Length announces; false when the peer
// closed or nothing complete arrived within the time-out.
bool read_request(ServerChannel& channel, RecordedRequest& request,
                  const std::atomic<bool>& stopping);
// The channel for an accepted socket; TLS when a context is given (the handshake may fail,
// then `ok()` is false).
class ServerChannel {
  public:
    ServerChannel(int fd, SSL_CTX* tls_context);
    ~ServerChannel();
    ServerChannel(const ServerChannel&) = delete;
    ServerChannel& operator=(const ServerChannel&) = delete;

    bool ok() const { return ok_; }
    int fd() const { return fd_; }
    // Bytes read, 0 when the peer closed, -1 on error; waits up to `wait_ms` for data.
    long read_some(char* buffer, std::size_t size, int wait_ms);
    bool write_all(std::string_view bytes);
    // True once the peer has closed or reset (checked without waiting).
    bool peer_gone();

  private:
    int fd_;
    struct ssl_st* ssl_ = nullptr;
    bool ok_ = true;
};
