// The ground detector on real physics (which colliders count, enter and exit reports) and its
// subscriber list (order, duplicates, changes while it is being called); and the registration
// of the player's types under their full names.
#include "PlayerFixture.h"

#include "engine/physics/Collider.h"
#include "game/player/BendingCollider.h"
#include "game/player/RearrangeSprings.h"
#include "game/player/UpperBodyCorrection.h"

#include <string>
#include <vector>
#include "testing/ParamName.h"

namespace {

using namespace PlayerTests;
using Callback = GroundTriggerCallbacks::Callback;

// Notes its calls as "Name:true" / "Name:false".
struct Listener {
    std::string name;
    // Not owned. Several listeners write to one log, so the order of its entries is the order of
    // the calls.
    std::vector<std::string>* log = nullptr;
    // Set only for a listener that is subscribed through RemoveOther or AddOther, which use these
    // pointers without a null check. A listener that just notes its calls leaves them null.
    GroundTriggerCallbacks* list = nullptr;
    Listener* toRemove = nullptr;
    Listener* toAdd = nullptr;
    void OnGround(bool entered) { log->push_back(name + (entered ? ":true" : ":false")); }
    void RemoveOther(bool) {
        // Noted without ":true" or ":false", so an entry shows which of the three methods ran.
        log->push_back(name);
        // The list finds a subscriber by equality, so a callback built afresh from the same object
        // and method stands for the one added earlier and no handle has to be kept.
        list->Remove(Callback(SARVO_METHOD(toRemove, Listener::OnGround)));
    }
    void AddOther(bool) {
        log->push_back(name);
        list->Add(Callback(SARVO_METHOD(toAdd, Listener::OnGround)));
    }
};

class GroundDetectorTest : public PlayerTest {
protected:
    // A detector (trigger sphere of radius 0.5 at the origin on a kinematic body) whose ground is
    // layers 8 and 31, with a listener.
    GroundDetector& MakeDetector() {
        SceneObject& o = world.CreateSceneObject("Detector");
        // The object stays inactive while it is put together, so its activation finds the body,
        // the trigger and the layer mask already in place.
        o.SetActive(false);
        o.AddComponent<Rigidbody>().SetKinematic(true);
        o.AddComponent<SphereCollider>().SetTrigger(true);
        auto& d = o.AddComponent<GroundDetector>();
        // The shift is done on unsigned values because bit 31 is the sign bit of an int. The cast
        // keeps the bits, so the stored mask is a negative number.
        fields.Set(d, "m_GroundLayer", static_cast<int>((1u << kGroundLayer) | (1u << 31)));
        o.SetActive(true);
        d.OnGroundTrigger.Add(Callback(SARVO_METHOD(&listener, Listener::OnGround)));
        return d;
    }
    // A static box on a layer, 10 units away until moved into the sphere.
    SceneObject& MakeBox(const std::string& name, int layer) {
        SceneObject& box = world.CreateSceneObject(name);
        box.SetLayer(layer);
        box.GetTransform().SetPosition(Vector3(10, 0, 0));
        box.AddComponent<BoxCollider>();
        return box;
    }

    // Members of the fixture rather than locals of MakeDetector, because the detector goes on
    // calling the listener after that method has returned.
    std::vector<std::string> log;
    Listener listener{"L", &log};
};

TEST_F(GroundDetectorTest, ReportsGroundCollidersEnteringAndLeavingAndIgnoresOthers) {
    GroundDetector& probe = MakeDetector();
    EXPECT_EQ(probe.Area(), probe.GetComponent<SphereCollider>());
    SceneObject& ground = MakeBox("Ground", kGroundLayer);
    SceneObject& high = MakeBox("HighLayerGround", 31);
    SceneObject& wall = MakeBox("Wall", 3);
    // One frame with all the boxes outside, so that the first move is seen as an entry.
    Frames(1);
    // The wall goes first and must leave no trace. The log does not name the box, so the four
    // entries expected below are one enter and leave pair for each of the two ground boxes.
    for (SceneObject* box : {&wall, &ground, &high}) {
        box->GetTransform().SetPosition(Vector3(0, 0, 0));
        // Each move needs a frame of its own: a box moved in and out again between two frames
        // would never be seen inside the sphere.
        Frames(1);
        box->GetTransform().SetPosition(Vector3(10, 0, 0));
        Frames(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"L:true", "L:false", "L:true", "L:false"}));
}

struct LayerCase {
    const char* name;
    int mask;
    int layer;
    bool ground;
};

