// The UI widgets' types, by the names scene files use.
#pragma once

namespace ws {
class Registry;
/// Registers RoundRectGraphic, SpriteRenderer and PixelRotation.
void registerWidgetTypes(Registry& r);
} // namespace ws
