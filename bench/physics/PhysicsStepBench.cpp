// engine/physics: one benchmark iteration is one PhysicsWorld::Step(0.02) of the benchmark scene:
// a 20-segment hinge spine (springs, limits changed every 25 steps as when bending) on a kinematic
// root moving back and forth, and 20 walls of 30 bricks (5 wide, 6 high, 0.5 × 0.25 × 0.5 m)
// standing on a floor.
//   BM_PhysicsStep/0  bricks dynamic, settled and asleep before timing
//   BM_PhysicsStep/1  bricks kinematic, as the game's walls stand until they burst
// Counters: us_per_step (wall time per step), allocs_per_step (heap allocations per step in steady
// state; expected 0), asleep (bricks asleep at the end, a check that the walls did rest).
#include "testing/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace Engine;

constexpr float kDt = 0.02f;
constexpr int kSpineLayer = 8;

struct Scene {
    PhysicsWorld world;
    BodyId root;
    std::vector<JointId> joints;
    std::vector<BodyId> bricks;
    int step = 0;

    explicit Scene(bool kinematicBricks) {
        world.SetLayerCollision(kSpineLayer, kSpineLayer, false);
        world.SetLayerCollision(kSpineLayer, 0, false);
        ColliderDef floor;
        floor.size = Vector3(200, 1, 200);
        floor.position = Vector3(0, -0.5f, 0);
        world.CreateCollider(floor);

        BodyDef rd;
        rd.type = BodyType::Kinematic;
        rd.position = Vector3(0, 1, 0);
        root = world.CreateBody(rd);
        ColliderDef rc;
        rc.body = root;
        rc.size = Vector3(0.4f, 0.2f, 0.4f);
        rc.layer = kSpineLayer;
        world.CreateCollider(rc);
        BodyId previous = root;
        for (int i = 0; i < 20; ++i) {
            BodyDef sd;
            sd.position = Vector3(0, 1.1f + 0.15f * float(i), 0);
            sd.mass = 0.2f;
            const BodyId s = world.CreateBody(sd);
            ColliderDef sc;
            sc.body = s;
            sc.shape = ColliderShape::Capsule;
            sc.radius = 0.06f;
            sc.height = 0.15f;
            sc.center = Vector3(0, 0.075f, 0);
            sc.layer = kSpineLayer;
            world.CreateCollider(sc);
            HingeJointDef hd;
            hd.body = s;
            hd.connectedBody = previous;
            hd.axis = Vector3(1, 0, 0);
            hd.useLimits = true;
            hd.useSpring = true;
            hd.spring = JointSpring{50.0f, 2.0f, -90.0f};
            joints.push_back(world.CreateHingeJoint(hd));
            previous = s;
        }

        for (int wall = 0; wall < 20; ++wall) {
            for (int row = 0; row < 6; ++row) {
                for (int column = 0; column < 5; ++column) {
                    BodyDef bd;
                    bd.type = kinematicBricks ? BodyType::Kinematic : BodyType::Dynamic;
                    bd.position = Vector3(3.0f + 0.52f * float(column) - 1.04f, 0.125f + 0.25f * float(row),
                                          5.0f + 4.0f * float(wall));
                    const BodyId b = world.CreateBody(bd);
                    ColliderDef bc;
                    bc.body = b;
                    bc.size = Vector3(0.5f, 0.25f, 0.5f);
                    world.CreateCollider(bc);
                    bricks.push_back(b);
                }
            }
        }
    }

    void Step() {
        const float t = float(step) * kDt;
        world.MoveKinematic(root, Vector3(0, 1, 2.0f * std::sin(t)), Quaternion());
        if (step % 25 == 0) {
            JointLimits limits;
            limits.min = (step / 25) % 2 ? -6.0f : 0.0f;
            for (JointId j : joints) world.SetHingeLimits(j, true, limits);
        }
        world.Step(kDt);
        ++step;
    }

    int Asleep() const {
        int n = 0;
        for (BodyId b : bricks) n += world.IsSleeping(b);
        return n;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene(state.range(0) == 1);
    for (int i = 0; i < 400; ++i) scene.Step();  // settle: walls come to rest and sleep
    const uint64_t allocationsBefore = Bench::AllocationCount();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double steps = double(state.iterations());
    state.counters["us_per_step"] = seconds * 1e6 / steps;
    state.counters["allocs_per_step"] = double(Bench::AllocationCount() - allocationsBefore) / steps;
    state.counters["asleep"] = scene.Asleep();
}

BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
