// PhysicsWorld joint systems solved whole: a chain of up to twenty light hinged segments standing on a
// kinematic root folds to its limits under its springs and straightens when they are locked again,
// whatever its length; joints that branch, close a loop or press bodies on the floor hold together;
// the same calls give the same chain.
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace Engine;
using namespace PhysicsTest;

namespace {

constexpr int kSpineLayer = 10;

// The game's physics settings (60 joint passes, error correction 0.3).
PhysicsWorldDef GameSettings() {
    PhysicsWorldDef d;
    d.jointSolverIterations = 60;
    d.jointErp = 0.3f;
    return d;
}

BodyId BoxBody(PhysicsWorld& w, const Vector3& position, float mass, const Vector3& size, const Vector3& centre) {
    BodyDef bd;
    bd.position = position;
    bd.mass = mass;
    bd.angularDrag = 0.5f;
    const BodyId b = w.CreateBody(bd);
    ColliderDef c;
    c.body = b;
    c.size = size;
    c.center = centre;
    c.layer = kSpineLayer;
    w.CreateCollider(c);
    return b;
}

// The character's spine: a kinematic root at y 0.5 whose top is 0.02 higher; n segments 0.2 tall,
// 1 kg, hinged about x at their bottoms, limits on, spring 2000 N·m/rad, damper 50, target -90; and
// an upper body of 0.5 kg locked on the top segment.
struct Spine {
    BodyId root, upper;
    std::vector<JointId> joints;
    std::vector<BodyId> segments;
};

Spine BuildSpine(PhysicsWorld& w, int segments) {
    w.SetLayerCollision(kSpineLayer, kSpineLayer, false);
    Spine s;
    BodyDef rd;
    rd.type = BodyType::Kinematic;
    rd.position = Vector3(0, 0.5f, 0);
    s.root = w.CreateBody(rd);
    BodyId below = s.root;
    for (int i = 0; i <= segments; ++i) {
        const bool upper = i == segments;
        const Vector3 at(0, 0.52f + 0.2f * float(i), 0);
        const BodyId b = upper ? BoxBody(w, at, 0.5f, Vector3(0.5f, 0.6f, 0.3f), Vector3(0, 0.3f, 0))
                               : BoxBody(w, at, 1.0f, Vector3(0.3f, 0.2f, 0.2f), Vector3(0, 0.1f, 0));
        HingeJointDef h;
        h.body = b;
        h.connectedBody = below;
        h.axis = Vector3(1, 0, 0);
        h.useLimits = true;
        h.useSpring = !upper;
        h.spring = JointSpring{2000.0f, 50.0f, -90.0f};
        const JointId j = w.CreateHingeJoint(h);
        if (upper) {
            s.upper = b;
        } else {
            s.joints.push_back(j);
            s.segments.push_back(b);
        }
        below = b;
    }
    return s;
}

void Bend(PhysicsWorld& w, const Spine& s, float min) {
    JointLimits l;
    l.min = min;
    for (JointId j : s.joints) w.SetHingeLimits(j, true, l);
}

struct FoldCase {
    int segments;
    float fold;  // degrees, the whole chain: each joint's limit is fold / segments
};

class SpineChain : public ::testing::TestWithParam<FoldCase> {};

TEST_P(SpineChain, FoldsToItsLimitsAndStraightensAgain) {
    const FoldCase c = GetParam();
    PhysicsWorld w(GameSettings());
    const Spine s = BuildSpine(w, c.segments);
    StepFor(w, 30);
    for (JointId j : s.joints) ASSERT_NEAR(w.GetHingeAngle(j), 0.0f, 0.5f) << "standing";

    const float limit = c.fold / float(c.segments);
    Bend(w, s, limit);
    StepFor(w, 75);  // 1.5 s
    for (size_t i = 0; i < s.joints.size(); ++i)
        EXPECT_NEAR(w.GetHingeAngle(s.joints[i]), limit, 3.0f) << "folded, joint " << i;

    Bend(w, s, 0.0f);
    StepFor(w, 50);  // 1 s
    for (size_t i = 0; i < s.joints.size(); ++i)
        EXPECT_NEAR(w.GetHingeAngle(s.joints[i]), 0.0f, 3.0f) << "released, joint " << i;
    // Straight up: the first segment starts at 0.5 + 0.02, each adds 0.2.
    EXPECT_NEAR(w.GetPosition(s.upper).y, 0.52f + 0.2f * float(c.segments), 0.05f);
}

// A quarter-screen drag and a tenth of one: fold limits of -90 and -36 times the bend factor
// 1.6 / segments, that is -144 and -57.6 in all.
INSTANTIATE_TEST_SUITE_P(PhysicsJoints, SpineChain,
                         ::testing::Values(FoldCase{5, -144.0f}, FoldCase{5, -57.6f}, FoldCase{10, -144.0f},
                                           FoldCase{10, -57.6f}, FoldCase{15, -144.0f}, FoldCase{15, -57.6f},
                                           FoldCase{20, -144.0f}, FoldCase{20, -57.6f}),
                         [](const ::testing::TestParamInfo<FoldCase>& test) {
                             return "Segments" + std::to_string(test.param.segments) + "Fold" +
                                    std::to_string(int(std::lround(-test.param.fold * 10.0f)));
                         });

TEST(PhysicsJoints, SameCallsGiveTheSameChain) {
    auto run = [](std::vector<float>& out) {
        PhysicsWorld w(GameSettings());
        const Spine s = BuildSpine(w, 20);
        Bend(w, s, -7.2f);
        for (int i = 1; i <= 60; ++i) {
            w.MoveKinematic(s.root, Vector3(0, 0.5f, 0.1f * float(i)), Quaternion());
            if (i == 40) Bend(w, s, 0.0f);
            w.Step(kDt);
        }
        for (JointId j : s.joints) out.push_back(w.GetHingeAngle(j));
        const Vector3 p = w.GetPosition(s.upper);
        out.insert(out.end(), {p.x, p.y, p.z});
    };
    std::vector<float> first, second;
    run(first);
    run(second);
    EXPECT_EQ(first, second);
}

// The trees' structure is kept from step to step while the joints stay as they are; changing a
// spring to what it was makes the solver build it again each step. Within a step a limit that
// engages or lets go refactors only the joints it reaches; told to, the solver refactors all of
// them each time. A side branch of five segments swinging freely between limits hangs from the
// spine's sixth, so that a joint's elimination also updates the coupling of two later ones, and
// limits engaging there turn degrees of freedom on and off. All give the same chain bit for bit.
TEST(PhysicsJoints, KeptRebuiltAndWholeFactorsGiveTheSameChainBitForBit) {
    struct Run {
        std::vector<float> poses;
        PhysicsWorld::JointSolveCounts counts;
    };
    auto run = [](bool rebuild, bool whole) {
        Run r;
        PhysicsWorld w(GameSettings());
        w.SetWholeJointFactors(whole);
        const Spine s = BuildSpine(w, 20);
        const JointSpring spineSpring{2000.0f, 50.0f, -90.0f};
        std::vector<BodyId> moving = s.segments;
        std::vector<JointId> branch;
        BodyId below = s.segments[5];
        for (int i = 0; i < 5; ++i) {
            const Vector3 at = w.GetPosition(below) + Vector3(0.25f, 0.0f, 0.0f);
            const BodyId b = BoxBody(w, at, 0.5f, Vector3(0.2f, 0.2f, 0.2f), Vector3(0.1f, 0, 0));
            HingeJointDef h;
            h.body = b;
            h.connectedBody = below;
            h.axis = Vector3(0, 0, 1);
            h.useLimits = true;
            h.limits.min = -20.0f;
            h.limits.max = 5.0f;
            branch.push_back(w.CreateHingeJoint(h));
            moving.push_back(b);
            below = b;
        }
        moving.push_back(s.upper);
        Bend(w, s, -7.2f);
        for (int i = 1; i <= 80; ++i) {
            w.MoveKinematic(s.root, Vector3(0, 0.5f, 0.1f * float(i)), Quaternion());
            if (i == 40) Bend(w, s, 0.0f);
            if (rebuild) {
                for (JointId j : s.joints) w.SetHingeSpring(j, true, spineSpring);
                for (JointId j : branch) w.SetHingeSpring(j, false, JointSpring{});
            }
            w.Step(kDt);
            for (BodyId b : moving) {
                const Vector3 p = w.GetPosition(b);
                const Quaternion q = w.GetRotation(b);
                r.poses.insert(r.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        r.counts = w.GetJointSolveCounts();
        return r;
    };
    const Run kept = run(false, false), rebuilt = run(true, false), whole = run(false, true);
    EXPECT_GT(kept.counts.kept, 70);
    EXPECT_EQ(rebuilt.counts.kept, 0);
    EXPECT_GT(kept.counts.partialFactors, 20) << "limits engaging one joint at a time";
    EXPECT_EQ(whole.counts.partialFactors, 0);
    EXPECT_EQ(whole.counts.wholeFactors, kept.counts.wholeFactors + kept.counts.partialFactors);
    for (const Run* other : {&rebuilt, &whole}) {
        ASSERT_EQ(kept.poses.size(), other->poses.size());
        EXPECT_EQ(0, std::memcmp(kept.poses.data(), other->poses.data(), kept.poses.size() * sizeof(float)))
            << (other == &whole ? "whole factors" : "rebuilt structure");
    }
}

// Bricks that fall and knock together beside the chain (solved in the same group as it, being few)
// touch none of its bodies: the chain moves as it does alone, bit for bit.
TEST(PhysicsJoints, ContactsElsewhereLeaveTheChainAsItIsAlone) {
    auto run = [](bool bricks, int& touching) {
        PhysicsWorldDef settings = GameSettings();
        settings.reportContactStay = true;
        PhysicsWorld w(settings);
        const Spine s = BuildSpine(w, 20);
        EventLog log;
        if (bricks) {
            StaticBox(w, Vector3(-20.0f, -0.5f, 0.0f), Vector3(4.0f, 1.0f, 4.0f));
            for (int i = 0; i < 6; ++i)
                Box(w, Vector3(-20.0f + 0.1f * float(i), 0.3f + 0.45f * float(i), 0.05f * float(i)), Vector3(0.4f, 0.4f, 0.4f));
        }
        std::vector<float> poses;
        touching = 0;
        Bend(w, s, -7.2f);
        for (int i = 1; i <= 80; ++i) {
            w.MoveKinematic(s.root, Vector3(0, 0.5f, 0.05f * float(i)), Quaternion());
            if (i == 40) Bend(w, s, 0.0f);
            w.Step(kDt);
            log.all.clear();
            log.Take(w);
            touching += log.Count(PhysicsEventType::ContactStay) > 0;
            for (BodyId b : s.segments) {
                const Vector3 p = w.GetPosition(b);
                const Quaternion q = w.GetRotation(b);
                poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        return poses;
    };
    int alone = 0, beside = 0;
    const std::vector<float> chain = run(false, alone), withBricks = run(true, beside);
    EXPECT_EQ(alone, 0);
    EXPECT_GT(beside, 40) << "the bricks stay in touch for most of the run";
    ASSERT_EQ(chain.size(), withBricks.size());
    EXPECT_EQ(0, std::memcmp(chain.data(), withBricks.data(), chain.size() * sizeof(float)));
}

// --- Joint sets of other shapes ---

struct Pin {
    JointId joint;
    BodyId body, connected;
    Vector3 onBody, onConnected;  // the pivot in each body's space
};

// A hinge about `axis` through the world point `pivot`; limits [min, max] when min <= max.
Pin Hinge(PhysicsWorld& w, BodyId body, BodyId connected, const Vector3& pivot, const Vector3& axis, float min,
          float max, const JointSpring* spring) {
    HingeJointDef h;
    h.body = body;
    h.connectedBody = connected;
    h.axis = axis;
    h.anchor = glm::inverse(w.GetRotation(body)) * (pivot - w.GetPosition(body));
    h.useLimits = min <= max;
    h.limits.min = min;
    h.limits.max = max;
    h.useSpring = spring != nullptr;
    if (spring) h.spring = *spring;
    Pin p;
    p.joint = w.CreateHingeJoint(h);
    p.body = body;
    p.connected = connected;
    p.onBody = h.anchor;
    p.onConnected = glm::inverse(w.GetRotation(connected)) * (pivot - w.GetPosition(connected));
    return p;
}

float PivotGap(const PhysicsWorld& w, const Pin& p) {
    const Vector3 a = w.GetPosition(p.body) + w.GetRotation(p.body) * p.onBody;
    const Vector3 b = w.GetPosition(p.connected) + w.GetRotation(p.connected) * p.onConnected;
    return glm::length(glm::vec3(a - b));
}

enum class Shape { Branching, Loop, OnTheFloor };

class JointSet : public ::testing::TestWithParam<Shape> {};

TEST_P(JointSet, HoldsTogetherWithinItsLimits) {
    PhysicsWorld w(GameSettings());
    w.SetLayerCollision(kSpineLayer, kSpineLayer, false);
    BodyDef kd;
    kd.type = BodyType::Kinematic;
    kd.position = Vector3(0, 3, 0);
    const BodyId anchor = w.CreateBody(kd);
    const Vector3 x(1, 0, 0), z(0, 0, 1);
    std::vector<Pin> pins;
    BodyId dragged;  // moved to and fro by its kinematic anchor
    switch (GetParam()) {
        case Shape::Branching: {
            // A hub hanging from the anchor with three arms of two segments each, swinging.
            const JointSpring spring{200.0f, 5.0f, 0.0f};
            const BodyId hub = BoxBody(w, Vector3(0, 2.5f, 0), 1.0f, Vector3(0.6f, 0.2f, 0.2f), Vector3());
            pins.push_back(Hinge(w, hub, anchor, Vector3(0, 2.9f, 0), x, -30, 30, &spring));
            for (int arm = 0; arm < 3; ++arm) {
                const float ax = -0.3f + 0.3f * float(arm);
                BodyId above = hub;
                for (int s = 0; s < 2; ++s) {
                    const float top = 2.4f - 0.4f * float(s);
                    const BodyId seg = BoxBody(w, Vector3(ax, top - 0.2f, 0), 1.0f, Vector3(0.1f, 0.4f, 0.1f), Vector3());
                    pins.push_back(Hinge(w, seg, above, Vector3(ax, top, 0), x, -20, 20, &spring));
                    above = seg;
                }
            }
            w.SetAngularVelocity(hub, Vector3(200, 0, 0));
            break;
        }
        case Shape::Loop: {
            // A square of four 1 kg bars hanging from the anchor, its hinges on soft springs (soft
            // enough against the bars' inertia that plain passes over them would diverge).
            const JointSpring spring{5.0f, 1.0f, 0.0f};
            const BodyId top = BoxBody(w, Vector3(0, 2.5f, 0), 1.0f, Vector3(1.0f, 0.1f, 0.1f), Vector3());
            const BodyId left = BoxBody(w, Vector3(-0.5f, 2.0f, 0), 1.0f, Vector3(0.1f, 1.0f, 0.1f), Vector3());
            const BodyId right = BoxBody(w, Vector3(0.5f, 2.0f, 0), 1.0f, Vector3(0.1f, 1.0f, 0.1f), Vector3());
            const BodyId bottom = BoxBody(w, Vector3(0, 1.5f, 0), 1.0f, Vector3(1.0f, 0.1f, 0.1f), Vector3());
            pins.push_back(Hinge(w, top, anchor, Vector3(0, 2.5f, 0), z, 1, 0, nullptr));
            pins.push_back(Hinge(w, left, top, Vector3(-0.5f, 2.5f, 0), z, -45, 45, &spring));
            pins.push_back(Hinge(w, right, top, Vector3(0.5f, 2.5f, 0), z, -45, 45, &spring));
            pins.push_back(Hinge(w, bottom, left, Vector3(-0.5f, 1.5f, 0), z, -45, 45, &spring));
            pins.push_back(Hinge(w, bottom, right, Vector3(0.5f, 1.5f, 0), z, -45, 45, &spring));
            w.SetLinearVelocity(bottom, Vector3(3, 0, 0));
            break;
        }
        case Shape::OnTheFloor: {
            // Eight segments lying on the floor, dragged to and fro by their first hinge.
            Floor(w);
            const JointSpring spring{200.0f, 5.0f, 0.0f};
            w.SetPosition(anchor, Vector3(0, 0.3f, 0));
            BodyId before = anchor;
            for (int s = 0; s < 8; ++s) {
                const float left = 0.25f * float(s);
                const BodyId seg = BoxBody(w, Vector3(left + 0.125f, 0.05f, 0), 1.0f, Vector3(0.25f, 0.1f, 0.1f), Vector3());
                pins.push_back(Hinge(w, seg, before, Vector3(left, 0.05f, 0), z, -30, 30, &spring));
                before = seg;
            }
            dragged = anchor;
            break;
        }
    }
    float lowest = 1e9f;
    for (int i = 1; i <= 150; ++i) {
        if (!dragged.IsNull()) w.MoveKinematic(dragged, Vector3(-0.5f * std::sin(0.04f * float(i)), 0.3f, 0), Quaternion());
        w.Step(kDt);
        for (const Pin& p : pins) {
            if (w.GetHingeUseLimits(p.joint)) {
                const JointLimits l = w.GetHingeLimits(p.joint);
                ASSERT_GE(w.GetHingeAngle(p.joint), l.min - 1.0f) << "step " << i;
                ASSERT_LE(w.GetHingeAngle(p.joint), l.max + 1.0f) << "step " << i;
            }
            lowest = std::min(lowest, w.GetPosition(p.body).y);
        }
    }
    // (A hinge on a moving kinematic body trails it by what error correction leaves each step.)
    for (const Pin& p : pins) {
        if (p.connected == dragged) continue;
        EXPECT_LT(PivotGap(w, p), 0.005f);
    }
    // Resting on the floor: the segments' origins are their centres, 0.05 above it.
    if (GetParam() == Shape::OnTheFloor) {
        EXPECT_GT(lowest, 0.04f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsJoints, JointSet, ::testing::Values(Shape::Branching, Shape::Loop, Shape::OnTheFloor),
                         [](const ::testing::TestParamInfo<Shape>& test) {
                             switch (test.param) {
                                 case Shape::Branching: return std::string("Branching");
                                 case Shape::Loop: return std::string("Loop");
                                 case Shape::OnTheFloor: return std::string("OnTheFloor");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
