// A forward HTTP proxy on 127.0.0.1 for the network tests: plain requests in absolute form
// are passed on to the origin, CONNECT opens a tunnel. It asks for Basic credentials when
// given some (407 with a short page otherwise), records what clients sent to it, and reaches only
// 127.0.0.1 and localhost. One connection at a time, on a thread of its own; it stops when
// destroyed or by itself after a minute.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/loopback_server.h"

// The body of the proxy's 407 answer to a client without the credentials it asks for.
inline constexpr std::string_view kProxyRefusalBody = "<h1>407</h1> proxy credentials needed";

class LoopbackProxy {
  public:
    struct Credentials {
        std::string user;
        std::string password;
    };

    explicit LoopbackProxy(std::optional<Credentials> required = std::nullopt);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return listener_.port(); }
    // "127.0.0.1:port", as a proxy list names it.
    std::string address() const;
    // The requests clients sent to the proxy itself (absolute-form requests and CONNECTs).
    std::vector<RecordedRequest> requests() const { return log_.all(); }

  private:
    void serve_connection(ServerChannel& client, const std::atomic<bool>& stopping);

    std::optional<Credentials> required_;
    RequestLog log_;
    LoopbackListener listener_;  // last: its thread stops before the rest goes
};

// The Basic credentials header value for a user and password ("Basic " + base64).
std::string basic_credentials(const std::string& user, const std::string& password);
