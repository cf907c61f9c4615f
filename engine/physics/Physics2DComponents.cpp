#include "engine/physics/Physics2DComponents.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

Physics2DSystem* g_Current = nullptr;

Vector2 PlanePosition(const Transform& t) {
    Vector3 p = t.GetPosition();
    return Vector2(p.x, p.y);
}
float PlaneAngle(const Transform& t) { return t.GetEulerAngles().z; }

Rigidbody2D* OwningBody(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->GetParent())
        if (auto* rb = p->GetComponent<Rigidbody2D>()) return rb->IsActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

BodyType TypeOf(int t) { return t == 1 ? BodyType::Kinematic : t == 2 ? BodyType::Static : BodyType::Dynamic; }

}  // namespace

Physics2DSystem::Physics2DSystem(World& world, const PhysicsWorld2DDef& def) : m_World(world), m_Physics(def) {
    m_World.AddSystem(*this, Order);
    m_Previous = g_Current;
    g_Current = this;
}

Physics2DSystem::~Physics2DSystem() {
    m_World.RemoveSystem(*this);
    if (g_Current == this) g_Current = m_Previous;
}

Physics2DSystem* Physics2DSystem::Current() { return g_Current; }

Collider2D* Physics2DSystem::ColliderOf(uint64_t tag) {
    return dynamic_cast<Collider2D*>(ObjectTable::Resolve(uint32_t(tag >> 32), uint32_t(tag & 0xffffffffu)));
}

void Physics2DSystem::OnPhysicsStep(float dt) {
    for (Rigidbody2D* rb : m_Bodies) {
        Vector2 p = PlanePosition(rb->GetTransform());
        float a = PlaneAngle(rb->GetTransform());
        if (rb->m_BodyType == 1) {
            m_Physics.MoveKinematic(rb->m_Handle, p, a);
        } else if (p != rb->m_WrittenPosition || a != rb->m_WrittenAngle) {
            m_Physics.SetPose(rb->m_Handle, p, a);
            rb->m_WrittenPosition = p;
            rb->m_WrittenAngle = a;
        }
    }
    m_Physics.Step(dt);
    for (Body2DId id : m_Physics.MovedBodies()) {
        uint64_t tag = m_Physics.GetUserData(id);
        auto* rb = dynamic_cast<Rigidbody2D*>(ObjectTable::Resolve(uint32_t(tag >> 32), uint32_t(tag & 0xffffffffu)));
        if (!rb || rb->m_BodyType != 0) continue;
        Transform& t = rb->GetTransform();
        Vector2 p = m_Physics.GetPosition(id);
        float a = m_Physics.GetAngle(id);
        Vector3 e = t.GetEulerAngles();
        t.SetPositionAndRotation(Vector3(p.x, p.y, t.GetPosition().z), Quaternion::Euler(e.x, e.y, a));
        rb->m_WrittenPosition = p;
        rb->m_WrittenAngle = a;
    }
    const auto& events = m_Physics.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const PhysicsEvent2D& e = events[i];
        if (!m_Pairs.Note(e.type, e.colliderA, e.colliderB, e.contact)) continue;  // already ended
        Collider2D* a = ColliderOf(e.userDataA);
        Collider2D* b = ColliderOf(e.userDataB);
        if (!a || !b) continue;
        Ref<Collider2D> ra(a), rb(b);
        Deliver(*a, *b, e.type, &e.contact);
        if (ra && rb) Deliver(*rb, *ra, e.type, &e.contact);
    }
}

