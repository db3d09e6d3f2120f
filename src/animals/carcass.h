// What a killed animal leaves behind: when its object goes, a copy of its drawn parts as they
// lie (the death clip has laid them on the side) stays until the scene ends. The copy is only
// shapes, no colliders, tags or behaviours, so it is not shot at, counted or aimed at.
#pragma once

#include <cstdint>

#include "platform/behaviour.h"

namespace ws {
class Engine;
class GameObject;
class Registry;
} // namespace ws

/// Marks a carcass root; the oldest carcasses go once there are more than kMaxCarcasses.
class Carcass : public ws::Behaviour {
public:
    /// Most carcasses a scene keeps: enough for a level's kills, few enough to cost nothing.
    static constexpr int kMaxCarcasses = 24;
    /// Order of making, oldest lowest.
    uint64_t serial = 0;

    static void bind(ws::Registry& r);
};

/// Leaves a carcass of `animal`'s "Model" where it is now (a root object named "Carcass");
/// null when the animal has no Model.
ws::GameObject* leaveCarcass(ws::Engine& world, const ws::GameObject& animal);
