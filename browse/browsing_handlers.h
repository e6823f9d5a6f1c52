// Keyword search, reload, first loads of the sets and templates panels, paging and page jumps.
#pragma once

// Binds the handlers of these controls (before the windows are loaded). It replaces the
// frame's bindings of the sets and templates tabs, so it runs after the frame's.
void bind_browsing_handlers();
