// Matrix functions of the graphics maths.
#include "Platform/Gfx/GfxMath.h"

#include <cmath>

namespace gfx {

// Builds, combines, inverts and takes apart 4x4 matrices for row vectors, which is why
// translations sit in the last row and the left factor of a product acts first. The builders write
// through out and return the same pointer, so a result can be passed straight to another call.
// MatrixMultiply is the core that the operator and the yaw-pitch-roll builder use, while the
// determinant and the inverse share ComputeCofactors. No state is kept between calls.
Matrix Matrix::operator*(const Matrix& o) const {
    Matrix r;
    MatrixMultiply(&r, this, &o);
    return r;
}

Matrix* MatrixIdentity(Matrix* out) {
    *out = Matrix::Identity();
    return out;
}

bool MatrixIsIdentity(const Matrix* m) {
    // An exact comparison without tolerance, so a product that is off by one rounding step does
    // not count as identity.
    return *m == Matrix::Identity();
}

Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    // The product is built in a local so that out may be the same matrix as a or b, as MatrixStack
    // does when it multiplies its top in place.
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
        }
    }
    *out = r;
    return out;
}

Matrix* MatrixTranspose(Matrix* out, const Matrix* m) {
    // The local keeps a transpose in place from reading elements it has already overwritten.
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m->m[j][i];
        }
    }
    *out = r;
    return out;
}

namespace {

// The cofactor expansion shared by the determinant and the inverse, in double precision.
struct Cofactors {
    // The transposed cofactors in row-major order, not yet divided by det. For a diagonal of 2, 1,
    // 1, 1 the first entry is 1 and det is 2, so the inverse starts with 0.5.
    double inv[16];
    double det;
};

Cofactors ComputeCofactors(const Matrix* mat) {
    double m[16];
    for (int i = 0; i < 16; ++i) {
        // Flattens to row-major order: m[6] is row 1, column 2.
        m[i] = mat->m[i / 4][i % 4];
    }
    Cofactors c;
    double* inv = c.inv;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // Expands along the first row; the matching cofactors stand in the first column of inv because
    // inv is already transposed.
    c.det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    return c;
}

} // namespace

float MatrixDeterminant(const Matrix* m) {
    return static_cast<float>(ComputeCofactors(m).det);
}

Matrix* MatrixInverse(Matrix* out, float* determinant, const Matrix* m) {
    Cofactors c = ComputeCofactors(m);
    // Reported before the singularity test, so the caller gets the determinant even when no
    // inverse exists.
    if (determinant != nullptr) {
        *determinant = static_cast<float>(c.det);
    }
    // On failure out keeps its old contents and null is returned. The test uses the double value,
    // so a determinant of 1e-48 still inverts although the float handed back reads 0.
    if (c.det == 0.0 || !std::isfinite(c.det)) {
        return nullptr;
    }
    double scale = 1.0 / c.det;
    for (int i = 0; i < 16; ++i) {
        // The cofactors are a separate copy, so out may be the same matrix as m.
        out->m[i / 4][i % 4] = static_cast<float>(c.inv[i] * scale);
    }
    return out;
}

