#pragma once
// Component: a piece of behaviour on a scene object. The world calls its lifecycle hooks:
//
//   OnCreate     once, when the component first exists in an active scene object (deferred while
//                the object is inactive, as a created-inactive object has not woken yet)
//   OnEnable     each time it becomes enabled and active in the hierarchy
//   OnStart      once, before its first frame (at the start of the next frame after enabling)
//   OnStep       every physics step, then the trigger and contact notifications
//   OnFrame      every frame; then routines waiting a frame; then tweens
//   OnLateFrame  after all frame updates
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when it or its scene object is removed (only if OnCreate ran)
//
// OnStep/OnFrame/OnLateFrame cost nothing for components that do not override them: the base
// versions take the component off the world's list the first time they are reached.
// Routines started on a component stop when its scene object is deactivated or destroyed
// (disabling the component alone does not stop them).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;
class World;
class Collider;
class Collider2D;
struct Contact;
struct Contact2D;

enum HookBits : uint32_t { HookStep = 1u << 0, HookFrame = 1u << 1, HookLateFrame = 1u << 2, HookAll = 7u };

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& GetSceneObject() const { return *m_SceneObject; }
    Transform& GetTransform() const;
    World* GetWorld() const;

    bool IsEnabled() const { return m_Enabled; }
    // Switches the component on or off; a component that cannot be switched ignores it.
    void SetEnabled(bool enabled);
    virtual bool CanBeDisabled() const { return true; }
    // Enabled, on an object active in the hierarchy, in a live scene.
    bool IsActiveAndEnabled() const { return m_Live; }
    bool HasStarted() const { return m_Started; }

    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Starts a routine owned by this component. It runs at once up to its first wait. Refused
    // (with an error, returning an empty handle) when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnStep() { DropHook(HookStep); }
    virtual void OnFrame() { DropHook(HookFrame); }
    virtual void OnLateFrame() { DropHook(HookLateFrame); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnContactEnter(const Contact& contact) {}
    virtual void OnContactExit(const Contact& contact) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnContactEnter2D(const Contact2D& contact) {}
    virtual void OnContactExit2D(const Contact2D& contact) {}

    void OnDestroyRequested() override;

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;
    friend struct ComponentHooks;
    void DropHook(uint32_t bit);

    SceneObject* m_SceneObject = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;   // OnCreate has run
    bool m_Started = false;   // OnStart has run
    bool m_Live = false;      // OnEnable has run without a matching OnDisable
    int32_t m_PendingSlot = -1;  // its entry in the world's list of pending starts
    uint32_t m_Hooks = HookAll;       // hooks that may be overridden
    int32_t m_HookSlot[3] = {-1, -1, -1};
    uint32_t m_FirstRoutine = 0;  // the newest routine it owns (RoutineScheduler's list)
};

// The world and the physics layer call hooks through this; game code does not.
struct ComponentHooks {
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void ContactEnter(Component& c, const Contact& contact) { c.OnContactEnter(contact); }
    static void ContactExit(Component& c, const Contact& contact) { c.OnContactExit(contact); }
    static void TriggerEnter2D(Component& c, Collider2D& other) { c.OnTriggerEnter2D(other); }
    static void TriggerExit2D(Component& c, Collider2D& other) { c.OnTriggerExit2D(other); }
    static void ContactEnter2D(Component& c, const Contact2D& contact) { c.OnContactEnter2D(contact); }
    static void ContactExit2D(Component& c, const Contact2D& contact) { c.OnContactExit2D(contact); }
};

}  // namespace Engine
