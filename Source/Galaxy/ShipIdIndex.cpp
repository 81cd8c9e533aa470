// The galaxy's ships by id, built again after each change of the ship list.
#include "Galaxy/ShipIdIndex.h"

#include "Foundation/DebugLog.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/XRObject.h"

#ifndef NDEBUG
namespace {
XRObject* WalkForShip(const QVLinkedList* head, int32_t id) {
    for (const QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<XRObject*>(const_cast<QVLinkedList*>(node));
        if (ship->GetId() == id) {
            return ship;
        }
    }
    return nullptr;
}
} // namespace
#endif

void ShipIdIndex::Added(const QVLinkedList* head, XRObject* ship) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_built) {
        return;
    }
    // At the tail, a ship with an id already listed stands after the one found.
    const auto [kept, entered] = m_ships.emplace(ship->GetId(), ship);
    if (!entered && kept->second != ship) {
        ++m_duplicates;
    }
    m_head = head;
}

void ShipIdIndex::Removed(const QVLinkedList* head, const XRObject* ship) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_built) {
        return;
    }
    if (m_duplicates > 0) {
        m_built = false;
        return;
    }
    const auto found = m_ships.find(ship->GetId());
    if (found != m_ships.end() && found->second == ship) {
        m_ships.erase(found);
    }
    m_head = head;
}

void ShipIdIndex::Forget() {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_built = false;
}

XRObject* ShipIdIndex::Find(const QVLinkedList* head, int32_t id) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_built || m_head != head) {
        Build(head);
    }
    const auto found = m_ships.find(id);
    XRObject* ship = found != m_ships.end() ? found->second : nullptr;
#ifndef NDEBUG
    // Checked builds compare with the walk: a change of the list that did not mark the index stale
    // is named in the log, and the walk's answer holds.
    if (XRObject* walked = WalkForShip(head, id); walked != ship) {
        DebugMessage("The ship index was out of step with the ship list (ship %d).", id);
        Build(head);
        return walked;
    }
#endif
    return ship;
}

void ShipIdIndex::Build(const QVLinkedList* head) {
    m_ships.clear();
    m_duplicates = 0;
    for (const QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<XRObject*>(const_cast<QVLinkedList*>(node));
        // The first ship with an id is the walk's answer.
        if (!m_ships.emplace(ship->GetId(), ship).second) {
            ++m_duplicates;
        }
    }
    m_head = head;
    m_built = true;
}
