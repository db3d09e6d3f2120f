#include "widgets/register.h"

#include "platform/registry.h"
#include "widgets/round_rect_graphic.h"

namespace ws {

void registerWidgetTypes(Registry& r) {
    r.type<RoundRectGraphic>("RoundRectGraphic")
        .inherits<Graphic>("Graphic")
        .field("radius", &RoundRectGraphic::radius)
        .field("hasTop", &RoundRectGraphic::hasTop);
}

} // namespace ws
