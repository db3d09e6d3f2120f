// Handles that cannot dangle.
//
// Every scene object and component is an Entity with a slot in one process-wide table. A
// Ref<T> stores the slot and its generation; once the entity is destroyed the slot's
// generation moves on and every old Ref reads as empty. Dereferencing an empty Ref throws
// MissingReference, which the loop catches around each callback: the callback stops, the
// log names it, the game goes on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ws {

class Entity;

/// Thrown by Ref::operator-> on an empty or destroyed reference.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
struct EntitySlot {
    Entity* ptr = nullptr;
    uint32_t generation = 1;
};
/// The table behind every handle; slots are reused with a new generation.
struct EntityTable {
    std::vector<EntitySlot> slots{EntitySlot{}}; // slot 0 is never used: index 0 means empty
    std::vector<uint32_t> freeSlots;
    static EntityTable& get();
    uint32_t acquire(Entity* e);
    void release(uint32_t index);
};
[[noreturn]] void throwMissing(const char* what);
} // namespace detail

/// Base of everything a handle can point at.
class Entity {
public:
    Entity() : slot_(detail::EntityTable::get().acquire(this)) {}
    Entity(const Entity&) : Entity() {}
    Entity& operator=(const Entity&) { return *this; }
    virtual ~Entity() { detail::EntityTable::get().release(slot_); }

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return detail::EntityTable::get().slots[slot_].generation; }

private:
    uint32_t slot_;
};

/// A weak reference to an entity of type T (T derives from Entity).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { reset(o.get()); }

    void reset(const T* p = nullptr) {
        if (p) {
            index_ = p->slotIndex();
            generation_ = p->slotGeneration();
        } else {
            index_ = 0;
            generation_ = 0;
        }
    }

    /// The entity, or nullptr when empty or destroyed.
    T* get() const {
        if (index_ == 0) return nullptr;
        const auto& slot = detail::EntityTable::get().slots[index_];
        if (slot.generation != generation_ || !slot.ptr) return nullptr;
        return static_cast<T*>(slot.ptr);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) detail::throwMissing("reference is empty or destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace ws
