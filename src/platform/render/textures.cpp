/*
 * Finds a texture by name and keeps it on the GPU, taking the Gui's own definition first, then a
 * PNG, then pixels computed here from distances to simple shapes. TextureCache::get picks the
 * source and upload sends the RGBA bytes to GL. Found textures stay in entries_ and failed names
 * in missing_, so a failed name costs no further disk access or log line until release. The shape
 * functions fill a square buffer that builtinTexture has sized and zeroed beforehand.
 */
#include "platform/render/textures.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace ws::render {

namespace {

// Coverage of a pixel by a band `half` wide around distance d from a line: anti-aliased.
float band(float d, float half) { return std::clamp(half + 0.5f - std::fabs(d), 0.0f, 1.0f); }

// Clamps alpha alone, so callers keep colours within 0..1: a red of 1.2 would become 306 and wrap
// to 50 in the byte. x and y must lie inside the image, as the index is not checked.
void put(std::vector<uint8_t>& px, int w, int x, int y, float r, float g, float b, float a) {
    uint8_t* p = &px[(size_t(y) * w + x) * 4];
    p[0] = uint8_t(std::lround(r * 255));
    p[1] = uint8_t(std::lround(g * 255));
    p[2] = uint8_t(std::lround(b * 255));
    p[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

// Four white ticks with a gap and a centre dot, each with a dark rim so it reads on snow and sky.
void drawCrosshair(int n, std::vector<uint8_t>& px) {
    // With an even n the centre falls between pixels, 31.5 for 64, which keeps the shape
    // symmetric.
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x - c, dy = y - c;
            float ax = std::fabs(dx), ay = std::fabs(dy);
            // Coverage of the whole figure at one stroke width. The ticks run from 6 pixels out to
            // 0.45 n, 28.8 for n = 64, and the dot is a disc about the centre.
            auto tick = [&](float half) {
                float h = (ax > 6 && ax < n * 0.45f) ? band(dy, half) : 0;
                float v = (ay > 6 && ay < n * 0.45f) ? band(dx, half) : 0;
                float dot = std::clamp(half + 1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                return std::max({h, v, dot});
            };
            float core = tick(1.0f), rim = tick(2.2f);
            float a = std::max(core, rim * 0.6f);
            // Colour is the white core's share of the final alpha. Core 0.3 under a full rim gives
            // alpha 0.6 and grey 0.5, while rim alone gives black. The test avoids 0 / 0 where
            // neither reaches.
            float k = a > 0 ? core / a : 0;
            put(px, n, x, y, k, k, k, a);
        }
}

// Black outside the lens with a soft ring, a thin reticle with thick outer posts inside.
void drawScope(int n, std::vector<uint8_t>& px) {
    const float c = (n - 1) * 0.5f, radius = n * 0.5f - 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x - c, dy = y - c;
            float r = std::sqrt(dx * dx + dy * dy);
            // Goes from clear to opaque over the last pixel: with n = 512 the radius is 254, so r
            // = 253 gives 0 and r = 254 gives 1.
            float outside = std::clamp(r - radius + 1, 0.0f, 1.0f);
            // Starts at 82 % of the radius and reaches 0.55 at the rim. It is squared below, so
            // the ring's darkest alpha is about 0.30 before the solid surround takes over.
            float vignette = std::clamp((r - radius * 0.82f) / (radius * 0.18f), 0.0f, 1.0f) * 0.55f;
            float thin = std::max(band(dx, 0.6f), band(dy, 0.6f));
            float postH = std::fabs(dx) > radius * 0.45f ? band(dy, 3.5f) : 0;
            float postV = std::fabs(dy) > radius * 0.45f ? band(dx, 3.5f) : 0;
            // Cuts the lines off at the lens edge; the largest of the three alphas wins, so
            // overlaps do not add up.
            float reticle = std::max({thin, postH, postV}) * (r < radius ? 1.0f : 0.0f);
            float a = std::max({outside, vignette * vignette, reticle});
            put(px, n, x, y, 0, 0, 0, a);
        }
}

// A soft round dot: particles.
void drawDot(int n, std::vector<uint8_t>& px) {
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (n * 0.5f);
            float a = std::clamp(1 - r, 0.0f, 1.0f);
            // The smoothstep curve flattens the fall-off at the centre and at the edge: a = 0.25
            // becomes about 0.16.
            put(px, n, x, y, 1, 1, 1, a * a * (3 - 2 * a));
        }
}

// A ring with a centre dot for markers, and a wedge pointing right for their arrows.
void drawMarker(int n, std::vector<uint8_t>& px, bool arrow) {
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x - c, dy = y - c;
            float a;
            if (arrow) {
                // Inside the triangle (-0.4n, +-0.4n) .. (0.45n, 0), edges softened a pixel.
                float t = (dx + n * 0.4f) / (n * 0.85f);
                // t runs from 0 at the base to 1 at the tip, so the half width shrinks from 0.4 n
                // to nothing. For n = 48 the base is 19.2 pixels left of centre and the tip 21.6
                // right.
                float halfW = (1 - t) * n * 0.4f;
                a = t < 0 || t > 1 ? 0 : std::clamp(halfW - std::fabs(dy) + 0.5f, 0.0f, 1.0f);
            } else {
                float r = std::sqrt(dx * dx + dy * dy);
                // For n = 48 the ring is centred 17.3 pixels out and reaches 2.9 to either side;
                // the dot's radius is 6.7.
                a = std::max(band(r - n * 0.36f, n * 0.06f), std::clamp(n * 0.14f - r + 0.5f, 0.0f, 1.0f));
            }
            put(px, n, x, y, 1, 1, 1, a);
        }
}

