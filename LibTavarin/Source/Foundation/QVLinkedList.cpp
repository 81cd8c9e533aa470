// QVLinkedList operations.
#include "Foundation/QVLinkedList.h"

// Edits and walks a null-terminated chain through a pointer to the link being examined, so the
// head and a node further down are changed by the same assignment and no previous node has to be
// tracked.
void QVLinkedList::AddToList(QVLinkedList*& head) {
    QVLinkedList** link = &head;
    while (*link != nullptr) {
        if (*link == this) {
            return;
        }
        link = &(*link)->m_next;
    }
    m_next = nullptr;
    *link = this;
}

void QVLinkedList::RemoveFromList(QVLinkedList*& head) {
    for (QVLinkedList** link = &head; *link != nullptr; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            m_next = nullptr;
            return;
        }
    }
}

void QVLinkedList::DeleteAll() {
    QVLinkedList* node = this;
    while (node != nullptr) {
        // The successor is read before the delete, because the node's link is gone afterwards.
        QVLinkedList* next = node->m_next;
        delete node;
        node = next;
    }
}

uint32_t QVLinkedList::Count() const {
    uint32_t count = 0;
    for (const QVLinkedList* node = this; node != nullptr; node = node->m_next) {
        ++count;
    }
    return count;
}
