// JointSolver: exact solves of joint trees inside Bullet's sequential impulse solver (see the header).
//
// Bullet's rows, as read here: row r asks J_r v = e_r of the bodies' velocities v at the end of the
// step, its impulse λ_r (summed over the step, from 0) within [m_lowerLimit, m_upperLimit]. m_rhs holds
// (e_r − J_r v0) / A_rr, with v0 the velocities the step starts from (gravity included) and
// A_rr = 1 / m_jacDiagABInv, and passes settle at J_r Δv + (m_cfm / m_jacDiagABInv) λ_r = e_r − J_r v0,
// Δv being the solver bodies' velocity change so far. So every speed here is J Δv, relative to v0.
#include "engine/physics/JointSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine {

namespace {

constexpr double kInfinite = 1e30;  // Bullet's unbounded rows use ±FLT_MAX
constexpr int kMaxSolves = 64;  // solves for one exact solve (mode changes); about 1.5 a step in the game

// A sum of bounds, some of which may be unbounded.
struct BoundSum {
    double finite = 0.0;
    bool up = false, down = false;
    void Add(double x) {
        if (x >= kInfinite) up = true;
        else if (x <= -kInfinite) down = true;
        else finite += x;
    }
    double Value() const {
        if (up) return std::numeric_limits<double>::infinity();
        if (down) return -std::numeric_limits<double>::infinity();
        return finite;
    }
};

// A body impulses can move: dynamic and not frozen on every axis.
bool Moving(const btSolverBody& body) {
    return body.m_originalBody && body.m_originalBody->getInvMass() > 0 &&
           !(body.m_linearFactor.isZero() && body.m_angularFactor.isZero());
}

double Tolerance(double x) { return 1e-5 * (1.0 + std::fabs(x)); }

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Put(double* out, const btVector3& v) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

// The dense kernels below come in one version per size, so that the compiler unrolls and pairs their
// loops; each keeps the order of every value's operations, so all sizes give the same bits.

// The row from c on with the largest entry in column c (the first of equals), and the pivot a
// vanishing one becomes (see InvertN).
template <int N>
int PivotRow(const double (&a)[N][2 * N], int c) {
    int p = c;
    for (int r = c + 1; r < N; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    return p;
}

double Clamped(double pivot, double tiny) {
    return std::fabs(pivot) < tiny ? (pivot < 0 ? -tiny : tiny) : pivot;
}

// out = inverse of the n × n matrix in (both stride 6; out may be in), by Gauss-Jordan elimination with partial
// pivoting. A pivot that vanishes against the matrix's scale becomes a tiny one, so a redundant
// direction (two joints holding the same axis) takes almost no impulse instead of blowing up.
template <int N>
void InvertN(const double* in, double* out) {
    double a[N][2 * N];
    double scale = 0.0;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            a[i][j] = in[i * 6 + j];
            a[i][N + j] = i == j ? 1.0 : 0.0;
        }
        scale = std::max(scale, std::fabs(a[i][i]));
    }
    const double tiny = std::max(scale, 1e-30) * 1e-12;
    for (int c = 0; c < N; ++c) {
        const int p = PivotRow<N>(a, c);
        if (p != c)
            for (int k = 0; k < 2 * N; ++k) std::swap(a[c][k], a[p][k]);
        a[c][c] = Clamped(a[c][c], tiny);
        const double inv = 1.0 / a[c][c];
        double pivot[2 * N];
        for (int k = 0; k < 2 * N; ++k) pivot[k] = a[c][k] *= inv;
        for (int r = 0; r < N; ++r) {
            if (r == c || a[r][c] == 0.0) continue;
            const double f = a[r][c];
            for (int k = 0; k < 2 * N; ++k) a[r][k] -= f * pivot[k];
        }
    }
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) out[i * 6 + j] = a[i][N + j];
}

// The same elimination, doing only the work whose result is read. At column c the columns left of
// it are read no more, and of the identity's columns only those of rows already used as pivots
// hold anything but a row's own 1 and zeros: the others would only have zeros times a factor
// subtracted, which changes at most the sign of a zero. So the row keeps the N columns from c + 1
// on, the identity's columns placed in the order their rows become pivots. The inverse comes out
// the same but perhaps for the signs of zeros, which nothing reading it can tell apart: it is only
// ever multiplied into sums that start from +0. A pivot or factor that is not finite would turn
// those zeros into NaN: then false, and the whole elimination above is left to run.
template <int N>
bool InvertWindowN(const double* in, double* out) {
    double a[N][2 * N];
    int row[N], slot[N];  // the input row now at each row; each input row's identity column
    double scale = 0.0;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) a[i][j] = in[i * 6 + j];
        row[i] = i;
        scale = std::max(scale, std::fabs(a[i][i]));
    }
    const double tiny = std::max(scale, 1e-30) * 1e-12;
    for (int c = 0; c < N; ++c) {
        const int p = PivotRow<N>(a, c);
        if (p != c) {
            for (int k = c; k < N + c; ++k) std::swap(a[c][k], a[p][k]);
            std::swap(row[c], row[p]);
        }
        for (int r = 0; r < N; ++r) a[r][N + c] = 0.0;
        a[c][N + c] = 1.0;
        slot[row[c]] = c;
        a[c][c] = Clamped(a[c][c], tiny);
        const double inv = 1.0 / a[c][c];
        if (!std::isfinite(inv)) return false;
        double pivot[N];
        for (int t = 0; t < N; ++t) pivot[t] = a[c][c + 1 + t] *= inv;
        for (int r = 0; r < N; ++r) {
            if (r == c || a[r][c] == 0.0) continue;
            const double f = a[r][c];
            if (!std::isfinite(f)) return false;
            for (int t = 0; t < N; ++t) a[r][c + 1 + t] -= f * pivot[t];
        }
    }
    bool inOrder = true;
    for (int j = 0; j < N; ++j) inOrder = inOrder && slot[j] == j;
    for (int i = 0; i < N; ++i) {
        double inverse[N];
        if (inOrder)
            std::copy(a[i] + N, a[i] + 2 * N, inverse);
        else
            for (int j = 0; j < N; ++j) inverse[j] = a[i][N + slot[j]];
        std::copy(inverse, inverse + N, out + i * 6);
    }
    return true;
}

template <int N>
void InvertBothN(const double* in, double* out) {
    if (!InvertWindowN<N>(in, out)) InvertN<N>(in, out);
}

void Invert(const double* in, double* out, int n) {
    switch (n) {
        case 1: return InvertBothN<1>(in, out);
        case 2: return InvertBothN<2>(in, out);
        case 3: return InvertBothN<3>(in, out);
        case 4: return InvertBothN<4>(in, out);
        case 5: return InvertBothN<5>(in, out);
        default: return InvertBothN<6>(in, out);
    }
}

