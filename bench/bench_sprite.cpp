// Pixel-art rotation: the CPU cost of turning a 256 x 256 sprite, next to a plain copy of the
// same buffer (the most any per-pixel pass can hope for), and the cost of a cached lookup.
#include <benchmark/benchmark.h>

#include <cstring>

#include "alloc_count.h"
#include "platform/engine.h"
#include "widgets/pixel_rotation.h"
#include "worlds.h"

namespace wsbench {
namespace {

using namespace PixelArtRotation;

constexpr int kSide = 256;

Texture2D picture() {
    Texture2D t;
    t.name = "bench";
    t.width = t.height = kSide;
    t.pixels.resize(size_t(kSide) * kSide);
    for (int i = 0; i < kSide * kSide; ++i)
        t.pixels[size_t(i)] = ws::Color32{uint8_t(i), uint8_t(i >> 8), uint8_t(i * 7), 255};
    return t;
}

// RotateSquare alone: the per-pixel sampling, on the rotator's kept buffers.
void BM_RotateSquare37(benchmark::State& state) {
    Internal::Rotation rot;
    Texture2D src = picture();
    if (!rot.RotateTexture(src, {kSide / 2.0f, kSide / 2.0f}, FilterMode::Point, 16, 37, false)) {
        state.SkipWithError("the rotation was refused");
        return;
    }
    const float phi = 37.0f * ws::kPi / 180.0f;
    for (auto _ : state) {
        rot.RotateSquare(phi);
        benchmark::DoNotOptimize(rot.result().data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetLabel("pixels");
}
BENCHMARK(BM_RotateSquare37);

// A whole rotation as a cache miss pays it: source copy, sampling and the new sprite.
void BM_RotateTexture37(benchmark::State& state) {
    Internal::Rotation rot;
    Texture2D src = picture();
    for (auto _ : state) {
        auto s = rot.RotateTexture(src, {kSide / 2.0f, kSide / 2.0f}, FilterMode::Point, 16, 37, false);
        benchmark::DoNotOptimize(s.get());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetLabel("pixels");
}
BENCHMARK(BM_RotateTexture37);

// The limit: copying the same buffer once.
void BM_PlainCopy256(benchmark::State& state) {
    Texture2D src = picture();
    std::vector<ws::Color32> dst(src.pixels.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.pixels.data(), src.pixels.size() * sizeof(ws::Color32));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetLabel("pixels");
}
BENCHMARK(BM_PlainCopy256);

// A frame's late tick once the angle has been seen: key, lookup, hand the sprite over.
void BM_CachedRotate(benchmark::State& state) {
    registerTypes();
    auto world = makeWorld();
    auto& sprites = world->module<PixelSprites>();
    if (!sprites.add(PixelSprites::fromTexture(std::make_shared<Texture2D>(picture()), 16))) {
        state.SkipWithError("the sprite was refused");
        return;
    }
    ws::GameObject* o = world->createObject("Gun");
    o->addComponent<SpriteRenderer>()->sprite = "bench";
    auto* p = o->addComponent<PixelRotation>();
    p->Angle = 37;
    p->Rotate();
    if (p->cacheSize() != 1) {
        state.SkipWithError("the first rotation was not cached");
        return;
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = allocationCount();
        p->Rotate();
        allocs += allocationCount() - before;
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs) / double(state.iterations()));
}
BENCHMARK(BM_CachedRotate);

} // namespace
} // namespace wsbench
