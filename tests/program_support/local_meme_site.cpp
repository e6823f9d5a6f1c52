/*
 * Runs the local meme site as a child process for tests and learns its address and certificate
 * authority from the first two lines it prints. The constructor starts the child with its standard
 * output piped back, reads a "port N" line and a "ca PATH" line under one shared deadline, then
 * closes the pipe; the destructor stops and reaps the child. Free helpers give a loopback address
 * with no listener, the site's picture folder, and a way to point the program's hosts at the site.
 */
#include "tests/program_support/local_meme_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "program/site_addresses.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace {

// The first start makes the site's certificates, which takes a few seconds.
constexpr auto start_timeout = std::chrono::seconds(30);

// The next line the site writes, or an error when none comes in time.
std::string read_line(int fd, std::chrono::steady_clock::time_point deadline) {
    // Reads one byte at a time, so no bytes past the newline are taken from the pipe.
    std::string line;
    char byte = 0;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        // The wait before each byte gets only the time left until the shared deadline, so a site
        // that prints slowly still fails within the start timeout overall.
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error("the local meme site did not start in time");
        }
        // A read of zero bytes means end of file: the child closed its output, usually by exiting.
        if (read(fd, &byte, 1) != 1) throw std::runtime_error("the local meme site ended");
        if (byte == '\n') return line;
        line += byte;
    }
}

}  // namespace

LocalMemeSite::LocalMemeSite(std::vector<std::string> options) {
    // Port 0 lets the site take any free port, which it then reports on its first line.
    std::vector<std::string> arguments = {
        MEMEGRID_PYTHON, MEMEGRID_SITE_SCRIPT,   "--port", "0", "--idle-exit", "30",
        "--state-dir",   MEMEGRID_SITE_STATE_DIR};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // argv points into the strings held by `arguments`, so that vector must stay alive and
    // unchanged until posix_spawn returns.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe for the local meme site");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end; both original pipe descriptors
    // are then closed there.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its own write end so that when the child exits, read_line sees end of file
    // instead of waiting out the deadline.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start the local meme site");
    }
    try {
        const auto deadline = std::chrono::steady_clock::now() + start_timeout;
        const std::string port = read_line(out[0], deadline);  // "port N"
        const std::string ca = read_line(out[0], deadline);    // "ca PATH"
        if (port.rfind("port ", 0) != 0 || ca.rfind("ca ", 0) != 0) {
            throw std::runtime_error("the local meme site said: " + port + " / " + ca);
        }
        // substr(5) drops "port " and substr(3) below drops "ca ", leaving only the number and the
        // path.
        host_ = "127.0.0.1:" + port.substr(5);
        setenv("SSL_CERT_FILE", ca.substr(3).c_str(), 1);
    } catch (...) {
        close(out[0]);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw;
    }
    close(out[0]);
}

LocalMemeSite::~LocalMemeSite() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

// Binding with port 0 lets the system pick a port; getsockname reads back which one, and closing
// the socket frees it again.
std::string unused_local_host() {
    // A port the system just handed out and took back: nothing listens on it.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

std::string site_pictures_folder() {
    return MEMEGRID_SITE_PICTURES;
}

void use_site_hosts(const std::string& host) {
    const Text site = Text::from_bytes(host);
    // Five host entries are set: the third is a full forum thread URL on the site and the others
    // are the bare host.
    override_site_hosts({site, site,
                         Text::from_bytes("http://" + host + "/forum/thread-1024-1-1.html"), site,
                         site});
}
