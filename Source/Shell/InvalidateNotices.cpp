/*
 * Keeps one list of handlers for each kind of notice and calls them when such a notice is
 * dispatched. Subscribing, unsubscribing and dispatching share these lists and reach them through
 * one bounds-checked lookup, so a kind out of range is ignored. Handlers are plain function
 * pointers, compared by address.
 */
#include "Shell/InvalidateNotices.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
std::array<std::vector<InvalidateHandler>, static_cast<size_t>(InvalidateKind::Count)> g_invalidateHandlers;

std::vector<InvalidateHandler>* HandlersOf(InvalidateKind what) {
    const auto index = static_cast<size_t>(what);
    return index < g_invalidateHandlers.size() ? &g_invalidateHandlers[index] : nullptr;
}
} // namespace

void SubscribeInvalidate(InvalidateKind what, InvalidateHandler handler) {
    std::vector<InvalidateHandler>* handlers = HandlersOf(what);
    if (handlers != nullptr && handler != nullptr &&
        std::find(handlers->begin(), handlers->end(), handler) == handlers->end()) {
        handlers->push_back(handler);
    }
}

void UnsubscribeInvalidate(InvalidateKind what, InvalidateHandler handler) {
    std::vector<InvalidateHandler>* handlers = HandlersOf(what);
    if (handlers == nullptr) {
        return;
    }
    // Null clears the whole kind here, while SubscribeInvalidate ignores a null handler.
    if (handler == nullptr) {
        handlers->clear();
        return;
    }
    handlers->erase(std::remove(handlers->begin(), handlers->end(), handler), handlers->end());
}

void DispatchInvalidate(const Invalidation& notice) {
    const std::vector<InvalidateHandler>* handlers = HandlersOf(notice.what);
    if (handlers == nullptr) {
        return;
    }
    // A handler may subscribe or end a subscription while it runs: the list is copied first.
    const std::vector<InvalidateHandler> current = *handlers;
    // Because the copy is walked, a handler unsubscribed during the dispatch is still called for
    // this notice, and one added waits for the next.
    for (InvalidateHandler handler : current) {
        handler(notice);
    }
}
