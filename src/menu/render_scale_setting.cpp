/*
 * Steps the stored 3D scale and captions its button; the component holds no copy of the choice, so
 * onEnable and Next both start from the store and end in show.
 */
#include "menu/render_scale_setting.h"

#include <string>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/render_scale.h"
#include "platform/store.h"

using namespace ws;

void RenderScaleSetting::show(int choice) {
    if (valueText) valueText->text = std::string(renderScaleLabel(choice));
}

void RenderScaleSetting::onEnable() { show(storedRenderScale(Engine::current()->store())); }

void RenderScaleSetting::Next() {
    SettingsStore& store = Engine::current()->store();
    // The caption follows storeRenderScale's return value, not the step passed to it.
    show(storeRenderScale(store, nextRenderScale(storedRenderScale(store))));
}

void RenderScaleSetting::bind(Registry& r) {
    r.type<RenderScaleSetting>("RenderScaleSetting")
        .field("valueText", &RenderScaleSetting::valueText)
        .op("Next", &RenderScaleSetting::Next);
}
