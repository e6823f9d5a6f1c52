// The local meme site (site/meme_site.py) as a test fixture: a real server on a free port
// of 127.0.0.1, started by a test file and stopped with it. It also stops by itself after
// half a minute without a request, so a crashed test leaves nothing running.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

class LocalMemeSite {
  public:
    // `options` go to the site as they are ({"--announced-version", "9.9"}, {"--garbage"}).
    // Waits until the site listens; throws std::runtime_error when it does not start. The
    // site's CA becomes trusted through SSL_CERT_FILE.
    explicit LocalMemeSite(std::vector<std::string> options = {});
    ~LocalMemeSite();
    LocalMemeSite(const LocalMemeSite&) = delete;
    LocalMemeSite& operator=(const LocalMemeSite&) = delete;

    // "127.0.0.1:PORT".
    const std::string& host() const { return host_; }

  private:
    pid_t pid_ = -1;
    std::string host_;
};

// "127.0.0.1:PORT" of a port on which nothing listens: a site that is down.
std::string unused_local_host();

// The site's picture files (site/pictures/), as it serves them.
std::string site_pictures_folder();

// Points every host of the program at `host`, the forum thread at the site's thread path.
void use_site_hosts(const std::string& host);
