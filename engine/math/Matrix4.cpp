/*
 * Builds, combines and inverts 4x4 matrices, and transforms vectors by them. The rotate, translate
 * and scale methods build a small matrix and multiply it on the right, so with row vectors the
 * steps take effect in call order. lookAlong, set, transposeOf and the inverses replace their
 * target instead. Both inverses are general: one eliminates rows and falls back to the identity,
 * the other uses cofactors and reports failure.
 */
#include "engine/math/Matrix4.h"

#include <cmath>
#include <utility>

// The product is built in a separate matrix, so assigning it back to an operand works. Applied to
// a row vector, the left matrix acts first.
Matrix4 Matrix4::operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] +
                        m[i][3] * b.m[3][j];
    return r;
}

// Values come row by row: values[6] goes to m[1][2], and values 12 to 14 are the translation.
void Matrix4::set(const float values[16]) {
    for (int i = 0; i < 16; ++i)
        m[i / 4][i % 4] = values[i];
}

// The argument is a copy, so a matrix can be transposed into itself.
void Matrix4::transposeOf(Matrix4 a) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = a.m[j][i];
}

// The fourth row and column keep their identity values, so the result neither moves points nor
// changes w.
static Matrix4 fromRows3(float r00, float r01, float r02, float r10, float r11, float r12,
                         float r20, float r21, float r22) {
    Matrix4 r;
    r.m[0][0] = r00, r.m[0][1] = r01, r.m[0][2] = r02;
    r.m[1][0] = r10, r.m[1][1] = r11, r.m[1][2] = r12;
    r.m[2][0] = r20, r.m[2][1] = r21, r.m[2][2] = r22;
    return r;
}

// The axis must have unit length, as it is not normalized here. Turning 90 degrees about z takes
// (1,0,0) to (0,1,0).
void Matrix4::rotateAxis(float x, float y, float z, float degrees) {
    float angle = degrees * kDegreesToRadians;
    float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    *this = *this * fromRows3(c + x * x * t, x * y * t + z * s, x * z * t - y * s,
                              x * y * t - z * s, c + y * y * t, y * z * t + x * s,
                              x * z * t + y * s, y * z * t - x * s, c + z * z * t);
}

// Turns about x by a, then y by b, then z by c, in the opposite sense to rotateAxis: a = 90 takes
// (0,1,0) to (0,0,-1), where rotateAxis about x gives (0,0,1).
void Matrix4::rotateEuler(float a, float b, float c) {
    a *= kDegreesToRadians;
    b *= kDegreesToRadians;
    c *= kDegreesToRadians;
    float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    float cc = std::cos(c), sc = std::sin(c);
    *this = *this * fromRows3(cc * cb, -cb * sc, sb,                                    //
                              sa * sb * cc + sc * ca, cc * ca - sa * sc * sb, -sa * cb, //
                              sa * sc - ca * sb * cc, ca * sc * sb + sa * cc, cb * ca);
}

void Matrix4::translate(float x, float y, float z) {
    Matrix4 r;
    r.m[3][0] = x, r.m[3][1] = y, r.m[3][2] = z;
    *this = *this * r;
}

// Also scales a translation already in the matrix: an x offset of 5 scaled by 2 becomes 10.
void Matrix4::scale(float x, float y, float z) {
    Matrix4 r;
    r.m[0][0] = x, r.m[1][1] = y, r.m[2][2] = z;
    *this = *this * r;
}

// Expects a unit quaternion; another length would distort the shape. It turns in the same sense as
// rotateAxis.
void Matrix4::rotateQuaternion(const Quaternion& q) {
    float w = q.w, x = q.x, y = q.y, z = q.z;
    *this = *this * fromRows3(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y),
                              2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                              2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y));
}

