// The small behaviours that move the game between its scenes: the splash's connection gate,
// the loading scene's hand-over to the ad manager, the intro of a hunting scene with its
// skip, the receiver of animation events, and three panel helpers.
//
// Scenes by build index: 0 splash, 1 loading, 2 menu, 3-5 hunting scenes. The splash loads
// the loading scene; from there the ad manager (or, without one, the loader) opens the menu.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

/// The splash scene's gate: leaves for the loading scene after a moment, or, when a
/// connection is required, only once the network can be reached.
///
/// Whether the connection is required comes from the ad configuration's
/// "splash": {"requireConnection": true|false} when the file says so, else from the
/// designer field.
class testsplash : public ws::Behaviour {
public:
    /// The no-connection message with its retry button.
    ws::Ref<ws::GameObject> panel;
    /// Require a connection before leaving the splash.
    bool isLoadingNet = false;

    void awake() override;
    void start() override;
    /// The retry button: leaves when the network is back, else checks once more after 0.9 s.
    void TryAgainFunction();
    /// The retry's second check.
    void Loadinggg();
    /// Loads scene 1.
    void levelloadssss();

    static void bind(ws::Registry& r);
};

/// The loading scene's loader: 6.2 s after its first frame it asks the ad manager to show
/// the app-open advertisement or open the menu.
class LevelLoad : public ws::Behaviour {
public:
    void start() override;
    void Loadleveeel();

    static void bind(ws::Registry& r);
};

/// The intro of a hunting scene; sits two levels below the intro rig's root. While the intro
/// runs the skip overlay is up and the heads-up display and the player are hidden; its end
/// (the skip control or the intro's own end event) brings up the intro panel, from which
/// "info" starts the hunt and removes the rig.
class destroy : public ws::Behaviour {
public:
    /// The registered intro.
    static ws::Ref<destroy> INS;

    void awake() override;
    void start() override;
    void onDestroy() override;
    /// The skip control: ends the intro.
    void isskipdemo();
    /// End of the intro (operation "start", sent by the intro's end event).
    void endIntro();
    /// Removes the intro rig (two levels above this object).
    void isskipstart();

    static void bind(ws::Registry& r);

private:
    bool ended_ = false;
};

/// Receives animation events and acts on the hunting controller.
class ADDNEWW : public ws::Behaviour {
public:
    void SHOWW();
    void Killpanel();
    void startgameend();
    void showdeath();
    void wavefalse();

    static void bind(ws::Registry& r);
};

/// A panel that brings up the banner and the medium rectangle when it first runs.
class ADSPANNELSHOW : public ws::Behaviour {
public:
    void start() override;

    static void bind(ws::Registry& r);
};

/// A panel that covers the rifle model: hides it while the panel is on.
class Additional_Ads_Scripts : public ws::Behaviour {
public:
    ws::Ref<ws::GameObject> gunObject;
    /// Whether this panel hides the rifle at all.
    bool inAppActive = false;

    void onEnable() override;
    /// The panel's back control: the rifle comes back.
    void backPress_inApp();

    static void bind(ws::Registry& r);
};

/// Scene loading by name, quitting and the options panel for any scene's buttons.
class LevelManager : public ws::Behaviour {
public:
    ws::Ref<ws::GameObject> mainMenu;
    ws::Ref<ws::GameObject> optionsMenu;

    void LoadScene(const std::string& name);
    void QuitGame();
    /// Shows the options panel and hides the main one (true), or the reverse (false).
    void OptionsMenu(bool clicked);

    static void bind(ws::Registry& r);
};
