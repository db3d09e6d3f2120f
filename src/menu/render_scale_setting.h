// The settings panel's 3D detail control: a button that steps through the 3D scale choices
// (Auto, 100 %, 75 %, 50 %) and shows the one in force, kept in the settings store under
// "RenderScale" (platform/render_scale.h). The window's renderer reads it every frame.
#pragma once

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class RenderScaleSetting : public ws::Behaviour {
public:
    /// The button's caption: "AUTO", "100 %", "75 %", "50 %".
    ws::Ref<ws::Text> valueText;

    /// Each time the panel opens: shows the stored choice.
    void onEnable() override;
    /// The player tapped the button: stores the next choice and shows it.
    void Next();

    static void bind(ws::Registry& r);

private:
    void show(int choice);
};
