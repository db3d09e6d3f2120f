/*
 * Turns pixel-art sprites by whole degrees without blending colours and draws them through the
 * Gui. PixelSprites finds sprites by name in memory, in a JSON file or among the Gui's textures;
 * SpriteRenderer resolves its name there and draws the result; PixelRotation takes the renderer's
 * source sprite, rotates it and hands back the turned copy, cached by angle and name. Texture2D
 * rows run bottom to top and Gui rows top to bottom, so rows are flipped at each crossing. Failed
 * lookups and failed rotations are remembered too, so they are not retried every frame.
 */
#include "widgets/pixel_rotation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/data/json_util.h"
#include "platform/log.h"

using namespace ws;

namespace PixelArtRotation {

// The order matters: parse() looks a name up here and casts its index to FilterMode, so "Bilinear"
// becomes value 1.
const std::vector<std::string>& enumNames(FilterMode) {
    static const std::vector<std::string> names{"Point", "Bilinear", "Trilinear"};
    return names;
}

bool Texture2D::readable() const {
    // The sign checks come first because a negative size cast to size_t would become huge.
    // Multiplying as size_t keeps a large width times height from overflowing int.
    return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height);
}

Color32 Texture2D::at(int x, int y) const {
    // Reading outside the image, or from an unreadable one, gives transparent black, so callers
    // need no bounds check.
    if (!readable() || x < 0 || y < 0 || x >= width || y >= height) return Color32{0, 0, 0, 0};
    return pixels[size_t(x) + size_t(y) * size_t(width)];
}

Point2 Sprite::pivotFraction() const {
    // A pivot of 8 in a rectangle 32 wide gives 0.25. An empty side gives the middle, 0.5, and
    // avoids a division by zero.
    return {rect.width > 0 ? pivot.x / rect.width : 0.5f, rect.height > 0 ? pivot.y / rect.height : 0.5f};
}

namespace {

// Whether the sprite's rectangle is a whole, non-empty part of a readable texture.
bool rectInside(const Sprite& s, std::string& why) {
    if (!s.texture) {
        why = "it has no texture";
        return false;
    }
    const Texture2D& t = *s.texture;
    if (!t.readable()) {
        why = "its texture '" + t.name + "' has no readable pixels (" + std::to_string(t.width) + " x " +
              std::to_string(t.height) + ", " + std::to_string(t.pixels.size()) + " pixels)";
        return false;
    }
    const Rect& r = s.rect;
    // isFinite() is tested first because converting an infinite or NaN float to int is undefined.
    // Sizes are truncated as in Rotate(), which cuts out the same rectangle: a width of 0.5 counts
    // as empty, and in a texture 64 wide x 48 with width 16 fits while width 17 does not.
    if (!r.isFinite() || int(r.width) <= 0 || int(r.height) <= 0 || r.x < 0 || r.y < 0 ||
        int(r.x) + int(r.width) > t.width || int(r.y) + int(r.height) > t.height) {
        why = "its rectangle lies outside its " + std::to_string(t.width) + " x " + std::to_string(t.height) +
              " texture";
        return false;
    }
    return true;
}

// The Gui texture of a sprite: its own texture's pixels, rows from the top as images are
// stored; Point filtering draws without smoothing.
void defineGuiTexture(Engine& world, const Sprite& s) {
    // The texture is dereferenced unchecked: add() calls this after rectInside(), and Rotate()
    // after a successful rotation.
    const Texture2D& t = *s.texture;
    std::vector<uint8_t> rgba(size_t(t.width) * size_t(t.height) * 4);
    for (int y = 0; y < t.height; ++y) {
        // Output row y comes from row height - 1 - y: in an image 4 high, the Gui's row 0 is our
        // row 3.
        const Color32* in = t.pixels.data() + size_t(t.height - 1 - y) * size_t(t.width);
        uint8_t* out = rgba.data() + size_t(y) * size_t(t.width) * 4;
        for (int x = 0; x < t.width; ++x, out += 4) {
            out[0] = in[x].r;
            out[1] = in[x].g;
            out[2] = in[x].b;
            out[3] = in[x].a;
        }
    }
    world.module<Gui>().defineTexture(s.textureName, t.width, t.height, std::move(rgba),
                                      t.filterMode != FilterMode::Point);
}

// A texture someone else defined in the Gui, as a sprite over all of it.
std::shared_ptr<Sprite> spriteFromGui(Engine& world, std::string_view name) {
    const TextureData* d = world.module<Gui>().textureData(name);
    // The byte count must match the size exactly, four bytes a pixel, because the loop below walks
    // the buffer by width and height alone.
    if (!d || d->width <= 0 || d->height <= 0 || d->rgba.size() != size_t(d->width) * size_t(d->height) * 4)
        return nullptr;
    auto t = std::make_shared<Texture2D>();
    t->name = std::string(name);
    t->width = d->width;
    t->height = d->height;
    // The Gui knows only smooth or not, so a texture defined as Trilinear comes back as Bilinear.
    t->filterMode = d->smooth ? FilterMode::Bilinear : FilterMode::Point;
    t->pixels.resize(size_t(d->width) * size_t(d->height));
    for (int y = 0; y < d->height; ++y) {
        // The same flip as in defineGuiTexture(), the other way round. The pixels are copied, so
        // the sprite keeps its own image whatever later happens to the Gui's.
        const uint8_t* in = d->rgba.data() + size_t(d->height - 1 - y) * size_t(d->width) * 4;
        Color32* out = t->pixels.data() + size_t(y) * size_t(d->width);
        for (int x = 0; x < d->width; ++x, in += 4) out[x] = Color32{in[0], in[1], in[2], in[3]};
    }
    return PixelSprites::fromTexture(std::move(t));
}

} // namespace

