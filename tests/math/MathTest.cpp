/*
 * Checks the vector, quaternion, matrix, projection and plane helpers against small results worked
 * out by hand. Points are row vectors multiplied on the left of a matrix, so a translation sits in
 * the fourth row and a later operation acts after an earlier one. The tests share two comparison
 * helpers but no state.
 */
#include "engine/math/Matrix4.h"

#include <gtest/gtest.h>

namespace {

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectIdentity(const Matrix4& m, float tolerance) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, tolerance) << i << "," << j;
}

// Dividing by a length of zero would give NaN, which fails a near comparison.
TEST(Vector3Test, NormalizingZeroLeavesZero) {
    Vector3 v;
    v.normalize();
    expectNear(v, {0, 0, 0});
}

TEST(Matrix4Test, RowVectorsTranslateByTheFourthRow) {
    Matrix4 m;
    m.translate(1, 2, 3);
    EXPECT_EQ(m.m[3][0], 1);
    EXPECT_EQ(m.m[3][2], 3);
    expectNear(transformPoint({1, 1, 1}, m), {2, 3, 4});
    expectNear(transformDirection({1, 1, 1}, m), {1, 1, 1});
}

TEST(Matrix4Test, AppendedOperationsApplyLeftToRight) {
    Matrix4 m;
    m.scale(2, 2, 2);
    m.translate(1, 0, 0); // scaled first, then moved
    // 1 is doubled to 2 and moved to 3; the opposite order would give (1 + 1) * 2 = 4.
    expectNear(transformPoint({1, 0, 0}, m), {3, 0, 0});
}

TEST(Matrix4Test, RotateEulerAboutZ) {
    Matrix4 m;
    m.rotateEuler(0, 0, 90);
    // The sense is opposite to rotateAxis, which takes +x to +y for 90 degrees about +z.
    expectNear(transformPoint({1, 0, 0}, m), {0, -1, 0});
}

TEST(Matrix4Test, RotateAxisDoesNotNormaliseTheAxis) {
    Matrix4 unit, doubled;
    unit.rotateAxis(0, 0, 1, 90);
    doubled.rotateAxis(0, 0, 2, 90);
    expectNear(transformPoint({1, 0, 0}, unit), {0, 1, 0});
    Vector3 image = transformPoint({1, 0, 0}, doubled);
    EXPECT_GT(std::fabs(image.length() - 1), 0.5f); // no longer a rotation
}

TEST(Matrix4Test, RotateQuaternionMatchesRotateAxis) {
    Quaternion q;
    q.fromAxisAngle({0, 3, 0}, 0.5f);
    Matrix4 fromQuaternion, fromAxis;
    fromQuaternion.rotateQuaternion(q);
    // rotateAxis takes degrees and needs a unit axis; fromAxisAngle takes radians and accepts the
    // axis of length 3. 0.5 radians is about 28.65 degrees.
    fromAxis.rotateAxis(0, 1, 0, 0.5f / kDegreesToRadians);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(fromQuaternion.m[i][j], fromAxis.m[i][j], 1e-5f);
}

TEST(Matrix4Test, LookAlongIsALeftHandedLookAtWithUpY) {
    Matrix4 view;
    view.lookAlong({0, 0, -10}, {0, 0, 1}, 0, kDefaultCameraReference);
    // The eye maps to the origin, a point ahead to +z, up stays up, right stays right.
    expectNear(transformPoint({0, 0, -10}, view), {0, 0, 0});
    expectNear(transformPoint({0, 0, 0}, view), {0, 0, 10});
    expectNear(transformPoint({0, 1, -10}, view), {0, 1, 0});
    expectNear(transformPoint({1, 0, -10}, view), {1, 0, 0});
}

