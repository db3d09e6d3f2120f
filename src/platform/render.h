// What the world looks like, and the renderer that draws it.
//
// An object shows a shape through a ShapeRenderer: a primitive (box, sphere, cylinder,
// cone, plane) of `size` metres in the object's own axes, moved by `center`, in one flat
// colour, lit by the sun and faded into the sky with distance. Every enabled
// TerrainCollider is drawn as its height field, tinted by height. An object has one
// ShapeRenderer (a second entry in a scene file sets the first one's fields), so compound
// shapes (a tree's trunk and crown) are child objects. Scene files write:
//   {"type": "ShapeRenderer", "shape": "Sphere", "size": [1, 1.2, 1], "color": [0.5, 0.3, 0.1, 1]}
// A "Mesh" shape draws a smooth mesh file of our own format (render/mesh_file.h) instead of a
// primitive, stretched by `size` as a unit primitive is; a file that is missing or bad draws
// a box of `size` in its place, with a "RENDER: " log line naming the file and the reason:
//   {"type": "ShapeRenderer", "shape": "Mesh", "mesh": "animals/stag_body", "size": [0.5, 0.9, 2.1]}
// A shape may name a material other than the lit default, with parameters as a
// ScreenEffect takes them (camera.h): "Explosion" draws a glowing shell coloured by the
// "_RampTex" texture, centred on "_SpherePos" (a vector, w 0) with radius "_Radius".
//   {"type": "ShapeRenderer", "shape": "Sphere", "material": "Explosion",
//    "floats": [{"name": "_Radius", "value": 3}], "textures": [{"name": "_RampTex", "texture": "explosion_ramp"}]}
// "Water" draws a still surface (a flat disc or box): its colour seen into, the sky mirrored
// at a slant and a slow ripple, drawn after the terrain.
//   {"type": "ShapeRenderer", "shape": "Cylinder", "size": [40, 0.1, 30], "color": [0.2, 0.36, 0.34, 1], "material": "Water"}
//
// The Renderer draws a world with the GL context of a Window (window.h) that is current on
// the calling thread: the cameras in depth order (sky gradient, shapes, terrain), at the 3D
// scale (render_scale.h) and stretched over the window, then the canvases (images, texts,
// rounded panels) over them at the window's own size. OpenGL itself stays behind this
// header; the game never sees it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace ws {

class Engine;

enum class ShapeKind { Box, Sphere, Cylinder, Cone, Plane, Mesh };
const std::vector<std::string>& enumNames(ShapeKind);
namespace detail {
template <> struct FieldTraits<ShapeKind> : NamedEnumTraits<ShapeKind> {};
} // namespace detail

/// A primitive shape drawn at its object. Disabled (or on an inactive object) it is not drawn.
class ShapeRenderer : public Behaviour, public MaterialParams {
public:
    ShapeRenderer() : MaterialParams("RENDER: ") {}
    ShapeRenderer(const ShapeRenderer&) = default;

    /// The primitive; Plane is a flat square in the object's x-z plane facing up; Mesh the
    /// file `mesh` names.
    ShapeKind shape = ShapeKind::Box;
    /// The mesh file of a Mesh shape, under assets/meshes/ without ".json" ("animals/stag_body").
    std::string mesh;
    /// Extent along the object's x, y, z in metres before the object's scale (typical 1, 1, 1).
    /// Negative or non-finite sizes are refused with a "RENDER: " log line when drawn.
    Vec3 size{1, 1, 1};
    /// Offset of the shape's centre in the object's own axes, metres (typical (0, 0.5, 0)).
    Vec3 center{0, 0, 0};
    /// Flat colour, straight alpha. An alpha below 1 (with no material) draws the shape
    /// see-through, in this colour alone, after the opaque world; 0 or less not at all.
    Color color{0.6f, 0.6f, 0.6f, 1};
    /// Material name: empty for the lit default, "Explosion", "Water". An unknown name draws the
    /// default with a "RENDER: " log line once.
    std::string material;
};

/// The scene's sky and air: the gradient behind everything and the fog shapes fade into with
/// distance. The first enabled Sky in the world counts; without one the renderer draws a clear
/// blue day (these defaults). Environments carry their own:
///   {"type": "Sky", "zenith": [0.45, 0.58, 0.75, 1], "horizon": [0.86, 0.9, 0.95, 1], "fogDensity": 0.005}
class Sky : public Behaviour {
public:
    /// Colour straight up.
    Color zenith{0.24f, 0.45f, 0.78f, 1};
    /// Colour at the horizon; also the colour of the fog.
    Color horizon{0.74f, 0.84f, 0.92f, 1};
    /// Colour below the horizon (where no terrain covers it).
    Color ground{0.46f, 0.50f, 0.44f, 1};
    /// Exponential fog per metre: 0.0035 hides half of a shape's colour at about 200 m; 0 for
    /// none. Negative or non-finite values draw without fog.
    float fogDensity = 0.0035f;
};

