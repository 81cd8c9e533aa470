// Shared helpers of the graphics classes.
#include "Graphics/GraphicsUtilities.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/SceneNode.h"

#include <cstring>

float RandomRange(float a, float b) {
    int32_t r = GraphicsRandom().Next() % 10001;
    return a + (b - a) * static_cast<float>(r) * 0.0001f;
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
