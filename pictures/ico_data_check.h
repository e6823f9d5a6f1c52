// Whether an icon file's directory and pictures hold together: every picture lies inside the
// file after the directory, and one stored as a bitmap has the plain 40-byte header, no
// compression, the size its directory entry gives and all the colour table, pixel and mask
// bytes that size needs (a 32-bit picture may leave its mask out). Qt's icon reader trusts the
// directory's offsets and hands out a picture whose rows it never wrote when they point elsewhere,
// so the check comes first.
#pragma once

#include "runtime/byte_set.h"

bool ico_data_readable(ByteView bytes);
