// Result codes of the graphics layer: zero or positive is success, negative is failure, with the
// numeric values callers above the layer compare against and log by name.
#pragma once

#include <cstdint>

namespace gfx {

using Result = int32_t;

constexpr Result MakeFailure(uint32_t code) {
    return static_cast<Result>(code);
}

constexpr Result kOk = 0;
constexpr Result kFalse = 1;
constexpr Result kFail = MakeFailure(0x80004005u);
constexpr Result kInvalidArg = MakeFailure(0x80070057u);
constexpr Result kPointer = MakeFailure(0x80004003u);
constexpr Result kNotImpl = MakeFailure(0x80004001u);
constexpr Result kOutOfMemory = MakeFailure(0x8007000Eu);
constexpr Result kFileNotFound = MakeFailure(0x80070002u);
// Device results.
constexpr Result kInvalidCall = MakeFailure(0x8876086Cu);
constexpr Result kNotAvailable = MakeFailure(0x8876086Au);
constexpr Result kDeviceLost = MakeFailure(0x88760868u);
constexpr Result kDeviceNotReset = MakeFailure(0x88760869u);
constexpr Result kNotFound = MakeFailure(0x88760866u);
constexpr Result kOutOfVideoMemory = MakeFailure(0x8876017Cu);
constexpr Result kDriverInternalError = MakeFailure(0x88760827u);
// Image file results.
constexpr Result kInvalidData = MakeFailure(0x88760B59u);

constexpr bool Succeeded(Result r) {
    return r >= 0;
}
constexpr bool Failed(Result r) {
    return r < 0;
}

// The name of a result for log lines ("E_FAIL", "INVALIDCALL", ...); unknown codes give "UNKNOWN".
const char* ResultName(Result r);

} // namespace gfx
