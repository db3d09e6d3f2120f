// Material parameters of shapes: the same small named lists a ScreenEffect keeps (camera.h).
#include "platform/render.h"

namespace ws {

// Each setter and getter hands one of three separate lists to the shared parameter helpers, so one
// name can hold a float, a colour and a texture at once. The float and colour setters also pass
// the shape and a log prefix; the texture setter passes neither.
void ShapeRenderer::setFloat(std::string_view name, float value) { setMaterialParam(floats, name, value, this, "RENDER: "); }
void ShapeRenderer::setColor(std::string_view name, Color value) { setMaterialParam(colors, name, value, this, "RENDER: "); }
void ShapeRenderer::setTexture(std::string_view name, std::string_view texture) { setMaterialParam(textures, name, texture); }
float ShapeRenderer::getFloat(std::string_view name, float fallback) const { return materialParam(floats, name, fallback); }
Color ShapeRenderer::getColor(std::string_view name, Color fallback) const { return materialParam(colors, name, fallback); }
std::string_view ShapeRenderer::getTexture(std::string_view name) const { return materialParam(textures, name); }

} // namespace ws