void Physics2DSystem::Deliver(Collider2D& self, Collider2D& other, PhysicsEventType type, const ContactRecord2D* record) {
    m_Receivers.clear();
    for (Component* c : self.GetSceneObject().GetComponents())
        if (c->IsActiveAndEnabled()) m_Receivers.push_back(c);
    if (Rigidbody2D* body = self.AttachedRigidbody(); body && &body->GetSceneObject() != &self.GetSceneObject())
        for (Component* c : body->GetSceneObject().GetComponents())
            if (c->IsActiveAndEnabled()) m_Receivers.push_back(c);
    Contact2D contact;
    if (record && (type == PhysicsEventType::ContactEnter || type == PhysicsEventType::ContactExit)) {
        ContactRecord2D seen = record->collider == self.m_Handle ? *record : record->Flipped();
        contact = {&self, &other, other.AttachedRigidbody(), seen.normal, seen.relativeVelocity, seen.pointCount, seen.points};
    }
    Ref<Collider2D> otherRef(&other);
    for (Component* c : m_Receivers) {
        if (!otherRef) return;
        try {
            switch (type) {
                case PhysicsEventType::TriggerEnter: ComponentHooks::TriggerEnter2D(*c, other); break;
                case PhysicsEventType::TriggerExit: ComponentHooks::TriggerExit2D(*c, other); break;
                case PhysicsEventType::ContactEnter: ComponentHooks::ContactEnter2D(*c, contact); break;
                case PhysicsEventType::ContactExit: ComponentHooks::ContactExit2D(*c, contact); break;
                default: break;
            }
        } catch (const std::exception& ex) {
            Log::Exception(ex, c);
        }
    }
}

void Physics2DSystem::EndPairs(Collider2D& c) {
    Pairs::Pair p;
    while (m_Pairs.TakePairOf(c.m_Handle, p)) {
        Collider2D* a = ColliderOf(m_Physics.GetUserData(p.a));
        Collider2D* b = ColliderOf(m_Physics.GetUserData(p.b));
        if (!a || !b) continue;
        auto type = p.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::ContactExit;
        Ref<Collider2D> ra(a), rb(b);
        Deliver(*a, *b, type, &p.contact);
        if (ra && rb) Deliver(*rb, *ra, type, &p.contact);
    }
}

// ---- colliders ----

