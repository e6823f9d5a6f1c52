/*
 * Serves each proxy connection in one pass. It reads and logs one request, and answers 407 when
 * credentials are required and missing. Otherwise it either opens a CONNECT tunnel or rewrites an
 * absolute-form request to origin form and forwards it. Both paths then hand the connection to
 * relay, which copies bytes between client and origin until one side closes or the listener stops.
 */
#include "tests/support/loopback_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Opens a connection to a port of 127.0.0.1; -1 for any other host.
int connect_to_loopback(const std::string& host, int port) {
    // The name is compared, not resolved, so any host besides these two gives -1, which the caller
    // turns into a 502.
    if (host != "127.0.0.1" && host != "localhost") return -1;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Splits "host:port".
bool split_authority(const std::string& authority, std::string& host, int& port) {
    std::size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    port = colon == std::string::npos ? 80 : std::atoi(authority.c_str() + colon + 1);
    return !host.empty() && port > 0;
}

// Passes bytes both ways until either side closes.
void relay(ServerChannel& client, int origin_fd, const std::atomic<bool>& stopping) {
    char buffer[65536];
    while (!stopping) {
        pollfd sides[2] = {{client.fd(), POLLIN, 0}, {origin_fd, POLLIN, 0}};
        // The 50 ms poll lets the loop see stopping even while both sides stay silent; a time-out
        // just polls again.
        if (poll(sides, 2, 50) <= 0) continue;
        if (sides[0].revents) {
            long count = client.read_some(buffer, sizeof buffer, 0);
            if (count <= 0 ||
                send(origin_fd, buffer, static_cast<std::size_t>(count), MSG_NOSIGNAL) < 0)
                return;
        }
        if (sides[1].revents) {
            long count = recv(origin_fd, buffer, sizeof buffer, 0);
            if (count <= 0 ||
                !client.write_all(std::string_view(buffer, static_cast<std::size_t>(count))))
                return;
        }
    }
}

}  // namespace

std::string basic_credentials(const std::string& user, const std::string& password) {
    const std::string plain = user + ":" + password;
    // Base64 gives 4 bytes per started 3-byte group, plus room for the NUL that EVP_EncodeBlock
    // writes. "u:p" needs 4 + 1, and the resize to the returned length drops the NUL.
    std::string encoded(4 * ((plain.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                 reinterpret_cast<const unsigned char*>(plain.data()),
                                 static_cast<int>(plain.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return "Basic " + encoded;
}

LoopbackProxy::LoopbackProxy(std::optional<Credentials> required)
    : required_(std::move(required)), listener_([this](int fd, const std::atomic<bool>& stopping) {
          ServerChannel client(fd, nullptr);
          serve_connection(client, stopping);
      }) {}

LoopbackProxy::~LoopbackProxy() = default;

std::string LoopbackProxy::address() const {
    return "127.0.0.1:" + std::to_string(port());
}

void LoopbackProxy::serve_connection(ServerChannel& client, const std::atomic<bool>& stopping) {
    RecordedRequest request;
    if (!read_request(client, request, stopping)) return;
    // Logged before the credentials check, so refused requests are recorded too.
    log_.add(request);
    if (required_ && request.header("Proxy-Authorization") !=
                         basic_credentials(required_->user, required_->password)) {
        client.write_all(
            "HTTP/1.1 407 Proxy Authentication Required\r\n"
            "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: " +
            std::to_string(kProxyRefusalBody.size()) + "\r\n\r\n" + std::string(kProxyRefusalBody));
        return;
    }
    const std::string line = request.request_line();
    const std::size_t first_blank = line.find(' ');
    const std::size_t second_blank = line.find(' ', first_blank + 1);
    const std::string method = line.substr(0, first_blank);
    const std::string target = line.substr(first_blank + 1, second_blank - first_blank - 1);

    std::string host;
    int port = 0;
    if (method == "CONNECT") {
        int origin = split_authority(target, host, port) ? connect_to_loopback(host, port) : -1;
        if (origin < 0) {
            client.write_all("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        client.write_all("HTTP/1.1 200 Connection established\r\n\r\n");
        relay(client, origin, stopping);
        close(origin);
        return;
    }

    // Absolute form: "http://host[:port]/path" becomes "/path" towards the origin.
    const std::string scheme = "http://";
    const std::size_t path_start = target.find('/', scheme.size());
    const std::string authority = target.substr(scheme.size(), path_start - scheme.size());
    int origin = target.rfind(scheme, 0) == 0 && split_authority(authority, host, port)
                     ? connect_to_loopback(host, port)
                     : -1;
    if (origin < 0) {
        client.write_all("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    std::string forwarded = method + " " +
                            (path_start == std::string::npos ? "/" : target.substr(path_start)) +
                            line.substr(second_blank) + "\r\n";
    for (const std::string& header : request.header_lines()) {
        // Headers beginning with "Proxy-" (matched case-sensitively) are dropped, so the proxy
        // credentials do not reach the origin.
        if (header.rfind("Proxy-", 0) != 0) forwarded += header + "\r\n";
    }
    forwarded += "\r\n" + request.body;
    send(origin, forwarded.data(), forwarded.size(), MSG_NOSIGNAL);
    relay(client, origin, stopping);
    close(origin);
}