// c (rows × cols) -= a (rows × inner) · b (inner × cols), all stride 6.
template <int Cols, int Inner = 0>
void SubtractProductN(double* c, const double* a, const double* b, int rows, int innerCount) {
    const int inner = Inner > 0 ? Inner : innerCount;
    for (int i = 0; i < rows; ++i) {
        double row[Cols];
        for (int j = 0; j < Cols; ++j) row[j] = c[i * 6 + j];
#pragma GCC unroll 6
        for (int k = 0; k < inner; ++k) {
            const double f = a[i * 6 + k];
            if (f == 0.0) continue;
            for (int j = 0; j < Cols; ++j) row[j] -= f * b[k * 6 + j];
        }
        for (int j = 0; j < Cols; ++j) c[i * 6 + j] = row[j];
    }
}

void SubtractProduct(double* c, const double* a, const double* b, int rows, int inner, int cols) {
    switch (cols) {
        case 1: return SubtractProductN<1>(c, a, b, rows, inner);
        case 2: return SubtractProductN<2>(c, a, b, rows, inner);
        case 3: return SubtractProductN<3>(c, a, b, rows, inner);
        case 4: return SubtractProductN<4>(c, a, b, rows, inner);
        case 5: return SubtractProductN<5>(c, a, b, rows, inner);
        default: return inner == 6 ? SubtractProductN<6, 6>(c, a, b, rows, inner) : SubtractProductN<6>(c, a, b, rows, inner);
    }
}

// a (rows × inner) = a · b (inner × inner), all stride 6.
template <int Inner>
void MultiplyN(double* a, const double* b, int rows) {
    for (int i = 0; i < rows; ++i) {
        double row[Inner];
        for (int j = 0; j < Inner; ++j) row[j] = 0.0;
#pragma GCC unroll 6
        for (int k = 0; k < Inner; ++k) {
            const double f = a[i * 6 + k];
            for (int j = 0; j < Inner; ++j) row[j] += f * b[k * 6 + j];
        }
        for (int j = 0; j < Inner; ++j) a[i * 6 + j] = row[j];
    }
}

void Multiply(double* a, const double* b, int rows, int inner) {
    switch (inner) {
        case 1: return MultiplyN<1>(a, b, rows);
        case 2: return MultiplyN<2>(a, b, rows);
        case 3: return MultiplyN<3>(a, b, rows);
        case 4: return MultiplyN<4>(a, b, rows);
        case 5: return MultiplyN<5>(a, b, rows);
        default: return MultiplyN<6>(a, b, rows);
    }
}

// y (rows) -= m (rows × cols, stride 6) · x (cols); x apart from y.
template <int Cols>
void SubtractTimesN(double* y, const double* m, const double* x, int rows) {
    double v[Cols];
    for (int c = 0; c < Cols; ++c) v[c] = x[c];
    for (int r = 0; r < rows; ++r) {
        double sum = y[r];
        for (int c = 0; c < Cols; ++c) sum -= m[r * 6 + c] * v[c];
        y[r] = sum;
    }
}

void SubtractTimes(double* y, const double* m, const double* x, int rows, int cols) {
    switch (cols) {
        case 1: return SubtractTimesN<1>(y, m, x, rows);
        case 2: return SubtractTimesN<2>(y, m, x, rows);
        case 3: return SubtractTimesN<3>(y, m, x, rows);
        case 4: return SubtractTimesN<4>(y, m, x, rows);
        case 5: return SubtractTimesN<5>(y, m, x, rows);
        default: return SubtractTimesN<6>(y, m, x, rows);
    }
}

// out (n) = m (n × n, stride 6) · x (n); x apart from out.
template <int N>
void TimesN(double* out, const double* m, const double* x) {
    for (int r = 0; r < N; ++r) {
        double sum = 0.0;
        for (int c = 0; c < N; ++c) sum += m[r * 6 + c] * x[c];
        out[r] = sum;
    }
}

void Times(double* out, const double* m, const double* x, int n) {
    switch (n) {
        case 1: return TimesN<1>(out, m, x);
        case 2: return TimesN<2>(out, m, x);
        case 3: return TimesN<3>(out, m, x);
        case 4: return TimesN<4>(out, m, x);
        case 5: return TimesN<5>(out, m, x);
        default: return TimesN<6>(out, m, x);
    }
}

// Two doubles side by side, each lane its own IEEE double: two entries computed at once, each by
// the operations and in the order it would be alone.
typedef double Lanes __attribute__((vector_size(16)));

// A Dot3 vector, each component in both lanes.
struct Spread {
    Lanes x, y, z;
    explicit Spread(const double* j) : x{j[0], j[0]}, y{j[1], j[1]}, z{j[2], j[2]} {}
};

// Dot3(j, column) for two adjacent columns of a 6-wide matrix r (from r's row).
Lanes Dots(const Spread& j, const double* r) {
    Lanes r0, r1, r2;
    std::memcpy(&r0, r, sizeof r0);
    std::memcpy(&r1, r + 6, sizeof r1);
    std::memcpy(&r2, r + 12, sizeof r2);
    return j.x * r0 + j.y * r1 + j.z * r2;
}

// The first n lanes of pairs into out.
void Store(double* out, const Lanes* pairs, int n) {
    if (n == 6) {
        std::memcpy(out, pairs, 6 * sizeof(double));
        return;
    }
    double all[6];
    std::memcpy(all, pairs, sizeof all);
    std::copy(all, all + n, out);
}

}  // namespace

btScalar JointSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                        btPersistentManifold** manifolds, int numManifolds,
                                                        btTypedConstraint** constraints, int numConstraints,
                                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // Contacts' separate position pass, as Bullet does it first.
    solveGroupCacheFriendlySplitImpulseIterations(bodies, numBodies, manifolds, numManifolds, constraints,
                                                  numConstraints, info, debugDrawer);
    Prepare(constraints, numConstraints);
    bool direct = !m_order.empty();
    // Contacts between bodies of no joint tree (other islands solved in the same group) leave the
    // trees' speeds alone: the trees' one solve after the passes is then already exact.
    const bool contacts = m_tmpSolverContactConstraintPool.size() > 0;
    const bool alternate = direct && contacts && ContactsReachTrees();
    // Passes still needed: for contacts, and for joint rows left to passes.
    int passes = contacts ? info.m_numIterations : 0;
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i)
        passes = std::max(passes, m_tmpSolverNonContactConstraintPool[i].m_overrideNumSolverIterations);
    for (int iteration = 0; iteration < passes; ++iteration) {
        // Block Gauss-Seidel: the joint trees exactly, then a pass over the rest.
        if (direct && alternate && iteration < info.m_numIterations && !SolveDirect()) {
            Abandon();
            direct = false;
            passes = std::max(passes, m_maxOverrideNumSolverIterations);
        }
        solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints,
                             info, debugDrawer);
    }
    if (direct && !SolveDirect()) {
        Abandon();
        direct = false;
        for (int iteration = 0; iteration < m_maxOverrideNumSolverIterations; ++iteration)
            solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints,
                                 info, debugDrawer);
    }
    if (direct) WriteBack();
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Set-up: blocks, groups, laws, trees, elimination order, couplings.

