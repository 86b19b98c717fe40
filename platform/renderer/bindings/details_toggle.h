// A details element's toggle: when its open attribute is added or removed,
// a task fires toggle (a ToggleEvent: its old state and its new one) at it.
// Changes made before that task runs fold into the one event, so a page
// that opens and closes a details in one script hears of it once (its old
// state the one before the first change).
//
// Renderer main thread.
#ifndef RENDERER_BINDINGS_DETAILS_TOGGLE_H_
#define RENDERER_BINDINGS_DETAILS_TOGGLE_H_

#include "renderer/dom/document.h"

namespace script {

class DomWorld;

// Called with each of `world`'s attribute records; queues the toggle task
// when `record` added or removed a details element's open.
void MaybeQueueDetailsToggle(DomWorld* world, const dom::MutationRecord& record);

// The parser builds the start of a page before its main world exists: the
// details it opened so far get their toggle when the world comes.
void QueueParsedDetailsToggles(DomWorld* world, dom::Document* document);

}  // namespace script

#endif  // RENDERER_BINDINGS_DETAILS_TOGGLE_H_
