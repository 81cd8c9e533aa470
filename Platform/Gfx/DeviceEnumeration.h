// What devices the graphics layer can make: the display adapters (one here: the GL display), their
// display modes and, for each device kind, the combinations of adapter and back-buffer format,
// windowed or full screen, with the depth-stencil formats, multisample kinds, vertex-processing
// kinds and presentation intervals each allows. A confirm callback lets the application refuse
// combinations; the application shell picks its settings from what is left.
#pragma once

#include "Platform/Gfx/GfxTypes.h"

#include <functional>
#include <vector>

namespace gfx {

enum class DeviceKind : uint32_t { Hardware = 1, Reference = 2 };

// Vertex processing a device can be made with, and the behaviour flags each asks for.
enum class VertexProcessing : uint32_t { Software = 0, Mixed = 1, Hardware = 2, PureHardware = 3 };
namespace behavior {
enum : uint32_t {
    Multithreaded = 0x4,
    PureDevice = 0x10,
    SoftwareVertexProcessing = 0x20,
    HardwareVertexProcessing = 0x40,
    MixedVertexProcessing = 0x80
};
}
uint32_t BehaviorFlagsOf(VertexProcessing kind);

struct DeviceCombo {
    uint32_t adapter = 0;
    DeviceKind device = DeviceKind::Hardware;
    Format adapterFormat = Format::X8R8G8B8;
    Format backBufferFormat = Format::X8R8G8B8;
    bool windowed = true;
    std::vector<Format> depthStencilFormats;
    std::vector<uint32_t> multisampleTypes;
    std::vector<VertexProcessing> vertexProcessing;
    std::vector<uint32_t> presentIntervals;
};

struct DeviceInfo {
    DeviceKind kind = DeviceKind::Hardware;
    DeviceCaps caps;
    std::vector<DeviceCombo> combos;
};

struct AdapterInfo {
    uint32_t ordinal = 0;
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
    std::vector<DeviceInfo> devices;
};

// Answers whether a device with these behaviour flags and formats is acceptable.
using ConfirmDevice =
    std::function<bool(const DeviceCaps& caps, uint32_t behaviorFlags, Format adapterFormat, Format backBufferFormat)>;

// The adapters with the combinations the confirm callback accepts (all when it is empty); a
// combination left with no vertex processing is dropped. Needs the SDL video subsystem; an
// environment without a display still has the one mode of its off-screen display.
std::vector<AdapterInfo> EnumerateAdapters(const ConfirmDevice& confirm, bool usesDepthBuffer);

} // namespace gfx
