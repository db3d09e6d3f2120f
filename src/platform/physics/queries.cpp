// Ray casts: closest hit, all hits (each collider once, nearest first) and line casts.
#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics/internal.h"

namespace ws {

using namespace physics_detail;

namespace {

// Filter shared by the ray and line casts: a collider passes when its object's layer bit is in the
// mask and it is solid, or triggers were asked for. It is checked per collider, not per collision
// object, so the parts of one rigid body can differ in the outcome.
struct RayRule {
    LayerMask mask;
    bool triggers;
    bool accepts(const Proxy* p) const {
        return (layerBit(p->object->layer) & mask) != 0 && (triggers || !p->isTrigger());
    }
    /// Could anything of this collision object pass? (Compound bodies have parts on many layers.)
    bool mayAccept(const btCollisionObject* co) const {
        if (co->getUserIndex() == kOwnsProxy) return accepts(static_cast<const Proxy*>(co->getUserPointer()));
        if (co->getUserIndex() == kOwnsBody) {
            for (const Proxy* p : static_cast<const BodyState*>(co->getUserPointer())->children)
                if (accepts(p)) return true;
        }
        return false;
    }
};

/// Visits every collision object whose box the segment crosses, and each collider in it
/// the rule accepts, with where the segment enters that collider.
template <class Report>
struct Candidates final : btBroadphaseRayCallback {
    Candidates(const World& w, const btVector3& a, const btVector3& b, RayRule r, Report& rep)
        : world(w), from(a), to(b), rule(r), report(rep) {
        btVector3 dir = b - a;
        btScalar len = dir.length();
        dir = len > 0 ? dir / len : btVector3(1, 0, 0);
        for (int i = 0; i < 3; ++i) {
            // The broadphase's box test multiplies by these inverses, so an axis the ray does not
            // move along gets a huge finite value instead of a division by zero. The signs pick
            // which box side is met first: straight down, (0, -1, 0), gives inverse -1 and sign 1
            // on y, and sign 0 on x and z.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this limit is in world units and boxes beyond the
        // segment's end are left out.
        m_lambda_max = len;
    }
    // The limit is not shortened after a hit, so the order in which the broadphase offers boxes
    // does not matter; choosing the nearest is left to the report.
    bool process(const btBroadphaseProxy* bp) override {
        auto* co = static_cast<btCollisionObject*>(bp->m_clientObject);
        btScalar f;
        btVector3 n;
        if (co->getUserIndex() == kOwnsProxy) {
            auto* p = static_cast<Proxy*>(co->getUserPointer());
            if (rule.accepts(p) && rayShape(from, to, p->shape.shape.get(), co->getWorldTransform(), co, f, n)) report(p, f, n);
        } else if (co->getUserIndex() == kOwnsBody) {
            auto* b = static_cast<BodyState*>(co->getUserPointer());
            // Each part is tested at its own world placement rather than through the compound, so
            // that the hit names the collider and not just the body.
            for (Proxy* p : b->children)
                if (rule.accepts(p) && rayShape(from, to, p->shape.shape.get(), world.childWorld(p), co, f, n)) report(p, f, n);
        }
        return true;
    }
    const World& world;
    btVector3 from, to;
    RayRule rule;
    Report& report;
};

std::string text(Vec3 v) {
    return "(" + fmt::plain(double(v.x)) + ", " + fmt::plain(double(v.y)) + ", " + fmt::plain(double(v.z)) + ")";
}

/// Where a ray leaves the box, as a distance along the unit direction; < 0 when it misses.
float exitDistance(Vec3 o, Vec3 d, const btVector3& lo, const btVector3& hi) {
    // Starting tmin at 0 drops a box behind the origin. With x from -10 to 10 and a ray along +x,
    // origin 4 gives -14 and 6, so it leaves at 6; origin 20 gives -30 and -10, and tmax -10 <
    // tmin 0 means a miss.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    const float od[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        // Along this axis the ray hardly moves, so it is either between the two faces for its
        // whole length or never; dividing by such a component would be useless.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (od[i] < lo[i] || od[i] > hi[i]) return -1;
            continue;
        }
        float t1 = (lo[i] - od[i]) / dd[i], t2 = (hi[i] - od[i]) / dd[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    return tmax >= tmin ? tmax : -1;
}

// Keeps the smallest fraction. On an exact tie the lower proxy id wins, so the answer does not
// hang on the broadphase's order.
struct Nearest {
    Proxy* best = nullptr;
    // Above the 0..1 range of real fractions, so the first report is taken even when it lies at
    // the segment's very end.
    btScalar fraction = 2;
    btVector3 normal{0, 1, 0};
    void operator()(Proxy* p, btScalar f, const btVector3& n) {
        if (f < fraction || (f == fraction && best && p->id < best->id)) {
            best = p;
            fraction = f;
            normal = n;
        }
    }
};

// Collects hits in the order they arrive; raycastAll sorts them afterwards.
struct Every {
    std::vector<RayFound>& found;
    void operator()(Proxy* p, btScalar f, const btVector3& n) {
        // A collider is reported once, at its nearest point.
        for (RayFound& r : found)
            if (r.proxy == p) {
                if (f < r.fraction) r = {p, f, n};
                return;
            }
        found.push_back({p, f, n});
    }
};

// Needs finite end points and a synced world: it neither checks nor syncs, so callers do both
// first.
template <class Report>
void castSegment(World& w, Vec3 from, Vec3 to, RayRule rule, Report& report) {
    btVector3 a = toBt(from), b = toBt(to);
    Candidates<Report> cb(w, a, b, rule, report);
    w.broadphase.rayTest(a, b, cb);
}

// `length` must be the distance between `from` and `to`, since the fraction scales it: 0.25 of a
// 40 m segment is a hit at 10 m.
RayHit makeHit(const Proxy* p, Vec3 from, Vec3 to, float length, btScalar fraction, const btVector3& normal) {
    RayHit h;
    btVector3 point;
    point.setInterpolate3(toBt(from), toBt(to), fraction);
    h.point = fromBt(point);
    h.normal = fromBt(normal);
    h.distance = fraction * length;
    h.collider = p->collider;
    h.object = p->object;
    h.rigidbody = p->body ? p->body->body : nullptr;
    return h;
}

} // namespace

/// Checks a ray and turns it into a segment inside the world; false when nothing can be hit.
static bool prepareRay(World& w, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, Vec3& to, float& length) {
    // An infinite maxDistance is let through here, as it is cut to the world's box below; only NaN
    // is refused.
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
        if (w.badRay.allow())
            logWarning("PHYSICS: ray cast from " + text(origin) + " along " + text(direction) + " over " +
                       fmt::plain(double(maxDistance)) + " m: not finite numbers; it hits nothing");
        return false;
    }
    float len = direction.length();
    if (!(len > 1e-12f)) {
        if (w.badRay.allow())
            logWarning("PHYSICS: ray cast from " + text(origin) + " with a zero-length direction; it hits nothing");
        return false;
    }
    // Valid requests that can hit nothing end without a log line, and before the cost of a sync.
    if (!(maxDistance > 0) || mask == 0) return false;
    Vec3 dir = direction * (1.0f / len);
    length = maxDistance;
    // Must come before the box is read: colliders that moved since the last sync can change its
    // bounds.
    w.sync();
    btVector3 lo, hi;
    w.broadphase.getBroadphaseAabb(lo, hi);
    const btVector3 pad(1, 1, 1);
    float exit = exitDistance(origin, dir, lo - pad, hi + pad);
    if (exit < 0) return false;
    // Without this cut an infinite length would make `to` infinite, or NaN on axes where the
    // direction is 0.
    if (length > exit) length = exit; // an unlimited ray ends where the world does
    to = origin + dir * length;
    return true;
}

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool includeTriggers) {
    Vec3 to;
    float length = 0;
    if (!prepareRay(*w_, origin, direction, maxDistance, mask, to, length)) return std::nullopt;
    Nearest near;
    castSegment(*w_, origin, to, RayRule{mask, includeTriggers}, near);
    if (!near.best) return std::nullopt;
    return makeHit(near.best, origin, to, length, near.fraction, near.normal);
}

