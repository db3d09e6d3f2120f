// The registered instance of a C++ type, typed: what Engine::callRegistered would call,
// for callers that know the type.
#pragma once

#include "platform/engine.h"

namespace ws {

/// The instance Engine::registeredInstance gives for T in `world` (the one T's instance
/// field points at, else the only live one); null when there is none, or several, or T is
/// not registered.
template <class T>
T* registered(const Engine& world) {
    return dynamic_cast<T*>(world.registeredInstance(registeredTypeOf(typeid(T))));
}

} // namespace ws
