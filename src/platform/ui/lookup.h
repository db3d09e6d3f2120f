// Finding UI components on objects by their registered type: layout and hit tests ask for
// the canvas and the rectangle of every ancestor, and a registry pointer compare is many
// times cheaper than a dynamic cast.
#pragma once

#include "platform/registry.h"

namespace ws::ui {

template <class T>
const TypeInfo* registered() {
    static const TypeInfo* t = nullptr;
    if (!t) t = Registry::get().infoOf<T>();
    return t;
}

/// The first component of type T (or registered as derived from it) on `o`, or null.
template <class T>
T* find(const GameObject& o) {
    const TypeInfo* t = registered<T>();
    if (!t) return o.getComponent<T>();
    for (const auto& c : o.components()) {
        const TypeInfo* ct = c->typeInfo();
        if (ct == t || (ct && ct->derivesFrom(t))) return static_cast<T*>(c.get());
        if (!ct)
            if (auto* x = c->template as<T>()) return x;
    }
    return nullptr;
}

} // namespace ws::ui