// ---- Rotation ---------------------------------------------------------------------------------

namespace Internal {

std::shared_ptr<Sprite> Rotation::RotateTexture(const Texture2D& source, Point2 pivot, FilterMode filterMode,
                                                int pixelsPerUnit, int angle, bool allowResize) {
    // Refusals return null before any member is touched, so a failed call leaves the buffers of
    // the previous rotation alone.
    if (!source.readable()) {
        logError("SPRITE: cannot rotate '" + source.name + "': it has no readable pixels (" +
                 std::to_string(source.width) + " x " + std::to_string(source.height) + ", " +
                 std::to_string(source.pixels.size()) + " pixels); the sprite is left as it was");
        return nullptr;
    }
    int64_t w = source.width, h = source.height;
    // The diagonal of an image is at most about 1.41 times its longer side, so a sprite turned
    // about its centre fits a square of twice that side at any angle: 100 x 60 gives 200 x 200.
    // Without resizing, corners that turn out of the frame are cut off.
    if (allowResize) w = h = 2 * std::max(w, h);
    // The sides are 64-bit so that this product cannot overflow before it is compared.
    if (w * h > kMaxResultPixels) {
        logError("SPRITE: cannot rotate '" + source.name + "': a " + std::to_string(w) + " x " + std::to_string(h) +
                 " result is too large; the sprite is left as it was");
        return nullptr;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        logWarning("SPRITE: pivot of '" + source.name + "' is not a number; its centre is used");
        pivot = {source.width * 0.5f, source.height * 0.5f};
    }
    // The working arrays are members and assign() reuses their capacity, so later rotations of
    // similar size need no new allocation for them.
    _oldArray.assign(source.pixels.begin(), source.pixels.end());
    _oldWidth = source.width;
    _oldHeight = source.height;
    _width = int(w);
    _height = int(h);
    // The result must start transparent: RotateSquare() writes only the pixels that have a source
    // and leaves the rest as they are.
    _newArray.assign(size_t(w * h), Color32{0, 0, 0, 0});
    // A fresh texture each time, because the last one belongs to the sprite ApplyRotation()
    // returned; writing into it would change that sprite.
    _newTexture = std::make_shared<Texture2D>();
    _newTexture->name = source.name;
    _newTexture->width = _width;
    _newTexture->height = _height;
    _newTexture->filterMode = filterMode;
    _pivot = pivot;
    _pixelsPerUnit = pixelsPerUnit;
    _filterMode = filterMode;
    RotateSquare(float(angle) * kPi / 180.0f);
    return ApplyRotation(_newArray);
}

namespace {
// Samples that should land exactly on a pixel boundary come out a hair off it in floating
// point (cos 90 degrees is -4e-8, not 0), which would shift whole rows of a quarter turn by
// one pixel. A small tolerance makes quarter turns exact permutations and keeps symmetric
// angles symmetric; it moves nothing that is clearly inside a pixel.
constexpr double kEdge = 1e-3;
// The cast to int truncates toward zero, so negative values need the step down: -0.5 gives -1, not
// 0. With the tolerance 2.9995 gives 3, while 2.5 still gives 2.
inline int floorTol(double v) {
    v += kEdge;
    int i = int(v);
    return (v < double(i)) ? i - 1 : i;
}
// The mirror image of floorTol(): 1.0004 gives 1 thanks to the tolerance, and 1.5 gives 2.
inline int ceilTol(double v) {
    v -= kEdge;
    int i = int(v);
    return (v > double(i)) ? i + 1 : i;
}
} // namespace

// Works backwards: for each pixel of the result it computes the source pixel to copy. Going
// forwards would leave holes where no source pixel happens to land. The source's pivot pixel lands
// at the middle of the result (width / 2, height / 2), and positive angles turn counter-clockwise,
// since rows run upwards.
void Rotation::RotateSquare(float phi) {
    const double s = std::sin(double(phi)), c = std::cos(double(phi));
    const int px = int(_pivot.x), py = int(_pivot.y); // truncated toward zero
    const int halfW = _width / 2, halfH = _height / 2;
    // Only a guard for the size; an array that already fits is not cleared here.
    if (_newArray.size() != size_t(_width) * size_t(_height)) _newArray.assign(size_t(_width) * size_t(_height), {0, 0, 0, 0});
    const Color32* src = _oldArray.data();
    Color32* dst = _newArray.data();
    for (int r = 0; r < _height; ++r) {
        const int dy = r - halfH;
        // The parts that depend on the row alone are computed once per row, outside the inner
        // loop.
        const double baseX = s * dy + px;
        const double baseY = c * dy + py;
        Color32* row = dst + size_t(r) * size_t(_width);
        for (int k = 0; k < _width; ++k) {
            const int dx = k - halfW;
            // At 90 degrees with a 4 x 4 image and pivot (2, 2), result pixel (3, 2) has dx = 1
            // and dy = 0, so sx = 2 and sy = 2 - 1 = 1: the pixel below the pivot moves to its
            // right.
            const int sx = floorTol(c * dx + baseX);
            const int sy = ceilTol(baseY - s * dx);
            // As unsigned, a negative coordinate becomes a very large number, so one comparison
            // per axis rejects both sides. A rejected pixel stays transparent.
            if (unsigned(sx) < unsigned(_oldWidth) && unsigned(sy) < unsigned(_oldHeight))
                row[k] = src[size_t(sx) + size_t(sy) * size_t(_oldWidth)];
        }
    }
}

std::shared_ptr<Sprite> Rotation::ApplyRotation(const std::vector<Color32>& pix) {
    if (!_newTexture) _newTexture = std::make_shared<Texture2D>();
    _newTexture->width = _width;
    _newTexture->height = _height;
    _newTexture->filterMode = _filterMode;
    // The pixels are copied, not moved, so the working array keeps its storage for the next
    // rotation.
    _newTexture->pixels = pix;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = _newTexture->name;
    sprite->textureName = _newTexture->name;
    sprite->texture = _newTexture;
    sprite->rect = {0, 0, float(_width), float(_height)};
    // Pivot fractions come from the source's size, also when the result was enlarged.
    const float fx = _oldWidth > 0 ? _pivot.x / float(_oldWidth) : 0.5f;
    // Keeping the fraction scales the pivot with the image: a source 16 high with pivot y 8,
    // enlarged to 32, gets 0.5 * 32 = 16.
    const float fy = _oldHeight > 0 ? _pivot.y / float(_oldHeight) : 0.5f;
    sprite->pivot = {fx * float(_width), fy * float(_height)};
    sprite->pixelsPerUnit = float(_pixelsPerUnit);
    return sprite;
}

} // namespace Internal

