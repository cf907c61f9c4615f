#pragma once
// ScratchVectors<T>: vectors lent for the length of one piece of work and taken back emptied, with
// their capacity kept, so work that needs a temporary list (destroying objects, collecting a
// subtree) allocates only until the lists have grown to the largest such work seen. Each lease is
// its own vector, so work that nests (a destroy hook that destroys more) takes another one.
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class ScratchVectors {
public:
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            m_Vector.clear();
            m_Owner.m_Free.push_back(std::move(m_Vector));
        }
        std::vector<T>& operator*() { return m_Vector; }
        std::vector<T>* operator->() { return &m_Vector; }

    private:
        friend class ScratchVectors;
        Lease(ScratchVectors& owner, std::vector<T> vector) : m_Owner(owner), m_Vector(std::move(vector)) {}
        ScratchVectors& m_Owner;
        std::vector<T> m_Vector;
    };

    Lease Take() {
        if (m_Free.empty()) return Lease(*this, {});
        std::vector<T> vector = std::move(m_Free.back());
        m_Free.pop_back();
        return Lease(*this, std::move(vector));
    }

private:
    std::vector<std::vector<T>> m_Free;
};

}  // namespace Engine
