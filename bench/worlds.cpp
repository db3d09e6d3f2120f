/*
 * Builds the worlds and object trees the benchmarks run on, and checks that a copied template
 * keeps its references within itself. Herds are created object by object, while the template is
 * generated as JSON text and goes through the scene loader. That text names behaviours by their
 * registered names, so registerTypes must run before loadHerdTemplate. A copy is checked in two
 * passes over both trees: the first pairs each source entity with its copy, the second uses those
 * pairs to judge the references.
 */
#include "worlds.h"

#include <unordered_map>

#include "platform/data/loader.h"
#include "platform/registry.h"
#include "platform/scenes.h"

namespace wsbench {

using ws::Engine;
using ws::GameObject;
using ws::Vec3;

void BenchMover::update() {
    GameObject* o = gameObject();
    const float dt = float(o->world()->time().deltaTime);
    o->setLocalPosition(o->localPosition() + velocity * dt);
    ++updates;
}

// Damping applies per fixed step, not per second. Once speed drops below 0.1 (0.01 squared) the
// starting velocity returns, so the object never comes to rest. From a length of about 0.56 at
// 0.999 per step, that takes roughly 1,720 steps.
void BenchMover::fixedUpdate() {
    velocity *= damping;
    if (velocity.lengthSquared() < 0.01f) velocity = {0.5f, 0, 0.25f};
}

void BenchMover::lateUpdate() {
    lastCount = gameObject()->world()->countTag("Enemy");
    height = gameObject()->position().y;
}

// These strings are the type and field names herdJson writes, so a rename must be made in both
// places. Counters such as updates are left out and cannot be set from a file.
void registerTypes() {
    auto& r = ws::Registry::get();
    r.type<BenchMover>("BenchMover").field("velocity", &BenchMover::velocity).field("damping", &BenchMover::damping);
    r.type<BenchIdle>("BenchIdle");
    r.type<BenchLink>("BenchLink")
        .field("target", &BenchLink::target)
        .field("peer", &BenchLink::peer)
        .field("group", &BenchLink::group)
        .field("speed", &BenchLink::speed);
    r.type<BenchBody>("BenchBody").field("anchor", &BenchBody::anchor).field("mass", &BenchBody::mass);
}

std::unique_ptr<Engine> makeWorld() {
    ws::EngineConfig c;
    c.assetDir = "/nonexistent/wildscope-bench"; // no scenes: the world holds what we make
    return std::make_unique<Engine>(c);
}

// Each herd is 1 + 3 * (1 + 2 * 2) = 16 objects. The division rounds down: asking for 40 gives 2
// herds, 32 objects. A parent always comes before its children in the result.
std::vector<GameObject*> addHerds(Engine& world, int objects) {
    std::vector<GameObject*> all;
    all.reserve(size_t(objects));
    for (int h = 0; h < objects / kHerdSize; ++h) {
        GameObject* root = world.createObject("Herd" + std::to_string(h));
        // Rows of 50 herds, 4 units apart: herd 53 stands at x = 12, z = 4.
        root->setLocalPosition({float(h % 50) * 4, 0, float(h / 50) * 4});
        all.push_back(root);
        for (int l = 0; l < 3; ++l) {
            GameObject* limb = world.createObject("Limb" + std::to_string(l), root);
            limb->setLocalPosition({float(l) - 1, 0.5f, 0});
            all.push_back(limb);
            for (int s = 0; s < 2; ++s) {
                GameObject* seg = world.createObject("Seg" + std::to_string(s), limb);
                seg->setLocalPosition({0, -0.4f, 0.2f * float(s)});
                all.push_back(seg);
                GameObject* tip = world.createObject("Tip", seg);
                tip->setLocalPosition({0, -0.3f, 0});
                all.push_back(tip);
            }
        }
    }
    return all;
}

namespace {

constexpr int kLimbs = 7;
constexpr int kSegments = 6;
// 1 + 7 * (1 + 6) = 50. Changing a count here without the header's constant stops the build.
static_assert(1 + kLimbs * (1 + kSegments) == kTemplateSize);

// Does no escaping, so it suits only text without quotes or backslashes, like the paths built
// below.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Mixes full paths from Herd with paths starting at ".", and points both up and down the tree. The
// root's group names limbs that appear only later in the text, so references cannot all be
// resolved while objects are still being read.
std::string herdJson() {
    auto limb = [](int i) { return "Herd/Limb" + std::to_string(i); };
    auto seg = [&](int i, int j) { return limb(i) + "/Seg" + std::to_string(j); };
    std::string group;
    for (int i = 0; i < kLimbs; ++i) group += (i ? "," : "") + quoted(limb(i));
    std::string j = R"({"objects": [{"name": "Herd", "tag": "Enemy", "components": [)"
                    R"({"type": "BenchLink", "target": "Herd/Limb0", "peer": ".", "group": [)" +
                    group +
                    "]},"
                    R"({"type": "BenchBody", "anchor": "."}], "children": [)";
    for (int i = 0; i < kLimbs; ++i) {
        j += std::string(i ? "," : "") + R"({"name": "Limb)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i - 3) +
             R"(, 0.5, 0], "components": [)"
             R"({"type": "BenchLink", "target": "./Seg0", "peer": "Herd"},)"
             R"({"type": "BenchBody", "anchor": "Herd"}], "children": [)";
        // Peers form a ring within a limb: Seg0 names Seg1, and Seg5 wraps round to Seg0.
        for (int s = 0; s < kSegments; ++s) {
            j += std::string(s ? "," : "") + R"({"name": "Seg)" + std::to_string(s) +
                 R"(", "position": [0, -0.3, 0.1], )"
                 R"("components": [{"type": "BenchLink", "target": )" +
                 quoted(limb(i)) + R"(, "peer": )" + quoted(seg(i, (s + 1) % kSegments)) + R"(, "group": [)" +
                 quoted(seg(i, s)) + R"(, "Herd"]}, {"type": "BenchBody", "anchor": "."}]})";
        }
        j += "]}";
    }
    j += "]}]}";
    return j;
}

