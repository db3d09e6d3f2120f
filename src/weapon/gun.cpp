/*
 * Runs one rifle frame by frame. Shoot() launches the rounds, either ordinary ones along the view
 * or a slow-motion one at the last target, and leaves the rifle in a state that update() carries
 * through cooldown, bolt and reload back to Ready. AmmoIn counts the chambered round and Clip the
 * magazine, and the bolt step moves a round from one to the other. The zoom commands mostly set
 * flags or the slider, from which update() derives the scope, field of view, mouse sensitivity and
 * label. fixedUpdate() sways the rifle around its resting pose, and slow-motion launches share the
 * helpers that freeze the target.
 */
#include "weapon/gun.h"

#include "weapon/bullet_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "animals/animal_controller.h"
#include "animals/attack_ai.h"
#include "animals/damage_manager.h"
#include "state/hunt_rules.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/paths_follow.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "state/carry_over.h"
#include "state/hunt_board.h"
#include "weapon/bullet.h"
#include "weapon/bullet_choice.h"
#include "weapon/fps_controller.h"
#include "weapon/fps_input.h"
#include "weapon/journal_hook.h"

using namespace ws;

// These statics are shared by all rifles: the last one to awake owns ins, and the reload and zoom
// flags carry no hint of which rifle set them.
ws::Ref<Gun> Gun::ins;
bool Gun::isReloading = false;
bool Gun::isZooming = false;
int Gun::valuezoom = 0;

