// Material parameters of shapes: the same small named lists a ScreenEffect keeps.
#include <cmath>

#include "platform/log.h"
#include "platform/render.h"

namespace ws {

namespace {

bool finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

void refuse(const Component* c, std::string_view name) {
    logWarning("RENDER: " + c->describe() + ": " + std::string(name) +
               " given a value that is not finite; kept the old one");
}

// Few parameters per material: a linear search beats any index.
template <class List, class V> void put(List& list, std::string_view name, V value) {
    for (auto& e : list)
        if (e.name == name) {
            e.value = value;
            return;
        }
    list.push_back({std::string(name), value});
}

} // namespace

void ShapeRenderer::setFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) return refuse(this, name);
    put(floats, name, value);
}

void ShapeRenderer::setColor(std::string_view name, Color value) {
    if (!finite(value)) return refuse(this, name);
    put(colors, name, value);
}

void ShapeRenderer::setTexture(std::string_view name, std::string_view texture) {
    for (auto& t : textures)
        if (t.name == name) {
            t.texture = texture;
            return;
        }
    textures.push_back({std::string(name), std::string(texture)});
}

float ShapeRenderer::getFloat(std::string_view name, float fallback) const {
    for (const auto& f : floats)
        if (f.name == name) return f.value;
    return fallback;
}

Color ShapeRenderer::getColor(std::string_view name, Color fallback) const {
    for (const auto& c : colors)
        if (c.name == name) return c.value;
    return fallback;
}

std::string_view ShapeRenderer::getTexture(std::string_view name) const {
    for (const auto& t : textures)
        if (t.name == name) return t.texture;
    return {};
}

} // namespace ws