// Takes the world and the field setter from PlayerTest and adds the parameter through the
// interface, since PlayerTest itself has none.
class GroundLayerTest : public PlayerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(GroundLayerTest, IsGroundReadsTheBitOfTheColliderLayer) {
    SceneObject& o = world.CreateSceneObject("Detector");
    auto& probe = o.AddComponent<GroundDetector>();
    fields.Set(probe, "m_GroundLayer", GetParam().mask);
    EXPECT_EQ(probe.GroundLayer(), GetParam().mask);
    SceneObject& other = world.CreateSceneObject("Other");
    other.SetLayer(GetParam().layer);
    // Asks the detector directly, with no frame run and no overlap, so only the mask and the layer
    // decide.
    EXPECT_EQ(probe.IsGround(other.AddComponent<BoxCollider>()), GetParam().ground);
}

// 0b1001 << 8 is 0x900, bits 8 and 11. Layer 9 is bit 0x200, and 0x900 & 0x200 is 0, so a layer
// between two set ones is not ground. With bit 31 the masked value is negative as an int, so a
// test for "greater than zero" would miss it. 0x7fffffff sets bits 0 to 30.
INSTANTIATE_TEST_SUITE_P(Masks, GroundLayerTest,
                         ::testing::Values(LayerCase{"LayerInTheMask", 0b1001 << 8, 8, true},
                                           LayerCase{"OtherLayerInTheMask", 0b1001 << 8, 11, true},
                                           LayerCase{"LayerBetween", 0b1001 << 8, 9, false},
                                           LayerCase{"LayerZero", 1, 0, true},
                                           LayerCase{"EmptyMask", 0, 0, false},
                                           LayerCase{"SignBitIsLayer31", static_cast<int>(1u << 31), 31, true},
                                           LayerCase{"EverythingButLayer31", 0x7fffffff, 31, false}),
                         ::Testing::ByName());

