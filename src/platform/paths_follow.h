// Waypoint paths and the component that moves objects along them.
//
// Paths are named. They come from two places:
//   - data files paths/*.json under the asset folder, read once per world:
//       { "paths": [ { "name": "river", "closed": false,
//                      "points": [[0, 0, 0], [10, 0, 5], [20, 0, 0]],
//                      "anchor": "Raft" } ] }          (optional: points are local to that
//                                                      scene object and move with it)
//     A file may also hold one path as the whole object; its name defaults to the file's.
//   - WaypointPath components in scenes: the path is the object's children in order (or its
//     own list of local points) and is named after the object unless `pathName` says
//     otherwise. It moves with its object.
// A scene path hides a data path of the same name while it is enabled.
//
// A PathFollower moves its object along a path at a constant speed in world units, turning
// to face the way it goes, and sends an operation to its object's components when it reaches
// the end of an open path. Because points are read in world space each frame, an object
// following a path anchored to something that moves is carried along with it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace ws {

class Registry;
class WaypointPath;
class PathRegistry;

/// A path as the follower sees it: points in world space, read when asked.
class PathView {
public:
    PathView() = default;
    bool valid() const { return count_ >= 2; }
    /// Number of waypoints. Typical 2..50.
    int count() const { return count_; }
    bool closed() const { return closed_; }
    /// Waypoint `i` in world space (i wraps around).
    Vec3 point(int i) const;
    /// Sum of the segment lengths in world units (closing segment included when closed).
    float length() const;

private:
    friend class PathRegistry;
    const std::vector<Vec3>* local_ = nullptr; // data points (anchor-local when anchored)
    const GameObject* anchor_ = nullptr;       // null: world space
    const WaypointPath* scene_ = nullptr;
    int count_ = 0;
    bool closed_ = false;
};

/// A named path made in a scene.
class WaypointPath : public Behaviour {
public:
    /// Name it is found by; empty: the object's name.
    std::string pathName;
    /// Local points of the object; empty: the object's children, in order, are the points.
    std::vector<Vec3> points;
    /// The last point joins the first.
    bool closed = false;

    /// The name it is registered under.
    const std::string& registeredName() const { return registered_; }
    int pointCount() const;
    Vec3 worldPoint(int i) const;

    WaypointPath() = default;
    WaypointPath(const WaypointPath& o) : Behaviour(o), pathName(o.pathName), points(o.points), closed(o.closed) {}
    void onEnable() override;
    void onDisable() override;
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

private:
    std::string registered_;
};

/// The world's named paths.
class PathRegistry {
public:
    explicit PathRegistry(Engine& world);
    PathRegistry(const PathRegistry&) = delete;
    PathRegistry& operator=(const PathRegistry&) = delete;

    /// The path of that name, or an invalid view when there is none (or it has fewer than
    /// two points).
    PathView find(std::string_view name);
    /// A usable path of that name exists now.
    bool has(std::string_view name);
    /// A path of that name was read or is in the scene, usable or not (its anchor may be missing).
    bool known(std::string_view name);
    /// Adds a data path (tests, tools); replaces one of the same name. `anchor` names a scene
    /// object the points are local to ("" for world space). False (with a log line) for
    /// fewer than two points or non-finite ones.
    bool add(const std::string& name, std::vector<Vec3> points, bool closed = false, std::string anchor = "");
    /// Names of every known path, sorted (messages, the console).
    std::vector<std::string> names();
    /// The data folder (<assets>/paths).
    const std::filesystem::path& folder() const { return folder_; }

    // WaypointPath components register themselves while enabled.
    void addScenePath(WaypointPath* p);
    void removeScenePath(WaypointPath* p);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct DataPath {
        std::vector<Vec3> points;
        bool closed = false;
        std::string anchorName;
        Ref<GameObject> anchor; // found on first use
        bool anchorMissing = false;
    };
    void loadFolder();
    void readFile(const std::filesystem::path& file);

    Engine& world_;
    std::filesystem::path folder_;
    bool loaded_ = false;
    std::unordered_map<std::string, DataPath, Hash, std::equal_to<>> data_;
    std::unordered_map<std::string, std::vector<WaypointPath*>, Hash, std::equal_to<>> scene_; // latest last
};

/// Moves its object along a named path.
class PathFollower : public Behaviour {
public:
    PathFollower() = default;
    /// Copies the designer fields only.
    PathFollower(const PathFollower& o);

    /// The path to follow (what follow() without a name and followOnStart use).
    std::string pathName;
    /// World units per second along the path. Typical 2..8.
    float speed = 5;
    /// Walk straight to the first point before following; otherwise start on it at once.
    bool moveToFirstPointFirst = false;
    /// Turn to face the way it moves.
    bool orientToPath = true;
    /// When turning, turn about the vertical axis only.
    bool keepUpright = true;
    /// Turn rate in degrees per second; 0 faces the new way at once. Typical 0 or 360.
    float turnSpeed = 0;
    /// Start following `pathName` on the first frame.
    bool followOnStart = false;
    /// Operation sent to the object's components at the end of an open path ("" for none),
    /// e.g. "OnPathEnd".
    std::string endMessage;

    /// Starts following the named path from its beginning; false (and a log line) when there
    /// is no such path.
    bool follow(std::string_view name);
    /// Follows `pathName`.
    bool follow();
    /// Stops where it is; follow() starts again from the beginning.
    void stop();
    /// Halts and goes on from the same place on resume().
    void pause();
    void resume();
    bool isFollowing() const { return following_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// Reached the end of an open path.
    bool finished() const { return finished_; }
    /// Index of the waypoint it moves away from (0 while walking to the first point).
    int segment() const { return segment_; }
    /// The path it follows now.
    const std::string& currentPath() const { return current_; }

    void start() override;
    void update() override;
    /// Registers the type and its designer fields (scene files use these names).
    static void bind(Registry& r);

private:
    void face(Vec3 direction, float dt);
    void finish();
    void opFollow(std::string name);

    std::string current_;
    bool following_ = false;
    bool paused_ = false;
    bool approaching_ = false; // walking to the first point
    bool finished_ = false;
    int segment_ = 0;
    float fraction_ = 0; // along the current segment, 0..1
    std::vector<std::string> warned_;
};

/// Registers WaypointPath and PathFollower.
void registerPathTypes(Registry& r);

} // namespace ws
