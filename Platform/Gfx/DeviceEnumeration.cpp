// Device enumeration over the SDL display.
#include "Platform/Gfx/DeviceEnumeration.h"

#include <SDL.h>

#include <algorithm>

namespace gfx {

// Describes one adapter from SDL's first display and a fixed set of capabilities, then builds its
// combinations of window mode and back-buffer format. BehaviorFlagsOf turns each kind of vertex
// processing into the bits shown to the confirm callback, whose answers decide which kinds a
// combination keeps. SDL is needed only while the display modes are read; the rest is fixed
// values.
uint32_t BehaviorFlagsOf(VertexProcessing kind) {
    switch (kind) {
    case VertexProcessing::Software:
        return behavior::SoftwareVertexProcessing;
    case VertexProcessing::Mixed:
        return behavior::MixedVertexProcessing;
    case VertexProcessing::Hardware:
        return behavior::HardwareVertexProcessing;
    case VertexProcessing::PureHardware:
        // Pure is an addition to hardware processing: 0x40 | 0x10 gives 0x50.
        return behavior::HardwareVertexProcessing | behavior::PureDevice;
    }
    return 0;
}

namespace {

// SDL reports a refresh rate of 0 when it is unspecified, which becomes 60. The format is fixed,
// whatever pixel format SDL names.
DisplayMode ModeOf(const SDL_DisplayMode& m) {
    return DisplayMode{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                       static_cast<uint32_t>(m.refresh_rate > 0 ? m.refresh_rate : 60), Format::X8R8G8B8};
}

} // namespace

std::vector<AdapterInfo> EnumerateAdapters(const ConfirmDevice& confirm, bool usesDepthBuffer) {
    std::vector<AdapterInfo> adapters;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return adapters;
    }
    // The GL device draws on the first display; a device of its own kind is all it offers.
    AdapterInfo adapter;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0) {
        adapter.desktop = ModeOf(desktop);
    } else {
        adapter.desktop = DisplayMode{1024, 768, 60, Format::X8R8G8B8};
    }
    // A negative count signals an error and simply skips the loop; the desktop mode then fills the
    // list below.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0) {
            adapter.modes.push_back(ModeOf(m));
        }
    }
    if (adapter.modes.empty()) {
        adapter.modes.push_back(adapter.desktop);
    }
    // SDL counts subsystem starts, so this undoes only the one above and leaves video running for
    // an application that had started it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    DeviceInfo device;
    device.kind = DeviceKind::Hardware;
    device.caps.maxTextureWidth = device.caps.maxTextureHeight = 16384;
    device.caps.maxTextureBlendStages = device.caps.maxSimultaneousTextures = 4;
    device.caps.maxActiveLights = 4;
    device.caps.maxPointSize = 64;
    device.caps.nonPow2Textures = true;
    device.caps.pointSprites = true;
    for (bool windowed : {true, false}) {
        for (Format back : {Format::A8R8G8B8, Format::X8R8G8B8}) {
            DeviceCombo combo;
            combo.adapterFormat = Format::X8R8G8B8;
            combo.backBufferFormat = back;
            combo.windowed = windowed;
            if (usesDepthBuffer) {
                combo.depthStencilFormats = {Format::D24S8, Format::D24X8, Format::D16};
            }
            combo.multisampleTypes = {0};
            combo.presentIntervals = {0, 1};
            for (VertexProcessing vp : {VertexProcessing::Software, VertexProcessing::Mixed, VertexProcessing::Hardware,
                                        VertexProcessing::PureHardware}) {
                // The empty callback is tested first because calling an empty std::function
                // throws. Window mode isn't passed on, so the same question comes once for
                // windowed and once for full screen.
                if (!confirm || confirm(device.caps, BehaviorFlagsOf(vp), combo.adapterFormat, back)) {
                    combo.vertexProcessing.push_back(vp);
                }
            }
            if (!combo.vertexProcessing.empty()) {
                device.combos.push_back(std::move(combo));
            }
        }
    }
    adapter.devices.push_back(std::move(device));
    adapters.push_back(std::move(adapter));
    return adapters;
}

} // namespace gfx
