/*
 * Places copies of templates in a level, moves scenery and runs the versus mode's waiting and
 * result screens. The spawners check their designer-filled lists and references first, and log and
 * skip a copy they cannot make. TIMERANDOM runs one static countdown through two panels in turn,
 * waiting and then opponent found, before telling the controller to start the match. Randomscore
 * draws a winner's and a loser's score at start, keeps the result texts in step with them unless a
 * ghost is being faced, and chooses new pictures each time a result panel appears. Random choices
 * all come from the engine's shared generator.
 */
#include "hunt/spawners.h"

#include <algorithm>
#include <cmath>

#include "hunt/game_manager.h"
#include "hunt/versus_ghost_rival.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace ws;

namespace {

Engine& world() { return *Engine::current(); }

// An unassigned panel counts as not showing.
bool showing(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

/// One entry of a list, uniformly; `fallback` (logged) for an empty list.
float pickOne(const std::vector<float>& list, float fallback, const Component& who, const char* listName) {
    if (list.empty()) {
        logWarning(std::string("SPAWN: ") + who.describe() + " has no entries in " + listName + "; using " +
                   fmt::plain(double(fallback)));
        return fallback;
    }
    // The whole-number range includes both ends, hence size - 1: three entries draw 0, 1 or 2. An
    // empty list would ask for 0 to -1, so it has to leave above.
    return list[size_t(world().random().range(0, int(list.size()) - 1))];
}

} // namespace

// ---- SuperRandomSpawner -----------------------------------------------------------------

Ref<SuperRandomSpawner> SuperRandomSpawner::ins;

void SuperRandomSpawner::awake() { ins = this; }

void SuperRandomSpawner::onDestroy() {
    // A spawner that woke later may have taken the slot; its entry must survive this one's
    // removal.
    if (ins.get() == this) ins = nullptr;
}

// The 0 returned for a count below 1 is no valid index into an empty list, so SpawnRandom rules
// out empty lists before calling.
int SuperRandomSpawner::GetRandom(int count) { return count < 1 ? 0 : world().random().range(0, count - 1); }

Vec3 SuperRandomSpawner::GetRandomVector(Vec3 p) {
    Random& rnd = world().random();
    // Rejection keeps the points uniform inside the ball, not bunched at its centre.
    Vec3 d;
    // Points in the cube's corners are drawn again: (0.9, 0.9, 0) has squared length 1.62 and is
    // refused, while (0.5, 0.5, 0.5) has 0.75 and is kept, giving an offset of (1, 1, 1) at radius
    // 2. The ball fills about 52% of the cube, so two draws are usually enough.
    do {
        d = Vec3{rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)};
    } while (d.lengthSquared() > 1.0f);
    return p + d * radius;
}

void SuperRandomSpawner::SpawnRandom() {
    if (spawnees.empty() || spawnPoints.empty()) {
        logWarning("SPAWN: " + describe() + " needs templates and spawn points (has " +
                   std::to_string(spawnees.size()) + " and " + std::to_string(spawnPoints.size()) +
                   "); nothing spawned");
        return;
    }
    // Both indices are stored before the entries are checked, so the fields and the warning name
    // the pair that failed. An empty entry is not drawn again: that call spawns nothing.
    randomInt = GetRandom(int(spawnees.size()));
    randomIntTwo = GetRandom(int(spawnPoints.size()));
    const GameObject* t = spawnees[size_t(randomInt)].get();
    const GameObject* at = spawnPoints[size_t(randomIntTwo)].get();
    if (!t || !at) {
        logWarning("SPAWN: " + describe() + ": template " + std::to_string(randomInt) + " or spawn point " +
                   std::to_string(randomIntTwo) + " is empty; nothing spawned");
        return;
    }
    // Only the position is scattered; the copy takes the spawn point's rotation unchanged.
    randomVec = GetRandomVector(at->position());
    world().instantiate(*t, randomVec, at->rotation());
}

