// Filling a grid panel with one page: the eight pictures from `start` on in the panel's
// address list are downloaded one after another and put into the panel's boxes, while the
// progress bar follows the downloads.
#pragma once

#include "runtime/text.h"
#include "runtime/text_list.h"

// The address a list entry is downloaded from: one that holds no "http" anywhere (in any
// letter case) gets "http:" in front, so "//host/a.gif" becomes "http://host/a.gif".
Text picture_download_address(const Text& list_entry);

// Shows entries start to start + 7 of `list` in the panel's boxes 1 to 8. The boxes change
// only once all eight downloads have ended; a failed download, or one whose bytes do not
// decode to a picture, leaves its box without a picture. The progress bar goes 20, 30 ... 90
// along the downloads, then 100 with the status "完毕". A list that does not reach start + 7,
// or a start below 1, changes no box and only marks the load finished (status "完毕", then
// progress 100).
void search_show_eight(const TextList& list, int start);
void sets_show_eight(const TextList& list, int start);
void templates_show_eight(const TextList& list, int start);