void Collider2D::Create() {
    Physics2DSystem* system = Physics2DSystem::Current();
    if (!system) return;
    const Transform& t = GetTransform();
    Collider2DDef def;
    def.isTrigger = m_IsTrigger;
    def.layer = GetSceneObject().GetLayer();
    def.userData = PhysicsSystem::Tag(*this);
    Vector3 s = t.GetLossyScale();
    Vector3 scale(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    FillShape(def, scale);
    Rigidbody2D* body = OwningBody(GetSceneObject());
    if (body && body->m_Handle) {
        Vector2 bp = PlanePosition(body->GetTransform());
        float ba = PlaneAngle(body->GetTransform());
        Vector2 d = PlanePosition(t) - bp;
        float c = std::cos(-ba * Mathf::Deg2Rad), sn = std::sin(-ba * Mathf::Deg2Rad);
        def.body = body->m_Handle;
        def.offset = Vector2(d.x * c - d.y * sn, d.x * sn + d.y * c) + def.offset;
        def.angle = PlaneAngle(t) - ba;
        m_Body = body;
    } else {
        m_LastPosition = PlanePosition(t);
        m_LastAngle = PlaneAngle(t);
        def.offset = m_LastPosition + def.offset;
        def.angle = m_LastAngle;
        system->Statics().push_back(this);
    }
    m_Handle = system->GetPhysicsWorld().CreateCollider(def);
}

void Collider2D::Remove() {
    Physics2DSystem* system = Physics2DSystem::Current();
    if (!system || !m_Handle) return;
    system->EndPairs(*this);
    system->GetPhysicsWorld().DestroyCollider(m_Handle);
    std::erase(system->Statics(), this);
    m_Handle = {};
    m_Body.Reset();
}

void Collider2D::SetTrigger(bool isTrigger) {
    m_IsTrigger = isTrigger;
    if (Physics2DSystem* s = Physics2DSystem::Current(); s && m_Handle) s->GetPhysicsWorld().SetTrigger(m_Handle, isTrigger);
}

void BoxCollider2D::FillShape(Collider2DDef& def, const Vector3& scale) const {
    def.shape = Collider2DShape::Box;
    def.offset = Vector2(m_Offset.x * scale.x, m_Offset.y * scale.y);
    def.size = Vector2(m_Size.x * scale.x, m_Size.y * scale.y);
}

void CircleCollider2D::FillShape(Collider2DDef& def, const Vector3& scale) const {
    def.shape = Collider2DShape::Circle;
    def.offset = Vector2(m_Offset.x * scale.x, m_Offset.y * scale.y);
    def.radius = m_Radius * std::max(scale.x, scale.y);
}

// ---- bodies ----

void Rigidbody2D::OnEnable() {
    Physics2DSystem* system = Physics2DSystem::Current();
    if (!system) return;
    Body2DDef def;
    def.type = TypeOf(m_BodyType);
    def.position = m_WrittenPosition = PlanePosition(GetTransform());
    def.angle = m_WrittenAngle = PlaneAngle(GetTransform());
    def.mass = m_Mass;
    def.linearDrag = m_Drag;
    def.angularDrag = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = m_FixedRotation;
    def.userData = PhysicsSystem::Tag(*this);
    m_Handle = system->GetPhysicsWorld().CreateBody(def);
    system->Bodies().push_back(this);
    RebuildColliders();
}

void Rigidbody2D::RebuildColliders() {
    // Box2D shapes cannot change bodies: the colliders under this body are made again on it.
    std::vector<Collider2D*> colliders;
    GetSceneObject().GetComponentsInChildren(colliders, true);
    for (Collider2D* c : colliders)
        if (c->IsActiveAndEnabled()) {
            c->Remove();
            c->Create();
        }
}

void Rigidbody2D::OnDisable() {
    Physics2DSystem* system = Physics2DSystem::Current();
    if (!system || !m_Handle) return;
    std::vector<Collider2D*> colliders;
    GetSceneObject().GetComponentsInChildren(colliders, true);
    for (Collider2D* c : colliders)
        if (c->m_Body.Get() == this) c->Remove();
    system->GetPhysicsWorld().DestroyBody(m_Handle);
    std::erase(system->Bodies(), this);
    m_Handle = {};
    for (Collider2D* c : colliders)
        if (c->IsActiveAndEnabled() && !c->m_Handle) c->Create();  // they stay, as static colliders
}

void Rigidbody2D::SetBodyType(int type) {
    m_BodyType = type;
    if (Physics2DSystem* s = Physics2DSystem::Current(); s && m_Handle) s->GetPhysicsWorld().SetBodyType(m_Handle, TypeOf(type));
}
Vector2 Rigidbody2D::GetPosition() const {
    Physics2DSystem* s = Physics2DSystem::Current();
    return s && m_Handle ? s->GetPhysicsWorld().GetPosition(m_Handle) : PlanePosition(GetTransform());
}
void Rigidbody2D::SetPosition(const Vector2& p) {
    Transform& t = GetTransform();
    t.SetPosition(Vector3(p.x, p.y, t.GetPosition().z));
    Physics2DSystem* s = Physics2DSystem::Current();
    if (!s || !m_Handle) return;
    s->GetPhysicsWorld().SetPose(m_Handle, p, PlaneAngle(t));
    m_WrittenPosition = p;
}
void Rigidbody2D::MovePosition(const Vector2& p) {
    if (m_BodyType == 1) {
        Transform& t = GetTransform();
        t.SetPosition(Vector3(p.x, p.y, t.GetPosition().z));
    } else {
        SetPosition(p);
    }
}
Vector2 Rigidbody2D::GetVelocity() const {
    Physics2DSystem* s = Physics2DSystem::Current();
    return s && m_Handle ? s->GetPhysicsWorld().GetLinearVelocity(m_Handle) : Vector2();
}
void Rigidbody2D::SetVelocity(const Vector2& v) {
    if (Physics2DSystem* s = Physics2DSystem::Current(); s && m_Handle) s->GetPhysicsWorld().SetLinearVelocity(m_Handle, v);
}
void Rigidbody2D::AddForce(const Vector2& f, ForceMode mode) {
    if (Physics2DSystem* s = Physics2DSystem::Current(); s && m_Handle) s->GetPhysicsWorld().AddForce(m_Handle, f, mode);
}

void RegisterPhysics2DTypes() {
    RegisterCoreTypes();
    TypeRegistry::Register<Collider2D, Component>("Engine.Collider2D");
    TypeRegistry::Register<BoxCollider2D, Collider2D>("Engine.BoxCollider2D");
    TypeRegistry::Register<CircleCollider2D, Collider2D>("Engine.CircleCollider2D");
    TypeRegistry::Register<Rigidbody2D, Component>("Engine.Rigidbody2D");
}

}  // namespace Engine
