// The web addresses the status row and the update window hand to the browser: the
// cloud-drive share of an update and the messenger group's join link. The share path and
// the group key come from the announcement page, so they are checked before they go into an
// address: neither may change the address's scheme or host.
#pragma once

#include "runtime/text.h"

// A share path that stays a path on the cloud-drive host: ASCII letters, digits and
// "-", "_", ".", "~", "/" only (no "@", "#", "?", ":", "\", blanks, controls or other bytes).
bool is_safe_share_path(const Text& share_path);
// A group key that is a plain token: ASCII letters, digits, "-" and "_" only.
bool is_plain_token(const Text& key);

// "http://" + the cloud-drive host + "/s/" + the share path; a path that fails the check
// counts as no path, as when the announcement could not be read.
Text cloud_drive_share_address(const Text& share_path);
// "http://" + the group-join host + "/wpa/qunwpa?idkey=" + the key; a key that fails the
// check counts as no key.
Text group_join_address(const Text& group_key);
