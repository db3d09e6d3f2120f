// Scene objects and components.
//
// A GameObject has a name, a tag, a layer, an active flag, a parent and children, a local
// placement (position, rotation, scale) and a list of components. Parents own their
// children; the world owns the roots. Objects that are not in a world are prototypes:
// templates and parsed scenes waiting to be copied in. They run no callbacks and no
// lookup sees them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component_kind.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace ws {

class Engine;
class GameObject;
struct TypeInfo;

/// Base of every component: behaviours, colliders, texts, audio sources.
class Component : public Entity {
public:
    Component() = default;
    /// Copies designer state only; the copy belongs to no object until attached.
    Component(const Component& o) : Entity(o), physicsRole_(o.physicsRole_), typeInfo_(o.typeInfo_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    /// The object this component sits on (never null once attached).
    GameObject* gameObject() const { return owner_; }
    /// The registered type of this component (null for unregistered types in tests).
    const TypeInfo* typeInfo() const { return typeInfo_; }
    /// The registered type name, or "Component".
    const char* typeName() const;
    /// "Type on 'Path/Of/Object'", for log lines.
    std::string describe() const;

    /// Which physics part this is, told without a dynamic_cast (the physics sync asks it of
    /// every component of every moved object).
    enum class PhysicsRole : uint8_t { None, Collider, Body };
    PhysicsRole physicsRole() const { return physicsRole_; }

    /// This component as a T (its own type or one it derives from), or null; a dynamic_cast
    /// in effect, without its cost on every call.
    template <class T>
    T* as() {
        return component_kind::as<T>(this, kind());
    }

protected:
    PhysicsRole physicsRole_ = PhysicsRole::None;

private:
    friend class GameObject;
    friend class Engine;
    friend struct TypeInfo;
    friend struct ObjectCopier;
    GameObject* owner_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool destroyPending_ = false;
    mutable uint32_t kind_ = 0; // set at first lookup, once the object is fully built

    uint32_t kind() const {
        if (kind_ == 0) kind_ = component_kind::of(typeid(*this));
        return kind_;
    }
};

class GameObject final : public Entity {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Object name; lookups by name read it, so renaming is just assignment.
    std::string name;
    /// Physics and ray-cast layer, 0..31.
    int layer = 0;

    const std::string& tag() const { return tag_; }
    /// Changes the tag; the tag index follows at once.
    void setTag(std::string_view tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; components get their enable/disable callbacks.
    void setActive(bool on);

    // ---- hierarchy --------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    /// Child `i`, null when out of range.
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// A descendant by path of child names ("Arm/Hand"), active or not; null when absent.
    GameObject* findChild(std::string_view path) const;
    /// Moves this object under `newParent` (null: to the roots of its world). With
    /// `keepWorld` the world placement stays the same.
    void setParent(GameObject* newParent, bool keepWorld = true);
    /// Position among its siblings (or among the roots).
    size_t siblingIndex() const;
    /// Path of names from the root ("Canvas/HUD/Ammo").
    std::string path() const;
    /// The world this object lives in; null for prototypes.
    Engine* world() const { return world_; }
    /// Kept when another scene replaces the current one.
    bool keepOnLoad() const { return keepOnLoad_; }
    void setKeepOnLoad(bool on);
    /// Marked for destruction at the end of this frame (or its delay).
    bool destroyPending() const { return destroyPending_; }

    // ---- placement --------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring rotation shear (products of the local scales).
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    /// Turns the object so that its forward axis points at `target`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    /// Moves by `delta` in world axes, or in the object's own axes when `local`.
    void translate(Vec3 delta, bool local = true);
    /// Rotates by Euler angles, about the object's own axes when `local`.
    void rotate(Vec3 eulerDegrees, bool local = true);

    /// Increases whenever this object's world placement may have changed (any ancestor's
    /// placement change counts). Physics uses it to skip unchanged bodies.
    uint32_t placementVersion() const;
    /// Asks the world to queue this object (once until taken) whenever its placement changes,
    /// while at least one watcher (a collider, a rigid body) wants it; `on` false drops one.
    void watchPlacement(bool on);

    // ---- components -------------------------------------------------------------------
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component; in a world its creation callbacks run at once when active.
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* p = c.get();
        attach(std::move(c));
        return p;
    }
    /// Takes ownership of a component made elsewhere (the loader, copies).
    Component* attach(std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = c->as<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = c->as<T>()) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf()) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    /// A component by registered type name (console, loader), or null.
    Component* componentByType(std::string_view typeName) const;

    /// Calls the operation `op` on every component of this object and then of each parent
    /// that registers it; returns how many received it.
    int sendMessageUpwards(std::string_view op, const struct Value& arg);
    /// Calls the operation on this object's own components only.
    int sendMessage(std::string_view op, const struct Value& arg);

private:
    friend class Engine;
    friend struct ObjectCopier;
    friend struct LoaderAccess;

    void markPlacementDirty();
    void updateWorld() const;
    void refreshActiveInHierarchy(bool parentActive);

    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepOnLoad_ = false;
    bool destroyPending_ = false;
    bool awakened_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Engine* world_ = nullptr;
    size_t tagSlot_ = 0; // position in the world's tag index

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    mutable uint32_t placementVersion_ = 1;
    uint16_t placementWatchers_ = 0;
    bool placementQueued_ = false; // in the world's list of moved objects
};

} // namespace ws
