#include "app/status_row_handlers.h"

void bind_status_row_handlers() {}