void JointSolver::Prepare(btTypedConstraint** constraints, int numConstraints) {
    m_constraints = constraints;
    m_blocks.clear();
    m_groups.clear();
    m_factored = false;
    m_numbersFactored = false;
    int row = 0;
    for (int i = 0; i < numConstraints && i < m_tmpConstraintSizesPool.size(); ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (rows > 0) {
            const btSolverConstraint& first = m_tmpSolverNonContactConstraintPool[row];
            Block& b = m_blocks.emplace_back();
            b.constraint = i;
            b.firstRow = row;
            b.rowCount = rows;
            b.bodyA = Moving(m_tmpSolverBodyPool[first.m_solverBodyIdA]) ? first.m_solverBodyIdA : -1;
            b.bodyB = Moving(m_tmpSolverBodyPool[first.m_solverBodyIdB]) ? first.m_solverBodyIdB : -1;
            if (b.bodyA >= 0 || b.bodyB >= 0) {
                b.firstGroup = int(m_groups.size());
                b.direct = BuildBlock(b);
                if (!b.direct) m_groups.resize(size_t(b.firstGroup));
                for (size_t g = size_t(b.firstGroup); g < m_groups.size(); ++g) m_groups[g].block = int(m_blocks.size()) - 1;
            } else {
                m_blocks.pop_back();
            }
        }
        row += rows;
    }
    // The trees, their elimination order and the couplings follow from the blocks' rows and bodies
    // alone: while those are the same as at the last solve, what was built from them still holds.
    m_nextShape.clear();
    m_nextShape.push_back(m_tmpSolverBodyPool.size());
    for (const Block& b : m_blocks)
        m_nextShape.insert(m_nextShape.end(), {b.constraint, b.firstRow, b.rowCount, b.bodyA, b.bodyB, b.firstGroup,
                                               b.size, int(b.direct)});
    if (m_shapeKept && m_nextShape == m_shape) {
        for (size_t k = 0; k < m_blocks.size(); ++k) {
            const KeptBlock& kept = m_keptBlocks[k];
            Block& b = m_blocks[k];
            b.order = kept.order;
            b.direct = kept.direct;
            b.firstLink = kept.firstLink;
            b.linkCount = kept.linkCount;
        }
        ++m_keptCount;
    } else {
        m_shape.swap(m_nextShape);
        m_order.clear();
        m_links.clear();
        m_adjacency.clear();
        if (!m_blocks.empty()) FindComponents();
        if (!m_order.empty()) Couple();
        m_keptBlocks.clear();
        for (const Block& b : m_blocks) m_keptBlocks.push_back(KeptBlock{b.order, b.firstLink, b.linkCount, b.direct});
        m_shapeKept = true;
        ++m_builtCount;
    }
    if (m_blocks.empty()) return;
    for (const Block& b : m_blocks)
        if (!b.direct) PrepareForPasses(b);
    if (m_order.empty()) return;
    Assemble();
    for (const Block& b : m_blocks) {
        if (!b.direct) continue;
        for (int r = 0; r < b.rowCount; ++r) m_tmpSolverNonContactConstraintPool[b.firstRow + r].m_overrideNumSolverIterations = 0;
        RecallModes(b);
    }
    m_rhs.assign(m_groups.size(), 0.0);
    m_delta.assign(m_groups.size(), 0.0);
    m_modeChanged.assign(m_blocks.size(), 0);
}

bool JointSolver::BuildBlock(Block& block) {
    const size_t index = size_t(&block - m_blocks.data());
    m_responses.resize(std::max(m_responses.size(), (index + 1) * 72));
    std::fill_n(m_responses.begin() + std::ptrdiff_t(index * 72), 72, 0.0);
    for (int r = 0; r < block.rowCount; ++r) {
        const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[block.firstRow + r];
        if (c.m_jacDiagABInv == 0) return false;  // a row no body answers
        // At most one group can match (equal Jacobians are equal to each other), so the last made,
        // the likeliest, is tried first.
        Group* group = nullptr;
        for (int g = int(m_groups.size()) - 1; g >= block.firstGroup; --g) {
            const btSolverConstraint& o = m_tmpSolverNonContactConstraintPool[m_groups[size_t(g)].rows[0]];
            if (o.m_contactNormal1 == c.m_contactNormal1 && o.m_relpos1CrossNormal == c.m_relpos1CrossNormal &&
                o.m_contactNormal2 == c.m_contactNormal2 && o.m_relpos2CrossNormal == c.m_relpos2CrossNormal) {
                group = &m_groups[size_t(g)];
                break;
            }
        }
        if (!group) {
            if (int(m_groups.size()) - block.firstGroup >= kMaxGroups) return false;
            m_groups.emplace_back();
            group = &m_groups.back();
            group->bodyA = block.bodyA;
            group->bodyB = block.bodyB;
            Put(group->jacobian + 0, c.m_contactNormal1);
            Put(group->jacobian + 3, c.m_relpos1CrossNormal);
            Put(group->jacobian + 6, c.m_contactNormal2);
            Put(group->jacobian + 9, c.m_relpos2CrossNormal);
            // As btSolverBody::internalApplyImpulse moves the bodies for a unit impulse of this row,
            // into column h of the block's responses (see Assemble).
            double* response = &m_responses[index * 72 + size_t(m_groups.size()) - size_t(block.firstGroup) - 1];
            auto put = [&](int at, const btVector3& v) {
                for (int i = 0; i < 3; ++i) response[(at + i) * 6] = v[i];
            };
            if (block.bodyA >= 0) {
                const btSolverBody& s = m_tmpSolverBodyPool[block.bodyA];
                put(0, c.m_contactNormal1 * s.internalGetInvMass() * s.m_linearFactor);
                put(3, c.m_angularComponentA * s.m_angularFactor);
            }
            if (block.bodyB >= 0) {
                const btSolverBody& s = m_tmpSolverBodyPool[block.bodyB];
                put(6, c.m_contactNormal2 * s.internalGetInvMass() * s.m_linearFactor);
                put(9, c.m_angularComponentB * s.m_angularFactor);
            }
        }
        if (group->rowCount >= kMaxRows) return false;
        group->rows[group->rowCount++] = block.firstRow + r;
    }
    block.size = int(m_groups.size()) - block.firstGroup;
    for (int g = block.firstGroup; g < int(m_groups.size()); ++g) {
        BuildLaw(m_groups[size_t(g)]);
        if (m_groups[size_t(g)].rowCount == 0) return false;  // rows this does not model
    }
    return true;
}

