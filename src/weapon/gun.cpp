#include "weapon/gun.h"

#include "platform/registry.h"

ws::Ref<Gun> Gun::ins;
bool Gun::isReloading = false;
bool Gun::isZooming = false;

void Gun::bind(ws::Registry& r) {
    r.type<Gun>("Gun")
        .instanceField("ins", &Gun::ins)
        .staticField("isReloading", &Gun::isReloading)
        .staticField("isZooming", &Gun::isZooming)
        .field("zoomDelt", &Gun::zoomDelt)
        .field("Zooming", &Gun::Zooming)
        .field("isrunagain", &Gun::isrunagain)
        .field("isstarttt", &Gun::isstarttt)
        .field("IndexZoom", &Gun::IndexZoom);
}
