// The W40 workload on our engine. Every object is a GameObject with our components; the
// animals walk in a behaviour that stands them on the ground with Physics::terrainHeight (the
// height samples, split into triangles as the height field's shape is: the very surface a ray
// straight down meets, without the ray), the kill
// tally is Engine::countTag, and the bullet and line-of-sight rays go through Physics.
//
// Draws come from the workload's own xorshift32 (seed 40), in its order: trees, waypoints,
// decoration groups, then per frame two bullet rays and four line-of-sight rays.
//
// Each animal's capsule is a kinematic body of its own that the walker moves with
// movePosition/moveRotation, so it takes its new place at the physics steps (50 Hz), as a
// body driven through a motion state does, while the hit zones below the animal follow it
// every frame. Like such a body it starts at the origin and first reaches its animal at the
// first physics step.
#include "app/bench_sim.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace ws {

namespace {

constexpr int kAnimals = 40;
constexpr int kTrees = 300;
constexpr int kDecorGroups = 162;
constexpr int kDecorChildren = 9;
constexpr int kTerrainSamples = 257;
constexpr float kTerrainSpacing = 2.0f;
constexpr double kFrameDt = 1.0 / 60.0;
constexpr float kWalkStep = float(2.0 / 60.0); // 2 m/s over one frame

// Layers 0..5; as bits 1, 2, 4, 8, 16, 32 they are the workload's collision groups.
enum Category { kTerrain = 0, kTree, kCapsule, kHead, kBody, kLegs, kCategories };
constexpr LayerMask kEverything = 63;
constexpr LayerMask kGround = 1;

struct XorShift32 {
    uint32_t s = 40;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s / 4294967296.0;
    }
    int below(int n) { return int(std::floor(next() * n)); }
    double spread(double half) { return (2 * next() - 1) * half; }
};

double groundHeight(double x, double z) { return 6 * std::sin(x / 37) * std::cos(z / 23) + 2 * std::sin(x / 11 + z / 13); }

/// One animal: walks its four waypoints at 2 m/s, faces where it goes, stands on the ground
/// a ray straight down finds, and swings its legs.
class W40Walker final : public Behaviour {
public:
    Vec3 waypoints[4];
    int target = 1;
    float x = 0, y = 0, z = 0;
    GameObject* legs[4] = {};
    RigidBody* capsule = nullptr;
    Physics* physics = nullptr;
    SimBenchResult* result = nullptr;

    void update() override {
        Vec3 d(waypoints[target].x - x, 0, waypoints[target].z - z);
        float dist = d.length();
        if (dist <= kWalkStep) {
            x = waypoints[target].x;
            z = waypoints[target].z;
            target = (target + 1) % 4;
        } else {
            Vec3 s = d * (1.0f / dist) * kWalkStep;
            x += s.x;
            z += s.z;
        }
        float yaw = std::atan2(waypoints[target].x - x, waypoints[target].z - z);
        if (auto ground = physics->terrainHeight(x, z, kGround); ground && *ground <= 20 && *ground >= -20) {
            ++result->snapHits;
            y = *ground;
        }
        GameObject* o = gameObject();
        o->setPosition({x, y, z});
        const Quat facing(0, std::sin(yaw * 0.5f), 0, std::cos(yaw * 0.5f));
        o->setRotation(facing);
        capsule->movePosition({x, y, z});
        capsule->moveRotation(facing);
        const double t = double(o->world()->time().frameCount - 1) / 60.0;
        static constexpr double kPhase[4] = {0, 3.14159265358979323846, 3.14159265358979323846 / 2,
                                             3 * 3.14159265358979323846 / 2};
        for (int i = 0; i < 4; ++i)
            legs[i]->setLocalRotation(Quat::angleAxis(float(25 * std::sin(t * 3 * 3.14159265358979323846 + kPhase[i])), Vec3::right()));
    }
};

/// The per-frame work before the animals move: the kill tally, two bullet rays and four
/// line-of-sight rays.
class W40Director final : public Behaviour {
public:
    XorShift32* rng = nullptr;
    Physics* physics = nullptr;
    std::vector<GameObject*> animals;
    SimBenchResult* result = nullptr;
    std::vector<RayHit> hits;

