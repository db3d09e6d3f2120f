// Binding clip tracks to child objects and mixing the sampled poses of several clips.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace ws {

class Animation;
class GameObject;
struct ClipDef;

class PoseMixer {
public:
    /// Finds every path below `root` ("" is `root` itself) and keeps its rest placement.
    /// Missing children are logged once per world, naming `clipsOfPath[i]` and the path.
    void bind(GameObject* root, const std::vector<std::string>& paths, const std::vector<std::string>& clipsOfPath,
              Animation& module);
    size_t size() const { return targets_.size(); }

    /// Starts a new mix.
    void begin();
    /// Adds `clip` sampled at clip time `t` with `weight`; `trackTarget` maps the clip's
    /// tracks to bound targets.
    void add(const ClipDef& clip, const std::vector<int>& trackTarget, float t, float weight);
    /// Writes the mix to the targets. A channel that some clip animates but whose weights
    /// add up to less than 1 is filled up with the rest placement; channels no clip touched
    /// are left alone, so scripts may move them.
    void apply();

private:
    struct Target {
        Ref<GameObject> object;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 position;
        Quat rotation; // weighted sum, normalized in apply()
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    std::vector<Target> targets_;
};

} // namespace ws
