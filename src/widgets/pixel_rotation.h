// Pixel-art sprite rotation: a sprite's pixels are turned by a whole-degree angle with
// nearest-pixel sampling (no blending, so the art stays crisp), and every rotated sprite is
// kept by angle and source so each pair is computed once.
//
// The pieces:
// - Texture2D and Sprite: pictures on the CPU (RGBA, rows from the bottom) and a rectangle of
//   one with a pivot and a scale.
// - PixelSprites: the world's sprites by name. Each one is also a run-time texture of the
//   Gui (drawn without smoothing when its filter is Point). Sprites come from
//   textures/pixel/<name>.json under the asset folder, from textures the Gui already knows,
//   or from code (add).
// - SpriteRenderer: draws its object's sprite at the object's screen position, through the
//   main camera, in immediate mode.
// - PixelRotation: on an object with a SpriteRenderer, shows the renderer's sprite turned by
//   `Angle`. Other scripts set Angle (the 2D aiming figure).
// - Internal::Rotation: the pixel work.
//
// A pixel-art file:
//   { "rows": ["..kk..", ".kRRk.", "kRRRRk"],      top row first, one character per pixel
//     "palette": {".": [0, 0, 0, 0], "k": [20, 20, 20, 255], "R": [200, 30, 30, 255]},
//     "pivot": [3, 0],                              pixels from the bottom-left (default: centre)
//     "pixelsPerUnit": 16,                          (default 100)
//     "filter": "Point" }                           Point | Bilinear | Trilinear (default Point)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace ws {
class Animator;
}

namespace PixelArtRotation {

/// How a texture is sampled when drawn: Point keeps hard pixel edges.
enum class FilterMode { Point, Bilinear, Trilinear };
const std::vector<std::string>& enumNames(FilterMode);

/// A 2D point, pixels.
struct Point2 {
    float x = 0, y = 0;
    bool operator==(const Point2&) const = default;
};

/// An RGBA picture on the CPU. Pixels are row-major from the bottom row: index x + y * width.
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<ws::Color32> pixels;
    FilterMode filterMode = FilterMode::Bilinear;

    /// Has a size above 0 and exactly width x height pixels.
    bool readable() const;
    /// Pixel (x, y) from the bottom-left; transparent black outside.
    ws::Color32 at(int x, int y) const;
};

/// A rectangle of a texture with a pivot and a scale.
struct Sprite {
    /// The sprite's name (the cache key's second part): "rifle".
    std::string name;
    /// The name of the Gui texture that shows it ("rifle", or "90_rifle" once rotated).
    std::string textureName;
    std::shared_ptr<const Texture2D> texture;
    /// Rectangle in the texture, pixels from its bottom-left (the whole texture usually).
    ws::Rect rect;
    /// Pivot in pixels from the rectangle's bottom-left (typical: its centre).
    Point2 pivot;
    /// Pixels per world unit (typical 16 for pixel art, 100 by default).
    float pixelsPerUnit = 100;

    /// The pivot as fractions of the rectangle (0.5, 0.5 at the centre).
    Point2 pivotFraction() const;
};

namespace Internal {

/// Does the pixel work of one rotation. Keeps the last request's fields between calls.
class Rotation {
public:
    /// Turns `source` by `angle` whole degrees counter-clockwise about `pivot` (pixels) and
    /// returns the result as a new sprite named like the source, with `pixelsPerUnit` and
    /// `filterMode`. `allowResize` gives the result 2 x the source's larger side on both axes
    /// so no corner is cut off. Null, with an "SPRITE: " error, when the source has no
    /// readable pixels or the result would be unreasonably large.
    std::shared_ptr<Sprite> RotateTexture(const Texture2D& source, Point2 pivot, FilterMode filterMode,
                                          int pixelsPerUnit, int angle, bool allowResize);
    /// Fills `_newArray` for the angle `phi` in radians from `_oldArray`.
    void RotateSquare(float phi);
    /// Builds the sprite of `pix` (`_width` x `_height`), pivot at the source pivot's fractions.
    std::shared_ptr<Sprite> ApplyRotation(const std::vector<ws::Color32>& pix);

    /// Size of the last result, pixels.
    int width() const { return _width; }
    int height() const { return _height; }
    /// Pixels of the last result.
    const std::vector<ws::Color32>& result() const { return _newArray; }

    /// Largest result accepted, pixels in all (a 4096 x 4096 picture).
    static constexpr int64_t kMaxResultPixels = int64_t(4096) * 4096;

private:
    std::shared_ptr<Texture2D> _newTexture;
    std::vector<ws::Color32> _newArray;
    std::vector<ws::Color32> _oldArray;
    int _width = 0, _height = 0;
    int _oldWidth = 0, _oldHeight = 0;
    Point2 _pivot;
    int _pixelsPerUnit = 0;
    FilterMode _filterMode = FilterMode::Point;
};

} // namespace Internal

/// The world's sprites by name (Engine::module<PixelSprites>()).
class PixelSprites {
public:
    explicit PixelSprites(ws::Engine& world);

