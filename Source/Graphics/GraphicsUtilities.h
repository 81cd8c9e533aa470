// Small helpers every graphics class shares: the random range over the graphics stream, the name
// order predicate, and the shared bodies of the query and matrix steps of a graphics node.
#pragma once

#include "Rendra/InterfaceIds.h"

#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"

namespace gfx {
class Device;
class Effect;
class Texture;
using EffectHandle = const void*;
} // namespace gfx

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class ILitNode;
class IScene;
class ISceneNode;
class RuntimeRandom;

// a + (b - a) * r * 0.0001 with r = a draw of the graphics stream mod 10001: a to b inclusive in
// 10,001 steps (a > b runs from b to a).
float RandomRange(float a, float b);
// The same formula over a local generator (layouts made from a seed).
float RandomRange(RuntimeRandom& random, float a, float b);

// The camera distance up to which map graphics animate their detail (asteroid bobbing); the shell
// sets it from the "LevelOfDetailZoomLevel" preference, 800 until then.
float& LevelOfDetailDistance();

// A point on the sphere of the radius: z, y and x drawn in that order from RandomRange(-1, 1), the
// vector normalised and scaled (a zero draw gives the pole, not a division by zero).
gfx::Vec3 RandomPointOnSphere(float radius);
// The same with y from RandomRange(-1, 0): the lower half.
gfx::Vec3 RandomPointOnLowerHalfSphere(float radius);

// The colour of the civilization in the slot (its race colour, opaque), white without one.
gfx::Color CivilizationColour(int32_t slot);
// The three ship colours of the civilization in the slot (hull, trim, engines: colours 0, 1 and 2
// of its ship models, as packed in its race data), white without one.
std::array<gfx::Color, 3> CivilizationShipColours(int32_t slot);

// Orders C strings byte by byte; equal strings answer false either way.
struct CNameOrder {
    bool ascending = true;
    bool operator()(const char* first, const char* second) const;
};

// The quality switches of one graphics class. Setting ForceNoTex on also sets ForceTnL.
struct GraphicsSwitches {
    bool forceTnL = false;
    bool forceNoTex = false;
    void SetForceTnL(bool on) { forceTnL = on; }
    void SetForceNoTex(bool on) {
        forceNoTex = on;
        if (on) {
            forceTnL = true;
        }
    }
};

// Splits a picture path of the data into folder and file: a bare name lies in defaultFolder, a
// relative path in its own folder (separators '/' or '\\'). A drive, a rooted path, an empty
// component, "." or ".." or a character no file name holds is refused: false, and nothing loads.
bool SplitContentPath(const char* path, const char* defaultFolder, std::string& folder, std::string& file);

// The effect's search for a technique the device can run, from the first technique on: the first
// with passes (every pass of a loaded effect compiled on its device when it loaded). Null when none
// can run, which selects the fixed-function path; a search that cannot read a technique answers
// that failure.
gfx::Result FindFirstValidTechnique(gfx::Effect* effect, gfx::EffectHandle* technique);

// The fixed-function draw of the lit planet bodies: stage 0 texture x diffuse with alpha off, light 0
// the node's directional light (a tenth of its colour as ambient), lighting on, the texture and a
// white material (or, with noTexture, none and the plain material); then draw, and the stage and
// lighting put back. Returns the draw's result.
gfx::Result DrawLitFixedFunction(IScene* scene, ILitNode* light, gfx::Texture* texture,
                                 const gfx::Material& plainMaterial, bool noTexture,
                                 const std::function<gfx::Result(gfx::Device*)>& draw);

// The states a map's scene draws with (the game's map view and the map editor's): depth, lighting,
// straight alpha blending and stage 0 modulating texture and vertex colour. Set before each draw, so
// the map looks the same whatever the windows drawn before it in the frame left on the device.
void SetMapSceneStates(gfx::Device* device);

// The end of every graphics QueryInterface: out set to the sub-object with a reference through the
// node, or false when the sub-object is null.
bool AnswerGraphicsInterface(ISceneNode* node, void* subObject, void** out);