// The impulse a group's rows give together as a function of its speed u: each hard row pushes its
// upper bound while u is below its target, its lower bound while above, anything between at its
// target; a soft row (Bullet's cfm, unbounded: a spring) adds (target - u) / compliance. A group it
// cannot model (two soft rows, a bounded soft one, rows that contradict) gets rowCount 0.
void JointSolver::BuildLaw(Group& group) const {
    const btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
    auto target = [&](int row) { return double(pool[row].m_rhs) / double(pool[row].m_jacDiagABInv); };
    auto isSoft = [&](int row) { return pool[row].m_cfm != 0; };
    int* rows = group.rows;
    group.soft = false;
    // One hard row, most groups: what the steps below come to for it.
    if (group.rowCount == 1 && !isSoft(rows[0])) {
        const double t = target(rows[0]);
        if (t == t) {
            BoundSum upper, lower;
            upper.Add(pool[rows[0]].m_upperLimit);
            lower.Add(pool[rows[0]].m_lowerLimit);
            group.breakpoints = 1;
            group.breakpoint[0] = t;
            group.flat[0] = group.high[0] = upper.Value();
            group.flat[1] = group.low[0] = lower.Value();
            return;
        }
    }
    for (int i = 0; i < group.rowCount; ++i) {
        const btSolverConstraint& c = pool[rows[i]];
        if (!isSoft(rows[i])) continue;
        if (group.soft || c.m_lowerLimit > -kInfinite || c.m_upperLimit < kInfinite || !(c.m_cfm > 0)) {
            group.rowCount = 0;
            return;
        }
        group.soft = true;
        group.softTarget = target(rows[i]);
        group.compliance = double(c.m_cfm) / double(c.m_jacDiagABInv);
    }
    // Hard rows first, by target; the soft row (if any) last.
    for (int i = 1; i < group.rowCount; ++i)
        for (int j = i; j > 0; --j) {
            const bool softJ = isSoft(rows[j]), softP = isSoft(rows[j - 1]);
            if (softP && !softJ) std::swap(rows[j], rows[j - 1]);
            else if (!softP && !softJ && target(rows[j]) < target(rows[j - 1])) std::swap(rows[j], rows[j - 1]);
            else break;
        }
    const int hard = group.rowCount - (group.soft ? 1 : 0);
    group.breakpoints = 0;
    for (int i = 0; i < hard; ++i) {
        const double t = target(rows[i]);
        if (group.breakpoints == 0 || t > group.breakpoint[group.breakpoints - 1]) group.breakpoint[group.breakpoints++] = t;
    }
    for (int s = 0; s <= group.breakpoints; ++s) {
        BoundSum flat;
        for (int i = 0; i < hard; ++i) {
            const bool below = s > 0 && target(rows[i]) <= group.breakpoint[s - 1];
            flat.Add(below ? double(pool[rows[i]].m_lowerLimit) : double(pool[rows[i]].m_upperLimit));
        }
        if (flat.up && flat.down) {
            group.rowCount = 0;
            return;
        }
        group.flat[s] = flat.Value();
    }
    for (int k = 0; k < group.breakpoints; ++k) {
        BoundSum low, high;
        for (int i = 0; i < hard; ++i) {
            const double t = target(rows[i]);
            const double lo = pool[rows[i]].m_lowerLimit, hi = pool[rows[i]].m_upperLimit;
            low.Add(t <= group.breakpoint[k] ? lo : hi);
            high.Add(t < group.breakpoint[k] ? lo : hi);
        }
        if ((low.up && low.down) || (high.up && high.down)) {
            group.rowCount = 0;
            return;
        }
        group.low[k] = low.Value();
        group.high[k] = high.Value();
    }
}

double JointSolver::SoftImpulse(const Group& group, double speed) {
    return group.soft ? (group.softTarget - speed) / group.compliance : 0.0;
}

bool JointSolver::Interval(const Group& group, int mode, double& low, double& high) {
    const double inf = std::numeric_limits<double>::infinity();
    if (mode % 2 == 1) {
        const int k = mode / 2;
        const double at = SoftImpulse(group, group.breakpoint[k]);
        low = group.low[k] + at;
        high = group.high[k] + at;
        return low < inf && high > -inf;
    }
    const int s = mode / 2;
    const double flat = group.flat[s];
    if (!std::isfinite(flat)) return false;
    if (!group.soft) {
        low = high = flat;
        return true;
    }
    low = s < group.breakpoints ? flat + SoftImpulse(group, group.breakpoint[s]) : -inf;
    high = s > 0 ? flat + SoftImpulse(group, group.breakpoint[s - 1]) : inf;
    return true;
}

// The mode the group's present speed lies in, moved to the nearest one a finite impulse can hold.
void JointSolver::SetInitialMode(Group& group) const {
    const double u = Speed(group);
    int mode = 0;
    while (mode / 2 < group.breakpoints && group.breakpoint[mode / 2] < u - Tolerance(u)) mode += 2;
    if (mode / 2 < group.breakpoints && std::fabs(group.breakpoint[mode / 2] - u) <= Tolerance(u)) ++mode;
    const int last = 2 * group.breakpoints;
    double low, high;
    for (int guard = 0; guard <= last && !Interval(group, mode, low, high); ++guard) {
        // Unbounded in one direction: the speed must move away from that side.
        const bool rise = mode % 2 == 0 ? group.flat[mode / 2] > 0 : group.low[mode / 2] > 0;
        mode = std::clamp(mode + (rise ? 1 : -1), 0, last);
    }
    group.mode = mode;
}

void JointSolver::FindComponents() {
    const int bodies = m_tmpSolverBodyPool.size();
    m_parent.resize(size_t(bodies));
    m_loop.assign(size_t(bodies), 0);
    m_rejected.assign(size_t(bodies), 0);
    m_visited.assign(size_t(bodies), 0);
    for (int i = 0; i < bodies; ++i) m_parent[size_t(i)] = i;
    auto find = [&](int x) {
        while (m_parent[size_t(x)] != x) x = m_parent[size_t(x)] = m_parent[size_t(m_parent[size_t(x)])];
        return x;
    };
    for (const Block& b : m_blocks) {
        if (b.bodyA < 0 || b.bodyB < 0) continue;
        const int ra = find(b.bodyA), rb = find(b.bodyB);
        if (ra == rb) {
            m_loop[size_t(ra)] = 1;
        } else {
            m_parent[size_t(rb)] = ra;
            m_loop[size_t(ra)] |= m_loop[size_t(rb)];
        }
    }
    for (const Block& b : m_blocks)
        if (!b.direct) m_rejected[size_t(find(b.bodyA >= 0 ? b.bodyA : b.bodyB))] = 1;
    for (Block& b : m_blocks) {
        const int root = find(b.bodyA >= 0 ? b.bodyA : b.bodyB);
        if (m_loop[size_t(root)] || m_rejected[size_t(root)]) b.direct = false;
    }
    // Each moving body's direct blocks, bottom of the pool first.
    m_bodyCount.assign(size_t(bodies), 0);
    m_bodyFirst.assign(size_t(bodies) + 1, 0);
    for (const Block& b : m_blocks) {
        if (!b.direct) continue;
        if (b.bodyA >= 0) ++m_bodyCount[size_t(b.bodyA)];
        if (b.bodyB >= 0) ++m_bodyCount[size_t(b.bodyB)];
    }
    for (int i = 0; i < bodies; ++i) m_bodyFirst[size_t(i) + 1] = m_bodyFirst[size_t(i)] + m_bodyCount[size_t(i)];
    m_bodyBlocks.resize(size_t(m_bodyFirst[size_t(bodies)]));
    std::fill(m_bodyCount.begin(), m_bodyCount.end(), 0);
    for (int k = 0; k < int(m_blocks.size()); ++k) {
        const Block& b = m_blocks[size_t(k)];
        if (!b.direct) continue;
        for (int body : {b.bodyA, b.bodyB})
            if (body >= 0) m_bodyBlocks[size_t(m_bodyFirst[size_t(body)] + m_bodyCount[size_t(body)]++)] = k;
    }
    for (const Block& b : m_blocks) {
        if (!b.direct) continue;
        const int start = b.bodyA >= 0 ? b.bodyA : b.bodyB;
        if (!m_visited[size_t(start)]) OrderTree(start);
    }
}

