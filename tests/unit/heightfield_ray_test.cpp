// The height field's own ray walk against Bullet's: the same nearest crossing and normal, to
// the last bit, for every kind of segment a hunt casts (and the awkward ones).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/internal.h"

using namespace ws::physics_detail;

namespace {

/// Bullet's own answer: its height-field walk with its triangle test, nearest hit kept.
struct BulletNearest final : btTriangleRaycastCallback {
    BulletNearest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // Returning f lowers the limit the base class tests later triangles against, so each further
    // report is nearer than the last. Whatever is stored when the walk ends is therefore the
    // nearest hit, in whatever order the triangles come.
    btScalar reportHit(const btVector3& n, btScalar f, int, int) override {
        fraction = f;
        normal = n;
        hit = true;
        return f;
    }
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    bool hit = false;
};

/// 33 x 17 samples of rolling ground with a few sharp steps, laid out as the game builds terrains.
class HeightFieldRayTest : public ::testing::Test {
protected:
    void SetUp() override { build({2, 1, 2}); }
    void build(btVector3 scaling) {
        // A sample is raised by 1.5 when i * j divides by 7. As 7 is prime, that means whole rows
        // and columns (0, 7, 14 and so on), which stand as sharp ridges on the rolling sines. At i
        // = 3, j = 0 the height is 3 * sin(1) + 1.5, about 4.02.
        heights.assign(size_t(kX) * kZ, 0);
        for (int j = 0; j < kZ; ++j)
            for (int i = 0; i < kX; ++i)
                heights[size_t(j) * kX + i] =
                    float(3 * std::sin(i / 3.0) * std::cos(j / 5.0) + ((i * j) % 7 == 0 ? 1.5 : 0));
        // Bullet sets the shape's origin midway between these two bounds, so they are taken from
        // the samples themselves.
        float lo = heights[0], hi = heights[0];
        for (float h : heights) lo = std::min(lo, h), hi = std::max(hi, h);
        field = std::make_unique<HeightField>(kX, kZ, heights.data(), lo, hi, 1, false);
        field->setLocalScaling(scaling);
        // Height bounds for chunks of 16 cells a side let Bullet's walk pass over chunks a long
        // ray clears.
        field->buildAccelerator(16);
    }
    /// Compares the two walks on the segment (in the field's frame); false and a message when they differ.
    ::testing::AssertionResult same(btVector3 from, btVector3 to) {
        BulletNearest bullet(from, to);
        field->performRaycast(&bullet, from, to);
        // 7 lies outside the 0..1 of a valid fraction, so a hit reported without writing f fails
        // the comparison below.
        btScalar f = 7;
        btVector3 n(0, 0, 0);
        const bool ours = field->firstHit(from, to, f, n);
        if (ours != bullet.hit)
            return ::testing::AssertionFailure() << "hit " << ours << " but Bullet " << bullet.hit;
        // Both missed: f and n carry no answer, so they are not compared.
        if (!ours) return ::testing::AssertionSuccess();
        // Exact comparison on purpose, with no tolerance. A NaN fraction or normal also counts as
        // a difference, since it equals nothing.
        if (f != bullet.fraction || !(n == bullet.normal))
            return ::testing::AssertionFailure() << "fraction " << f << " vs Bullet " << bullet.fraction << ", normal ("
                                                 << n.x() << ", " << n.y() << ", " << n.z() << ") vs (" << bullet.normal.x()
                                                 << ", " << bullet.normal.y() << ", " << bullet.normal.z() << ")";
        return ::testing::AssertionSuccess();
    }

