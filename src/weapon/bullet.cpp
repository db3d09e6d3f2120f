/*
 * Flies a bullet by sweeping rays along its path and turns what they strike into damage, score,
 * feedback and camera events. Awake picks the camera preset, start makes a first sweep from the
 * muzzle and looks ahead for a target, and each physics step then steers, sweeps and looks ahead
 * again. Sweeps collect new colliders, sort them by distance and pass them one at a time to
 * resolve, which deals with the receiver, the animal's DamageManager and the HuntBoard. Receivers
 * find their animal in awake and its damage keeper in start. The order within resolve matters, as
 * later steps read what earlier ones changed.
 */
#include "weapon/bullet.h"

#include <algorithm>
#include <cmath>

#include "animals/damage_manager.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/value.h"
#include "state/hunt_board.h"
#include "weapon/journal_hook.h"
#include "widgets/shot_feedback.h"

using namespace ws;

// Shared by all bullets, and spent by the first hit that reaches the score block in resolve.
bool AS_Bullet::isheadshot = false;
// Null means that nobody listens; resolve tests it before each call.
void (*AS_Bullet::onShotRecord)(const ShotRecord&) = nullptr;

// Head and arm tags decide at once, an arm counting as Leg. Any other part is judged by its box,
// whose local +z is taken as the front, and a part without a BoxCollider is Body.
rules::HitZone zoneOf(const RayHit& hit, GameObject& part, Vec3 dir) {
    const std::string& tag = part.tag();
    if (tag == "hit_head") return rules::HitZone::Head;
    if (tag == "hit_arm") return rules::HitZone::Leg;
    // The torso is one collider: a round whose path through it reaches the front third, where
    // heart and lungs sit, kills (from the side that is where it enters; from behind, a round
    // along the body gets there too).
    if (auto* box = part.getComponent<BoxCollider>()) {
        const Vec3 half = box->size() * 0.5f;
        const Vec3 p = part.inverseTransformPoint(hit.point) - box->center();
        // The difference of two transformed points drops the part's position and keeps its
        // rotation and scale, so d is one world unit of path expressed in the box's own space,
        // like p.
        const Vec3 d = part.inverseTransformPoint(hit.point + dir) - part.inverseTransformPoint(hit.point);
        // How far the path runs inside the box (slabs), from the entry point on.
        float tOut = 1e30f;
        for (int axis = 0; axis < 3; ++axis) {
            const float pa = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            const float da = axis == 0 ? d.x : axis == 1 ? d.y : d.z;
            const float ha = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
            // Each axis gives the distance at which the path leaves that pair of faces, and the
            // nearest one is where it leaves the box. An axis the path hardly moves along is
            // skipped, which avoids a division by almost zero.
            if (da > 1e-6f) tOut = std::min(tOut, (ha - pa) / da);
            else if (da < -1e-6f) tOut = std::min(tOut, (-ha - pa) / da);
        }
        // No usable axis means no direction; then the entry point alone decides.
        if (!(tOut < 1e29f)) tOut = 0;
        const float farZ = p.z + d.z * std::max(0.0f, tOut);
        // Depth changes evenly along the path, so the larger end is its foremost point. With
        // size.z 1.8 the limit is 0.3: a round from behind enters at -0.9, runs 1.8 and leaves at
        // 0.9, so Heart; one straight across at 0.1 stays at 0.1, so Body.
        if (std::max(p.z, farZ) > box->size().z / 6) return rules::HitZone::Heart;
    }
    return rules::HitZone::Body;
}

namespace {
// Needs a current engine: the pointer is dereferenced without a test.
Engine& world() { return *Engine::current(); }
void setText(const Ref<Text>& t, const char* s) {
    if (t) t->text = s;
}
bool inList(const std::vector<std::string>& l, const std::string& tag) {
    return std::find(l.begin(), l.end(), tag) != l.end();
}
// Triggers (the animals' contact volumes) neither stop nor score a bullet.
constexpr bool kTriggers = false;

// The zones are mapped by name, so the two enums need not share their order. The return after the
// switch covers a value outside the enum.
ShotFeedback::Zone feedbackZone(rules::HitZone z) {
    switch (z) {
    case rules::HitZone::Head: return ShotFeedback::Zone::Head;
    case rules::HitZone::Heart: return ShotFeedback::Zone::Heart;
    case rules::HitZone::Body: return ShotFeedback::Zone::Body;
    case rules::HitZone::Leg: return ShotFeedback::Zone::Leg;
    }
    return ShotFeedback::Zone::Body;
}
} // namespace

