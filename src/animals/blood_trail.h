// The blood a wounded animal leaves: a small dark red spot on the ground every metre it
// moves, so the hunter can follow it through the scope. The spots stay for the level (the
// next scene load takes them) and stop at kMaxDrops an animal.
#pragma once

#include "platform/behaviour.h"
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"

namespace ws {
class Registry;
}

class BloodTrail : public ws::Behaviour {
public:
    /// Spots one animal leaves at most.
    static constexpr int kMaxDrops = 40;
    /// Distance between spots, metres.
    static constexpr float kSpacing = 1.0f;
    /// Side of a spot, metres: about 16 pixels through a x4 scope at 100 m.
    static constexpr float kSize = 0.6f;

    /// Spots left so far.
    int drops = 0;

    /// Leaves a spot under the animal now (within the cap).
    void drop();
    /// A spot every kSpacing metres while the animal lives.
    void update() override;

    static void bind(ws::Registry& r);

private:
    ws::Vec3 last_{};
    std::vector<ws::RayHit> hits_; // reused by every spot
};
