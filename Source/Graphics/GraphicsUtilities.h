// Small helpers every graphics class shares: the random range over the graphics stream, the name
// order predicate, and the shared bodies of the query and matrix steps of a graphics node.
#pragma once

#include "Rendra/InterfaceIds.h"

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

class IScene;
class ISceneNode;

// a + (b - a) * r * 0.0001 with r = a draw of the graphics stream mod 10001: a to b inclusive in
// 10,001 steps (a > b runs from b to a).
float RandomRange(float a, float b);

// A point on the sphere of the radius: z, y and x drawn in that order from RandomRange(-1, 1), the
// vector normalised and scaled (a zero draw gives the pole, not a division by zero).
gfx::Vec3 RandomPointOnSphere(float radius);
// The same with y from RandomRange(-1, 0): the lower half.
gfx::Vec3 RandomPointOnLowerHalfSphere(float radius);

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

// The end of every graphics QueryInterface: out set to the sub-object with a reference through the
// node, or false when the sub-object is null.
bool AnswerGraphicsInterface(ISceneNode* node, void* subObject, void** out);
