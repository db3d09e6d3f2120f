// The settings panel's look-sensitivity control: a slider of whole percentages and the value
// shown beside it ("150 %"), kept in the settings store (weapon/look_sensitivity.h).
#pragma once

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class LookSensitivitySetting : public ws::Behaviour {
public:
    /// The slider, from 25 to 300; its value-changed binding calls SetPercent.
    ws::Ref<ws::Slider> slider;
    /// Shows the stored percentage.
    ws::Ref<ws::Text> valueText;

    /// Each time the panel opens: the slider and the text show the stored value.
    void onEnable() override;
    /// The player moved the slider: stores the value (in steps of 5 %) and shows it.
    void SetPercent(float percent);

    static void bind(ws::Registry& r);

private:
    void show(int percent);
};