// ---- PixelSprites -----------------------------------------------------------------------------

PixelSprites::PixelSprites(Engine& world) : world_(world) {}

std::shared_ptr<Sprite> PixelSprites::fromTexture(std::shared_ptr<const Texture2D> texture, float pixelsPerUnit) {
    // Null for an unreadable texture; callers that have not checked theirs must test the result.
    if (!texture || !texture->readable()) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = texture->name;
    s->textureName = texture->name;
    s->rect = {0, 0, float(texture->width), float(texture->height)};
    s->pivot = {texture->width * 0.5f, texture->height * 0.5f};
    s->pixelsPerUnit = pixelsPerUnit;
    // Moved last, because the lines above still read the texture through this pointer.
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> PixelSprites::parse(std::string_view name, const std::string& text, std::string& why) {
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next. Every failure in this function returns null with the reason in why.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "malformed JSON";
        return nullptr;
    }
    auto rowsIt = j.find("rows");
    if (rowsIt == j.end() || !rowsIt->is_array() || rowsIt->empty()) {
        why = "\"rows\" is missing or empty";
        return nullptr;
    }
    std::unordered_map<char, Color32> palette;
    if (auto p = j.find("palette"); p != j.end() && p->is_object()) {
        for (auto& [key, value] : p->items()) {
            // Sizes are counted in bytes, here and in the rows, so a palette character has to be a
            // single-byte one; a non-ASCII letter takes several bytes in UTF-8 and is refused.
            if (key.size() != 1 || !value.is_array() || value.size() < 3 || value.size() > 4) {
                why = "palette entry '" + key + "' must be one character and [r, g, b] or [r, g, b, a]";
                return nullptr;
            }
            // Alpha starts at 255, so a colour of three channels is opaque.
            int ch[4] = {0, 0, 0, 255};
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number() || value[i].get<double>() < 0 || value[i].get<double>() > 255) {
                    why = "palette entry '" + key + "' has a channel outside 0..255";
                    return nullptr;
                }
                // Fractions are rounded, 127.5 to 128; the range check above guarantees that the
                // result fits a byte.
                ch[i] = int(std::lround(value[i].get<double>()));
            }
            palette[key[0]] = Color32{uint8_t(ch[0]), uint8_t(ch[1]), uint8_t(ch[2]), uint8_t(ch[3])};
        }
    }
    // emplace() does not overwrite, which is why it comes after the file's own entries.
    palette.emplace('.', Color32{0, 0, 0, 0}); // the usual transparent character, unless redefined
    const int height = int(rowsIt->size());
    int width = -1;
    auto tex = std::make_shared<Texture2D>();
    tex->name = std::string(name);
    for (int i = 0; i < height; ++i) {
        const auto& row = (*rowsIt)[size_t(i)];
        if (!row.is_string()) {
            why = "row " + std::to_string(i + 1) + " is not a text";
            return nullptr;
        }
        const std::string& line = row.get_ref<const std::string&>();
        if (width < 0) {
            width = int(line.size());
            // The first row sets the width for the whole image. The product is checked in 64 bits
            // before anything is allocated from it.
            if (width == 0 || int64_t(width) * height > Internal::Rotation::kMaxResultPixels) {
                why = "row 1 must hold between 1 and 4096 x 4096 pixels";
                return nullptr;
            }
            tex->pixels.assign(size_t(width) * size_t(height), Color32{0, 0, 0, 0});
        }
        if (int(line.size()) != width) {
            why = "row " + std::to_string(i + 1) + " has " + std::to_string(line.size()) + " pixels, row 1 has " +
                  std::to_string(width);
            return nullptr;
        }
        const int y = height - 1 - i; // the file lists the top row first
        for (int x = 0; x < width; ++x) {
            auto c = palette.find(line[size_t(x)]);
            if (c == palette.end()) {
                why = std::string("row ") + std::to_string(i + 1) + " column " + std::to_string(x + 1) +
                      ": character '" + line[size_t(x)] + "' is not in the palette";
                return nullptr;
            }
            // Index arithmetic stays in bounds because each row was checked to have exactly the
            // first row's width. For a file of 3 rows, row i = 0 is stored at y = 2.
            tex->pixels[size_t(x) + size_t(y) * size_t(width)] = c->second;
        }
    }
    tex->width = width;
    tex->height = height;
    tex->filterMode = FilterMode::Point;
    if (auto f = j.find("filter"); f != j.end()) {
        const auto& names = enumNames(FilterMode{});
        // A value that is not a string is treated like an unknown name, so both end in the same
        // message.
        auto it = f->is_string() ? std::find(names.begin(), names.end(), f->get<std::string>()) : names.end();
        if (it == names.end()) {
            why = "\"filter\" must be Point, Bilinear or Trilinear";
            return nullptr;
        }
        tex->filterMode = FilterMode(it - names.begin());
    }
    float ppu = 100;
    if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
        // Zero is refused because screenRect() divides by this number when it scales the sprite.
        if (!p->is_number() || !(p->get<double>() > 0) || !std::isfinite(p->get<double>())) {
            why = "\"pixelsPerUnit\" must be a number above 0";
            return nullptr;
        }
        ppu = p->get<float>();
    }
    // The texture is complete by now, so this cannot return null and the pivot can be written
    // through the pointer below. Without a "pivot" entry the centre stays.
    auto sprite = fromTexture(tex, ppu);
    if (auto p = j.find("pivot"); p != j.end()) {
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number() ||
            !std::isfinite((*p)[0].get<double>()) || !std::isfinite((*p)[1].get<double>())) {
            why = "\"pivot\" must be [x, y] in pixels";
            return nullptr;
        }
        // The pivot is not limited to the image, so a sprite may hang from a point outside itself.
        sprite->pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
    return sprite;
}

