// The game is laid out for a landscape screen: on a portrait one it stands behind a card
// asking the player to turn the phone, and runs on where it was once the screen is wide again.
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/device/ui_parts.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace ws {

void Device::watchScreenShape() {
    const Cameras& screen = world_.module<Cameras>();
    const bool tall = screen.screenHeight() > screen.screenWidth();
    GameObject* card = turnCard_.get() ? turnCard_->findChild("Cover") : nullptr;
    if (tall == portrait_ && (!tall || card)) return;
    portrait_ = tall;
    Time& t = world_.time();
    if (!tall) {
        t.release(kPauseByScreen);
        if (card) card->setActive(false);
        logInfo("DEVICE: the screen is landscape again; the game runs on");
        return;
    }
    t.hold(kPauseByScreen);
    logInfo("DEVICE: the screen is portrait (" + std::to_string(screen.screenWidth()) + " x " +
            std::to_string(screen.screenHeight()) + "); the game waits behind the turn card");
    if (card) {
        card->setActive(true);
        return;
    }
    GameObject* root = world_.createObject("TurnSideways");
    root->setKeepOnLoad(true);
    ui_parts::canvas(root, 3000); // over everything, dialogs and advertisements included
    GameObject* cover = world_.createObject("Cover", root);
    ui_parts::fill(cover);
    // Dimmed, not hidden: the player still sees where the game stands. The shade takes every
    // tap, so nothing behind it is pressed by a hand turning the phone.
    GameObject* shade = world_.createObject("Shade", cover);
    ui_parts::fill(shade);
    ui_parts::image(shade, {0, 0, 0, 0.8f});
    GameObject* box = world_.createObject("Card", cover);
    ui_parts::rect(box, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {}, {560, 200, 0});
    ui_parts::image(box, {0.1f, 0.11f, 0.1f, 1});
    GameObject* line = world_.createObject("Line", box);
    ui_parts::rect(line, {0, 0.5f, 0}, {1, 0.5f, 0}, {0, 30, 0}, {-40, 60, 0});
    ui_parts::text(line, "Turn your phone sideways", 34, {0.97f, 0.6f, 0.13f, 1});
    GameObject* why = world_.createObject("Why", box);
    ui_parts::rect(why, {0, 0.5f, 0}, {1, 0.5f, 0}, {0, -40, 0}, {-40, 50, 0});
    ui_parts::text(why, "Wildscope plays on a wide screen", 24, {1, 1, 1, 1});
    turnCard_ = root;
}

} // namespace ws