/// The colours a terrain is drawn in, on the terrain's object next to its TerrainCollider
/// (without one the ground is the green-to-dry-grass of these defaults). Each face takes
/// `low` on the lowest ground, easing to `high` at `highAt` of the height span; faces steeper
/// than about 50 degrees turn to `steep`; above `peakLine` of the span (0..1; above 1: none)
/// the ground turns to `peak` (snow) over `peakBlend` of the span. `variation` shades faces a
/// few percent lighter or darker, fixed per face, so a flat field does not read as plastic.
///   {"type": "TerrainPaint", "low": [0.86, 0.9, 0.95, 1], "high": [0.95, 0.97, 1, 1], "steep": [0.42, 0.42, 0.46, 1]}
class TerrainPaint : public Behaviour {
public:
    Color low{0.36f, 0.52f, 0.24f, 1};
    Color high{0.58f, 0.56f, 0.36f, 1};
    Color steep{0.50f, 0.47f, 0.42f, 1};
    Color peak{0.93f, 0.95f, 0.98f, 1};
    /// Share of the height span where `high` is reached, 0..1 (typical 0.7).
    float highAt = 0.714f;
    /// Share of the height span above which snow lies; 2 (above 1) for none.
    float peakLine = 2;
    /// Share of the span over which the snow fades in (typical 0.08).
    float peakBlend = 0.08f;
    /// Face-to-face brightness spread, 0..0.3 (typical 0.04).
    float variation = 0.04f;
};

/// A soft dark blob on the ground under the object: a contact shadow. `radius` is the
/// footprint's radius in metres before the object's scale (typical 0.5 for a rock, 2 for a
/// tree); the blob fades as the object rises above the ground and is gone at `fadeHeight`
/// metres. Objects with a BoxCollider that walk a path (PathFollower: the animals) get one
/// sized from the box without this component (at least 0.6 m).
///   {"type": "ContactShadow", "radius": 1.8}
class ContactShadow : public Behaviour {
public:
    float radius = 1;
    /// Darkness under the middle of the blob, 0..1 (typical 0.65).
    float strength = 0.65f;
    /// Height above the ground at which the blob is gone, metres (typical 3).
    float fadeHeight = 3;
};

/// Grass tufts on a terrain, on the terrain's object: scattered around the camera within
/// `radius` metres, thickest near it and thinning and shrinking to nothing at the edge. The
/// tufts are placed from the ground alone (the same tufts every time) and only once for a
/// camera that stays put.
///   {"type": "GrassField", "color": [0.3, 0.45, 0.2, 1], "density": 1.2, "radius": 50}
class GrassField : public Behaviour {
public:
    /// Blade colour at the root; tips are lighter.
    Color color{0.32f, 0.48f, 0.2f, 1};
    /// Tufts per square metre next to the camera, 0..4 (typical 1).
    float density = 1;
    /// Metres from the camera where the last tufts stand, 5..80 (typical 50).
    float radius = 50;
    /// Height of a full tuft, metres (typical 0.45).
    float height = 0.45f;
};

/// Counts of the last frame the renderer drew.
struct RenderStats {
    /// GL draw calls issued (typical a few hundred for a hunting scene).
    int drawCalls = 0;
    /// Triangles submitted.
    int64_t triangles = 0;
    /// Cameras drawn.
    int cameras = 0;
    /// Terrain and grass meshes built and uploaded (a scene that stays put builds none after
    /// its first frame, whatever its cameras see).
    int meshesBuilt = 0;
    /// Times the interface's vertices were sent to GL (none while the interface stays still).
    int interfaceUploads = 0;
};

/// The developer console's overlay: what the window's line editor shows.
struct ConsoleOverlay {
    bool open = false;
    /// The line being typed.
    std::string input;
    /// Earlier lines and their replies, oldest first (the window keeps the last 200).
    std::vector<std::string> lines;
};

/// Draws worlds into the current GL context. Made once per context; not copyable.
class Renderer {
public:
    /// A renderer for the GL context current on this thread (OpenGL 3.3 core or OpenGL ES
    /// 3.0). Null with the reason in `why` when the context cannot serve.
    static std::unique_ptr<Renderer> create(std::string& why);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of `world` into the default framebuffer of `width` x `height` pixels.
    void draw(Engine& world, int width, int height);
    /// Fixes the 3D scale (render_scale.h) at `scale`, 0 < scale <= 1 (anything else: 1),
    /// whatever the store says: shots and benchmarks.
    void setRenderScale(float scale);
    /// Follows the stored "RenderScale" choice again, read each frame (the default).
    void followStoredRenderScale();
    /// The 3D scale the last frame was drawn at (1 before the first).
    float renderScale() const;
    /// Draws the developer console over the frame when it is open (after draw).
    void drawConsole(const ConsoleOverlay& console, int width, int height);
    /// The pixels of the last frame, RGBA, rows from the top; false when the read failed.
    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    /// GL_RENDERER and GL_VERSION of the context ("llvmpipe (LLVM 15.0.6, 256 bits)").
    const std::string& glRenderer() const;
    const std::string& glVersion() const;
    const RenderStats& stats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Writes RGBA pixels (rows from the top) as a PNG file; false with the reason in `why`.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& why);

/// Registers ShapeRenderer.
void registerRenderTypes(Registry& r);

} // namespace ws
