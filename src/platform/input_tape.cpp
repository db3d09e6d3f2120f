/*
 * Runs each loop frame according to one phase: drive() records it, feeds recorded ones in its
 * place, only redraws, or lets it run live. Scene loads are the turning points, where
 * sceneLoading() either rewinds the world to an armed record or starts a new recording in the same
 * `record_`. A recorded frame is built in order: clicks and aims first, then the input, then the
 * axes from inside the simulation. playFrame() repeats that order, and finish() undoes the muting
 * and the store's sandbox.
 */
#include "platform/input_tape.h"

#include <cstring>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace ws {

InputTape::InputTape(Engine& world) : world_(world) { world_.setFrameDriver(this); }

InputTape::~InputTape() {
    // Cleared only while this tape is still the driver, so one installed after it stays in place.
    if (world_.frameDriver() == this) world_.setFrameDriver(nullptr);
}

void InputTape::noteClick(const GameObject& button) {
    if (phase_ != Phase::Recording) return;
    if (record_.events.size() >= InputRecord::kMaxEvents) {
        record_.full = true;
        phase_ = Phase::Idle;
        logWarning("REPLAY: the record has no room for more clicks; it ends at frame " + std::to_string(framesRecorded()));
        return;
    }
    InputRecord::Event e;
    // The coming frame is not stored yet, so the count is its index: with frames 0 to 9 recorded
    // the click gets 10, and playFrame() presses it just before feeding frame 10.
    e.frame = uint32_t(record_.frames.size());
    e.kind = InputRecord::EventKind::Click;
    const std::string path = button.path();
    // The array starts zeroed and the copy stops one byte short of its end, so the path stays
    // NUL-terminated at any length.
    std::strncpy(e.path, path.c_str(), InputRecord::kPathLength - 1);
    record_.events.push_back(e);
}

void InputTape::noteAim(Vec3 p) {
    if (phase_ != Phase::Recording) return;
    if (record_.events.size() >= InputRecord::kMaxEvents) {
        record_.full = true;
        phase_ = Phase::Idle;
        return;
    }
    InputRecord::Event e;
    e.frame = uint32_t(record_.frames.size());
    e.kind = InputRecord::EventKind::Aim;
    e.point[0] = p.x;
    e.point[1] = p.y;
    e.point[2] = p.z;
    record_.events.push_back(e);
}

bool InputTape::play(size_t frames, size_t fastUntil, std::string& why) {
    if (record_.start.scene < 0) {
        why = "nothing has been recorded yet";
        return false;
    }
    // Keeps playFrame()'s index into the frames in range. Zero frames is accepted: the first
    // driven frame then finishes the replay and runs live.
    if (frames > record_.frames.size()) {
        why = "the record holds " + std::to_string(record_.frames.size()) + " frames, not " + std::to_string(frames);
        return false;
    }
    if (phase_ == Phase::Recording) phase_ = Phase::Idle;
    playFrames_ = frames;
    fastUntil_ = fastUntil;
    played_ = 0;
    nextEvent_ = 0;
    holdLeft_ = 0;
    phase_ = Phase::Armed;
    return true;
}

bool InputTape::play(InputRecord record, size_t frames, size_t fastUntil, std::string& why) {
    record_ = std::move(record);
    return play(frames, fastUntil, why);
}

// Works only between fed frames of a running replay; a call while armed or already holding changes
// nothing.
void InputTape::hold(double seconds) {
    if (phase_ == Phase::Playing && seconds > 0) {
        holdLeft_ = seconds;
        phase_ = Phase::Holding;
    }
}

void InputTape::stop() {
    if (replaying()) finish();
}

// Both undo steps are conditional because stop() may come while the replay is only armed, before
// anything was muted or sandboxed.
void InputTape::finish() {
    if (muted_) {
        world_.module<Audio>().setMasterVolume(volumeBefore_);
        muted_ = false;
    }
    if (world_.store().sandboxed()) world_.store().leaveSandbox();
    phase_ = Phase::Idle;
    logInfo("REPLAY: played " + std::to_string(played_) + " recorded frames; the live input takes over");
}

