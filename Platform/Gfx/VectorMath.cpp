// Vector, quaternion, plane and colour functions of the graphics maths.
#include "Platform/Gfx/GfxMath.h"

#include <cmath>

namespace gfx {

namespace {

uint32_t PackChannel(float c) {
    if (c >= 1.0f) {
        return 255;
    }
    if (c <= 0.0f) {
        return 0;
    }
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

// Builds world * view * projection in that order, since points are row vectors multiplied from the
// left. A null matrix counts as identity. The product accumulates in m, so MatrixMultiply has to
// accept its output as an input.
Matrix Combine(const Matrix* projection, const Matrix* view, const Matrix* world) {
    Matrix m = Matrix::Identity();
    if (world != nullptr) {
        m = *world;
    }
    if (view != nullptr) {
        MatrixMultiply(&m, &m, view);
    }
    if (projection != nullptr) {
        MatrixMultiply(&m, &m, projection);
    }
    return m;
}

} // namespace

// Alpha sits in the top byte but is the last constructor argument: 0x80FF0000 becomes r 1, g 0, b
// 0, a about 0.502.
Color Color::FromArgb(uint32_t argb) {
    return Color(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
}

uint32_t Color::ToArgb() const {
    return MakeArgb(PackChannel(a), PackChannel(r), PackChannel(g), PackChannel(b));
}

float Vec2Length(const Vec2* v) {
    return std::sqrt(v->x * v->x + v->y * v->y);
}
float Vec2Dot(const Vec2* a, const Vec2* b) {
    return a->x * b->x + a->y * b->y;
}

// Treats v as the row vector (x, y, 0, 1), so the matrix's third row drops out. The result is
// divided by w, except when w is 0, where x and y are returned undivided.
Vec2* Vec2TransformCoord(Vec2* out, const Vec2* v, const Matrix* m) {
    float x = v->x * m->m[0][0] + v->y * m->m[1][0] + m->m[3][0];
    float y = v->x * m->m[0][1] + v->y * m->m[1][1] + m->m[3][1];
    float w = v->x * m->m[0][3] + v->y * m->m[1][3] + m->m[3][3];
    *out = w != 0.0f ? Vec2(x / w, y / w) : Vec2(x, y);
    return out;
}

float Vec3Length(const Vec3* v) {
    return std::sqrt(Vec3LengthSq(v));
}
float Vec3LengthSq(const Vec3* v) {
    return v->x * v->x + v->y * v->y + v->z * v->z;
}
float Vec3Dot(const Vec3* a, const Vec3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

Vec3* Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b) {
    *out = Vec3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

// The length test keeps a zero vector from being divided by 0; it yields a default-constructed
// Vec3 instead.
Vec3* Vec3Normalize(Vec3* out, const Vec3* v) {
    float len = Vec3Length(v);
    *out = len > 0.0f ? *v / len : Vec3();
    return out;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate along the same
// line.
Vec3* Vec3Lerp(Vec3* out, const Vec3* a, const Vec3* b, float t) {
    *out = *a + (*b - *a) * t;
    return out;
}

// Works per component, so the result may be a corner that is neither input. fmin ignores a NaN
// when the other operand is a number.
Vec3* Vec3Minimize(Vec3* out, const Vec3* a, const Vec3* b) {
    *out = Vec3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
    return out;
}

Vec3* Vec3Maximize(Vec3* out, const Vec3* a, const Vec3* b) {
    *out = Vec3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
    return out;
}

Vec3* Vec3Scale(Vec3* out, const Vec3* v, float s) {
    *out = *v * s;
    return out;
}

// The point is taken with w = 1, which is why row 3, the translation, is added whole. The result
// is not divided by w; Vec3TransformCoord does that.
Vec4* Vec3Transform(Vec4* out, const Vec3* v, const Matrix* m) {
    Vec4 r;
    r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + m->m[3][0];
    r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + m->m[3][1];
    r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + m->m[3][2];
    r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + m->m[3][3];
    *out = r;
    return out;
}

Vec3* Vec3TransformCoord(Vec3* out, const Vec3* v, const Matrix* m) {
    Vec4 r;
    Vec3Transform(&r, v, m);
    *out = r.w != 0.0f ? Vec3(r.x / r.w, r.y / r.w, r.z / r.w) : Vec3(r.x, r.y, r.z);
    return out;
}

// Leaves out row 3, so translation has no effect on a direction. The result is not renormalized,
// and any scale in the matrix changes its length.
Vec3* Vec3TransformNormal(Vec3* out, const Vec3* v, const Matrix* m) {
    *out = Vec3(v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0],
                v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1],
                v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2]);
    return out;
}

// Strides are in bytes, so positions can be stepped through inside larger vertices: with a stride
// of 32, element 2 starts at byte 64. Only the Vec3 at each step is written.
Vec3* Vec3TransformCoordArray(Vec3* out, size_t outStride, const Vec3* v, size_t vStride, const Matrix* m,
                              size_t count) {
    auto* dst = reinterpret_cast<unsigned char*>(out);
    auto* src = reinterpret_cast<const unsigned char*>(v);
    for (size_t i = 0; i < count; ++i) {
        Vec3 p;
        // Copying through a local avoids any alignment demand on the buffers, and lets an array be
        // transformed in place when both strides match.
        __builtin_memcpy(&p, src + i * vStride, sizeof p);
        Vec3TransformCoord(&p, &p, m);
        __builtin_memcpy(dst + i * outStride, &p, sizeof p);
    }
    return out;
}

// Maps x and y from -1..1 to the viewport, flipping y because screen rows grow downwards. With x 0
// and width 640, a projected x of 0 lands on 320; a projected y of 1 lands on the top edge.
Vec3* Vec3Project(Vec3* out, const Vec3* v, const Viewport* vp, const Matrix* projection, const Matrix* view,
                  const Matrix* world) {
    Matrix m = Combine(projection, view, world);
    Vec3 p;
    Vec3TransformCoord(&p, v, &m);
    *out = Vec3(vp->x + (1.0f + p.x) * vp->width / 2.0f, vp->y + (1.0f - p.y) * vp->height / 2.0f,
                vp->minZ + p.z * (vp->maxZ - vp->minZ));
    return out;
}

// Undoes Vec3Project: viewport to -1..1, then through the inverse of the combined matrix. Returns
// null, leaving out untouched, when there is no inverse or the viewport has no area, which would
// mean dividing by 0.
Vec3* Vec3Unproject(Vec3* out, const Vec3* v, const Viewport* vp, const Matrix* projection, const Matrix* view,
                    const Matrix* world) {
    Matrix m = Combine(projection, view, world);
    Matrix inv;
    if (MatrixInverse(&inv, nullptr, &m) == nullptr || vp->width == 0 || vp->height == 0) {
        return nullptr;
    }
    float depthRange = vp->maxZ - vp->minZ;
    // With x 0 and width 640, a screen x of 320 gives 640 / 640 - 1 = 0, the centre. An empty
    // depth range maps every z to 0 rather than dividing by it.
    Vec3 p((v->x - vp->x) * 2.0f / vp->width - 1.0f, 1.0f - (v->y - vp->y) * 2.0f / vp->height,
           depthRange != 0.0f ? (v->z - vp->minZ) / depthRange : 0.0f);
    return Vec3TransformCoord(out, &p, &inv);
}

float Vec4Dot(const Vec4* a, const Vec4* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

Vec4* Vec4Transform(Vec4* out, const Vec4* v, const Matrix* m) {
    Vec4 r;
    r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + v->w * m->m[3][0];
    r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + v->w * m->m[3][1];
    r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + v->w * m->m[3][2];
    r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + v->w * m->m[3][3];
    *out = r;
    return out;
}

Quat* QuatIdentity(Quat* out) {
    *out = Quat();
    return out;
}

float QuatDot(const Quat* a, const Quat* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
float QuatLength(const Quat* q) {
    return std::sqrt(QuatDot(q, q));
}

// A zero quaternion stays all zeros; it does not become the identity.
Quat* QuatNormalize(Quat* out, const Quat* q) {
    float len = QuatLength(q);
    *out = len > 0.0f ? Quat(q->x / len, q->y / len, q->z / len, q->w / len) : Quat(0, 0, 0, 0);
    return out;
}

Quat* QuatConjugate(Quat* out, const Quat* q) {
    *out = Quat(-q->x, -q->y, -q->z, q->w);
    return out;
}

// Conjugate divided by the squared length, so the input need not be unit length: (0, 0, 0, 2) has
// n = 4 and gives w = 0.5. For a unit quaternion this equals QuatConjugate.
Quat* QuatInverse(Quat* out, const Quat* q) {
    float n = QuatDot(q, q);
    if (n == 0.0f) {
        *out = Quat(0, 0, 0, 0);
        return out;
    }
    *out = Quat(-q->x / n, -q->y / n, -q->z / n, q->w / n);
    return out;
}

Quat* QuatMultiply(Quat* out, const Quat* a, const Quat* b) {
    // The Hamilton product b * a: rotating by the result rotates by a, then by b.
    const Quat& p = *b;
    const Quat& q = *a;
    *out = Quat(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    return out;
}

// The axis may have any nonzero length, as it is normalized here. The angle is in radians and is
// halved: pi about z gives roughly (0, 0, 1, 0).
Quat* QuatRotationAxis(Quat* out, const Vec3* axis, float angle) {
    Vec3 v;
    Vec3Normalize(&v, axis);
    float s = std::sin(angle / 2.0f);
    *out = Quat(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
    return out;
}

// Expects a pure rotation; scale in the matrix would distort the square roots. Each branch
// computes one component from the diagonal and divides by four times it, so the branches pick a
// component that is well away from 0. A half turn about x has diagonal 1, -1, -1 and trace -1, so
// the second branch runs and x = sqrt(4) / 2 = 1.
Quat* QuatRotationMatrix(Quat* out, const Matrix* mat) {
    const auto& m = mat->m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        float w = std::sqrt(trace + 1.0f) / 2.0f;
        float f = 4.0f * w;
        *out = Quat((m[1][2] - m[2][1]) / f, (m[2][0] - m[0][2]) / f, (m[0][1] - m[1][0]) / f, w);
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        float x = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) / 2.0f;
        float f = 4.0f * x;
        *out = Quat(x, (m[0][1] + m[1][0]) / f, (m[0][2] + m[2][0]) / f, (m[1][2] - m[2][1]) / f);
    } else if (m[1][1] >= m[2][2]) {
        float y = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) / 2.0f;
        float f = 4.0f * y;
        *out = Quat((m[0][1] + m[1][0]) / f, y, (m[1][2] + m[2][1]) / f, (m[2][0] - m[0][2]) / f);
    } else {
        float z = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) / 2.0f;
        float f = 4.0f * z;
        *out = Quat((m[0][2] + m[2][0]) / f, (m[1][2] + m[2][1]) / f, z, (m[0][1] - m[1][0]) / f);
    }
    return out;
}

Quat* QuatRotationYawPitchRoll(Quat* out, float yaw, float pitch, float roll) {
    // Roll about z, then pitch about x, then yaw about y, as the matrix of the same name.
    Quat qz, qx, qy, t;
    Vec3 zAxis(0, 0, 1), xAxis(1, 0, 0), yAxis(0, 1, 0);
    QuatRotationAxis(&qz, &zAxis, roll);
    QuatRotationAxis(&qx, &xAxis, pitch);
    QuatRotationAxis(&qy, &yAxis, yaw);
    QuatMultiply(&t, &qz, &qx);
    return QuatMultiply(out, &t, &qy);
}

// Expects unit quaternions. t is not clamped.
Quat* QuatSlerp(Quat* out, const Quat* a, const Quat* b, float t) {
    float c = QuatDot(a, b);
    Quat end = *b;
    // q and -q are the same rotation, so negating b when the dot product is negative makes the
    // blend take the shorter arc.
    if (c < 0.0f) {
        c = -c;
        end = Quat(-b->x, -b->y, -b->z, -b->w);
    }
    float wa, wb;
    // Nearly equal inputs use linear weights: sin(theta) would be close to 0 as a divisor, and
    // rounding can push c above 1, where acos gives NaN.
    if (c > 0.9999f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(c);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    *out = Quat(wa * a->x + wb * end.x, wa * a->y + wb * end.y, wa * a->z + wb * end.z, wa * a->w + wb * end.w);
    // Linear weights shorten the result slightly, so only that case needs normalizing; the sine
    // weights keep unit length.
    if (c > 0.9999f) {
        QuatNormalize(out, out);
    }
    return out;
}

// Point (0, 5, 0) with normal (0, 1, 0) gives d = -5, so PlaneDotCoord is 0 on the plane and
// positive on the side the normal faces. The normal is used at the length given.
Plane* PlaneFromPointNormal(Plane* out, const Vec3* point, const Vec3* normal) {
    *out = Plane(normal->x, normal->y, normal->z, -Vec3Dot(point, normal));
    return out;
}

// The order of the points decides which way the plane faces: (0,0,0), (1,0,0), (0,1,0) gives
// normal (0, 0, 1), and swapping the last two reverses it.
Plane* PlaneFromPoints(Plane* out, const Vec3* p1, const Vec3* p2, const Vec3* p3) {
    Vec3 e1 = *p2 - *p1, e2 = *p3 - *p1, n;
    Vec3Cross(&n, &e1, &e2);
    Vec3Normalize(&n, &n);
    return PlaneFromPointNormal(out, p1, &n);
}

// The length comes from the normal alone, but d is divided too, so the plane stays where it was:
// (0, 2, 0, -10) becomes (0, 1, 0, -5). PlaneDotCoord then yields true distances.
Plane* PlaneNormalize(Plane* out, const Plane* p) {
    float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = len > 0.0f ? Plane(p->a / len, p->b / len, p->c / len, p->d / len) : Plane();
    return out;
}

float PlaneDot(const Plane* p, const Vec4* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}
float PlaneDotCoord(const Plane* p, const Vec3* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
float PlaneDotNormal(const Plane* p, const Vec3* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z;
}

// Intersects the infinite line through v1 and v2, not just the segment between them. For plane (0,
// 1, 0, -5) and a line from the origin to (0, 10, 0), t = 5 / 10 = 0.5 and the hit is (0, 5, 0). A
// parallel line returns null and leaves out unwritten, even if it lies in the plane.
Vec3* PlaneIntersectLine(Vec3* out, const Plane* p, const Vec3* v1, const Vec3* v2) {
    Vec3 d = *v2 - *v1;
    float denom = PlaneDotNormal(p, &d);
    if (denom == 0.0f) {
        return nullptr;
    }
    float t = -PlaneDotCoord(p, v1) / denom;
    *out = *v1 + d * t;
    return out;
}

// The caller supplies the inverse transpose of the point transform; nothing is inverted here, and
// the result is not renormalized.
Plane* PlaneTransform(Plane* out, const Plane* p, const Matrix* inverseTranspose) {
    Vec4 v(p->a, p->b, p->c, p->d), r;
    Vec4Transform(&r, &v, inverseTranspose);
    *out = Plane(r.x, r.y, r.z, r.w);
    return out;
}

// Stride is in bytes, so first can point at the position inside a larger vertex. Bad arguments or
// a zero count return kInvalidArg with min and max untouched.
Result ComputeBoundingBox(const Vec3* first, uint32_t count, uint32_t stride, Vec3* min, Vec3* max) {
    if (first == nullptr || min == nullptr || max == nullptr || count == 0) {
        return kInvalidArg;
    }
    auto* bytes = reinterpret_cast<const unsigned char*>(first);
    Vec3 p;
    __builtin_memcpy(&p, bytes, sizeof p);
    // Starting both corners from the first point needs no sentinel values, and a single point
    // gives min equal to max.
    Vec3 lo = p, hi = p;
    for (uint32_t i = 1; i < count; ++i) {
        // Widening i before multiplying keeps the byte offset from wrapping at 32 bits on large
        // buffers.
        __builtin_memcpy(&p, bytes + static_cast<size_t>(i) * stride, sizeof p);
        Vec3Minimize(&lo, &lo, &p);
        Vec3Maximize(&hi, &hi, &p);
    }
    *min = lo;
    *max = hi;
    return kOk;
}

} // namespace gfx
