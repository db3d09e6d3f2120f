// What a player reads after each shot: the zone a hit struck ("HEADSHOT", "HEART", "BODY",
// "LEG", "LEG WOUNDED") beside the crosshair with the hit's score lines, "MISS" for a round that found no
// animal, and the species' kill line ("STAG DOWN") when one dies. Each shows for `seconds`
// of real time (bullet time does not stretch it); a new one replaces the last, so nothing
// piles up; and all of it hides while a modal panel covers the view.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {

class Registry;

class ShotFeedback : public Behaviour {
public:
    enum class Zone { Head, Heart, Body, Leg };

    /// The hit marker text (the zone word, or "MISS").
    Ref<Text> marker;
    /// The hit's score lines (points, cash, accuracy): shown with a hit, hidden with a miss.
    Ref<GameObject> hitLines;
    /// Parent of the kill lines, one child per species whose text reads "<TITLE> DOWN".
    Ref<GameObject> killPanels;
    /// How long a marker or kill line stays up, real seconds (typical 1.5).
    float seconds = 1.5f;

    /// The scene's feedback, when it has one.
    static Ref<ShotFeedback> instance;
    /// The marker word of a zone.
    static const char* word(Zone z);

    /// The zone word; a leg hit that left the animal alive reads "LEG WOUNDED".
    void showHit(Zone z, bool wounded = false);
    void showMiss();
    /// A marker or a kill line is on screen.
    bool showing() const { return markerAt_ >= 0 || bool(killShown_); }
    /// Shows the kill line of the species titled `title` ("STAG"); logs once when no line
    /// reads so.
    void showKill(const std::string& title);

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void bind(Registry& r);

private:
    void showMarker(const char* text, bool lines);
    void hideMarker();
    void hideKill();
    double now() const;
    double markerAt_ = -1, killAt_ = -1;
    Ref<GameObject> killShown_;
    bool warnedKill_ = false;
};

/// The display title of an animal's species ("STAG"), read by the kill line.
class SpeciesLabel : public Component {
public:
    std::string title;
    static void bind(Registry& r);
};

} // namespace ws
