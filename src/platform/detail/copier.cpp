/*
 * Copies an object tree in two passes that share one map from source entity to copy. The first
 * builds the new objects and components and records each pair; the second walks the finished copy
 * and swaps references through the map. The second has to wait for the whole tree, since a field
 * may name an object that is copied later.
 */
#include "platform/detail/copier.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

static size_t countEntities(const GameObject& o) {
    size_t n = 1 + o.components().size();
    for (const auto& c : o.children()) n += countEntities(*c);
    return n;
}

std::unique_ptr<GameObject> ObjectCopier::copy(const GameObject& src, GameObject* parent) {
    if (map.empty()) map.reserve(countEntities(src)); // no rehashing while the tree is copied
    auto o = std::make_unique<GameObject>(src.name);
    map[&src] = o.get();
    o->tag_ = src.tag_;
    o->layer = src.layer;
    o->keepOnLoad_ = src.keepOnLoad_;
    o->activeSelf_ = src.activeSelf_;
    // Worked out from the new parent rather than taken from the source: an active source copied
    // under an inactive parent gives false, and without a parent its own flag decides.
    o->activeInHierarchy_ = src.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    o->parent_ = parent;
    o->localPosition_ = src.localPosition_;
    o->localRotation_ = src.localRotation_;
    o->localScale_ = src.localScale_;
    o->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
        if (c->destroyPending_) continue;
        const TypeInfo* t = c->typeInfo();
        std::unique_ptr<Component> cc = t ? t->copy(*c) : nullptr;
        if (!cc) {
            logWarning(std::string("SCENE: a copy of '") + src.name + "' leaves out its " + c->typeName() +
                       ", which cannot be copied");
            continue;
        }
        cc->owner_ = o.get();
        map[c.get()] = cc.get();
        o->components_.push_back(std::move(cc));
    }
    o->children_.reserve(src.children_.size());
    for (const auto& ch : src.children_) o->children_.push_back(copy(*ch, o.get()));
    return o;
}

Value ObjectCopier::remap(const Value& v) const {
    switch (v.kind()) {
    case ValueKind::Object: {
        GameObject* o = v.asObject();
        auto it = map.find(o);
        // A target without a map entry, such as an object outside the source tree, keeps its
        // original reference.
        return it == map.end() ? v : Value(Ref<GameObject>(static_cast<GameObject*>(it->second)));
    }
    case ValueKind::Component: {
        Component* c = v.asComponent();
        auto it = map.find(c);
        return it == map.end() ? v : Value(Ref<Component>(static_cast<Component*>(it->second)));
    }
    case ValueKind::List: {
        Value::List l;
        l.reserve(v.asList().size());
        for (const auto& e : v.asList()) l.push_back(remap(e));
        return Value(std::move(l));
    }
    case ValueKind::Record: {
        // Changes a local copy of the record; nested lists and records go through the same
        // recursion.
        Value::Record r = v.asRecord();
        for (auto& e : r.values) e = remap(e);
        return Value(std::move(r));
    }
    default:
        return v;
    }
}

void ObjectCopier::remapTree(GameObject* o) const {
    for (auto& c : o->components_) {
        const TypeInfo* t = c->typeInfo();
        if (!t) continue;
        for (const FieldInfo& f : t->fields) {
            // A static field is shared by the whole type, so it is not part of this copy.
            if (f.isStatic) continue;
            if (!typeHoldsReferences(f.type)) continue;
            Value cur = f.get(c.get());
            std::string err;
            f.set(c.get(), remap(cur), err);
        }
    }
    for (auto& ch : o->children_) remapTree(ch.get());
}

} // namespace ws
