/*
 * Folds the hunt's state into one 64-bit number, value by value. The order of the add calls is
 * part of the result, so moving, adding or dropping one changes the number. KillReplay takes it at
 * the recorded kill and again at the replayed one, and compares the two.
 */
#include "hunt/hunt_checksum.h"

#include <cstring>
#include <vector>

#include "animals/damage_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/registered.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "state/hunt_board.h"
#include "state/stored_keys.h"
#include "weapon/gun.h"

using namespace ws;

namespace {

struct Fold {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    void add(const T& v) {
        // The raw bytes are folded, so the match is exact: floats one bit apart, even 0.0 and
        // -0.0, give different numbers.
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof v);
        for (unsigned char c : b) {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    // Overload resolution prefers this to the template, so a vector goes in as its three
    // components in fixed order.
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
};

} // namespace

uint64_t huntChecksum(Engine& world) {
    Fold f;
    f.add(world.time().gameTime);
    f.add(HuntBoard::ammo);
    if (HuntBoard* b = HuntBoard::live()) {
        f.add(b->totalTarget);
        f.add(b->iscashint);
        f.add(b->istotalcashint);
        f.add(b->timeLeft);
        if (b->PLAYERHEALTH) f.add(b->PLAYERHEALTH->value());
        if (b->Player) f.add(b->Player->position());
    }
    std::vector<Component*> animals;
    world.findAllOfType(registeredTypeOf(typeid(DamageManager)), animals);
    // The count goes in first, then the animals in the order the search returned them; the same
    // animals in another order give another number.
    f.add(uint64_t(animals.size()));
    for (Component* c : animals) {
        auto* d = static_cast<DamageManager*>(c);
        f.add(d->hp);
        f.add(d->wounded);
        f.add(d->gameObject()->position());
        f.add(d->gameObject()->rotation());
    }
    if (Gun* g = registered<Gun>(world)) {
        f.add(g->Zooming);
        f.add(g->IndexZoom);
        f.add(g->AmmoIn);
        f.add(g->Clip);
    }
    if (Camera* cam = world.module<Cameras>().main()) f.add(cam->gameObject()->rotation());
    SettingsStore& s = world.store();
    f.add(s.getInt(keys::reward));
    f.add(s.getInt(keys::Diamonds));
    return f.h;
}