// An armed tape meeting its scene restores the start and returns early, which keeps the record
// from being emptied below. Any other load falls through and becomes a new recording over the old
// one.
void InputTape::sceneLoading(int index) {
    if (phase_ == Phase::Armed) {
        if (index != record_.start.scene) {
            logWarning("REPLAY: scene " + std::to_string(index) + " loaded instead of the recorded " +
                       std::to_string(record_.start.scene) + "; the replay is dropped");
            phase_ = Phase::Idle;
        } else {
            // Back to where the recorded scene began: everything its outcome hangs on.
            const InputRecord::Start& s = record_.start;
            world_.random().restore(s.random);
            Engine::Clock c = s.clock;
            // The holds from outside stay the live ones; each fed frame takes the recorded.
            c.time.pauseHolds = (c.time.pauseHolds & ~InputRecord::kOutsideHolds) |
                                (world_.time().pauseHolds & InputRecord::kOutsideHolds);
            world_.rewindClock(c);
            world_.module<Input>().restore(s.input);
            world_.store().enterSandbox(s.store);
            phase_ = Phase::Playing;
            logInfo("REPLAY: scene " + std::to_string(index) + " replays " + std::to_string(playFrames_) + " recorded frames");
            return;
        }
    }
    // Done before the new start is taken, so the stored values below are read after the sandbox is
    // left.
    if (replaying()) finish(); // a load in the middle of a replay ends it
    if (!roomMade_) {
        record_.reserveRoom();
        roomMade_ = true;
    }
    record_.clear();
    Input& in = world_.module<Input>();
    if (!in.recordable()) {
        phase_ = Phase::Idle;
        return;
    }
    record_.start.scene = index;
    record_.start.random = world_.random().state();
    record_.start.clock = world_.clock();
    record_.start.input = in.snapshot();
    record_.start.store = world_.store().values();
    phase_ = Phase::Recording;
}

// Called before the frame is simulated. The axes stored here are provisional: servicesBegun()
// overwrites them once the services have run.
void InputTape::recordFrame(double realDt) {
    if (record_.frames.size() >= InputRecord::kMaxFrames) {
        record_.full = true;
        phase_ = Phase::Idle;
        logInfo("REPLAY: the record is full at " + std::to_string(record_.frames.size()) + " frames; recording stops");
        return;
    }
    InputRecord::Frame f;
    f.realDt = realDt;
    f.holds = uint8_t(world_.time().pauseHolds & InputRecord::kOutsideHolds);
    const size_t first = record_.keys.size();
    // Cannot wrap below zero, since keys are appended only after the check against this room.
    const size_t room = InputRecord::kMaxKeys - first;
    Input::FedKey keys[16];
    const size_t n = world_.module<Input>().captureFed(f.fed, keys, std::size(keys));
    // Checked before anything is appended, so a frame whose keys do not fit leaves no partial
    // entry behind.
    if (n > std::size(keys) || n > room) {
        record_.full = true;
        phase_ = Phase::Idle;
        logInfo("REPLAY: the record has no room for the keys held at frame " + std::to_string(record_.frames.size()) +
                "; recording stops");
        return;
    }
    // Each frame owns a slice of the shared key list: frames with 2, 0 and 3 keys start at 0, 2
    // and 2.
    f.keyFirst = uint32_t(first);
    f.keyCount = uint16_t(n);
    for (size_t i = 0; i < n; ++i) record_.keys.push_back(keys[i]);
    record_.frames.push_back(f);
}

