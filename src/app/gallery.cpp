/*
 * Draws a contact sheet of animals, rifles and hunting grounds and writes it as one PNG. One
 * engine, window and renderer serve all tiles. A model tile is built under an inactive root,
 * stilled, activated, measured, framed by a camera, labelled, read back and destroyed before the
 * next; the hunting grounds are reached through console commands and use the loaded scene's
 * camera. The pixels gather in a Sheet that is written at the very end, so a failed tile leaves no
 * new picture.
 */
#include "app/gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/console.h"
#include "app/data_folder.h"
#include "app/offscreen.h"
#include "app/shot.h"
#include "state/levels.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace ws {

namespace {

constexpr float kFieldOfView = 30; // degrees: a long lens flattens the animal as a scope would

// Starts inside out, with the largest values as the low corner, so the first point added becomes
// both corners. Until then lo.x is above hi.x, which is what empty() tests.
struct Bounds {
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    bool empty() const { return lo.x > hi.x; }
    void add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// The drawn extent of everything under `root`: each shape's box corners through its object.
void drawnBounds(const GameObject& o, Bounds& b) {
    // Inactive branches add nothing, so the root must be active before a model is measured;
    // otherwise the box stays empty and the run fails.
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<const ShapeRenderer*>(c.get()); s && s->enabled())
            for (int k = 0; k < 8; ++k) {
                // The three low bits of k choose the sides: k = 5 (binary 101) gives +x, -y, +z.
                // Each corner goes through the object's transform, so turned and scaled parts are
                // measured where they stand.
                const Vec3 h{s->size.x * 0.5f, s->size.y * 0.5f, s->size.z * 0.5f};
                b.add(o.transformPoint({s->center.x + (k & 1 ? h.x : -h.x), s->center.y + (k & 2 ? h.y : -h.y),
                                        s->center.z + (k & 4 ? h.z : -h.z)}));
            }
    for (const auto& ch : o.children()) drawnBounds(*ch, b);
}

// A model on show stands still: its controllers, sounds and clips stay off, only its shapes draw.
void stillLife(GameObject& o) {
    // Called while the tile's root is still inactive, so the behaviours are off before the model
    // is switched on.
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<ShapeRenderer*>(b)) b->setEnabled(false);
    for (const auto& ch : o.children()) stillLife(*ch);
}

// An animal down as the hunt leaves it: the species' own death clip played to its end, which
// turns the Model onto its flank about a line on the ground.
void layDown(Engine& w, GameObject& animal) {
    // Added after stillLife has run, otherwise the player would be switched off with the rest. The
    // 75 frames outlast the clip as long as a frame advances at least 0.012 s (0.9 / 75).
    auto* fall = animal.addComponent<ClipPlayer>();
    fall->clips = {"animals/quad_die"};
    fall->clip = "animals/quad_die";
    fall->playAutomatically = true;
    for (int i = 0; i < 75; ++i) w.runFrame(); // the clip lasts 0.9 s
}

void label(Engine& w, GameObject* root, const std::string& text) {
    // The canvas hangs under the tile's root, so it goes away with the tile.
    GameObject* canvas = w.createObject("Label", root);
    canvas->addComponent<Canvas>();
    GameObject* strip = w.createObject("Strip", canvas);
    auto* r = strip->addComponent<UiRect>();
    // Both anchors lie on the lower edge and span its full width, so the strip follows the tile's
    // width while its height stays fixed.
    r->anchorMin = {0, 0, 0};
    r->anchorMax = {1, 0, 0};
    r->pivot = {0.5f, 0, 0};
    r->sizeDelta = {0, 150, 0}; // canvas units: the tile is a quarter of the reference screen
    strip->addComponent<Image>()->color = {0, 0, 0, 0.55f};
    GameObject* t = w.createObject("Text", strip);
    auto* tr = t->addComponent<UiRect>();
    tr->anchorMin = {0, 0, 0};
    tr->anchorMax = {1, 1, 0};
    // The anchors stretch the text over the whole strip; the negative width makes it 24 units
    // narrower.
    tr->sizeDelta = {-24, 0, 0};
    auto* tx = t->addComponent<Text>();
    tx->text = text;
    tx->setFontSize(84);
    tx->fontStyle = FontStyle::Bold;
    tx->alignment = TextAnchor::MiddleLeft;
    tx->color = {1, 1, 1, 1};
}

