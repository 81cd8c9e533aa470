// Process-wide settings of the memory allocator, and zeroed memory straight from the system.
#pragma once

#include <cstddef>

namespace os {

// Keeps memory the allocator has freed mapped for reuse instead of handing it back to the system at once.
// A software OpenGL rasteriser allocates and frees sizeable vertex buffers on every draw; with the
// allocator's default trimming each frame maps and faults those pages in again, which costs most of a
// frame on a virtual machine. Blocks up to 8 MB come from the reused heap; up to 128 MB of free heap is
// kept. Idempotent; does nothing where the C library has no such settings.
void KeepFreedMemoryForReuse();

// Makes the allocator's heap hold at least bytes of free memory in pages already backed, for a
// step about to allocate about that much in small blocks: their pages are made in one call per
// megabyte instead of a fault each as the blocks are first written, which on a virtual machine is
// several times cheaper. Sets what KeepFreedMemoryForReuse sets, or the freed top of the heap
// would be handed back at once. Pages already backed are passed over at little cost. Does nothing
// where the C library has no such settings.
void PrepareHeap(std::size_t bytes);

// Hands the pages of the allocator's free memory back to the system, keeping a little at the top
// of the heap for the next frames: for a moment after much has been freed (a game's galaxy and
// interface let go for the next), since the heap kept for reuse otherwise keeps the old game's
// pages between the new game's blocks, and every load added some. Does nothing where the C library
// has no such call.
void HandBackFreedMemory();

// A block of zeroed memory in whole pages from the system, not from the allocator's heap: a page
// costs nothing until it is first written, so a large table of which a program uses the start is
// not written with zeros first. Null when the system refuses. Freed with FreeZeroedPages.
void* AllocateZeroedPages(std::size_t bytes);
void FreeZeroedPages(void* block, std::size_t bytes);
// Blocks of zeroed pages passed from one owner to the next: a block handed back with
// ReleaseReusablePages is kept (up to a number of blocks), and the next AcquireReusablePages of the
// same size takes it again with its written pages zeroed in place, so they stay backed. On a
// virtual machine a page's first write costs some microseconds; a game's load frees and makes
// again every civilization's tables. Otherwise as AllocateZeroedPages and FreeZeroedPages.
// Thread-safe.
void* AcquireReusablePages(std::size_t bytes);
void ReleaseReusablePages(void* block, std::size_t bytes);

// Bytes offset to offset + length of such a block back to zero: the whole pages among them are
// handed back to the system (zero again when next read), the bytes at either end are cleared.
void ZeroPages(void* block, std::size_t offset, std::size_t length);

} // namespace os