void SuperRandomSpawner::bind(Registry& r) {
    r.type<SuperRandomSpawner>("SuperRandomSpawner")
        .field("spawnees", &SuperRandomSpawner::spawnees)
        .field("spawnPoints", &SuperRandomSpawner::spawnPoints)
        .field("radius", &SuperRandomSpawner::radius)
        .instanceField("ins", &SuperRandomSpawner::ins)
        .field("randomInt", &SuperRandomSpawner::randomInt)
        .field("randomIntTwo", &SuperRandomSpawner::randomIntTwo)
        .field("randomVec", &SuperRandomSpawner::randomVec)
        .op("SpawnRandom", &SuperRandomSpawner::SpawnRandom)
        .op("GetRandom", &SuperRandomSpawner::GetRandom)
        .op("GetRandomVector", &SuperRandomSpawner::GetRandomVector);
}

// ---- TimedSpawn -------------------------------------------------------------------------

void TimedSpawn::start() {
    // A negative, infinite or NaN time becomes 0, so the first copy is not held back by bad data.
    double first = std::isfinite(spawnTime) && spawnTime > 0 ? spawnTime : 0;
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass as
    // a period.
    if (!std::isfinite(spawnDelay) || spawnDelay <= 0) {
        // A period of zero would copy without end inside one frame: one copy, then stop.
        logWarning("SPAWN: " + describe() + ": spawnDelay " + fmt::plain(double(spawnDelay)) +
                   " is not a period; one copy only");
        invoke("SpawnObject", first);
        return;
    }
    // With spawnTime 2 and spawnDelay 5 the copies come at 2, 7 and 12 s.
    invokeRepeating("SpawnObject", first, spawnDelay);
}

void TimedSpawn::SpawnObject() {
    if (spawnee) {
        GameObject* self = gameObject();
        world().instantiate(*spawnee, self->position(), self->rotation());
    } else {
        logWarning("SPAWN: " + describe() + " has no spawnee; nothing copied");
    }
    // Tested after the copy, so a flag set from the beginning still gives one copy. In a run with
    // copies at 2, 7 and 12 s, setting it at 8 s makes the one at 12 s the last.
    if (stopSpawning) cancelInvoke("SpawnObject");
}

void TimedSpawn::bind(Registry& r) {
    r.type<TimedSpawn>("TimedSpawn")
        .field("spawnee", &TimedSpawn::spawnee)
        .field("stopSpawning", &TimedSpawn::stopSpawning)
        .field("spawnTime", &TimedSpawn::spawnTime)
        .field("spawnDelay", &TimedSpawn::spawnDelay)
        .op("SpawnObject", &TimedSpawn::SpawnObject);
}

// ---- TEstinstieanieate ------------------------------------------------------------------

void TEstinstieanieate::start() {
    if (hazards.empty()) {
        logWarning("SPAWN: " + describe() + " has no hazards; nothing placed");
        return;
    }
    // Drawn once, so all five copies are of the same hazard.
    const GameObject* h = hazards[size_t(world().random().range(0, int(hazards.size()) - 1))].get();
    // The loop below writes indices 0 to 5 without growing the list, so a shorter one must be
    // turned away here. Entries past the sixth are left as they are.
    if (spawnPositions.size() < 6) {
        logWarning("SPAWN: " + describe() + ": spawnPositions has room for " + std::to_string(spawnPositions.size()) +
                   " of the six hazard positions; nothing placed");
        return;
    }
    const Vec3 six[6] = {posX, posY, posZ, posXa, posYa, posZa};
    // Filled before the hazard is checked: with an empty hazard the positions are still written,
    // though nothing is placed.
    for (size_t i = 0; i < 6; ++i) spawnPositions[i] = six[i];
    if (!h) {
        logWarning("SPAWN: " + describe() + ": the chosen hazard is empty; nothing placed");
        return;
    }
    // Starts at 1, so index 0 (posX) is recorded but gets no copy.
    for (size_t i = 1; i < 6; ++i) world().instantiate(*h, spawnPositions[i], Quat::identity());
}

void TEstinstieanieate::Spawn() {
    if (!StraightRoad) {
        logWarning("SPAWN: " + describe() + " has no StraightRoad; no road piece");
        return;
    }
    // The offset runs along the world's Z axis, whatever way the road or this object is turned.
    // The anchor is not moved; the growing offset does the work: with the anchor at z = 0 and the
    // default offset, the first piece lands at 1000 and the second at 2000.
    const Vec3 at = StraightRoad->position() + Vec3{0, 0, currentOffset};
    // The rotation is this object's, not the road piece's.
    world().instantiate(*StraightRoad, at, gameObject()->rotation());
    currentOffset += 1000;
    logInfo("Straight Road spawned.");
}

