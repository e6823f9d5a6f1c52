// Cookies carried as plain texts: items such as name=value joined by "; ". Names and items
// compare byte for byte, letter case included.
#pragma once

#include "runtime/text.h"
#include "runtime/text_list.h"

// Gathering the cookies one response sets, over its header lines (already split at "\r\n",
// with every "Set-Cookie" spelled in that letter case). gather_cookie_line adds the value of
// one line, when it holds "Set-Cookie", to `new_cookies` followed by "; "; the finish drops
// that last "; ". gather_cookies does all three steps at once.
void gather_cookie_line(const Text& line, Text& new_cookies);
Text finish_gathered_cookies(Text new_cookies);
Text gather_cookies(const TextList& header_lines);

// Merges the caller's `cookies` with `new_cookies`: both lose their blanks (written back at
// once), new items win over old ones of the same name, "=deleted" items go, repeated items
// go. `cookies` receives the merged text; a copy of it is returned.
Text merge_cookie_texts(Text& cookies, Text& new_cookies);

// The part of an item before its first "=" (the whole item without one), trimmed.
Text cookie_name_of(const Text& item);
// 1 when some item of the list has that name, else 0.
int cookie_list_has_name(const TextList& items, const Text& name);
// The text with repeated items between separators left out; first ones stay, order kept.
Text dedupe_separated_text(const Text& text, const Text& separator);
// 1-based index of the first element equal to the text byte for byte, or -1.
int find_text_in_list(const TextList& list, const Text& text);