// A camera looking at `b` from `from` (a direction), as close as fits the tile.
void frame(Engine& w, GameObject* root, const Bounds& b, Vec3 from, float aspect) {
    // Fits the sphere around the box, so the distance does not depend on the viewing direction.
    // The floor of 0.3 keeps the camera from moving right up to a tiny model.
    const Vec3 mid = (b.lo + b.hi) * 0.5f;
    const float radius = std::max(0.3f, (b.hi - b.lo).length() * 0.5f);
    const float half = kFieldOfView * 0.5f * 3.14159265f / 180.0f;
    // The field of view is vertical; times the aspect it gives the horizontal one. The smaller of
    // the two decides, so tall tiles fit as well.
    const float fit = std::min(std::tan(half), std::tan(half) * aspect);
    // With radius 1 and a square tile: 1 / 0.268 * 1.05 is about 3.92. The sphere would touch the
    // edges of the view at 1 / sin 15 degrees, about 3.86, so the factor 1.05 is needed and not
    // mere margin.
    const float dist = radius / fit * 1.05f;
    GameObject* cam = w.createObject("Camera", root);
    cam->setTag("MainCamera");
    auto* c = cam->addComponent<Camera>();
    c->setFieldOfView(kFieldOfView);
    // Both clip planes grow with the distance: at 3.92 they lie at about 0.2 and 278.
    c->setNearClipPlane(std::max(0.05f, dist * 0.05f));
    c->setFarClipPlane(dist * 20 + 200);
    cam->setPosition(mid + from.normalized() * dist);
    cam->lookAt(mid);
}

void stage(Engine& w, GameObject* root, Color groundColor) {
    // The sky sits on the root itself, where the rifle tiles fetch it again to recolour it.
    auto* sky = root->addComponent<Sky>();
    sky->fogDensity = 0.002f;
    GameObject* ground = w.createObject("Ground", root);
    auto* g = ground->addComponent<ShapeRenderer>();
    g->shape = ShapeKind::Plane;
    g->size = {400, 1, 400};
    g->color = groundColor;
}

// Each tile holds tileW * tileH pixels of four bytes, which writeSheet relies on when it copies.
// The columns must be at least 1, since they are a divisor there.
struct Sheet {
    int tileW, tileH, columns, count = 0;
    std::vector<std::vector<uint8_t>> tiles;
};

bool snap(Engine& w, Renderer& r, Window& win, Sheet& sheet) {
    // Runs a frame first, so that the camera and label just created take part in the picture.
    w.runFrame();
    r.draw(w, win.width(), win.height());
    std::vector<uint8_t> px;
    if (!r.readPixels(win.width(), win.height(), px)) return false;
    sheet.tiles.push_back(std::move(px));
    return true;
}

void clear(Engine& w, GameObject* root) {
    // The frame after the destroy gives the engine a turn to drop the old tile, camera included,
    // before the next is built.
    w.destroy(root);
    w.runFrame();
}

std::vector<std::string> namesIn(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string stem = e.path().stem().string();
        // rfind from position 0 tests for the beginning only; an empty prefix matches each name.
        if (e.path().extension() == ".json" && stem.rfind(prefix, 0) == 0) out.push_back(stem);
    }
    // rifle10 after rifle9: by length, then by name.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