void TEstinstieanieate::bind(Registry& r) {
    r.type<TEstinstieanieate>("TEstinstieanieate")
        .field("StraightRoad", &TEstinstieanieate::StraightRoad)
        .field("spawnpoints", &TEstinstieanieate::spawnpoints)
        .field("StraightRoadButton", &TEstinstieanieate::StraightRoadButton)
        .field("RoadSpawnPoint", &TEstinstieanieate::RoadSpawnPoint)
        .field("currentOffset", &TEstinstieanieate::currentOffset)
        .field("prefab", &TEstinstieanieate::prefab)
        .field("posX", &TEstinstieanieate::posX)
        .field("posY", &TEstinstieanieate::posY)
        .field("posZ", &TEstinstieanieate::posZ)
        .field("posXa", &TEstinstieanieate::posXa)
        .field("posYa", &TEstinstieanieate::posYa)
        .field("posZa", &TEstinstieanieate::posZa)
        .field("hazards", &TEstinstieanieate::hazards)
        .field("spawnPositions", &TEstinstieanieate::spawnPositions)
        .op("Spawn", &TEstinstieanieate::Spawn);
}

// ---- spawner ----------------------------------------------------------------------------

void spawner::update() {
    // True for as long as the button is held, so the number of copies follows the frame rate: half
    // a second at 60 frames per second makes about 30.
    if (!world().module<Input>().getMouseButton(0)) return;
    if (!spawnee || !spawnPos) {
        // Without the flag a held button would log this every frame. Copying begins as soon as
        // both references are filled, even after the warning.
        if (!warned_) logWarning("SPAWN: " + describe() + " needs spawnee and spawnPos; nothing copied");
        warned_ = true;
        return;
    }
    world().instantiate(*spawnee, spawnPos->position(), spawnPos->rotation());
}

void spawner::bind(Registry& r) {
    r.type<spawner>("spawner").field("spawnPos", &spawner::spawnPos).field("spawnee", &spawner::spawnee);
}

// ---- carScript, movableScripts ----------------------------------------------------------

void carScript::update() {
    GameObject* o = gameObject();
    // Scaled by the frame time, so speed does not depend on frame rate: a 0.02 s frame moves it
    // 0.04 units. The direction is read anew each frame, so turning the object steers it.
    o->setPosition(o->position() + o->forward() * float(world().time().deltaTime) * 2.0f);
}

void carScript::bind(Registry& r) { r.type<carScript>("carScript"); }

void movableScripts::onTriggerEnter(Collider& other) {
    // The tag is read from the object that was touched, not from this one.
    if (!other.gameObject()->compareTag("Finish")) return;
    if (gameManager* gm = gameManager::instance.get()) gm->LevelComplete();
}

void movableScripts::bind(Registry& r) { r.type<movableScripts>("movableScripts").field("Player", &movableScripts::Player); }

// ---- TIMERANDOM -------------------------------------------------------------------------

float TIMERANDOM::timeLeft = 0;

// Without candidates the player still waits a moment for the "opponent".
static constexpr float kDefaultWait = 3;

// Overwrites the one countdown both panels share, so a draw while the opponent-found panel is
// counting would change that wait too.
void TIMERANDOM::draw() { timeLeft = pickOne(israndom, kDefaultWait, *this, "israndom"); }

void TIMERANDOM::start() { draw(); }

float TIMERANDOM::countdown() {
    // Stops once the value is below zero: 0.01 s left and a 0.02 s frame give -0.01, and later
    // calls leave it there. Callers therefore test for <= 0, and update can tell a used-up
    // countdown from a fresh one.
    if (timeLeft >= 0) {
        timeLeft -= float(world().time().deltaTime);
        if (startText) startText->text = fmt::number(double(timeLeft), "0");
    }
    return timeLeft;
}