bool PixelSprites::add(std::shared_ptr<const Sprite> sprite) {
    if (!sprite || sprite->name.empty()) {
        logError("SPRITE: a sprite without a name cannot be added");
        return false;
    }
    std::string why;
    // Checked before anything is stored or defined, so a refused sprite leaves an earlier one of
    // the same name in place.
    if (!rectInside(*sprite, why)) {
        logError("SPRITE: sprite '" + sprite->name + "' is refused: " + why);
        return false;
    }
    if (sprite->textureName.empty()) {
        // The sprite is shared and const, so the missing texture name is filled in on a copy.
        auto copy = std::make_shared<Sprite>(*sprite);
        copy->textureName = copy->name;
        sprite = copy;
    }
    defineGuiTexture(world_, *sprite);
    // Forgets an earlier failed lookup, so the name is no longer reported missing.
    missing_.erase(sprite->name);
    sprites_.insert_or_assign(sprite->name, std::move(sprite));
    // Tells each SpriteRenderer that its remembered lookup may be out of date; see source().
    ++version_;
    return true;
}

std::shared_ptr<const Sprite> PixelSprites::find(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    // A name that failed once returns null at once, without touching the disk or logging again.
    if (name.empty() || missing_.count(name)) return nullptr;
    std::string key(name);
    std::string why = "no such sprite";
    // The name becomes part of a file path, so one that fails isSafeDataName() is never tried as a
    // file.
    if (isSafeDataName(name) && !world_.config().assetDir.empty()) {
        auto file = world_.config().assetDir / "textures" / "pixel" / (key + ".json");
        std::string text, readWhy;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            if (!readTextFile(file, text, readWhy)) why = readWhy;
            else if (auto s = parse(name, text, why)) {
                // parse() gave the sprite this same name, so after a successful add() the entry is
                // certain to exist.
                if (add(s)) return sprites_.find(name)->second;
                why = "it was refused";
            }
            why = file.string() + ": " + why;
        }
    }
    if (auto s = spriteFromGui(world_, name)) {
        // Already a Gui texture of that name: keep it, only remember the sprite.
        sprites_.insert_or_assign(key, s);
        ++version_;
        return s;
    }
    logWarning("SPRITE: sprite '" + key + "' cannot be loaded: " + why);
    // Reached only when neither the file nor the Gui supplied the sprite. Adding a sprite of this
    // name later clears the entry.
    missing_.emplace(std::move(key), true);
    return nullptr;
}

