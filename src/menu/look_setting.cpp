/*
 * Keeps the look-sensitivity slider and its text in step with the stored percentage. Opening the
 * panel and moving the slider both end in show, which draws what the store functions return.
 */
#include "menu/look_setting.h"

#include <string>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "weapon/look_sensitivity.h"

using namespace ws;

void LookSensitivitySetting::show(int percent) {
    // Without notifying: showing the stored value is not a new choice.
    if (slider && slider->value() != float(percent)) slider->setValueWithoutNotify(float(percent));
    if (valueText) valueText->text = std::to_string(percent) + " %";
}

void LookSensitivitySetting::onEnable() { show(look::storedPercent(Engine::current()->store())); }

// Shows the value storePercent returns, not the raw slider position, so the handle settles on what
// was stored.
void LookSensitivitySetting::SetPercent(float percent) { show(look::storePercent(Engine::current()->store(), percent)); }

void LookSensitivitySetting::bind(Registry& r) {
    r.type<LookSensitivitySetting>("LookSensitivitySetting")
        .field("slider", &LookSensitivitySetting::slider)
        .field("valueText", &LookSensitivitySetting::valueText)
        .op("SetPercent", &LookSensitivitySetting::SetPercent);
}
