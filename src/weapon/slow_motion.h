// Bullet time: the slow-motion flight of the shot at the last distant target.
//
// slowMotionBulletImpact (on the player object) switches the scene's cameras off and slows
// the game to a tenth; stopCam (on the camera of a bullet-time template) runs the sequence
// from its animation events: deeper slow motion near the target, the end of the flight,
// the hand-over to the death camera and the level completion 2.9 s later. Breaks and
// breakone are the two animated props of the template, each with an explosion effect.
//
// Every time-scale change here also sets the physics step in proportion to it:
//   slow-motion start 0.1 (step x 0.075), Slowstartbullet 0.008 (x 0.0075),
//   SlowEndbullet / SSSStest / CameraObjOff / SSSS 1 (step 0.045; SSSS in mode 4 or above 6: 0.02),
//   AfterBulletHit 1 (step unchanged).
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
class Engine;
} // namespace ws

class slowMotionBulletImpact : public ws::Behaviour {
public:
    /// Camera objects; only the first is used (removed by DCam).
    ws::Ref<ws::GameObject> SlowMotionCameraPrefab, SlowMotionCameraPrefab2, SlowMotionCameraPrefab3,
        SlowMotionCameraPrefab4, SlowMotionCameraPrefab5, SlowMotionCameraPrefab6;
    /// The scene's normal cameras, switched off for bullet time (the player's view and rifle cameras).
    std::vector<ws::Ref<ws::GameObject>> CameraToDisable;
    /// Request to enter slow motion on the next frame tick (set by the last-target shot).
    static bool isSloMotionStart;
    /// Test switch: when set, isSloMotionStart is overwritten with slowMotionTest every frame.
    /// Hunting scenes set it off; left on, the game runs at 0.1 all the time.
    bool slowMotionTestOn = true;
    /// The value forced by the test switch.
    bool slowMotionTest = true;
    /// The instance (the last one created).
    static ws::Ref<slowMotionBulletImpact> ins;
    /// Not used.
    ws::Ref<ws::GameObject> health;
    /// The hunter's health bar.
    ws::Ref<ws::Slider> healthslider;
    /// Set by slowwww; nothing reads it.
    bool isslowafter = false;

    void awake() override;
    void update() override;

    /// The last-target shot: switches the listed cameras' camera components off (after
    /// EnableAllCameras, so their state is known).
    void InstantiateCamera();
    /// Switches the listed cameras on and freezes the first live target's rigid body.
    void EnableAllCameras();
    /// Removes SlowMotionCameraPrefab.
    void DCam();
    void slowwww();
    /// Lowers the health bar by 1 while it is 0 or more.
    void healthdamage();
    /// Reads the health bar; changes nothing.
    void healthfillrecover();

    /// The last shot's sequence holds the screen: its slow-motion flight or the death camera
    /// after it. The HUD stays away meanwhile, a resume from the pause panel included.
    static bool lastShotOnScreen();

    static void bind(ws::Registry& r);

private:
    ws::Ref<ws::GameObject> cam;
};

/// The director of a bullet-time template, two levels below the object that rides on the
/// bullet. Its operations are called by the template's animation events.
class stopCam : public ws::Behaviour {
public:
    /// The animal of the sequence (the hunting controller's CurrentEnemy on the first frame).
    ws::Ref<ws::GameObject> Target;
    /// Cleared on the first frame; not otherwise used.
    bool outOfParent = false;
    /// The active director (the last template's, from its first frame).
    static ws::Ref<stopCam> instance;
    bool iswatchedtrue = false;
    bool SLOWMOTIONST = false;

    void start() override;

    /// Deepens the slow motion near the target: 0.008, and the slow-motion overlay in modes 0-5.
    void Slowstartbullet();
    /// Back to normal speed.
    void SlowEndbullet();
    /// End of the flight: normal speed; outside mode 4 and modes above 6 the camera rig stays
    /// where it is and CameraObjOff follows 0.5 s later.
    void SSSS();
    /// SSSStest after 1 s.
    void SSSStestinboke();
    /// The alternative ending: as SSSS with CameraObjOff 0.2 s later; from level 2 on,
    /// bullets 0-3 hide the props' explosions.
    void SSSStest();
    /// Hand-over to the death camera; schedules LevelComplete 2.9 s later in modes 0-5
    /// unless the complete panel is already up.
    void CameraObjOff();
    void LevelComplete();
    /// Removes the first object tagged "Bullet"; time scale 1.
    void AfterBulletHit();
    void ANimA();
    void ANimB();
    void prefbone();
    void preftwo();
    /// Hides the navigation marker of the animal under the pointer.
    void RemoveIndicator();
    /// The death camera has taken over from this flight (CameraObjOff has run); the rig may
    /// stay in the world afterwards, but its flight is over.
    bool handedOver() const { return handedOver_; }

    static void bind(ws::Registry& r);

private:
    bool fastABit = false;
    bool handedOver_ = false;
    void detachRig();
};

/// The first animated prop of a bullet-time template.
class Breaks : public ws::Behaviour {
public:
    static ws::Ref<Breaks> ins;
    ws::Ref<ws::GameObject> A, B, isplay;
    /// Its explosion effect.
    ws::Ref<ws::GameObject> isexplosio;
    ws::Ref<ws::GameObject> aposition;

    void awake() override;
    /// Animator trigger "animb"; plays its own audio source.
    void isback();
    /// Freezes the animator and switches it off.
    void speedzero();
    /// Removes its own object.
    void Des();

    static void bind(ws::Registry& r);

private:
    ws::Vec3 pos{};
};

/// The second animated prop; its clip ends the flight through runho.
class breakone : public ws::Behaviour {
public:
    static ws::Ref<breakone> innss;
    ws::Ref<ws::GameObject> isexplosio;

    void awake() override;
    /// Animator trigger "animb2"; plays its own audio source.
    void isback();
    void speedzero();
    void Des();
    /// stopCam.instance.SSSS().
    void runho();

    static void bind(ws::Registry& r);
};