// Post-order over the tree of bodies from root: a body's joints to non-moving bodies, then the joint
// to its parent, after all of its children. Eliminating in this order, the blocks still left next to
// any eliminated one all share one body, so they are coupled already: nothing fills in.
void JointSolver::OrderTree(int root) {
    m_stackBody.clear();
    m_stackParent.clear();
    m_stackNext.clear();
    m_stackBody.push_back(root);
    m_stackParent.push_back(-1);
    m_stackNext.push_back(0);
    m_visited[size_t(root)] = 1;
    while (!m_stackBody.empty()) {
        const int body = m_stackBody.back(), parent = m_stackParent.back();
        const int first = m_bodyFirst[size_t(body)], count = m_bodyFirst[size_t(body) + 1] - first;
        int& next = m_stackNext.back();
        if (next < count) {
            const int k = m_bodyBlocks[size_t(first + next++)];
            const Block& b = m_blocks[size_t(k)];
            if (k == parent || b.bodyA < 0 || b.bodyB < 0) continue;
            const int child = b.bodyA == body ? b.bodyB : b.bodyA;
            if (m_visited[size_t(child)]) continue;  // cannot happen in a tree; kept safe
            m_visited[size_t(child)] = 1;
            m_stackBody.push_back(child);
            m_stackParent.push_back(k);
            m_stackNext.push_back(0);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const int k = m_bodyBlocks[size_t(first + i)];
            Block& b = m_blocks[size_t(k)];
            if ((b.bodyA < 0 || b.bodyB < 0) && b.order < 0) {
                b.order = int(m_order.size());
                m_order.push_back(k);
            }
        }
        if (parent >= 0 && m_blocks[size_t(parent)].order < 0) {
            m_blocks[size_t(parent)].order = int(m_order.size());
            m_order.push_back(parent);
        }
        m_stackBody.pop_back();
        m_stackParent.pop_back();
        m_stackNext.pop_back();
    }
}

// Which blocks are coupled: each pair sharing a moving body, in body order then block order
// (deterministic), and each block's neighbours.
void JointSolver::Couple() {
    const int bodies = int(m_bodyFirst.size()) - 1;
    for (int body = 0; body < bodies; ++body) {
        const int first = m_bodyFirst[size_t(body)], count = m_bodyFirst[size_t(body) + 1] - first;
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                Link& link = m_links.emplace_back();
                link.a = m_bodyBlocks[size_t(first + i)];
                link.b = m_bodyBlocks[size_t(first + j)];
                link.body = body;
            }
    }
    for (Block& b : m_blocks) b.linkCount = 0;
    for (const Link& l : m_links) {
        ++m_blocks[size_t(l.a)].linkCount;
        ++m_blocks[size_t(l.b)].linkCount;
    }
    int offset = 0;
    for (Block& b : m_blocks) {
        b.firstLink = offset;
        offset += b.linkCount;
        b.linkCount = 0;
    }
    m_adjacency.resize(size_t(offset));
    for (int i = 0; i < int(m_links.size()); ++i) {
        const Link& l = m_links[size_t(i)];
        Block& a = m_blocks[size_t(l.a)];
        Block& b = m_blocks[size_t(l.b)];
        m_adjacency[size_t(a.firstLink + a.linkCount++)] = Neighbour{l.b, i};
        m_adjacency[size_t(b.firstLink + b.linkCount++)] = Neighbour{l.a, i};
    }
}

// The couplings' values: each block with itself, and each coupled pair through its shared body.
void JointSolver::Assemble() {
    auto side = [](const Block& b, int body) { return b.bodyA == body ? 0 : 6; };
    // Each block's responses by component, its groups side by side (zeros past its size; BuildBlock
    // writes them), so that the sums below run over two entries at once; every entry is still
    // Σ Dot3 in the same order.
    for (size_t k = 0; k < m_blocks.size(); ++k) {
        Block& b = m_blocks[k];
        if (!b.direct) continue;
        const double* r = &m_responses[k * 72];
        const int pairs = (b.size + 1) / 2;
        for (int g = 0; g < b.size; ++g) {
            const double* j = m_groups[size_t(b.firstGroup + g)].jacobian;
            Lanes sum[3] = {};
            for (int i = 0; i < 12; i += 3) {
                const Spread spread(j + i);
                for (int p = 0; p < 3; ++p)
                    if (p < pairs) sum[p] += Dots(spread, r + i * 6 + 2 * p);
            }
            Store(b.diagonal + g * 6, sum, b.size);
        }
    }
    // A degree of freedom no body can answer (it acts on frozen axes only) takes no impulse.
    for (Block& b : m_blocks) {
        if (!b.direct) continue;
        double scale = 0.0;
        for (int g = 0; g < b.size; ++g) scale = std::max(scale, b.diagonal[g * 6 + g]);
        for (int g = 0; g < b.size; ++g) m_groups[size_t(b.firstGroup + g)].inert = !(b.diagonal[g * 6 + g] > 1e-9 * scale);
    }
    // Through the shared body: its linear part plus its angular part.
    auto couple = [&](double* out, const Block& from, int fromSide, const Block& to, int toSide) {
        const double* r = &m_responses[size_t(&to - m_blocks.data()) * 72];
        const int pairs = (to.size + 1) / 2;
        for (int g = 0; g < from.size; ++g) {
            const double* j = m_groups[size_t(from.firstGroup + g)].jacobian + fromSide;
            const Spread linear(j), angular(j + 3);
            Lanes sum[3] = {};
            for (int p = 0; p < 3; ++p)
                if (p < pairs) sum[p] = Dots(linear, r + toSide * 6 + 2 * p) + Dots(angular, r + (toSide + 3) * 6 + 2 * p);
            Store(out + g * 6, sum, to.size);
        }
    };
    for (Link& link : m_links) {
        const Block& a = m_blocks[size_t(link.a)];
        const Block& b = m_blocks[size_t(link.b)];
        const int sa = side(a, link.body), sb = side(b, link.body);
        couple(link.ab, a, sa, b, sb);
        couple(link.ba, b, sb, a, sa);
    }
}

// ---------------------------------------------------------------------------------------------
// Solving

