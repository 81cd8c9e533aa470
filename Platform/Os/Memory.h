// Process-wide settings of the memory allocator.
#pragma once

namespace os {

// Keeps memory the allocator has freed mapped for reuse instead of handing it back to the system at once.
// A software OpenGL rasteriser allocates and frees sizeable vertex buffers on every draw; with the
// allocator's default trimming each frame maps and faults those pages in again, which costs most of a
// frame on a virtual machine. Blocks up to 8 MB come from the reused heap; up to 128 MB of free heap is
// kept. Idempotent; does nothing where the C library has no such settings.
void KeepFreedMemoryForReuse();

} // namespace os
