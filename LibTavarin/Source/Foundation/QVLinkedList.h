// The intrusive singly linked node that map objects, definitions, tick counters and options
// derive from. A list is addressed through a head pointer kept by its owner.
#pragma once

#include <cstdint>

class QVLinkedList {
public:
    QVLinkedList() = default;
    // Does not unlink: owners remove a node before destroying it.
    virtual ~QVLinkedList() = default;

    // Appends the node at the tail unless it is already in the list.
    void AddToList(QVLinkedList*& head);
    // Unlinks the node wherever it stands; a node not in the list changes nothing.
    void RemoveFromList(QVLinkedList*& head);
    // Called on a first node: deletes it and every node after it.
    void DeleteAll();
    // Called on a first node: the number of nodes from it to the end.
    uint32_t Count() const;

    QVLinkedList* GetNext() const { return m_next; }
    void SetNext(QVLinkedList* next) { m_next = next; }

private:
    QVLinkedList* m_next = nullptr;
    uint32_t m_spare = 0;
};
