#include "browse/browsing_handlers.h"

void bind_browsing_handlers() {}
