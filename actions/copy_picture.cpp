#include "actions/copy_picture.h"

void copy_picture_as_bitmap(const ByteSet& /*picture_bytes*/) {}