double JointSolver::Speed(const Group& group) const {
    double u = 0.0;
    double v[3];
    if (group.bodyA >= 0) {
        const btSolverBody& s = m_tmpSolverBodyPool[group.bodyA];
        Put(v, s.m_deltaLinearVelocity);
        u += Dot3(group.jacobian + 0, v);
        Put(v, s.m_deltaAngularVelocity);
        u += Dot3(group.jacobian + 3, v);
    }
    if (group.bodyB >= 0) {
        const btSolverBody& s = m_tmpSolverBodyPool[group.bodyB];
        Put(v, s.m_deltaLinearVelocity);
        u += Dot3(group.jacobian + 6, v);
        Put(v, s.m_deltaAngularVelocity);
        u += Dot3(group.jacobian + 9, v);
    }
    return u;
}

void JointSolver::ApplyImpulse(Group& group, double impulse) {
    if (impulse == 0.0) return;
    group.impulse += impulse;
    const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[group.rows[0]];
    const btScalar j = btScalar(impulse);
    if (group.bodyA >= 0) {
        btSolverBody& s = m_tmpSolverBodyPool[group.bodyA];
        s.internalApplyImpulse(c.m_contactNormal1 * s.internalGetInvMass(), c.m_angularComponentA, j);
    }
    if (group.bodyB >= 0) {
        btSolverBody& s = m_tmpSolverBodyPool[group.bodyB];
        s.internalApplyImpulse(c.m_contactNormal2 * s.internalGetInvMass(), c.m_angularComponentB, j);
    }
}

// The groups' impulses minimise a strictly convex function (the kinetic energy the step leaves, less
// what the rows ask for, plus the springs' energy), whose pieces are the groups' modes. So a primal
// active-set method finds them without cycling: solve the linear system of the present modes; step
// towards its solution until the first impulse reaches the end of its mode's piece (it moves on to the
// next piece), or all the way, after which the one fixed impulse whose speed left its step by most is
// freed. Each solve is exact for its modes, so only mode changes cost solves.
bool JointSolver::ContactsReachTrees() {
    m_treeBody.assign(size_t(m_tmpSolverBodyPool.size()), 0);
    for (int k : m_order) {
        const Block& b = m_blocks[size_t(k)];
        if (b.bodyA >= 0) m_treeBody[size_t(b.bodyA)] = 1;
        if (b.bodyB >= 0) m_treeBody[size_t(b.bodyB)] = 1;
    }
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
        const btSolverConstraint& c = m_tmpSolverContactConstraintPool[i];
        if (m_treeBody[size_t(c.m_solverBodyIdA)] || m_treeBody[size_t(c.m_solverBodyIdB)]) return true;
    }
    return false;
}

bool JointSolver::SolveDirect() {
    // Impulses within their modes' pieces.
    for (int k : m_order) {
        const Block& b = m_blocks[size_t(k)];
        for (int g = b.firstGroup; g < b.firstGroup + b.size; ++g) {
            Group& group = m_groups[size_t(g)];
            if (group.inert) continue;
            double low, high;
            Interval(group, group.mode, low, high);
            ApplyImpulse(group, std::clamp(group.impulse, low, high) - group.impulse);
        }
    }
    for (int solve = 0; solve < kMaxSolves; ++solve) {
        for (int k : m_order) {
            const Block& b = m_blocks[size_t(k)];
            for (int g = b.firstGroup; g < b.firstGroup + b.size; ++g) {
                const Group& group = m_groups[size_t(g)];
                const int i = group.mode / 2;
                double r = 0.0;
                if (group.inert) r = 0.0;
                else if (group.mode % 2 == 1) r = group.breakpoint[i] - Speed(group);
                else if (group.soft) r = group.softTarget + group.compliance * (group.flat[i] - group.impulse) - Speed(group);
                m_rhs[size_t(g)] = r;
            }
        }
        if (!m_factored) {
            Factor();
            m_factored = true;
        }
        Substitute();
        // How far towards the solution the impulses may go within their pieces.
        double step = 1.0;
        int blocker = -1;
        bool rising = false;
        for (int k : m_order) {
            const Block& b = m_blocks[size_t(k)];
            for (int g = b.firstGroup; g < b.firstGroup + b.size; ++g) {
                const Group& group = m_groups[size_t(g)];
                const double d = m_delta[size_t(g)];
                if (!std::isfinite(d)) return false;
                if (d == 0.0) continue;
                double low, high;
                Interval(group, group.mode, low, high);
                const double room = d > 0 ? high - group.impulse : low - group.impulse;
                if (!std::isfinite(room)) continue;
                const double t = std::max(room / d, 0.0);
                if (t < step) {
                    step = t;
                    blocker = g;
                    rising = d > 0;
                }
            }
        }
        for (int k : m_order) {
            const Block& b = m_blocks[size_t(k)];
            for (int g = b.firstGroup; g < b.firstGroup + b.size; ++g) ApplyImpulse(m_groups[size_t(g)], step * m_delta[size_t(g)]);
        }
        if (blocker >= 0) {
            // On into the next piece: a rising impulse means a falling speed, a lower mode.
            Group& group = m_groups[size_t(blocker)];
            group.mode += rising ? -1 : 1;
            double low, high;
            Interval(group, group.mode, low, high);
            ApplyImpulse(group, std::clamp(group.impulse, low, high) - group.impulse);
            m_modeChanged[size_t(group.block)] = 1;
            m_factored = false;
            continue;
        }
        // Exact for these modes: free the fixed impulse whose speed is furthest off its step.
        int worst = -1;
        bool worstBelow = false;
        double worstBy = 0.0;
        for (int k : m_order) {
            const Block& b = m_blocks[size_t(k)];
            for (int g = b.firstGroup; g < b.firstGroup + b.size; ++g) {
                const Group& group = m_groups[size_t(g)];
                if (group.mode % 2 == 1 || group.soft || group.inert) continue;
                const int s = group.mode / 2;
                const double u = Speed(group);
                if (s > 0) {
                    const double by = group.breakpoint[s - 1] - u;
                    if (by > Tolerance(group.breakpoint[s - 1]) && by > worstBy) {
                        worst = g;
                        worstBelow = true;
                        worstBy = by;
                    }
                }
                if (s < group.breakpoints) {
                    const double by = u - group.breakpoint[s];
                    if (by > Tolerance(group.breakpoint[s]) && by > worstBy) {
                        worst = g;
                        worstBelow = false;
                        worstBy = by;
                    }
                }
            }
        }
        if (worst < 0) return true;
        m_groups[size_t(worst)].mode += worstBelow ? -1 : 1;
        m_modeChanged[size_t(m_groups[size_t(worst)].block)] = 1;
        m_factored = false;
    }
    return true;  // the best found; the next step starts afresh
}

