// A stack of matrices whose top is the current transform; "local" operations multiply on the side of
// the object (new top = m * top), the others on the side of the world (new top = top * m).
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/MathTypes.h"
#include "Platform/Gfx/RefCounted.h"

#include <vector>

namespace gfx {

class MatrixStack : public RefCounted {
public:
    MatrixStack();

    // Duplicates the top.
    Result Push();
    // Removes the top; the last entry is never removed (kFail).
    Result Pop();
    Result LoadIdentity();
    Result LoadMatrix(const Matrix* m);
    Result MultMatrix(const Matrix* m);
    Result MultMatrixLocal(const Matrix* m);
    Result RotateAxis(const Vec3* axis, float angle);
    Result RotateAxisLocal(const Vec3* axis, float angle);
    Result RotateYawPitchRoll(float yaw, float pitch, float roll);
    Result RotateYawPitchRollLocal(float yaw, float pitch, float roll);
    Result Scale(float x, float y, float z);
    Result ScaleLocal(float x, float y, float z);
    Result Translate(float x, float y, float z);
    Result TranslateLocal(float x, float y, float z);
    Matrix* GetTop() { return &m_stack.back(); }
    size_t Depth() const { return m_stack.size(); }

private:
    std::vector<Matrix> m_stack;
};

// Creates a stack holding the identity; flags are reserved and must be 0.
Result CreateMatrixStack(uint32_t flags, MatrixStack** out);

} // namespace gfx
