#include "widgets/register.h"

#include "platform/registry.h"
#include "widgets/mode_only.h"
#include "widgets/pixel_rotation.h"
#include "widgets/round_rect_graphic.h"

namespace ws {

void registerWidgetTypes(Registry& r) {
    r.type<RoundRectGraphic>("RoundRectGraphic")
        .inherits<Graphic>("Graphic")
        .field("radius", &RoundRectGraphic::radius)
        .field("hasTop", &RoundRectGraphic::hasTop);
    ModeOnly::bind(r);
    PixelArtRotation::SpriteRenderer::bind(r);
    PixelArtRotation::PixelRotation::bind(r);
}

} // namespace ws