void InputTape::playFrame(bool present) {
    const InputRecord::Frame& f = record_.frames[played_];
    // Events were noted in frame order, so one cursor is enough. With events at 5, 5 and 9, frame
    // 5 runs the first two and leaves the third waiting.
    while (nextEvent_ < record_.events.size() && record_.events[nextEvent_].frame <= played_) {
        const InputRecord::Event& e = record_.events[nextEvent_++];
        if (e.frame != played_) continue;
        if (e.kind == InputRecord::EventKind::Aim) {
            std::string why;
            if (!world_.module<Cameras>().aim({e.point[0], e.point[1], e.point[2]}, why))
                logWarning("REPLAY: a recorded aim at frame " + std::to_string(e.frame) + " failed: " + why);
        } else {
            GameObject* o = world_.findAny(e.path);
            Button* b = o ? o->getComponent<Button>() : nullptr;
            if (b && b->isActiveAndEnabled()) b->press();
            else logWarning("REPLAY: the recorded click on '" + std::string(e.path) + "' at frame " + std::to_string(e.frame) +
                            " finds no button there");
        }
    }
    world_.module<Input>().applyFed(f.fed, record_.keys.data() + f.keyFirst, f.keyCount);
    // Counted before the simulation, so framesPlayed() includes the running frame and
    // servicesBegun() finds it at `played_ - 1`.
    ++played_;
    // The frame runs under the holds from outside that it ran under in the hunt (a focus the
    // window lost then, a video then), not under today's; what their holders change during it
    // is kept for them.
    Time& t = world_.time();
    constexpr unsigned outside = InputRecord::kOutsideHolds;
    const unsigned live = t.pauseHolds & outside;
    t.pauseHolds = (t.pauseHolds & ~outside) | f.holds;
    playingFrame_ = true;
    world_.simulateFrame(f.realDt, present);
    playingFrame_ = false;
    // Say focus is held live and advert was held in the record: the frame runs under advert alone.
    // If a screen hold is set during it, focus and screen remain afterwards; the recorded advert
    // hold does not leak out.
    const unsigned after = t.pauseHolds & outside;
    const unsigned held = after & ~unsigned(f.holds), released = unsigned(f.holds) & ~after;
    t.pauseHolds = (t.pauseHolds & ~outside) | ((live | held) & ~released);
}

// The frame flags keep live and load frames from touching the record's axes. The empty check
// matters when a load inside a recorded frame clears the list while the flag is still set.
void InputTape::servicesBegun(Engine& world) {
    // The axes are read live: what counts is what they hold once every service had its say
    // (the autoplayer's hand goes on them there, after the window has zeroed them).
    if (phase_ == Phase::Recording && !record_.frames.empty() && recordingFrame_)
        world.module<Input>().captureAxes(record_.frames.back().fed.axes);
    else if (phase_ == Phase::Playing && played_ > 0 && playingFrame_)
        world.module<Input>().applyAxes(record_.frames[played_ - 1].fed.axes);
}

void InputTape::drive(Engine& world, double realDt) {
    switch (phase_) {
    case Phase::Recording:
        recordFrame(realDt);
        // Recording may just have stopped for lack of room; the frame still runs, but its axes
        // must not overwrite those of the last stored one.
        recordingFrame_ = phase_ == Phase::Recording;
        world.simulateFrame(realDt);
        recordingFrame_ = false;
        return;
    case Phase::Holding:
        // Counts real time: a hold of 0.05 s at 0.02 s a frame redraws three times, and the fourth
        // loop frame feeds again.
        holdLeft_ -= realDt;
        if (holdLeft_ <= 0) phase_ = Phase::Playing;
        world.presentOnly();
        return;
    case Phase::Playing: {
        // Away from the window the replay waits, as the hunt would (the window gives the
        // focus back between frames).
        if (world.time().pauseHolds & kPauseByFocus) {
            world.presentOnly();
            return;
        }
        const bool fast = played_ < fastUntil_;
        // Acts only on a change of speed. Reading the volume on every fast frame would save the
        // muted 0 as the one to restore.
        if (fast != muted_) {
            Audio& a = world_.module<Audio>();
            if (fast) volumeBefore_ = a.masterVolume();
            a.setMasterVolume(fast ? 0 : volumeBefore_);
            muted_ = fast;
        }
        const int n = fast ? kFastFrames : 1;
        // The phase is tested again each round because a fed frame can load a scene, which ends
        // the replay.
        for (int i = 0; i < n && phase_ == Phase::Playing; ++i) {
            // Reached when the record ends inside a fast batch, or holds no frames to play; the
            // loop frame is then completed live with its own duration.
            if (played_ >= playFrames_) {
                finish();
                world.simulateFrame(realDt);
                return;
            }
            // Only the last frame of a batch is presented. With `fastUntil_` at 20 the batches are
            // 8, 8 and 4 frames, presenting frames 7, 15 and 19.
            const bool last = i == n - 1 || played_ + 1 >= fastUntil_;
            playFrame(last);
            if (played_ >= fastUntil_ && fast) break;
        }
        if (phase_ == Phase::Playing && played_ >= playFrames_) finish();
        return;
    }
    case Phase::Idle:
    case Phase::Armed:
        world.simulateFrame(realDt);
        return;
    }
}

} // namespace ws
