// The settings panel's newer rows: on/off and two-way choices (invert look, number style),
// the volume sliders, and the reset of progress behind a confirmation.
#pragma once

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

/// A button stepping through the choices of one stored setting and showing the one in force.
class ChoiceSetting : public ws::Behaviour {
public:
    enum class Which { InvertLook, NumberStyle };
    /// The setting: InvertLook ("OFF", "ON") or NumberStyle ("1,234.5", "1.234,5").
    Which setting = Which::InvertLook;
    /// The button's caption.
    ws::Ref<ws::Text> valueText;

    /// Each time the panel opens: shows the stored choice.
    void onEnable() override;
    /// The player tapped the button: stores the next choice and shows it.
    void Next();

    static void bind(ws::Registry& r);

private:
    void show(int choice);
};

/// A volume slider of whole percentages (0-100, steps of 5) and the value beside it.
class VolumeSetting : public ws::Behaviour {
public:
    enum class Which { Music, Effects };
    Which bus = Which::Music;
    /// The slider; its value-changed binding calls SetPercent.
    ws::Ref<ws::Slider> slider;
    /// Shows the stored percentage ("80 %").
    ws::Ref<ws::Text> valueText;

    void onEnable() override;
    /// The player moved the slider: stores the value and shows it.
    void SetPercent(float percent);

    static void bind(ws::Registry& r);

private:
    void show(int percent);
};

/// "RESET PROGRESS": Ask opens the confirmation, NO closes it, YES erases the progress
/// (menu/progress_reset.h) and starts the menu afresh.
class ResetProgress : public ws::Behaviour {
public:
    /// The confirmation panel ("Erase all progress? This cannot be undone.").
    ws::Ref<ws::GameObject> confirmPanel;

    void Ask();
    void Cancel();
    void Confirm();

    static void bind(ws::Registry& r);
};
