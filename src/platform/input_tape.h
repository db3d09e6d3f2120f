// The world's input tape: records every scene from its load (input_record.h), and plays a
// record back in place of the live input, delta times included.
//
// Recording starts at each scene load that is not a replay's and costs no allocation per
// frame (its room is made at the first load). Playback is asked for with play(); it begins
// at the next load of the recorded scene: the clock, the random state, the input and the
// stored values go back to the record's start, the store is sandboxed (what the replay
// writes is dropped), and the recorded frames are fed: several per loop frame, without
// drawing or sound, up to `fastUntil`, then one per frame. hold() keeps the picture still for
// a while (nothing moves, so the outcome is untouched). After the last frame the live input
// takes over again and the store is the player's again.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine.h"
#include "platform/input_record.h"
#include "platform/math.h"

namespace ws {

class GameObject;

class InputTape : public FrameService, public FrameDriver {
public:
    enum class Phase { Idle, Recording, Armed, Playing, Holding };
    /// Fed frames a fast loop frame runs.
    static constexpr int kFastFrames = 8;

    explicit InputTape(Engine& world);
    ~InputTape() override;

    Phase phase() const { return phase_; }
    const InputRecord& record() const { return record_; }
    /// Frames recorded so far; inside a recorded frame, that frame counts.
    size_t framesRecorded() const { return record_.frames.size(); }
    /// Frames played so far in this playback (inside one, that frame counts).
    size_t framesPlayed() const { return played_; }
    bool replaying() const { return phase_ == Phase::Armed || phase_ == Phase::Playing || phase_ == Phase::Holding; }

    /// The console's direct acts, made before the coming frame: recorded while recording.
    void noteClick(const GameObject& button);
    void noteAim(Vec3 worldPoint);

    /// Plays the first `frames` frames of the record at the next load of its scene, fast up
    /// to frame `fastUntil`. False (and why) when there is no usable record.
    bool play(size_t frames, size_t fastUntil, std::string& why);
    /// Plays `record` instead of the one recorded here.
    bool play(InputRecord record, size_t frames, size_t fastUntil, std::string& why);
    /// Keeps the picture still for `seconds` of real time before the next fed frame.
    void hold(double seconds);
    /// Ends a playback at once; the live input and the player's store take over.
    void stop();

    // ---- engine hooks -------------------------------------------------------------------
    void drive(Engine& world, double realDt) override;
    void servicesBegun(Engine& world) override;
    void sceneLoading(int index) override;

private:
    void recordFrame(double realDt);
    void playFrame(bool present);
    void finish();

    Engine& world_;
    InputRecord record_;
    bool roomMade_ = false;
    Phase phase_ = Phase::Idle;
    size_t played_ = 0, playFrames_ = 0, fastUntil_ = 0;
    size_t nextEvent_ = 0;
    double holdLeft_ = 0;
    float volumeBefore_ = 1;
    bool muted_ = false;
    // Inside a frame the tape recorded / fed (not a load frame or a live one).
    bool recordingFrame_ = false, playingFrame_ = false;
};

} // namespace ws
