// The JSON loader for scenes and templates: type name to factory, key to field setter.
// Whatever it cannot use is skipped with a message naming the file, the object path and
// the field; nothing in a data file can crash the game.
//
// An object:
//   { "name": "HUD", "tag": "Untagged", "layer": 5, "active": true, "keepOnLoad": false,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "animals/stag",        (optional: start from a copy of this template)
//     "components": [ { "type": "Text", "enabled": true, "text": "Ammo" } ],
//     "children": [ ... ] }
// Field values: numbers, booleans, text, [x, y, z] for vectors, arrays for lists, and for
// references the path of an object ("Canvas/HUD/Ammo" from a root of the same file,
// "./Child" from the object itself, "." for itself), null for none, or
// { "template": "bullets/bullet0" } for a template.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace ws {

class TemplateLibrary;

struct LoadedFile {
    std::string name;                               // the scene's "name", if any
    std::vector<std::unique_ptr<GameObject>> roots; // prototypes, in no world
    int problems = 0;                               // messages logged while loading
    bool readable = false;                          // false: the file could not be read at all
};

/// Reads a scene file: { "name": "...", "objects": [ ... ] }.
LoadedFile loadSceneFile(const std::filesystem::path& file, TemplateLibrary& templates);
/// Reads a template file: one object.
LoadedFile loadTemplateFile(const std::filesystem::path& file, TemplateLibrary& templates);
/// Reads scene or template text already in memory (tests); `label` names it in messages.
LoadedFile loadSceneText(const std::string& text, const std::string& label, TemplateLibrary& templates);

} // namespace ws