// A gold coin seen face on: a rim, a raised inner disc with a soft top-left light, and a
// stamped bar across it. Cash rewards show it.
void drawCoin(int n, std::vector<uint8_t>& px) {
    const float c = (n - 1) * 0.5f, R = n * 0.47f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(R - r + 0.5f, 0.0f, 1.0f);
            // Skipped pixels stay transparent because the buffer was zeroed before drawing.
            if (a <= 0) continue;
            // Rows run downwards, so dx + dy is most negative at the upper left: about 1 at that
            // edge, 0.5 in the middle and about 0 at the lower right.
            float light = std::clamp(0.5f - (dx + dy) / (2.8f * R), 0.0f, 1.0f);
            float rim = band(r - R * 0.78f, n * 0.02f);
            bool inner = r < R * 0.76f;
            float k = inner ? 0.92f + 0.25f * light : 0.78f + 0.18f * light;
            float stamp = inner ? std::max(band(dy, n * 0.05f) * (std::fabs(dx) < R * 0.38f ? 1.0f : 0.0f),
                                           band(dx, n * 0.035f) * (std::fabs(dy) < R * 0.5f ? 1.0f : 0.0f))
                                : 0;
            k *= 1 - 0.28f * std::max(rim, stamp);
            // k can reach 1.17 on the inner disc, so red must be capped before put.
            put(px, n, x, y, std::min(1.0f, 1.0f * k), std::min(1.0f, 0.76f * k), 0.2f * k, a);
        }
}

// A cut gem: a rhombus with lighter upper facets. Diamond rewards show it.
void drawGem(int n, std::vector<uint8_t>& px) {
    const float c = (n - 1) * 0.5f, R = n * 0.46f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x - c, dy = c - y; // y up
            // Equals 1 on the outline of a rhombus 0.8 R to each side and R up and down, centred
            // 0.1 R below the middle.
            float d = std::fabs(dx) / (R * 0.8f) + std::fabs(dy + R * 0.1f) / R;
            // Scales the distance back to roughly pixels, for an edge about one pixel soft.
            float a = std::clamp((1 - d) * R * 0.8f + 0.5f, 0.0f, 1.0f);
            if (a <= 0) continue;
            bool top = dy > R * 0.15f;
            float k = top ? (dx < 0 ? 1.0f : 0.85f) : (dx < 0 ? 0.7f : 0.55f);
            put(px, n, x, y, 0.45f * k, 0.85f * k, std::min(1.0f, 1.1f * k), a);
        }
}

} // namespace