// ---- SpriteRenderer ---------------------------------------------------------------------------

std::shared_ptr<const Sprite> SpriteRenderer::source() {
    Engine* world = gameObject() ? gameObject()->world() : nullptr;
    if (!world) return nullptr;
    auto& lib = world->module<PixelSprites>();
    // Looks the name up again only when it changed or the library did, so drawing every frame
    // costs two comparisons. A null result is remembered the same way, until the library's version
    // moves.
    if (sprite != resolvedName_ || lib.version() != resolvedVersion_) {
        resolvedName_ = sprite;
        resolved_ = sprite.empty() ? nullptr : lib.find(sprite);
        // Read before the find, the number would already be stale after a load, and the next call
        // would look up again.
        resolvedVersion_ = lib.version(); // after the find, which may have loaded it
    }
    return resolved_;
}

// A rotated sprite set through setShown() takes precedence, while source() stays the unrotated
// one; PixelRotation relies on that difference.
std::shared_ptr<const Sprite> SpriteRenderer::shown() { return shown_ ? shown_ : source(); }

bool SpriteRenderer::screenRect(Rect& out) {
    GameObject* o = gameObject();
    Engine* world = o ? o->world() : nullptr;
    if (!world) return false;
    auto sp = shown();
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!sp || !(sp->pixelsPerUnit > 0)) return false;
    Camera* cam = Camera::main(*world);
    if (!cam) return false;
    const Vec3 at = o->position();
    const Vec3 p = cam->worldToScreenPoint(at);
    // Points at or behind the camera have no usable screen position.
    if (!(p.z > 0) || !p.isFinite()) return false;
    // Screen pixels per world unit at the object's depth.
    const Vec3 q = cam->worldToScreenPoint(at + cam->gameObject()->right());
    // The distance on screen between the object's position and a point one world unit to the
    // camera's right. Using the camera's own right keeps that step at the same depth and square to
    // the view.
    const float perUnit = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
    const Vec3 sc = o->lossyScale();
    // With 50 screen pixels per world unit and 100 sprite pixels per unit, each sprite pixel
    // covers 0.5 screen pixels; a sprite 64 wide at scale 2 is then drawn 64 wide.
    const float k = perUnit / sp->pixelsPerUnit;
    // Scale counts by size alone: a negative scale does not mirror the sprite, and a zero scale
    // makes the final check fail.
    const float kx = k * std::fabs(sc.x), ky = k * std::fabs(sc.y);
    // Shifted back by the scaled pivot, so that the pivot lies on the object's screen position.
    out = {p.x - sp->pivot.x * kx, p.y - sp->pivot.y * ky, sp->rect.width * kx, sp->rect.height * ky};
    return out.isFinite() && out.width > 0 && out.height > 0;
}