void TIMERANDOM::update() {
    if (world().scenes().activeIndex() == 1) return;
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    // Read once, before any panel is switched, and compared with the previous frame to spot a new
    // showing. On the first showing the time drawn in start is still positive, say 4.5, so it is
    // kept rather than drawn again.
    const bool waiting = showing(gm->waitingpannel);
    // A rematch comes back to the waiting panel with the countdown used up: it waits anew
    // instead of finding the opponent on the spot.
    if (waiting && !waitingShown_ && timeLeft <= 0) draw();
    waitingShown_ = waiting;
    if (waiting && countdown() <= 0) {
        show(gm->foundoppnentpannel, true);
        show(gm->playerdetailecompleteandfail, true);
        show(gm->waitingpannel, false);
        // Cleared here as well, so that a waiting panel reopened before the next frame still
        // counts as a new showing.
        waitingShown_ = false;
        timeLeft = 5;
    }
    // A separate test, not an else: in the frame of the hand-over this panel is already up and
    // takes its first step, from 5 to 4.98 with a 0.02 s frame.
    if (showing(gm->foundoppnentpannel) && countdown() <= 0) {
        // The countdown is left at or below zero here, which is what makes the next waiting panel
        // draw a new time.
        gm->ButtonsArgs("rematchone");
        show(gm->foundoppnentpannel, false);
        show(gm->Player, true);
    }
}

void TIMERANDOM::bind(Registry& r) {
    r.type<TIMERANDOM>("TIMERANDOM")
        .staticField("timeLeft", &TIMERANDOM::timeLeft)
        .field("israndom", &TIMERANDOM::israndom)
        .field("startText", &TIMERANDOM::startText);
}

// ---- Randomscore ------------------------------------------------------------------------

float Randomscore::timeLeftscoreearncom = 0;
float Randomscore::timeLeftscoreearnfail = 0;

// The two scores are drawn independently and never compared, so the lists themselves must keep the
// winner's values above the loser's. An empty list gives 0.
void Randomscore::start() {
    timeLeftscoreearnfail = pickOne(israndomscorecomplectefail, 0, *this, "israndomscorecomplectefail");
    timeLeftscoreearncom = pickOne(israndomscorecomplecte, 0, *this, "israndomscorecomplecte");
}

void Randomscore::pickFor(bool on, std::vector<Ref<GameObject>>& first, std::vector<Ref<GameObject>>& second,
                          Pick& pick) {
    // One picture pair per showing of the panel: drawing a new one every frame would soon
    // show every picture at once.
    if (!on) {
        // Hiding the panel only re-arms the choice. The old pictures stay switched on beneath it
        // until the next showing replaces them.
        pick.shown = false;
        return;
    }
    if (pick.shown) return;
    // Set before choosing, so an empty list or entry is not tried again on every frame of the same
    // showing.
    pick.shown = true;
    auto choose = [](std::vector<Ref<GameObject>>& list, GameObject*& current) {
        // The old picture goes off before the new one comes on; if the same one is drawn again it
        // still ends up on.
        if (current) current->setActive(false);
        current = nullptr;
        if (list.empty()) return;
        current = list[size_t(world().random().range(0, int(list.size()) - 1))].get();
        if (current) current->setActive(true);
    };
    // Two separate draws: the pictures need not share an index, and the lists may differ in
    // length.
    choose(first, pick.a);
    choose(second, pick.b);
}

void Randomscore::update() {
    // The texts are formatted again only when a score changes (the console may set one), so
    // a frame costs no allocation.
    if (!formatted_ || timeLeftscoreearncom != winShown_ || timeLeftscoreearnfail != loseShown_) {
        winShown_ = timeLeftscoreearncom;
        loseShown_ = timeLeftscoreearnfail;
        winText_ = fmt::plain(double(winShown_));
        loseText_ = fmt::plain(double(loseShown_));
        // Needed for the first pass: a drawn score of 0 equals the initial winShown_ and
        // loseShown_, and without the flag the texts would stay empty.
        formatted_ = true;
    }
    auto put = [](const Ref<Text>& t, const std::string& s) {
        if (t && t->text != s) t->text = s;
    };
    // Against a ghost the panels show the two real scores (VersusGhostRival writes them).
    const auto* rival = gameObject()->getComponent<VersusGhostRival>();
    if (!rival || !rival->facing) {
        // The scores swap sides between the panels. With 300 for the winner and 200 for the loser,
        // the complete panel reads player 300, opponent 200, and the fail panel player 200,
        // opponent 300.
        put(levelcompleteplayer, winText_);
        put(levelfailopponent, winText_);
        put(levelcompleteopponent, loseText_);
        put(levelfailplayer, loseText_);
    }
    gameManager* gm = gameManager::instance.get();
    // The score texts are already written by now; only the picture choice needs the controller.
    if (!gm) return;
    // Each panel has its own Pick, so showing one does not re-arm or switch off the other's
    // pictures.
    pickFor(showing(gm->ismultiplayerlevelfail), israndomscorecomplectepicturesf, israndomscorecomplectefailpicturesf,
            fail_);
    pickFor(showing(gm->ismultiplayercomplete), israndomscorecomplectepictures, israndomscorecomplectefailpictures,
            complete_);
}

