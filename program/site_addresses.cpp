/*
 * Keeps the hosts in one function-local static, built from the build macros as GBK texts on first
 * use; site_hosts reads it, override_site_hosts replaces it whole, and announcement_page_address
 * reads it at each call.
 */
#include "program/site_addresses.h"

#include <utility>

// The build passes the hosts to this file alone (cmake/program.cmake).
#if !defined(MEMEGRID_MEME_SITE_HOST) || !defined(MEMEGRID_ANNOUNCEMENT_HOST) ||  \
    !defined(MEMEGRID_FORUM_THREAD_URL) || !defined(MEMEGRID_CLOUD_DRIVE_HOST) || \
    !defined(MEMEGRID_GROUP_JOIN_HOST)
#error "the site hosts are build settings: configure with CMake"
#endif

namespace {

SiteHosts& hosts_in_force() {
    static SiteHosts hosts{
        gbk(MEMEGRID_MEME_SITE_HOST),   gbk(MEMEGRID_ANNOUNCEMENT_HOST),
        gbk(MEMEGRID_FORUM_THREAD_URL), gbk(MEMEGRID_CLOUD_DRIVE_HOST),
        gbk(MEMEGRID_GROUP_JOIN_HOST),
    };
    return hosts;
}

}  // namespace

const SiteHosts& site_hosts() {
    return hosts_in_force();
}

void override_site_hosts(SiteHosts hosts) {
    // The static is assigned in place, so references that site_hosts gave out earlier now show the
    // new hosts.
    hosts_in_force() = std::move(hosts);
}

Text announcement_page_address() {
    return Text::from_bytes("http://") + site_hosts().announcement + Text::from_bytes("/");
}