// Block elimination in tree order. Afterwards a block's inverse holds its Schur complement's inverse,
// the coupling from a block to a later one holds the upper factor and the one back the multiplier.
//
// Within a step the numbers stay and only modes change, each change in one block. Every value the
// elimination writes is a block's or a coupling's, built from its start by the same operations in the
// same order, each reading final values of earlier blocks; so a value none of whose inputs changed is
// already right, and the others are built again from their start: the same bits as eliminating all,
// at the cost of the changed blocks and those after them on their path to the root.
void JointSolver::Factor() {
    const bool whole = !m_numbersFactored || m_wholeFactor;
    m_blockDirty.resize(m_blocks.size());
    m_linkDirty.resize(m_links.size());
    if (whole) {
        std::fill(m_blockDirty.begin(), m_blockDirty.end(), 1);
        std::fill(m_linkDirty.begin(), m_linkDirty.end(), 1);
        ++m_wholeFactorCount;
    } else {
        MarkDirty();
        ++m_partialFactorCount;
    }
    std::fill(m_modeChanged.begin(), m_modeChanged.end(), 0);
    m_numbersFactored = true;
    // Held speeds and sloped steps are rows of the system (the latter with the spring's compliance
    // on the diagonal); a fixed impulse becomes a row and column of its own with nothing to solve.
    auto fixed = [&](const Block& b, int g) {
        const Group& group = m_groups[size_t(b.firstGroup + g)];
        return group.inert || (group.mode % 2 == 0 && !group.soft);
    };
    for (int k : m_order) {
        if (!m_blockDirty[size_t(k)]) continue;
        Block& b = m_blocks[size_t(k)];
        std::copy(b.diagonal, b.diagonal + 36, b.inverse);
        for (int g = 0; g < b.size; ++g) {
            const Group& group = m_groups[size_t(b.firstGroup + g)];
            if (group.mode % 2 == 0 && group.soft && !group.inert) b.inverse[g * 6 + g] += group.compliance;
            if (!fixed(b, g)) continue;
            for (int h = 0; h < b.size; ++h) b.inverse[g * 6 + h] = b.inverse[h * 6 + g] = 0.0;
            b.inverse[g * 6 + g] = 1.0;
        }
    }
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (!m_linkDirty[i]) continue;
        Link& l = m_links[i];
        const Block& a = m_blocks[size_t(l.a)];
        const Block& b = m_blocks[size_t(l.b)];
        std::copy(l.ab, l.ab + 36, l.workAb);
        std::copy(l.ba, l.ba + 36, l.workBa);
        for (int g = 0; g < a.size; ++g)
            if (fixed(a, g))
                for (int h = 0; h < b.size; ++h) l.workAb[g * 6 + h] = l.workBa[h * 6 + g] = 0.0;
        for (int h = 0; h < b.size; ++h)
            if (fixed(b, h))
                for (int g = 0; g < a.size; ++g) l.workAb[g * 6 + h] = l.workBa[h * 6 + g] = 0.0;
    }
    for (int k : m_order) {
        Block& b = m_blocks[size_t(k)];
        if (m_blockDirty[size_t(k)]) Invert(b.inverse, b.inverse, b.size);
        // Multipliers for the later neighbours: L_lk = A_lk D_k⁻¹, kept in place of A_lk.
        for (int i = b.firstLink; i < b.firstLink + b.linkCount; ++i) {
            const Neighbour& n = m_adjacency[size_t(i)];
            const Block& o = m_blocks[size_t(n.block)];
            if (o.order < b.order || !m_linkDirty[size_t(n.link)]) continue;
            Link& l = m_links[size_t(n.link)];
            double* back = l.a == k ? l.workBa : l.workAb;  // rows of o, columns of b
            Multiply(back, b.inverse, o.size, b.size);
        }
        // Schur updates among the later neighbours: A_lp -= L_lk A_kp.
        for (int i = b.firstLink; i < b.firstLink + b.linkCount; ++i) {
            const Neighbour& nl = m_adjacency[size_t(i)];
            Block& lb = m_blocks[size_t(nl.block)];
            if (lb.order < b.order) continue;
            const Link& ll = m_links[size_t(nl.link)];
            const double* lk = ll.a == k ? ll.workBa : ll.workAb;
            for (int j = b.firstLink; j < b.firstLink + b.linkCount; ++j) {
                const Neighbour& np = m_adjacency[size_t(j)];
                const Block& pb = m_blocks[size_t(np.block)];
                if (pb.order < b.order) continue;
                const Link& lp = m_links[size_t(np.link)];
                const double* kp = lp.a == k ? lp.workAb : lp.workBa;  // rows of b, columns of p
                if (np.block == nl.block) {
                    if (m_blockDirty[size_t(nl.block)]) SubtractProduct(lb.inverse, lk, kp, lb.size, b.size, pb.size);
                    continue;
                }
                // The coupling l–p: they share a body (the one all of b's later neighbours share).
                const int t = LinkBetween(lb, np.block);
                if (t < 0 || !m_linkDirty[size_t(t)]) continue;
                Link& target = m_links[size_t(t)];
                SubtractProduct(target.a == nl.block ? target.workAb : target.workBa, lk, kp, lb.size, b.size, pb.size);
            }
        }
    }
}

// Which values Factor must build again: those of blocks whose modes changed and of their couplings,
// then, eliminating in order, each multiplier of a block built again and each Schur update's target
// when either of its factors was built again.
void JointSolver::MarkDirty() {
    for (size_t k = 0; k < m_blocks.size(); ++k) m_blockDirty[k] = m_modeChanged[k];
    for (size_t i = 0; i < m_links.size(); ++i)
        m_linkDirty[i] = char(m_modeChanged[size_t(m_links[i].a)] | m_modeChanged[size_t(m_links[i].b)]);
    for (int k : m_order) {
        const Block& b = m_blocks[size_t(k)];
        for (int i = b.firstLink; i < b.firstLink + b.linkCount; ++i) {
            const Neighbour& n = m_adjacency[size_t(i)];
            if (m_blocks[size_t(n.block)].order > b.order && m_blockDirty[size_t(k)]) m_linkDirty[size_t(n.link)] = 1;
        }
        for (int i = b.firstLink; i < b.firstLink + b.linkCount; ++i) {
            const Neighbour& nl = m_adjacency[size_t(i)];
            const Block& lb = m_blocks[size_t(nl.block)];
            if (lb.order < b.order) continue;
            for (int j = b.firstLink; j < b.firstLink + b.linkCount; ++j) {
                const Neighbour& np = m_adjacency[size_t(j)];
                if (m_blocks[size_t(np.block)].order < b.order) continue;
                if (!m_linkDirty[size_t(nl.link)] && !m_linkDirty[size_t(np.link)]) continue;
                if (np.block == nl.block) {
                    m_blockDirty[size_t(nl.block)] = 1;
                    continue;
                }
                const int t = LinkBetween(lb, np.block);
                if (t >= 0) m_linkDirty[size_t(t)] = 1;
            }
        }
    }
}

int JointSolver::LinkBetween(const Block& block, int other) const {
    for (int q = block.firstLink; q < block.firstLink + block.linkCount; ++q)
        if (m_adjacency[size_t(q)].block == other) return m_adjacency[size_t(q)].link;
    return -1;
}

