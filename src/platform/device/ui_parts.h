// Building in-game panels (dialogs, advertisements, banner strips) from the UI's own
// components, found by their registered names at run time. The panels' logic lives in
// their own components and works without any of these: a piece whose type or field the
// registry does not have is simply left out, so a headless build without the UI still
// answers dialogs and closes advertisements.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/value.h"

namespace ws {
class Component;
class GameObject;
}

namespace ws::ui_parts {

/// Adds a component of the registered type `type`; null when there is no such type.
Component* add(GameObject* o, std::string_view type);
/// The object's component of that type, added when it has none; null when no such type.
Component* ensure(GameObject* o, std::string_view type);
/// Sets a field when the component's type has it and takes the value; false otherwise.
bool set(Component* c, std::string_view field, const Value& v);

/// A canvas over the screen, drawn above the game's own (`sortOrder` 1000 and more).
void canvas(GameObject* o, int sortOrder);
/// Anchored rectangle (set again on a second call): anchors as fractions of the parent
/// (x, y), centred pivot, position and size in reference pixels.
void rect(GameObject* o, Vec3 anchorMin, Vec3 anchorMax, Vec3 position, Vec3 size);
/// A rectangle over the whole parent.
void fill(GameObject* o);
/// A plain colour over the object's rectangle (recoloured on a second call).
void image(GameObject* o, Color c);
/// A text centred in its rectangle; returns its component (to change the text later), or null.
Component* text(GameObject* o, const std::string& s, int fontSize, Color c);
/// A button whose click calls `op` ("Type.Operation", no argument) on `target`.
void button(GameObject* o, GameObject* target, const char* op);

} // namespace ws::ui_parts
