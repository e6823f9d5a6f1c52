// The status row of the main window, the update window and the tip window.
#pragma once

// Binds the handlers of these controls (before the windows are loaded).
void bind_status_row_handlers();
