// Drawn UI elements: the mesh every graphic hands the renderer, texts and images.
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui/lookup.h"

namespace ws {

namespace {

// Builds the vertices and triangles of UI elements and keeps them until something they depend on
// changes. mesh compares the rectangle, the color and meshKey with those of the last build, calls
// onPopulateMesh only on a difference or when dirty_ is set, and then removes triangles that name
// missing vertices. Image supplies its own key and mesh to cut the quad by its fill amount.
// Anything else onPopulateMesh comes to read must enter that comparison or set dirty_, or the old
// mesh is returned again.
std::string num(float v) { return Value(detail::widenFloat(v)).toText(); }

std::string where(const Component* c) { return c->describe(); }

uint8_t channel(float v) {
    if (!(v > 0)) return 0; // NaN too
    if (v >= 1) return 255;
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128.
    return uint8_t(std::lround(v * 255.0f));
}

} // namespace

Color32 Color32::from(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// ---- graphic ------------------------------------------------------------------------------

Rect Graphic::localRect() const {
    const GameObject* o = gameObject();
    if (!o) return {-50, -50, 100, 100};
    if (const UiRect* r = ui::find<UiRect>(*o)) return r->localRect();
    Rect c = UiRect::canvasRectOf(*o);
    // Centred on the origin: a canvas of 800 by 600 gives a rectangle starting at -400, -300.
    return {-c.width * 0.5f, -c.height * 0.5f, c.width, c.height};
}

Rect Graphic::screenRect() const {
    const GameObject* o = gameObject();
    return o ? UiRect::screenRectOf(*o) : Rect{};
}

const UiMeshBuilder& Graphic::mesh() {
    Rect r = localRect();
    uint64_t key = meshKey();
    if (!dirty_ && r == builtRect_ && color == builtColor_ && key == builtKey_) return mesh_;
    mesh_.clear();
    onPopulateMesh(mesh_);
    // A widget's triangle past its last vertex would read outside the buffer on the GPU.
    auto& idx = mesh_.indices_;
    const size_t n = mesh_.vertices_.size();
    // Kept triangles are moved forward in place; w never passes i, so no index is overwritten
    // before it is read.
    size_t w = 0;
    // One or two indices left over at the end also count as dropped: of seven, the loop reads six
    // and the resize removes the last.
    bool dropped = idx.size() % 3 != 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) {
            dropped = true;
            continue;
        }
        idx[w++] = idx[i];
        idx[w++] = idx[i + 1];
        idx[w++] = idx[i + 2];
    }
    idx.resize(w);
    if (dropped)
        logWarning("UI: " + where(this) + ": its mesh named vertices it does not have; those triangles are left out");
    builtRect_ = r;
    builtColor_ = color;
    builtKey_ = key;
    dirty_ = false;
    return mesh_;
}

void Graphic::onPopulateMesh(UiMeshBuilder& out) {
    out.clear();
    Rect r = localRect();
    Color32 c = Color32::from(color);
    out.addVertex({r.x, r.y, 0}, c, 0, 0);
    out.addVertex({r.x, r.yMax(), 0}, c, 0, 1);
    out.addVertex({r.xMax(), r.yMax(), 0}, c, 1, 1);
    out.addVertex({r.xMax(), r.y, 0}, c, 1, 0);
    // The two triangles share the diagonal from corner 0 to corner 2 and run round the quad in the
    // same direction.
    out.addTriangle(0, 1, 2);
    out.addTriangle(2, 3, 0);
}

// ---- text ---------------------------------------------------------------------------------

static bool sizeOk(const Component* c, const char* field, int s) {
    if (s >= 1) return true;
    logWarning("UI: " + where(c) + ": " + field + " must be at least 1, got " + std::to_string(s) +
               "; kept the old value");
    return false;
}

void Text::setFontSize(int s) {
    if (sizeOk(this, "fontSize", s)) fontSize_ = s;
}
void Text::setMinSize(int s) {
    if (sizeOk(this, "minSize", s)) minSize_ = s;
}
void Text::setMaxSize(int s) {
    if (sizeOk(this, "maxSize", s)) maxSize_ = s;
}

// ---- image --------------------------------------------------------------------------------

void Image::setFillAmount(float f) {
    // Only NaN is refused; an infinite amount is clamped to 0 or 1 below.
    if (std::isnan(f)) {
        logWarning("UI: " + where(this) + ": fillAmount must be a number from 0 to 1; kept " + num(fillAmount_));
        return;
    }
    fillAmount_ = clampf(f, 0, 1);
}

uint64_t Image::meshKey() const {
    uint32_t fill;
    // Copies the float's bits, so any change of the amount changes the key, however small.
    std::memcpy(&fill, &fillAmount_, sizeof fill);
    // The fill takes bits 0 to 31, the image type starts at 32, the method at 36 and the origin at
    // 40. Type and method values must stay below 16 or they run into the next field.
    return uint64_t(fill) | uint64_t(imageType) << 32 | uint64_t(fillMethod) << 36 | uint64_t(fillOrigin & 0xff) << 40;
}

void Image::onPopulateMesh(UiMeshBuilder& out) {
    bool cut =
        imageType == ImageType::Filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical);
    // Any other image type or fill method draws the full quad.
    if (!cut) {
        Graphic::onPopulateMesh(out);
        return;
    }
    out.clear();
    Rect r = localRect();
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * fillAmount_;
        if (fillOrigin == 1) {
            // xMax() reads the width, so x must move before the width shrinks. From 0 to 100 at a
            // fill of 0.25, x becomes 75 and u0 0.75: the texture is cut, not squeezed.
            r.x = r.xMax() - w;
            u0 = 1 - fillAmount_;
        } else
            u1 = fillAmount_;
        r.width = w;
    } else {
        float h = r.height * fillAmount_;
        if (fillOrigin == 1) {
            // The same order holds here: y moves while the height is still the full one.
            r.y = r.yMax() - h;
            v0 = 1 - fillAmount_;
        } else
            v1 = fillAmount_;
        r.height = h;
    }
    Color32 c = Color32::from(color);
    out.addVertex({r.x, r.y, 0}, c, u0, v0);
    out.addVertex({r.x, r.yMax(), 0}, c, u0, v1);
    out.addVertex({r.xMax(), r.yMax(), 0}, c, u1, v1);
    out.addVertex({r.xMax(), r.y, 0}, c, u1, v0);
    out.addTriangle(0, 1, 2);
    out.addTriangle(2, 3, 0);
}

} // namespace ws