void SpriteRenderer::onGui() {
    Rect r;
    if (!screenRect(r)) return;
    // Not null here, since screenRect() succeeds only when there is a sprite to show.
    auto sp = shown();
    gameObject()->world()->module<Gui>().drawTexture(r, sp->textureName, color);
}

void SpriteRenderer::bind(Registry& r) {
    r.type<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .op("SetSprite", &SpriteRenderer::SetSprite);
}

// ---- PixelRotation ----------------------------------------------------------------------------

void PixelRotation::awake() {
    GameObject* o = gameObject();
    _renderer = o->getComponent<SpriteRenderer>();
    _animator = o->getComponent<Animator>();
    // May still be null, when the sprite is not available yet; Rotate() then asks again.
    _originalSprite = _renderer ? _renderer->source() : nullptr;
    _possibleRotations.clear();
    _currentKey.clear();
    // These snapshots match the empty cache, so the first CheckFilter() does not clear anything
    // unless a setting changes in between.
    _oldFilter = Filter;
    _oldPixelsPerUnit = PixelsPerUnit;
    _useAnimator = _animator && _animator->enabled();
}

void PixelRotation::update() {
    // Rotate() in lateUpdate() uses what these two leave behind: a cache that fits the current
    // settings and an up-to-date _useAnimator.
    CheckFilter();
    CheckAnimator();
}

