#include "editor/editor_handlers.h"

void bind_editor_handlers() {}