std::string titleOf(const std::string& file) {
    std::string s = file;
    // "white_puma" becomes "WHITE PUMA". The cast is needed because toupper is undefined for
    // negative char values.
    for (char& c : s) c = c == '_' ? ' ' : char(std::toupper((unsigned char)c));
    return s;
}

bool writeSheet(const Sheet& s, const std::string& out, std::string& why) {
    // Rounds up, so a part-filled last row gets its space: 17 tiles in 4 columns give (17 + 3) / 4
    // = 5 rows.
    const int rows = (int(s.tiles.size()) + s.columns - 1) / s.columns;
    const int gap = 4;
    // The gap also runs round the outside, hence one more gap than tiles: 4 columns of 320 give
    // 1280 + 5 * 4 = 1300 pixels.
    const int W = s.columns * s.tileW + (s.columns + 1) * gap, H = rows * s.tileH + (rows + 1) * gap;
    std::vector<uint8_t> rgba(size_t(W) * H * 4, 0);
    // Makes the background opaque black; without this the gaps and unused cells would be
    // transparent.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    for (size_t k = 0; k < s.tiles.size(); ++k) {
        // In 4 columns of 320 x 180 tiles, tile 5 is in column 1 of row 1 and starts at x = 4 +
        // 324 = 328, y = 4 + 184 = 188. Rows are copied singly because a row of the sheet is
        // longer than a row of the tile.
        const int x0 = gap + int(k % s.columns) * (s.tileW + gap), y0 = gap + int(k / s.columns) * (s.tileH + gap);
        for (int y = 0; y < s.tileH; ++y)
            std::copy_n(&s.tiles[k][size_t(y) * s.tileW * 4], size_t(s.tileW) * 4,
                        &rgba[(size_t(y0 + y) * W + x0) * 4]);
    }
    return writePng(out, W, H, rgba, why);
}

// Returns the status so that callers can report and leave in one statement. A machine that cannot
// render gets kNoRenderStatus instead.
int fail(const std::string& what) {
    std::fprintf(stderr, "wildscope gallery: %s\n", what.c_str());
    return 2;
}

} // namespace