void JointSolver::Substitute() {
    std::copy(m_rhs.begin(), m_rhs.end(), m_delta.begin());
    // Forward: y_l -= L_lk y_k.
    for (int k : m_order) {
        const Block& b = m_blocks[size_t(k)];
        const double* yk = &m_delta[size_t(b.firstGroup)];
        for (int i = b.firstLink; i < b.firstLink + b.linkCount; ++i) {
            const Neighbour& n = m_adjacency[size_t(i)];
            const Block& o = m_blocks[size_t(n.block)];
            if (o.order < b.order) continue;
            const Link& l = m_links[size_t(n.link)];
            SubtractTimes(&m_delta[size_t(o.firstGroup)], l.a == k ? l.workBa : l.workAb, yk, o.size, b.size);
        }
    }
    // Backward: x_k = D_k⁻¹ (y_k - Σ U_kp x_p) over the later neighbours p.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const int k = *it;
        const Block& b = m_blocks[size_t(k)];
        double y[6];
        for (int r = 0; r < b.size; ++r) y[r] = m_delta[size_t(b.firstGroup + r)];
        for (int i = b.firstLink; i < b.firstLink + b.linkCount; ++i) {
            const Neighbour& n = m_adjacency[size_t(i)];
            const Block& o = m_blocks[size_t(n.block)];
            if (o.order < b.order) continue;
            const Link& l = m_links[size_t(n.link)];
            SubtractTimes(y, l.a == k ? l.workAb : l.workBa, &m_delta[size_t(o.firstGroup)], b.size, o.size);
        }
        Times(&m_delta[size_t(b.firstGroup)], b.inverse, y, b.size);
    }
}

// Each row's share of its group's impulse, within its bounds: what Bullet reports for the joint.
void JointSolver::WriteBack() {
    btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
    for (int k : m_order) {
        const Block& b = m_blocks[size_t(k)];
        RememberModes(b);
        for (int g = b.firstGroup; g < b.firstGroup + b.size; ++g) {
            const Group& group = m_groups[size_t(g)];
            const bool held = group.mode % 2 == 1;
            const int i = group.mode / 2;
            const int hard = group.rowCount - (group.soft ? 1 : 0);
            // The soft row gives what its law says at the final speed; hard rows away from the speed
            // give a bound; those at it share the rest.
            double rest = group.impulse;
            if (group.soft) {
                const double speed = held ? group.breakpoint[i] : group.softTarget - group.compliance * (group.impulse - group.flat[i]);
                const double share = SoftImpulse(group, speed);
                pool[group.rows[hard]].m_appliedImpulse = btScalar(share);
                rest -= share;
            }
            for (int pass = 0; pass < 2; ++pass)
                for (int r = 0; r < hard; ++r) {
                    btSolverConstraint& c = pool[group.rows[r]];
                    const double t = double(c.m_rhs) / double(c.m_jacDiagABInv);
                    const bool at = held && t == group.breakpoint[i];
                    if (at != (pass == 1)) continue;
                    double share;
                    if (at) share = std::clamp(rest, double(c.m_lowerLimit), double(c.m_upperLimit));
                    else share = (held ? t < group.breakpoint[i] : i > 0 && t <= group.breakpoint[i - 1]) ? c.m_lowerLimit : c.m_upperLimit;
                    c.m_appliedImpulse = btScalar(share);
                    rest -= share;
                }
        }
    }
}

// Each group's mode, remembered on its constraint by the row that marks it (the constraint's user id,
// which nothing else here uses): 5 bits a group, kind (held at that row's target, pushing just below
// it, pushing just above it) and the row's place in the constraint. The next step starts from them:
// modes rarely change from one step to the next, and each change costs a solve.
void JointSolver::RememberModes(const Block& block) {
    const btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
    int code = 0;
    for (int g = 0; g < block.size; ++g) {
        const Group& group = m_groups[size_t(block.firstGroup + g)];
        if (group.breakpoints == 0) continue;  // a single mode
        const int i = group.mode / 2;
        int kind = 1;
        double at = 0.0;
        if (group.mode % 2 == 1) {
            at = group.breakpoint[i];
        } else if (i < group.breakpoints) {
            kind = 2;
            at = group.breakpoint[i];
        } else {
            kind = 3;
            at = group.breakpoint[i - 1];
        }
        int slot = -1;
        for (int r = 0; r < group.rowCount - (group.soft ? 1 : 0) && slot < 0; ++r)
            if (double(pool[group.rows[r]].m_rhs) / double(pool[group.rows[r]].m_jacDiagABInv) == at) slot = group.rows[r] - block.firstRow;
        if (slot < 0 || slot > 7) continue;
        code |= (kind | (slot << 2)) << (5 * g);
    }
    m_constraints[block.constraint]->setUserConstraintId(code | (1 << 30));
}

void JointSolver::RecallModes(const Block& block) {
    const btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
    const int code = m_constraints[block.constraint]->getUserConstraintId();
    // The remembered mode, or else the one the present speed lies in.
    auto recall = [&](Group& group, int g) {
        if (code < 0 || !(code & (1 << 30))) return false;
        const int bits = (code >> (5 * g)) & 31, kind = bits & 3, slot = bits >> 2;
        if (kind == 0 || slot >= block.rowCount) return false;
        const int row = block.firstRow + slot;
        if (std::find(group.rows, group.rows + group.rowCount, row) == group.rows + group.rowCount) return false;
        const double t = double(pool[row].m_rhs) / double(pool[row].m_jacDiagABInv);
        int k = 0;
        while (k < group.breakpoints && group.breakpoint[k] != t) ++k;
        if (k == group.breakpoints) return false;
        const int mode = kind == 1 ? 2 * k + 1 : kind == 2 ? 2 * k : 2 * k + 2;
        double low, high;
        if (!Interval(group, mode, low, high)) return false;
        group.mode = mode;
        return true;
    };
    for (int g = 0; g < block.size; ++g) {
        Group& group = m_groups[size_t(block.firstGroup + g)];
        if (!recall(group, g)) SetInitialMode(group);
    }
}

// Bullet's passes step a soft row by (target - u) / A - cfm λ, which diverges once cfm passes 1 (a
// soft spring on a heavy body); rewritten so a pass steps by (target - u - compliance λ) / (A +
// compliance), the same settled state, any softness.
void JointSolver::PrepareForPasses(const Block& block) {
    for (int r = 0; r < block.rowCount; ++r) {
        btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[block.firstRow + r];
        if (c.m_cfm == 0 || c.m_jacDiagABInv == 0) continue;
        const double a = 1.0 / double(c.m_jacDiagABInv);
        const double compliance = double(c.m_cfm) * a, target = double(c.m_rhs) * a;
        c.m_jacDiagABInv = btScalar(1.0 / (a + compliance));
        c.m_rhs = btScalar(target / (a + compliance));
        c.m_cfm = btScalar(compliance / (a + compliance));
    }
}

// Hands the joint rows back to passes, from the impulses applied so far.
void JointSolver::Abandon() {
    WriteBack();
    for (const Block& b : m_blocks) {
        if (!b.direct) continue;
        PrepareForPasses(b);
        for (int r = 0; r < b.rowCount; ++r) {
            btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[b.firstRow + r];
            c.m_overrideNumSolverIterations = m_maxOverrideNumSolverIterations;
        }
    }
    m_order.clear();
    m_shapeKept = false;  // the order is gone
}

void JointSolver::ForgetStructure() { m_shapeKept = false; }

}  // namespace Engine
