// The render-state stack: drawing code sets a render state through it and later puts back exactly
// the value it replaced, so nested drawers leave the device as they found it. The device is the
// one the application hooks hand out.
#pragma once

#include "Platform/Gfx/Device.h"

// Saves the current value of the state and sets the new one; nothing happens when the current
// value cannot be read (no device).
void PushRenderState(gfx::RenderState state, uint32_t value);
// Sets back the value saved last for the state; kInvalidArg when none is saved.
gfx::Result PopRenderState(gfx::RenderState state);
// Forgets every saved value.
void ResetRenderStateStack();

// Puts the device into the state window drawing expects at the start of a frame: alpha blending
// of straight alpha, no depth, no culling, no lighting, stage 0 modulating texture and vertex
// colour. Drawers change from there and put back what they change.
void SetInterfaceDrawingStates(gfx::Device* device);
