#pragma once
// JointSolver: Bullet's sequential impulse solver, except that the joint rows of every tree of joints
// (chains included) are solved exactly, by block elimination along the tree, instead of by passes.
// Private to engine/physics; PhysicsWorld::Impl owns one.
//
// Why: a pass moves a joint's impulse only to the joint's two bodies, and Bullet starts every step's
// joint impulses from nothing, so a chain of light segments under a load (a spine of twenty 1 kg
// segments folded under gravity) needs passes by the square of its length: with any affordable number
// it drifts tens of degrees past its hinge limits. Solved exactly, every joint holds each step
// whatever the chain's length, for less than the passes cost.
//
// How, per solve group (one or more islands) once Bullet has built its rows:
// - Joint block: one joint's rows. Rows with the same Jacobian (a hinge's lower limit, upper limit and
//   spring or motor share its axis) are one degree of freedom; their targets and bounds add up to one
//   monotone law of impulse against speed (a staircase, sloped by a soft row), so they never fight
//   over one axis.
// - Blocks sharing a moving body are coupled. If the joints of a connected set form no loop (bodies
//   as nodes, joints as edges; joints to kinematic or static bodies hang off), eliminating blocks from
//   the leaves inwards fills nothing outside the existing couplings: a solve costs O(joints).
// - Each degree of freedom sits on one piece of its law: its speed held at a breakpoint, or its
//   impulse on a step. A primal active-set method moves them from piece to piece, one solve per move;
//   each joint starts a step on the pieces it ended the last one on, so that is about 1.5 solves a
//   step in the game, a few tens in the step a bend starts.
// - A move changes one block's rows; the elimination is redone only for that block and those after
//   it on its way to the tree's root, the rest kept, to the same bits as redoing it all.
// - Contacts in the same group are still solved by passes, alternating with exact joint solves when
//   a contact acts on a tree's body; contacts of other islands batched into the group leave the
//   trees alone, which are then solved once, after the passes.
// - Joint sets with a loop, or with rows this does not model, keep Bullet's passes.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Engine {

class JointSolver final : public btSequentialImpulseConstraintSolver {
public:
    // The next solve builds the trees, order and couplings afresh (a joint was added, removed or
    // changed). They are kept otherwise while the joints' rows and bodies stay the same.
    void ForgetStructure();
    // Solves that built the structure, and solves that kept it.
    int BuiltCount() const { return m_builtCount; }
    int KeptCount() const { return m_keptCount; }
    // A mode change refactors only the blocks it reaches (see Factor); with `whole` every
    // factorisation eliminates all blocks. Both give the same bits.
    void SetWholeFactor(bool whole) { m_wholeFactor = whole; }
    // Factorisations of all blocks, and of only those a mode change reached.
    int WholeFactorCount() const { return m_wholeFactorCount; }
    int PartialFactorCount() const { return m_partialFactorCount; }

protected:
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    static constexpr int kMaxGroups = 6;  // degrees of freedom per joint block
    static constexpr int kMaxRows = 4;  // rows per degree of freedom
    static constexpr int kMaxSteps = kMaxRows + 1;

    // One degree of freedom: rows of one joint with the same Jacobian.
    // (Their arrays are written before they are read: making one need not clear them.)
    struct Group {
        Group() {}
        int rows[kMaxRows];
        int rowCount = 0;
        int bodyA = -1, bodyB = -1;  // solver bodies that move, or -1
        double jacobian[12];  // linear A, angular A, linear B, angular B
        // The law, in speed u relative to the speed the step started with (Bullet's rows' reference).
        // Hard rows: breakpoints ascending; at breakpoint k they give together an impulse within
        // [low[k], high[k]]; on step s, between breakpoints s - 1 and s (step 0 lies left of all),
        // exactly flat[s].
        double breakpoint[kMaxRows];
        double low[kMaxRows], high[kMaxRows];
        double flat[kMaxSteps];
        int breakpoints = 0;
        // A soft row (a spring), unbounded: impulse (softTarget - u) / compliance.
        bool soft = false;
        double softTarget = 0.0, compliance = 0.0;
        double impulse = 0.0;  // total this step
        bool inert = false;  // acts on frozen axes only: takes no impulse
        // Modes split the impulse's line into pieces, ascending mode = falling impulse: 2k + 1 holds
        // the speed at breakpoint k, 2s is step s (the impulse fixed, or with the soft row sloped).
        int mode = 0;
        int block = 0;  // its joint's block
    };

