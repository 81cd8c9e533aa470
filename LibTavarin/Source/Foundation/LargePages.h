// Memory of megabytes asked for in whole large pages: fresh memory costs a fault for every page
// first touched, and a block of 2 MiB pages takes one fault where 4 KiB pages take 512. A saved
// game's image and a loaded file's bytes are such blocks, each freed when its save or load ends:
// the largest block freed is kept for the next one, whose pages are then touched already.
#pragma once

#include <cstddef>

namespace largepages {

constexpr size_t kLargePage = size_t{2} << 20;

// A block of at least bytes (whole large pages, aligned to one): the kept block when it is large
// enough, else a new one advised to the system as large pages (the system may refuse the advice:
// the block serves all the same). Null when there is no memory. Released with Release. Thread-safe.
// Waits for a block PrepareAhead is still making.
void* Allocate(size_t bytes);
// Hands back a block of Allocate (bytes as asked there): kept when it is larger than the block
// kept before (which is freed then), else freed.
void Release(void* block, size_t bytes);
// Unless a block of at least bytes is kept already, makes one on a thread of its own, its every
// page touched, and keeps it for the next Allocate: a process's first save then writes into
// memory the system has already given it (on a virtual machine a page's first touch costs some
// microseconds, the pages of a large save image tens of milliseconds). Called where a game
// starts, long before its first save.
void PrepareAhead(size_t bytes);
// Frees the kept block (after the block being prepared is done): the process holds none.
void FreeKept();

} // namespace largepages
