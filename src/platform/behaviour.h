// Behaviours: components with lifecycle callbacks, delayed calls by name and routines.
//
// Callback order inside a frame is the world's (see engine.h). Creation (`awake`) runs as
// soon as the object is active in a world; `start` runs at step 2 of the frame after,
// once, before the first `update`. A behaviour that is switched off (or whose object is)
// gets no callbacks; its delayed calls still fire, its routines stop.
#pragma once

#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

namespace ws {

struct Value;
class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
    ~Behaviour() override = default;

    /// Creation: once, when the object is first active in a world.
    virtual void awake() {}
    /// Each time the behaviour becomes enabled and active (after awake the first time).
    virtual void onEnable() {}
    /// Each time it stops being enabled and active.
    virtual void onDisable() {}
    /// First frame: once, at step 2 of the frame after creation.
    virtual void start() {}
    // The per-frame steps. Their base versions mark the behaviour, so the world stops
    // calling a step its class does not override: a scene full of behaviours that never
    // update costs nothing there. (An override should not call the base version.)
    /// Every frame (step 4).
    virtual void update() { idleSteps_ |= kIdleUpdate; }
    /// Every physics step (step 3), before the physics world steps.
    virtual void fixedUpdate() { idleSteps_ |= kIdleFixedUpdate; }
    /// Every frame after animation (step 7).
    virtual void lateUpdate() { idleSteps_ |= kIdleLateUpdate; }
    /// When the object or the behaviour is destroyed.
    virtual void onDestroy() {}

    // Contacts, delivered at step 3 after the physics world has stepped, to behaviours on
    // the object of either collider (and on the object of its rigid body).
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& c) {}
    virtual void onCollisionStay(const Collision& c) {}
    virtual void onCollisionExit(const Collision& c) {}

    /// Step 9: immediate-mode drawing (the crosshair), windowed or headless.
    virtual void onGui() { idleSteps_ |= kIdleOnGui; }
    /// The application gained (true) or lost (false) focus.
    virtual void onApplicationFocus(bool focused) {}
    /// The application was sent to the background (true) or came back (false).
    virtual void onApplicationPause(bool paused) {}
    /// The application is about to quit.
    virtual void onApplicationQuit() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy of a world.
    bool isActiveAndEnabled() const;

    // ---- delayed calls by operation name (game time) ---------------------------------
    /// Calls the registered operation `op` after `delay` seconds of game time.
    void invoke(std::string_view op, double delay);
    /// Calls `op` after `delay`, then every `rate` seconds until cancelled.
    void invokeRepeating(std::string_view op, double delay, double rate);
    /// Cancels every pending call of `op` on this behaviour.
    void cancelInvoke(std::string_view op);
    /// Cancels every pending call on this behaviour.
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;
    bool isInvoking() const;

    // ---- routines ---------------------------------------------------------------------
    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    /// Returns an id for stopRoutine (0 when it could not start).
    uint64_t startRoutine(Routine r);
    /// Starts the routine that the registered operation `op` returns.
    uint64_t startRoutine(std::string_view op);
    void stopRoutine(uint64_t id);
    void stopAllRoutines();

    /// Calls a registered operation of this behaviour by name; false when there is none.
    bool call(std::string_view op, const Value& arg);

private:
    friend class Engine;
    enum : uint8_t { kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4, kIdleOnGui = 8 };
    uint8_t idleSteps_ = 0; // steps whose base version ran: not overridden
    bool enabled_ = true;
    bool awakeDone_ = false;
    bool startDone_ = false;
    bool startQueued_ = false;
    bool enabledCallbackState_ = false; // whether onEnable ran without a matching onDisable
    size_t listSlot_ = 0;               // index in the world's behaviour list
    uint8_t inSteps_ = 0;               // bit k: in the world's list of step k (update, fixed, late, gui)
};

} // namespace ws