Matrix* MatrixTranslation(Matrix* out, float x, float y, float z) {
    *out = Matrix::Identity();
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

Matrix* MatrixScaling(Matrix* out, float x, float y, float z) {
    *out = Matrix::Identity();
    out->m[0][0] = x;
    out->m[1][1] = y;
    out->m[2][2] = z;
    return out;
}

Matrix* MatrixRotationX(Matrix* out, float angle) {
    // The angle is in radians. At a quarter turn (0, 1, 0) becomes (0, 0, 1).
    float c = std::cos(angle), s = std::sin(angle);
    *out = Matrix(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

Matrix* MatrixRotationY(Matrix* out, float angle) {
    // At a quarter turn (0, 0, 1) becomes (1, 0, 0), and (1, 0, 0) becomes (0, 0, -1).
    float c = std::cos(angle), s = std::sin(angle);
    *out = Matrix(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

Matrix* MatrixRotationZ(Matrix* out, float angle) {
    // At a quarter turn (1, 0, 0) becomes (0, 1, 0).
    float c = std::cos(angle), s = std::sin(angle);
    *out = Matrix(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

Matrix* MatrixRotationAxis(Matrix* out, const Vec3* axis, float angle) {
    Vec3 v;
    // The formula below holds for a unit axis only, so the caller's axis may have another length
    // but must not be zero. With axis (1, 0, 0) the result equals MatrixRotationX.
    Vec3Normalize(&v, axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = Matrix(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0, //
                  t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0, //
                  t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, //
                  0, 0, 0, 1);
    return out;
}

Matrix* MatrixRotationQuaternion(Matrix* out, const Quat* q) {
    // The quaternion must have unit length, as nothing here normalises it. About (0.7071, 0, 0,
    // 0.7071) gives a quarter turn around x, the same as MatrixRotationX.
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = Matrix(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, //
                  2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, //
                  2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0, //
                  0, 0, 0, 1);
    return out;
}

Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll) {
    Matrix rz, rx, ry, t;
    MatrixRotationZ(&rz, roll);
    MatrixRotationX(&rx, pitch);
    MatrixRotationY(&ry, yaw);
    // Row vectors meet the left factor first, so a point is rolled around z, then pitched around
    // x, then yawed around y. Swapping factors changes the result.
    MatrixMultiply(&t, &rz, &rx);
    return MatrixMultiply(out, &t, &ry);
}

namespace {

Matrix* LookAt(Matrix* out, const Vec3* eye, const Vec3& zAxisRaw, const Vec3* up) {
    Vec3 z, x, y;
    // zAxisRaw must not be zero and up must not be parallel to it, otherwise the cross product
    // leaves no direction for x.
    Vec3Normalize(&z, &zAxisRaw);
    Vec3Cross(&x, up, &z);
    Vec3Normalize(&x, &x);
    // Needs no normalising, because z and x are already unit length and perpendicular. The axes
    // then go into the columns, which inverts the rotation, and the last row carries the eye to
    // the origin.
    Vec3Cross(&y, &z, &x);
    *out = Matrix(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, //
                  -Vec3Dot(&x, eye), -Vec3Dot(&y, eye), -Vec3Dot(&z, eye), 1);
    return out;
}

} // namespace

Matrix* MatrixLookAtLH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
    // The view direction becomes +z.
    return LookAt(out, eye, *at - *eye, up);
}

Matrix* MatrixLookAtRH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
    // With the difference reversed, the view direction becomes -z.
    return LookAt(out, eye, *eye - *at, up);
}

Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zNear, float zFar) {
    // fovY is the full vertical angle in radians; a quarter turn gives a yScale of 1.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    // Maps depth to 0 at zNear and 1 at zFar after the division by w, which receives the view z.
    // With 1 and 101, q is 1.01: at z = 101 it gives (102.01 - 1.01) / 101 = 1. The two distances
    // must differ.
    float q = zFar / (zFar - zNear);
    *out = Matrix(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

Matrix* MatrixPerspectiveLH(Matrix* out, float width, float height, float zNear, float zFar) {
    // Width and height are measured on the near plane: a point at x = width / 2 and z = zNear ends
    // at x = 1 after the division by w.
    float q = zFar / (zFar - zNear);
    *out = Matrix(2 * zNear / width, 0, 0, 0, 0, 2 * zNear / height, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

Matrix* MatrixOrthoLH(Matrix* out, float width, float height, float zNear, float zFar) {
    *out =
        Matrix(2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1 / (zFar - zNear), 0, 0, 0, zNear / (zNear - zFar), 1);
    return out;
}

Matrix* MatrixOrthoOffCenterLH(Matrix* out, float left, float right, float bottom, float top, float zNear, float zFar) {
    *out = Matrix(2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, 1 / (zFar - zNear), 0,
                  (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1);
    return out;
}

Result MatrixDecompose(Vec3* scale, Quat* rotation, Vec3* translation, const Matrix* m) {
    Vec3 rows[3];
    Vec3 s;
    for (int i = 0; i < 3; ++i) {
        rows[i] = Vec3(m->m[i][0], m->m[i][1], m->m[i][2]);
    }
    // Row lengths are the scale factors when the matrix is a scale followed by a rotation and a
    // translation; shear is not detected.
    s = Vec3(Vec3Length(&rows[0]), Vec3Length(&rows[1]), Vec3Length(&rows[2]));
    if (translation != nullptr) {
        *translation = Vec3(m->m[3][0], m->m[3][1], m->m[3][2]);
    }
    // A zero row has no direction to divide out. The translation is already written by now, while
    // scale and rotation stay untouched.
    if (s.x == 0 || s.y == 0 || s.z == 0) {
        return kFail;
    }
    // A mirrored basis keeps its handedness in a negative x scale.
    Vec3 cross;
    Vec3Cross(&cross, &rows[0], &rows[1]);
    if (Vec3Dot(&cross, &rows[2]) < 0) {
        // Only the sign of the whole basis can be recovered, not the axis that was mirrored. A
        // scaling of (2, -3, 4) comes back as (-2, 3, 4) with a half turn around z.
        s.x = -s.x;
    }
    if (scale != nullptr) {
        *scale = s;
    }
    if (rotation != nullptr) {
        Matrix r = Matrix::Identity();
        const float* sv[3] = {&s.x, &s.y, &s.z};
        for (int i = 0; i < 3; ++i) {
            // Dividing by the signed scale removes the mirroring too, so the quaternion is taken
            // from a pure rotation.
            r.m[i][0] = rows[i].x / *sv[i];
            r.m[i][1] = rows[i].y / *sv[i];
            r.m[i][2] = rows[i].z / *sv[i];
        }
        QuatRotationMatrix(rotation, &r);
    }
    return kOk;
}

} // namespace gfx