    // Samples, not cells: 33 samples make 32 cells, which at a scaling of 2 span 64, or -32..32
    // about the centre.
    static constexpr int kX = 33, kZ = 17;
    // Declared before field, so the samples are destroyed after the shape that was built on their
    // pointer.
    std::vector<float> heights;
    std::unique_ptr<HeightField> field;
};

TEST_F(HeightFieldRayTest, EachKindOfSegmentMeetsTheGroundWhereBulletsWalkDoes) {
    // The field spans x -32..32 and z -16..16 in its frame; heights stay within -3..4.5.
    struct Case {
        const char* what;
        btVector3 from, to;
        // The expected answer is stated apart from the comparison, as two walks that were wrong
        // alike would still agree.
        bool hits;
    } cases[] = {
        {"straight down inside one cell", {1.3f, 20, 2.7f}, {1.3f, -20, 2.7f}, true},
        {"straight down onto a sample", {4, 20, -6}, {4, -20, -6}, true},
        {"straight down onto a cell's diagonal", {3, 20, 1}, {3, -20, 1}, true},
        {"straight down onto a cell edge", {5, 20, 0.5f}, {5, -20, 0.5f}, true},
        {"straight down on the far border (no cell there)", {32, 20, 0}, {32, -20, 0}, false},
        {"line of sight skimming the ground over many cells", {-30, 2.5f, -14}, {30, 1.2f, 13}, true},
        {"along a grid line", {-31, 3, 2}, {31, 0, 2}, true},
        {"along the cells' diagonals", {-16, 5, -8}, {16, -2, 8}, true},
        {"from outside the field, in", {-50, 1, 0}, {0, -1, 0}, true},
        {"passing beside the field", {-50, 0, 20}, {50, 0, 20}, false},
        {"high above everything", {-30, 10, -10}, {30, 9, 10}, false},
        {"from under the ground, up (the far face)", {0.5f, -10, 0.5f}, {0.7f, 10, 0.4f}, true},
        {"a bullet's 20 m into the slope", {-10, 4, -3}, {6, -1, 9}, true},
        {"a hair long, across a cell edge", {2 - 5e-5f, 0, 3}, {2 + 5e-5f, 0, 3}, false},
        {"ending short of the ground", {0, 20, 0}, {0, 10, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(c.from, c.to)) << c.what;
        btScalar f;
        btVector3 n;
        EXPECT_EQ(field->firstHit(c.from, c.to, f, n), c.hits) << c.what;
    }
}

TEST_F(HeightFieldRayTest, ThousandsOfSeededSegmentsAgreeOnStretchedFields) {
    // The second scaling doubles the heights and squeezes the field to 48 by 12, so its cells are
    // no longer square.
    for (btVector3 scaling : {btVector3(2, 1, 2), btVector3(1.5f, 2, 0.75f)}) {
        build(scaling);
        // A xorshift generator: the state must start non-zero, or it would stay at zero. Dividing
        // by 2^32 keeps the result below 1.
        uint32_t s = 40;
        auto next = [&s] {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            return double(s) / 4294967296.0;
        };
        int hits = 0, differ = 0;
        for (int k = 0; k < 20000; ++k) {
            // Starts range over -w..w and -l..l, a little over twice the field's half-extents (68
            // against 32 along x at a scaling of 2), so many segments begin outside it.
            const float w = 34 * scaling.x(), l = 18 * scaling.z();
            // Every tenth segment drops straight down by 30. From a start no higher than 7 it ends
            // at -23 or lower, beneath the whole field.
            btVector3 from(float((next() - 0.5) * 2 * w), float(next() * 12 - 5), float((next() - 0.5) * 2 * l));
            // Short and long, steep and flat, some straight down.
            btVector3 to = k % 10 == 0 ? btVector3(from.x(), from.y() - 30, from.z())
                                       : from + btVector3(float((next() - 0.5) * w), float((next() - 0.5) * 16),
                                                          float((next() - 0.5) * l));
            // Differences are counted rather than asserted one by one, so a failure shows how
            // widespread it is.
            if (!same(from, to)) ++differ;
            btScalar f;
            btVector3 n;
            hits += field->firstHit(from, to, f, n) ? 1 : 0;
        }
        EXPECT_EQ(differ, 0) << "scaling " << scaling.x() << ", " << scaling.y() << ", " << scaling.z();
        EXPECT_GT(hits, 1500); // a tenth and more cross the ground: the sweep is not all misses
    }
}

TEST_F(HeightFieldRayTest, APlacedFieldAnswersAsBulletsWorldRayTest) {
    // Through the world-space entry point, with the field turned and moved as an object would.
    btTransform placed(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(100, 5, -40));
    // The object is needed as well as the shape: Bullet's callback records it on a hit, and
    // hasHit() tests for that record.
    btCollisionObject co;
    co.setCollisionShape(field.get());
    co.setWorldTransform(placed);
    uint32_t s = 7;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(double(s) / 4294967296.0);
    };
    int hits = 0;
    for (int k = 0; k < 2000; ++k) {
        // Starts lie up to 40 either side of the field's centre, which covers its turned
        // footprint: the corners are about 35.8 away. Segments run level or downwards.
        btVector3 from(100 + (next() - 0.5f) * 80, 5 + next() * 8, -40 + (next() - 0.5f) * 80);
        btVector3 to = from + btVector3((next() - 0.5f) * 60, -next() * 12, (next() - 0.5f) * 60);
        btCollisionWorld::ClosestRayResultCallback bullet(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &co, field.get(), placed, bullet);
        btScalar f = 7;
        btVector3 n;
        const bool ours = rayShape(from, to, field.get(), placed, &co, f, n);
        // Stops at the first disagreement, because the fraction and normal mean nothing unless
        // both sides hit.
        ASSERT_EQ(ours, bullet.hasHit()) << k;
        if (!ours) continue;
        ++hits;
        // Turning and moving the field leaves the fraction along the segment unchanged, so it must
        // match exactly. The normal is rotated into the world, so rounding is allowed there: for
        // unit normals, a dot product within 1e-6 of 1 means under a tenth of a degree apart.
        EXPECT_EQ(f, bullet.m_closestHitFraction) << k;
        EXPECT_NEAR(n.dot(bullet.m_hitNormalWorld), 1, 1e-6f) << k;
    }
    // Guards against a sweep that agrees only because nearly everything missed.
    EXPECT_GT(hits, 300);
}

} // namespace
