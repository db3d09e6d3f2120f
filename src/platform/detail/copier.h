// Deep copies of object trees with internal references remapped; shared by template
// copies, scene loads and the loader's template expansion.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/object.h"
#include "platform/value.h"

namespace ws {

struct ObjectCopier {
    std::unordered_map<const Entity*, Entity*> map;

    /// Copies `src` and its subtree under `parent` (which may be null); the copy is not in
    /// any world yet.
    std::unique_ptr<GameObject> copy(const GameObject& src, GameObject* parent);
    /// Points every reference field of the copied tree that names something inside the
    /// copied source at the matching copy.
    void remapTree(GameObject* o) const;
    Value remap(const Value& v) const;
};

} // namespace ws
