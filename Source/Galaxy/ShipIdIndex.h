// The galaxy's ships by id: the answer of a walk of the ship list (the first ship in list order with
// the id) without the walk, so that the many lookups of a turn (the workers' notices, each naming
// its ship by id) cost a hash lookup each. A ship linked at the tail or unlinked is entered or taken
// out as it happens; any other change (a ship renumbered, the head set anew) marks the index stale
// and the next lookup builds it again in one walk.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

class QVLinkedList;
class XRObject;

class ShipIdIndex {
public:
    // The ship was appended to the list, which now starts at head.
    void Added(const QVLinkedList* head, XRObject* ship);
    // The ship was unlinked from the list, which now starts at head.
    void Removed(const QVLinkedList* head, const XRObject* ship);
    // The list changed otherwise (a ship renumbered, the head set anew).
    void Forget();
    // The first ship of the list at head with the id, or nullptr. A head other than the one the index
    // was built from builds it again.
    XRObject* Find(const QVLinkedList* head, int32_t id);

private:
    void Build(const QVLinkedList* head);

    // Lookups come from the main thread and the computer players' planners.
    std::mutex m_lock;
    std::unordered_map<int32_t, XRObject*> m_ships;
    const QVLinkedList* m_head = nullptr;
    bool m_built = false;
    // Ships beyond the first with an id already listed: while there are any, an unlinked ship may
    // leave another of its id to be found, and the index is built again.
    int32_t m_duplicates = 0;
};
