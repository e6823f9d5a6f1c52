// Keyword search, reload, first loads of the sets and templates panels, paging and page jumps.
#pragma once

// Binds the handlers of these controls (before the windows are loaded).
void bind_browsing_handlers();