    void update() override {
        Engine& e = *gameObject()->world();
        result->tallySum += e.countTag("Enemy");
        for (int r = 0; r < 2; ++r) {
            GameObject* a = animals[size_t(rng->below(kAnimals))];
            double angle = rng->next() * 2 * 3.14159265358979323846;
            double radius = 5 + rng->next() * 10;
            double up = 0.5 + rng->next() * 1.5;
            double jx = rng->spread(0.3), jy = rng->spread(0.3), jz = rng->spread(0.3);
            Vec3 p = a->position();
            Vec3 from = p + Vec3(float(std::cos(angle) * radius), float(up), float(std::sin(angle) * radius));
            Vec3 aim = p + Vec3(float(jx), float(0.9 + jy), float(jz));
            physics->raycastAll(from, aim - from, 20, kEverything, true, hits);
            for (const RayHit& h : hits) {
                ++result->bulletHits;
                ++result->bulletByCategory[h.object->layer];
            }
        }
        for (int r = 0; r < 4; ++r) {
            double x = rng->spread(200), z = rng->spread(200);
            GameObject* a = animals[size_t(rng->below(kAnimals))];
            Vec3 from(float(x), float(groundHeight(x, z) + 1.7), float(z));
            if (auto hit = physics->linecast(from, a->position() + Vec3(0, 1, 0), kEverything, true)) {
                ++result->closestHits;
                ++result->closestByCategory[hit->object->layer];
            }
        }
    }
};

GameObject* makeAnimal(Engine& e, Physics& physics, XorShift32& rng, SimBenchResult& result, int index) {
    GameObject* a = e.createObject("Animal" + std::to_string(index));
    a->setActive(false); // everything is in place before physics sees it
    a->setTag("Enemy");
    a->layer = kCapsule;
    auto* walker = a->addComponent<W40Walker>();
    for (auto& w : walker->waypoints) {
        double wx = rng.spread(150), wz = rng.spread(150);
        w = Vec3(float(wx), 0, float(wz));
    }
    walker->x = walker->waypoints[0].x;
    walker->z = walker->waypoints[0].z;
    walker->physics = &physics;
    walker->result = &result;
    float yaw = std::atan2(walker->waypoints[1].x - walker->x, walker->waypoints[1].z - walker->z);
    a->setPosition({walker->x, 0, walker->z});
    a->setRotation(Quat(0, std::sin(yaw * 0.5f), 0, std::cos(yaw * 0.5f)));

    GameObject* capsuleObject = e.createObject("Capsule" + std::to_string(index));
    capsuleObject->setActive(false);
    capsuleObject->layer = kCapsule;
    auto* body = capsuleObject->addComponent<RigidBody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    walker->capsule = body;
    auto* capsule = capsuleObject->addComponent<CapsuleCollider>();
    capsule->setCenter({0, 0.8f, 0});
    capsule->setRadius(0.5f);
    capsule->setHeight(1.6f);

    auto zone = [&](const char* name, int layer, Vec3 at) {
        GameObject* z = e.createObject(name, a);
        z->layer = layer;
        z->setLocalPosition(at);
        return z;
    };
    zone("Head", kHead, {0, 1.35f, 0.55f})->addComponent<SphereCollider>()->setRadius(0.25f);
    zone("Body", kBody, {0, 0.95f, 0})->addComponent<BoxCollider>()->setSize({0.6f, 0.6f, 1.2f});
    zone("Legs", kLegs, {0, 0.35f, 0})->addComponent<BoxCollider>()->setSize({0.5f, 0.6f, 0.9f});
    const Vec3 legAt[4] = {{-0.2f, 0.6f, 0.4f}, {0.2f, 0.6f, 0.4f}, {-0.2f, 0.6f, -0.4f}, {0.2f, 0.6f, -0.4f}};
    for (int i = 0; i < 4; ++i) walker->legs[i] = zone(("Leg" + std::to_string(i)).c_str(), 0, legAt[i]);
    return a;
}

} // namespace

struct SimBenchWorld::Scene {
    Scene() : engine(config()) {}
    static EngineConfig config() {
        EngineConfig c;
        c.assetDir = findAssetDir("");
        c.frameDt = kFrameDt;
        c.seed = 40;
        return c;
    }
    Engine engine;
    XorShift32 rng;
    SimBenchResult result;
    W40Director* director = nullptr;
};