// Both ends are given, so there is no direction to normalise and no cut to the world's box; the
// checks and the sync that prepareRay does for rays are done here instead.
std::optional<RayHit> Physics::linecast(Vec3 from, Vec3 to, LayerMask mask, bool includeTriggers) {
    if (!from.isFinite() || !to.isFinite()) {
        if (w_->badRay.allow())
            logWarning("PHYSICS: line cast from " + text(from) + " to " + text(to) + ": not finite numbers; it hits nothing");
        return std::nullopt;
    }
    if (mask == 0 || from == to) return std::nullopt;
    w_->sync();
    Nearest near;
    castSegment(*w_, from, to, RayRule{mask, includeTriggers}, near);
    if (!near.best) return std::nullopt;
    return makeHit(near.best, from, to, distance(from, to), near.fraction, near.normal);
}

// `out` is emptied before the ray is checked, so a refused ray leaves no hits from an earlier
// call. Returns the number of hits.
int Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool includeTriggers,
                        std::vector<RayHit>& out) {
    out.clear();
    Vec3 to;
    float length = 0;
    if (!prepareRay(*w_, origin, direction, maxDistance, mask, to, length)) return 0;
    // The scratch list belongs to the world and is shared between calls, so two of these casts
    // must not overlap.
    Every every{w_->found};
    w_->found.clear();
    castSegment(*w_, origin, to, RayRule{mask, includeTriggers}, every);
    // std::sort does not keep the order of equal elements; the id, unique in a world, settles
    // equal fractions the same way Nearest does.
    std::sort(w_->found.begin(), w_->found.end(), [](const RayFound& a, const RayFound& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.proxy->id < b.proxy->id;
    });
    for (const RayFound& f : w_->found) out.push_back(makeHit(f.proxy, origin, to, length, f.fraction, f.normal));
    // Drops the proxy pointers, which could outlive their colliders, but keeps the capacity for
    // the next cast.
    w_->found.clear();
    return int(out.size());
}

std::vector<RayHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool includeTriggers) {
    std::vector<RayHit> out;
    raycastAll(origin, direction, maxDistance, mask, includeTriggers, out);
    return out;
}

} // namespace ws
