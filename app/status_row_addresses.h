// The web addresses the status row and the update window hand to the browser: the
// cloud-drive share of an update and the messenger group's join link. The share path and
// the group key come from the announcement page, so they are trimmed of the blanks around
// them and percent-encoded (as UTF-8) wherever they hold a character outside the address's
// unreserved set, never dropped: nothing after "http://" + host + "/s/" or "idkey=" can then
// change the address's scheme or host.
#pragma once

#include "runtime/text.h"

// "http://" + the cloud-drive host + "/s/" + the share path, which keeps its "/" (a share
// may lie deeper on the drive) and has everything else outside A-Z, a-z, 0-9 and "-._~"
// encoded.
Text cloud_drive_share_address(const Text& share_path);
// "http://" + the group-join host + "/wpa/qunwpa?idkey=" + the key, with everything outside
// A-Z, a-z, 0-9 and "-._~" encoded, so that it stays one query value.
Text group_join_address(const Text& group_key);