    // One joint: its groups [firstGroup, firstGroup + size), and the blocks it is coupled to.
    struct Block {
        Block() {}
        int constraint = 0;  // index into the group's constraints
        int firstRow = 0, rowCount = 0;  // its rows in the non-contact pool
        int firstGroup = 0, size = 0;
        int bodyA = -1, bodyB = -1;
        int firstLink = 0, linkCount = 0;  // into m_adjacency
        int order = -1;  // position in the elimination order
        bool direct = true;
        double diagonal[36];  // this block's coupling with itself (size × size, row-major, stride 6)
        double inverse[36];  // inverse of its Schur complement, once factored
    };

    // Coupling of two blocks through a shared moving body: from-rows × to-columns and back.
    struct Link {
        int a = 0, b = 0;
        int body = 0;  // the solver body they share
        double ab[36], ba[36];  // as assembled
        double workAb[36], workBa[36];  // during elimination
    };
    struct Neighbour {
        int block = 0;
        int link = 0;
    };

    void Prepare(btTypedConstraint** constraints, int numConstraints);
    bool BuildBlock(Block& block);
    void BuildLaw(Group& group) const;
    void FindComponents();
    void OrderTree(int root);
    void Couple();
    void Assemble();
    void SetInitialMode(Group& group) const;
    // The impulses a mode covers; false when no finite impulse lies in it.
    static bool Interval(const Group& group, int mode, double& low, double& high);
    static double SoftImpulse(const Group& group, double speed);
    // The direct blocks' impulses for this step (see the .cpp); false when the numbers went bad.
    bool SolveDirect();
    // Whether a contact row of the group acts on a body of a joint tree.
    bool ContactsReachTrees();
    void Factor();
    void MarkDirty();
    int LinkBetween(const Block& block, int other) const;  // the link's index, or -1
    void Substitute();
    double Speed(const Group& group) const;
    void ApplyImpulse(Group& group, double impulse);
    void WriteBack();
    void RememberModes(const Block& block);
    void RecallModes(const Block& block);
    void PrepareForPasses(const Block& block);
    void Abandon();

    btTypedConstraint** m_constraints = nullptr;
    std::vector<Block> m_blocks;
    std::vector<Group> m_groups;
    std::vector<Link> m_links;
    std::vector<Neighbour> m_adjacency;
    std::vector<int> m_order;  // blocks in elimination order
    std::vector<double> m_rhs, m_delta;  // per group
    // Per block, 12 × 6: column h the velocity change of A and B per unit impulse of its group h,
    // laid out as a jacobian.
    std::vector<double> m_responses;
    // Per solver body.
    std::vector<int> m_parent;  // union-find
    std::vector<char> m_loop;
    std::vector<char> m_rejected;
    std::vector<int> m_bodyBlocks, m_bodyFirst, m_bodyCount;
    std::vector<char> m_visited;
    std::vector<char> m_treeBody;  // per solver body: moved by a direct block
    std::vector<int> m_stackBody, m_stackParent, m_stackNext;
    bool m_factored = false;  // for the present modes
    bool m_numbersFactored = false;  // at least once for this solve's numbers
    bool m_wholeFactor = false;
    std::vector<char> m_modeChanged;  // per block, since the last factorisation
    std::vector<char> m_blockDirty, m_linkDirty;
    int m_wholeFactorCount = 0, m_partialFactorCount = 0;
    // What the structure was built from (solver bodies; each block's rows, bodies and groups), and
    // the blocks' part of it, while it holds.
    struct KeptBlock {
        int order = -1, firstLink = 0, linkCount = 0;
        bool direct = false;
    };
    std::vector<int> m_shape, m_nextShape;
    std::vector<KeptBlock> m_keptBlocks;
    bool m_shapeKept = false;
    int m_builtCount = 0, m_keptCount = 0;
};

}  // namespace Engine
