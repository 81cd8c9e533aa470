// The screens' subscriptions to the model's notices of what it changed: each screen library
// subscribes a handler to the kinds it shows, and the shell's interface hooks hand every notice to
// the handlers of its kind, in the order they subscribed. A new screen adds a subscription, never a
// hook operation.
#pragma once

#include "Core/ModelHooks.h"

using InvalidateHandler = void (*)(const Invalidation& notice);

// Subscribes the handler to a kind; a handler already subscribed to it stays once.
void SubscribeInvalidate(InvalidateKind what, InvalidateHandler handler);
// Ends the handler's subscription to the kind (null: every handler's).
void UnsubscribeInvalidate(InvalidateKind what, InvalidateHandler handler);
// Hands the notice to the handlers subscribed to its kind.
void DispatchInvalidate(const Invalidation& notice);
