// The reload of the latest pictures by a press on the logo: the search panel comes to the
// front and shows page 1 of the site's latest-photos list again.
#pragma once

void reload_latest_pictures();
