/*
 * Lends table slots to entities and, on release, advances the slot's generation so old handles
 * stop matching.
 */
#include "platform/handle.h"

namespace ws::detail {

EntityTable& EntityTable::get() {
    static EntityTable table;
    return table;
}

uint32_t EntityTable::acquire(Entity* e) {
    if (!freeSlots.empty()) {
        uint32_t i = freeSlots.back();
        freeSlots.pop_back();
        // Leaves the generation as release() advanced it; resetting it to 1 could revive old Refs.
        slots[i].ptr = e;
        return i;
    }
    slots.push_back(EntitySlot{e, 1});
    return uint32_t(slots.size() - 1);
}

void EntityTable::release(uint32_t index) {
    EntitySlot& s = slots[index];
    s.ptr = nullptr;
    ++s.generation;
    // Unsigned 4294967295 + 1 wraps to 0.
    if (s.generation == 0) s.generation = 1; // 0 is what an empty Ref holds
    freeSlots.push_back(index);
}

void throwMissing(const char* what) { throw MissingReference(what); }

} // namespace ws::detail
