// The scene library's identity exports. The library sets nothing up when it is loaded: the
// process-wide objects are made on first use or when the host asks.
#pragma once

#include "Rendra/RendraApi.h"

class RENDRA_API CRendra {
public:
    CRendra();
    CRendra& operator=(const CRendra&);
};

// 42.
RENDRA_API int fnRendra();
// 0, never written by the library.
extern "C" RENDRA_API int nRendra;
