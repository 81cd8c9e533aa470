// The process-wide memory pools, each made on first use and torn down after the main code ends,
// so that their leak reports are the last lines of the debug log.
#pragma once

class MemManager;

enum class MemPool {
    UIGame,     // every saved image's byte buffer
    AStar,      // the path finder's storage
    Helper,     // the object pools
    MWin,       // kept for the window library; nothing allocates from it
    EditFields, // text buffers of edit fields
    Parse,      // parse buffers
};

MemManager& GetMemPool(MemPool pool);
