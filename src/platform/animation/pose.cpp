/*
 * Mixes several sampled clips into one pose by weighted sums over a set of bound objects. bind()
 * resolves the paths and records the rest placement, then each mix runs begin(), add() once per
 * clip, and apply(). Position and rotation carry separate weights, so a clip may animate one
 * without disturbing the other.
 */
#include "platform/animation/pose.h"

#include "platform/animation.h"
#include "platform/animation/clip.h"
#include "platform/log.h"
#include "platform/object.h"

namespace ws {

// The placement found now becomes the rest pose, so bind before a mix has moved the objects.
void PoseMixer::bind(GameObject* root, const std::vector<std::string>& paths, const std::vector<std::string>& clipsOfPath,
                     Animation& module) {
    targets_.clear();
    targets_.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        GameObject* o = paths[i].empty() ? root : root->findChild(paths[i]);
        Target& t = targets_[i];
        // The target stays in the list without an object, so indices keep matching paths; apply()
        // skips it.
        if (!o) {
            const std::string& clips = i < clipsOfPath.size() ? clipsOfPath[i] : std::string();
            module.warnOncePerWorld("bind|" + clips + "|" + paths[i] + "|" + root->name,
                                    "ANIM: clip '" + clips + "' on '" + root->path() + "': no child at '" + paths[i] +
                                        "'; that track is not played");
            continue;
        }
        t.object = o;
        t.restPosition = o->localPosition();
        t.restRotation = o->localRotation();
    }
}

void PoseMixer::begin() {
    for (Target& t : targets_) {
        t.positionWeight = 0;
        t.rotationWeight = 0;
        t.position = {};
        // All zero rather than identity, because this is the start of a sum.
        t.rotation = Quat(0, 0, 0, 0);
    }
}

void PoseMixer::add(const ClipDef& clip, const std::vector<int>& trackTarget, float time, float weight) {
    // Written this way round so that a NaN weight is rejected too.
    if (!(weight > 0)) return;
    const size_t n = std::min(clip.tracks.size(), trackTarget.size());
    for (size_t i = 0; i < n; ++i) {
        int ti = trackTarget[i];
        // A track whose index lies outside the bound targets is left out of the mix.
        if (ti < 0 || size_t(ti) >= targets_.size()) continue;
        Target& t = targets_[size_t(ti)];
        const TrackDef& tr = clip.tracks[i];
        if (!tr.position.empty()) {
            t.position += sampleKeys(tr.position, time, tr.interp) * weight;
            t.positionWeight += weight;
        }
        if (!tr.rotation.empty()) {
            Quat q = sampleKeys(tr.rotation, time, tr.interp);
            // Sum on one side of the sphere so opposite signs of one rotation do not cancel.
            if (dot(q, t.restRotation) < 0) q = Quat(-q.x, -q.y, -q.z, -q.w);
            t.rotation = Quat(t.rotation.x + q.x * weight, t.rotation.y + q.y * weight, t.rotation.z + q.z * weight,
                              t.rotation.w + q.w * weight);
            t.rotationWeight += weight;
        }
    }
}

// Turns the sums into placements. Weights 0.3 and 0.5 add up to 0.8, so the rest position supplies
// the other 0.2; weights 1 and 1 add up to 2, and the sum is divided by 2.
void PoseMixer::apply() {
    for (Target& t : targets_) {
        if (t.positionWeight <= 0 && t.rotationWeight <= 0) continue;
        GameObject* o = t.object.get();
        if (!o) continue;
        if (t.positionWeight > 0) {
            Vec3 p = t.positionWeight < 1 ? t.position + t.restPosition * (1 - t.positionWeight) : t.position / t.positionWeight;
            // The setter is called only for a real change, so a still pose causes no writes.
            if (!(p == o->localPosition())) o->setLocalPosition(p);
        }
        if (t.rotationWeight > 0) {
            Quat q = t.rotation;
            if (t.rotationWeight < 1) {
                float r = 1 - t.rotationWeight;
                q = Quat(q.x + t.restRotation.x * r, q.y + t.restRotation.y * r, q.z + t.restRotation.z * r, q.w + t.restRotation.w * r);
            }
            // Normalizing also takes out a total weight above 1, so rotation needs no division as
            // position does.
            q = q.normalized();
            if (!(q == o->localRotation())) o->setLocalRotation(q);
        }
    }
}

} // namespace ws
