#include "actions/picture_action_handlers.h"

void bind_picture_action_handlers() {}
