#pragma once
// Checks a copy of a tree of scene objects against the JSON round trip: every field of every
// component of the copy must hold exactly what writing the original's field as JSON and reading it
// back gives, with references into the original's tree pointing to the same places in the copy's
// tree and references outside kept. Failures name the object path, the type and the field.
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

using Engine::Json;

// Names every object of a tree by its place ("0/2#1": the root's third child's second component);
// objects outside the tree by their order of first mention, shared between trees.
class PlaceWriter final : public Engine::WriteContext {
public:
    PlaceWriter(const Engine::SceneObject& root, std::vector<const Engine::Object*>& outside) : m_Outside(outside) { Name(root, "0"); }

    Json WriteReference(const Engine::Object* object) override {
        if (auto it = m_Places.find(object); it != m_Places.end()) return Json{{"place", it->second}};
        for (size_t i = 0; i < m_Outside.size(); ++i)
            if (m_Outside[i] == object) return Json{{"outside", i}};
        m_Outside.push_back(object);
        return Json{{"outside", m_Outside.size() - 1}};
    }
    const Engine::Object* At(const std::string& place) const {
        for (const auto& [object, name] : m_Places)
            if (name == place) return object;
        return nullptr;
    }
    const std::vector<const Engine::Object*>& Outside() const { return m_Outside; }

private:
    void Name(const Engine::SceneObject& o, const std::string& place) {
        m_Places[&o] = place;
        const auto& components = o.GetComponents();
        for (size_t i = 0; i < components.size(); ++i) m_Places[components[i]] = place + "#" + std::to_string(i);
        for (size_t i = 0; i < o.ChildCount(); ++i) Name(o.GetChild(i), place + "/" + std::to_string(i));
    }

    std::map<const Engine::Object*, std::string> m_Places;
    std::vector<const Engine::Object*>& m_Outside;
};

// Reads what a PlaceWriter wrote, back to the objects it named.
class PlaceReader final : public Engine::ReadContext {
public:
    explicit PlaceReader(const PlaceWriter& writer) : ReadContext("(round trip)"), m_Writer(writer) {}
    Engine::Object* ResolveReference(const Json& value) override {
        if (const Json* place = Engine::FindMember(value, "place"))
            return const_cast<Engine::Object*>(m_Writer.At(place->get<std::string>()));
        return const_cast<Engine::Object*>(m_Writer.Outside().at(Engine::FindMember(value, "outside")->get<size_t>()));
    }

private:
    const PlaceWriter& m_Writer;
};

inline void CompareTrees(const Engine::SceneObject& prototype, const Engine::SceneObject& copy, PlaceWriter& prototypeWriter,
                  PlaceWriter& copyWriter, const std::string& where, int& fieldsCompared) {
    ASSERT_EQ(copy.GetName(), prototype.GetName()) << where;
    const auto& from = prototype.GetComponents();
    const auto& to = copy.GetComponents();
    ASSERT_EQ(to.size(), from.size()) << where;
    for (size_t i = 0; i < from.size(); ++i) {
        const Engine::TypeInfo& type = from[i]->GetType();
        ASSERT_EQ(&to[i]->GetType(), &type) << where;
        if (!type.createObject) continue;
        type.ForEachField([&](const Engine::FieldInfo& f) {
            // The round trip: the prototype's field written, read into a new object, written again.
            const Json stored = f.write(from[i], prototypeWriter);
            std::unique_ptr<Engine::Object> fresh = type.createObject();
            PlaceReader reader(prototypeWriter);
            f.read(fresh.get(), stored, reader);
            const std::string expected = f.write(fresh.get(), prototypeWriter).dump();
            EXPECT_EQ(f.write(to[i], copyWriter).dump(), expected) << where << " " << type.fullName << "." << f.name;
            ++fieldsCompared;
        });
    }
    ASSERT_EQ(copy.ChildCount(), prototype.ChildCount()) << where;
    for (size_t i = 0; i < prototype.ChildCount(); ++i)
        CompareTrees(prototype.GetChild(i), copy.GetChild(i), prototypeWriter, copyWriter,
                     where + "/" + prototype.GetChild(i).GetName(), fieldsCompared);
}

// Compares the whole trees; returns how many fields were compared.
inline int ExpectCopiedAsRoundTrip(const Engine::SceneObject& original, const Engine::SceneObject& copy) {
    std::vector<const Engine::Object*> outside;
    PlaceWriter originalWriter(original, outside), copyWriter(copy, outside);
    int fieldsCompared = 0;
    CompareTrees(original, copy, originalWriter, copyWriter, original.GetName(), fieldsCompared);
    return fieldsCompared;
}

}  // namespace Testing