TEST(Matrix4Test, LookAlongParallelToTheReferenceStaysOrthonormal) {
    // A cross product with a parallel reference is zero, so the view needs another way to find its
    // side axis. The length 5 must not scale the view either.
    for (Vector3 direction : {Vector3{0, -1, 0}, Vector3{0, 5, 0}}) {
        Matrix4 view;
        view.lookAlong({1, 2, 3}, direction, 0, kDefaultCameraReference);
        Vector3 columns[3];
        for (int c = 0; c < 3; ++c)
            columns[c] = {view.m[0][c], view.m[1][c], view.m[2][c]};
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(columns[a].length(), 1, 1e-5f);
            for (int b = a + 1; b < 3; ++b)
                EXPECT_NEAR(dot(columns[a], columns[b]), 0, 1e-5f);
        }
        expectNear(transformDirection(direction, view), {0, 0, direction.length()}, 1e-4f);
    }
}

TEST(Matrix4Test, InverseTimesMatrixIsIdentity) {
    Matrix4 cases[4];
    cases[0].translate(3, -2, 7);
    cases[1].rotateEuler(30, 45, 60);
    cases[1].translate(1, 2, 3);
    cases[2].lookAlong({0.25f, 0.17f, 0}, {-0.25f, -0.17f, 0}, 15, kDefaultCameraReference);
    const float pivoting[16] = {0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 4, 1};
    // The fourth column is not 0, 0, 0, 1 either, so an inverse that only handles rotation and
    // translation would fail here.
    cases[3].set(pivoting); // zero diagonal: needs row exchanges
    for (const Matrix4& m : cases) {
        Matrix4 inverse;
        inverse.inverseOf(m);
        expectIdentity(m * inverse, 1e-5f);
        Matrix4 general;
        ASSERT_TRUE(matrixInverse(general, m));
        expectIdentity(general * m, 1e-5f);
    }
}

TEST(Matrix4Test, SingularInverseIsDefined) {
    Matrix4 singular;
    singular.scale(1, 0, 1);
    Matrix4 inverse;
    inverse.inverseOf(singular);
    // inverseOf falls back to the exact identity, hence the tolerance of 0, while matrixInverse
    // reports the failure by returning false.
    expectIdentity(inverse, 0);
    EXPECT_FALSE(matrixInverse(inverse, singular));
}

TEST(ProjectionTest, PerspectiveMapsNearAndFarToZeroAndOne) {
    Matrix4 p = perspectiveFovLH(0.785f, 4.0f / 3, 1, 100);
    // Transforms the point (0, 0, z, 1) and divides its z by its w, which for this projection
    // comes from z alone.
    auto depth = [&](float z) { return (z * p.m[2][2] + p.m[3][2]) / (z * p.m[2][3]); };
    EXPECT_NEAR(depth(1), 0, 1e-6f);
    EXPECT_NEAR(depth(100), 1, 1e-5f);
    Matrix4 o = orthographicLH(1024, 768, 0, 1000);
    expectNear(transformPoint({512, 384, 1000}, o), {1, 1, 1});
}

TEST(VectorTest, PerpendicularTo) {
    Vector3 u, w;
    u.perpendicularTo({0, 0, 2}, false);
    w.perpendicularTo({0, 0, 2}, true);
    expectNear(u, {0, -1, 0});
    // The flag picks the second perpendicular, here (1, 0, 0), so that both calls together with
    // the unit direction form a right-angled frame.
    expectNear(w, normalized(cross({0, 0, 1}, {0, -1, 0})));
    u.perpendicularTo({0, 1, 0}, false); // parallel to the first reference
    expectNear(u, {0, 0, -1});
}

TEST(PlaneTest, NormalizeAndDistance) {
    Plane p{0, 2, 0, -4};
    p.normalize();
    // Normalizing must divide all four numbers by the normal's length 2, giving y - 2, so y = 3
    // lies at distance 1.
    EXPECT_FLOAT_EQ(p.distance(5, 3, 5), 1);
    Plane degenerate{};
    degenerate.normalize();
    EXPECT_EQ(degenerate.d, 0);
}

} // namespace