// The preset is handed out only while presetOwner_ still tests true. Ask here at each use instead
// of reading actionPreset_ directly, since the owner may go while the bullet flies.
BulletPresetHooks* AS_Bullet::preset() const { return presetOwner_ ? actionPreset_ : nullptr; }

void AS_Bullet::awake() {
    targetLocked_ = nullptr;
    // Taken before anything moves the bullet. Distances, the launch-cone test and the first sweep
    // all count from this point.
    initialPosition_ = gameObject()->position();
    if (auto* link = world().findModule<ActionCameraLink>()) {
        actionPreset_ = link->GetPresets();
        presetOwner_ = link->owner.get();
        // The launch is told in awake, before start can report a sighting or a hit, so the preset
        // hears the events in order.
        if (BulletPresetHooks* p = preset()) p->Shoot(gameObject());
    }
    if (auto* r = gameObject()->getComponent<ShapeRenderer>()) r->setEnabled(true);
    // Room for a usual number of hits, so that sweeps seldom allocate during flight.
    hits_.reserve(16);
    casts_.reserve(16);
}

// Settles point-blank hits before the bullet has moved. Only if that first sweep resolves nothing
// does it look for a target farther out, along an arc under gravity or along a straight line
// without it.
void AS_Bullet::start() {
    GameObject* o = gameObject();
    initialVelocity_ = o->forward() * MuzzleVelocity;
    initialDirection_ = o->forward();
    pointShoot_ = latestPosition_ = o->position();
    body_ = o->getComponent<RigidBody>();
    if (body_) {
        body_->setMass(1);
        body_->setDrag(0);
        body_->setAngularDrag(0);
    } else {
        logWarning("WEAPON: AS_Bullet on '" + o->path() + "': no RigidBody; the bullet sweeps but does not fly");
    }
    // The hit flags must be cleared before the sweep below, which sets firsthited_. From here on
    // fired_ lets tellMiss speak; a bullet removed before its start is not a miss.
    hited_ = firsthited_ = destroyed_ = false;
    fired_ = true;
    if (!sweep(true)) {
        if (body_ && body_->useGravity())
            ballisticLookAhead();
        else
            straightLookAhead();
    }
    world().destroy(o, LifeTime);
    if (body_) body_->setVelocity(initialVelocity_);
    // A bullet with zero muzzle velocity has no direction to look along and keeps its rotation.
    if (initialVelocity_.lengthSquared() > 0) o->setRotation(Quat::lookRotation(initialVelocity_.normalized()));
}

// Called both when a sweep spends the bullet and when the object goes away, so missTold_ keeps the
// second call silent. A bullet that runs out of LifeTime is reported through onDestroy.
void AS_Bullet::tellMiss() {
    // A round spent (or gone) having struck no animal was a miss; said once.
    if (!fired_ || struckAnimal_ || missTold_) return;
    missTold_ = true;
    if (ShotFeedback* fb = ShotFeedback::instance.get()) fb->showMiss();
}

void AS_Bullet::onDestroy() { tellMiss(); }

// Steering comes before the sweep, so the ray follows the direction the bullet now has.
// latestPosition_ is stored last, as update measures the movement from it.
void AS_Bullet::fixedUpdate() {
    GameObject* o = gameObject();
    if (body_) {
        if (targetLocked_ && Homing) {
            // The offset is kept in world axes: the bullet heads for the point first sighted,
            // carried along as the target moves but not as it turns.
            Vec3 to = targetLocked_->position() + targetLockedOffset_ - o->position();
            body_->setVelocity(to.normalized() * MuzzleVelocity);
        }
        Vec3 v = body_->velocity();
        if (v.lengthSquared() > 1e-12f) o->setRotation(Quat::lookRotation(v.normalized()));
    }
    // A spent bullet may live on for DestroyDuration; it goes on moving but strikes nothing more.
    if (!destroyed_) {
        sweep(false);
        // The sweep may have just set hited_, and after a hit in flight there is no target left to
        // announce.
        if (!hited_) runningLookAhead();
    }
    latestPosition_ = o->position();
}

