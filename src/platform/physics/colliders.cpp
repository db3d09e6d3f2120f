// Collider components: designer values, checked where they enter, and their place in physics.
#include <cmath>
#include <unordered_map>

#include "platform/format.h"
#include "platform/log.h"
#include "platform/physics/internal.h"

namespace ws {

using namespace physics_detail;

namespace {
std::string text(Vec3 v) {
    return "(" + fmt::plain(double(v.x)) + ", " + fmt::plain(double(v.y)) + ", " + fmt::plain(double(v.z)) + ")";
}
std::string text(float f) { return fmt::plain(double(f)); }
// Zero passes; NaN and infinities fail. The setters below rely on this for sizes, radii and
// heights.
bool nonNegative(float f) { return std::isfinite(f) && f >= 0; }
bool nonNegative(Vec3 v) { return v.isFinite() && v.x >= 0 && v.y >= 0 && v.z >= 0; }
} // namespace

// Points exactly on a face count as inside.
bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// ---- Collider ------------------------------------------------------------------------------

Collider::Collider(const Collider& o) : Behaviour(o), kind_(o.kind_), center_(o.center_), isTrigger_(o.isTrigger_) {}

// The world holds a raw pointer from onEnable(), so it must let go of this collider before it is
// destroyed.
Collider::~Collider() {
    if (physics_) physics_->w_->removeCollider(this);
}

// A collider whose object is in no engine is not registered. Its setters still work, as they test
// proxy_ before telling physics anything.
void Collider::onEnable() {
    GameObject* o = gameObject();
    if (Engine* e = o ? o->world() : nullptr) e->module<Physics>().w_->addCollider(this);
}

void Collider::onDisable() {
    if (physics_) physics_->w_->removeCollider(this);
}

// Logs only. The setters call it before they assign, so the "kept" value in their messages is
// still the current field.
void Collider::reject(const std::string& what) const { logError(physics_detail::logName(*this) + ": " + what); }

// Marks the shape for rebuilding and does not rebuild it here, so several setters in a row just
// set the same mark. Without a proxy there is nothing to mark.
void Collider::shapeChanged() {
    if (proxy_) physics_->w_->markShapeDirty(proxy_);
}

void Collider::setCenter(Vec3 c) {
    if (!c.isFinite()) {
        reject("center " + text(c) + " is not finite; kept " + text(center_));
        return;
    }
    center_ = c;
    // Moving the centre changes where the shape sits, not the shape itself, so only the placement
    // is marked.
    if (proxy_) physics_->w_->markPlacementStale(proxy_);
}

void Collider::setTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged(); // a trigger is its own volume, a solid may be part of a body
}

// Once there is a proxy, its link decides, even when that link is null. Before that, the search
// climbs from the collider's own object and takes the nearest enabled body; a disabled one on the
// parent is passed over in favour of one further up.
RigidBody* Collider::attachedRigidbody() const {
    if (proxy_) return proxy_->body ? proxy_->body->body : nullptr;
    for (const GameObject* o = gameObject(); o; o = o->parent())
        if (auto* r = o->getComponent<RigidBody>(); r && r->enabled()) return r;
    return nullptr;
}

bool Collider::inWorld() const {
    // A collider is present either as a child of a body's compound or through its own Bullet
    // object. The latter has a broadphase handle only while it is added to a Bullet world.
    return proxy_ && proxy_->valid && (proxy_->inCompound() || (proxy_->own && proxy_->own->getBroadphaseHandle()));
}

Bounds Collider::bounds() const {
    Bounds b;
    if (inWorld()) {
        // Setters and object moves leave physics behind until a sync, so a stale shape or an
        // unseen placement is brought up to date before the box is read.
        if (proxy_->shapeDirty || proxy_->object->placementVersion() != proxy_->seenVersion)
            physics_->w_->sync();
    }
    // Asked again because sync() may change what inWorld() looks at, and the code below uses the
    // proxy unchecked.
    if (!inWorld()) {
        // Outside the world the box is centred on the object's position, without center_, and its
        // extents stay at their default.
        if (gameObject()) b.center = gameObject()->position();
        return b;
    }
    btVector3 lo, hi;
    if (proxy_->inCompound()) {
        // A compound child has no Bullet object of its own to ask for a transform, so the world
        // works out its placement.
        btTransform t = physics_->w_->childWorld(proxy_);
        proxy_->shape.shape->getAabb(t, lo, hi);
    } else {
        proxy_->shape.shape->getAabb(proxy_->own->getWorldTransform(), lo, hi);
    }
    // Extents are half sizes: from 1 to 5 on an axis gives a centre of 3 and an extent of 2.
    b.center = fromBt((lo + hi) * 0.5f);
    b.extents = fromBt((hi - lo) * 0.5f);
    return b;
}

// ---- shapes ----------------------------------------------------------------------------------