// Only the first error is kept, and it ends the work. The map must be complete before compare
// runs, because a reference may point at an object visited later.
struct CopyPairs {
    std::unordered_map<const ws::Entity*, const ws::Entity*> to; // source entity -> its copy
    std::string error;

    // Pairs objects by position in the tree. The shape check has to come before the loops, which
    // index the copy using the source's counts.
    void walk(const GameObject& s, const GameObject& c) {
        if (!error.empty()) return;
        if (&s == &c) {
            error = "'" + s.path() + "' was not copied";
            return;
        }
        if (s.name != c.name || s.childCount() != c.childCount() || s.components().size() != c.components().size()) {
            error = "'" + c.path() + "' differs in shape from its source";
            return;
        }
        to[&s] = &c;
        // Components get entries of their own because peer refers to a component rather than to an
        // object.
        for (size_t i = 0; i < s.components().size(); ++i) to[s.components()[i].get()] = c.components()[i].get();
        for (size_t i = 0; i < s.childCount(); ++i) walk(*s.child(i), *c.child(i));
    }

    // Both must be set, and the copy's must be the counterpart of the source's.
    template <class T>
    void expect(const ws::Ref<T>& src, const ws::Ref<T>& copy, const GameObject& where, const char* field) {
        if (!error.empty()) return;
        // A null source reference and one leading outside the template both end up as end(), and
        // so give the same error. A null copy fails the later comparison, since mapped values are
        // never null.
        auto it = src ? to.find(src.get()) : to.end();
        if (it == to.end())
            error = "'" + where.path() + "' " + field + ": the source does not point inside the template";
        else if (copy.get() != it->second)
            error = "'" + where.path() + "' " + field + ": the copy does not point at its counterpart";
    }

    void compare(const GameObject& s, const GameObject& c) {
        auto* sl = s.getComponent<BenchLink>();
        auto* cl = c.getComponent<BenchLink>();
        auto* sb = s.getComponent<BenchBody>();
        auto* cb = c.getComponent<BenchBody>();
        if (!sl || !cl || !sb || !cb) {
            error = "'" + c.path() + "' lacks its components";
            return;
        }
        expect(sl->target, cl->target, c, "target");
        expect<BenchLink>(sl->peer, cl->peer, c, "peer");
        if (sl->group.size() != cl->group.size()) error = "'" + c.path() + "' group: size differs";
        // A size mismatch has already set error, so this loop does not start and never indexes
        // past the copy's group.
        for (size_t i = 0; i < sl->group.size() && error.empty(); ++i) expect(sl->group[i], cl->group[i], c, "group");
        expect(sb->anchor, cb->anchor, c, "anchor");
        for (size_t i = 0; i < s.childCount() && error.empty(); ++i) compare(*s.child(i), *c.child(i));
    }
};

} // namespace

// Any reported problem, or a root count other than one, rejects the file before the library is
// touched. The root is moved into the library, so callers get a pointer they do not own.
const GameObject* loadHerdTemplate(Engine& world) {
    ws::LoadedFile f = ws::loadSceneText(herdJson(), "bench/herd.json", world.templates());
    if (f.problems != 0 || f.roots.size() != 1) return nullptr;
    world.templates().add("bench/herd", std::move(f.roots.front()));
    return world.templates().get("bench/herd");
}

std::string checkCopy(const GameObject& source, const GameObject& copy) {
    CopyPairs p;
    p.walk(source, copy);
    // Each object adds three entries, itself and two components, so 150 are expected. Without
    // this, a source and copy that both lacked the same parts could pass.
    if (p.error.empty() && p.to.size() != size_t(kTemplateSize) * 3) p.error = "the template is not the expected size";
    if (p.error.empty()) p.compare(source, copy);
    return p.error;
}

} // namespace wsbench
