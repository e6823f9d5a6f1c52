// One HTTP exchange over libcurl, the engine under both HTTP session layers: it sends a
// request exactly as described (verb, target, header lines in their order, body), follows
// redirects by the given rules, and tells how far it got, so that the layers above can
// report a failure to send, to receive a response or to read the body as their callers
// expect. Blocking, on the calling thread; while it waits it calls the wait hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_proxy_list.h"
#include "runtime/byte_set.h"

struct HttpCredentials {
    std::string user;
    std::string password;
};

// Milliseconds. Connecting (the TLS handshake and a proxy tunnel included) is limited by the
// connect limit, which libcurl also counts resolving the name in, having no limit of its own
// for that. Once connected, the exchange fails when less than kMinBytesPerTimeOut moves
// within one send limit (while the request body goes out) or one receive limit (afterwards):
// a stall, and equally a trickle, however long each of its pauses. A slow but steady
// transfer is never cut, however long it takes. The count runs on across the redirects of
// one transfer, so a chain of slow redirects is a trickle as well.
struct HttpTimeouts {
    long long resolve_ms = 30000;
    long long connect_ms = 30000;
    long long send_ms = 30000;
    long long receive_ms = 30000;
};

struct HttpRedirectRules {
    bool follow = true;
    bool http_to_https = true;   // an http request may be sent on to an https address
    bool https_to_http = false;  // and the other way round
};

struct HttpTransferRequest {
    bool secure = false;
    std::string host;  // a host name, IPv4 address or bracketed IPv6 address
    int port = 80;
    std::string target;  // path and query, ready for the request line
    std::string verb = "GET";
    ByteSet body;                                       // empty: no body and no Content-Length
    std::vector<std::string> header_lines;              // "Name: value", sent in this order
    ProxyList proxies;                                  // empty: direct connections
    std::optional<HttpCredentials> server_credentials;  // Basic, sent with the request
    std::optional<HttpCredentials> proxy_credentials;   // Basic, sent to the proxy
    HttpTimeouts timeouts;
    bool cookie_engine = false;  // keep the cookies responses set for the redirects that follow
    HttpRedirectRules redirects;
    // Keep a body of known length in one piece, for a reader that takes it whole (a picture);
    // otherwise it is kept in blocks that go back to the system as they are read (a page,
    // which is converted piece by piece).
    bool body_in_one_piece = false;
};

enum class HttpTransferOutcome {
    complete,        // the whole response arrived
    send_failed,     // the request did not go out whole: connection, TLS, tunnel or sending failed
    receive_failed,  // the request went out but no complete response header came back
    read_failed,     // the header came back but the body did not arrive whole
};

// A response body as it arrived, kept in blocks of memory of their own that go back to the
// system as soon as they have been taken, so that handing a body on piece by piece never
// holds it twice; or, for a reader that takes it whole, in one piece of the length the
// response gave, handed over without a copy.
class ReceivedBody {
  public:
    // Room for a body of `bytes`, asked before the first bytes come (the response's
    // Content-Length): the body is then kept in one piece, which a reader can take over
    // whole instead of copying it out.
    void expect(std::size_t bytes);
    // False when no memory was left for it; what fitted is kept.
    bool append(const char* data, std::size_t length);
    // Moves up to `room` bytes from the front to `out`; returns how many.
    std::size_t take(std::uint8_t* out, std::size_t room);
    // Hands the whole body over without a copy when it is kept in one piece, came whole and
    // none of it was taken; false, and the body stays, otherwise.
    bool take_whole(ByteSet& out);
    std::size_t size() const { return size_; }  // the bytes not taken yet
    bool empty() const { return size_ == 0; }

  private:
    // Makes the pages for the body's bytes up to `end` present before they are written.
    void populate_room_for(std::size_t end);

    bool in_one_piece_ = false;
    std::size_t expected_ = 0;
    ByteSet whole_;
    const std::uint8_t* populated_in_ = nullptr;  // the room populated_ counts in
    std::size_t populated_ = 0;
    struct BlockRelease {
        void operator()(std::uint8_t* block) const;
    };
    struct Block {
        std::unique_ptr<std::uint8_t, BlockRelease> bytes;
        std::size_t used = 0;
    };
    std::deque<Block> blocks_;
    std::size_t front_taken_ = 0;  // bytes of the first block already taken
    std::size_t size_ = 0;
};

struct HttpTransferResult {
    HttpTransferOutcome outcome = HttpTransferOutcome::send_failed;
    // The final response's header section as received, each line ended by CR LF, the
    // status line first and an empty line last; empty when no header section arrived.
    std::string raw_headers;
    ReceivedBody body;  // the body as received (the part that arrived after read_failed)
};

// The largest body kept. Pages and pictures are far smaller; the limit bounds the memory a
// broken or hostile server can make the program take. Past it the read fails.
constexpr std::size_t kMaxResponseBodyBytes = 64u << 20;
// What must move within one time-out for an exchange to go on. It is one network packet's
// worth: below that nothing that deserves the name of a transfer is going on (at 30 s it is
// 34 bytes a second, far under the slowest mobile link), and it is larger than a response
// header or a redirect, so a server cannot hold an exchange by handing out a header line or
// a redirect every time-out.
constexpr std::size_t kMinBytesPerTimeOut = 1024;
// Redirects followed for one request before it counts as failed.
constexpr int kMaxRedirects = 10;

HttpTransferResult perform_http_transfer(HttpTransferRequest request);

// Called every few tens of milliseconds while an exchange waits on the network, so that the
// caller's windows can repaint meanwhile. Returning true abandons the exchange: it ends at
// once and fails as a stall at that point would. The window layer installs it; without one
// the exchange simply waits. Returns the previous hook.
using HttpWaitHook = std::function<bool()>;
HttpWaitHook set_http_wait_hook(HttpWaitHook hook);

// True when a response header arrived (the body may have broken off).
bool has_response(const HttpTransferResult& result);

// Hands out the received body piece by piece: moves as many of the bytes not read yet as fit
// into `buffer` and sets `count` (0 at the end). False, with `count` 0, once everything that
// arrived of a body that broke off was read.
bool read_body_piece(HttpTransferResult& result, ByteSet& buffer, std::uint32_t& count);