namespace {
Engine& world() { return *Engine::current(); }
double now() { return world().time().gameTime; }
// Accepts a missing source or an empty clip, so callers pass whatever the rifle has without
// checking.
void playOnce(const Ref<AudioSource>& src, const AudioClip& c) {
    if (src && !c.empty()) src->playOneShot(c);
}
// Compares before switching, because update() calls this each frame and mostly with an unchanged
// state.
void show(const Ref<GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
} // namespace

// The resting rotation has to be taken before fixedUpdate() first turns the rifle, since the sway
// is added to this value.
void Gun::awake() {
    rotationTemp_ = gameObject()->localRotation();
    ins = this;
}

void Gun::start() {
    isReloading = false;
    anim_ = gameObject()->getComponent<ClipPlayer>();
    // Climbs to the topmost ancestor first, so the controller is found wherever it sits in the
    // player's hierarchy, not just below the rifle.
    if (GameObject* root = gameObject(); root) {
        while (root->parent()) root = root->parent();
        FPSmotor = root->getComponentInChildren<FPSController>(true);
    }
    tempZoom = Zooming = false;
    audiosource_ = gameObject()->getComponent<AudioSource>();
    // This is the resting view that update() eases back to when the scope is down and that
    // SetActive() restores at once.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView();
    // The chamber holds at most one round; anything beyond that belongs in Clip.
    AmmoIn = std::min(AmmoIn, 1);
    if (ZoomFOVLists.empty())
        logWarning("WEAPON: Gun on '" + gameObject()->path() +
                   "': empty ZoomFOVLists; the scope keeps the resting view");
}

// Also resets the view and lowers the scope, so a rifle put away while zoomed doesn't leave its
// narrow view on the shared camera.
void Gun::SetActive(bool active) {
    Active = active;
    gameObject()->setActive(active);
    IndexZoom = 0;
    Zooming = false;
    // Places the rifle one unit below its rest position; fixedUpdate() then lifts it into place
    // over the following steps.
    gameObject()->setLocalPosition(positionTemp_ - Vec3(0, 1, 0));
    if (NormalCamera) NormalCamera->setFieldOfView(fovTemp);
}

Quat Gun::viewRotation() const {
    return NormalCamera ? NormalCamera->gameObject()->rotation() : gameObject()->rotation();
}

// Picks the slow-motion round for the bullet type in use. A null result, from an unassigned slot
// or an unmatched number, makes launchBulletTime() do nothing.
GameObject* Gun::slowMotionTemplate() const {
    switch (bulletchoice::flightOf(carry::currentbullet)) {
    case 0:
        return BulletSlowMotion.get();
    case 1:
        return BulletSlowMotion2.get();
    case 2:
        return BulletSlowMotion3.get();
    case 3:
        return BulletSlowMotion4.get();
    case 4:
        return BulletSlowMotion5.get();
    case 5:
        return BulletSlowMotion6.get();
    default:
        return nullptr;
    }
}

void Gun::launchBulletTime() {
    GameObject* t = slowMotionTemplate();
    if (!t) return;
    Vec3 at = FirePosition ? FirePosition->position() : gameObject()->position();
    bullet = world().instantiate(*t, at, viewRotation());
    // While the rifle is active and the round exists, update() reads this flag and raises the
    // round's muzzle velocity by 25 per frame.
    addMuzzle_ = true;
    bulletchoice::dress(*bullet, carry::currentbullet);
}

// Holds the target still for the slow-motion shot. A body is added if it has none, because the
// kinematic setting is what keeps physics from moving it.
void Gun::freezeTarget(GameObject* target, bool pathAlways) {
    if (!target) return;
    RigidBody* rb = target->getComponent<RigidBody>();
    if (!rb) rb = target->addComponent<RigidBody>();
    rb->setKinematic(true);
    rb->setMass(10000);
    rb->setDrag(10000);
    rb->setAngularDrag(10000);
    if (auto* dm = target->getComponent<DamageManager>()) dm->hp = 0;
    // The path follower moves the animal by itself, so it is switched off separately: on request,
    // or on level 21 in any case.
    if (pathAlways || world().store().getInt("SelectedLevel") == 21)
        if (auto* pf = target->getComponent<PathFollower>()) pf->setEnabled(false);
    rb->setUseGravity(false);
}

void Gun::ejectShell() {
    if (!Shell || !ShellSpawn) return;
    GameObject* s = world().instantiate(*Shell, ShellSpawn->position(), ShellSpawn->rotation());
    if (auto* rb = s->getComponent<RigidBody>()) {
        Random& r = world().random();
        rb->addForce(ShellSpawn->right() * 2.0f);
        // Each angle is random, so cases tumble differently; the torque is ten times these angles.
        Vec3 e = Quat::euler(r.range(0.0f, 360.0f), r.range(0.0f, 360.0f), r.range(0.0f, 360.0f)).eulerAngles();
        rb->addTorque(e * 10.0f);
    }
    world().destroy(s, 5);
}

// The lines above the readyToFire() check run on each call, even when the rifle can't fire, so a
// refused shot still shows the text and sets the countdown back to 3.3.
void Gun::Shoot() {
    HuntBoard* gm = HuntBoard::live();
    if (gm) show(gm->istexxt, true);
    AS_Bullet::isheadshot = true;
    isstarttt = true;
    if (gm) gm->timeLeft = 3.3f;

    if (!readyToFire(now())) return;

    // Kick, sound and journal entry happen once per trigger pull, however many rounds BulletNum
    // launches below.
    if (FPSmotor) FPSmotor->Stun(KickPower);
    playOnce(audiosource_, SoundGunFire);
    journalShot();

    for (int n = 0; n < BulletNum; ++n) {
        if (Bullets) {
            // The last-target shot replaces the ordinary round: the HUD is cleared and the timer
            // stopped before the slow-motion round leaves.
            if (FPSInputController::isLast) {
                if (gm) {
                    show(gm->isnavi, false);
                    show(gm->HUD, false);
                    gm->hideTargetNames();
                    gm->timerIsRunning = false;
                    // A versus match is won by this shot: it plays out to the result.
                    if (modes::of(carry::currentMode) == Mode::Versus) gm->holdVersusForResult();
                }
                launchBulletTime();
                // An ordinary round sets isStart_ at once; here slowStart() sets it after a delay
                // of 1.5.
                invoke("slowStart", 1.5);
                freezeTarget(world().findWithTag("Enemy"), false);
                // From here on the ordinary branch below is closed, so further trigger pulls
                // launch no normal rounds until this flag is set again.
                isrunagain = false;
                // The film's round is a round fired like any other.
                HuntBoard::ammo -= 1;
            } else if (isrunagain) {
                Vec3 p = gameObject()->position();
                if (NormalCamera) {
                    auto& cams = world().module<Cameras>();
                    // The centre of the screen at depth 0 puts the start at the eye rather than
                    // the muzzle, so the round leaves along the crosshair's line.
                    p = NormalCamera->screenToWorldPoint(
                        Vec3(cams.screenWidth() * 0.5f, cams.screenHeight() * 0.5f, 0));
                } else if (!warnedNoCamera_) {
                    warnedNoCamera_ = true;
                    logWarning("WEAPON: Gun on '" + gameObject()->path() +
                               "': no NormalCamera; bullets start at the rifle");
                }
                Quat rot = viewRotation();
                GameObject* b = world().instantiate(*Bullets, p, rot);
                bullet = b;
                isStart_ = true;
                if (GameObject* sm = world().findWithTag("sm"))
                    if (auto* ps = sm->getComponent<ParticleSystem>()) ps->play();
                // Offset and scatter are angles off the view's line in its own axes, so the round
                // goes where the crosshair points at any frame rate (they were once world-axis
                // terms set against the frame time: a rifle with scatter shot 3 degrees low-left).
                Random& r = world().random();
                // Called once per axis, so sideways and vertical scatter are independent. With
                // Spread 50 and no Offset the result lies within 0.05 per unit of forward travel,
                // about 2.9 degrees or 5 units at a distance of 100. A Spread of 0 draws no random
                // number.
                auto draw = [&] { return Spread > 0 ? r.range(-float(Spread), float(Spread)) : 0.0f; };
                const float right = (Offset.x + draw()) * 0.001f, up = (Offset.y + draw()) * 0.001f;
                Vec3 dir = rot * Vec3(right, up, 1.0f);
                b->setRotation(Quat::lookRotation(dir.normalized()));
                world().destroy(b, LifeTimeBullet);
                HuntBoard::ammo -= 1;
                // Campaign shots alert the animals after 0.5 through animal(). Other modes up to
                // Versus in the enum's order alert them at once, and modes after it not at all, so
                // reordering the enum changes this.
                if (modes::isCampaign(modes::of(carry::currentMode)))
                    invoke("animal", 0.5);
                else if (modes::of(carry::currentMode) <= Mode::Versus) {
                    Attack_AI::isAlert = true;
                    Animal_Controller::isAlert = true;
                }
            }
        }
        // Re-arms the bolt step, which ejects one case per cycle and then sets this flag.
        boltout_ = false;
        if (anim_) {
            anim_->stop();
            anim_->play(ShootPose);
        }
        timefire_ = cooldowntime_ = now();
        // A semi-automatic chambers its next round here: Clip 5 becomes 4, AmmoIn stays 1 and no
        // bolt step follows.
        if (SemiAuto) {
            ejectShell();
            if (Clip >= 1) {
                Clip -= 1;
                AmmoIn = 1;
            } else {
                gunState_ = GunState::ReloadStart;
            }
        } else {
            // A bolt rifle only empties its chamber here. With Clip 3, firing leaves AmmoIn 0 and
            // Clip 3; after the cooldown the bolt step takes Clip to 2 and AmmoIn back to 1.
            gunState_ = GunState::Cooldown;
            AmmoIn -= 1;
        }
    }
    // Comes last so that it overrides the cooldown: with an empty magazine there is nothing to
    // bolt, and the rifle goes straight to reloading.
    if (Clip <= 0) gunState_ = GunState::ReloadStart;
}

// The remembered scope state, tempZoom, follows this toggle only in campaign modes.
void Gun::Zoom() {
    Zooming = !Zooming;
    if (modes::isCampaign(modes::of(carry::currentMode))) tempZoom = Zooming;
}
void Gun::TrueZoom() { tempZoom = Zooming = true; }
// The slider decides: any value above 0 raises the scope, while 0 or a missing slider lowers it.
void Gun::ZoomFromHand() { Zooming = tempZoom = (zoomDelt && zoomDelt->value() > 0); }
void Gun::ZoomToggle() {
    tempZoom = Zooming = true;
    // With three steps, successive calls go from index 0 to 1, then 2, then lower the scope and
    // return to 0. The cast to int matters for an empty list, where the unsigned size minus one
    // would wrap to a huge number instead of giving -1.
    if (IndexZoom < int(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}
// Any value of 0 or less counts as a step down, which is why ZoomStep() returns early on 0. The
// index stays within the list.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus <= 0 && IndexZoom > 0) {
        IndexZoom -= 1;
        show(scope, false);
    } else if (plus > 0 && IndexZoom < int(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
        show(scope, true);
    }
}
void Gun::ZoomStep(int notches) {
    if (!Active || notches == 0) return;
    if (!zoomDelt) {
        // Without a slider the notches become single steps, of which only the sign counts; 16 caps
        // the loop for a wild wheel value.
        for (int n = 0; n < std::abs(notches) && n < 16; ++n) ZoomDelta(notches);
        return;
    }
    Slider& s = *zoomDelt;
    int lo = int(std::ceil(s.minValue()));
    int hi = int(std::floor(s.maxValue()));
    if (!ZoomFOVLists.empty()) hi = std::min(hi, int(ZoomFOVLists.size()) - 1); // the whole part of the value is the index
    // std::clamp needs its lower bound not to exceed the upper, which a short list or a narrow
    // slider range could otherwise break.
    hi = std::max(hi, lo);
    // From between two steps, the first notch lands on the next whole step that way.
    float v = s.value();
    // From 1.4, one notch up starts at 1 and lands on 2, and one notch down starts at 2 and lands
    // on 1. Limiting the notches to 64 keeps the sum from overflowing.
    int from = notches > 0 ? int(std::floor(v)) : int(std::ceil(v));
    int to = std::clamp(from + std::clamp(notches, -64, 64), lo, hi);
    if (float(to) != v) s.setValue(float(to));
}
// The units are those of Shoot(), where 1 shifts the aim by a thousandth of the forward distance;
// the z part is ignored.
void Gun::OffsetAdjust(Vec3 adj) { Offset += Vec3(adj.x, adj.y, 0); }
// Accepted only in Ready, so a cycle under way isn't cut short. Rounds still in the magazine are
// dropped, not returned to AmmoPack, and the emptied chamber makes a bolt step follow the reload.
void Gun::Reload() {
    if (gunState_ != GunState::Ready) return;
    Clip = 0;
    AmmoIn = 0;
    gunState_ = GunState::ReloadStart;
}
void Gun::DisableReload() { isReloading = false; }
void Gun::animal() {
    Attack_AI::isAlert = true;
    Animal_Controller::isAlert = true;
}
void Gun::slowStart() { isStart_ = true; }

// Starts the slow-motion flight without firing: no ammunition is spent and the weapon's state is
// unchanged. Unlike in Shoot(), the target's path following is stopped on all levels.
void Gun::startcamm() {
    launchBulletTime();
    GameObject* target = world().findWithTag("Enemy");
    if (!target) return;
    if (bullet) bullet->lookAt(target->position());
    freezeTarget(target, true);
    if (GameObject* pivot = target->findChild("Prism/HUD Element Pivot"))
        if (auto* m = pivot->getComponent<NavMarker>()) m->setEnabled(false);
}

Text* Gun::zoomLabel() {
    if (!zoomDelt) return nullptr;
    // The label is looked up again only when the slider object changes. The slider is recorded
    // before the search, so a failed search isn't repeated each frame and callers simply get null.
    if (labelOf_.get() != zoomDelt.get()) {
        labelOf_ = zoomDelt.get();
        label_ = nullptr;
        GameObject* a = zoomDelt->gameObject()->child(2);
        GameObject* b = a ? a->child(0) : nullptr;
        GameObject* c = b ? b->child(0) : nullptr;
        if (c) label_ = c->getComponent<Text>();
    }
    return label_.get();
}

void Gun::update() {
    HuntBoard* gm = HuntBoard::live();
    // A broken countdown (a text missing from the scene) must not stop the weapon cycle.
    if (isstarttt && gm) world().guarded("gameManager.starttextshotR", gm, [gm] { gm->starttextshotR(); });

    // The scope's visibility follows Zooming each frame, so raising or lowering it elsewhere only
    // takes setting that flag.
    show(scope, Zooming);
    // The search by name is made once, whether or not it finds anything, to avoid scanning the
    // scene each frame.
    if (!navLooked_) {
        navLooked_ = true;
        if (GameObject* ep = world().find("ExamplePlayer")) nav_ = ep->getComponent<NavSystem>();
    }
    if (nav_) nav_->offscreenBorder = Zooming ? 0.95f : 0.08f;

    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);

    // Without an animation component the cycle still runs (a rifle stuck in its cooldown
    // after one shot would be useless); only the clip steps are skipped.
    if (Active) {
        ClipPlayer* an = anim_.get();
        auto has = [an](const std::string& c) { return an && an->hasClip(c); };
        auto fade = [an](const std::string& c, float t) {
            if (an) an->crossFade(c, t, true);
        };
        if (addMuzzle_ && bullet)
            if (auto* b = bullet->getComponent<AS_Bullet>()) b->MuzzleVelocity += 25;
        // At most one state is handled per frame, so a change made in one case takes effect on the
        // next.
        switch (gunState_) {
        case GunState::Ready:
            if (AmmoIn < 1) {
                if (Clip < 1) {
                    gunState_ = GunState::ReloadStart;
                } else {
                    fade(BoltPose, 0.5f);
                    gunState_ = GunState::Bolt;
                    if (FPSmotor && Zooming) {
                        FPSmotor->CameraForceRotation(Vec3(0, 0, 20));
                        FPSmotor->Stun(0.2f);
                    }
                    playOnce(audiosource_, SoundBoltStart);
                    // The round leaves the magazine as the bolt starts and reaches AmmoIn only
                    // when it ends; in between neither counter holds it.
                    Clip -= 1;
                }
            }
            break;
        case GunState::Cooldown:
            if (now() >= cooldowntime_ + CooldownTime) gunState_ = GunState::Ready;
            break;
        case GunState::Bolt: {
            if (an) an->play(BoltPose);
            float t = an ? an->normalizedTime(BoltPose) : 1.0f;
            // BoltTime is a fraction of the clip's length. Without an animation component t is 1,
            // so a BoltTime below 1 ejects the case and chambers the round in the same frame.
            if (t > BoltTime && Shell && ShellSpawn && !boltout_) {
                ejectShell();
                boltout_ = true;
                if (Zooming && FPSmotor) {
                    FPSmotor->CameraForceRotation(Vec3(0, 0, -5));
                    FPSmotor->Stun(0.1f);
                }
            }
            // A rifle without a bolt clip chambers at once rather than hanging in the bolt state.
            if (t > 0.9f || !has(BoltPose)) {
                AmmoIn = 1;
                gunState_ = GunState::Ready;
                fade(IdlePose, 0.3f);
                playOnce(audiosource_, SoundBoltEnd);
            }
            break;
        }
        case GunState::ReloadStart:
            // An empty rifle with no spare ammunition alternates between Ready and this state, so
            // the reload begins by itself once AmmoPack is filled.
            if (!has(ReloadPose) || (AmmoPack < 1 && !InfinityAmmo)) {
                gunState_ = GunState::Ready;
            } else {
                isReloading = true;
                cancelInvoke("DisableReload");
                invoke("DisableReload", 0.6);
                fade(ReloadPose, 0.5f);
                gunState_ = GunState::Reload;
                // Saves the scope state from before the reload, because the next line raises the
                // scope regardless.
                tempZoom = Zooming;
                Zooming = true;
                playOnce(audiosource_, SoundReloadStart);
            }
            break;
        case GunState::Reload:
            // Besides covering a missing clip, this check guarantees that the animation component
            // exists for the direct calls below.
            if (!has(ReloadPose)) {
                gunState_ = GunState::Ready;
                break;
            }
            isReloading = true;
            // One pending clear is enough: it is pushed back while the reload frames run.
            cancelInvoke("DisableReload");
            invoke("DisableReload", 0.6);
            if (!an->isPlaying(ReloadPose)) fade(ReloadPose, 0.5f);
            // The magazine fills at 80% of the clip, not at its end. With ClipSize 5 and AmmoPack
            // 3, Clip becomes 3 and AmmoPack 0. AmmoIn isn't touched, so an empty chamber leads to
            // a bolt step next.
            if (an->normalizedTime(ReloadPose) > 0.8f) {
                gunState_ = GunState::Ready;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else {
                    int take = std::min(ClipSize, AmmoPack);
                    AmmoPack -= take;
                    Clip = take;
                }
                if (Clip >= 1) {
                    fade(IdlePose, 0.3f);
                    playOnce(audiosource_, SoundReloadEnd);
                }
            }
            break;
        default:
            gunState_ = GunState::Ready;
        }
    }

    if (FPSmotor) {
        // The zoomed sensitivity is computed further down, so a change of zoom step reaches the
        // mouse one frame later.
        float s = Zooming ? MouseSensitiveZoom_ : MouseSensitive;
        FPSmotor->sensitivityXMult = s;
        FPSmotor->sensitivityYMult = s;
        FPSmotor->Noise = Zooming;
    }

    float v = zoomDelt ? zoomDelt->value() : 0.0f;
    int i = int(v); // truncated toward zero
    if (NormalCamera) {
        float f = NormalCamera->fieldOfView();
        if (Zooming && !ZoomFOVLists.empty()) {
            i = std::clamp(i, 0, int(ZoomFOVLists.size()) - 1); // a slider reaching past the list uses its last step
            float target = ZoomFOVLists[size_t(i)];
            // Sensitivity shrinks with the field of view, so aiming stays controllable at high
            // zoom: with MouseSensitive 5 and a view of 10 degrees it is 0.8.
            MouseSensitiveZoom_ = MouseSensitive * 0.16f / 10.0f * target;
            // Closes a tenth of the remaining gap each frame: from 60 towards 20 the view goes to
            // 56, then 52.4.
            NormalCamera->setFieldOfView(f + (target - f) / 10.0f);
        } else if (!Zooming) {
            NormalCamera->setFieldOfView(f + (fovTemp - f) / 10.0f);
        }
    }
    if (Text* l = zoomLabel()) {
        // The scope's step: up through the button with the slider at rest, it is the first.
        const std::string n = fmt::number(double(v), "F0");
        std::string s = !Zooming ? "ZOOM OFF" : "ZOOM x" + (n == "0" ? std::string("1") : n);
        if (l->text != s) l->text = s;
    }
    // Sound slows with game time but not below half pitch: a time scale of 0.1 still gives 0.5.
    if (audiosource_) audiosource_->pitch = std::max(float(world().time().scale()), 0.5f);
}

void Gun::fixedUpdate() {
    isZooming = Zooming;
    if (!FPSmotor || !Active) return;
    FPSController& m = *FPSmotor;
    // Half the movement speed, capped at 10, selects the sway: a speed above 4 gives the strong
    // one, 2 to 4 the mild one. Below 2 the frequency is 0, which leaves a constant lift of 0.015.
    float s = std::clamp((m.motor ? m.motor->velocity().length() : 0.0f) * 0.5f, 0.0f, 10.0f);
    float freq = 0, amp = 0.05f;
    if (s > 2) {
        freq = 1.4f;
        amp = 0.2f;
    } else if (s >= 1) {
        freq = 1;
        amp = 0.1f;
    }
    float t = float(now());
    float step = float(world().time().fixedDeltaTime);
    // The vertical swing runs at twice the sideways rate. At the strongest setting it reaches 0.06
    // up and down and 0.04 to each side.
    Vec3 target = positionTemp_ + Vec3(amp * std::sin(freq * t * 5) * 0.2f, amp * std::cos(freq * t * 10) * 0.3f, 0);
    GameObject* o = gameObject();
    // Moves a share of the gap per step, 8% with a fixed step of 0.02; the clamp prevents
    // overshooting on long steps.
    o->setLocalPosition(lerp(o->localPosition(), target, std::clamp(4 * step, 0.0f, 1.0f)));
    Vec3 rt = rotationTemp_.eulerAngles();
    // Adds the controller's rotation offset to the resting angles and rolls the rifle 7 degrees
    // per unit of sideways direction.
    Quat want = Quat::euler(rt.x + m.rotationDif.x, rt.y + m.rotationDif.y, rt.z + 7 * m.direction.x);
    o->setLocalRotation(slerp(o->localRotation(), want, std::clamp(3 * step, 0.0f, 1.0f)));
}

// This crosshair is for unscoped aiming only, so it is left out while Zooming.
void Gun::onGui() {
    if (!Active || !NormalCamera || !NormalCamera->enabled() || Zooming || CrosshairImg.empty()) return;
    auto& cams = world().module<Cameras>();
    // The texture size is not known headless; crosshair images are drawn at 64 pixels.
    const float px = 64;
    // Shifts by half the image to centre it: on a 1920 by 1080 screen the corner lies at 928, 508.
    Rect r{cams.screenWidth() * 0.5f - px * 0.5f, cams.screenHeight() * 0.5f - px * 0.5f, px, px};
    world().module<Gui>().drawTexture(r, CrosshairImg, Color{1, 1, 1, 0.8f});
}

// The names given to invoke() and cancelInvoke() in this class also appear here as ops, so keep
// both spellings alike when renaming. The three properties expose private state and are given no
// setter.
void Gun::bind(Registry& r) {
    r.type<Gun>("Gun")
        .instanceField("ins", &Gun::ins)
        .staticField("isReloading", &Gun::isReloading)
        .staticField("isZooming", &Gun::isZooming)
        .staticField("valuezoom", &Gun::valuezoom)
        .field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("BulletSlowMotion", &Gun::BulletSlowMotion)
        .field("BulletSlowMotion2", &Gun::BulletSlowMotion2)
        .field("BulletSlowMotion3", &Gun::BulletSlowMotion3)
        .field("BulletSlowMotion4", &Gun::BulletSlowMotion4)
        .field("BulletSlowMotion5", &Gun::BulletSlowMotion5)
        .field("BulletSlowMotion6", &Gun::BulletSlowMotion6)
        .field("BulletSlowMotion7", &Gun::BulletSlowMotion7)
        .field("FirePosition", &Gun::FirePosition)
        .field("LifeTimeBullet", &Gun::LifeTimeBullet)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("tempZoom", &Gun::tempZoom)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Offset", &Gun::Offset)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("CrosshairImg", &Gun::CrosshairImg)
        .field("CrosshairZoom", &Gun::CrosshairZoom)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("BulletNum", &Gun::BulletNum)
        .field("Spread", &Gun::Spread)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("AmmoPackMax", &Gun::AmmoPackMax)
        .field("fovTemp", &Gun::fovTemp)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("scope", &Gun::scope)
        .field("bullet", &Gun::bullet)
        .field("FPSmotor", &Gun::FPSmotor)
        .field("FPS", &Gun::FPS)
        .field("zoomDelt", &Gun::zoomDelt)
        .field("isstarttt", &Gun::isstarttt)
        .field("isrunagain", &Gun::isrunagain)
        .field("isstartca", &Gun::isstartca)
        .property<int>(
            "gunState", [](const Gun& g) { return int(g.gunState_); }, nullptr)
        .property<bool>(
            "boltout", [](const Gun& g) { return g.boltout_; }, nullptr)
        .property<float>(
            "MouseSensitiveZoom", [](const Gun& g) { return g.MouseSensitiveZoom_; }, nullptr)
        .op("SetActive", &Gun::SetActive)
        .op("Shoot", &Gun::Shoot)
        .op("Zoom", &Gun::Zoom)
        .op("TrueZoom", &Gun::TrueZoom)
        .op("ZoomFromHand", &Gun::ZoomFromHand)
        .op("ZoomToggle", &Gun::ZoomToggle)
        .op("ZoomDelta", &Gun::ZoomDelta)
        .op("ZoomStep", &Gun::ZoomStep)
        .op("OffsetAdjust", &Gun::OffsetAdjust)
        .op("Reload", &Gun::Reload)
        .op("DisableReload", &Gun::DisableReload)
        .op("animal", &Gun::animal)
        .op("slowStart", &Gun::slowStart)
        .op("startcamm", &Gun::startcamm)
        .op("Zoomone", &Gun::Zoomone);
}
