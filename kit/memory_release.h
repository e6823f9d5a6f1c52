// Gives the memory that pictures no longer shown held back to the system. The frames of a
// picture are made on the kit's workers, each of which allocates from a heap of its own;
// frames freed when a box takes other bytes leave holes in those heaps that the allocator
// keeps, so after a few pages of large animations the process holds far more than it uses.
#pragma once

namespace kit {

// Soon after the last call (calls close together count once), the free memory of every
// heap is handed back, on a worker of the decoding pool. GUI thread.
void release_freed_memory_soon();

}  // namespace kit
