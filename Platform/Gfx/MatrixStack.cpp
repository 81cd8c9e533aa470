// The matrix stack.
#include "Platform/Gfx/MatrixStack.h"

#include "Platform/Gfx/GfxMath.h"

#include <new>

namespace gfx {

// Keeps a stack of transforms in which the last vector element is the current one. The constructor
// puts in an identity and Pop refuses to remove the last entry, so back() is valid in every
// method. The rotate, scale and translate methods build a temporary matrix and pass it to
// MultMatrix or MultMatrixLocal, which differ only in the side they multiply on.
MatrixStack::MatrixStack() {
    m_stack.push_back(Matrix::Identity());
}

Result MatrixStack::Push() {
    // Growth can move the storage, so a pointer from GetTop must be fetched again after a push.
    m_stack.push_back(m_stack.back());
    return kOk;
}

Result MatrixStack::Pop() {
    if (m_stack.size() <= 1) {
        return kFail;
    }
    m_stack.pop_back();
    return kOk;
}

Result MatrixStack::LoadIdentity() {
    m_stack.back() = Matrix::Identity();
    return kOk;
}

Result MatrixStack::LoadMatrix(const Matrix* m) {
    if (m == nullptr) {
        return kInvalidArg;
    }
    m_stack.back() = *m;
    return kOk;
}

Result MatrixStack::MultMatrix(const Matrix* m) {
    if (m == nullptr) {
        return kInvalidArg;
    }
    // Multiplying in place works because MatrixMultiply finishes its result before writing it.
    MatrixMultiply(&m_stack.back(), &m_stack.back(), m);
    return kOk;
}

Result MatrixStack::MultMatrixLocal(const Matrix* m) {
    if (m == nullptr) {
        return kInvalidArg;
    }
    MatrixMultiply(&m_stack.back(), m, &m_stack.back());
    return kOk;
}

Result MatrixStack::RotateAxis(const Vec3* axis, float angle) {
    if (axis == nullptr) {
        return kInvalidArg;
    }
    Matrix r;
    return MultMatrix(MatrixRotationAxis(&r, axis, angle));
}

Result MatrixStack::RotateAxisLocal(const Vec3* axis, float angle) {
    if (axis == nullptr) {
        return kInvalidArg;
    }
    Matrix r;
    return MultMatrixLocal(MatrixRotationAxis(&r, axis, angle));
}

Result MatrixStack::RotateYawPitchRoll(float yaw, float pitch, float roll) {
    Matrix r;
    return MultMatrix(MatrixRotationYawPitchRoll(&r, yaw, pitch, roll));
}

Result MatrixStack::RotateYawPitchRollLocal(float yaw, float pitch, float roll) {
    Matrix r;
    return MultMatrixLocal(MatrixRotationYawPitchRoll(&r, yaw, pitch, roll));
}

Result MatrixStack::Scale(float x, float y, float z) {
    Matrix s;
    // The translation is scaled as well: a top that moves by 10 moves by 20 after Scale(2, 2, 2),
    // but still by 10 after ScaleLocal.
    return MultMatrix(MatrixScaling(&s, x, y, z));
}

Result MatrixStack::ScaleLocal(float x, float y, float z) {
    Matrix s;
    return MultMatrixLocal(MatrixScaling(&s, x, y, z));
}

Result MatrixStack::Translate(float x, float y, float z) {
    Matrix t;
    return MultMatrix(MatrixTranslation(&t, x, y, z));
}

Result MatrixStack::TranslateLocal(float x, float y, float z) {
    Matrix t;
    // The offset runs through the current top: under a scaling by 2, an offset of 1 moves by 2,
    // where Translate moves by 1.
    return MultMatrixLocal(MatrixTranslation(&t, x, y, z));
}

Result CreateMatrixStack(uint32_t flags, MatrixStack** out) {
    if (out == nullptr) {
        return kPointer;
    }
    *out = nullptr;
    // The output is already null here, so a refused call leaves no stale pointer.
    if (flags != 0) {
        return kInvalidArg;
    }
    *out = new (std::nothrow) MatrixStack();
    return *out != nullptr ? kOk : kOutOfMemory;
}

} // namespace gfx