void PixelRotation::lateUpdate() { Rotate(); }

void PixelRotation::CheckFilter() {
    if (Filter == _oldFilter && PixelsPerUnit == _oldPixelsPerUnit) return;
    // Filter and scale are not part of the cache key, so sprites made with the old values would
    // still be found; the whole cache has to go.
    ResetDictionary();
    _currentKey.clear();
    // Without new snapshots the cache would be emptied, and the sprite rotated again, every frame.
    _oldFilter = Filter;
    _oldPixelsPerUnit = PixelsPerUnit;
}

void PixelRotation::CheckAnimator() {
    Animator* a = _animator.get();
    _useAnimator = a && a->enabled();
}

void PixelRotation::ResetDictionary() { _possibleRotations.clear(); }

// Angle 90 and "hero" give "90_hero". The number comes first and ends at the first underscore, so
// underscores in the sprite's name cannot make two keys alike. Writing into the caller's string
// reuses its storage.
void PixelRotation::makeKey(int angle, std::string_view spriteName, std::string& out) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, angle).ptr;
    out.assign(digits, end);
    out.push_back('_');
    out.append(spriteName);
}

std::shared_ptr<const Sprite> PixelRotation::cached(std::string_view key) const {
    auto it = _possibleRotations.find(key);
    // Null means either not made yet or tried and failed.
    return it == _possibleRotations.end() ? nullptr : it->second;
}