    /// The sprite named `name`: already known, else read from textures/pixel/<name>.json,
    /// else made from the Gui texture of that name. Null (logged once per name) when none.
    std::shared_ptr<const Sprite> find(std::string_view name);
    /// Adds (or replaces) a sprite and defines its Gui texture. Refused, with an "SPRITE: "
    /// error, when its texture is missing or unreadable or its rectangle lies outside it.
    bool add(std::shared_ptr<const Sprite> sprite);
    /// A sprite over the whole of `texture`, pivot at the centre; null when it is unreadable.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<const Texture2D> texture, float pixelsPerUnit = 100);
    /// Reads a pixel-art file (see the header comment); null with the reason in `why`.
    static std::shared_ptr<Sprite> parse(std::string_view name, const std::string& text, std::string& why);
    /// Known sprites.
    size_t size() const { return sprites_.size(); }
    /// Goes up with every add, so holders of a name know to look again.
    uint64_t version() const { return version_; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    ws::Engine& world_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>, NameHash, std::equal_to<>> sprites_;
    std::unordered_map<std::string, bool, NameHash, std::equal_to<>> missing_;
    uint64_t version_ = 0;
};

/// Draws a sprite at its object: the sprite's pivot at the object's screen position through
/// the main camera, one sprite pixel = 1 / pixelsPerUnit world units (times the object's
/// scale). Hidden while disabled, off screen or behind the camera.
class SpriteRenderer : public ws::Behaviour {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& o) : Behaviour(o), sprite(o.sprite), color(o.color) {}

    /// The sprite's name (PixelSprites); animation events change it through "SetSprite".
    std::string sprite;
    /// Tint, straight alpha.
    ws::Color color;

    /// The sprite named by `sprite` (the source picture), or null.
    std::shared_ptr<const Sprite> source();
    /// What is drawn: the sprite set by setShown (a rotated picture), else the source.
    std::shared_ptr<const Sprite> shown();
    /// Shows another picture in place of the source (null: the source again).
    void setShown(std::shared_ptr<const Sprite> s) { shown_ = std::move(s); }
    /// Screen rectangle drawn this frame (pixels), false when nothing is drawn.
    bool screenRect(ws::Rect& out);

    /// Operation "SetSprite".
    void SetSprite(std::string name) { sprite = std::move(name); }

    void onGui() override;

    static void bind(ws::Registry& r);

private:
    std::string resolvedName_;
    uint64_t resolvedVersion_ = 0;
    std::shared_ptr<const Sprite> resolved_;
    std::shared_ptr<const Sprite> shown_;
};

/// Shows its SpriteRenderer's sprite turned by `Angle`. The source is the renderer's sprite
/// of the frame while an enabled Animator on the object drives it, else the sprite it had
/// when this behaviour was created.
class PixelRotation : public ws::Behaviour {
public:
    PixelRotation() = default;
    /// Copies the designer fields; a copy starts with an empty cache.
    PixelRotation(const PixelRotation& o)
        : Behaviour(o), Angle(o.Angle), Filter(o.Filter), PixelsPerUnit(o.PixelsPerUnit), AllowResize(o.AllowResize) {}

    /// Whole degrees, counter-clockwise; normalised to 0..359 on every use (-90 becomes 270).
    int Angle = 0;
    /// Filter of the rotated textures.
    FilterMode Filter = FilterMode::Point;
    /// Pixels per world unit of the rotated sprites (typical 16); 0 or less keeps the source's.
    int PixelsPerUnit = 0;
    /// Gives the rotated picture room so that no corner is cut off.
    bool AllowResize = false;

    void awake() override;
    void update() override;
    void lateUpdate() override;

    /// Frame tick parts: drop the cache when Filter or PixelsPerUnit changed; see whether an
    /// animator drives the sprite.
    void CheckFilter();
    void CheckAnimator();
    /// Late tick: normalises Angle and shows the rotated sprite, computing it on first use.
    void Rotate();
    /// Empties the cache.
    void ResetDictionary();

    /// Cache key: the angle, "_", then the sprite's name ("90_gun").
    static void makeKey(int angle, std::string_view spriteName, std::string& out);
    /// Rotated sprites kept.
    size_t cacheSize() const { return _possibleRotations.size(); }
    /// The cached sprite for a key, or null.
    std::shared_ptr<const Sprite> cached(std::string_view key) const;
    /// The key of the last frame ("" before the first, or after Filter or PixelsPerUnit changed).
    const std::string& currentKey() const { return _currentKey; }

    static void bind(ws::Registry& r);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const Sprite>, NameHash, std::equal_to<>> _possibleRotations;
    ws::Ref<SpriteRenderer> _renderer;
    ws::Ref<ws::Animator> _animator;
    Internal::Rotation _rotator;
    std::shared_ptr<const Sprite> _spriteToRotate;
    std::string _currentKey;
    FilterMode _oldFilter = FilterMode::Point;
    int _oldPixelsPerUnit = 0;
    std::shared_ptr<const Sprite> _originalSprite;
    std::shared_ptr<Texture2D> _currentTexture;
    bool _useAnimator = false;
    bool warnedNoRenderer_ = false;
    bool warnedNoSprite_ = false;
};

} // namespace PixelArtRotation

namespace ws::detail {
template <>
struct FieldTraits<PixelArtRotation::FilterMode> : NamedEnumTraits<PixelArtRotation::FilterMode> {};
} // namespace ws::detail
