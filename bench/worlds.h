// Worlds the benchmarks run in: a few behaviour types, herds of objects a few levels deep
// and a template whose references point inside itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace wsbench {

/// Drifts its object a little every frame and reads the kill tally, like a grazing animal.
class BenchMover : public ws::Behaviour {
public:
    ws::Vec3 velocity{0.5f, 0, 0.25f};
    float damping = 0.999f;
    int updates = 0;
    int lastCount = 0;
    float height = 0;

    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
};

/// Callbacks that do nothing: what the loop itself costs per behaviour.
class BenchIdle : public ws::Behaviour {
public:
    int updates = 0;
    void update() override { ++updates; }
};

/// Template behaviour: every field names something inside the template.
class BenchLink : public ws::Behaviour {
public:
    ws::Ref<ws::GameObject> target;
    ws::Ref<BenchLink> peer;
    std::vector<ws::Ref<ws::GameObject>> group;
    float speed = 1;
};

/// A plain component (no callbacks) with a reference of its own.
class BenchBody : public ws::Component {
public:
    ws::Ref<ws::GameObject> anchor;
    float mass = 1;
};

/// Registers the types above; repeated calls are harmless.
void registerTypes();

/// A headless world with an in-memory store and no game data.
std::unique_ptr<ws::Engine> makeWorld();

/// Objects per herd: a root, three limbs, two segments per limb, a tip on each segment.
inline constexpr int kHerdSize = 16;

/// Adds `objects` objects (a multiple of kHerdSize) as herds; returns them in creation order.
std::vector<ws::GameObject*> addHerds(ws::Engine& world, int objects);

/// Objects in the herd template.
inline constexpr int kTemplateSize = 50;

/// Loads the herd template (a root, 7 limbs, 6 segments per limb; a BenchLink and a
/// BenchBody on each) into the world's library under "bench/herd". Null on any problem.
const ws::GameObject* loadHerdTemplate(ws::Engine& world);

/// Empty when every reference in `copy` points at the counterpart of what the same field of
/// `source` points at; otherwise what is wrong.
std::string checkCopy(const ws::GameObject& source, const ws::GameObject& copy);

} // namespace wsbench
