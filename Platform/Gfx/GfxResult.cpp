// Names of the graphics layer's result codes.
#include "Platform/Gfx/GfxResult.h"

namespace gfx {

// Maps a result code to a fixed name for logging. The names are string literals, so callers may
// keep the pointer and must not free it. A code without a case here, success or failure, falls to
// the default and never yields null, so a new code needs its own case to be told apart.
const char* ResultName(Result r) {
    switch (r) {
    case kOk:
        return "S_OK";
    case kFalse:
        return "S_FALSE";
    case kFail:
        return "E_FAIL";
    case kInvalidArg:
        return "E_INVALIDARG";
    case kPointer:
        return "E_POINTER";
    case kNotImpl:
        return "E_NOTIMPL";
    case kOutOfMemory:
        return "E_OUTOFMEMORY";
    case kFileNotFound:
        return "FILENOTFOUND";
    case kInvalidCall:
        return "INVALIDCALL";
    case kNotAvailable:
        return "NOTAVAILABLE";
    case kDeviceLost:
        return "DEVICELOST";
    case kDeviceNotReset:
        return "DEVICENOTRESET";
    case kNotFound:
        return "NOTFOUND";
    case kOutOfVideoMemory:
        return "OUTOFVIDEOMEMORY";
    case kDriverInternalError:
        return "DRIVERINTERNALERROR";
    case kInvalidData:
        return "INVALIDDATA";
    default:
        return "UNKNOWN";
    }
}

} // namespace gfx
