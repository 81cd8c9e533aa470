// What every header of the scene library shares: the mark of what the library exports to its host
// programs, the result codes its operations answer and the reference counting of its objects.
#pragma once

#include "Foundation/CoreRefCount.h"
#include "Platform/Gfx/GfxResult.h"

// The library is built with hidden symbols; only what carries this mark is seen by the hosts.
#define RENDRA_API __attribute__((visibility("default")))