TEST_F(GroundDetectorTest, SubscribersRunInOrderAddedAndRemoveTakesTheLastEqualOne) {
    GroundTriggerCallbacks list;
    Listener a{"A", &log}, b{"B", &log};
    list.Add(Callback(SARVO_METHOD(&a, Listener::OnGround)));
    list.Add(Callback(SARVO_METHOD(&b, Listener::OnGround)));
    // The same callback a second time is kept as a separate entry and called twice.
    list.Add(Callback(SARVO_METHOD(&a, Listener::OnGround)));
    list.Invoke(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A:true", "B:true", "A:true"}));
    log.clear();
    list.Remove(Callback(SARVO_METHOD(&a, Listener::OnGround)));
    list.Remove(Callback(SARVO_METHOD(&listener, Listener::OnGround)));  // not there: nothing
    EXPECT_EQ(list.Count(), 2u);
    list.Invoke(false);
    // A before B shows that the later A was taken. Had the first one gone, the order would be B,
    // A.
    EXPECT_EQ(log, (std::vector<std::string>{"A:false", "B:false"}));
}

TEST_F(GroundDetectorTest, ChangesWhileCallingTakeEffectFromTheNextCallOn) {
    GroundTriggerCallbacks list;
    Listener late{"Late", &log}, removed{"Removed", &log};
    // The fields are filled in order: log, list, toRemove, toAdd. The adder below passes nullptr
    // for toRemove so that &late lands in toAdd.
    Listener remover{"Remover", &log, &list, &removed};
    Listener adder{"Adder", &log, &list, nullptr, &late};
    list.Add(Callback(SARVO_METHOD(&remover, Listener::RemoveOther)));
    list.Add(Callback(SARVO_METHOD(&adder, Listener::AddOther)));
    list.Add(Callback(SARVO_METHOD(&removed, Listener::OnGround)));
    list.Invoke(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Remover", "Adder"}));  // removed before its turn; late waits
    // Three were added, Removed went and Late came: Remover, Adder and Late are left.
    EXPECT_EQ(list.Count(), 3u);
    log.clear();
    // Without this the second call would add Late once more. Remover stays and again removes a
    // callback that is no longer there, which changes nothing.
    list.Remove(Callback(SARVO_METHOD(&adder, Listener::AddOther)));
    list.Invoke(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Remover", "Late:false"}));
}

// ---- registration ---------------------------------------------------------------------------------

struct RegisteredType {
    const char* fullName;
    // Names as FindField looks them up, not necessarily all that the type stores: a further field
    // would not fail the test.
    std::vector<const char*> storedFields;
};

TEST(PlayerTypesTest, RegisteredUnderTheirFullNamesWithTheirStoredFieldsAndIdempotent) {
    RegisterPlayerTypes();
    const TypeInfo* before = TypeRegistry::Find<PlayerMovement>();
    RegisterPlayerTypes();
    // The address is compared, not the content: registering again must keep the same TypeInfo, so
    // that pointers taken earlier still hold.
    EXPECT_EQ(TypeRegistry::Find<PlayerMovement>(), before);
    // RearrangeSprings is registered without the namespace prefix that the other six carry.
    const std::vector<RegisteredType> types = {
        {"Tovik.Sarvo.PlayerControlling.PlayerMovement",
         {"m_GroundDetector", "m_GroundCheckDelay", "m_Gravity", "m_MovementSpeed", "m_BaseJumpHeight",
          "m_BaseJumpRange", "m_MaxJumpHeight", "m_MaxJumpRange", "m_IsMoving", "m_JumpTimeFactor",
          "m_JumpBendLimit", "m_PlayerAnimation", "m_JointsRearrangement"}},
        {"Tovik.Sarvo.PlayerControlling.GroundDetector", {"m_GroundLayer"}},
        {"Tovik.Sarvo.PlayerControlling.PlayerAnimation", {"m_PlayerAnimators"}},
        {"Tovik.Sarvo.PlayerControlling.JointsRearrangement",
         {"m_RootJoint", "m_UpperBodyPart", "m_SpringTemplate", "m_BendMultiplier", "m_UpperbodyMesh",
          "m_MinBendAngle", "m_MaxBendAngle", "m_MinSprings", "m_MaxSprings"}},
        {"Tovik.Sarvo.PlayerControlling.BendingCollider", {"m_StartPoint", "m_EndPoint"}},
        {"Tovik.Sarvo.PlayerControlling.UpperBodyCorrection", {"m_ChestBone", "m_ChestBoneHolder"}},
        {"RearrangeSprings",
         {"m_UpperBodyConnection", "m_LowerBodyConnection", "m_SpringTemplate", "m_Springs", "m_UpperBodyOffset",
          "m_CurrentRotation", "m_InitSpringCount", "m_isRotated"}},
    };
    for (const RegisteredType& t : types) {
        SCOPED_TRACE(t.fullName);
        const TypeInfo* info = TypeRegistry::Find(t.fullName);
        // Ends the test at the first type not found, because the lines below dereference the
        // pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, TypeKind::Component);
        EXPECT_FALSE(info->IsAbstract());
        for (const char* field : t.storedFields) EXPECT_NE(info->FindField(field), nullptr) << field;
    }
}

TEST(PlayerTypesTest, ANewComponentHasTheDefaults) {
    // Done here too, since this test may run alone and looks its fields up through the registered
    // types.
    RegisterPlayerTypes();
    World world;
    SceneObject& o = world.CreateSceneObject("Defaults");
    auto& movement = o.AddComponent<PlayerMovement>();
    auto& spine = o.AddComponent<JointsRearrangement>();
    auto& arranger = o.AddComponent<RearrangeSprings>();
    struct Stored final : WriteContext {};
    Stored writer;
    // Reads a field by its stored name through its own write function, so the values compared are
    // those that would be saved. The name must exist, as the result of FindField is used
    // unchecked.
    auto read = [&](Object& c, const char* name) { return c.GetType().FindField(name)->write(&c, writer); };
    EXPECT_EQ(read(movement, "m_GroundCheckDelay"), 1.0);
    // An exact comparison with the double -0.04. A float of that value merely widened to double
    // would be about -0.0399999991 and would not match.
    EXPECT_EQ(read(movement, "m_Gravity"), -0.04);
    EXPECT_EQ(read(movement, "m_MovementSpeed"), 6.0);
    EXPECT_EQ(read(movement, "m_BaseJumpHeight"), 1.0);
    EXPECT_EQ(read(movement, "m_BaseJumpRange"), 2.0);
    EXPECT_EQ(read(movement, "m_MaxJumpHeight"), 3.0);
    EXPECT_EQ(read(movement, "m_MaxJumpRange"), 8.0);
    EXPECT_EQ(read(movement, "m_IsMoving"), true);
    EXPECT_EQ(read(movement, "m_JumpTimeFactor"), 1.0);
    EXPECT_EQ(read(movement, "m_JumpBendLimit"), 90.0);
    // No frame has run and nothing is wired up, so these are the values the component starts with.
    EXPECT_EQ(movement.State(), PlayerMovementState::None);
    EXPECT_FALSE(movement.IsGrounded());
    EXPECT_FALSE(movement.IsJumping());
    EXPECT_EQ(movement.Velocity(), Vector3::Zero());
    EXPECT_EQ(read(spine, "m_MinBendAngle"), -90.0);
    EXPECT_EQ(read(spine, "m_MaxBendAngle"), 90.0);
    EXPECT_EQ(read(spine, "m_MinSprings"), 1);
    EXPECT_EQ(read(spine, "m_MaxSprings"), 20);
    // The minimum of one spring only limits removal. Until Initialize is called the chain is
    // empty.
    EXPECT_EQ(spine.GetSpringsCount(), 0);
    EXPECT_TRUE(spine.Joints().empty());
    EXPECT_EQ(read(arranger, "m_InitSpringCount"), 5);
    EXPECT_EQ(read(arranger, "m_isRotated"), false);
}

}  // namespace