// On an unknown name n stays 0 and the outputs are left untouched.
bool builtinTexture(std::string_view name, int& width, int& height, std::vector<uint8_t>& rgba) {
    int n = name == "crosshair" ? 64 : name == "scope_overlay" ? 512 : name == "particle" ? 32 : 0;
    if (name == "nav_marker" || name == "nav_arrow") n = 48;
    if (name == "coin" || name == "gem") n = 64;
    if (!n) return false;
    width = height = n;
    rgba.assign(size_t(n) * n * 4, 0);
    if (name == "crosshair")
        drawCrosshair(n, rgba);
    else if (name == "scope_overlay")
        drawScope(n, rgba);
    else if (name == "particle")
        drawDot(n, rgba);
    else if (name == "coin")
        drawCoin(n, rgba);
    else if (name == "gem")
        drawGem(n, rgba);
    else
        drawMarker(n, rgba, name == "nav_arrow");
    return true;
}

// An entry that already has a texture keeps its GL name and just gets new pixels, so a
// redefinition does not change the id. The texture is left bound.
void TextureCache::upload(Entry& e, int w, int h, const uint8_t* rgba, bool smooth) {
    if (!e.texture) e.texture = GlTexture::make();
    glBindTexture(GL_TEXTURE_2D, e.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are made, so the minifying filter must be one that needs none; a mipmap filter
    // would leave the texture incomplete.
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.width = w;
    e.height = h;
}

const TextureCache::Entry* TextureCache::get(Gui* gui, std::string_view name, std::string_view user) {
    if (name.empty()) return nullptr;
    const TextureData* d = gui ? gui->textureData(name) : nullptr;
    auto it = entries_.find(name);
    if (d) {
        if (it == entries_.end()) it = entries_.emplace(std::string(name), Entry{}).first;
        Entry& e = it->second;
        // Either a different definition object or a new version of the same one triggers the
        // upload; otherwise the entry is returned as it is.
        if (e.source != d || e.version != d->version) {
            upload(e, d->width, d->height, d->rgba.data(), d->smooth);
            e.source = d;
            e.version = d->version;
            e.fromFile = false;
        }
        return &e;
    }
    // Reached when no definition exists now. Entries from a file or drawn in code remain valid,
    // and their size is told again so that a Gui that came later learns it too.
    if (it != entries_.end() && (it->second.fromFile || !it->second.source)) {
        if (gui) gui->setTextureSize(name, it->second.width, it->second.height);
        return &it->second;
    }
    if (it != entries_.end()) entries_.erase(it); // its definition went with its world (frees the texture)
    // Comes after the definition lookup, so a name that failed once can still be served if the Gui
    // defines it later.
    if (missing_.count(name)) return nullptr;

    std::string file(name);
    // The test is exact: "icon.v2" becomes "icon.v2.png", and ".PNG" in capitals also gets the
    // suffix added.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    std::filesystem::path path = assets_ / "textures" / file;
    int w = 0, h = 0, n = 0;
    std::vector<uint8_t> drawn;
    stbi_uc* px = nullptr;
    std::error_code ec;
    if (!assets_.empty() && std::filesystem::is_regular_file(path, ec))
        px = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    // Tried both when the file is absent and when it fails to decode, so a broken "coin.png" falls
    // back to the drawn coin without a warning.
    if (!px && !builtinTexture(name, w, h, drawn)) {
        std::string reason = std::filesystem::exists(path, ec) ? std::string("cannot be read (") + stbi_failure_reason() + ")"
                                                               : "is missing";
        logWarning("RENDER: texture '" + std::string(name) + "' (" + path.string() + ") " + reason + "; " +
                   (user.empty() ? std::string("drawTexture") : "'" + std::string(user) + "'") +
                   " draws its tinted rectangle");
        missing_.emplace(name);
        return nullptr;
    }
    Entry& e = entries_.emplace(std::string(name), Entry{}).first->second;
    upload(e, w, h, px ? px : drawn.data(), true);
    // Set for textures drawn in code as well: it means that the entry does not depend on a Gui
    // definition.
    e.fromFile = true;
    // glTexImage2D has copied the pixels by now, so the decoder's buffer can go.
    if (px) stbi_image_free(px);
    if (gui) gui->setTextureSize(name, w, h);
    return &e;
}

// Clearing the failed names too means they are looked up, and logged, afresh afterwards.
void TextureCache::release() {
    entries_.clear();
    missing_.clear();
}

} // namespace ws::render
