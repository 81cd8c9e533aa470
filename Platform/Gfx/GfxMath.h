// Vector, matrix, quaternion and plane functions in the shape the scene code calls them: each takes
// its output first and returns it (null where a result does not exist), left-handed, row vectors.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstddef>

namespace gfx {

constexpr float kPi = 3.14159265358979323846f;

// Two-component vectors.
float Vec2Length(const Vec2* v);
float Vec2Dot(const Vec2* a, const Vec2* b);
// Transforms (x, y, 0, 1) and divides by the resulting w.
Vec2* Vec2TransformCoord(Vec2* out, const Vec2* v, const Matrix* m);

// Three-component vectors.
float Vec3Length(const Vec3* v);
float Vec3LengthSq(const Vec3* v);
float Vec3Dot(const Vec3* a, const Vec3* b);
Vec3* Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b);
// A zero vector normalises to zero.
Vec3* Vec3Normalize(Vec3* out, const Vec3* v);
Vec3* Vec3Lerp(Vec3* out, const Vec3* a, const Vec3* b, float t);
Vec3* Vec3Minimize(Vec3* out, const Vec3* a, const Vec3* b);
Vec3* Vec3Maximize(Vec3* out, const Vec3* a, const Vec3* b);
Vec3* Vec3Scale(Vec3* out, const Vec3* v, float s);
// (x, y, z, 1) times the matrix.
Vec4* Vec3Transform(Vec4* out, const Vec3* v, const Matrix* m);
// (x, y, z, 1) times the matrix, divided by the resulting w.
Vec3* Vec3TransformCoord(Vec3* out, const Vec3* v, const Matrix* m);
// (x, y, z, 0) times the matrix: direction only.
Vec3* Vec3TransformNormal(Vec3* out, const Vec3* v, const Matrix* m);
// TransformCoord over an array whose elements lie the given byte strides apart.
Vec3* Vec3TransformCoordArray(Vec3* out, size_t outStride, const Vec3* v, size_t vStride, const Matrix* m,
                              size_t count);
// World to screen: world, view and projection (null is the identity), divide by w, then the viewport.
Vec3* Vec3Project(Vec3* out, const Vec3* v, const Viewport* viewport, const Matrix* projection, const Matrix* view,
                  const Matrix* world);
// Screen (x, y, depth) back to world; null when the combined matrix cannot be inverted.
Vec3* Vec3Unproject(Vec3* out, const Vec3* v, const Viewport* viewport, const Matrix* projection, const Matrix* view,
                    const Matrix* world);

// Four-component vectors.
float Vec4Dot(const Vec4* a, const Vec4* b);
Vec4* Vec4Transform(Vec4* out, const Vec4* v, const Matrix* m);

// Matrices.
Matrix* MatrixIdentity(Matrix* out);
bool MatrixIsIdentity(const Matrix* m);
// out = a * b: a applied first.
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);
Matrix* MatrixTranspose(Matrix* out, const Matrix* m);
float MatrixDeterminant(const Matrix* m);
// Null (out untouched) when the matrix is singular; the determinant is written when asked for.
Matrix* MatrixInverse(Matrix* out, float* determinant, const Matrix* m);
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixScaling(Matrix* out, float x, float y, float z);
Matrix* MatrixRotationX(Matrix* out, float angle);
Matrix* MatrixRotationY(Matrix* out, float angle);
Matrix* MatrixRotationZ(Matrix* out, float angle);
Matrix* MatrixRotationAxis(Matrix* out, const Vec3* axis, float angle);
Matrix* MatrixRotationQuaternion(Matrix* out, const Quat* q);
// Roll about z, then pitch about x, then yaw about y.
Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll);
Matrix* MatrixLookAtLH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up);
Matrix* MatrixLookAtRH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up);
// Depth maps to 0 at the near plane and 1 at the far plane.
Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zNear, float zFar);
Matrix* MatrixPerspectiveLH(Matrix* out, float width, float height, float zNear, float zFar);
Matrix* MatrixOrthoLH(Matrix* out, float width, float height, float zNear, float zFar);
Matrix* MatrixOrthoOffCenterLH(Matrix* out, float left, float right, float bottom, float top, float zNear, float zFar);
// Splits scale, rotation and translation; kFail when a scale is zero.
Result MatrixDecompose(Vec3* scale, Quat* rotation, Vec3* translation, const Matrix* m);

// Quaternions. QuatMultiply(a, b) is the rotation a followed by b.
Quat* QuatIdentity(Quat* out);
float QuatLength(const Quat* q);
float QuatDot(const Quat* a, const Quat* b);
Quat* QuatNormalize(Quat* out, const Quat* q);
Quat* QuatConjugate(Quat* out, const Quat* q);
Quat* QuatInverse(Quat* out, const Quat* q);
Quat* QuatMultiply(Quat* out, const Quat* a, const Quat* b);
Quat* QuatRotationAxis(Quat* out, const Vec3* axis, float angle);
Quat* QuatRotationMatrix(Quat* out, const Matrix* m);
Quat* QuatRotationYawPitchRoll(Quat* out, float yaw, float pitch, float roll);
// Spherical interpolation along the shorter arc.
Quat* QuatSlerp(Quat* out, const Quat* a, const Quat* b, float t);

// Planes.
Plane* PlaneFromPointNormal(Plane* out, const Vec3* point, const Vec3* normal);
// The plane through three points, its normal the normalised (p2 - p1) x (p3 - p1).
Plane* PlaneFromPoints(Plane* out, const Vec3* p1, const Vec3* p2, const Vec3* p3);
Plane* PlaneNormalize(Plane* out, const Plane* p);
float PlaneDot(const Plane* p, const Vec4* v);
// a*x + b*y + c*z + d.
float PlaneDotCoord(const Plane* p, const Vec3* v);
float PlaneDotNormal(const Plane* p, const Vec3* v);
// Where the infinite line through v1 and v2 meets the plane; null when it runs parallel.
Vec3* PlaneIntersectLine(Vec3* out, const Plane* p, const Vec3* v1, const Vec3* v2);
// Transforms a plane by a matrix (the inverse transpose of the matrix that moves the points).
Plane* PlaneTransform(Plane* out, const Plane* p, const Matrix* inverseTranspose);

// The box around count positions lying stride bytes apart; kInvalidArg for null or zero-count input.
Result ComputeBoundingBox(const Vec3* first, uint32_t count, uint32_t stride, Vec3* min, Vec3* max);

} // namespace gfx
