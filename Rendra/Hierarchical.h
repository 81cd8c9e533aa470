// The child list that scene nodes are built on: a vector of children and a link to the parent.
// On its own it only keeps pointers; a scene node answers AddChild, GetChild and RemoveChild with
// its own operations, which hold references and keep parent links.
#pragma once

#include "Rendra/RendraApi.h"

#include <algorithm>
#include <vector>

template <class T> class RENDRA_API CHierarchical {
public:
    CHierarchical() = default;
    virtual ~CHierarchical() = default;
    CHierarchical(const CHierarchical&) = delete;
    CHierarchical& operator=(const CHierarchical&) = delete;

    // Appends a child; a null child is refused.
    virtual gfx::Result AddChild(T child) {
        if (child == nullptr) {
            return gfx::kPointer;
        }
        m_children.push_back(child);
        return gfx::kOk;
    }
    // The child at an index, or null outside the list.
    virtual T GetChild(int index) {
        return index >= 0 && static_cast<size_t>(index) < m_children.size() ? m_children[index] : nullptr;
    }
    // Replaces the entry at an index; no reference or parent link changes. A null child or an index
    // outside the list is refused.
    virtual gfx::Result SetChild(int index, T child) {
        if (child == nullptr || index < 0 || static_cast<size_t>(index) >= m_children.size()) {
            return gfx::kInvalidArg;
        }
        m_children[index] = child;
        return gfx::kOk;
    }
    // The index of the first entry holding the child, asked through GetChild; -1 when absent.
    virtual int IndexOfChild(T child) {
        for (int i = 0; i < static_cast<int>(m_children.size()); ++i) {
            if (GetChild(i) == child) {
                return i;
            }
        }
        return -1;
    }
    // Erases the first entry holding the child; kFail when it is not there.
    virtual gfx::Result RemoveChild(T child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it == m_children.end()) {
            return gfx::kFail;
        }
        m_children.erase(it);
        return gfx::kOk;
    }

protected:
    std::vector<T> m_children;
    T m_parent = nullptr;
};
