// Shared helpers of the graphics classes.
#include "Graphics/GraphicsUtilities.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/SceneNode.h"

#include <cmath>
#include <cstring>

float RandomRange(float a, float b) {
    int32_t r = GraphicsRandom().Next() % 10001;
    return a + (b - a) * static_cast<float>(r) * 0.0001f;
}

namespace {

// A zero draw falls back to the pole given.
gfx::Vec3 ScaledUnit(float x, float y, float z, float radius, float poleY) {
    float length = std::sqrt(x * x + y * y + z * z);
    if (length <= 0.0f) {
        return gfx::Vec3(0.0f, poleY * radius, 0.0f);
    }
    return gfx::Vec3(x / length * radius, y / length * radius, z / length * radius);
}

} // namespace

gfx::Vec3 RandomPointOnSphere(float radius) {
    float z = RandomRange(-1, 1);
    float y = RandomRange(-1, 1);
    float x = RandomRange(-1, 1);
    return ScaledUnit(x, y, z, radius, 1.0f);
}

gfx::Vec3 RandomPointOnLowerHalfSphere(float radius) {
    float z = RandomRange(-1, 1);
    float y = RandomRange(-1, 0);
    float x = RandomRange(-1, 1);
    return ScaledUnit(x, y, z, radius, -1.0f);
}

bool CNameOrder::operator()(const char* first, const char* second) const {
    int order = std::strcmp(first != nullptr ? first : "", second != nullptr ? second : "");
    return ascending ? order < 0 : order > 0;
}

bool AnswerGraphicsInterface(ISceneNode* node, void* subObject, void** out) {
    if (out == nullptr || subObject == nullptr) {
        return false;
    }
    *out = subObject;
    node->AddRef();
    return true;
}