void PixelRotation::Rotate() {
    // In C++ the remainder keeps the sign, so -450 gives -90, and the next line makes it 270.
    // Equal directions thus share one cache entry.
    Angle %= 360;
    if (Angle < 0) Angle += 360;
    SpriteRenderer* renderer = _renderer.get();
    if (!renderer) {
        if (!warnedNoRenderer_) logWarning("SPRITE: " + describe() + " has no SpriteRenderer on its object; nothing is rotated");
        warnedNoRenderer_ = true;
        return;
    }
    if (!_useAnimator && !_originalSprite) _originalSprite = renderer->source(); // a sprite that came late
    // With an animator running, the renderer's current sprite is read each time, so each animation
    // frame gets its own rotation. Otherwise the sprite first found stays the basis. Both are
    // unrotated, so every turn starts from the original pixels and errors do not add up.
    _spriteToRotate = _useAnimator ? renderer->source() : _originalSprite;
    if (!_spriteToRotate) {
        if (!warnedNoSprite_) logError("SPRITE: " + describe() + " has no sprite to rotate; the renderer is left as it was");
        warnedNoSprite_ = true;
        return;
    }
    makeKey(Angle, _spriteToRotate->name, _currentKey);
    auto it = _possibleRotations.find(std::string_view(_currentKey));
    if (it == _possibleRotations.end()) {
        std::shared_ptr<const Sprite> made;
        std::string why;
        const Sprite& src = *_spriteToRotate;
        if (!rectInside(src, why)) {
            logError("SPRITE: " + describe() + " cannot rotate '" + src.name + "': " + why +
                     "; the renderer is left as it was");
        } else {
            // Only the sprite's own rectangle is cut out, so neighbours on a shared sheet cannot
            // turn into view. For a rectangle at (16, 32) in a texture 64 wide, copying starts at
            // index 16 + 32 * 64 = 2064.
            const int w = int(src.rect.width), h = int(src.rect.height);
            const int x0 = int(src.rect.x), y0 = int(src.rect.y);
            _currentTexture = std::make_shared<Texture2D>();
            _currentTexture->name = src.name;
            _currentTexture->width = w;
            _currentTexture->height = h;
            _currentTexture->filterMode = src.texture->filterMode;
            _currentTexture->pixels.resize(size_t(w) * size_t(h));
            const Texture2D& t = *src.texture;
            for (int y = 0; y < h; ++y)
                std::copy_n(t.pixels.begin() + ptrdiff_t(size_t(x0) + size_t(y0 + y) * size_t(t.width)), w,
                            _currentTexture->pixels.begin() + ptrdiff_t(size_t(y) * size_t(w)));
            // 0 keeps the source's own scale: a sprite of infinite size helps nobody.
            const int ppu = PixelsPerUnit > 0 ? PixelsPerUnit : std::max(1, int(std::lround(src.pixelsPerUnit)));
            // The scale passed on is a whole number of at least 1: a source of 0.3 rounds to 0 and
            // is raised to 1. If the rotation fails, it has logged why, and made stays null.
            if (auto s = _rotator.RotateTexture(*_currentTexture, src.pivot, Filter, ppu, Angle, AllowResize)) {
                // The result carries the source's name; under that name its pixels would be
                // defined over the source's own Gui texture. The key gives each angle a separate
                // one.
                s->textureName = _currentKey;
                if (Engine* world = gameObject()->world()) defineGuiTexture(*world, *s);
                made = std::move(s);
            }
        }
        // A failure is kept too (as null), so it is reported once, not every frame.
        it = _possibleRotations.emplace(_currentKey, std::move(made)).first;
    }
    // For a rotation that failed, the renderer keeps showing what it showed before.
    if (it->second) renderer->setShown(it->second);
}

// The steps of a frame are registered as ops too. After a change of Filter or PixelsPerUnit,
// CheckFilter has to come before Rotate, or a sprite cached under the old settings is shown.
void PixelRotation::bind(Registry& r) {
    r.type<PixelRotation>("PixelRotation")
        .field("Angle", &PixelRotation::Angle)
        .field("Filter", &PixelRotation::Filter)
        .field("PixelsPerUnit", &PixelRotation::PixelsPerUnit)
        .field("AllowResize", &PixelRotation::AllowResize)
        .property<int>("cacheSize", [](const PixelRotation& p) { return int(p.cacheSize()); }, nullptr)
        .property<std::string>("currentKey", [](const PixelRotation& p) { return p.currentKey(); }, nullptr)
        .op("CheckFilter", &PixelRotation::CheckFilter)
        .op("CheckAnimator", &PixelRotation::CheckAnimator)
        .op("Rotate", &PixelRotation::Rotate)
        .op("ResetDictionary", &PixelRotation::ResetDictionary);
}

} // namespace PixelArtRotation
