// The panel timer on the level-complete panel and on the endless wave panel: it holds back
// the complete panel's close button for a few seconds and closes the wave panel after five.
//
// The countdown is process-wide, so every LevelUpCloser shares it; the endless wave step
// sets it to 5 before it shows the wave panel.
#pragma once

#include "platform/behaviour.h"

namespace ws {
class Registry;
class Text;
}

class LevelUpCloser : public ws::Behaviour {
public:
    /// Close button, hidden until the countdown ends.
    ws::Ref<ws::GameObject> CloseBtn;
    /// Shows the doubled reward offer ("2000 $").
    ws::Ref<ws::Text> Doubler;
    /// The shared countdown, seconds; 5 at process start.
    static float timeLeft;
    /// Shows the countdown as a whole number.
    ws::Ref<ws::Text> startText;
    /// Holds the countdown display.
    ws::Ref<ws::GameObject> istexxt;
    /// Controls hidden when the countdown ends.
    ws::Ref<ws::GameObject> isfalsebuttonss;

    void onEnable() override;
    /// 3 s in the campaign modes (0-3), 5 s in the others.
    void start() override;
    void update() override;
    /// The close control: the close button at once.
    void CrossBtn();

    static void bind(ws::Registry& r);

private:
    void countdown();
    void showClose();
};
