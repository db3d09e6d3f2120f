/*
 * Moves an object along a named path. follow() looks the path up and resets the progress; each
 * update() turns speed and frame time into a distance and spends it, first on the approach to
 * point 0 if asked for, then segment by segment. Progress is segment_ plus fraction_, the part of
 * that segment already covered. The path is looked up again by name on every step that moves, so
 * one that disappears stops the follower. An open path ends in finish(), which sends endMessage to
 * the object's components.
 */
#include <cmath>

#include "platform/log.h"
#include "platform/paths_follow.h"
#include "platform/registry.h"
#include "platform/value.h"

namespace ws {

// Only the settings are copied; progress, the current path and the warnings already given start
// afresh.
PathFollower::PathFollower(const PathFollower& o)
    : Behaviour(o),
      pathName(o.pathName),
      speed(o.speed),
      moveToFirstPointFirst(o.moveToFirstPointFirst),
      orientToPath(o.orientToPath),
      keepUpright(o.keepUpright),
      turnSpeed(o.turnSpeed),
      followOnStart(o.followOnStart),
      endMessage(o.endMessage) {}

namespace {
bool warnOnce(std::vector<std::string>& warned, std::string_view key) {
    for (const auto& w : warned)
        if (w == key) return false;
    warned.emplace_back(key);
    return true;
}
} // namespace

bool PathFollower::follow(std::string_view name) {
    GameObject* o = gameObject();
    Engine* w = o ? o->world() : nullptr;
    if (!w) return false;
    PathRegistry& reg = w->module<PathRegistry>();
    PathView v = reg.find(name);
    // Both failures clear following_, so a path already being followed is given up too, though
    // current_ still names it.
    if (!v.valid() && reg.known(name)) {
        logError("PATH: PathFollower on '" + o->path() + "': path '" + std::string(name) + "' cannot be followed now");
        following_ = false;
        return false;
    }
    if (!v.valid()) {
        std::string known;
        for (const std::string& n : reg.names()) known += (known.empty() ? "" : ", ") + n;
        logError("PATH: PathFollower on '" + o->path() + "': no path named '" + std::string(name) + "' (paths: " +
                 (known.empty() ? "none" : known) + ")");
        following_ = false;
        return false;
    }
    current_ = std::string(name);
    following_ = true;
    paused_ = false;
    finished_ = false;
    segment_ = 0;
    fraction_ = 0;
    // With an approach the object stays where it is and update() walks it to point 0; otherwise it
    // is placed there at once.
    approaching_ = moveToFirstPointFirst;
    if (!approaching_) o->setPosition(v.point(0));
    return true;
}

bool PathFollower::follow() { return follow(pathName); }

void PathFollower::stop() {
    following_ = false;
    paused_ = false;
    approaching_ = false;
}

void PathFollower::pause() {
    if (following_) paused_ = true;
}

void PathFollower::resume() { paused_ = false; }

void PathFollower::start() {
    if (followOnStart) follow();
}

void PathFollower::finish() {
    // The state is settled before the message goes out, so a receiver can call follow() and its
    // new start is not overwritten.
    following_ = false;
    finished_ = true;
    if (endMessage.empty()) return;
    GameObject* o = gameObject();
    if (o->sendMessage(endMessage, Value()) == 0 && warnOnce(warned_, endMessage))
        logWarning("PATH: PathFollower on '" + o->path() + "': no component takes the end message '" + endMessage + "'");
}

void PathFollower::face(Vec3 dir, float dt) {
    if (!orientToPath) return;
    if (keepUpright) dir.y = 0;
    // With keepUpright a purely vertical direction has nothing left here, and the object keeps its
    // rotation.
    if (dir.lengthSquared() < 1e-10f) return;
    GameObject* o = gameObject();
    Quat want = Quat::lookRotation(dir.normalized(), Vec3::up());
    // A turnSpeed of zero, below zero or not finite means turning at once.
    if (!(turnSpeed > 0) || !std::isfinite(turnSpeed)) {
        o->setRotation(want);
        return;
    }
    Quat have = o->rotation();
    float angle = angleBetween(have, want);
    if (angle < 1e-3f) return;
    // Turns by at most turnSpeed * dt degrees: 90 degrees apart at 180 per second and dt 0.1
    // allows 18, so t is 0.2. The cap at 1 stops it from turning past the goal.
    o->setRotation(slerp(have, want, std::min(1.0f, turnSpeed * dt / angle)));
}

void PathFollower::update() {
    if (!following_ || paused_) return;
    GameObject* o = gameObject();
    Engine* w = o->world();
    const float dt = float(w->time().deltaTime);
    if (!std::isfinite(speed) || speed < 0) {
        if (warnOnce(warned_, "speed"))
            logWarning("PATH: PathFollower on '" + o->path() + "': speed " + std::to_string(speed) + " is taken as 0");
        return;
    }
    float distanceLeft = speed * dt;
    if (distanceLeft <= 0) return;
    PathView v = w->module<PathRegistry>().find(current_);
    if (!v.valid()) {
        logError("PATH: PathFollower on '" + o->path() + "': path '" + current_ + "' is gone; it stops");
        stop();
        return;
    }

    if (approaching_) {
        Vec3 here = o->position();
        Vec3 target = v.point(0);
        Vec3 d = target - here;
        float len = d.length();
        if (len > distanceLeft) {
            o->setPosition(here + d * (distanceLeft / len));
            face(d, dt);
            return;
        }
        o->setPosition(target);
        // What the approach did not use is spent on the path in the same step: 0.5 away with a
        // step of 2 leaves 1.5.
        distanceLeft -= len;
        approaching_ = false;
    }

    const int n = v.count();
    // A closed path has one more segment, from the last point back to the first: 4 points make 4
    // segments closed and 3 open.
    const int segments = v.closed() ? n : n - 1;
    if (segment_ >= segments) segment_ = v.closed() ? 0 : segments - 1; // a scene path lost points
    if (v.closed()) {
        // Laps that fit in this step change nothing but the time spent.
        float lap = v.length();
        if (lap <= 1e-6f) return;
        // On a lap of 10, a step of 23 moves the object by 3.
        if (distanceLeft > lap) distanceLeft = std::fmod(distanceLeft, lap);
    }
    Vec3 dir{};
    // Every segment at most twice: a path of zero-length segments cannot hold it here.
    for (int guard = 0; guard < 2 * segments + 2; ++guard) {
        Vec3 a = v.point(segment_);
        Vec3 b = v.point(segment_ + 1);
        Vec3 ab = b - a;
        float len = ab.length();
        // Zero-length segments leave dir alone, so the object keeps facing along the last one that
        // had a length.
        if (len > 1e-6f) dir = ab;
        float left = (1 - fraction_) * len;
        // distanceLeft is not negative here, so passing this test means len is above zero and the
        // division is sound. With len 4 and fraction_ 0.25, 3 is left; a step of 1 gives fraction_
        // 0.5.
        if (distanceLeft < left) {
            fraction_ += distanceLeft / len;
            o->setPosition(a + ab * fraction_);
            face(dir, dt);
            return;
        }
        distanceLeft -= left;
        fraction_ = 0;
        ++segment_;
        if (segment_ >= segments) {
            if (!v.closed()) {
                // Progress stays on the last segment at its full length, so segment_ remains a
                // valid index after the end.
                segment_ = segments - 1;
                fraction_ = 1;
                o->setPosition(v.point(n - 1));
                face(dir, dt);
                finish();
                return;
            }
            segment_ = 0;
        }
    }
    // Reached only when the guard runs out; the object is put at the start of the current segment.
    o->setPosition(v.point(segment_));
}

// ---- registry -----------------------------------------------------------------------------

namespace {
bool followerFollowing(const PathFollower& f) { return f.isFollowing(); }
bool followerFinished(const PathFollower& f) { return f.finished(); }
int followerSegment(const PathFollower& f) { return f.segment(); }
std::string followerCurrent(const PathFollower& f) { return f.currentPath(); }
} // namespace

void PathFollower::bind(Registry& r) {
    r.type<PathFollower>("PathFollower")
        .field("pathName", &PathFollower::pathName)
        .field("speed", &PathFollower::speed)
        .field("moveToFirstPointFirst", &PathFollower::moveToFirstPointFirst)
        .field("orientToPath", &PathFollower::orientToPath)
        .field("keepUpright", &PathFollower::keepUpright)
        .field("turnSpeed", &PathFollower::turnSpeed)
        .field("followOnStart", &PathFollower::followOnStart)
        .messageField("endMessage", &PathFollower::endMessage)
        .property<bool>("following", &followerFollowing, nullptr)
        .property<bool>("finished", &followerFinished, nullptr)
        .property<int>("segment", &followerSegment, nullptr)
        .property<std::string>("currentPath", &followerCurrent, nullptr)
        .op("Follow", &PathFollower::opFollow)
        .op("Stop", &PathFollower::stop)
        .op("Pause", &PathFollower::pause)
        .op("Resume", &PathFollower::resume);
}

// An empty name falls back to the designer's pathName.
void PathFollower::opFollow(std::string name) { name.empty() ? follow() : follow(name); }

void registerPathTypes(Registry& r) {
    WaypointPath::bind(r);
    PathFollower::bind(r);
}

} // namespace ws
