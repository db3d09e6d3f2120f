// `wildscope bench sim`: the W40 simulation workload (a hunting scene with terrain, trees,
// forty walking animals with hit zones, the kill tally and ray casts) built from our own
// scene objects, behaviours, tags and physics, run headless at 60 frames per second.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace ws {

struct SimBenchOptions {
    /// Game seconds to simulate; the reference figures are for 600.
    double seconds = 600;
};

struct SimBenchResult {
    int64_t frames = 0;
    int64_t physicsSteps = 0;
    int64_t tallySum = 0;
    int64_t snapHits = 0;
    int64_t bulletHits = 0;
    int64_t closestHits = 0;
    /// By category: terrain, tree, capsule, head, body, legs.
    int64_t bulletByCategory[6] = {};
    int64_t closestByCategory[6] = {};
    int64_t totalRayHits = 0;
    float animal0[3] = {};
    double buildSeconds = 0;
    double wallSeconds = 0;
    double gameSecondsPerWallSecond = 0;
    double peakMiB = 0;
};

/// The W40 scene built in a world of its own, to run frame by frame (benchmarks of a frame).
class SimBenchWorld {
public:
    SimBenchWorld();
    ~SimBenchWorld();
    /// Runs one 1/60 s frame.
    void frame();
    /// Counts so far (timings are left to the caller).
    const SimBenchResult& counts();

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
};

/// Builds the scene, runs it and returns the checksums and timings.
SimBenchResult runSimBench(const SimBenchOptions& options);
/// Prints the `W40 ...` lines of a result.
void printSimBench(const SimBenchResult& r, std::FILE* out);

} // namespace ws