void BoxCollider::setSize(Vec3 s) {
    // One bad component rejects the whole vector: (1, -1, 1) leaves all three old sizes in place.
    if (!nonNegative(s)) {
        reject("size " + text(s) + " must be finite and not negative; kept " + text(size_));
        return;
    }
    size_ = s;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    if (!nonNegative(r)) {
        reject("radius " + text(r) + " must be finite and not negative; kept " + text(radius_));
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    if (!nonNegative(r)) {
        reject("radius " + text(r) + " must be finite and not negative; kept " + text(radius_));
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    // Judged on its own and not against radius_, so the two can be set in either order.
    if (!nonNegative(h)) {
        reject("height " + text(h) + " must be finite and not negative; kept " + text(height_));
        return;
    }
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        reject("direction " + std::to_string(axis) + " must be 0 (x), 1 (y) or 2 (z); kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

void MeshCollider::setMesh(const std::string& name) {
    // Only the name is stored; it is not looked up here.
    mesh_ = name;
    shapeChanged();
}
void MeshCollider::setVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    shapeChanged();
}
void MeshCollider::setTriangles(std::vector<int> t) {
    // The indices are not compared with vertices_ at this point, so the two lists may arrive in
    // either order.
    triangles_ = std::move(t);
    shapeChanged();
}
void MeshCollider::setConvex(bool on) {
    convex_ = on;
    shapeChanged();
}

void TerrainCollider::setSamplesX(int n) {
    // A cell lies between two samples: n samples give n - 1 cells, and a single one gives none.
    if (n < 2) {
        reject("samplesX " + std::to_string(n) + " must be at least 2; kept " + std::to_string(samplesX_));
        return;
    }
    samplesX_ = n;
    shapeChanged();
}
void TerrainCollider::setSamplesZ(int n) {
    if (n < 2) {
        reject("samplesZ " + std::to_string(n) + " must be at least 2; kept " + std::to_string(samplesZ_));
        return;
    }
    samplesZ_ = n;
    shapeChanged();
}
void TerrainCollider::setSpacing(float s) {
    // Zero is refused here, unlike for sizes and radii, as it would put all samples of a row in
    // one place.
    if (!(std::isfinite(s) && s > 0)) {
        reject("spacing " + text(s) + " must be a positive number; kept " + text(spacing_));
        return;
    }
    spacing_ = s;
    shapeChanged();
}
void TerrainCollider::setHeightScale(float s) {
    // Zero and negative scales are allowed; they flatten the field or turn it upside down.
    if (!std::isfinite(s)) {
        reject("heightScale " + text(s) + " is not finite; kept " + text(heightScale_));
        return;
    }
    heightScale_ = s;
    shapeChanged();
}
void TerrainCollider::setHeights(std::vector<float> h) {
    heights_ = std::move(h); // checked when the field is built: the sample counts may come later
    shapeChanged();
}
void TerrainCollider::setHeightFunction(const std::string& name) {
    // The name is kept even if no such function is registered yet.
    heightFunction_ = name;
    shapeChanged();
}

namespace {
std::unordered_map<std::string, TerrainCollider::HeightFunction>& heightFunctions() {
    // A local static is built on first use, so functions can be registered during start-up from
    // other sources, whatever the order of their initialisers.
    static std::unordered_map<std::string, TerrainCollider::HeightFunction> table{
        {"flat", [](float, float) { return 0.0f; }}};
    return table;
}
} // namespace

void TerrainCollider::registerHeightFunction(const std::string& name, HeightFunction fn) {
    // A null function is ignored, so a name in the table has something to call. Registering a name
    // again replaces the earlier function, "flat" included, but marks no existing terrain for
    // rebuilding.
    if (fn) heightFunctions()[name] = fn;
}

TerrainCollider::HeightFunction TerrainCollider::findHeightFunction(const std::string& name) {
    auto& t = heightFunctions();
    // find() rather than [], which would add an empty entry for each unknown name. Callers must
    // expect null.
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

// ---- CharacterMover's dimensions ----------------------------------------------------------------

void CharacterMover::setRadius(float r) {
    if (!nonNegative(r)) {
        reject("radius " + text(r) + " must be finite and not negative; kept " + text(radius_));
        return;
    }
    radius_ = r;
    // Radius and height shape the mover's volume, so both mark it for rebuilding. The step offset,
    // slope limit and skin width below only store their value.
    shapeChanged();
}
void CharacterMover::setHeight(float h) {
    if (!nonNegative(h)) {
        reject("height " + text(h) + " must be finite and not negative; kept " + text(height_));
        return;
    }
    height_ = h;
    shapeChanged();
}
void CharacterMover::setStepOffset(float s) {
    if (!nonNegative(s)) {
        reject("stepOffset " + text(s) + " must be finite and not negative; kept " + text(stepOffset_));
        return;
    }
    stepOffset_ = s;
}
void CharacterMover::setSlopeLimit(float deg) {
    // Both ends are allowed, and the value is kept in degrees.
    if (!(std::isfinite(deg) && deg >= 0 && deg <= 180)) {
        reject("slopeLimit " + text(deg) + " must be 0 to 180 degrees; kept " + text(slopeLimit_));
        return;
    }
    slopeLimit_ = deg;
}
void CharacterMover::setSkinWidth(float s) {
    if (!nonNegative(s)) {
        reject("skinWidth " + text(s) + " must be finite and not negative; kept " + text(skinWidth_));
        return;
    }
    skinWidth_ = s;
}

} // namespace ws
