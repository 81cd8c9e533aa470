// Helpers of the graphics tests.
#pragma once

#include "Platform/Gfx/NullDevice.h"

#include <string>

namespace graphicstest {

// The last recorded call of a kind, as its line ("" when there is none).
inline std::string LastCall(const gfx::NullDevice& device, gfx::CallKind kind) {
    std::string line;
    for (const gfx::DeviceCall& call : device.Calls()) {
        if (call.kind == kind) {
            line = call.ToString();
        }
    }
    return line;
}

} // namespace graphicstest
