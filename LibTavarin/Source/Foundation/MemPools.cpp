// The six named pools.
#include "Foundation/MemPools.h"

#include "Foundation/MemManager.h"

namespace {
struct Pools {
    MemManager uiGame{"UIGame"};
    MemManager aStar{"AStar"};
    MemManager helper{"Helper"};
    MemManager mWin{"MWin"};
    MemManager editFields{"EditFields"};
    MemManager parse{"Parse"};
};

Pools& AllPools() {
    static Pools pools;
    return pools;
}

// Made before the main code runs, as the program's other process-wide objects are.
[[maybe_unused]] Pools& g_poolsMade = AllPools();
} // namespace

MemManager& GetMemPool(MemPool pool) {
    Pools& pools = AllPools();
    switch (pool) {
    case MemPool::UIGame:
        return pools.uiGame;
    case MemPool::AStar:
        return pools.aStar;
    case MemPool::Helper:
        return pools.helper;
    case MemPool::MWin:
        return pools.mWin;
    case MemPool::EditFields:
        return pools.editFields;
    case MemPool::Parse:
        break;
    }
    return pools.parse;
}
