/*
 * Hands a behaviour's delayed calls, routines and calls by name to the engine of the world its
 * object is in, which keeps the schedules. These requests go through worldOf() first, so without
 * an object or a world they do nothing, and queries answer false or 0. The enabled flag is kept
 * here, and the engine is told when it changes.
 */
#include "platform/behaviour.h"

#include "platform/engine.h"
#include "platform/registry.h"

namespace ws {

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, so the engine finds the new state when it asks
    // isActiveAndEnabled().
    enabled_ = on;
    if (GameObject* o = gameObject(); o && o->world()) o->world()->behaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    const GameObject* o = gameObject();
    return enabled_ && o && o->activeInHierarchy() && o->world();
}

static Engine* worldOf(const Behaviour* b) {
    const GameObject* o = b->gameObject();
    return o ? o->world() : nullptr;
}

void Behaviour::invoke(std::string_view op, double delay) {
    if (Engine* w = worldOf(this)) w->schedule(this, op, delay, 0);
}
void Behaviour::invokeRepeating(std::string_view op, double delay, double rate) {
    // A rate of 0 is how invoke() asks for a single call, so a rate that is not above 0 becomes a
    // tiny one and still repeats.
    if (Engine* w = worldOf(this)) w->schedule(this, op, delay, rate > 0 ? rate : 1e-6);
}
void Behaviour::cancelInvoke(std::string_view op) {
    // An empty name would reach the engine as cancelInvoke()'s request to cancel everything, so
    // another name goes in its place.
    if (Engine* w = worldOf(this)) w->cancel(this, op.empty() ? "\x01" : op);
}
void Behaviour::cancelInvoke() {
    if (Engine* w = worldOf(this)) w->cancel(this, {});
}
bool Behaviour::isInvoking(std::string_view op) const {
    Engine* w = worldOf(this);
    return w && !op.empty() && w->isScheduled(this, op);
}
bool Behaviour::isInvoking() const {
    Engine* w = worldOf(this);
    return w && w->isScheduled(this, {});
}

uint64_t Behaviour::startRoutine(Routine r) {
    Engine* w = worldOf(this);
    return w ? w->startRoutine(this, std::move(r)) : 0;
}

uint64_t Behaviour::startRoutine(std::string_view op) {
    Engine* w = worldOf(this);
    const TypeInfo* t = typeInfo();
    const OpInfo* o = t ? t->op(op) : nullptr;
    if (!w || !o || !o->returnsRoutine) return 0;
    return w->startRoutine(this, o->makeRoutine(this, Value()));
}

void Behaviour::stopRoutine(uint64_t id) {
    // Id 0 means every routine to the engine, so the 0 of a failed startRoutine() must stop here.
    if (Engine* w = worldOf(this); w && id) w->stopRoutine(this, id);
}
void Behaviour::stopAllRoutines() {
    if (Engine* w = worldOf(this)) w->stopRoutine(this, 0);
}

bool Behaviour::call(std::string_view op, const Value& arg) {
    Engine* w = worldOf(this);
    return w && w->callOperation(this, op, arg);
}

} // namespace ws
