// The lit-node mix-in and the process-wide ambient override.
#include "Graphics/LitNode.h"

#include "Platform/Gfx/GfxMath.h"

namespace {

// The switch is kept apart from the colour, so turning the override off and on again brings back
// the same colour.
struct GlobalAmbientState {
    bool on = false;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The state is built on the first call, so it is ready even for a caller that runs during static
// initialisation.
GlobalAmbientState& GlobalAmbient() {
    static GlobalAmbientState state;
    return state;
}

void CopyColour(float* to, const gfx::Color& from) {
    to[0] = from.r;
    to[1] = from.g;
    to[2] = from.b;
    to[3] = from.a;
}

} // namespace

// The choice is made at the time of the call. A pointer kept across a switch of the override goes
// on pointing at the storage chosen earlier.
float* CLitNode::GetAmbientColorRef() {
    return GlobalAmbient().on ? GlobalAmbient().colour : m_ambientColor;
}

gfx::Vec3* CLitNode::GetLightDirection(gfx::Vec3* out) {
    if (out != nullptr) {
        *out = {m_lightDirection[0], m_lightDirection[1], m_lightDirection[2]};
    }
    return out;
}

gfx::Color* CLitNode::GetLightColor(gfx::Color* out) {
    if (out != nullptr) {
        *out = {m_lightColor[0], m_lightColor[1], m_lightColor[2], m_lightColor[3]};
    }
    return out;
}

// The length is dropped: (0, -2, 0) is stored as (0, -1, 0). A null direction leaves the old one
// in place.
void CLitNode::SetLightDirection(const gfx::Vec3* direction) {
    if (direction == nullptr) {
        return;
    }
    gfx::Vec3 unit;
    gfx::Vec3Normalize(&unit, direction);
    m_lightDirection[0] = unit.x;
    m_lightDirection[1] = unit.y;
    m_lightDirection[2] = unit.z;
}

void CLitNode::SetLightColor(const gfx::Color* colour) {
    if (colour != nullptr) {
        CopyColour(m_lightColor, *colour);
    }
}

// Writes the node's own colour even while the override is on; it shows once the override is off.
void CLitNode::SetAmbientColor(const gfx::Color* colour) {
    if (colour != nullptr) {
        CopyColour(m_ambientColor, *colour);
    }
}

gfx::Color* CLitNode::GetAmbientColor(gfx::Color* out) {
    if (out != nullptr) {
        const float* c = GetAmbientColorRef();
        *out = {c[0], c[1], c[2], c[3]};
    }
    return out;
}

// With null the override still goes on, using the colour stored last, or (0, 0, 0, 0) if none was
// set.
void CLitNode::SetGlobalAmbient(const gfx::Color* colour) {
    if (colour != nullptr) {
        CopyColour(GlobalAmbient().colour, *colour);
    }
    GlobalAmbient().on = true;
}

bool CLitNode::IsGlobalAmbientOn() {
    return GlobalAmbient().on;
}

void CLitNode::SetGlobalAmbientOn(bool on) {
    GlobalAmbient().on = on;
}

void CLitNode::ResetGlobalAmbient() {
    GlobalAmbient() = GlobalAmbientState{};
}