SimBenchWorld::SimBenchWorld() : scene_(std::make_unique<Scene>()) {
    Engine& e = scene_->engine;
    SimBenchResult& result = scene_->result;
    XorShift32& rng = scene_->rng;
    e.time().fixedDeltaTime = 0.02;
    Physics& physics = e.module<Physics>();
    // Nothing in the workload collides: the step only keeps the broadphase current.
    for (int a = 0; a < kCategories; ++a)
        for (int b = a; b < kCategories; ++b) physics.ignoreLayerCollision(a, b);

    // The director first: its update runs before the animals'.
    GameObject* directorObject = e.createObject("W40");
    auto* director = directorObject->addComponent<W40Director>();
    director->rng = &rng;
    director->physics = &physics;
    director->result = &result;
    scene_->director = director;

    GameObject* terrain = e.createObject("Terrain");
    terrain->setActive(false);
    terrain->layer = kTerrain;
    auto* field = terrain->addComponent<TerrainCollider>();
    std::vector<float> heights(size_t(kTerrainSamples) * kTerrainSamples);
    for (int j = 0; j < kTerrainSamples; ++j)
        for (int i = 0; i < kTerrainSamples; ++i)
            heights[size_t(j) * kTerrainSamples + i] = float(groundHeight((i - 128) * 2.0, (j - 128) * 2.0));
    field->setSamplesX(kTerrainSamples);
    field->setSamplesZ(kTerrainSamples);
    field->setSpacing(kTerrainSpacing);
    field->setHeights(std::move(heights));
    terrain->setActive(true);

    GameObject* trees = e.createObject("Trees");
    for (int i = 0; i < kTrees; ++i) {
        double x = rng.spread(200), z = rng.spread(200);
        GameObject* t = e.createObject("Tree", trees);
        t->setActive(false);
        t->layer = kTree;
        t->setPosition({float(x), float(groundHeight(x, z) + 3), float(z)});
        t->setLocalScale({0.8f, 3, 0.8f}); // a "cylinder" mesh is 1 m wide and 2 m tall
        t->addComponent<MeshCollider>()->setMesh("cylinder");
        t->setActive(true);
    }
    for (int i = 0; i < kAnimals; ++i) director->animals.push_back(makeAnimal(e, physics, rng, result, i));
    for (GameObject* a : director->animals) {
        a->setActive(true);
        a->getComponent<W40Walker>()->capsule->gameObject()->setActive(true);
    }
    GameObject* decor = e.createObject("Decor");
    for (int g = 0; g < kDecorGroups; ++g) {
        double x = rng.spread(250), z = rng.spread(250);
        GameObject* group = e.createObject("Group", decor);
        group->setPosition({float(x), 0, float(z)});
        for (int k = 0; k < kDecorChildren; ++k)
            e.createObject("Piece", group)->setLocalPosition({float(k % 3 - 1) * 1.5f, 0, float(k / 3 - 1) * 1.5f});
    }
}

SimBenchWorld::~SimBenchWorld() = default;

void SimBenchWorld::frame() {
    scene_->engine.runFrame(kFrameDt);
    ++scene_->result.frames;
}

const SimBenchResult& SimBenchWorld::counts() {
    SimBenchResult& r = scene_->result;
    r.physicsSteps = scene_->engine.module<Physics>().stats().steps;
    r.totalRayHits = r.snapHits + r.bulletHits + r.closestHits;
    Vec3 p0 = scene_->director->animals[0]->position();
    r.animal0[0] = p0.x;
    r.animal0[1] = p0.y;
    r.animal0[2] = p0.z;
    return r;
}

SimBenchResult runSimBench(const SimBenchOptions& options) {
    using Clock = std::chrono::steady_clock;
    auto buildStart = Clock::now();
    SimBenchWorld world;
    double build = std::chrono::duration<double>(Clock::now() - buildStart).count();

    const int64_t frames = int64_t(std::llround(options.seconds * 60.0));
    auto runStart = Clock::now();
    for (int64_t f = 0; f < frames; ++f) world.frame();
    double wall = std::chrono::duration<double>(Clock::now() - runStart).count();

    SimBenchResult result = world.counts();
    result.buildSeconds = build;
    result.wallSeconds = wall;
    result.gameSecondsPerWallSecond = wall > 0 ? double(frames) * kFrameDt / wall : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    result.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return result;
}

void printSimBench(const SimBenchResult& r, std::FILE* out) {
    auto list = [](const int64_t (&c)[6]) {
        std::string s = "[";
        for (int i = 0; i < 6; ++i) s += (i ? "," : "") + std::to_string(c[i]);
        return s + "]";
    };
    std::fprintf(out,
                 "W40 CHECKSUM frames=%lld physics_steps=%lld tally_sum=%lld snap_hits=%lld bullet_hits=%lld "
                 "bullet_by_category=%s closest_hits=%lld closest_by_category=%s total_ray_hits=%lld\n",
                 (long long)r.frames, (long long)r.physicsSteps, (long long)r.tallySum, (long long)r.snapHits,
                 (long long)r.bulletHits, list(r.bulletByCategory).c_str(), (long long)r.closestHits,
                 list(r.closestByCategory).c_str(), (long long)r.totalRayHits);
    std::fprintf(out, "W40 ANIMAL0 %.4f %.4f %.4f\n", r.animal0[0], r.animal0[1], r.animal0[2]);
    std::fprintf(out, "W40 SPEED game_seconds=%.0f wall_seconds=%.3f game_seconds_per_wall_second=%.1f build_seconds=%.3f\n",
                 double(r.frames) / 60.0, r.wallSeconds, r.gameSecondsPerWallSecond, r.buildSeconds);
    std::fprintf(out, "W40 MEMORY peak_rss_mib=%.1f\n", r.peakMiB);
}

} // namespace ws
