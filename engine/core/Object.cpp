/*
 * Gives every object a slot in one process-wide table and resolves weak handles against it. The
 * constructor takes a slot and the destructor returns it; the generation moves on at both points,
 * so a handle kept past its object's end stops matching.
 */
#include "engine/core/Object.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<uint32_t> free;
    size_t live = 0;
    int64_t nextInstanceId = 1;
};

// Made on first use, so objects constructed during static initialisation find it ready.
Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object* ObjectTable::Resolve(uint32_t slot, uint32_t generation) {
    auto& t = TheTable();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

void ObjectTable::Add(Object& object) {
    auto& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.object = &object;
    // A new slot goes to 1, Remove takes it to 2 and the next Add to 3, so a Ref holding 1 no
    // longer matches; 0 is skipped on wrap.
    if (++s.generation == 0) s.generation = 1;
    object.m_Slot = index;
    object.m_Generation = s.generation;
    ++t.live;
}

void ObjectTable::Remove(Object& object) {
    auto& t = TheTable();
    Slot& s = t.slots[object.m_Slot];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // stale Refs fail from now on
    t.free.push_back(object.m_Slot);
    --t.live;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : m_Name(std::move(name)), m_InstanceId(TheTable().nextInstanceId++) {
    ObjectTable::Add(*this);
}

// Runs after the derived destructors, so Refs still resolve to the object during those.
Object::~Object() { ObjectTable::Remove(*this); }

const TypeInfo& Object::GetType() const { return TypeRegistry::Of(*this); }
std::string_view Object::TypeShortName() const { return GetType().shortName; }
std::string_view Object::TypeFullName() const { return GetType().fullName; }

std::string Object::ToString() const { return m_Name + " (" + GetType().fullName + ")"; }

void Object::Destroy(Object* object) {
    // The mark is set by the OnDestroyRequested override, not here, so an override can refuse and
    // leave the object unmarked.
    if (!object || object->m_Destroying) return;
    object->OnDestroyRequested();
}

}  // namespace Engine