void Matrix4::lookAlong(Vector3 eye, Vector3 direction, float rollDegrees, Vector3 reference) {
    Matrix4 t;
    t.translate(-eye.x, -eye.y, -eye.z);
    Vector3 d = normalized(direction);
    Vector3 r = reference;
    // A reference parallel to the view leaves nothing to build a perpendicular from, so its
    // components are rotated: (0,-1,0) becomes (0,0,-1). The test takes the reference to be of
    // unit length.
    if (std::fabs(dot(r, d)) > 0.9999f)
        r = {r.z, r.x, r.y};
    Vector3 v = normalized(r - d * dot(r, d));
    Vector3 w = normalized(cross(d, v));
    // The axes are columns, so each output coordinate is a dot product with one axis and depth
    // runs along d.
    Matrix4 basis = fromRows3(v.x, w.x, d.x, v.y, w.y, d.y, v.z, w.z, d.z);
    *this = t * basis;
    // The extra 90 degrees turn v onto negative y and w onto x. Looking along (0,0,1) with
    // reference (0,-1,0) and no roll therefore leaves the axes unchanged.
    rotateEuler(0, 0, rollDegrees + 90);
}

// Applies the row steps that turn a into the identity to this matrix as well, which starts as the
// identity and ends as the inverse. The argument is a copy and serves as scratch space.
void Matrix4::inverseOf(Matrix4 a) {
    identity();
    for (int i = 0; i < 4; ++i) {
        int pivot = -1;
        // Takes the last lower row whose entry exceeds the diagonal in magnitude. A zero diagonal
        // is thus replaced whenever a nonzero entry lies below it.
        for (int j = i + 1; j < 4; ++j)
            if (std::fabs(a.m[j][i]) > std::fabs(a.m[i][i]))
                pivot = j;
        if (pivot >= 0) {
            std::swap(a.m[i], a.m[pivot]);
            std::swap(m[i], m[pivot]);
        }
        // Kept in a variable because the division below changes the diagonal itself; f is saved
        // for the same reason.
        float p = a.m[i][i];
        if (p == 0) {
            identity();
            return;
        }
        for (int k = 0; k < 4; ++k) {
            a.m[i][k] /= p;
            m[i][k] /= p;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == i)
                continue;
            float f = a.m[row][i];
            for (int k = 0; k < 4; ++k) {
                a.m[row][k] -= f * a.m[i][k];
                m[row][k] -= f * m[i][k];
            }
        }
    }
}

// Ignores the fourth column and does not divide by w, so it does not complete a perspective
// projection.
Vector3 transformPoint(Vector3 v, const Matrix4& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

Vector3 transformDirection(Vector3 v, const Matrix4& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// Determinant of the 3x3 minor left when row r and column c are removed.
static float minor3(const Matrix4& a, int r, int c) {
    float s[3][3];
    for (int i = 0, si = 0; i < 4; ++i) {
        if (i == r)
            continue;
        for (int j = 0, sj = 0; j < 4; ++j)
            if (j != c)
                s[si][sj++] = a.m[i][j];
        ++si;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
           s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}

// The inverse is the transposed cofactor matrix divided by the determinant, which is expanded
// along the first row. Nothing is read from a once out is being written, so both may be the same
// matrix.
bool matrixInverse(Matrix4& out, const Matrix4& a) {
    Matrix4 cofactor;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            cofactor.m[i][j] = ((i + j) % 2 ? -1.0f : 1.0f) * minor3(a, i, j);
    float det = 0;
    for (int j = 0; j < 4; ++j)
        det += a.m[0][j] * cofactor.m[0][j];
    if (det == 0 || !std::isfinite(det))
        return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = cofactor.m[j][i] / det;
    return true;
}

// Copies view depth into w for the later division. With near 1 and far 101, m[2][2] is 1.01 and
// m[3][2] is -1.01: depth 1 gives 0, and depth 101 gives 101 / 101 = 1.
Matrix4 perspectiveFovLH(float fovYRadians, float aspect, float zNear, float zFar) {
    float yScale = 1 / std::tan(fovYRadians / 2);
    Matrix4 p;
    p.m[0][0] = yScale / aspect;
    p.m[1][1] = yScale;
    p.m[2][2] = zFar / (zFar - zNear);
    p.m[2][3] = 1;
    p.m[3][2] = -zNear * zFar / (zFar - zNear);
    p.m[3][3] = 0;
    return p;
}

// w stays 1, so depth is linear and size does not shrink with distance.
Matrix4 orthographicLH(float width, float height, float zNear, float zFar) {
    Matrix4 p;
    p.m[0][0] = 2 / width;
    p.m[1][1] = 2 / height;
    p.m[2][2] = 1 / (zFar - zNear);
    p.m[3][2] = zNear / (zNear - zFar);
    return p;
}