int runGallery(const RunOptions& o, const GalleryOptions& g) {
    if (g.out.empty()) return fail("--out FILE.png is required");
    std::string why;
    OffscreenView view = openOffscreen(g.tileWidth, g.tileHeight, why);
    if (!view) {
        std::fprintf(stderr, "wildscope gallery: cannot render here (%s)\n", why.c_str());
        return kNoRenderStatus;
    }
    // The view keeps ownership of both, so it has to outlive these pointers.
    Window* window = view.window.get();
    Renderer* renderer = view.renderer.get();
    // Declared before the engine and so destroyed after it: the data folder exists for the
    // engine's whole life. The levels set further down go there and not into a player's folder.
    TempDir temp("wildscope-gallery");
    EngineConfig c;
    c.assetDir = findAssetDir(o.assets);
    c.dataDir = temp.path();
    c.seed = 1;
    c.screenWidth = window->width();
    c.screenHeight = window->height();
    Engine world(c);
    // Takes the window's actual size, not the requested one, since the pixels are read at that
    // size. The column count is raised to at least 1.
    Sheet sheet{window->width(), window->height(), std::max(1, g.columns), 0, {}};
    const float aspect = float(window->width()) / float(window->height());
    const Color grass{0.36f, 0.5f, 0.25f, 1}, snow{0.9f, 0.92f, 0.96f, 1};

    // Each species standing, then down.
    auto species = namesIn(c.assetDir / "templates" / "animals", "");
    // Replaces the order by length from namesIn with a plain alphabetical one.
    std::sort(species.begin(), species.end());
    for (const std::string& name : species)
        for (int down = 0; down < 2; ++down) {
            const GameObject* t = world.templates().get("animals/" + name);
            if (!t) return fail("no template animals/" + name);
            GameObject* root = world.createObject("Tile");
            // Kept inactive until the model is in place and stilled.
            root->setActive(false);
            stage(world, root, name == "white_puma" ? snow : grass);
            GameObject* a = world.instantiate(*t, root);
            a->setPosition({0, 0, 0});
            a->setRotation(Quat::euler({0, 0, 0}));
            stillLife(*a);
            root->setActive(true);
            // Comes after the activation, because the fall needs running frames, and before the
            // measuring, so the camera fits the animal as it lies.
            if (down) layDown(world, *a);
            Bounds b;
            drawnBounds(*a, b);
            if (b.empty()) return fail("animals/" + name + " draws nothing");
            frame(world, root, b, {-0.85f, 0.3f, 0.55f}, aspect);
            label(world, root, titleOf(name) + (down ? "  DOWN" : ""));
            if (!snap(world, *renderer, *window, sheet)) return fail("a tile could not be read back");
            clear(world, root);
        }

    // The armory's rifles, seen from the side as the armory shows them.
    for (const std::string& name : namesIn(c.assetDir / "templates" / "menu", "rifle")) {
        const GameObject* t = world.templates().get("menu/" + name);
        if (!t) return fail("no template menu/" + name);
        GameObject* root = world.createObject("Tile");
        root->setActive(false);
        stage(world, root, {0.2f, 0.22f, 0.24f, 1});
        root->getComponent<Sky>()->zenith = {0.12f, 0.14f, 0.17f, 1};
        root->getComponent<Sky>()->horizon = {0.3f, 0.33f, 0.36f, 1};
        GameObject* rifle = world.instantiate(*t, root);
        rifle->setPosition({0, 1.5f, 0});
        rifle->setRotation(Quat::euler({0, 0, 0}));
        stillLife(*rifle);
        root->setActive(true);
        Bounds b;
        drawnBounds(*rifle, b);
        if (b.empty()) return fail("menu/" + name + " draws nothing");
        frame(world, root, b, {0.15f, 0.2f, 1.0f}, aspect);
        // Cuts off the five letters of "rifle": "rifle10" is labelled "RIFLE 10".
        label(world, root, "RIFLE " + name.substr(5));
        if (!snap(world, *renderer, *window, sheet)) return fail("a tile could not be read back");
        clear(world, root);
    }

    // The hunting grounds, from the firing spot of a level in each, the hunt's own camera.
    Console console(world);
    for (int env = 0; env < 3; ++env) {
        // Counts up to the first level whose scene has this environment; 40 bounds the search.
        int level = 1;
        while (level < 40 && levels::environmentForScene(levels::sceneForLevel(level)) != env) ++level;
        std::string message;
        // The order matters: mode and level are set before the load, the panel must be up before
        // its Start is clicked, and the UI is hidden last so that it does not cover the view.
        const std::string lines[] = {"set MainMenu.currentMode 0", "set MainMenu.currentLevel " + std::to_string(level),
                                     "load " + std::to_string(levels::sceneForLevel(level, false)),
                                     "until gameManager.infoPanel.activeSelf == true within 30",
                                     "click @UI/infoPanel/Start", "wait 2", "set @UI.activeSelf false"};
        for (const std::string& line : lines)
            if (console.run(line, message) != 0) return fail("'" + line + "' failed: " + message);
        // Holds only the label.
        GameObject* root = world.createObject("Tile");
        const char* ground[] = {"FOREST", "HIGHLANDS", "SAVANNA"};
        label(world, root, std::string(ground[env]) + ", LEVEL " + std::to_string(level));
        if (!snap(world, *renderer, *window, sheet)) return fail("a tile could not be read back");
        clear(world, root);
    }

    if (!writeSheet(sheet, g.out, why)) return fail(why);
    std::printf("%s: %zu tiles of %d x %d, %s\n", g.out.c_str(), sheet.tiles.size(), sheet.tileW, sheet.tileH,
                renderer->glRenderer().c_str());
    return 0;
}

} // namespace ws
