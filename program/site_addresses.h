// The hosts the program talks to: the meme site, the announcement page, the forum thread,
// the cloud drive and the group-join page. They are build settings (CMake cache variables
// of the same names); this is the one place that reads them.
#pragma once

#include "runtime/text.h"

struct SiteHosts {
    Text meme_site;         // host and optional port of the meme site
    Text announcement;      // host and optional port; the announcement is its root path
    Text forum_thread_url;  // the whole address of the forum thread
    Text cloud_drive;       // host of the cloud-drive share
    Text group_join;        // host of the messenger's group-join link
};

// The hosts in force: the build settings, or what override_site_hosts set.
const SiteHosts& site_hosts();
// Points the program at other hosts, for tests that run a site of their own in-process.
void override_site_hosts(SiteHosts hosts);

// "http://" + the announcement host + "/".
Text announcement_page_address();
