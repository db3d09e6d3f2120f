/*
 * Keeps the scene tree: ownership, activity, placement, components and messages. The local
 * placement is what is stored; a change marks the subtree dirty, and the world values are worked
 * out from the parents down when next read. World setters convert through the parent and end in
 * the local setters. Changes of tag, activity and components are passed on to the Engine only when
 * the object has a world.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/registry.h"

namespace ws {

const char* Component::typeName() const { return typeInfo_ ? typeInfo_->name.c_str() : "Component"; }

std::string Component::describe() const {
    return std::string(typeName()) + " on '" + (owner_ ? owner_->path() : std::string("?")) + "'";
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
}

void GameObject::setTag(std::string_view t) {
    if (tag_ == t) return;
    std::string old = std::move(tag_);
    tag_ = std::string(t);
    // tag_ already holds the new value here, so the old one has to go along as an argument.
    if (world_) world_->onTagChanged(this, old);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool was = activeInHierarchy_;
    refreshActiveInHierarchy(parentActive);
    // Under an inactive parent the flag is stored but nothing changes in effect, so the world is
    // not told. When it is told, the flags of the whole subtree are already up to date.
    if (world_ && was != activeInHierarchy_) world_->onActiveChanged(this);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::setKeepOnLoad(bool on) {
    // Only whole trees are kept: the flag lives on the root.
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->keepOnLoad_ = on;
}

// Goes down one name per pass and takes the first child that matches, without coming back to try a
// later namesake. An empty path gives this object itself.
GameObject* GameObject::findChild(std::string_view p) const {
    const GameObject* cur = this;
    while (!p.empty() && cur) {
        size_t slash = p.find('/');
        std::string_view part = p.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_) {
            if (c->name == part) { next = c.get(); break; }
        }
        cur = next;
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

size_t GameObject::siblingIndex() const {
    // A prototype without a parent is in no list; it searches its own children, does not find
    // itself and gets 0.
    const auto& list = parent_ ? parent_->children_ : (world_ ? world_->roots() : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

std::string GameObject::path() const {
    // Root first, built once: prepending each parent would grow with the square of the depth.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The second test keeps the slash after a root with an empty name: its child "A" gives
        // "/A".
        if (!p.empty() || it != chain.rbegin()) p += '/';
        p += (*it)->name;
    }
    return p;
}

// ---- placement ------------------------------------------------------------------------

void GameObject::markPlacementDirty() {
    if (worldDirty_) return; // a dirty object's descendants are dirty already
    worldDirty_ = true;
    ++placementVersion_;
    if (placementWatchers_ && !placementQueued_ && world_) {
        placementQueued_ = true;
        world_->movedObjects_.push_back(this);
    }
    for (auto& c : children_) c->markPlacementDirty();
}

void GameObject::watchPlacement(bool on) {
    if (on) ++placementWatchers_;
    else if (placementWatchers_ > 0) --placementWatchers_;
}

uint32_t GameObject::placementVersion() const {
    // Clears the dirty flag so that the next change is counted. Left dirty, markPlacementDirty
    // would return early and later moves would not raise the number. Several moves between two
    // reads count as one.
    updateWorld();
    return placementVersion_;
}

void GameObject::updateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        // Parents come first, so a clean object has clean ancestors; the early return in
        // markPlacementDirty depends on that.
        parent_->updateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = scale(parent_->worldScale_, localScale_);
        // The local offset is scaled, then rotated, then added: with an unrotated parent at x 10
        // and scale 2, local x 1 ends at 12.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

void GameObject::setLocalPosition(Vec3 p) {
    if (!p.isFinite()) return; // a NaN placement would poison every child and the physics
    localPosition_ = p;
    markPlacementDirty();
}
void GameObject::setLocalRotation(Quat q) {
    if (!q.isFinite()) return;
    localRotation_ = q.normalized();
    markPlacementDirty();
}
void GameObject::setLocalScale(Vec3 s) {
    if (!s.isFinite()) return;
    localScale_ = s;
    markPlacementDirty();
}

Vec3 GameObject::position() const { updateWorld(); return worldPosition_; }
Quat GameObject::rotation() const { updateWorld(); return worldRotation_; }
Vec3 GameObject::lossyScale() const { updateWorld(); return worldScale_; }

static Vec3 safeDiv(Vec3 a, Vec3 s) {
    // An axis with almost no scale gives 0. Dividing would give infinity or NaN, and the finite
    // check in setLocalPosition or setLocalScale would then drop the whole change.
    auto d = [](float v, float k) { return std::fabs(k) > 1e-12f ? v / k : 0.0f; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}

void GameObject::setPosition(Vec3 p) {
    if (!p.isFinite()) return;
    if (parent_) {
        // Undoes updateWorld in reverse order: with an unrotated parent at x 10 and scale 2, world
        // x 14 becomes local (14 - 10) / 2 = 2.
        Vec3 local = parent_->rotation().inverse() * (p - parent_->position());
        setLocalPosition(safeDiv(local, parent_->lossyScale()));
    } else {
        setLocalPosition(p);
    }
}

void GameObject::setRotation(Quat q) {
    if (!q.isFinite()) return;
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    updateWorld();
    return safeDiv(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void GameObject::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target on the object itself gives no direction, so the rotation stays.
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

void GameObject::translate(Vec3 delta, bool local) {
    setPosition(position() + (local ? rotation() * delta : delta));
}

void GameObject::rotate(Vec3 e, bool local) {
    Quat q = Quat::euler(e);
    // The right-hand factor of a product acts first. Putting q on the right turns about the
    // object's own axes; putting it on the left of the world rotation turns about the world's.
    if (local) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    if (newParent && newParent->world_ != world_) return;

    // Read before the move, because once parent_ changes these would be worked out under the new
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    // Holds the object between the two lists; erasing its entry without moving the pointer out
    // first would destroy it.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) { self = std::move(*it); list.erase(it); return; }
        }
    };
    if (parent_) take(parent_->children_);
    else if (world_) take(world_->roots_);
    if (!self) return; // not owned where expected: leave it alone

    bool wasActive = activeInHierarchy_;
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else world_->roots_.push_back(std::move(self));

    worldDirty_ = false; // force the propagation below to run
    markPlacementDirty();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        // Divided axis by axis: world scale 6 under a parent of scale 2 becomes local 3.
        if (parent_) setLocalScale(safeDiv(ws, parent_->lossyScale()));
        else setLocalScale(ws);
    }
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (world_ && wasActive != activeInHierarchy_) world_->onActiveChanged(this);
}

// ---- components -----------------------------------------------------------------------

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->owner_ = this;
    // A copied component brings its type along, so only one without a type is looked up. Owner and
    // type are both set before the world hears of the component.
    if (!p->typeInfo_) p->typeInfo_ = Registry::get().typeOf(p);
    components_.push_back(std::move(c));
    if (world_) world_->onComponentAttached(this, p);
    return p;
}

Component* GameObject::componentByType(std::string_view typeName) const {
    const TypeInfo* t = Registry::get().find(typeName);
    if (!t) return nullptr;
    for (auto& c : components_)
        if (!c->destroyPending_ && t->isInstance(c.get())) return c.get();
    return nullptr;
}

int GameObject::sendMessage(std::string_view op, const Value& arg) {
    int n = 0;
    if (!world_) return 0;
    // Copy: a receiver may add components.
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    for (Component* c : list)
        if (world_->callOperation(c, op, arg)) ++n;
    return n;
}

int GameObject::sendMessageUpwards(std::string_view op, const Value& arg) {
    int n = 0;
    // parent_ is read after the object's components have run, so a receiver that moves the object
    // changes who gets the message next.
    for (GameObject* o = this; o; o = o->parent_) n += o->sendMessage(op, arg);
    return n;
}

} // namespace ws
