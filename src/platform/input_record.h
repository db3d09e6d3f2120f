// A recorded stretch of play: where a level started from (scene, random state, clock, input,
// stored values) and, frame by frame, the frame's real duration and the input the game read,
// with the console's direct acts (a button clicked, the view aimed). The simulation is
// deterministic, so feeding this back in place of the live input plays the same stretch again.
//
// The record's room is fixed when it is made (no allocation per frame while it records); a
// record that ran out of room says so (`full`) and keeps what fitted.
//
// Bytes: "WSREC", a version byte, the start, the frames, the keys, the events, a 64-bit check
// sum of everything before it. Reading refuses a record cut short, a wrong check sum, counts
// beyond the room and values that are not finite, with a message naming what and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/store.h"

namespace ws {

struct InputRecord {
    /// Ten minutes at 60 frames a second.
    static constexpr size_t kMaxFrames = 36000;
    /// Fed keys over all frames: a key held down is listed in every frame it is held.
    static constexpr size_t kMaxKeys = 4 * kMaxFrames;
    static constexpr size_t kMaxEvents = 512;
    static constexpr size_t kPathLength = 120;

    struct Frame {
        /// The loop's real frame time, seconds.
        double realDt = 0;
        Input::Fed fed;
        uint32_t keyFirst = 0;
        uint16_t keyCount = 0;
        /// The clock's holds from outside the scene (lost focus, an advert, a portrait
        /// screen; kOutsideHolds) in force as the frame ran: they stood its time still.
        uint8_t holds = 0;
    };
    /// The pause holds set by what a record does not replay: the window and the objects kept
    /// across loads.
    static constexpr unsigned kOutsideHolds = kPauseByFocus | kPauseByAdvert | kPauseByScreen;
    enum class EventKind : uint8_t { Click, Aim };
    /// A console act, made right before frame `frame` ran.
    struct Event {
        uint32_t frame = 0;
        EventKind kind = EventKind::Click;
        float point[3] = {};              ///< Aim: the world point
        char path[kPathLength] = {};      ///< Click: the object's path, NUL-terminated
    };
    struct Start {
        int scene = -1;
        Random::State random{{1, 0, 0, 0}};
        Engine::Clock clock;
        Input::Snapshot input;
        SettingsStore::Values store;
    };

    Start start;
    std::vector<Frame> frames;
    std::vector<Input::FedKey> keys;
    std::vector<Event> events;
    /// Some frame or event did not fit; the record ends at the last whole frame.
    bool full = false;

    /// Room for a whole record, made once.
    void reserveRoom();
    /// Empties it for a new start (the room stays).
    void clear();

    std::string serialize() const;
    /// The record in `bytes`, or nothing with `why` saying what is wrong and where.
    static std::optional<InputRecord> parse(std::string_view bytes, std::string& why);
};

} // namespace ws