void Randomscore::bind(Registry& r) {
    r.type<Randomscore>("Randomscore")
        .field("levelcompleteplayer", &Randomscore::levelcompleteplayer)
        .field("levelcompleteopponent", &Randomscore::levelcompleteopponent)
        .field("levelfailplayer", &Randomscore::levelfailplayer)
        .field("levelfailopponent", &Randomscore::levelfailopponent)
        .staticField("timeLeftscoreearncom", &Randomscore::timeLeftscoreearncom)
        .staticField("timeLeftscoreearnfail", &Randomscore::timeLeftscoreearnfail)
        .field("israndomscorecomplecte", &Randomscore::israndomscorecomplecte)
        .field("israndomscorecomplectefail", &Randomscore::israndomscorecomplectefail)
        .field("israndomscorecomplectepictures", &Randomscore::israndomscorecomplectepictures)
        .field("israndomscorecomplectefailpictures", &Randomscore::israndomscorecomplectefailpictures)
        .field("israndomscorecomplectepicturesf", &Randomscore::israndomscorecomplectepicturesf)
        .field("israndomscorecomplectefailpicturesf", &Randomscore::israndomscorecomplectefailpicturesf);
}

// ---- randomAnimalsCavas -----------------------------------------------------------------

void randomAnimalsCavas::start() {
    GameObject* self = gameObject();
    const size_t n = self->childCount();
    if (n == 0) {
        logWarning("SPAWN: " + describe() + " has no children to choose from");
        return;
    }
    // Never past the children: a larger float would not even fit the index.
    const float top = std::isfinite(maxAnimals) && maxAnimals > 0 ? std::min(maxAnimals, float(n)) : 0;
    // With maxAnimals 3 and five children, a draw of 2.7 gives index 2. With maxAnimals 10 and
    // three children the top is 3, and a draw of exactly 3 is pulled back to 2 below. A zero,
    // negative or non-finite maxAnimals leaves the first child.
    size_t i = size_t(std::floor(world().random().range(0.0f, top)));
    // The draw may land one past the last child (or the count may exceed the children):
    // only existing children are chosen.
    if (i >= n) i = n - 1;
    // Only switches the chosen child on; its siblings keep their state, so they must be set up
    // switched off for a single one to show.
    self->child(i)->setActive(true);
}

void randomAnimalsCavas::bind(Registry& r) {
    r.type<randomAnimalsCavas>("randomAnimalsCavas").field("maxAnimals", &randomAnimalsCavas::maxAnimals);
}

// ---- DestroyAfterSomeTime ---------------------------------------------------------------

void DestroyAfterSomeTime::start() { invoke("DestroyFun", std::isfinite(Time) && Time > 0 ? Time : 0); }

// Sets the counter's "play" flag only while the display is showing; ADDNEWW::SHOWW clears it
// again.
void DestroyAfterSomeTime::DestroyFun() {
    gameManager* gm = gameManager::instance.get();
    if (gm && showing(gm->HUD))
        if (GameObject* cash = world().findWithTag("cash"))
            if (auto* a = cash->getComponent<Animator>()) a->setBool("play", true);
    // Outside the tests above, so the object goes even with no controller, display or counter. It
    // comes last because it removes this component's own object.
    world().destroy(gameObject());
}

void DestroyAfterSomeTime::bind(Registry& r) {
    r.type<DestroyAfterSomeTime>("DestroyAfterSomeTime")
        .field("Time", &DestroyAfterSomeTime::Time)
        .op("DestroyFun", &DestroyAfterSomeTime::DestroyFun);
}
