// A level's star thresholds, on its level content (written by tools/hunt_scenes.py), and the
// hunting brief's line that states them.
#pragma once

#include "platform/behaviour.h"
#include "state/stars.h"

namespace ws {

class Registry;

/// What two and three stars ask of this level: hits per shot (percent) and time (seconds).
class LevelStars : public Component {
public:
    int twoAccuracy = 50, twoSeconds = 180, threeAccuracy = 80, threeSeconds = 90;
    stars::Thresholds thresholds() const { return {twoAccuracy, twoSeconds, threeAccuracy, threeSeconds}; }
    /// The live level's thresholds; the defaults when the level content carries none.
    static stars::Thresholds live();
    static void bind(Registry& r);
};

/// On the brief's star text: writes the thresholds whenever the brief shows; "" for a hunt that
/// earns no stars (the endless arena, versus).
class BriefStars : public Behaviour {
public:
    void onEnable() override;
    static void bind(Registry& r);
};

} // namespace ws