void AS_Bullet::update() {
    // The distance covered since the last physics step sets the length of the next sweep. The
    // fallback keeps it above zero for a bullet that has not moved.
    runningmMagnitude_ = (gameObject()->position() - latestPosition_).length();
    if (runningmMagnitude_ <= 0) runningmMagnitude_ = 0.2f;
}

// Passes over listed tags and whatever carries the bullet's own tag.
bool AS_Bullet::passesTags(const Collider* c) const {
    const std::string& tag = c->gameObject()->tag();
    return !inList(IgnoreTag, tag) && tag != gameObject()->tag();
}

// Returns whether anything was resolved. Hits are gathered, filtered and sorted before any of them
// is acted on.
bool AS_Bullet::sweep(bool first) {
    GameObject* o = gameObject();
    Vec3 dir = first ? initialDirection_ : (body_ ? body_->velocity().normalized() : o->forward());
    if (dir.lengthSquared() < 1e-12f) dir = o->forward();
    float len = std::max(first ? FirstRaylength : runningmMagnitude_, 2.0f);
    // The first ray runs forward from the muzzle; later ones start behind the bullet and end at
    // it, covering the way just flown. A bullet at 50 that moved 6 is swept from 44 to 50; one
    // that moved 0.5 gets the minimum of 2, from 48 to 50.
    Vec3 origin = first ? initialPosition_ : o->position() - dir * len;

    Physics& ph = world().module<Physics>();
    ph.raycastAll(origin, dir, len, LayerMask(uint32_t(ignoreWalkThru)), kTriggers, hits_);
    casts_.clear();
    for (size_t i = 0; i < hits_.size(); ++i) {
        const RayHit& h = hits_[i];
        if (!h.collider) continue;
        // A hit 60 degrees or more off the launch line is behind the shooter's aim: ignored.
        if (!(dot((h.point - initialPosition_).normalized(), initialDirection_) > 0.5f)) continue;
        if (!passesTags(h.collider)) continue;
        bool seen = false;
        // Successive rays overlap, so a collider can turn up again. The list lasts for the
        // bullet's whole life, which lets each collider be struck once.
        for (const auto& r : hittedList_)
            if (r.get() == h.collider) {
                seen = true;
                break;
            }
        if (seen) continue;
        hittedList_.push_back(h.collider);
        casts_.push_back({int(i), (h.point - initialPosition_).length(), {}});
    }
    // Nearest to the muzzle first, whatever order the cast returned, so that HitCountMax is used
    // up by the things the bullet meets first.
    std::stable_sort(casts_.begin(), casts_.end(),
                     [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool any = false;
    for (const casthit& c : casts_) {
        if (hitcount_ >= HitCountMax) break;
        // The hit list is reused by nested casts of receivers; copy the record first.
        RayHit h = hits_[size_t(c.index)];
        resolve(h, dir, first);
        any = true;
    }
    // The destroyed flag is acted on after the loop, when every hit of this sweep has been
    // resolved. The miss is told first, then the preset, and the object goes after
    // DestroyDuration.
    if (any && destroyed_) {
        tellMiss();
        if (BulletPresetHooks* p = preset()) p->OnBulletDestroy();
        world().destroy(o, DestroyDuration);
    }
    return any;
}

// Applies one hit: push, score, preset, damage, feedback, record, effect and last the hit count. A
// launch hit sets firsthited_, which mutes the later sighting and hit events to the preset; a hit
// in flight sets hited_.
void AS_Bullet::resolve(const RayHit& hit, Vec3 dir, bool first) {
    (first ? firsthited_ : hited_) = true;
    // Any hit ends homing, or a piercing bullet would turn back to the point it has just struck.
    targetLocked_ = nullptr;
    Ref<Collider> col = hit.collider;
    Ref<GameObject> struck = hit.object;
    // Copied, because the tag is needed again at the very end, after calls that may change the
    // struck object.
    const std::string tag = struck ? struck->tag() : std::string();
    HuntBoard* gm = HuntBoard::live();

    if (hit.rigidbody) hit.rigidbody->addForce(dir * float(HitForce));
    // struck needs no test inside this branch: without an object the tag is empty and cannot
    // match.
    if (tag == "civillian") {
        // Its scream, when it carries one: the player hears what went wrong.
        if (auto* cry = struck->getComponent<AudioSource>()) cry->play();
        if (gm)
            gm->failLevel(HuntBoard::FailReason::CivilianShot);
        else
            logWarning("WEAPON: a civilian was shot with no hunting controller to fail the level");
    }

    AS_BulletHiter* receiver = struck ? struck->getComponent<AS_BulletHiter>() : nullptr;
    GameObject* effect = nullptr;
    if (!receiver) {
        if (ParticleHit) effect = world().instantiate(*ParticleHit, hit.point, struck ? struck->rotation() : Quat());
    } else {
        // A receiver's ParticleHit is not spawned here; it serves as the condition for the score
        // display.
        if (receiver->ParticleHit && gm) {
            if (gm->scorebonouspannel) gm->scorebonouspannel->setActive(true);
            // Despite its name, the flag opens the reward for every zone: head 100, body 70, arm
            // 20.
            if (isheadshot) {
                // Stays -1 when no tag below matches, which leaves the board's cash figures as
                // they were.
                int cash = -1;
                auto spawn = [&](const Ref<GameObject>& fx) {
                    if (fx) world().instantiate(*fx, hit.point, Quat());
                };
                // One zone line at a time: the three share a place beside the crosshair.
                auto zoneLine = [&](const Ref<Text>& on, const char* s) {
                    // Compares addresses, so the caller must pass the board's own field and not a
                    // copy of it; the two other lines are blanked.
                    for (const Ref<Text>* t : {&gm->isheadtexta, &gm->islungstext, &gm->isbodytext})
                        setText(*t, t == &on ? s : "");
                };
                if (tag == "hit_head") {
                    spawn(gm->ishead);
                    setText(gm->pointsonhit, "SCORE 99.99");
                    setText(gm->ACUU, "ACCURACY 100%");
                    zoneLine(gm->isheadtexta, "CASH +100");
                    cash = 100;
                } else if (tag == "hit_body") {
                    spawn(gm->islungs);
                    setText(gm->ACUU, "ACCURACY 70%");
                    setText(gm->pointsonhit, "SCORE 70.55");
                    zoneLine(gm->islungstext, "CASH +70");
                    cash = 70;
                } else if (tag == "hit_arm") {
                    spawn(gm->isbody);
                    setText(gm->ACUU, "ACCURACY 30%");
                    setText(gm->pointsonhit, "SCORE 20.25");
                    zoneLine(gm->isbodytext, "CASH +20");
                    cash = 20;
                }
                if (cash >= 0) {
                    // One field holds this hit's cash, the other the running sum: 100 and then 70
                    // leave 70 and 170.
                    gm->iscashint = cash;
                    gm->istotalcashint += gm->iscashint;
                }
            }
            // Cleared whether or not cash was paid, so a round going through several parts is
            // rewarded once at most.
            isheadshot = false;
            if (gm->totalTarget > 1)
                if (GameObject* e = world().findWithTag("Enemy")) {
                    if (auto* a = e->getComponent<AudioSource>()) a->play();
                    if (auto* rb = e->getComponent<RigidBody>()) rb->setKinematic(true);
                }
        }
        // Told only for receivers struck in flight; a hit at the launch has had no approach for a
        // camera to follow.
        if (BulletPresetHooks* p = preset(); p && !firsthited_) p->TargetHited(gameObject(), receiver, hit.point);
    }

    // The zone parts deal the rifle's damage, once per part a round strikes; the player reads
    // every hit on an animal and every kill.
    GameObject* animal = receiver ? animalOf(struck.get()) : nullptr;
    // The part's own keeper says it deals damage; the animal it is part of takes it (a part
    // copied with its animal may still name the keeper of the template it came from).
    DamageManager* keeper = receiver ? receiver->damageKeeper() : nullptr;
    // The animal's own manager is preferred and the part's keeper is the fallback. From here dm is
    // who gets recorded, while a non-null keeper means that this part deals damage. A part without
    // a keeper can thus yield a record with no TakeHit.
    DamageManager* dm = animal ? animal->getComponent<DamageManager>() : nullptr;
    if (!dm) dm = keeper;
    if (keeper) keeper = dm;
    // Read before TakeHit, as is hpBefore below. A kill is a change from above zero to zero or
    // less, so a later hit on a dead animal is not counted again.
    const bool wasAlive = dm && dm->hp > 0;
    ShotRecord rec;
    if (dm) {
        rec.animal = animal;
        rec.zone = zoneOf(hit, *struck, dir);
        rec.distance = (hit.point - initialPosition_).length();
        rec.point = hit.point;
        rec.muzzle = initialPosition_;
        rec.hpBefore = dm->hp;
        if (keeper) rec.outcome = keeper->TakeHit(rec.zone, rec.distance);
    }
    if (receiver) receiver->OnHit(hit, *this);
    // An animal's part has dealt its damage above; the message is for everything else.
    if (struck && !keeper) struck->sendMessageUpwards(DamageMethodName, Value(double(Damage)));
    if (ShotFeedback* fb = ShotFeedback::instance.get(); fb && dm) {
        // struckAnimal_ still describes the earlier hits here, so the zone is shown for the
        // round's first animal hit only, while a kill is shown whenever it happens.
        if (!struckAnimal_) fb->showHit(feedbackZone(rec.zone), rec.outcome.wounds);
        if (wasAlive && dm->hp <= 0) {
            // animal is set whenever dm is: both need a receiver, and animalOf returns at least
            // the part itself.
            const auto* label = animal->getComponent<SpeciesLabel>();
            if (label) fb->showKill(label->title);
            else logWarning("HUD: '" + animal->path() + "' has no SpeciesLabel; its kill shows no kill line");
        }
    }
    if (dm) {
        rec.kills = wasAlive && dm->hp <= 0;
        if (onShotRecord) onShotRecord(rec);
        if (onShotForReplay) onShotForReplay(rec);
        if (animal) journalHit(*animal, hit.point, ShotFeedback::word(feedbackZone(rec.zone)), !struckAnimal_, rec.kills);
    }
    // Set only now, since the feedback and the journal above must still see whether this was the
    // first hit. It also stops tellMiss from reporting a miss.
    if (dm) struckAnimal_ = true;
    // This message starts at the bullet's own object, unlike the damage message, which starts at
    // the struck one.
    if (!DoHitMethodName.empty()) gameObject()->sendMessageUpwards(DoHitMethodName, Value());

    // Exists only for things without a receiver. It is turned to face out of the surface, and a
    // sticky one is parented to the collider's object so that it moves along.
    if (effect) {
        effect->setRotation(Quat::lookRotation(hit.normal));
        if (ParticleSticky && col) effect->setParent(col->gameObject(), true);
        world().destroy(effect, 3);
    }

    // With HitCountMax 3 and DestroyWhenHit off, the third hit spends the bullet; an object with a
    // DestroyerTag does so at any count.
    hitcount_ += 1;
    if (DestroyWhenHit || hitcount_ >= HitCountMax)
        destroyed_ = true;
    else if (inList(DestroyerTag, tag))
        destroyed_ = true;
}

// Reports each receiver on the line, not just the nearest, and locks no target, so homing has
// nothing to steer by after this variant.
void AS_Bullet::straightLookAhead() {
    BulletPresetHooks* p = preset();
    if (!p || firsthited_) return; // nobody to tell
    GameObject* o = gameObject();
    world().module<Physics>().raycastAll(o->position(), o->forward(), DetectorLength, kAllLayers, kTriggers, hits_);
    for (size_t i = 0; i < hits_.size(); ++i) {
        RayHit h = hits_[i];
        if (!h.collider || !passesTags(h.collider)) continue;
        if (auto* rcv = h.object->getComponent<AS_BulletHiter>()) p->FirstDetected(o, rcv, h.point);
    }
}

// Follows the coming arc in steps of about one unit and stops at the first receiver. It runs
// without a preset too, because the lock it sets is what homing steers by.
void AS_Bullet::ballisticLookAhead() {
    Physics& ph = world().module<Physics>();
    Vec3 g = body_ && body_->useGravity() ? ph.gravity() : Vec3{};
    int steps = int(DetectorLength);
    float speed = initialVelocity_.length();
    if (!(speed > 0)) return;
    // The time to cover one unit at launch speed: at 200 units per second dt is 0.005, and a
    // DetectorLength of 100 looks half a second ahead. The test above keeps zero speed out of this
    // division.
    float dt = 1.0f / speed;
    Vec3 p = initialPosition_, v = initialVelocity_;
    for (int s = 0; s < steps; ++s) {
        // Position is advanced with the old velocity before v is updated; for constant gravity
        // this gives the exact arc at each step.
        Vec3 next = p + v * dt + g * (0.5f * dt * dt);
        v += g * dt;
        Vec3 d = (next - p).normalized();
        if (d.lengthSquared() > 0) {
            ph.raycastAll(p, d, 1.0f, kAllLayers, kTriggers, hits_);
            for (const RayHit& h : hits_) {
                if (!h.object) continue;
                if (auto* rcv = h.object->getComponent<AS_BulletHiter>()) {
                    targetLocked_ = h.object;
                    // Remembers where on the object the arc met it, so homing aims at that spot
                    // and not at the object's origin.
                    targetLockedOffset_ = h.point - h.object->position();
                    if (BulletPresetHooks* pr = preset(); pr && !firsthited_)
                        pr->FirstDetected(gameObject(), rcv, h.point);
                    return;
                }
            }
        }
        p = next;
    }
}

// Announces the first receiver close ahead, once in the bullet's life; targetdetected_ ends both
// the loop and later calls.
void AS_Bullet::runningLookAhead() {
    BulletPresetHooks* p = preset();
    if (!p || firsthited_ || targetdetected_) return; // it could only tell a preset
    GameObject* o = gameObject();
    world().module<Physics>().raycastAll(o->position(), o->forward(), RunningRaylength, kAllLayers, kTriggers, hits_);
    for (size_t i = 0; i < hits_.size() && !targetdetected_; ++i) {
        RayHit h = hits_[i];
        if (!h.collider || !passesTags(h.collider)) continue;
        if (auto* rcv = h.object->getComponent<AS_BulletHiter>()) {
            p->TargetDetected(o, rcv, h.point);
            // Steering ends when the target is this near, and the bullet keeps the velocity it
            // has.
            targetLocked_ = nullptr;
            targetdetected_ = true;
        }
    }
}

// ---- receivers ----------------------------------------------------------------------------

GameObject* animalOf(GameObject* part) {
    // Climbs to the nearest ancestor that has a DamageManager, the part itself included. If there
    // is none, the topmost parent stands for the animal; a null part gives null.
    GameObject* top = part;
    for (GameObject* o = part; o; o = o->parent()) {
        if (o->getComponent<DamageManager>()) return o;
        top = o;
    }
    return top;
}

void AS_BulletHiter::awake() {
    // A root set up in the scene is kept; the search only fills an empty one.
    if (!RootObject) RootObject = animalOf(gameObject());
}

void AS_BulletHiter::OnHit(const RayHit& hit, AS_Bullet& bullet) {
    if (!DecayFX) return;
    // Tilts the effect a little downwards: a level forward of (0, 0, 1) becomes (0, -0.2, 1),
    // about 11 degrees below level.
    Vec3 d = bullet.gameObject()->forward() - Vec3::up() * 0.2f;
    GameObject* fx = world().instantiate(*DecayFX, hit.point, Quat::lookRotation(d.normalized()));
    // The animals keep their wound effect as an idle child: the copy is made to burst here.
    if (auto* ps = fx->getComponent<ParticleSystem>()) ps->emit(24);
    world().destroy(fx, DecayDuration);
}

namespace {
// Must run after awake has filled RootObject, hence its use from start. A keeper already set is
// kept, and a missing one is only logged: the part can still be struck.
void fillDamageKeeper(AS_BulletHiter& h, Ref<DamageManager>& dm) {
    if (!dm && h.RootObject) dm = h.RootObject->getComponent<DamageManager>();
    if (!dm)
        logWarning("WEAPON: " + std::string(h.typeName()) + " on '" + h.gameObject()->path() +
                   "': no DamageManager on its animal; hits deal no damage through it");
}
} // namespace

// What resolve asks to learn whether a part deals the rifle's damage; null sends the plain damage
// message instead.
DamageManager* Hit_Head::damageKeeper() const { return damageManage.get(); }
DamageManager* Hit_Body::damageKeeper() const { return damageManage.get(); }

void Hit_Head::start() { fillDamageKeeper(*this, damageManage); }
void Hit_Head::OnHit(const RayHit& hit, AS_Bullet& bullet) { AS_BulletHiter::OnHit(hit, bullet); }
void Hit_Body::start() { fillDamageKeeper(*this, damageManage); }
void Hit_Body::OnHit(const RayHit& hit, AS_Bullet& bullet) { AS_BulletHiter::OnHit(hit, bullet); }
// Hides the bonus panel that resolve opens; bound below as an operation, so it can be called by
// name.
void Hit_Body::AAsa() {
    if (HuntBoard* gm = HuntBoard::live(); gm && gm->scorebonouspannel)
        gm->scorebonouspannel->setActive(false);
}

// The method names are bound as message fields, as their text names the message to send. destroyed
// and hitcount have no setter and can only be read.
void AS_Bullet::bind(Registry& r) {
    r.type<AS_Bullet>("AS_Bullet")
        .staticField("isheadshot", &AS_Bullet::isheadshot)
        .field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("ParticleSticky", &AS_Bullet::ParticleSticky)
        .field("Homing", &AS_Bullet::Homing)
        .field("Damage", &AS_Bullet::Damage)
        .messageField("DamageMethodName", &AS_Bullet::DamageMethodName)
        .messageField("DoHitMethodName", &AS_Bullet::DoHitMethodName)
        .field("MuzzleVelocity", &AS_Bullet::MuzzleVelocity)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("DestroyDuration", &AS_Bullet::DestroyDuration)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("RunningRaylength", &AS_Bullet::RunningRaylength)
        .field("FirstRaylength", &AS_Bullet::FirstRaylength)
        .field("DetectorLength", &AS_Bullet::DetectorLength)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("HitDistance", &AS_Bullet::HitDistance)
        .field("layer", &AS_Bullet::layer)
        .property<bool>(
            "destroyed", [](const AS_Bullet& b) { return b.destroyed_; }, nullptr)
        .property<int>(
            "hitcount", [](const AS_Bullet& b) { return b.hitcount_; }, nullptr);
}

void AS_BulletHiter::bind(Registry& r) {
    r.type<AS_BulletHiter>("AS_BulletHiter")
        .field("ParticleHit", &AS_BulletHiter::ParticleHit)
        .field("ParticleFlow", &AS_BulletHiter::ParticleFlow)
        .field("ParticleLifeTime", &AS_BulletHiter::ParticleLifeTime)
        .field("ParticleParticleFlowLifeTime", &AS_BulletHiter::ParticleParticleFlowLifeTime)
        .field("RootObject", &AS_BulletHiter::RootObject)
        .field("DecayFX", &AS_BulletHiter::DecayFX)
        .field("DecayDuration", &AS_BulletHiter::DecayDuration)
        .field("Sounds", &AS_BulletHiter::Sounds);
}
// The effect and root fields come with the inherited type, so only the part's own fields are
// listed here and for Hit_Body.
void Hit_Head::bind(Registry& r) {
    r.type<Hit_Head>("Hit_Head")
        .inherits<AS_BulletHiter>("AS_BulletHiter")
        .field("Suffix", &Hit_Head::Suffix)
        .field("DamageMult", &Hit_Head::DamageMult)
        .field("damageManage", &Hit_Head::damageManage)
        .field("layer", &Hit_Head::layer)
        .field("isonetime", &Hit_Head::isonetime);
}
void Hit_Body::bind(Registry& r) {
    r.type<Hit_Body>("Hit_Body")
        .inherits<AS_BulletHiter>("AS_BulletHiter")
        .field("Suffix", &Hit_Body::Suffix)
        .field("DamageMult", &Hit_Body::DamageMult)
        .field("damageManage", &Hit_Body::damageManage)
        .op("AAsa", &Hit_Body::AAsa);
}
void Hit_Normal::bind(Registry& r) { r.type<Hit_Normal>("Hit_Normal").inherits<AS_BulletHiter>("AS_BulletHiter"); }
